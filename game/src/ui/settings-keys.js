// Keyboard remapping: two keys per action, the next physical key taken as the new one.
import { esc, snd, svc, tr, ui } from './env.js';
import { later } from './nav.js';
import { el, on } from './frame.js';
import { toast } from './toast.js';
import { btn } from './markup.js';
import { backOr, captureLeft, countCapture, endCapture, menuMode, reselect, startCapture, stopCaptures } from './settings-kit.js';

export const ACT_NAME = {
  attack: 'HIT', jump: 'JUMP', blade: 'BLADE', special: 'SPECIAL', crouch: 'DUCK',
  start: 'PAUSE', left: 'LEFT', right: 'RIGHT', up: 'UP', down: 'DOWN',
};
const KEY_ACTIONS = ['left', 'right', 'up', 'down', 'attack', 'jump', 'crouch', 'blade', 'special', 'start'];
const SLOTS = 2;

// Where the screen returns to, and which key button a capture rebuilds it with.
let kbBack = null, kbSel = 0;

function keyLabel(I, code) {
  if (!code) return '-';
  const name = I && typeof I.keyName === 'function' ? I.keyName(code) : code;
  return name || '-';
}

export function keyboard(back, selection) {
  back = backOr(back);
  stopCaptures();
  menuMode();
  kbBack = back;
  const I = svc('Input');
  const actions = (I && Array.isArray(I.KEY_ACTIONS) && I.KEY_ACTIONS) || KEY_ACTIONS;
  const map = (I && I.keyMap) || {};
  const rows = actions.map((a, r) => {
    const keys = Array.isArray(map[a]) ? map[a] : [];
    let row = '<div class="kbrow"><span>' + esc(ACT_NAME[a] || a.toUpperCase()) + '</span>';
    // key names stay as printed on the keys, in every language
    for (let s = 0; s < SLOTS; s++) row += btn('b-k' + (r * SLOTS + s), '<span class="nolang">' + esc(keyLabel(I, keys[s])) + '</span>', 'key');
    return row + '</div>';
  });
  el('<div class="screen dark"><div class="panel"><h2>KEYBOARD</h2>' +
    '<div class="ask">PICK A KEY, THEN PRESS THE NEW KEY ON YOUR KEYBOARD</div>' +
    '<div class="kbgrid">' + rows.join('') + '</div>' +
    '<div class="row mid">' + btn('b-kreset', 'RESET TO DEFAULT') + btn('b-back', 'BACK') + '</div>' +
    '<div class="title-sub">MENUS ALWAYS WORK WITH THE ARROWS, ENTER AND ESC</div></div></div>');
  reselect(selection);

  actions.forEach((a, r) => {
    for (let s = 0; s < SLOTS; s++) {
      const i = r * SLOTS + s;
      on('#b-k' + i, () => listen(back, a, s, i));
    }
  });
  on('#b-kreset', () => {
    stopCaptures();
    if (I && typeof I.resetKeys === 'function') I.resetKeys();
    toast('KEYS RESET');
    keyboard(back, actions.length * SLOTS);
  });
  on('#b-back', () => {
    stopCaptures();
    back();
  });
}

function listen(back, action, slot, i) {
  const I = svc('Input');
  if (!I) return;
  // another button still waiting: rebuilt first, so only this one reads as waiting
  if (captureLeft('key') > 0) keyboard(back, i);
  stopCaptures();
  kbSel = i;
  const b = ui && ui.querySelector('#b-k' + i);
  if (b) {
    b.classList.add('sel', 'wait');
    b.textContent = tr('PRESS A KEY...');
  }
  startCapture('key');
  // set after this event is over, so the press that chose the button is not taken as the key
  later(() => {
    if (captureLeft('key') <= 0) return;
    I.keyListening = (code) => {
      endCapture('key');
      if (code !== 'Escape') {
        if (typeof I.bindKey === 'function') I.bindKey(action, code, slot);
        snd('pickup');
      }
      keyboard(back, i);
    };
  }, 0);
}

// While a key is awaited the menu step only counts down; at the end the screen comes back unchanged.
export function keyCaptureStep(I) {
  if (captureLeft('key') <= 0) return false;
  if (countCapture('key') <= 0 && I.keyListening) {
    I.keyListening = null;
    toast('NO KEY PRESSED');
    keyboard(kbBack, kbSel);
  }
  return true;
}
