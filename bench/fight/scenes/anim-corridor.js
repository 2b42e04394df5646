'use strict';
// Corridor: four window panes with clouds and a lamp's dust.
module.exports = require('./anim-common.js')('corridor backdrop: four panes of clouds, lamp dust', { si: 4, cam: 1300 });
