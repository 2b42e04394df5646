// The game-flow screens: story, stage select, stage card, pause, game over, stage clear, ending.
import { CARD_MS, CLEAR_GUARD_MS, COUNT_FROM, COUNT_MS, G, OVER_MS, STORY_LINE_MS, call, digits, esc, has, setMode, snd, ui } from './env.js';
import { every, later, nav, stopTimer } from './nav.js';
import { clearUI, el, on, touchUI } from './frame.js';
import { whenReady } from './wait.js';
import { btn, stageWord } from './markup.js';
import { UI, open } from './service.js';

let lastBonus = 0;

export function story(lines, done) {
  setMode('story');
  touchUI(false);
  lines = Array.isArray(lines) ? lines : [];
  el('<div class="screen dark nolang"><div class="story">' +
    lines.map((l) => '<div class="line">' + esc(l) + '</div>').join('') +
    '</div><div class="hint">PRESS ANY BUTTON</div></div>');
  const els = Array.from(ui.querySelectorAll('.story .line'));
  let shown = 0, finished = false, timer = 0;
  const showNext = () => {
    if (shown < els.length) els[shown++].classList.add('on');
    if (shown >= els.length) stopTimer(timer);
  };
  const press = () => {
    if (finished) return;
    if (shown < els.length) {
      while (shown < els.length) showNext();
      nav.onAny = press;
      return;
    }
    finished = true;
    stopTimer(timer);
    nav.onAny = null;
    if (typeof done === 'function') done();
  };
  showNext();
  if (shown < els.length) timer = every(showNext, STORY_LINE_MS);
  nav.onAny = press;
  const scr = ui.querySelector('.screen');
  if (scr) scr.addEventListener('click', press);
}

export function stageSelect() {
  const g = G();
  setMode('menu');
  touchUI(false);
  const stages = window.STAGES || [];
  const rows = stages.map((s, i) => btn('b-st' + i, stageWord(i) + ' - ' + esc(s.name), i < g.unlocked ? '' : 'disabled'));
  el('<div class="screen dark"><div class="panel"><h2>STAGE SELECT</h2><div class="menu">' +
    rows.join('') + btn('b-back', 'BACK') + '</div></div></div>');
  // a fresh game at that stage: the engine's new game, card included
  stages.forEach((s, i) => on('#b-st' + i, () => {
    if (has('GAME', 'newGame')) GAME.newGame(i);
    else UI.title();
  }));
  on('#b-back', () => UI.title());
}

export function stageCard(i, done) {
  setMode('card');
  touchUI(false);
  const s = (window.STAGES || [])[i] || {};
  el('<div class="screen nolang black"><div class="card">' + stageWord(i) + '<br>' + esc(s.name || '') +
    '<span class="small">' + esc(s.sub || '') + '</span></div></div>');
  snd('go');
  call('GAME', 'needStage', i);
  later(() => whenStageReady(i, () => {
    clearUI();
    if (typeof done === 'function') done();
    touchUI(true);
  }), CARD_MS);
}

// A stage starts only with its pictures in: past its time the card waits for them.
function whenStageReady(i, go) {
  whenReady(() => !has('GAME', 'stageReady') || GAME.stageReady(i),
    () => (has('GAME', 'stageProgress') ? GAME.stageProgress(i) : 0), '.card', go);
}

export function pause() {
  setMode('paused');
  call('SND', 'pauseMusic');
  touchUI(false);
  el('<div class="screen dark"><div class="panel"><h2>PAUSED</h2><div class="menu">' +
    btn('b-res', 'RESUME') + btn('b-help', 'HOW TO PLAY') + btn('b-set', 'SETTINGS') +
    btn('b-retry', 'RESTART STAGE') + btn('b-main', 'MAIN MENU') + '</div></div></div>');
  on('#b-res', () => UI.resume());
  on('#b-help', () => open('help', UI.pause));
  on('#b-set', () => open('settings', UI.pause));
  on('#b-retry', () => {
    if (!has('GAME', 'retryStage')) return;
    clearUI();
    GAME.retryStage();
  });
  on('#b-main', () => UI.title());
}

export function resume() {
  clearUI();
  setMode('play');
  call('SND', 'resumeMusic');
  call('Input', 'clear');
  touchUI(true);
}

export function gameOver() {
  const g = G();
  touchUI(false);
  g.best = Math.max(g.best || 0, g.score || 0);
  call('GAME', 'save');
  if (!(g.credits > 0)) {
    el('<div class="screen dark"><div class="card blood big">GAME OVER</div>' +
      '<div class="title-sub">NO CREDITS LEFT</div><div class="title-sub">SCORE ' + esc(g.score || 0) + '</div>' +
      '<div class="menu">' + btn('b-main', 'MAIN MENU') + '</div></div>');
    snd('die');
    on('#b-main', () => UI.title());
    return;
  }
  el('<div class="screen dark"><div class="card blood">CONTINUE?</div>' +
    '<div class="cnum"><div class="card count">' + digits(COUNT_FROM) + '</div></div>' +
    '<div class="title-sub">CREDIT ' + esc(g.credits) + '</div>' +
    '<div class="menu">' + btn('b-cont', 'CONTINUE') + btn('b-give', 'GIVE UP') + '</div>' +
    '<div class="hint">PRESS START TO CONTINUE</div></div>');
  let n = COUNT_FROM;
  const box = ui.querySelector('.cnum');
  const timer = every(() => {
    n--;
    if (n <= 0) {
      stopTimer(timer);
      UI.gameOverFinal();
      return;
    }
    if (box) box.innerHTML = '<div class="card count bump">' + digits(n) + '</div>';
    snd('select');
  }, COUNT_MS);
  on('#b-cont', () => {
    stopTimer(timer);
    if (!has('GAME', 'continueStage')) { UI.title(); return; }
    clearUI();
    snd('oneup');
    GAME.continueStage();
  });
  on('#b-give', () => {
    stopTimer(timer);
    UI.gameOverFinal();
  });
}

export function gameOverFinal() {
  const g = G();
  el('<div class="screen dark"><div class="card blood big">GAME OVER</div>' +
    '<div class="title-sub">SCORE ' + esc(g.score || 0) + '</div></div>');
  snd('die');
  later(() => { if (G().mode === 'over') UI.title(); }, OVER_MS);
}

export function stageClear() {
  const g = G();
  const again = g.mode === 'clear';
  setMode('clear');
  touchUI(false);
  // a rebuild of the same tally must not pay the bonus twice
  const bonus = again ? lastBonus : Math.max(0, Math.round(Number(call('GAME', 'hpBonus')) || 0));
  if (!again) {
    lastBonus = bonus;
    g.score = (g.score || 0) + bonus;
    g.best = Math.max(g.best || 0, g.score);
    call('GAME', 'save');
  }
  el('<div class="screen dark nolang"><div class="card gold">' + stageWord(g.si) + ' CLEAR!</div>' +
    '<div class="panel">' +
    '<div class="row kv"><span>HP BONUS</span><b>+' + esc(bonus) + '</b></div>' +
    '<div class="row kv"><span>SCORE</span><b>' + esc(g.score) + '</b></div>' +
    '</div><div class="hint">PRESS ANY BUTTON</div></div>');
  let ready = false, used = false;
  later(() => { ready = true; }, CLEAR_GUARD_MS);
  const press = () => {
    if (used) return;
    if (!ready) { nav.onAny = press; return; }
    used = true;
    nav.onAny = null;
    if (has('GAME', 'nextStage')) GAME.nextStage();
    else UI.title();
  };
  nav.onAny = press;
  const scr = ui.querySelector('.screen');
  if (scr) scr.addEventListener('click', press);
}

export function ending() {
  UI.story(window.STORY ? STORY.ending : [], () => UI.title());
}
