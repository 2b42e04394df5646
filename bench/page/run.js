'use strict';
// Page frame benchmarks in headless Chromium, page served by the real launcher over loopback:
//   boot   navigation start to mode "title" (fresh browser context each run, so nothing is cached),
//          in Chromium's headless shell: the full browser opens a window with an address bar for
//          each context, and that bar's popup page boots in a renderer of its own beside the game's
//          (about a second of CPU on two cores); the launcher's app window has no address bar.
//          Figures before 2026-12-16 were taken in the full browser, popup and all.
//   frame  cost of the frame's own work (loop, dispatch, glow) with an empty scene: from the start
//          of the animation-frame callback to the next task, so the browser's deferred drawing counts
// Usage: node bench/page/run.js [--runs N] [--seconds S]   (env VOQ_BUILD_DIR as for the browser tests)
const os = require('os');
const { startGame } = require('../../tests/browser/harness');

const arg = (name, def) => {
  const i = process.argv.indexOf('--' + name);
  return i > 0 ? Number(process.argv[i + 1]) : def;
};
const RUNS = arg('runs', 9);
const SECONDS = arg('seconds', 15);

const median = (a) => { const s = [...a].sort((x, y) => x - y); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))]; };
const ms = (v) => v.toFixed(2) + ' ms';

// Before the page's scripts: the boot asks for its first animation frame right after it sets the
// title mode, so that request marks the end of the boot. The time comes back as a console message:
// polling the page from here would put the driver's own scripts on the page's thread during the boot
// (it cost 100 ms and more a run), so nothing is asked of the page until it has said so.
const TITLE_SAYS = 'voq-bench title at ';
function markTitle() {
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => {
    if (window.__titleAt === undefined && window.G && window.G.mode === 'title') {
      window.__titleAt = performance.now();
      console.log('voq-bench title at ' + window.__titleAt);
    }
    return raf(cb);
  };
}

async function titleTime(game, page) {
  const said = () => game.messages(page).find((m) => m.text.startsWith(TITLE_SAYS));
  if (!said()) await page.waitForEvent('console', { predicate: (m) => m.text().startsWith(TITLE_SAYS), timeout: 60000 });
  return Number(said().text.slice(TITLE_SAYS.length));
}

// Times every animation-frame callback up to the next task.
function timeFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  const ch = new MessageChannel();
  const pending = [];
  window.__frames = [];
  ch.port1.onmessage = () => { const t0 = pending.shift(); if (window.__measure) window.__frames.push(performance.now() - t0); };
  window.requestAnimationFrame = (cb) => raf((ts) => {
    pending.push(performance.now());
    cb(ts);
    ch.port2.postMessage(0);
  });
}

(async () => {
  const boots = [];
  const shell = await startGame({ bench: true, shell: true });
  try {
    for (let i = 0; i < RUNS; i++) {
      const page = await shell.open({ init: markTitle });
      boots.push(await titleTime(shell, page));
      await page.context().close();
    }
  } finally {
    await shell.close();
  }

  const game = await startGame({ bench: true });
  try {

    // 4:3 window, so the glow is on and redrawn every fourth frame; mode "card" draws an empty scene.
    // Measured twice: with the page's style as it is, and with the glow's style filter taken off
    // (the frame then draws the same look into the small glow canvas itself).
    const measure = async (css) => {
      const page = await game.open({ viewport: { width: 1024, height: 768 }, init: timeFrames, waitTitle: true });
      await page.evaluate((c) => {
        window.G.mode = 'card';
        const s = document.createElement('style');
        s.textContent = c;
        document.head.appendChild(s);
      }, css);
      await page.setViewportSize({ width: 1000, height: 768 }); // refit with that style
      await page.waitForTimeout(500);
      const glow = await page.evaluate(() => document.getElementById('amb').classList.contains('on'));
      const start = Date.now();
      await page.evaluate(() => { window.__measure = true; });
      await page.waitForTimeout(SECONDS * 1000);
      const frames = await page.evaluate(() => { window.__measure = false; return window.__frames; });
      const secs = (Date.now() - start) / 1000;
      await page.context().close();
      return { frames: frames.length, glow, median: median(frames), p95: pct(frames, 95), max: Math.max(...frames), fps: frames.length / secs };
    };
    const styled = await measure('');
    const unfiltered = await measure('#amb{filter:none!important}');

    const out = { boot: { runs: boots.length, median: median(boots), min: Math.min(...boots), max: Math.max(...boots) }, frame: styled, frameUnfiltered: unfiltered };
    console.log(`boot to title: median ${ms(out.boot.median)} over ${RUNS} runs (min ${ms(out.boot.min)}, max ${ms(out.boot.max)})`);
    for (const [name, f] of [['glow styled by the page', styled], ['glow without style filter', unfiltered]]) {
      console.log(`empty frame, ${name} (glow ${f.glow ? 'on' : 'off'}): median ${ms(f.median)}, p95 ${ms(f.p95)}, max ${ms(f.max)}, ${f.fps.toFixed(1)} frames/s`);
    }
    out.load = os.loadavg().map((v) => +v.toFixed(2));
    console.log(`machine load (1, 5, 15 min): ${out.load.join(', ')} on ${os.cpus().length} cores`);
    console.log(JSON.stringify(out));
  } finally {
    await game.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
