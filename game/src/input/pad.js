// Controllers: the remappable button map with its swap rule, button names, presence, and the poll.
import {
  BTN_DOWN, BTN_LEFT, BTN_RIGHT, BTN_UP, BUTTON_NAMES, CODE_BUTTONS, DEAD, MAX_BUTTON, MENU_AXIS,
  PAD_ACTIONS, PAD_DEFAULT, PAD_DOWN, PAD_FIXED, PAD_STORE,
} from './pad-tables.js';
import { I, pushCode } from './service.js';
import { empty, num, readStore, slowed, writeStore } from './store.js';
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

function gamepads() {
  let l;
  try { l = navigator.getGamepads ? navigator.getGamepads() : null; } catch (e) { l = null; }
  const out = [];
  if (!l) return out;
  for (let i = 0; i < l.length; i++) {
    const p = l[i];
    if (p && typeof p === 'object' && p.connected !== false) out.push(p);
  }
  return out;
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

// buttons down at the last look at the controllers (a poll, or a look between steps)
let seen = {};

// A slowed game's steps are far apart, and controllers have no events: a look at every display frame
// remembers each button that went down since the last look, so the next poll counts it even when it
// is already let go. At full speed there is no look: a poll sees only what is down at its step.
function peekPad() {
  const now = {};
  for (const p of gamepads()) {
    const bs = p.buttons;
    for (let i = 0, n = buttonCount(bs); i < n; i++) {
      if (!buttonDown(bs[i])) continue;
      now[i] = true;
      if (!seen[i]) I.padLatch[i] = true;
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

export function pollPad() {
  empty(I.pad);
  I.padPrevRaw = I.padRaw;
  const raw = {};
  I.padRaw = raw;
  let sx = 0, sy = 0, top = -1;
  const l = gamepads();
  const now = {};
  for (const p of l) {
    const bs = p.buttons;
    const n = buttonCount(bs);
    let used = false;
    for (let i = 0; i < n; i++) {
      if (buttonDown(bs[i])) { raw[i] = true; now[i] = true; used = true; if (i > top) top = i; }
    }
    const ax = p.axes || [];
    const x = num(ax[0]), y = num(ax[1]);
    if (Math.abs(x) > DEAD || Math.abs(y) > DEAD) used = true;
    // rumble goes to the pad in the player's hands
    if (used || !I.lastPad) I.lastPad = { index: Number.isInteger(p.index) ? p.index : l.indexOf(p), id: String(p.id || '') };
    if (x < -MENU_AXIS) raw.axL = true;
    if (x > MENU_AXIS) raw.axR = true;
    if (y < -MENU_AXIS) raw.axU = true;
    if (y > MENU_AXIS) raw.axD = true;
    if (Math.abs(x) > Math.abs(sx)) sx = x;
    if (Math.abs(y) > Math.abs(sy)) sy = y;
  }
  if ((l.length > 0) !== I.padConnected) onPad(null, l.length > 0);
  seen = now;
  // a button let go since the look that saw it go down counts as down at this poll
  for (const k of Object.keys(I.padLatch)) {
    const i = Number(k);
    raw[i] = true;
    if (i > top) top = i;
  }
  empty(I.padLatch);
  if (I.padConnected && slowed()) watchPads();

  I.padVec = { x: Math.abs(sx) > DEAD ? sx : 0, y: Math.abs(sy) > DEAD ? sy : 0 };
  const pad = I.pad;
  if (sx < -DEAD || raw[BTN_LEFT]) pad.left = true;
  if (sx > DEAD || raw[BTN_RIGHT]) pad.right = true;
  if (sy < -DEAD || raw[BTN_UP]) pad.up = true;
  if (sy > DEAD || raw[BTN_DOWN]) pad.down = true;
  for (const a of PAD_ACTIONS) if ((I.padMap[a] || []).some((b) => raw[b])) pad[a] = true;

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
