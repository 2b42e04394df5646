'use strict';
// Shared pieces of the endless run's tests: the run alone in a page, a whole place spawned from a
// seed, the search that proves a track can be run through by the jump physics, and the full page.
const { loadPage } = require('./harness');

const IMG_SIZE = { 'assets/bg_hospital.jpg': 2200 };

// The run script (with the enemy table) and a small stand-in for the engine.
function runOnly(opts = {}) {
  const G = { runSpeed: 'normal', alpha: 0, runBests: {}, runCoins: 0, t: 0, mode: 'title' };
  const IMG = {};
  for (const z of ['hospital', 'graveyard', 'hell_nodemon', 'funland_nohead', 'corridor']) {
    const k = 'assets/bg_' + z + '.jpg';
    IMG[k] = { width: IMG_SIZE[k] || 2880, height: 540 };
  }
  const GAME = { G, IMG, runBest: (s) => (G.runBests && G.runBests[s]) || 0, save() {}, setMode(m) { G.mode = m; } };
  const page = loadPage({ scripts: ['js/stages.js', 'js/runner.js'], globals: { G, GAME }, ...opts });
  const RUN = page.win.RUN;
  return { page, win: page.win, G, GAME, RUN, D: RUN.dbg };
}

// Spawn one whole place the way the run does: the camera moves at the run's speed from a distance
// already run, spawn() fills the track ahead. Every thing keeps the step it was made in (ks).
function spawnPlace(kit, speed, dist0, zi, seed) {
  const { D, G, RUN } = kit;
  D.setRandom(D.seeded(seed));
  G.runSpeed = speed;
  const sp = D.spawner;
  sp.newRun();
  const R = RUN.R;
  if (zi || dist0) sp.setZone(zi);
  if (!dist0) R.nextX = sp.FIRST_X;
  const row = D.SPEEDS[speed];
  const target = (d) => Math.min(row.vmax, row.v0 + (d / 20) * row.rate);
  R.dist = dist0;
  R.v = target(dist0);
  R.go = true;
  const cams = [], vs = [], firsts = [];
  const seen = new Set();
  const all = [];
  for (let k = 0; R.camX < R.zoneEnd; k++) {
    R.v += (target(R.dist) - R.v) * 0.02;
    R.camX += R.v;
    R.dist += R.v;
    sp.spawn();
    for (const t of R.things) {
      if (seen.has(t)) continue;
      seen.add(t);
      t.ks = k;
      t.x0 = t.x;
      all.push(t);
    }
    cams.push(R.camX);
    vs.push(R.v);
  }
  D.setRandom(null);
  return { R, things: all, cams, vs, firsts, limit: sp.placeLimit(R) };
}

// Where a thing stands at step k (fireballs and zombies move once a step from the step they came).
const xAt = (t, k) => t.x0 + (t.vx || 0) * (k - t.ks + 1);
const FOE_TOP = 18 + 170 - 30;   // the highest a floating hood's contact reaches
const CONTACT_X = 38;
const SLASH = [-20, 175];

// Can the runner get through this place on the ground (ducking), with jumps of these hold lengths,
// and (at FAST) with ground slashes? A search over (step, monsters killed); only ways the rules give.
function passable(sim, hits, opts = {}) {
  const holds = opts.holds || [1, 2, 4, 6, 8, 10, 12, 14, 16];
  const paths = holds.map((h) => opts.jumpPath(h));
  const { cams } = sim;
  const PX = 210;
  const N = cams.length;
  const obst = sim.things.filter((t) => t.kind === 'low' || t.kind === 'high' || t.kind === 'pit' || t.kind === 'foe');
  const fast = !!opts.fast;
  // things near the runner at step k (within a screen), for speed
  const NEAR = 20;   // nothing further from the body can touch it
  // per step: the things near the runner as probes placed where they stand then
  const nearCache = new Array(N);
  const nearAt = (k) => {
    if (nearCache[k]) return nearCache[k];
    const px = cams[k] + PX;
    const out = [];
    for (const t of obst) {
      const x = xAt(t, k);
      const close = t.kind === 'foe' ? x > px - 40 && x < px + 180 : x < px + NEAR && x + t.w > px - NEAR;
      if (close) out.push({ t, kind: t.kind, x, w: t.w, h: t.h, sk: t.sk, rise: 1, z0: t.z0, z1: t.z1 });
    }
    return (nearCache[k] = out);
  };
  const foeTop = (f) => (f.fk === 'shade' ? FOE_TOP : f.z + f.h - 30);
  // safe at step k with the feet at z, ducking or standing, on the ground or not, these monsters dead
  function safe(k, z, duck, ground, dead) {
    const list = nearAt(k);
    if (!list.length) return true;
    const px = cams[k] + PX;
    const top = z + (duck ? 80 : 180);
    for (const q of list) {
      if (q.kind === 'low') {
        if (hits.lowHits(q, px, z)) return false;
      } else if (q.kind === 'high') {
        if (hits.highHits(q, px, z, top)) return false;
      } else if (q.kind === 'pit') {
        if (ground && hits.overPit(q, px)) return false;
      } else if (!dead.has(q.t) && Math.abs(q.x - px) < CONTACT_X && z < foeTop(q.t)) return false;
    }
    return true;
  }
  // busy[k]: steps up to k with something near; a jump over an empty stretch adds nothing
  const busy = new Int32Array(N + 1);
  for (let k = 0; k < N; k++) busy[k + 1] = busy[k] + (nearAt(k).length ? 1 : 0);
  const quiet = (a, b) => busy[Math.min(N, b + 1)] - busy[Math.min(N, a)] === 0;
  const keyOf = (dead) => Array.from(dead, (t) => obst.indexOf(t)).sort((a, b) => a - b).join(',');
  // states: step -> Map(key -> dead set)
  const states = Array.from({ length: N + 60 }, () => new Map());
  const add = (k, dead) => { if (k < states.length) states[k].set(keyOf(dead), dead); };
  add(0, new Set());
  let reached = 0;
  for (let k = 0; k < N; k++) {
    for (const dead0 of states[k].values()) {
      reached = k;
      // forget monsters already behind
      const dead = dead0.size ? new Set([...dead0].filter((f) => xAt(f, k) > cams[k] + PX - 60)) : dead0;
      if (k + 1 >= N) return { ok: true, reached: N };
      if (safe(k + 1, 0, true, true, dead)) add(k + 1, dead);
      for (const pth of paths) {
        if (quiet(k + 1, k + pth.length)) continue;
        let ok = true;
        let i = 0;
        for (; i < pth.length - 1 && ok; i++) if (k + 1 + i < N && !safe(k + 1 + i, pth[i], false, false, dead)) ok = false;
        const land = k + pth.length;
        if (ok && (land >= N || safe(land, 0, true, true, dead))) add(Math.min(land, N), dead);
      }
      if (fast && !quiet(k + 1, k + 8)) {
        // a slash on the ground: standing for 7 steps, cutting from its 3rd
        const d2 = new Set(dead);
        let ok = true;
        for (let t = 0; t <= 7 && ok; t++) {
          const s = k + 1 + t;
          if (s >= N) break;
          if (!safe(s, 0, false, true, d2)) ok = false;
          if (t >= 3) {
            const px = cams[s] + PX;
            for (const q of nearAt(s)) if (q.kind === 'foe' && q.x > px + SLASH[0] && q.x < px + SLASH[1]) d2.add(q.t);
          }
        }
        if (ok) add(Math.min(k + 8, N), d2);
      }
    }
    states[k].clear();
  }
  const ok = states[N] && states[N].size > 0;
  return { ok, reached, x: cams[reached] + PX };
}

// The whole page booted to its title, the run unlocked; `press` holds keys across one step.
async function fullPage(opts = {}) {
  const save = { v: 5, u: 5, e: 1, es: 1, rs: opts.speed || 'normal', rb: opts.bests || {} };
  const page = loadPage({ storage: { voq_save: JSON.stringify(save), ...(opts.storage || {}) }, stages: 'all', ...(opts.page || {}) });
  await page.boot();
  const w = page.win;
  const sounds = [];
  const play = w.SND.play;
  w.SND.play = (name, ...a) => { sounds.push(name); return play.call(w.SND, name, ...a); };
  const kb = w.Input.kb;
  const hold = (a, on = true) => { kb[a] = on; };
  const step = (n = 1) => { for (let i = 0; i < n; i++) page.step(); };
  return { page, w, G: w.G, RUN: w.RUN, D: w.RUN.dbg, sounds, hold, step, R: () => w.RUN.R };
}

// A run under way at this speed: started, past its opening, the first jump pressed and let go,
// the track cleared and nothing more coming.
function runUnderWay(kit, speed) {
  kit.G.runSpeed = speed;
  kit.RUN.start();
  kit.step(13);
  kit.hold('jump');
  kit.step();
  kit.hold('jump', false);
  const R = kit.R();
  R.things = [];
  R.nextX = 1e9;
  return R;
}

module.exports = { runOnly, spawnPlace, passable, fullPage, xAt, runUnderWay };
