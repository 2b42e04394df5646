// The game-flow screens: story, stage select, stage card, pause, a lost controller, game over, stage
// clear, ending. With two players the tallies show a line per player; one player's are as ever.
import { CARD_MS, CLEAR_GUARD_MS, COUNT_FROM, COUNT_MS, G, OVER_MS, STORY_LINE_MS, call, digits, esc, has, setMode, snd, ui } from './env.js';
import { every, later, nav, stopTimer } from './nav.js';
import { clearUI, el, on, touchUI } from './frame.js';
import { whenReady } from './wait.js';
import { btn, stageWord } from './markup.js';
import { UI, open } from './service.js';

let lastBonus = 0, lastRows = null;

const SEATS = [1, 2];

// Two players in this game (a join or a two-player start); the run and every screen before it are one player's.
const twoPlayers = () => G().players === 2;

// Each seat's score: player 1's is G.score, player 2's G.p2.score.
function seatScores() {
  const g = G();
  const p2 = g.p2 && typeof g.p2 === 'object' ? g.p2 : {};
  return SEATS.map((seat) => ({ seat, score: Number(seat === 1 ? g.score : p2.score) || 0 }));
}

// A two-player game's best single score goes to the two-player best, never to the one-player one.
function keepBest2(rows) {
  const g = G();
  g.best2 = Math.max(Number(g.best2) || 0, ...rows.map((r) => Number(r.score) || 0));
}

const scoreLines = (rows) => rows.map((r) => '<div class="title-sub">P' + r.seat + ' SCORE ' + esc(r.score) + '</div>').join('');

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

// A joined player's controller was unplugged mid-fight: the fight waits, as under the pause menu. The
// engine calls UI.resume() when it comes back.
export function padLost(seat) {
  const n = seat === 2 ? 2 : 1;
  setMode('paused');
  call('SND', 'pauseMusic');
  touchUI(false);
  el('<div class="screen dark"><div class="panel"><h2>CONTROLLER DISCONNECTED</h2>' +
    '<div class="ask">PLAYER ' + n + ': RECONNECT THE CONTROLLER TO GO ON</div><div class="menu">' +
    (n === 2 ? btn('b-alone', 'CONTINUE ALONE') : btn('b-goon', 'GO ON')) + btn('b-main', 'MAIN MENU') +
    '</div></div></div>');
  on('#b-alone', () => {
    call('GAME', 'dropPlayer2');
    UI.resume();
  });
  // player 1 plays on with the keyboard or touch
  on('#b-goon', () => UI.resume());
  on('#b-main', () => UI.title());
}

export function gameOver() {
  const g = G();
  touchUI(false);
  const two = twoPlayers();
  if (two) keepBest2(seatScores());
  else g.best = Math.max(g.best || 0, g.score || 0);
  call('GAME', 'save');
  if (!(g.credits > 0)) {
    el('<div class="screen dark"><div class="card blood big">GAME OVER</div>' +
      '<div class="title-sub">NO CREDITS LEFT</div>' + (two ? scoreLines(seatScores()) : '<div class="title-sub">SCORE ' + esc(g.score || 0) + '</div>') +
      '<div class="menu">' + btn('b-main', 'MAIN MENU') + '</div></div>');
    snd('die');
    on('#b-main', () => UI.title());
    return;
  }
  el('<div class="screen dark"><div class="card blood">CONTINUE?</div>' +
    '<div class="cnum"><div class="card count">' + digits(COUNT_FROM) + '</div></div>' +
    '<div class="title-sub">CREDIT ' + esc(g.credits) + '</div>' + (two ? scoreLines(seatScores()) : '') +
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
    (twoPlayers() ? scoreLines(seatScores()) : '<div class="title-sub">SCORE ' + esc(g.score || 0) + '</div>') + '</div>');
  snd('die');
  later(() => { if (G().mode === 'over') UI.title(); }, OVER_MS);
}

// The engine's rows of a two-player clear, each seat's bonus paid into its own score (once per clear).
function paidRows() {
  const rows = GAME.payBonus();
  if (!Array.isArray(rows)) return [];
  return rows.filter((r) => r && SEATS.includes(r.seat)).map((r) => ({
    seat: r.seat, bonus: Math.max(0, Math.round(Number(r.bonus) || 0)), score: Number(r.score) || 0,
  }));
}

// A two-player clear: a row per player, his bonus and score.
const clearRows = (rows) => '<div class="panel ptally">' +
  '<div class="row kv phead"><span></span><span>HP BONUS</span><span>SCORE</span></div>' +
  rows.map((r) => '<div class="row kv"><span>P' + r.seat + '</span><b>+' + esc(r.bonus) + '</b><b>' + esc(r.score) + '</b></div>').join('') +
  '</div>';

function tally(again) {
  const g = G();
  if (twoPlayers() && has('GAME', 'payBonus')) {
    // a rebuild of the same tally must not pay the bonuses twice
    if (!again || !lastRows) {
      lastRows = paidRows();
      keepBest2(lastRows);
      call('GAME', 'save');
    }
    return clearRows(lastRows);
  }
  lastRows = null;
  // a rebuild of the same tally must not pay the bonus twice
  const bonus = again ? lastBonus : Math.max(0, Math.round(Number(call('GAME', 'hpBonus')) || 0));
  if (!again) {
    lastBonus = bonus;
    g.score = (g.score || 0) + bonus;
    g.best = Math.max(g.best || 0, g.score);
    call('GAME', 'save');
  }
  return '<div class="panel">' +
    '<div class="row kv"><span>HP BONUS</span><b>+' + esc(bonus) + '</b></div>' +
    '<div class="row kv"><span>SCORE</span><b>' + esc(g.score) + '</b></div>' +
    '</div>';
}

export function stageClear() {
  const g = G();
  const again = g.mode === 'clear';
  setMode('clear');
  touchUI(false);
  const rows = tally(again);
  el('<div class="screen dark nolang"><div class="card gold">' + stageWord(g.si) + ' CLEAR!</div>' +
    rows + '<div class="hint">PRESS ANY BUTTON</div></div>');
  afterGuard(() => {
    if (has('GAME', 'nextStage')) GAME.nextStage();
    else UI.title();
  });
}

// Any press or a click on the screen goes on, once; presses in the first CLEAR_GUARD_MS are swallowed
// (the one that ended the fight or the screen before may still be down).
function afterGuard(go) {
  let ready = false, used = false;
  later(() => { ready = true; }, CLEAR_GUARD_MS);
  const press = () => {
    if (used) return;
    if (!ready) { nav.onAny = press; return; }
    used = true;
    nav.onAny = null;
    go();
  };
  nav.onAny = press;
  const scr = ui.querySelector('.screen');
  if (scr) scr.addEventListener('click', press);
}

export function ending() {
  const story = () => UI.story(window.STORY ? STORY.ending : [], () => UI.title());
  if (!twoPlayers()) {
    story();
    return;
  }
  // two players see where each one ended before the story
  setMode('story');
  touchUI(false);
  // in English, as the clear before it and the story after it
  el('<div class="screen dark nolang"><div class="card gold">FINAL SCORE</div>' + scoreLines(seatScores()) +
    '<div class="hint">PRESS ANY BUTTON</div></div>');
  afterGuard(story);
}
