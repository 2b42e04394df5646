// Colour tables of the costume: the 13 colours with their four-step ramps, the garments, and the
// green outfit's own garment colours with the ramp step each one becomes.

// Ramps run dark to light: deep shadow, shadow, base, light. Index 0 keeps the art's own colours.
export const COLORS = [
  { name: 'ORIGINAL', ramp: null },
  { name: 'BLACK', ramp: ['#0b090f', '#16131c', '#26212e', '#3c3548'] },
  { name: 'WHITE', ramp: ['#5e5a70', '#9a96ad', '#d8d5e4', '#ffffff'] },
  { name: 'GRAY', ramp: ['#1f1d25', '#3a3744', '#6a6679', '#a29eb3'] },
  { name: 'RED', ramp: ['#330810', '#66111d', '#b42234', '#f0505f'] },
  { name: 'PINK', ramp: ['#4d1440', '#8f3474', '#dc6db8', '#ffb0e0'] },
  { name: 'PURPLE', ramp: ['#1e0f33', '#3d2266', '#6e45b8', '#a988f0'] },
  { name: 'BLUE', ramp: ['#0a1840', '#173380', '#2f62d0', '#79aaff'] },
  { name: 'CYAN', ramp: ['#062e36', '#0f5f6c', '#20a8bc', '#7ae6f2'] },
  { name: 'GREEN', ramp: ['#08301a', '#145c30', '#2a9e52', '#73dc8e'] },
  { name: 'YELLOW', ramp: ['#3d2e06', '#7d6210', '#d8b828', '#fff07a'] },
  { name: 'ORANGE', ramp: ['#3d1606', '#7d3010', '#d8641e', '#ffad66'] },
  { name: 'BROWN', ramp: ['#1f1109', '#3d2414', '#6b4426', '#a07048'] },
];

// Mask classes 1, 2, 3 (0 is not clothing).
export const GARMENTS = ['shirt', 'pants', 'shoes'];

export const ORIGINAL_SWATCH = { 1: '#3e775c', 2: '#1e1e1e', 3: '#d3d3d3' };

// The green outfit's art colours per garment and the ramp step each becomes (listed order breaks ties).
const STEP = {
  1: [['232323', 1], ['232222', 1], ['274c34', 1], ['313131', 2], ['313031', 2], ['3e775c', 2], ['4a8d63', 3], ['4d9266', 3]],
  2: [['1e1e1e', 2], ['202020', 2], ['303030', 2]],
  3: [['474747', 0], ['6d6d6d', 0], ['a8a8a8', 1], ['a9a9a9', 1], ['aaaaaa', 1], ['bfbfbf', 2], ['bebebe', 2], ['cecece', 2],
    ['d3d3d3', 2], ['dddddd', 3], ['e0e0e0', 3]],
};

// Player 2's colours until he picks his own: worn, and unlike player 1's stage outfits (green, black,
// red, pink, white), so the two heroes never look alike. Indexes into COLORS.
export const SEAT2_DEFAULT = Object.freeze({ on: 1, s: 7, p: 12, f: 10 });

// Which field of the costume record holds each garment's colour.
export const FIELD = { 1: 's', 2: 'p', 3: 'f' };

export const HERO_PREFIX = 'hero_green_';
export const BED_PREFIX = 'bed_';
export const CUSTOM_PREFIX = 'hero_custom_';
export const CUSTOM_PREFIX2 = 'hero_custom2_';
export const OVERLAY_PREFIX = 'cbed_';
export const HERO_SHEET = 90;
export const BED_SHEET = 91;
export const HERO_SHEET2 = 92;
export const GAP = 2;               // px between pictures in a built sheet

export const luminance = (r, g, b) => 0.299 * r + 0.587 * g + 0.114 * b;

export function rgb(hex) {
  const h = String(hex).replace('#', '');
  return [parseInt(h.slice(0, 2), 16), parseInt(h.slice(2, 4), 16), parseInt(h.slice(4, 6), 16)];
}

// Per garment: every art colour's channels, step and brightness (at least 1, it divides).
export const PALETTE = {};
for (const k of [1, 2, 3]) {
  PALETTE[k] = STEP[k].map(([hex, step]) => {
    const [r, g, b] = rgb(hex);
    return { r, g, b, step, l: Math.max(1, luminance(r, g, b)) };
  });
}
