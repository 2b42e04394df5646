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
    // a view of the world as the step left it, for drawing one actor by hand
    view: () => new w.GAME.dbg.View(w.WD.camX),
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

// A recorded canvas call read as if every sprite were cut from its sheet: the game lays frames at their
// own size from copies it made once (the copy's own drawImage is the cut from the sheet, or from a
// tinted copy), so such a call reads back as that cut placed where the copy was laid, `flip` marking a
// mirrored copy. Other calls are given back as they are.
function fromSheet(c) {
  if (c.op !== 'drawImage' || c.args.length !== 3 || !c.args[0] || typeof c.args[0].getContext !== 'function') return c;
  const copy = c.args[0];
  const cut = copy.getContext('2d').calls.find((k) => k.op === 'drawImage' && k.args.length === 9);
  if (!cut) return c;
  return { ...c, args: [cut.args[0], ...cut.args.slice(1, 5), c.args[1], c.args[2], copy.width, copy.height], flip: cut.m[0] < 0 };
}
const sheetDraws = (ctx) => ctx.ops('drawImage').map(fromSheet);

// The lamps' light cones laid on a context (pictures made with a radial gradient from the tube's cold
// light): the left edge and top where each was laid, the lay's alpha and blending, and the stops.
const CONE_LIGHT = 'rgba(170,215,255,';
function coneLays(ctx) {
  return ctx.ops('drawImage').map((c) => {
    const pic = c.args[0];
    const made = pic && typeof pic.getContext === 'function' && pic.getContext('2d').calls.find((k) =>
      k.op === 'fillRect' && k.fill && k.fill.kind === 'radial' && String(k.fill.stops[0][1]).startsWith(CONE_LIGHT));
    return made ? { x: c.args[1], y: c.args[2], alpha: c.alpha, comp: c.comp, stops: made.fill.stops } : null;
  }).filter(Boolean);
}

module.exports = { fight, seeded, SCRIPTS, fromSheet, sheetDraws, coneLays };
