#!/usr/bin/env node
'use strict';
// The living backdrops' own cost in headless Chromium, on the page served by the real launcher:
//   init   ANIM.init (every frame sheet of every place: curtain, lava falls, burning trees, bats,
//          clouds); the pictures are loaded first, so only the build is timed; first run and median
//   draw   per drawn frame, at each place's busiest view (the anim-* scenes of bench/fight), the time
//          of ANIM.update and both ANIM.draw layers, with the canvas flushed before and after the
//          drawing so its deferred rasterising counts (a flush alone is measured and subtracted)
// Usage: node bench/anim/run.js [--runs N] [--cpu N] [--seconds S]   (env VOQ_BUILD_DIR as for the browser tests)
// The whole frame (engine and all) is measured by bench/fight/run.js anim-<place>.
const path = require('path');
const { startGame, available } = require(path.join(__dirname, '..', '..', 'tests', 'browser', 'harness.js'));

const arg = (name, def) => {
  const i = process.argv.indexOf('--' + name);
  return i > 0 ? Number(process.argv[i + 1]) : def;
};
const RUNS = arg('runs', 15);
const CPU = arg('cpu', 1);
const SECONDS = arg('seconds', 4);
const PLACES = ['hospital', 'graveyard', 'hell', 'funland', 'corridor'];
const GOAL_MS = 50;

async function timeInit(runs) {
  const paths = ['assets/anim_hosp_curtain.png', 'assets/anim_hosp_glass.png', 'assets/anim_hell_falls.png', 'assets/anim_fun_fire.png'];
  for (const st of window.STAGES) paths.push(st.bg);
  const img = {};
  await Promise.all(paths.map((p) => new Promise((res) => {
    const im = new Image();
    im.onload = () => { img[p] = im; res(); };
    im.onerror = () => res();
    im.src = p;
  })));
  // decoded before timing: a first draw forces the decode
  const c = document.createElement('canvas').getContext('2d');
  for (const p of Object.keys(img)) c.drawImage(img[p], 0, 0, 1, 1);
  const ctx = document.getElementById('c').getContext('2d');
  const times = [];
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    window.ANIM.init(ctx, img);
    times.push(performance.now() - t0);
  }
  return { times, pictures: Object.keys(img).length };
}

// In the page, after the scene's setup: wraps ANIM's calls and the frame callback.
function measureDraw() {
  const A = window.ANIM, ctx = document.getElementById('c').getContext('2d');
  const flush = () => ctx.getImageData(0, 0, 1, 1);
  const m = { cur: 0, frames: [], flush: [] };
  const upd = A.update, drw = A.draw;
  A.update = (...a) => { const t0 = performance.now(); upd(...a); m.cur += performance.now() - t0; };
  A.draw = (...a) => {
    flush();
    const t0 = performance.now();
    drw(...a);
    flush();
    const t1 = performance.now();
    flush();
    m.flush.push(performance.now() - t1);
    m.cur += t1 - t0;
  };
  const raf = window.requestAnimationFrame.bind(window);
  const tick = () => { m.frames.push(m.cur); m.cur = 0; raf(tick); };
  raf(tick);
  window.__animDraw = m;
}

(async () => {
  const why = available(true);
  if (why) { console.error('cannot run: ' + why); process.exit(2); }
  const game = await startGame({ browserLife: 120, bench: true });
  try {
    const page = await game.open({ waitTitle: true });
    if (CPU > 1) {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU });
    }
    const r = await page.evaluate(timeInit, RUNS);
    const pct = (a, q) => a[Math.min(a.length - 1, Math.floor(q * a.length))];
    const rest = r.times.slice(1).sort((a, b) => a - b);
    const med = rest.length ? rest[rest.length >> 1] : r.times[0];
    console.log(`ANIM.init, ${r.pictures} pictures, CPU x${CPU}: first ${r.times[0].toFixed(1)} ms, median of ${rest.length} more ${med.toFixed(1)} ms (goal < ${GOAL_MS} ms)`);
    console.log(r.times[0] < GOAL_MS ? 'within the goal' : 'OVER the goal');
    await page.context().close();
    for (const id of PLACES) {
      const scene = require(path.join(__dirname, '..', 'fight', 'scenes', 'anim-' + id + '.js'));
      const pg = await game.open({ waitTitle: true });
      if (CPU > 1) await (await pg.context().newCDPSession(pg)).send('Emulation.setCPUThrottlingRate', { rate: CPU });
      await pg.evaluate(scene.setup);
      await pg.evaluate(measureDraw);
      await pg.waitForTimeout(SECONDS * 1000);
      const m = await pg.evaluate(() => window.__animDraw);
      const f = m.frames.slice(5).sort((a, b) => a - b), fl = m.flush.sort((a, b) => a - b);
      const base = 2 * pct(fl, 0.5); // the two flushes around each layer
      console.log(`${id.padEnd(9)} ANIM per frame (update + both layers, flushed), CPU x${CPU}: median ${Math.max(0, pct(f, 0.5) - base).toFixed(2)} ms, p95 ${Math.max(0, pct(f, 0.95) - base).toFixed(2)} ms over ${f.length} frames (flush alone ${pct(fl, 0.5).toFixed(2)} ms)`);
      await pg.context().close();
    }
  } finally {
    await game.close();
  }
})();
