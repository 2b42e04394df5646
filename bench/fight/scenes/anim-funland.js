'use strict';
// Funland: most of the lake (its bands and glints) and a burning tree with embers and smoke.
module.exports = require('./anim-common.js')('funland backdrop: lake reflection, glints, a burning tree, embers, smoke', { si: 3, cam: 1500 });
