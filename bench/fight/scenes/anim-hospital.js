'use strict';
// Hospital: curtain, monitor, drips and two windows in view; a strike about every 0.7 s.
module.exports = require('./anim-common.js')('hospital backdrop: curtain, monitor, drips, two windows, frequent lightning', { si: 0, cam: 380 });
