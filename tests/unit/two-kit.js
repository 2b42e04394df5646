'use strict';
// A page booted to its title for the two-player screens. The engine's flow operations are replaced
// by a stand-in that keeps each seat's score where the engine keeps it (G.score, G.p2.score) and
// records every call; `soloScreens` opens each game-flow screen of a one-player game and returns
// its markup.
const { loadPage } = require('./harness');

const DESKTOP = 'Mozilla/5.0 (X11; Linux x86_64) Chrome/120.0 Safari/537.36';

async function twoPage(opts = {}) {
  const page = loadPage({ images: {}, userAgent: DESKTOP, ...opts });
  await page.boot();
  const w = page.win;
  const G = w.G, UI = w.UI, GAME = w.GAME;
  const calls = [];
  const sounds = [];
  const play = w.SND.play;
  w.SND.play = (name, ...a) => { sounds.push(name); return play.call(w.SND, name, ...a); };
  for (const f of ['pauseMusic', 'resumeMusic']) {
    const orig = w.SND[f];
    w.SND[f] = (...a) => { calls.push([f]); return orig.apply(w.SND, a); };
  }
  const start = (i) => { calls.push(['startStage', i]); G.si = i; G.mode = 'play'; };
  // each seat's health at the clear, as the engine would read it from the heroes
  const hp = { 1: 0, 2: 0 };
  const rows = () => [1, 2].map((seat) => ({
    seat, score: seat === 1 ? G.score : G.p2.score, lives: seat === 1 ? G.lives : G.p2.lives, hp: hp[seat], bonus: hp[seat] * 20,
  }));
  Object.assign(GAME, {
    // the arguments as given: a one-player start passes none for the player count
    newGame(...a) {
      calls.push(['newGame', ...a]);
      G.players = a[1] === 2 ? 2 : 1;
      G.score = 0;
      if (G.players === 2) G.p2 = { score: 0, lives: 3, nextLife: 20000 };
      UI.stageCard(a[0], () => start(a[0]));
    },
    continueStage() { calls.push(['continueStage']); G.credits -= 1; UI.stageCard(G.si, () => start(G.si)); },
    nextStage() { calls.push(['nextStage']); const n = G.si + 1; if (n >= 5) UI.ending(); else UI.stageCard(n, () => start(n)); },
    hpBonus(seat) { calls.push(['hpBonus', seat]); return hp[seat === 2 ? 2 : 1] * 20; },
    playerRows: rows,
    payBonus() {
      calls.push(['payBonus']);
      G.score += hp[1] * 20;
      G.p2.score += hp[2] * 20;
      return rows();
    },
    dropPlayer2() { calls.push(['dropPlayer2']); G.players = 1; },
  });
  const key = (type, c) => page.fire('window', type, { code: c, key: c, bubbles: true, cancelable: true });
  const press = (...codes) => { for (const c of codes) key('keydown', c); page.step(); for (const c of codes) key('keyup', c); page.step(); };
  const $ = (sel) => page.doc.querySelector('#ui ' + sel);
  const ids = () => Array.from(UI.nav.btns, (b) => b.id);
  const texts = () => Array.from(UI.nav.btns, (b) => b.textContent);
  const text = () => page.el('ui').textContent;
  const markup = () => page.el('ui').innerHTML;
  const named = (n) => calls.filter((c) => c[0] === n);
  const saved = () => JSON.parse(page.local.dump().voq_save || '{}');
  return { page, w, G, UI, GAME, calls, sounds, hp, key, press, $, ids, texts, text, markup, named, saved };
}

// The one-player game-flow screens as they are built, keyed by name (the clock is moved past each
// screen's timers first, so a countdown shows the same number every time).
function soloScreens(t) {
  const { G, UI, page } = t;
  const out = {};
  const shot = (name, open) => {
    open();
    out[name] = t.markup();
    UI.title();
  };
  t.hp[1] = 41;
  G.score = 4200;
  G.credits = 2;
  G.si = 2;
  shot('title', () => UI.title());
  shot('pause', () => { G.mode = 'play'; UI.pause(); });
  shot('continue', () => { G.mode = 'over'; UI.gameOver(); });
  shot('game over', () => { G.mode = 'over'; G.credits = 0; UI.gameOver(); G.credits = 2; });
  shot('game over final', () => { G.mode = 'over'; UI.gameOverFinal(); });
  shot('stage clear', () => { G.mode = 'play'; UI.stageClear(); });
  shot('ending', () => UI.ending());
  shot('endless run', () => UI.runMenu(UI.title));
  shot('stage select', () => UI.select());
  page.tick(0);
  return out;
}

module.exports = { twoPage, soloScreens, DESKTOP };
