// The endless run's screens: its menu, its pause and its end.
import { G, SPEEDS, call, digits, esc, has, setMode, svc } from './env.js';
import { clearUI, el, on, select, touchUI } from './frame.js';
import { btn } from './markup.js';
import { whenReady } from './wait.js';
import { UI, open } from './service.js';

// share of every place's pictures in
function placesIn() {
  const n = (window.STAGES || []).length;
  if (!n || !has('GAME', 'stageProgress')) return 0;
  let k = 0;
  for (let i = 0; i < n; i++) k += GAME.stageProgress(i);
  return k / n;
}

export function runMenu(back) {
  const g = G();
  let starting = false;
  setMode('menu');
  touchUI(false);
  const best = (sp) => {
    const v = has('GAME', 'runBest') ? GAME.runBest(sp) : 0;
    return Number(v) || 0;
  };
  // after a two-player game: the run is one player's
  const alone = g.players === 2 ? '<div class="ask">ONE PLAYER ONLY</div>' : '';
  el('<div class="screen dark"><div class="panel"><h2 class="goldtxt">ENDLESS RUN</h2>' + alone + '<div class="menu">' +
    SPEEDS.map((sp) => '<div class="btn rsp" id="b-rs-' + sp + '" role="button"><span>' + sp.toUpperCase() +
      '</span><b>BEST ' + esc(best(sp)) + '</b></div>').join('') +
    btn('b-back', 'BACK') + '</div></div></div>');
  const i = SPEEDS.indexOf(g.runSpeed);
  select(i < 0 ? SPEEDS.indexOf('normal') : i);
  for (const sp of SPEEDS) {
    on('#b-rs-' + sp, () => {
      if (!has('RUN', 'start')) return;
      g.runSpeed = sp;
      call('GAME', 'save');
      // the run passes every place: it starts once all their pictures are in
      if (starting) return;
      starting = true;
      whenReady(() => !has('GAME', 'allStagesReady') || GAME.allStagesReady(), placesIn, '.panel', () => {
        clearUI();
        RUN.start();
      });
    });
  }
  on('#b-back', () => (typeof back === 'function' ? back() : UI.title()));
}

// INVINCIBLE (the engine's assist option): touches cost nothing, so at SLOW and NORMAL only the player
// can end a run
function invincible() {
  const a = svc('GAME') && GAME.assist;
  return !!(a && typeof a.invincible === 'function' && a.invincible());
}

export function runPause() {
  setMode('runmenu');
  call('SND', 'pauseMusic');
  touchUI(false);
  el('<div class="screen dark"><div class="panel"><h2>PAUSED</h2><div class="menu">' +
    btn('b-res', 'RESUME') + btn('b-rr', 'RESTART RUN') + (invincible() ? btn('b-end', 'END RUN') : '') +
    btn('b-set', 'SETTINGS') + btn('b-main', 'MAIN MENU') +
    '</div></div></div>');
  on('#b-end', () => {
    if (!has('RUN', 'end')) return;
    // the end screen follows a run with its music on
    call('SND', 'resumeMusic');
    RUN.end();
  });
  on('#b-res', () => {
    if (!has('RUN', 'resume')) { UI.title(); return; }
    clearUI();
    call('SND', 'resumeMusic');
    call('Input', 'clear');
    RUN.resume();
  });
  on('#b-rr', () => {
    if (!has('RUN', 'start')) return;
    clearUI();
    call('SND', 'resumeMusic');
    RUN.start();
  });
  on('#b-set', () => open('settings', UI.runPause));
  on('#b-main', () => {
    call('RUN', 'stop');
    UI.title();
  });
}

export function runOver(stats) {
  const s = stats || {};
  const g = G();
  touchUI(false);
  const sp = String(s.speed || g.runSpeed || 'normal');
  const best = has('GAME', 'runBest') ? Number(GAME.runBest(sp)) || 0 : 0;
  const row = (k, v) => '<div class="row kv"><span>' + k + '</span><b>' + esc(typeof v === 'number' ? digits(v) : v) + '</b></div>';
  el('<div class="screen dark">' +
    (s.assisted ? '<div class="title-sub">NO RECORD WITH ASSIST ON</div>'
      : s.newBest ? '<div class="card gold rec">NEW RECORD!</div>' : '') +
    '<div class="card blood">RUN OVER</div><div class="panel">' +
    row('DISTANCE', (Number(s.dist) || 0) + ' M') + row('HEARTS', Number(s.coins) || 0) +
    row('SCORE', Number(s.score) || 0) + row('BEST (' + esc(sp.toUpperCase()) + ')', best) +
    '</div><div class="menu">' + btn('b-again', 'RUN AGAIN') + btn('b-main', 'MAIN MENU') + '</div></div>');
  on('#b-again', () => {
    if (!has('RUN', 'start')) return;
    clearUI();
    RUN.start();
  });
  on('#b-main', () => {
    call('RUN', 'stop');
    UI.title();
  });
}
