'use strict';
// Two players in the hospital crowd: the crowd scene with a second hero and both HUD panels.
module.exports = {
  ...require('./crowd.js'),
  describe: 'two players in the hospital crowd: two heroes, six enemies, orbs, bullets, blood, dust, shake',
  args: { players: 2 },
};
