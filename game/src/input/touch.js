// The touch layer over the canvas: a stick on the left, round buttons on the right, and in the
// endless run two screen halves (right jumps, held higher; left ducks while touched). Touches become
// held actions in `Input.touch`, one-step presses in `Input.latch` (a tap between two steps still
// counts once) and the stick's push in `Input.stickVec`.
//
// Published on Input:
//   initTouch()            wires the controls, lays them out, and again on every (visual) resize
//   showTouch(on, mode)    shows or hides the layer; mode 'fight' | 'run' (kept when not given);
//                          hiding releases everything the layer held
//   layoutTouch()          places and sizes every control (also called by the screen fit)
//   tl                     the saved layout {v: 1, opacity 0.2-1, stick 'float'|'fixed', items:
//                          {attack|jump|crouch|blade|special|pause|stick: {x, y (fractions of the
//                          window, the centre), s (size factor 0.6-1.8)}}}
//   saveTouch()            stores tl (brought into bounds) and lays out again
//   resetTouch()           tl becomes the default layout, stored and laid out
//   TOUCH_ITEMS            default spots {right, bottom, d, label} of the five buttons
//   iconSVG(name)          24 x 24 icon markup (jump, crouch, attack, blade, special, start)
//   baseScale(), safe(), stickScale(), stickCenter(), itemRect(name)   the sizing rules
//
// Layout editor operations (the editor screen drives these; controls are named attack, jump,
// crouch, blade, special, start (the pause button, stored as 'pause') and stick):
//   TOUCH_CONTROLS         the editable controls in the editor's order (attack first)
//   touchLabel(name)       shown name: the item's label, "PAUSE" or "JOYSTICK"
//   touchEl(name)          the control's element (the ring for the stick)
//   touchAt(target)        the control an event target belongs to, or null
//   touchBoxes()           every control's {name, x, y (centre), d (width)} in page pixels
//   touchHit(x, y)         the control drawn at that point (topmost), or null
//   editTouch(on)          opens (true) or closes (false) the edit form: sets `editing`, the layer's
//                          `on` and `edit` classes (drops `run` and `pad`), releases held touches;
//                          closing also drops the selection ring and saves
//   selectTouch(name)      the gold ring on that control only (null: none)
//   touchCenter(name)      the control's centre now, {x, y} in page pixels
//   moveTouch(name, x, y)  centre to (x, y), held 20 px inside every edge, stored as fractions;
//                          lays out at once (saving is the caller's, at the end of a drag);
//                          returns the centre it got
//   touchSize(name)        size factor (1 when unset)
//   sizeTouch(name, dir)   size one step (0.1) up (dir > 0) or down, within 0.6-1.8; saves
//   seeThrough()           see-through percent = 100 - 100 x opacity
//   seeThroughTouch(dir)   see-through one step (10%) up (dir > 0) or down, within 0-80%; saves
//   toggleStick()          floating <-> fixed stick; saves; returns the new mode
import { I } from './service.js';
import { callSvc, empty } from './store.js';
import { STICK_FULL } from './state.js';
import { iconSVG } from './touch-icons.js';
import { els, findEls, layoutStick, layoutTouch, ring, stickCenter, stickMode, stickScale } from './touch-layout.js';

const STICK_REACH = 48;        // the knob's furthest travel at scale 1
const STICK_DEAD = 16;         // sideways push before left / right hold, at scale 1
const STICK_DEAD_Y = 1.1;      // up / down need a little more
const DIRS = ['left', 'right', 'up', 'down'];
const HALF_ICON = { crouch: 'crouch', jump: 'jump' };

// pointer id -> what it holds: { kind: 'stick' } or { kind: 'hold', el, a }
const ptrs = new Map();
// element -> pointer ids on it (buttons and run halves)
const holders = new Map();
const stick = { id: null, ox: 0, oy: 0 };

function unlockAndUse() {
  callSvc('SND', 'unlock');
  I.usingTouch = true;
}

function capture(el, e) {
  try { if (el.setPointerCapture) el.setPointerCapture(e.pointerId); } catch (err) { /* the window listeners still see its end */ }
}

function point(e) {
  const x = Number(e.clientX), y = Number(e.clientY);
  return { x: Number.isFinite(x) ? x : 0, y: Number.isFinite(y) ? y : 0 };
}

// ---- stick ----------------------------------------------------------------------------------

function setKnob(dx, dy) {
  if (els.knob) els.knob.style.transform = dx || dy ? 'translate(' + dx.toFixed(1) + 'px,' + dy.toFixed(1) + 'px)' : '';
}

function stickMove(x, y) {
  const sc = stickScale();
  const M = STICK_REACH * sc, dead = STICK_DEAD * sc;
  let dx = x - stick.ox, dy = y - stick.oy;
  const len = Math.hypot(dx, dy);
  if (len > M) { dx *= M / len; dy *= M / len; }
  setKnob(dx, dy);
  const t = I.touch;
  t.left = dx < -dead;
  t.right = dx > dead;
  t.up = dy < -STICK_DEAD_Y * dead;
  t.down = dy > STICK_DEAD_Y * dead;
  I.stickVec = { x: dx / M, y: dy / M };
  if (els.stick) els.stick.classList.toggle('fast', Math.abs(dx) > dead && Math.hypot(dx, dy) >= STICK_FULL * M);
}

function stickDown(e) {
  if (I.editing) return;
  unlockAndUse();
  const id = e.pointerId;
  if (stick.id !== null && stick.id !== id) ptrs.delete(stick.id);
  stick.id = id;
  ptrs.set(id, { kind: 'stick' });
  const p = point(e);
  const fixed = stickMode() === 'fixed';
  const o = fixed ? stickCenter() : p;
  stick.ox = o.x;
  stick.oy = o.y;
  ring.at = o;
  layoutStick();
  // the knob starts centred: nothing pushed until this finger moves (an earlier finger's push goes)
  stickMove(o.x, o.y);
  capture(els.zone, e);
  // a fixed stick takes the touch point as its first move
  if (fixed) stickMove(p.x, p.y);
  if (e.cancelable !== false && e.preventDefault) e.preventDefault();
}

function stickRelease() {
  stick.id = null;
  ring.at = null;
  setKnob(0, 0);
  for (const d of DIRS) I.touch[d] = false;
  I.stickVec = { x: 0, y: 0 };
  if (els.stick) els.stick.classList.remove('fast');
  layoutStick();
}

// ---- buttons and run halves -----------------------------------------------------------------

function holdDown(el, a, e) {
  if (I.editing || !a) return;
  unlockAndUse();
  const id = e.pointerId;
  letGo(id);
  let set = holders.get(el);
  if (!set) holders.set(el, (set = new Set()));
  set.add(id);
  ptrs.set(id, { kind: 'hold', el, a });
  I.touch[a] = true;
  I.latch[a] = true;
  el.classList.add('on');
  capture(el, e);
  if (e.cancelable !== false && e.preventDefault) e.preventDefault();
}

function stillHeld(a) {
  for (const [, p] of ptrs) if (p.kind === 'hold' && p.a === a) return true;
  return false;
}

// The end of one pointer: lifted, cancelled, capture lost, or ended anywhere on the page.
function letGo(id) {
  const p = ptrs.get(id);
  if (!p) return;
  ptrs.delete(id);
  if (p.kind === 'stick') {
    if (stick.id === id) stickRelease();
    return;
  }
  const set = holders.get(p.el);
  if (set) set.delete(id);
  if (!set || !set.size) p.el.classList.remove('on');
  if (!stillHeld(p.a)) I.touch[p.a] = false;
}

// Everything the layer holds is let go, and every pressed look goes.
export function releaseAll() {
  ptrs.clear();
  holders.clear();
  if (stick.id !== null) stickRelease();
  empty(I.touch);
  if (els.layer) for (const el of els.layer.querySelectorAll('.tb, .rz')) el.classList.remove('on');
  if (els.stick) els.stick.classList.remove('fast');
}

// ---- showing --------------------------------------------------------------------------------

export function showTouch(on, mode) {
  if (mode === 'fight' || mode === 'run') I.mode = mode;
  if (!els.layer) findEls();
  const layer = els.layer;
  if (layer) {
    layer.classList.toggle('on', !!on);
    layer.classList.toggle('run', I.mode === 'run');
  }
  if (!on) {
    releaseAll();
    empty(I.latch);
    I.stickVec = null;
  } else layoutTouch();
}

// ---- wiring ---------------------------------------------------------------------------------

function fillIcons() {
  for (const [a, b] of Object.entries(els.buttons)) if (!b.querySelector('svg')) b.innerHTML = iconSVG(a);
  for (const [a, r] of Object.entries(els.halves)) {
    for (const box of r.querySelectorAll('.rgi, .rh')) if (!box.querySelector('svg')) box.innerHTML = iconSVG(HALF_ICON[a] || a);
  }
}

const endEvents = ['pointerup', 'pointercancel'];
let wired = false;

export function initTouch() {
  findEls();
  fillIcons();
  layoutTouch();
  if (wired) return;
  wired = true;
  if (els.zone) {
    els.zone.addEventListener('pointerdown', stickDown);
    els.zone.addEventListener('lostpointercapture', (e) => letGo(e.pointerId));
  }
  for (const [a, b] of Object.entries(els.buttons)) {
    b.addEventListener('pointerdown', (e) => holdDown(b, a, e));
    b.addEventListener('lostpointercapture', (e) => letGo(e.pointerId));
  }
  for (const [a, r] of Object.entries(els.halves)) {
    r.addEventListener('pointerdown', (e) => holdDown(r, a, e));
    r.addEventListener('lostpointercapture', (e) => letGo(e.pointerId));
  }
  window.addEventListener('pointermove', (e) => {
    if (stick.id !== null && e.pointerId === stick.id && !I.editing) { const p = point(e); stickMove(p.x, p.y); }
  });
  // however a touch ends (also outside the page, or cancelled by the browser), what it held goes
  for (const t of endEvents) window.addEventListener(t, (e) => letGo(e.pointerId), true);
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', () => { if (document.hidden) releaseAll(); });
  window.addEventListener('resize', layoutTouch);
  const vv = window.visualViewport;
  if (vv && vv.addEventListener) vv.addEventListener('resize', layoutTouch);
}
