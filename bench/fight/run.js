#!/usr/bin/env node
'use strict';
// Frame cost of a busy fight in headless Chromium: six enemies, orbs, bullets, blood and dust, shake.
// Each frame is timed from the start of the game's animation-frame callback to the next task (so the
// browser's deferred drawing counts). Prints median, 95th percentile and the drawn frame rate.
//
//   node bench/fight/run.js [seconds]      (needs the launcher build: VOQ_BUILD_DIR, default build/)
const path = require('path');
const { startGame, available } = require(path.join(__dirname, '..', '..', 'tests', 'browser', 'harness.js'));

const SECONDS = Number(process.argv[2]) || 30;
const BUDGET = { median: 8, p95: 14, fps: 60 };

// Before the page's scripts: time every animation-frame callback up to the next task.
function timer() {
  const times = [];
  const raf = window.requestAnimationFrame.bind(window);
  const ch = new MessageChannel();
  let pending = [];
  ch.port1.onmessage = () => {
    const now = performance.now();
    for (const t0 of pending) times.push(now - t0);
    pending = [];
  };
  window.__fightBench = { times, on: false, frames: 0 };
  window.requestAnimationFrame = (cb) => raf((ts) => {
    const b = window.__fightBench;
    const t0 = performance.now();
    cb(ts);
    if (b.on) {
      b.frames++;
      pending.push(t0);
      ch.port2.postMessage(0);
    }
  });
}

// In the page: keep the hospital boss arena busy.
function busy() {
  const { GAME, WD, G } = window;
  const D = GAME.dbg;
  GAME.startStage(0);
  const p = WD.player;
  p.set('idle');
  p.x = 1700;
  p.y = 445;
  WD.camX = 1240;
  WD.lock = true; // no waves: the bench keeps its own crowd
  WD.waveIdx = 99;
  const types = ['zA', 'zB', 'zC', 'zD', 'shade', 'sold'];
  const keep = () => {
    p.hp = p.maxHp;
    p.invul = 0;
    if (p.state === 'dead') p.set('idle');
    const live = WD.ents.filter((e) => e.team === 'enemy' && !e.dead && !e.isProj && !(e instanceof D.Bullet));
    for (let i = live.length; i < 6; i++) {
      const e = D.spawnEnemy(types[(Math.random() * types.length) | 0], Math.random() < 0.5 ? -1 : 1);
      if (e) { e.x = WD.camX + 100 + Math.random() * 760; e.set('chase'); }
    }
    WD.ents.push(new D.Orb(WD.camX + 900, p.y, -1, 1, null), new D.Bullet(WD.camX + 60, p.y + 3, 1, 1));
    WD.shake = Math.max(WD.shake, 6);
    for (const e of live.slice(0, 3)) {
      for (let i = 0; i < 8; i++) WD.parts.push({ x: e.x, y: e.y - 120, vx: Math.random() * 4 - 2, vy: -Math.random() * 5, g: 0.35, life: 30, c: '#c21f2c', s: 5 });
      for (let i = 0; i < 5; i++) WD.parts.push({ x: e.x + Math.random() * 48 - 24, y: e.y, vx: Math.random() * 3 - 1.5, vy: -1, g: 0.02, life: 20, c: 'rgba(200,200,210,0.6)', s: 5 });
    }
  };
  keep();
  setInterval(keep, 250);
  // the hero keeps attacking through the real input state
  let k = 0;
  setInterval(() => { window.Input.kb.attack = (k++ & 1) === 0; }, 120);
  G.speed = 1;
}

const pct = (a, q) => a[Math.min(a.length - 1, Math.floor(q * a.length))];

(async () => {
  const why = available();
  if (why) { console.error('cannot run: ' + why); process.exit(2); }
  const game = await startGame({ browserLife: SECONDS + 60 });
  try {
    const page = await game.open({ waitTitle: true, init: timer });
    await page.evaluate(busy);
    await page.waitForTimeout(2000);
    const info = await page.evaluate(() => ({ ents: window.WD.ents.length, parts: window.WD.parts.length, atlas: !!(window.ATLAS && window.GAME.ATL[0]) }));
    await page.evaluate(() => { window.__fightBench.on = true; window.__fightBench.t0 = performance.now(); });
    await page.waitForTimeout(SECONDS * 1000);
    const r = await page.evaluate(() => {
      const b = window.__fightBench;
      b.on = false;
      return { times: b.times.slice(), frames: b.frames, ms: performance.now() - b.t0, parts: window.WD.parts.length, ents: window.WD.ents.length };
    });
    const t = r.times.sort((a, b) => a - b);
    const out = {
      frames: r.frames, seconds: +(r.ms / 1000).toFixed(1), fps: +((r.frames * 1000) / r.ms).toFixed(1),
      median: +pct(t, 0.5).toFixed(2), p95: +pct(t, 0.95).toFixed(2), max: +t[t.length - 1].toFixed(2),
      scene: { ents: r.ents, parts: r.parts, atlas: info.atlas }, budget: BUDGET,
    };
    out.withinBudget = out.median < BUDGET.median && out.p95 < BUDGET.p95 && out.fps >= BUDGET.fps - 1;
    console.log(JSON.stringify(out, null, 2));
    const errs = game.messages(page).filter((m) => m.type === 'pageerror' || m.type === 'error');
    if (errs.length) console.error('page errors:', errs);
  } finally {
    await game.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
