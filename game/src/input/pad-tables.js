// Controller tables: default buttons, the fixed buttons, button names and the poll's thresholds.

export const PAD_ACTIONS = ['attack', 'jump', 'blade', 'special', 'crouch', 'start'];

export const PAD_DEFAULT = {
  jump: [0],
  special: [1, 5],
  attack: [2],
  blade: [3, 4],
  crouch: [7, 6],
  start: [9, 8],
};

// The d-pad and the home button: never given to an action.
export const PAD_FIXED = [12, 13, 14, 15, 16];

export const BUTTON_NAMES = ['CROSS', 'CIRCLE', 'SQUARE', 'TRIANGLE', 'L1', 'R1', 'L2', 'R2', 'CREATE', 'OPTIONS',
  'L3', 'R3', 'UP', 'DOWN', 'LEFT', 'RIGHT', 'PS', 'TOUCHPAD'];

export const CODE_BUTTONS = { 12: 'U', 13: 'D', 14: 'L', 15: 'R', 0: 'A', 2: 'B', 9: 'S' };

export const BTN_UP = 12, BTN_DOWN = 13, BTN_LEFT = 14, BTN_RIGHT = 15;
export const BTN_CROSS = 0, BTN_CIRCLE = 1, BTN_OPTIONS = 9;
export const MAX_BUTTON = 63;        // stored button numbers above this are junk
export const FACE_BUTTONS = 12;      // buttons below this count for "any button"

export const PAD_STORE = 'voq_pad';

export const PAD_DOWN = 0.5;         // analog button value that counts as down
export const MENU_AXIS = 0.45;       // stick push that moves menus
export const DEAD = 0.3;             // controller stick dead zone
export const PAD_TOP = 0.75, PAD_FULL = 0.92;
