// The costume service: each player's own shirt, pants and shoes colours on the green outfit. Without
// a seat every operation means player 1.
import { COLORS, GARMENTS, ORIGINAL_SWATCH, SEAT2_DEFAULT } from './tables.js';
import { colourOf, costume } from './state.js';
import { build, customPrefix } from './build.js';

const on = (seat) => costume(seat).on === 1;
// worn and built: without its frames (art missing) the hero keeps the stage outfit rather than vanish
const worn = (seat) => on(seat) && !!(window.GAME && GAME.FR && GAME.FR[customPrefix(seat) + 'idle']);

// the base step of the chosen ramp, or the garment's own colour
function swatchOf(garment, seat) {
  const c = colourOf(garment, seat);
  if (!c) return '';
  return c.ramp ? c.ramp[2] : ORIGINAL_SWATCH[garment];
}
function nameOf(garment, seat) {
  const c = colourOf(garment, seat);
  return c ? c.name : '';
}

// One seat's swatches and names: `swatch` and `colorName` take one argument, so they map over lists.
const SEAT_VIEWS = [1, 2].map((seat) => Object.freeze({
  seat,
  swatch: (garment) => swatchOf(garment, seat),
  colorName: (garment) => nameOf(garment, seat),
}));

const COSTUME = {
  COLORS,
  GARMENTS,
  SEAT2_DEFAULT,
  on,
  build,
  outfit: (name, seat) => (worn(seat) ? (seat === 2 ? 'custom2' : 'custom') : name),
  prefix: (name, seat) => (worn(seat) ? customPrefix(seat) : 'hero_' + name + '_'),
  swatch: (garment) => swatchOf(garment, 1),
  colorName: (garment) => nameOf(garment, 1),
  of: (seat) => SEAT_VIEWS[seat === 2 ? 1 : 0],
  lifeColor: (seat) => swatchOf(1, seat),
};

window.COSTUME = COSTUME;
