'use strict';
// Shared set-up for the fight tests (no tests of its own): a booted page with the engine, a seeded
// random source, scripted input and recorded sounds.
const { loadPage } = require('./harness');

const SCRIPTS = ['js/font.js', 'js/audio.js', 'js/input.js', 'js/stages.js', 'js/game.js'];

// mulberry32: small, seedable, uniform enough for play
function seeded(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

async function fight(opts = {}) {
  const page = loadPage({ scripts: SCRIPTS, images: {}, random: seeded(opts.seed || 7), ...(opts.page || {}) });
  await page.boot();
  const w = page.win;
  const sounds = [];
  const realPlay = w.SND.play;
  w.SND.play = (name) => { sounds.push(name); return realPlay.call(w.SND, name); };
  if (opts.diff) w.G.diff = opts.diff;
  const f = {
    page, win: w, G: w.G, WD: w.WD, GAME: w.GAME, dbg: w.GAME.dbg, Input: w.Input, sounds,
    // hold or release fight actions (they count from the next step)
    hold(...acts) { for (const a of acts) w.Input.kb[a] = true; },
    release(...acts) { for (const a of acts) w.Input.kb[a] = false; },
    step(n = 1) { for (let i = 0; i < n; i++) w.GAME.dbg.step(); },
    // press for one step: held in this step, released after it
    tap(...acts) { f.hold(...acts); f.step(); f.release(...acts); },
    // run steps until cond() holds; returns the number of steps taken
    until(cond, max = 2000) {
      for (let i = 0; i < max; i++) { if (cond()) return i; f.step(); }
      throw new Error('condition not reached in ' + max + ' steps');
    },
    player: () => w.WD.player,
    // a stage with the player standing free at (x, y), nothing else around
    stage(i = 1, { x, y, clear = true } = {}) {
      w.GAME.startStage(i);
      const p = w.WD.player;
      p.set('idle');
      p.z = 0;
      p.invul = 0;
      if (x != null) p.x = x;
      if (y != null) p.y = y;
      if (clear) w.WD.ents = [p];
      w.G.hitstop = 0;
      return p;
    },
    // an enemy placed at (x, y) facing the player, already on screen
    enemy(type, x, y, state = 'chase') {
      const e = w.GAME.dbg.spawnEnemy(type, 1);
      e.x = x;
      e.y = y;
      e.set(state);
      return e;
    },
  };
  return f;
}

module.exports = { fight, seeded, SCRIPTS };
