'use strict';
// Graveyard: bats every second and a sky flash every 1.5 s over the grass.
module.exports = require('./anim-common.js')('graveyard backdrop: bats and sky flashes brought on often', { si: 1, cam: 1000 });
