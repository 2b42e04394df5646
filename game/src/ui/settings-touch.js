// The touch layout editor screen: pick a control, drag it, size it, set how see-through the
// controls are, switch the stick between fixed and floating, or go back to the default layout.
// The layout itself is the input service's (its editor operations hold the bounds and save).
import { $, call, snd, svc } from './env.js';
import { clearUI, nearest } from './frame.js';
import { backOr, menuMode, stopCaptures } from './settings-kit.js';
import { UI } from './service.js';

const CONTROLS = ['attack', 'jump', 'crouch', 'blade', 'special', 'start', 'stick'];
const FIRST = 'attack';
const TAP_SLOP = 6;          // px a finger may wander on a control and still only pick it
// where the panel may stand, in the order it is tried: it takes the first that covers the least of
// the controls
const SPOTS = ['top', 'bottom', 'middle'];

// What the panel buttons do; each of these operations saves the layout.
const OPS = {
  sizeDown: (name) => call('Input', 'sizeTouch', name, -1),
  sizeUp: (name) => call('Input', 'sizeTouch', name, 1),
  clearer: () => call('Input', 'seeThroughTouch', -1),
  seeThrough: () => call('Input', 'seeThroughTouch', 1),
  stick: () => call('Input', 'toggleStick'),
  reset: () => call('Input', 'resetTouch'),
};

function panelMarkup(name) {
  const I = svc('Input') || {};
  const size = Math.round((Number(call('Input', 'touchSize', name)) || 1) * 100);
  const see = Number(call('Input', 'seeThrough')) || 0;
  const fixed = !!(I.tl && I.tl.stick === 'fixed');
  const b = (op, text) => '<div class="btn" data-op="' + op + '" role="button">' + text + '</div>';
  return '<span>' + (call('Input', 'touchLabel', name) || name.toUpperCase()) + ': SIZE ' + size + '%</span>' +
    b('sizeDown', 'SIZE -') + b('sizeUp', 'SIZE +') +
    '<span>SEE-THROUGH ' + see + '%</span>' + b('clearer', '-') + b('seeThrough', '+') +
    b('stick', 'JOYSTICK: ' + (fixed ? 'FIXED' : 'FLOATING')) + b('reset', 'RESET') + b('done', 'DONE') +
    '<div class="thint">DRAG ANY BUTTON TO MOVE IT - TAP ONE TO PICK IT</div>';
}

// How much of the controls the panel would cover standing at each spot; it takes the least.
function placePanel(panel) {
  const boxes = call('Input', 'touchBoxes') || [];
  const cover = (r) => boxes.reduce((sum, b) => {
    const w = Math.min(r.right, b.x + b.d / 2) - Math.max(r.left, b.x - b.d / 2);
    const h = Math.min(r.bottom, b.y + b.d / 2) - Math.max(r.top, b.y - b.d / 2);
    return sum + (w > 0 && h > 0 ? w * h : 0);
  }, 0);
  let best = null;
  for (const spot of SPOTS) {
    panel.setAttribute('data-at', spot);
    const c = cover(panel.getBoundingClientRect());
    if (!best || c < best.c) best = { spot, c };
    if (!c) break;
  }
  panel.setAttribute('data-at', best.spot);
}

export function touchEditor(back) {
  back = backOr(back);
  stopCaptures();
  // opened from the pause the fight stays paused behind (and its music with it)
  menuMode();
  clearUI();
  call('Input', 'editTouch', true);
  let selected = FIRST;

  const old = $('tedit');
  if (old) old.remove();
  const panel = document.createElement('div');
  panel.id = 'tedit';
  document.body.appendChild(panel);
  const draw = () => {
    call('Input', 'selectTouch', selected);
    panel.innerHTML = panelMarkup(selected);
    try { call('LANG', 'dom', panel); } catch (e) { /* the panel reads in English */ }
    placePanel(panel);
  };

  // ---- dragging: a press picks the control and never acts ----
  let drag = null;
  const handlers = [];
  const listen = (target, type, fn) => {
    target.addEventListener(type, fn);
    handlers.push([target, type, fn]);
  };
  // A press picks the control; it moves only once the finger has really left the spot.
  const press = (name, c, ev) => {
    selected = name;
    draw();
    const at = call('Input', 'touchCenter', name) || { x: ev.clientX, y: ev.clientY };
    drag = { id: ev.pointerId, name, dx: ev.clientX - at.x, dy: ev.clientY - at.y, x0: ev.clientX, y0: ev.clientY, moved: false };
    try { c.setPointerCapture(ev.pointerId); } catch (e) { /* moves still arrive while over it */ }
    ev.stopPropagation();
    if (ev.preventDefault) ev.preventDefault();
  };
  for (const name of CONTROLS) {
    const c = call('Input', 'touchEl', name);
    if (!c) continue;
    listen(c, 'pointerdown', (ev) => press(name, c, ev));
    listen(c, 'pointermove', (ev) => {
      if (!drag || drag.name !== name || drag.id !== ev.pointerId) return;
      ev.stopPropagation();
      if (!drag.moved && Math.hypot(ev.clientX - drag.x0, ev.clientY - drag.y0) < TAP_SLOP) return;
      drag.moved = true;
      call('Input', 'moveTouch', name, ev.clientX - drag.dx, ev.clientY - drag.dy);
    });
    const end = (ev) => {
      if (!drag || drag.name !== name || drag.id !== ev.pointerId) return;
      const moved = drag.moved;
      drag = null;
      if (!moved) return;
      call('Input', 'saveTouch');
      placePanel(panel);
    };
    listen(c, 'pointerup', end);
    listen(c, 'pointercancel', end);
    listen(c, 'lostpointercapture', end);
  }

  listen(window, 'resize', () => placePanel(panel));

  // A control the panel still stands over gets the press, not the panel button drawn over it.
  let taken = null;
  panel.addEventListener('pointerdown', (ev) => {
    const name = call('Input', 'touchHit', ev.clientX, ev.clientY);
    const c = name && call('Input', 'touchEl', name);
    taken = c ? ev.pointerId : null;
    if (c) press(name, c, ev);
  }, true);

  const finish = () => {
    for (const [t, type, fn] of handlers) t.removeEventListener(type, fn);
    panel.remove();
    // drops the ring, leaves the edit form and saves
    call('Input', 'editTouch', false);
    UI._editDone = null;
    UI.refreshTouch();
    back();
  };
  UI._editDone = finish;

  panel.addEventListener('click', (ev) => {
    if (taken !== null && (ev.pointerId === undefined || ev.pointerId === taken)) {
      taken = null;
      return;
    }
    let b = ev.target && ev.target.closest ? ev.target.closest('[data-op]') : null;
    // a finger just beside a small button still presses it
    if (!b && ev.pointerType && ev.pointerType !== 'mouse') b = nearest(panel.querySelectorAll('[data-op]'), ev.clientX, ev.clientY);
    if (!b) return;
    call('SND', 'unlock');
    snd('select');
    const op = b.getAttribute('data-op');
    if (op === 'done') { finish(); return; }
    if (OPS[op]) OPS[op](selected);
    draw();
  });
  draw();
}
