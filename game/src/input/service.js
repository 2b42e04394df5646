// The Input object itself: the raw sources that event handlers write between steps and the state
// the step derives from them. Every input module writes into this one object; index.js publishes it.
import { ACTIONS, KEY_ACTIONS, KEY_DEFAULT, MENUKEYS } from './keys-tables.js';
import { PAD_ACTIONS, PAD_DEFAULT, PAD_FIXED } from './pad-tables.js';

const CODE_LEN = 12;

export const I = {
  ACTIONS, KEY_ACTIONS, PAD_ACTIONS, KEY_DEFAULT, PAD_DEFAULT, MENUKEYS, PAD_FIXED,
  keyMap: {}, padMap: {},
  // player 2's key set (its own map; KEYMAP2 by key code)
  keyMap2: {}, KEYMAP2: {},
  // raw sources, written by event handlers between steps
  kb: {}, menuKb: {}, touch: {}, latch: {}, stickVec: null, anyKey: false, usingTouch: false,
  // below full game speed: presses since the last step (key actions, menu keys, button numbers)
  keyLatch: {}, menuLatch: {}, padLatch: {},
  // derived at each step
  frame: 0, pad: {}, padRaw: {}, padPrevRaw: {}, padVec: { x: 0, y: 0 },
  cur: {}, prev: {}, lastTap: { left: -99, right: -99 }, runDir: 0,
  menuCur: {}, menuPrev: {}, escNow: false, escPrev: false, anyKeyNow: false, anyKeyPrev: false,
  // the seats: keys down by code (and pressed since the last step, below full speed), player 2's
  // start key, each controller's keys, buttons and latches, what each seat holds
  keysDown: {}, codeLatch: {}, keyJoin: false,
  padsNow: [], padPrevOf: {}, padLatchOf: {}, padJoinHeld: {}, seatPad: {},
  seatCur: { 1: {}, 2: {} }, seatPrev: { 1: {}, 2: {} }, seatTap: { 1: { left: -99, right: -99 }, 2: { left: -99, right: -99 } }, seatRun: { 1: 0, 2: 0 },
  // who plays with what (owners.js)
  players: 1, padOwner: {}, keysShared: false, joinReq: null, lostQueue: [], padWait: [],
  codeBuf: [], onCode: null,
  keyListening: null, listening: null,
  padConnected: false, padName: '', padKind: 'generic', lastPad: null,
  // the touch layer: its saved layout, the editor flag and the layer's mode
  tl: null, editing: false, mode: 'fight',
};

// The hidden code buffer: letters in every mode, the title screen does the matching.
export function pushCode(letter) {
  let buf = I.codeBuf;
  if (!Array.isArray(buf)) buf = String(buf || '').split('');
  buf.push(String(letter));
  while (buf.length > CODE_LEN) buf.shift();
  I.codeBuf = buf;
  if (typeof I.onCode === 'function') I.onCode(buf.join(''));
}
