// The touch layout editor screen: pick a control, drag it, size it, set how see-through the
// controls are, switch the stick between fixed and floating, or go back to the default layout.
// The layout itself is the input service's (its editor operations hold the bounds and save).
import { $, call, setMode, snd, svc } from './env.js';
import { clearUI } from './frame.js';
import { backOr, stopCaptures } from './settings-kit.js';
import { UI } from './service.js';

const CONTROLS = ['attack', 'jump', 'crouch', 'blade', 'special', 'start', 'stick'];
const FIRST = 'attack';
const HINT_COLOUR = '#9d93b8';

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
    '<div style="flex-basis:100%;text-align:center;color:' + HINT_COLOUR + '">DRAG ANY BUTTON TO MOVE IT - TAP ONE TO PICK IT</div>';
}

export function touchEditor(back) {
  back = backOr(back);
  stopCaptures();
  setMode('menu');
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
  };

  // ---- dragging: a press picks the control and never acts ----
  let drag = null;
  const handlers = [];
  const listen = (target, type, fn) => {
    target.addEventListener(type, fn);
    handlers.push([target, type, fn]);
  };
  for (const name of CONTROLS) {
    const c = call('Input', 'touchEl', name);
    if (!c) continue;
    listen(c, 'pointerdown', (ev) => {
      selected = name;
      draw();
      const at = call('Input', 'touchCenter', name) || { x: ev.clientX, y: ev.clientY };
      drag = { id: ev.pointerId, name, dx: ev.clientX - at.x, dy: ev.clientY - at.y };
      try { c.setPointerCapture(ev.pointerId); } catch (e) { /* moves still arrive while over it */ }
      ev.stopPropagation();
      if (ev.preventDefault) ev.preventDefault();
    });
    listen(c, 'pointermove', (ev) => {
      if (!drag || drag.name !== name || drag.id !== ev.pointerId) return;
      call('Input', 'moveTouch', name, ev.clientX - drag.dx, ev.clientY - drag.dy);
      ev.stopPropagation();
    });
    const end = (ev) => {
      if (!drag || drag.name !== name || drag.id !== ev.pointerId) return;
      drag = null;
      call('Input', 'saveTouch');
    };
    listen(c, 'pointerup', end);
    listen(c, 'pointercancel', end);
    listen(c, 'lostpointercapture', end);
  }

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
    const b = ev.target && ev.target.closest ? ev.target.closest('[data-op]') : null;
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
