// The costume service: the player's own shirt, pants and shoes colours on the green outfit.
import { COLORS, CUSTOM_PREFIX, GARMENTS, ORIGINAL_SWATCH } from './tables.js';
import { colourOf, costume } from './state.js';
import { build } from './build.js';

const on = () => costume().on === 1;
// worn and built: without its frames (art missing) the hero keeps the stage outfit rather than vanish
const worn = () => on() && !!(window.GAME && GAME.FR && GAME.FR[CUSTOM_PREFIX + 'idle']);

const COSTUME = {
  COLORS,
  GARMENTS,
  on,
  build,
  outfit: (name) => (worn() ? 'custom' : name),
  prefix: (name) => (worn() ? CUSTOM_PREFIX : 'hero_' + name + '_'),
  // the base step of the chosen ramp, or the garment's own colour
  swatch(garment) {
    const c = colourOf(garment);
    if (!c) return '';
    return c.ramp ? c.ramp[2] : ORIGINAL_SWATCH[garment];
  },
  colorName(garment) {
    const c = colourOf(garment);
    return c ? c.name : '';
  },
  lifeColor: () => COSTUME.swatch(1),
};

window.COSTUME = COSTUME;
