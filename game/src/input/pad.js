// Controllers: the remappable button map with its swap rule, button names, presence, and the poll.
import {
  BTN_DOWN, BTN_LEFT, BTN_OPTIONS, BTN_RIGHT, BTN_UP, BUTTON_NAMES, CODE_BUTTONS, DEAD, MAX_BUTTON, MENU_AXIS,
  PAD_ACTIONS, PAD_DEFAULT, PAD_DOWN, PAD_FIXED, PAD_STORE,
} from './pad-tables.js';
import { I, pushCode } from './service.js';
import { SEATS, claimPad, noteJoin, ownerOf, padCame, padGone } from './owners.js';
import { empty, fightOn, num, readStore, slowed, writeStore } from './store.js';
import { hasOwn } from '../shared/own.js';

const PS_WORDS = ['sony', 'playstation', 'dualshock', 'dualsense', '054c', 'wireless controller'];
const XBOX_WORDS = ['xbox', 'xinput', '045e', 'microsoft'];

function cleanButtons(list) {
  if (!Array.isArray(list)) return [];
  const out = [];
  for (const b of list) {
    if (Number.isInteger(b) && b >= 0 && b <= MAX_BUTTON && !PAD_FIXED.includes(b) && !out.includes(b)) out.push(b);
  }
  return out;
}

export function loadPad() {
  const s = readStore(PAD_STORE);
  for (const a of PAD_ACTIONS) {
    const l = cleanButtons(hasOwn(s, a) ? s[a] : null);
    I.padMap[a] = l.length ? l : PAD_DEFAULT[a].slice();
  }
}

export function savePad() {
  const o = {};
  for (const a of PAD_ACTIONS) o[a] = I.padMap[a].slice();
  writeStore(PAD_STORE, o);
}

export function resetPad() {
  for (const a of PAD_ACTIONS) I.padMap[a] = PAD_DEFAULT[a].slice();
  savePad();
}

// One button per action; the action that loses the button gets this one's old first button.
export function bindPad(action, btn) {
  if (!PAD_ACTIONS.includes(action) || !Number.isInteger(btn) || btn < 0 || PAD_FIXED.includes(btn)) return;
  const old = (I.padMap[action] || []).slice();
  for (const a of PAD_ACTIONS) {
    if (a === action) continue;
    const l = I.padMap[a];
    const i = l.indexOf(btn);
    if (i < 0) continue;
    if (old.length && old[0] !== btn && !l.includes(old[0])) l[i] = old[0];
    else l.splice(i, 1);
    if (!l.length) {
      const d = PAD_DEFAULT[a].find((b) => b !== btn);
      if (d !== undefined) l.push(d);
    }
  }
  I.padMap[action] = [btn];
  savePad();
}

export function buttonName(i) {
  return Number.isInteger(i) && i >= 0 && i < BUTTON_NAMES.length ? BUTTON_NAMES[i] : 'BUTTON ' + i;
}

// The connected controllers, each with its key: its own index, else its place in the browser's list.
function padList() {
  let l;
  try { l = navigator.getGamepads ? navigator.getGamepads() : null; } catch (e) { l = null; }
  const out = [];
  if (!l) return out;
  for (let i = 0; i < l.length; i++) {
    const p = l[i];
    if (p && typeof p === 'object' && p.connected !== false) out.push({ p, key: Number.isInteger(p.index) && p.index >= 0 ? p.index : i });
  }
  return out;
}

function gamepads() {
  return padList().map((e) => e.p);
}

function kindOf(id) {
  const s = String(id || '').toLowerCase();
  if (PS_WORDS.some((w) => s.includes(w))) return 'ps';
  if (XBOX_WORDS.some((w) => s.includes(w))) return 'xbox';
  return 'generic';
}

export function onPad(gamepad, connected) {
  const l = gamepads();
  I.padConnected = l.length > 0;
  I.padName = l.length ? String(l[0].id || '') : '';
  I.padKind = kindOf(I.padName);
  const UI = window.UI;
  try {
    if (UI && UI.toast) UI.toast(connected ? 'CONTROLLER CONNECTED' : 'CONTROLLER DISCONNECTED');
    if (UI && UI.refreshTouch) UI.refreshTouch();
  } catch (e) { /* a screen problem must not stop the poll */ }
}

function buttonDown(b) {
  if (b == null) return false;
  if (typeof b === 'number') return b > PAD_DOWN;
  if (typeof b === 'boolean') return b;
  return b.pressed === true || Number(b.value) > PAD_DOWN;
}

const buttonCount = (bs) => (bs && typeof bs.length === 'number' ? Math.min(bs.length, MAX_BUTTON + 1) : 0);

// buttons down at the last look at each controller (a poll, or a look between steps), by its key
let seen = {};

// A slowed game's steps are far apart, and controllers have no events: a look at every display frame
// remembers each button that went down since the last look, so the next poll counts it even when it
// is already let go. At full speed there is no look: a poll sees only what is down at its step.
function peekPad() {
  const now = {};
  for (const { p, key } of padList()) {
    const bs = p.buttons, was = seen[key] || {}, mine = {};
    now[key] = mine;
    for (let i = 0, n = buttonCount(bs); i < n; i++) {
      if (!buttonDown(bs[i])) continue;
      mine[i] = true;
      if (!was[i]) (I.padLatchOf[key] = I.padLatchOf[key] || {})[i] = true;
    }
  }
  seen = now;
}

let watching = false;
function watch() {
  watching = false;
  if (!slowed() || !I.padConnected) return;
  peekPad();
  watchPads();
}
// started by the poll, so it stops by itself at full speed or without a controller
function watchPads() {
  if (watching || typeof requestAnimationFrame !== 'function') return;
  watching = true;
  requestAnimationFrame(watch);
}

// Controllers that came or went since the last poll go to (or leave) their seats.
function notePresence(l) {
  const before = new Map(I.padsNow.map((e) => [e.key, e.id]));
  const now = l.map(({ p, key }) => ({ key, id: String(p.id || '') }));
  const keys = new Set(now.map((e) => e.key));
  for (const [key, id] of before) {
    if (keys.has(key)) continue;
    padGone(key, id);
    delete I.padJoinHeld[key];
    delete I.padPrevOf[key];
  }
  I.padsNow = now;
  for (const e of now) if (!before.has(e.key)) padCame(e.key, e.id);
}

const startDown = (raw) => !!raw[BTN_OPTIONS] || (I.padMap.start || []).some((b) => raw[b]);

// A pad's first press: its seat's, except START first on a pad seat 1 does not own while one plays a
// fight, which asks for a second player; that pad then counts for nobody until START is let go.
function firstPress(key, raw, used) {
  if (I.padJoinHeld[key]) {
    if (startDown(raw)) return true;
    delete I.padJoinHeld[key];
  }
  if (ownerOf(key) || !used) return false;
  const prev = I.padPrevOf[key] || {};
  if (I.players !== 2 && fightOn() && startDown(raw) && !startDown(prev)) {
    noteJoin({ device: 'pad', index: key });
    I.padJoinHeld[key] = true;
    return true;
  }
  claimPad(key);
  return false;
}

function padActions(raw, x, y, out) {
  if (x < -DEAD || raw[BTN_LEFT]) out.left = true;
  if (x > DEAD || raw[BTN_RIGHT]) out.right = true;
  if (y < -DEAD || raw[BTN_UP]) out.up = true;
  if (y > DEAD || raw[BTN_DOWN]) out.down = true;
  for (const a of PAD_ACTIONS) if ((I.padMap[a] || []).some((b) => raw[b])) out[a] = true;
}

// Each seat's controllers: their actions and the stick pushed furthest (per axis, as merged).
function seatPads(own) {
  const out = {};
  for (const s of SEATS) {
    const act = {};
    let sx = 0, sy = 0;
    for (const e of own) {
      if (e.seat !== s) continue;
      padActions(e.raw, e.x, e.y, act);
      if (Math.abs(e.x) > Math.abs(sx)) sx = e.x;
      if (Math.abs(e.y) > Math.abs(sy)) sy = e.y;
    }
    out[s] = { act, vec: { x: Math.abs(sx) > DEAD ? sx : 0, y: Math.abs(sy) > DEAD ? sy : 0 } };
  }
  I.seatPad = out;
}

export function pollPad() {
  empty(I.pad);
  I.padPrevRaw = I.padRaw;
  const raw = {};
  I.padRaw = raw;
  let sx = 0, sy = 0, top = -1;
  const all = padList();
  notePresence(all);
  const l = [];
  const own = [];
  const now = {}, prevOf = {};
  for (const { p, key } of all) {
    const bs = p.buttons;
    const n = buttonCount(bs);
    const mine = {}, seenNow = {};
    let used = false;
    for (let i = 0; i < n; i++) {
      if (buttonDown(bs[i])) { mine[i] = true; seenNow[i] = true; used = true; }
    }
    // a button let go since the look that saw it go down counts as down at this poll
    for (const k of Object.keys(I.padLatchOf[key] || {})) mine[Number(k)] = true;
    now[key] = seenNow;
    const ax = p.axes || [];
    const x = num(ax[0]), y = num(ax[1]);
    if (Math.abs(x) > DEAD || Math.abs(y) > DEAD) used = true;
    const masked = firstPress(key, mine, used || Object.keys(mine).length > 0);
    prevOf[key] = mine;
    if (masked) continue;
    l.push(p);
    own.push({ seat: ownerOf(key), raw: mine, x, y });
    for (const k of Object.keys(mine)) {
      const i = Number(k);
      raw[i] = true;
      if (i > top) top = i;
    }
    // rumble goes to the pad in the player's hands
    if (used || !I.lastPad) I.lastPad = { index: Number.isInteger(p.index) ? p.index : l.indexOf(p), id: String(p.id || '') };
    if (x < -MENU_AXIS) raw.axL = true;
    if (x > MENU_AXIS) raw.axR = true;
    if (y < -MENU_AXIS) raw.axU = true;
    if (y > MENU_AXIS) raw.axD = true;
    if (Math.abs(x) > Math.abs(sx)) sx = x;
    if (Math.abs(y) > Math.abs(sy)) sy = y;
  }
  if ((all.length > 0) !== I.padConnected) onPad(null, all.length > 0);
  seen = now;
  I.padPrevOf = prevOf;
  empty(I.padLatchOf);
  if (I.padConnected && slowed()) watchPads();
  seatPads(own);

  I.padVec = { x: Math.abs(sx) > DEAD ? sx : 0, y: Math.abs(sy) > DEAD ? sy : 0 };
  padActions(raw, sx, sy, I.pad);

  const prev = I.padPrevRaw || {};
  const fresh = [];
  for (let i = 0; i <= top; i++) if (raw[i] && !prev[i]) fresh.push(i);
  if (typeof I.listening === 'function') {
    const b = fresh.find((i) => !PAD_FIXED.includes(i));
    if (b !== undefined) {
      const fn = I.listening;
      I.listening = null;
      fn(b);
    }
  }
  for (const i of fresh) if (CODE_BUTTONS[i]) pushCode(CODE_BUTTONS[i]);
}
