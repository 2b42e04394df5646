// The per-step state: one `update` at the start of every step merges keyboard, controllers and
// touch into held / pressed, double-tap runs, menu presses and the any-key edge.
import { ACTIONS } from './keys-tables.js';
import { BTN_CIRCLE, BTN_CROSS, BTN_DOWN, BTN_LEFT, BTN_OPTIONS, BTN_RIGHT, BTN_UP, DEAD, FACE_BUTTONS, PAD_FULL, PAD_TOP } from './pad-tables.js';
import { pollPad } from './pad.js';
import { SEATS, noteJoin } from './owners.js';
import { I } from './service.js';
import { empty, fightOn, num } from './store.js';

const DOUBLE_TAP = 16;        // a second press fewer steps after the first starts a run
// the touch stick: walking starts at a third of its reach; STICK_FULL is shared with the touch layer
export const TOUCH_DEAD = 1 / 3, TOUCH_TOP = 0.8, STICK_FULL = 0.97;
const ANY_ACTIONS = ['attack', 'jump', 'special', 'blade', 'start'];

// The keyboard's actions for a seat: player 1 has the one-player map, less player 2's keys while
// the two share the keyboard; player 2 has his own set then, and nothing otherwise.
function seatKeys(seat) {
  const out = {};
  const shared = I.players === 2 && I.keysShared;
  if (seat === 1 && !shared) {
    for (const a of ACTIONS) if (I.kb[a] || I.keyLatch[a]) out[a] = true;
    return out;
  }
  if (seat === 2 && !shared) return out;
  for (const code of Object.keys({ ...I.keysDown, ...I.codeLatch })) {
    const mine = I.KEYMAP2[code];
    const a = seat === 2 ? mine : !mine && I.KEYMAP[code];
    if (a) out[a] = true;
  }
  return out;
}

// A double tap starts a run; it ends when its own direction is let go.
function runs(isPressed, cur, tap, run) {
  for (const d of ['left', 'right']) {
    if (!isPressed(d)) continue;
    if (I.frame - tap[d] < DOUBLE_TAP) run = d === 'left' ? -1 : 1;
    tap[d] = I.frame;
  }
  if ((run < 0 && !cur.left) || (run > 0 && !cur.right)) run = 0;
  return run;
}

function updateSeats() {
  for (const s of SEATS) {
    const keys = seatKeys(s), pad = (I.seatPad[s] && I.seatPad[s].act) || {};
    const cur = {};
    for (const a of ACTIONS) cur[a] = !!(keys[a] || pad[a] || (s === 1 && (I.touch[a] || I.latch[a])));
    I.seatPrev[s] = I.seatCur[s];
    I.seatCur[s] = cur;
    I.seatRun[s] = runs((a) => seatPressed(s, a), cur, I.seatTap[s], I.seatRun[s]);
  }
}

export function update() {
  I.frame++;
  noteJoin(null);
  pollPad();
  // player 2's start key while one plays a fight (noted by the key listener)
  if (I.keyJoin && !I.joinReq && I.players !== 2 && fightOn()) noteJoin({ device: 'keys' });
  I.keyJoin = false;

  I.prev = I.cur;
  const cur = {};
  for (const a of ACTIONS) cur[a] = !!(I.kb[a] || I.touch[a] || I.pad[a] || I.latch[a] || I.keyLatch[a]);
  I.cur = cur;
  updateSeats();
  empty(I.latch);
  empty(I.keyLatch);
  empty(I.codeLatch);

  I.runDir = runs(pressed, cur, I.lastTap, I.runDir);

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
function seatPressed(s, a) { return !!I.seatCur[s][a] && !I.seatPrev[s][a]; }
export function menuPressed(a) { return !!I.menuCur[a] && !I.menuPrev[a]; }
// With two players either one's start pauses; Esc always does.
export function pausePressed() {
  const start = I.players === 2 ? seatPressed(1, 'start') || seatPressed(2, 'start') : pressed('start');
  return start || (I.escNow && !I.escPrev);
}
export function anyPressed() {
  return ANY_ACTIONS.some(pressed) || menuPressed('ok') || menuPressed('back') || (I.anyKeyNow && !I.anyKeyPrev);
}

// How far a stick is pushed: the stick pushed further wins, the touch stick on a tie.
export function moveAmt() {
  return moveOf(I.stickVec, I.padVec);
}

function moveOf(s, p) {
  const sx = s ? num(s.x) : 0, sy = s ? num(s.y) : 0;
  const px = p ? num(p.x) : 0, py = p ? num(p.y) : 0;
  const ls = Math.hypot(sx, sy), lp = Math.hypot(px, py);
  if (!ls && !lp) return { x: 0, y: 0, m: 0, analog: false, dead: 0, top: 1, full: 2 };
  if (ls >= lp) return { x: sx, y: sy, m: Math.min(1, ls), analog: true, dead: TOUCH_DEAD, top: TOUCH_TOP, full: STICK_FULL };
  return { x: px, y: py, m: Math.min(1, lp), analog: true, dead: DEAD, top: PAD_TOP, full: PAD_FULL };
}

const NOTHING = Object.freeze({ x: 0, y: 0, m: 0, analog: false, dead: 0, top: 1, full: 2 });
const SEAT_OF = {
  1: Object.freeze({
    held: (a) => (I.players === 2 ? !!I.seatCur[1][a] : held(a)),
    pressed: (a) => (I.players === 2 ? seatPressed(1, a) : pressed(a)),
    moveAmt: () => (I.players === 2 ? moveOf(I.stickVec, I.seatPad[1] && I.seatPad[1].vec) : moveAmt()),
    runDir: () => (I.players === 2 ? I.seatRun[1] : I.runDir),
  }),
  2: Object.freeze({
    held: (a) => I.players === 2 && !!I.seatCur[2][a],
    pressed: (a) => I.players === 2 && seatPressed(2, a),
    moveAmt: () => (I.players === 2 ? moveOf(null, I.seatPad[2] && I.seatPad[2].vec) : { ...NOTHING }),
    runDir: () => (I.players === 2 ? I.seatRun[2] : 0),
  }),
};

// What one seat holds: the same questions as the merged state, answered for that seat alone.
export function seat(n) {
  return SEAT_OF[n === 2 ? 2 : 1];
}

export function clear() {
  empty(I.kb);
  empty(I.touch);
  empty(I.latch);
  empty(I.keyLatch);
  empty(I.menuLatch);
  empty(I.padLatchOf);
  empty(I.menuKb);
  empty(I.keysDown);
  empty(I.codeLatch);
  I.cur = {};
  I.prev = {};
  I.seatCur = { 1: {}, 2: {} };
  I.seatPrev = { 1: {}, 2: {} };
  I.stickVec = null;
}

export function onBlur() {
  empty(I.kb);
  empty(I.keysDown);
  empty(I.touch);
  empty(I.menuKb);
}
