// The fight actions and the keyboard tables: default keys, the fixed menu keys, key names and the
// keys that give letters of the hidden code.

export const ACTIONS = ['left', 'right', 'up', 'down', 'attack', 'jump', 'special', 'blade', 'crouch', 'start'];
export const KEY_ACTIONS = ['left', 'right', 'up', 'down', 'attack', 'jump', 'crouch', 'blade', 'special', 'start'];
export const MENU_ACTIONS = ['up', 'down', 'left', 'right', 'ok', 'back'];

export const KEY_DEFAULT = {
  left: ['ArrowLeft', 'KeyA'],
  right: ['ArrowRight', 'KeyD'],
  up: ['ArrowUp', 'KeyW'],
  down: ['ArrowDown', 'KeyS'],
  attack: ['KeyJ', 'KeyZ'],
  jump: ['KeyK', 'Space'],
  crouch: ['KeyI', 'ShiftLeft'],
  blade: ['KeyU', 'KeyV'],
  special: ['KeyL', 'KeyC'],
  start: ['Enter', 'Escape'],
};

// Player 2's own set: on the arrows and the keys around them, clear of the left-hand part of the
// one-player map; no Ctrl or Alt (browser shortcuts).
export const KEY_DEFAULT_P2 = {
  left: ['ArrowLeft'],
  right: ['ArrowRight'],
  up: ['ArrowUp'],
  down: ['ArrowDown'],
  attack: ['Period'],
  jump: ['Slash'],
  crouch: ['ShiftRight'],
  blade: ['Semicolon'],
  special: ['Quote'],
  start: ['Backslash'],
};

// Menus never use the remappable maps, so a bad mapping cannot lock the player out.
export const MENUKEYS = {
  up: ['ArrowUp', 'KeyW'],
  down: ['ArrowDown', 'KeyS'],
  left: ['ArrowLeft', 'KeyA'],
  right: ['ArrowRight', 'KeyD'],
  ok: ['Enter', 'Space', 'KeyJ', 'KeyZ', 'KeyK', 'KeyX'],
  back: ['Escape', 'Backspace'],
};

export const KEY_NAMES = {
  ArrowLeft: 'LEFT', ArrowRight: 'RIGHT', ArrowUp: 'UP', ArrowDown: 'DOWN',
  Space: 'SPACE', Enter: 'ENTER', Escape: 'ESC',
  ShiftLeft: 'SHIFT', ShiftRight: 'R SHIFT', ControlLeft: 'CTRL', ControlRight: 'R CTRL',
  AltLeft: 'ALT', AltRight: 'R ALT', Backspace: 'BACKSPACE', CapsLock: 'CAPS',
  Semicolon: ';', Quote: "'", Comma: ',', Period: '.', Slash: '/',
  BracketLeft: '[', BracketRight: ']', Backslash: '\\', Minus: '-', Equal: '=',
  Backquote: '`', Tab: 'TAB',
};

export const CODE_KEYS = {
  ArrowUp: 'U', KeyW: 'U', ArrowDown: 'D', KeyS: 'D', ArrowLeft: 'L', KeyA: 'L',
  ArrowRight: 'R', KeyD: 'R', KeyJ: 'B', KeyZ: 'B', KeyK: 'A', KeyX: 'A', Space: 'A', Enter: 'S',
};

export const KEYS_STORE = 'voq_keys';
export const KEYS_STORE_P2 = 'voq_keys_p2';
