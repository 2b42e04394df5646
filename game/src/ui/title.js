// The title screen with its two hidden unlocks.
import { G, HEART, HEART_PAL, IS_MOBILE, SECRET, TAPS_TO_UNLOCK, TAP_GAP_MS, call, esc, has, now, setMode, snd, svc, ui } from './env.js';
import { el, on, touchUI } from './frame.js';
import { toast } from './toast.js';
import { pixelSVG } from './pixels.js';
import { btn } from './markup.js';
import { UI, open } from './service.js';

let taps = 0, tapAt = -Infinity;

// the one-player best as ever; the two-player best beside it once there is one
function bestLine(g) {
  const two = Number(g.best2) > 0 ? '<span class="best2' + (g.best ? ' after' : '') + '">2P BEST: ' + esc(g.best2) + '</span>' : '';
  if (!g.best && !two) return '';
  return '<div class="title-sub tbest">' + (g.best ? 'BEST SCORE: ' + esc(g.best) : '') + two + '</div>';
}

// the prologue, then stage 1 for one or two players
function newGame(players) {
  UI.story(window.STORY ? STORY.prologue : [], () => {
    if (!has('GAME', 'newGame')) UI.title();
    else if (players === 2) GAME.newGame(0, 2);
    else GAME.newGame(0);
  });
}

export function title() {
  const g = G();
  setMode('title');
  touchUI(false);
  call('SND', 'ensureMusic');
  const dl = !!(window.DL && DL.show);
  const gold = !!g.endless && !g.endlessSeen;
  const list = [btn('b-new', 'START GAME'), btn('b-new2', '2 PLAYERS')];
  if (g.endless) list.push(btn('b-run', 'ENDLESS RUN', gold ? 'gold' : ''));
  if (g.unlocked > 1) list.push(btn('b-sel', 'STAGE SELECT'));
  list.push(btn('b-help', 'HOW TO PLAY'), btn('b-set', 'SETTINGS'),
    btn('b-sup', pixelSVG(HEART, HEART_PAL, 'hrt') + 'SUPPORT THE GAME', 'sup nolang'));
  if (dl) list.push(btn('b-dl', 'DOWNLOAD'));
  if (!IS_MOBILE) list.push(btn('b-fs', 'FULLSCREEN'));
  // the look of these pieces is in the style sheet: a strict page policy refuses style attributes
  el('<div class="screen tscreen">' +
    '<div class="tlogo"></div>' +
    '<div class="menu tmenu' + (list.length > 6 ? ' two' : '') + '">' + list.join('') + '</div>' +
    '<div class="tgap"></div>' +
    bestLine(g) +
    '</div>');
  if (gold) {
    g.endlessSeen = 1;
    call('GAME', 'save');
  }
  on('#b-new', () => newGame(1));
  on('#b-new2', () => newGame(2));
  on('#b-run', () => UI.runMenu(UI.title));
  on('#b-sel', () => UI.select());
  on('#b-help', () => open('help', UI.title));
  on('#b-set', () => open('settings', UI.title));
  on('#b-sup', () => open('support'));
  on('#b-dl', () => open('downloads'));
  on('#b-fs', () => UI.fullscreen());
  const logo = ui.querySelector('.tlogo');
  if (logo) {
    logo.addEventListener('click', () => {
      const t = now();
      taps = t - tapAt <= TAP_GAP_MS ? taps + 1 : 1;
      tapAt = t;
      if (taps >= TAPS_TO_UNLOCK) {
        taps = 0;
        UI.unlockEndless();
      }
    });
  }
  const I = svc('Input');
  if (I) {
    I.onCode = (letters) => {
      if (!String(letters).endsWith(SECRET)) return;
      I.codeBuf = [];
      UI.unlockEndless();
    };
  }
}

export function unlockEndless() {
  const g = G();
  if (g.mode !== 'title') return;
  if (g.endless) {
    toast('ENDLESS RUN IS ALREADY OPEN');
    return;
  }
  g.endless = 1;
  g.endlessSeen = 0;
  call('GAME', 'save');
  snd('unlock');
  UI.title();
}
