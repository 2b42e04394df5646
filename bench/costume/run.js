'use strict';
// Costume rebuild benchmark in headless Chromium, page served by the real launcher over loopback:
// the time of one COSTUME.build after a colour change (every hero frame and bed overlay rebuilt).
// Usage: node bench/costume/run.js [--runs N] [--cpu K]   (env VOQ_BUILD_DIR as for the browser tests)
const os = require('os');
const { startGame } = require('../../tests/browser/harness');

const arg = (name, def) => {
  const i = process.argv.indexOf('--' + name);
  return i > 0 ? Number(process.argv[i + 1]) : def;
};
const RUNS = arg('runs', 20);
const CPU = arg('cpu', 1);
const BUDGET_MS = 100;

const median = (a) => { const s = [...a].sort((x, y) => x - y); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))]; };

(async () => {
  const game = await startGame({ bench: true });
  try {
    const page = await game.open({ waitTitle: true });
    if (CPU > 1) {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU });
    }
    const times = await page.evaluate((runs) => {
      const out = [];
      G.costume = { on: 1, s: 0, p: 0, f: 0 };
      for (let i = 0; i < runs; i++) {
        // a new shirt, pants and shoes colour every run, so every build has work to do
        G.costume.s = 1 + (i % 12);
        G.costume.p = 1 + ((i + 5) % 12);
        G.costume.f = 1 + ((i + 9) % 12);
        const t0 = performance.now();
        if (!COSTUME.build()) throw new Error('no build at run ' + i);
        out.push(performance.now() - t0);
      }
      return out;
    }, RUNS);
    const frames = await game.get(page, 'Object.keys(GAME.FR).filter((n) => /^(hero_custom_|cbed_)/.test(n)).length');
    const load = os.loadavg().map((v) => v.toFixed(2)).join(' ');
    console.log(`costume build (${frames} frames), ${RUNS} runs, cpu x${CPU}, load ${load}`);
    console.log(`  median ${median(times).toFixed(2)} ms   p95 ${pct(times, 95).toFixed(2)} ms   max ${Math.max(...times).toFixed(2)} ms   budget < ${BUDGET_MS} ms`);
    process.exitCode = median(times) < BUDGET_MS ? 0 : 1;
  } finally {
    await game.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
