// The layout editor's operations on the touch layer (documented at the top of touch.js).
import { I } from './service.js';
import { callSvc } from './store.js';
import { releaseAll } from './touch.js';
import {
  OPACITY, SIZE, STICK_D, TOUCH_ITEMS, els, findEls, inside, itemRect, layoutTouch, opacityOf, pauseRect,
  saveTouch, sizeOf, stickCenter, stickScale, viewSize,
} from './touch-layout.js';

export const TOUCH_CONTROLS = ['attack', 'jump', 'crouch', 'blade', 'special', 'start', 'stick'];
const NAMES = { start: 'PAUSE', stick: 'JOYSTICK' };

const round1 = (v) => Math.round(v * 10) / 10;
const known = (name) => TOUCH_CONTROLS.includes(name);
// the layout entry's name: the pause button is stored as 'pause'
const keyOf = (name) => (name === 'start' ? 'pause' : name);

function items() {
  if (!I.tl || typeof I.tl !== 'object') I.tl = { v: 1, opacity: OPACITY.def, stick: 'float', items: {} };
  if (!I.tl.items || typeof I.tl.items !== 'object' || Array.isArray(I.tl.items)) I.tl.items = {};
  return I.tl.items;
}
function entryOf(name) {
  const it = items(), k = keyOf(name);
  if (!it[k] || typeof it[k] !== 'object') it[k] = {};
  return it[k];
}

export function touchLabel(name) {
  if (NAMES[name]) return NAMES[name];
  return TOUCH_ITEMS[name] ? TOUCH_ITEMS[name].label : '';
}

export function touchEl(name) {
  if (!els.layer) findEls();
  if (name === 'stick') return els.stick;
  return els.buttons[name] || null;
}

export function touchAt(target) {
  const c = target && target.closest ? target.closest('.tb, .stick') : null;
  if (!c) return null;
  if (c.classList.contains('stick')) return 'stick';
  const a = c.getAttribute('data-b');
  return known(a) ? a : null;
}

export function editTouch(on) {
  if (!els.layer) findEls();
  const layer = els.layer;
  releaseAll();
  I.editing = !!on;
  if (layer) {
    layer.classList.toggle('edit', !!on);
    layer.classList.toggle('on', !!on);
    if (on) layer.classList.remove('run', 'pad');
  }
  if (on) layoutTouch();
  else {
    selectTouch(null);
    saveTouch();
    callSvc('UI', 'refreshTouch');
  }
}

export function selectTouch(name) {
  for (const n of TOUCH_CONTROLS) {
    const el = touchEl(n);
    if (el) el.classList.toggle('sel', n === name);
  }
  return known(name) ? name : null;
}

export function touchCenter(name) {
  if (name === 'stick') return stickCenter();
  if (name === 'start') { const r = pauseRect(); return { x: r.x, y: r.y }; }
  const r = itemRect(name);
  return r ? { x: r.x, y: r.y } : null;
}

// Every control's square box: its centre and width, in page pixels.
export function touchBoxes() {
  return TOUCH_CONTROLS.map((name) => {
    const c = touchCenter(name);
    if (!c) return null;
    const d = name === 'stick' ? STICK_D * stickScale() : name === 'start' ? pauseRect().d : itemRect(name).d;
    return { name, x: c.x, y: c.y, d };
  }).filter(Boolean);
}

// The control drawn at a point, the topmost where they overlap (the buttons lie over the stick, the
// pause button over them all); null for none. Round controls answer inside their circle.
const TOP_FIRST = ['start', 'attack', 'jump', 'crouch', 'blade', 'special', 'stick'];
export function touchHit(x, y) {
  const boxes = touchBoxes();
  for (const name of TOP_FIRST) {
    const b = boxes.find((o) => o.name === name);
    if (!b) continue;
    const dx = Math.abs(x - b.x), dy = Math.abs(y - b.y), r = b.d / 2;
    if (name === 'start' ? dx <= r && dy <= r : dx * dx + dy * dy <= r * r) return name;
  }
  return null;
}

export function moveTouch(name, x, y) {
  if (!known(name)) return null;
  const c = inside(Number(x), Number(y));
  const { w, h } = viewSize();
  const e = entryOf(name);
  e.x = c.x / w;
  e.y = c.y / h;
  layoutTouch();
  return c;
}

export function touchSize(name) { return sizeOf(keyOf(name)); }

export function sizeTouch(name, dir) {
  if (!known(name)) return SIZE.def;
  const s = touchSize(name);
  const e = entryOf(name);
  e.s = dir > 0 ? Math.min(SIZE.max, round1(s + SIZE.step)) : Math.max(SIZE.min, round1(s - SIZE.step));
  saveTouch();
  return e.s;
}

export function seeThrough() { return Math.round(100 - 100 * opacityOf()); }

export function seeThroughTouch(dir) {
  items();
  const o = opacityOf();
  I.tl.opacity = dir > 0 ? Math.max(OPACITY.min, round1(o - OPACITY.step)) : Math.min(OPACITY.max, round1(o + OPACITY.step));
  saveTouch();
  return seeThrough();
}

export function toggleStick() {
  items();
  I.tl.stick = I.tl.stick === 'fixed' ? 'float' : 'fixed';
  saveTouch();
  return I.tl.stick;
}
