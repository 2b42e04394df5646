'use strict';
// Shared set-up for the fight tests (no tests of its own): a booted page with the engine, a seeded
// random source, scripted input and recorded sounds.
const { loadPage } = require('./harness');

const SCRIPTS = ['js/font.js', 'js/audio.js', 'js/input.js', 'js/stages.js', 'js/game.js'];
// The kit starts stages without their cards, so its pages load every stage after the title, as a
// player's page does; a case that plays one place may ask for just that one (page: { stages }).
const KIT_STAGES = 'all';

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

// The kit's handles on a booted page; `live()` says whether the page is still this case's.
function kitOf(page, sounds, live = () => true) {
  const w = page.win;
  const on = () => { if (!live()) throw new Error('this fight\'s page was reset for a later case'); };
  const f = {
    page, win: w, G: w.G, WD: w.WD, GAME: w.GAME, dbg: w.GAME.dbg, Input: w.Input, sounds,
    // hold or release fight actions (they count from the next step)
    hold(...acts) { on(); for (const a of acts) w.Input.kb[a] = true; },
    release(...acts) { on(); for (const a of acts) w.Input.kb[a] = false; },
    step(n = 1) { on(); for (let i = 0; i < n; i++) w.GAME.dbg.step(); },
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
      on();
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
      on();
      const e = w.GAME.dbg.spawnEnemy(type, 1);
      e.x = x;
      e.y = y;
      e.set(state);
      return e;
    },
  };
  return f;
}

async function fight(opts = {}) {
  const page = loadPage({ scripts: SCRIPTS, images: {}, stages: KIT_STAGES, random: seeded(opts.seed || 7), ...(opts.page || {}) });
  await page.boot();
  const w = page.win;
  const sounds = [];
  const realPlay = w.SND.play;
  w.SND.play = (name) => { sounds.push(name); return realPlay.call(w.SND, name); };
  if (opts.diff) w.G.diff = opts.diff;
  return kitOf(page, sounds);
}

// ---- one booted page for many cases ----
// Booting a page costs about 0.1 CPU seconds; most cases only need the page as a boot leaves it.
// The reset puts back every plain record reachable from the window (G, WD, Input, the tables,
// the console records) in place, removes window properties a case added, and replays the random
// source to where the boot left it. State kept inside the engine's modules is not reached, so a
// case that draws, runs the real loop or changes the page's options boots its own page (fight()).

// a record whose contents are put back: arrays and objects straight from Object
function isPlain(o) {
  if (!o || typeof o !== 'object') return false;
  if (Array.isArray(o)) return true;
  const pr = Object.getPrototypeOf(o);
  return pr === null || Object.getPrototypeOf(pr) === null;
}

// every plain record reachable from the roots, with its own data properties as they are now
function record(roots) {
  const kept = new Map();
  const walk = (o) => {
    if (!isPlain(o) || kept.has(o)) return;
    const props = [];
    kept.set(o, props);
    for (const k of Object.keys(o)) {
      props.push([k, o[k]]);
      walk(o[k]);
    }
    if (Array.isArray(o)) props.push(['length', o.length]);
  };
  for (const r of roots) walk(r);
  return kept;
}

function putBack(o, props) {
  const keys = Object.keys(o);
  // a key taken away or added: the rest go back in their first order too (lists of keys follow it)
  if (!Array.isArray(o) && (keys.length !== props.length || keys.some((k, i) => k !== props[i][0]))) {
    for (const k of Reflect.ownKeys(o)) if (!delete o[k]) throw new Error('reset: cannot remove ' + String(k));
  } else if (Array.isArray(o)) {
    o.length = props[props.length - 1][1];
  }
  for (const [k, v] of props) {
    if (Object.is(o[k], v)) continue;
    o[k] = v;
    if (!Object.is(o[k], v)) throw new Error('reset: cannot put back ' + k);
  }
}

// An async fight() for a file's cases that share one page: the first call boots it, each later
// call resets it. Only `seed` and `diff` may be given; a kit from an earlier call stops working.
function reusing() {
  let page = null, kept, names, winKeys, bootDraws = 0, sounds = [], gen = 0;
  return async (opts = {}) => {
    if (opts.page) throw new Error('a case with its own page options boots its own page: use fight()');
    const seed = opts.seed || 7;
    if (!page) {
      const src = seeded(seed);
      page = loadPage({ scripts: SCRIPTS, images: {}, stages: KIT_STAGES, random: () => { bootDraws++; return src(); } });
      await page.boot();
      const w = page.win;
      const realPlay = w.SND.play;
      w.SND.play = (name) => { sounds.push(name); return realPlay.call(w.SND, name); };
      const own = Object.entries(Object.getOwnPropertyDescriptors(w));
      names = new Set(own.map(([k]) => k));
      winKeys = own.filter(([, d]) => 'value' in d).map(([k, d]) => [k, d.value]);
      kept = record([...winKeys.map(([, v]) => v), page.console, page.fetches, page.pictures]);
    } else {
      const w = page.win;
      for (const k of Object.keys(w)) if (!names.has(k)) delete w[k];
      for (const [k, v] of winKeys) if (!Object.is(w[k], v)) w[k] = v;
      for (const [o, props] of kept) putBack(o, props);
    }
    // the random source where a boot with this seed leaves it
    const random = seeded(seed);
    for (let i = 0; i < bootDraws; i++) random();
    page.run('Math').random = random;
    sounds = [];
    const mine = ++gen;
    const f = kitOf(page, sounds, () => gen === mine);
    if (opts.diff) f.G.diff = opts.diff;
    return f;
  };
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

module.exports = { fight, reusing, seeded, SCRIPTS, fromSheet, sheetDraws, coneLays };
