// The per-step state: one `update` at the start of every step merges keyboard, controllers and
// touch into held / pressed, double-tap runs, menu presses and the any-key edge.
import { ACTIONS } from './keys-tables.js';
import { BTN_CIRCLE, BTN_CROSS, BTN_DOWN, BTN_LEFT, BTN_OPTIONS, BTN_RIGHT, BTN_UP, DEAD, FACE_BUTTONS, PAD_FULL, PAD_TOP } from './pad-tables.js';
import { pollPad } from './pad.js';
import { I } from './service.js';
import { empty, num } from './store.js';

const DOUBLE_TAP = 16;        // a second press fewer steps after the first starts a run
// the touch stick: walking starts at a third of its reach; STICK_FULL is shared with the touch layer
export const TOUCH_DEAD = 1 / 3, TOUCH_TOP = 0.8, STICK_FULL = 0.97;
const ANY_ACTIONS = ['attack', 'jump', 'special', 'blade', 'start'];

export function update() {
  I.frame++;
  pollPad();

  I.prev = I.cur;
  const cur = {};
  for (const a of ACTIONS) cur[a] = !!(I.kb[a] || I.touch[a] || I.pad[a] || I.latch[a] || I.keyLatch[a]);
  I.cur = cur;
  empty(I.latch);
  empty(I.keyLatch);

  for (const d of ['left', 'right']) {
    if (!pressed(d)) continue;
    if (I.frame - I.lastTap[d] < DOUBLE_TAP) I.runDir = d === 'left' ? -1 : 1;
    I.lastTap[d] = I.frame;
  }
  if ((I.runDir < 0 && !cur.left) || (I.runDir > 0 && !cur.right)) I.runDir = 0;

  const raw = I.padRaw, mk = { ...I.menuKb };
  for (const m of Object.keys(I.menuLatch)) if (I.menuLatch[m]) mk[m] = true;
  empty(I.menuLatch);
  I.menuPrev = I.menuCur;
  I.menuCur = {
    up: !!(mk.up || raw[BTN_UP] || raw.axU),
    down: !!(mk.down || raw[BTN_DOWN] || raw.axD),
    left: !!(mk.left || raw[BTN_LEFT] || raw.axL),
    right: !!(mk.right || raw[BTN_RIGHT] || raw.axR),
    ok: !!(mk.ok || raw[BTN_CROSS] || raw[BTN_OPTIONS]),
    back: !!(mk.back || raw[BTN_CIRCLE]),
  };
  I.escPrev = I.escNow;
  I.escNow = !!mk.back;

  let btn = false;
  for (let i = 0; i < FACE_BUTTONS; i++) if (raw[i]) { btn = true; break; }
  I.anyKeyPrev = I.anyKeyNow;
  I.anyKeyNow = !!(I.anyKey || btn);
  I.anyKey = false;
}

export function held(a) { return !!I.cur[a]; }
export function pressed(a) { return !!I.cur[a] && !I.prev[a]; }
export function menuPressed(a) { return !!I.menuCur[a] && !I.menuPrev[a]; }
export function pausePressed() { return pressed('start') || (I.escNow && !I.escPrev); }
export function anyPressed() {
  return ANY_ACTIONS.some(pressed) || menuPressed('ok') || menuPressed('back') || (I.anyKeyNow && !I.anyKeyPrev);
}

// How far a stick is pushed: the stick pushed further wins, the touch stick on a tie.
export function moveAmt() {
  const s = I.stickVec, p = I.padVec;
  const sx = s ? num(s.x) : 0, sy = s ? num(s.y) : 0;
  const px = p ? num(p.x) : 0, py = p ? num(p.y) : 0;
  const ls = Math.hypot(sx, sy), lp = Math.hypot(px, py);
  if (!ls && !lp) return { x: 0, y: 0, m: 0, analog: false, dead: 0, top: 1, full: 2 };
  if (ls >= lp) return { x: sx, y: sy, m: Math.min(1, ls), analog: true, dead: TOUCH_DEAD, top: TOUCH_TOP, full: STICK_FULL };
  return { x: px, y: py, m: Math.min(1, lp), analog: true, dead: DEAD, top: PAD_TOP, full: PAD_FULL };
}

export function clear() {
  empty(I.kb);
  empty(I.touch);
  empty(I.latch);
  empty(I.keyLatch);
  empty(I.menuLatch);
  empty(I.padLatch);
  empty(I.menuKb);
  I.cur = {};
  I.prev = {};
  I.stickVec = null;
}

export function onBlur() {
  empty(I.kb);
  empty(I.touch);
  empty(I.menuKb);
}
