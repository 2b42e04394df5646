// The touch layout: default spots, the saved layout record (`tl`, stored under voq_touch) and its
// bounds, the sizing rules (device scale, safe-area insets) and `layoutTouch`, which places every
// control. Whatever the stored record holds, it reads as the nearest valid layout, and every
// control's centre stays on screen.
import { I } from './service.js';
import { readStore, writeStore } from './store.js';
import { hasOwn } from '../shared/own.js';

// Default spots: the outer edge's distance from the right and bottom edges and the diameter, in
// page pixels at scale 1; the label is the editor's name for the control.
export const TOUCH_ITEMS = {
  attack: { right: 26, bottom: 28, d: 92, label: 'HIT' },
  jump: { right: 128, bottom: 18, d: 76, label: 'JUMP' },
  special: { right: 60, bottom: 128, d: 62, label: 'SP' },
  blade: { right: 150, bottom: 112, d: 62, label: 'BLADE' },
  crouch: { right: 222, bottom: 20, d: 64, label: 'DUCK' },
};
export const BUTTONS = Object.keys(TOUCH_ITEMS);
// the fixed stick's centre as fractions of the window, and the ring's diameter at scale 1
const STICK_DEFAULT = { x: 0.17, y: 0.7, d: 120 };
export const STICK_D = STICK_DEFAULT.d;
// the pause button: size, and its default distance from the right and top edges, at scale 1
const PAUSE_SPOT = { d: 44, right: 12, top: 10 };
// layout entries the record may hold, by name
const LAYOUT_KEYS = ['attack', 'jump', 'crouch', 'blade', 'special', 'pause', 'stick'];

const TOUCH_STORE = 'voq_touch';
const LAYOUT_VERSION = 1;
export const OPACITY = { min: 0.2, max: 1, def: 0.8, step: 0.1 };
export const SIZE = { min: 0.6, max: 1.8, def: 1, step: 0.1 };
const EDGE = 20;              // a control's centre stays this far inside the window
const SCALE = { min: 0.75, max: 1.25, ref: 400 };
const ICON = { step: 12, min: 24, button: 0.6, pause: 0.62 };

const finite = (v) => typeof v === 'number' && Number.isFinite(v);
const clamp = (v, a, b) => Math.max(a, Math.min(b, v));
const round1 = (v) => Math.round(v * 10) / 10;
const px = (v) => Math.round(v * 100) / 100 + 'px';
const isRecord = (v) => !!v && typeof v === 'object' && !Array.isArray(v);

function defaultLayout() {
  return { v: LAYOUT_VERSION, opacity: OPACITY.def, stick: 'float', items: {} };
}

// One layout entry brought into bounds: x and y only as a pair of numbers, s in 0.6 to 1.8.
function cleanEntry(e) {
  if (!isRecord(e)) return null;
  const out = {};
  if (finite(e.x) && finite(e.y)) {
    out.x = clamp(e.x, 0, 1);
    out.y = clamp(e.y, 0, 1);
  }
  if (finite(e.s)) out.s = clamp(round1(e.s), SIZE.min, SIZE.max);
  return out;
}

// Any stored value to the nearest valid layout; unknown names and junk fields are dropped.
function cleanLayout(raw) {
  const tl = defaultLayout();
  if (!isRecord(raw)) return tl;
  if (finite(raw.opacity)) tl.opacity = clamp(raw.opacity, OPACITY.min, OPACITY.max);
  if (raw.stick === 'fixed') tl.stick = 'fixed';
  if (isRecord(raw.items)) {
    for (const k of LAYOUT_KEYS) {
      const e = hasOwn(raw.items, k) ? cleanEntry(raw.items[k]) : null;
      if (e) tl.items[k] = e;
    }
  }
  return tl;
}

export function loadTouch() {
  I.tl = cleanLayout(readStore(TOUCH_STORE));
  return I.tl;
}

// Stores the layout as the editor left it (brought into bounds) and lays the controls out again.
export function saveTouch() {
  const clean = cleanLayout(I.tl);
  if (!isRecord(I.tl)) I.tl = clean;
  writeStore(TOUCH_STORE, clean);
  layoutTouch();
}

export function resetTouch() {
  I.tl = defaultLayout();
  writeStore(TOUCH_STORE, I.tl);
  layoutTouch();
}

// ---- reading the layout (the editor writes into `tl` directly, so every read checks) ----------

function entry(key) {
  const tl = I.tl;
  if (!isRecord(tl) || !isRecord(tl.items) || !hasOwn(tl.items, key)) return null;
  return cleanEntry(tl.items[key]);
}
export function sizeOf(key) {
  const e = entry(key);
  return e && e.s !== undefined ? e.s : SIZE.def;
}
function spotOf(key) {
  const e = entry(key);
  return e && e.x !== undefined ? e : null;
}
export function opacityOf() {
  const o = isRecord(I.tl) ? I.tl.opacity : undefined;
  return finite(o) ? clamp(o, OPACITY.min, OPACITY.max) : OPACITY.def;
}
export function stickMode() {
  return isRecord(I.tl) && I.tl.stick === 'fixed' ? 'fixed' : 'float';
}

// ---- sizing rules -------------------------------------------------------------------------------

export function viewSize() {
  let w = Number(window.innerWidth) || 0, h = Number(window.innerHeight) || 0;
  const de = document.documentElement;
  if (!(w > 0) && de) w = de.clientWidth || 0;
  if (!(h > 0) && de) h = de.clientHeight || 0;
  return { w: Math.max(1, w), h: Math.max(1, h) };
}

export function baseScale() {
  const { w, h } = viewSize();
  return Math.min(SCALE.max, Math.max(SCALE.min, Math.min(w, h) / SCALE.ref));
}

let probe = null;
// An invisible element padded by the environment's safe-area insets.
function safeProbe() {
  if (probe && probe.parentNode) return probe;
  try {
    probe = document.createElement('div');
    probe.id = 'tsafe';
    probe.setAttribute('aria-hidden', 'true');
    probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
      'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
    document.body.appendChild(probe);
  } catch (e) {
    probe = null;
  }
  return probe;
}

export function safe() {
  const out = { top: 0, right: 0, bottom: 0, left: 0 };
  const p = safeProbe();
  if (!p) return out;
  try {
    const cs = window.getComputedStyle(p);
    for (const side of Object.keys(out)) {
      const v = parseFloat(cs['padding' + side[0].toUpperCase() + side.slice(1)]);
      if (v > 0 && Number.isFinite(v)) out[side] = v;
    }
  } catch (e) { /* no insets */ }
  return out;
}

// A centre held EDGE pixels inside the window (the middle when the window is smaller than that).
export function inside(x, y) {
  const { w, h } = viewSize();
  const fit = (v, size) => (size <= 2 * EDGE ? size / 2 : clamp(finite(v) ? v : size / 2, EDGE, size - EDGE));
  return { x: fit(x, w), y: fit(y, h) };
}

export function stickScale() { return baseScale() * sizeOf('stick'); }

export function stickCenter() {
  const { w, h } = viewSize();
  const s = spotOf('stick') || STICK_DEFAULT;
  return inside(s.x * w, s.y * h);
}

// A button's centre and diameter; the default centre does not move when the size changes.
export function itemRect(name) {
  const it = TOUCH_ITEMS[name];
  if (!it) return null;
  const k = baseScale();
  const d = it.d * k * sizeOf(name);
  const spot = spotOf(name);
  const { w, h } = viewSize();
  if (spot) return { ...inside(spot.x * w, spot.y * h), d };
  const ins = safe();
  return { ...inside(w - ins.right - it.right * k - (it.d * k) / 2, h - ins.bottom - it.bottom * k - (it.d * k) / 2), d };
}

export function pauseRect() {
  const k = baseScale();
  const d = PAUSE_SPOT.d * k * sizeOf('pause');
  const spot = spotOf('pause');
  const { w, h } = viewSize();
  if (spot) return { ...inside(spot.x * w, spot.y * h), d };
  const ins = safe();
  return { ...inside(w - ins.right - PAUSE_SPOT.right * k - d / 2, ins.top + PAUSE_SPOT.top * k + d / 2), d };
}

function iconPx(d, f) { return Math.max(ICON.min, ICON.step * Math.round((d * f) / ICON.step)); }

// ---- placing the controls -----------------------------------------------------------------------

export const els = { layer: null, zone: null, stick: null, knob: null, buttons: {}, halves: {} };

export function findEls() {
  const layer = document.getElementById('touch');
  els.layer = layer;
  els.zone = layer && layer.querySelector('.zone');
  els.stick = layer && layer.querySelector('.stick');
  els.knob = layer && layer.querySelector('.knob');
  els.buttons = {};
  els.halves = {};
  if (!layer) return els;
  for (const b of layer.querySelectorAll('.tb')) {
    const a = b.getAttribute('data-b');
    if (a) els.buttons[a] = b;
  }
  for (const r of layer.querySelectorAll('.rz')) {
    const a = r.getAttribute('data-r');
    if (a) els.halves[a] = r;
  }
  return els;
}

function place(el, x, y, d) {
  const s = el.style;
  s.left = px(x - d / 2);
  s.top = px(y - d / 2);
  s.right = 'auto';
  s.bottom = 'auto';
  s.width = px(d);
  s.height = px(d);
}

// Where the ring stands while no finger drives it; the touch module overrides it while one does.
export const ring = { at: null };

export function layoutTouch() {
  if (!els.layer) findEls();
  const layer = els.layer;
  if (!layer) return;
  try {
    for (const name of BUTTONS) {
      const b = els.buttons[name];
      if (!b) continue;
      const r = itemRect(name);
      place(b, r.x, r.y, r.d);
      b.style.setProperty('--ic', iconPx(r.d, ICON.button) + 'px');
    }
    const p = els.buttons.start;
    if (p) {
      const r = pauseRect();
      place(p, r.x, r.y, r.d);
      p.style.setProperty('--ic', iconPx(r.d, ICON.pause) + 'px');
    }
    layoutStick();
    layer.style.setProperty('--op', String(opacityOf()));
  } catch (e) { /* a layout problem must not stop the page */ }
}

export function layoutStick() {
  const st = els.stick;
  if (!st) return;
  const d = STICK_DEFAULT.d * stickScale();
  const fixed = stickMode() === 'fixed' || I.editing;
  const at = ring.at || (fixed ? stickCenter() : null);
  if (at) place(st, at.x, at.y, d);
  else {
    st.style.width = px(d);
    st.style.height = px(d);
  }
  st.classList.toggle('show', !!at);
  // a fixed ring takes touches itself (they reach the zone's handler), also where it stands outside the zone
  st.style.pointerEvents = stickMode() === 'fixed' ? 'auto' : '';
}
