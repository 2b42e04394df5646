// Controller remapping: one button per action, the next fresh button press taken as the new one.
import { snd, svc, tr, ui } from './env.js';
import { every, nav } from './nav.js';
import { el, on } from './frame.js';
import { toast } from './toast.js';
import { btn } from './markup.js';
import { ACT_NAME } from './settings-keys.js';
import { backOr, captureLeft, countCapture, endCapture, menuMode, reselect, startCapture, stopCaptures } from './settings-kit.js';

const PAD_ACTIONS = ['attack', 'jump', 'blade', 'special', 'crouch', 'start'];
const KIND_NAME = { ps: 'PLAYSTATION CONTROLLER', xbox: 'XBOX CONTROLLER' };
const WATCH_MS = 500;   // how often the screen looks for a controller coming or going

// Where the screen returns to, and which row a capture rebuilds it with.
let ctlBack = null, ctlSel = 0;

const glyph = (I, b) => (I && typeof I.padGlyph === 'function' ? I.padGlyph(b) || '' : '');

function status(I) {
  if (!I || !I.padConnected) return 'NO CONTROLLER YET - CONNECT ONE AND PRESS ANY BUTTON';
  return 'CONNECTED: ' + (KIND_NAME[I.padKind] || 'CONTROLLER');
}

export function controller(back, selection) {
  back = backOr(back);
  stopCaptures();
  menuMode();
  ctlBack = back;
  const I = svc('Input');
  const actions = (I && Array.isArray(I.PAD_ACTIONS) && I.PAD_ACTIONS) || PAD_ACTIONS;
  const map = (I && I.padMap) || {};
  const rows = actions.map((a, i) => {
    const list = Array.isArray(map[a]) ? map[a] : [];
    const badges = list.map((b) => glyph(I, b)).join('<span class="nolang"> / </span>');
    return btn('b-p' + i, '<span>' + (ACT_NAME[a] || a.toUpperCase()) + '</span><b class="pskeys">' + badges + '</b>', 'kv');
  });
  el('<div class="screen dark"><div class="panel"><h2>CONTROLLER</h2>' +
    '<div class="title-sub">' + status(I) + '</div>' +
    '<div class="ask spaced">PICK AN ACTION, THEN PRESS THE BUTTON YOU WANT FOR IT</div>' +
    '<div class="menu pgrid">' + rows.join('') + btn('b-preset', 'RESET TO DEFAULT') + btn('b-back', 'BACK') + '</div>' +
    '<div class="title-sub">MOVE: <span class="pskeys">' + glyph(I, 'ls') + '</span> OR <span class="pskeys">' + glyph(I, 'dpad') +
    '</span></div></div></div>');
  reselect(selection);

  actions.forEach((a, i) => on('#b-p' + i, () => listen(back, a, i)));
  on('#b-preset', () => {
    stopCaptures();
    if (I && typeof I.resetPad === 'function') I.resetPad();
    toast('CONTROLLER RESET');
    controller(back, actions.length);
  });
  on('#b-back', () => {
    stopCaptures();
    back();
  });
  // a controller arriving or leaving changes the status line; rebuilt when no capture waits
  const had = !!(I && I.padConnected);
  every(() => {
    const J = svc('Input');
    if (captureLeft('pad') > 0 || !J || !!J.padConnected === had) return;
    const sel = nav.sel;
    controller(back, sel);
  }, WATCH_MS);
}

function listen(back, action, i) {
  const I = svc('Input');
  if (!I) return;
  // another button still waiting: rebuilt first, so only this one reads as waiting
  if (captureLeft('pad') > 0) controller(back, i);
  stopCaptures();
  ctlSel = i;
  const b = ui && ui.querySelector('#b-p' + i);
  if (b) {
    const v = b.querySelector('b');
    if (v) v.textContent = tr('PRESS A BUTTON...');
    b.classList.add('sel');
  }
  startCapture('pad');
  I.listening = (button) => {
    endCapture('pad');
    if (typeof I.bindPad === 'function') I.bindPad(action, button);
    snd('pickup');
    controller(back, i);
  };
}

// While a button is awaited the menu step only counts down; at the end, or on the keyboard's back
// key, the screen comes back unchanged.
export function padCaptureStep(I) {
  if (captureLeft('pad') <= 0) return false;
  if (countCapture('pad') <= 0 && I.listening) {
    I.listening = null;
    toast('NO BUTTON PRESSED');
    controller(ctlBack, ctlSel);
  } else if (I.menuKb && I.menuKb.back) {
    I.listening = null;
    endCapture('pad');
    controller(ctlBack, ctlSel);
  }
  return true;
}
