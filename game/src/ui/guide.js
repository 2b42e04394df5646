// The how-to-play picture guide: ten animated cards with the controls of the device in use.
import { G, esc, setMode, snd, svc, ui } from './env.js';
import { el, on, select, touchUI } from './frame.js';
import { btn } from './markup.js';
import { CARDS, CARD_SIZE } from './guide-cards.js';
import { UI } from './service.js';

const SHORT_BOX = 520;        // px high: no tabs and no tips
const VIEWS = [['keys', 'KEYBOARD'], ['pad', 'CONTROLLER'], ['touch', 'PHONE']];
const GAP = '   ';            // wide gaps, translated piece by piece

// id, name, controls, tip (controls and tips may depend on the view)
const CARD_LIST = [
  ['move', 'MOVE', 'move', 'WALK ANYWHERE ON THE FLOOR'],
  ['run', 'RUN', 'run', { keys: 'TAP A DIRECTION TWICE', pad: 'OR TAP A DIRECTION TWICE', touch: 'A LITTLE PUSH = A SLOW WALK' }],
  ['hit', 'HIT', ['attack'], 'KEEP HITTING: ZAP, BURST, SWORD'],
  ['jump', 'JUMP', ['jump'], 'JUMP OVER LOW HITS'],
  ['jslash', 'JUMP SLASH', ['jump', '+', 'attack'], 'HIT IN THE AIR'],
  ['duck', 'DUCK', ['crouch'], 'BULLETS FLY OVER YOU'],
  ['blade', 'THROW A BLADE', ['blade'], '5 BLADES, THEY COME BACK'],
  ['special', 'SPECIAL', ['special'], 'WHEN THE SP BAR IS FULL'],
  ['hand', 'DEVIL HANDS', 'HIT THEM', 'THEY HURT THE DEVIL'],
  ['clown', 'THE CLOWN', 'HIT IT WHEN IT IS STUCK', 'AFTER IT SLAMS DOWN'],
];
const ACTION_WORDS = ['attack', 'jump', 'crouch', 'blade', 'special', 'start'];
// player 2's start key when the input has no second key set to ask
const JOIN_KEY = 'Backslash';

const input = () => svc('Input');
const word = (s) => '<span>' + esc(s) + '</span>';
const kbd = (code) => '<kbd>' + esc(input() && typeof Input.keyName === 'function' ? Input.keyName(code) : code) + '</kbd>';

function actionControls(action, view) {
  const I = input();
  if (!I) return '';
  if (view === 'keys') return ((I.keyMap && I.keyMap[action]) || []).map(kbd).join(word(' OR '));
  if (view === 'pad') {
    const b = ((I.padMap && I.padMap[action]) || [])[0];
    return typeof I.padGlyph === 'function' ? I.padGlyph(b) : '';
  }
  const icon = typeof I.iconSVG === 'function' ? I.iconSVG(action) : '';
  return '<span class="gic">' + icon + '</span>';
}

function moveControls(view) {
  const I = input();
  if (view === 'keys') return ['up', 'left', 'down', 'right'].map((a) => kbd(((I && I.keyMap && I.keyMap[a]) || [])[0] || '')).join('');
  if (view === 'pad') return I && typeof I.padGlyph === 'function' ? I.padGlyph('ls') + word(' OR ') + I.padGlyph('dpad') : '';
  return '<span class="gstick"></span>' + word('LEFT SIDE');
}

function controls(what, view) {
  if (what === 'move') return moveControls(view);
  if (what === 'run') {
    if (view === 'keys') return moveControls(view) + word('X2');
    if (view === 'pad') return (input() && typeof Input.padGlyph === 'function' ? Input.padGlyph('ls') : '') + word('ALL THE WAY');
    return word('PUSH THE STICK ALL THE WAY');
  }
  if (typeof what === 'string') return word(what);
  return what.map((p) => (ACTION_WORDS.includes(p) ? actionControls(p, view) : word(p))).join('');
}

// The view: given; else a connected controller; else touch on a touch device; else the keyboard.
export function guideView(given) {
  if (VIEWS.some((v) => v[0] === given)) return given;
  const I = input();
  if (I && I.padConnected) return 'pad';
  if (document.body.classList.contains('touchdev') || (I && I.usingTouch)) return 'touch';
  return 'keys';
}

function isShort() {
  const st = document.getElementById('stage');
  const h = st && st.clientHeight ? st.clientHeight : window.innerHeight;
  return h < SHORT_BOX;
}

function footer(view) {
  const pause = view === 'keys' ? ((input() && Input.keyMap && Input.keyMap.start) || []).map(kbd).join('') : actionControls('start', view);
  let s = word('PAUSE ') + pause + word(GAP + 'ORBS AND BALLOONS CAN BE DESTROYED');
  if (view === 'keys') s += word(GAP + 'CHANGE KEYS IN SETTINGS');
  return s + word(GAP) + joinControls(view);
}

// Player 2's start key, read from his key set.
function joinKey() {
  const I = input();
  const map = I && typeof I.keyMapOf === 'function' ? I.keyMapOf(2) : null;
  const keys = map && Array.isArray(map.start) ? map.start.filter(Boolean) : [];
  return keys.length ? keys[0] : JOIN_KEY;
}

// How a second player joins with the device of this view (touch controls are always player 1's): a
// piece of the footer, which has room for it where another row of the guide would not fit.
function joinControls(view) {
  let how;
  if (view === 'keys') how = word('PRESS ') + kbd(joinKey()) + word(' TO JOIN');
  else if (view === 'pad') how = word('PRESS ') + actionControls('start', 'pad') + word(' ON A SECOND CONTROLLER');
  else how = word('TOUCH CONTROLS ARE PLAYER 1\'S') + word(GAP + 'PLAYER 2 JOINS WITH A KEYBOARD OR CONTROLLER');
  return '<span class="gjoin"><span class="gname">2 PLAYERS:</span>' + word(' ') + how + '</span>';
}

// One loop for the whole guide; it ends when the guide leaves the page.
function animate() {
  const canvases = Array.from(ui.querySelectorAll('.gcard canvas'));
  if (!canvases.length) return;
  const first = canvases[0];
  let n = 0;
  const frame = () => {
    if (!ui.contains(first)) return;
    if (n % 2 === 0) {
      const t = Math.floor(n / 2);
      for (const cv of canvases) {
        const g = cv.getContext('2d');
        if (!g) continue;
        g.imageSmoothingEnabled = false;
        g.clearRect(0, 0, CARD_SIZE.w, CARD_SIZE.h);
        const draw = CARDS[cv.dataset.card];
        if (!draw) continue;
        try {
          g.save();
          draw(g, t);
        } catch (e) {
          // this card sits out this frame
        } finally {
          g.restore();
        }
      }
    }
    n++;
    requestAnimationFrame(frame);
  };
  frame();
}

export function help(back, given) {
  if (G().mode !== 'paused') setMode('menu');
  touchUI(false);
  const view = guideView(given);
  const short = isShort();
  const tabs = short ? '' : '<div class="gtabs">' + VIEWS.map(([v, name]) => btn('b-tab-' + v, name, v === view ? 'on' : '')).join('') + '</div>';
  const cards = CARD_LIST.map(([id, name, what, tip]) => {
    const t = typeof tip === 'string' ? tip : tip[view];
    return '<div class="gcard"><canvas width="' + CARD_SIZE.w + '" height="' + CARD_SIZE.h + '" data-card="' + id + '"></canvas>' +
      '<div class="gname">' + esc(name) + '</div><div class="gkeys">' + controls(what, view) + '</div>' +
      (short ? '' : '<div class="gtip">' + esc(t) + '</div>') + '</div>';
  }).join('');
  el('<div class="screen dark"><div class="panel guide"><h2>HOW TO PLAY</h2>' + tabs + '<div class="ggrid">' + cards + '</div>' +
    '<div class="gfoot">' + footer(view) + '</div><div class="menu">' + btn('b-back', 'BACK') + '</div></div></div>');
  const goBack = typeof back === 'function' ? back : () => UI.title();
  for (const [v] of VIEWS) {
    on('#b-tab-' + v, () => {
      snd('select');
      help(back, v);
    });
  }
  on('#b-back', () => goBack());
  select(Math.max(0, Array.from(ui.querySelectorAll('.btn')).findIndex((b) => b.id === 'b-back')));
  animate();
}
