// Keyboard remapping: two keys per action, the next physical key taken as the new one; a switch at
// the top between player 1's keys (the one-player map) and player 2's set.
import { esc, snd, svc, tr, ui } from './env.js';
import { later } from './nav.js';
import { el, on } from './frame.js';
import { toast } from './toast.js';
import { btn } from './markup.js';
import {
  backOr, captureLeft, countCapture, endCapture, indexOfId, menuMode, reselect, startCapture, stopCaptures,
} from './settings-kit.js';

export const ACT_NAME = {
  attack: 'HIT', jump: 'JUMP', blade: 'BLADE', special: 'SPECIAL', crouch: 'DUCK',
  start: 'PAUSE', left: 'LEFT', right: 'RIGHT', up: 'UP', down: 'DOWN',
};
const KEY_ACTIONS = ['left', 'right', 'up', 'down', 'attack', 'jump', 'crouch', 'blade', 'special', 'start'];
const SLOTS = 2;

const PLAYERS = [1, 2];

// Where the screen returns to, whose keys it shows, and which button a capture rebuilds it with.
let kbBack = null, kbSel = 'b-k0', kbPlayer = 1;

function keyLabel(I, code) {
  if (!code) return '-';
  const name = I && typeof I.keyName === 'function' ? I.keyName(code) : code;
  return name || '-';
}

// Player 1's keys are the one-player map; player 2's set shows when the input service has one.
function mapOf(I, player) {
  if (player === 2) return (I && typeof I.keyMapOf === 'function' && I.keyMapOf(2)) || {};
  return (I && I.keyMap) || {};
}

// The PLAYER 1 / PLAYER 2 switch at the top: the shown player's button lit.
function switcher(I, player) {
  if (!I || typeof I.keyMapOf !== 'function') return '';
  return '<div class="gtabs">' + PLAYERS.map((n) => btn('b-kp' + n, 'PLAYER ' + n, n === player ? 'on' : '')).join('') + '</div>';
}

// selection: a button's place (as every settings screen takes it) or its id; player: whose keys (1 by default).
export function keyboard(back, selection, player) {
  back = backOr(back);
  player = player === 2 ? 2 : 1;
  stopCaptures();
  menuMode();
  kbBack = back;
  kbPlayer = player;
  const I = svc('Input');
  const actions = (I && Array.isArray(I.KEY_ACTIONS) && I.KEY_ACTIONS) || KEY_ACTIONS;
  const map = mapOf(I, player);
  const rows = actions.map((a, r) => {
    const keys = Array.isArray(map[a]) ? map[a] : [];
    let row = '<div class="kbrow"><span>' + esc(ACT_NAME[a] || a.toUpperCase()) + '</span>';
    // key names stay as printed on the keys, in every language
    for (let s = 0; s < SLOTS; s++) row += btn('b-k' + (r * SLOTS + s), '<span class="nolang">' + esc(keyLabel(I, keys[s])) + '</span>', 'key');
    return row + '</div>';
  });
  const foot = player === 2 ? 'PLAYER 2 USES THESE KEYS WHEN TWO SHARE THE KEYBOARD' : 'MENUS ALWAYS WORK WITH THE ARROWS, ENTER AND ESC';
  el('<div class="screen dark"><div class="panel"><h2>KEYBOARD</h2>' + switcher(I, player) +
    '<div class="ask">PICK A KEY, THEN PRESS THE NEW KEY ON YOUR KEYBOARD</div>' +
    '<div class="kbgrid">' + rows.join('') + '</div>' +
    '<div class="row mid">' + btn('b-kreset', 'RESET TO DEFAULT') + btn('b-back', 'BACK') + '</div>' +
    '<div class="title-sub">' + foot + '</div></div></div>');
  reselect(typeof selection === 'string' ? indexOfId(selection) : selection);

  actions.forEach((a, r) => {
    for (let s = 0; s < SLOTS; s++) {
      const i = r * SLOTS + s;
      on('#b-k' + i, () => listen(back, a, s, i));
    }
  });
  for (const n of PLAYERS) {
    on('#b-kp' + n, () => {
      stopCaptures();
      keyboard(back, 'b-kp' + n, n);
    });
  }
  on('#b-kreset', () => {
    stopCaptures();
    if (I && typeof I.resetKeys === 'function') {
      if (player === 2) I.resetKeys(2);
      else I.resetKeys();
    }
    toast('KEYS RESET');
    keyboard(back, 'b-kreset', player);
  });
  on('#b-back', () => {
    stopCaptures();
    back();
  });
}

function listen(back, action, slot, i) {
  const I = svc('Input');
  if (!I) return;
  const player = kbPlayer, id = 'b-k' + i;
  // another button still waiting: rebuilt first, so only this one reads as waiting
  if (captureLeft('key') > 0) keyboard(back, id, player);
  stopCaptures();
  kbSel = id;
  const b = ui && ui.querySelector('#' + id);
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
        if (typeof I.bindKey === 'function') {
          if (player === 2) I.bindKey(action, code, slot, 2);
          else I.bindKey(action, code, slot);
        }
        snd('pickup');
      }
      keyboard(back, id, player);
    };
  }, 0);
}

// While a key is awaited the menu step only counts down; at the end the screen comes back unchanged.
export function keyCaptureStep(I) {
  if (captureLeft('key') <= 0) return false;
  if (countCapture('key') <= 0 && I.keyListening) {
    I.keyListening = null;
    toast('NO KEY PRESSED');
    keyboard(kbBack, kbSel, kbPlayer);
  }
  return true;
}
