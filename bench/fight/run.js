#!/usr/bin/env node
'use strict';
// Frame cost of a busy scene in headless Chromium. Each frame is timed from the start of the game's
// animation-frame callback to the next task (so the browser's deferred drawing counts). Prints median,
// 95th percentile and the drawn frame rate. Scenes live in scenes/ (one file each: describe, setup).
//
//   node bench/fight/run.js [scene] [seconds] [--cpu N]
//     scene    a file of scenes/ without .js (default crowd)
//     --cpu N  slow the page's CPU N times (DevTools CPU throttling; 4 is our cheap laptop)
//   (needs the launcher build: VOQ_BUILD_DIR, default build/)
const path = require('path');
const { startGame, available } = require(path.join(__dirname, '..', '..', 'tests', 'browser', 'harness.js'));

const args = process.argv.slice(2);
const cpuAt = args.indexOf('--cpu');
const CPU = cpuAt >= 0 ? Number(args.splice(cpuAt, 2)[1]) || 1 : 1;
const SCENE = args[0] && !/^\d/.test(args[0]) ? args.shift() : 'crowd';
const SECONDS = Number(args[0]) || 30;
const scene = require(path.join(__dirname, 'scenes', SCENE + '.js'));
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

const pct = (a, q) => a[Math.min(a.length - 1, Math.floor(q * a.length))];

(async () => {
  const why = available();
  if (why) { console.error('cannot run: ' + why); process.exit(2); }
  const game = await startGame({ browserLife: SECONDS + 60 });
  try {
    const page = await game.open({ waitTitle: true, init: timer });
    if (CPU > 1) {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU });
    }
    await page.evaluate(scene.setup);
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
      scene: { name: SCENE, describe: scene.describe, cpu: CPU, ents: r.ents, parts: r.parts, atlas: info.atlas }, budget: BUDGET,
    };
    out.withinBudget = out.median < BUDGET.median && out.p95 < BUDGET.p95 && out.fps >= BUDGET.fps - 1;
    console.log(JSON.stringify(out, null, 2));
    const errs = game.messages(page).filter((m) => m.type === 'pageerror' || m.type === 'error');
    if (errs.length) console.error('page errors:', errs);
  } finally {
    await game.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
