'use strict';
// Hell: two lava falls with their splashes, over the hell backdrop animation.
module.exports = require('./anim-common.js')('hell backdrop: two lava falls and splashes', { si: 2, cam: 0 });
