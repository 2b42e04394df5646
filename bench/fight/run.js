#!/usr/bin/env node
'use strict';
// Frame cost of a busy scene in headless Chromium. Each frame is timed from the start of the game's
// animation-frame callback to the next task (so the browser's deferred drawing counts). Prints median,
// 95th percentile and the drawn frame rate. Scenes live in scenes/ (one file each: describe, setup, and
// the args its setup is called with in the page, if any).
//
//   node bench/fight/run.js [scene] [seconds] [--cpu N] [--profile [N]] [--quota [P]]
//     scene    a file of scenes/ without .js (default crowd; blank: the loop's black fill only)
//     --cpu N  slow the page's CPU N times (DevTools CPU throttling; 4 is our cheap laptop)
//     --profile [N]  also record a CPU profile of the measured seconds and print the N (default 25)
//              functions with the most time of their own, and the share of each game function's
//              time including what it calls (the profile's own cost makes the frame figures higher)
//     --quota [P]  run the whole browser (every process of its tree) in a cgroup limited to P % of
//              one core (default 25: cpu.max "2500 10000"; the v1 cpu controller where v2 has none),
//              which slows workers too, unlike --cpu; removed afterwards. Where no cgroup can be
//              made it says why and exits with 3 before starting anything.
//   (needs the launcher build: VOQ_BUILD_DIR, default build/)
//
// Output (JSON) besides the frame figures:
//   mainCpuPerFrame  ms of CPU the page's renderer main thread ran per drawn frame over the measured
//                    seconds (/proc/<pid>/task/<pid>/schedstat): the steady figure, which barely moves
//                    with the machine's load (wall-time figures at 4x follow it)
//   mainCpuShare     that thread's CPU time as a share of the measured wall time
//   renderer         its process id (found by matching the page's own main-thread clock)
//   load             1-minute load average at the start and end of the measured seconds
//   quota            with --quota: cgroup kind and dir, cpu.max, and over the measured seconds the
//                    scheduler periods, how many the quota cut short and for how long (ms, summed over
//                    the cores); else null
const fs = require('fs');
const path = require('path');
const { SourceMap } = require('module');
const { startGame, available } = require(path.join(__dirname, '..', '..', 'tests', 'browser', 'harness.js'));
const proc = require('./proc.js');
const quota = require('./quota.js');

const args = process.argv.slice(2);
const cpuAt = args.indexOf('--cpu');
const CPU = cpuAt >= 0 ? Number(args.splice(cpuAt, 2)[1]) || 1 : 1;
const profAt = args.indexOf('--profile');
const PROFILE = profAt < 0 ? 0 : (/^\d+$/.test(args[profAt + 1] || '') ? Number(args.splice(profAt, 2)[1]) : (args.splice(profAt, 1), 25));
const quotaAt = args.indexOf('--quota');
const QUOTA = quotaAt < 0 ? 0 : (/^\d+(\.\d+)?$/.test(args[quotaAt + 1] || '') ? Number(args.splice(quotaAt, 2)[1]) : (args.splice(quotaAt, 1), 25));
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

// The bundles are minified: a function's place in its script is read back to its source file and line
// through the bundle's source map (beside the served tree, in <build>/bundle/).
const maps = new Map();
function sourcePlace(f) {
  if (!f.url) return '';
  const script = f.url.split('/').pop().split('?')[0];
  if (!maps.has(script)) {
    const file = path.join(process.env.VOQ_BUILD_DIR || path.join(__dirname, '..', '..', 'build'), 'bundle', script + '.map');
    let map = null;
    try { map = new SourceMap(JSON.parse(fs.readFileSync(file, 'utf8'))); } catch (e) { /* a script without a map keeps its own place */ }
    maps.set(script, map);
  }
  const map = maps.get(script);
  const e = map && map.findEntry(f.lineNumber, f.columnNumber);
  if (!e || !e.originalSource) return script + ':' + (f.lineNumber + 1);
  return e.originalSource.replace(/^.*game\/src\//, '') + ':' + (e.originalLine + 1);
}

// Where a CPU profile's time went: per function (name and place), its own time and its time with
// what it calls, as shares of the whole recording.
function summarise(profile, top) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const own = new Map();
  const deltas = profile.timeDeltas;
  profile.samples.forEach((id, i) => own.set(id, (own.get(id) || 0) + (deltas[i + 1] || 0)));
  const total = [...own.values()].reduce((a, b) => a + b, 0) || 1;
  const key = (n) => n.callFrame.functionName || '(anonymous)';
  const where = (n) => sourcePlace(n.callFrame);
  const self = new Map(), incl = new Map(), callers = new Map();
  for (const [id, us] of own) {
    const n = byId.get(id);
    const k = key(n) + ' ' + where(n);
    self.set(k, (self.get(k) || 0) + us);
    const up = byId.get(parent.get(id));
    if (up) {
      const by = callers.get(k) || new Map();
      const uk = key(up) + ' ' + where(up);
      by.set(uk, (by.get(uk) || 0) + us);
      callers.set(k, by);
    }
    // a function's time with what it calls counts each sample once, even in recursion
    const seen = new Set();
    for (let at = id; at != null; at = parent.get(at)) {
      const m = byId.get(at);
      const mk = key(m) + ' ' + where(m);
      if (seen.has(mk)) continue;
      seen.add(mk);
      incl.set(mk, (incl.get(mk) || 0) + us);
    }
  }
  const pc = (us) => ((100 * us) / total).toFixed(1).padStart(5) + '%';
  const rows = (m) => [...m].sort((a, b) => b[1] - a[1]).slice(0, top).map(([k, us]) => pc(us) + '  ' + k);
  const heaviest = [...self].sort((a, b) => b[1] - a[1]).slice(0, 3);
  const from = heaviest.flatMap(([k]) => ['-- ' + k + ' called from', ...rows(callers.get(k) || new Map()).slice(0, 5)]);
  return ['-- own time (' + (total / 1e6).toFixed(1) + ' s sampled)', ...rows(self), '-- with what it calls', ...rows(incl), ...from].join('\n');
}

const pct = (a, q) => a[Math.min(a.length - 1, Math.floor(q * a.length))];

(async () => {
  const why = available(true);
  if (why) { console.error('cannot run: ' + why); process.exit(2); }
  let cg = null;
  if (QUOTA) {
    const p = quota.plan();
    if (p.why) { console.error('--quota skipped: no cgroup with a CPU quota can be made here: ' + p.why); process.exit(3); }
    if (!(QUOTA > 0 && QUOTA <= 100 * require('os').cpus().length)) { console.error('--quota: a share of one core in percent, up to 100 per core'); process.exit(2); }
    cg = quota.make(p, QUOTA);
  }
  const game = await startGame({ browserLife: SECONDS + 60, bench: true });
  try {
    const bcdp = await game.browser.newBrowserCDPSession();
    const browserPid = await proc.browserPid(bcdp);
    if (cg) quota.join(cg, browserPid);
    const page = await game.open({ waitTitle: true, init: timer });
    const cdp = await page.context().newCDPSession(page);
    // found before the throttling, which would blur the match
    const renderer = await proc.findRenderer(bcdp, cdp, browserPid);
    if (CPU > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU });
    await page.evaluate(scene.setup, scene.args || {});
    await page.waitForTimeout(2000);
    const info = await page.evaluate(() => ({ ents: window.WD.ents.length, parts: window.WD.parts.length, atlas: !!(window.ATLAS && window.GAME.ATL[0]) }));
    if (PROFILE) {
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
      await cdp.send('Profiler.start');
    }
    // anything the browser started since (pages, workers) is already in through its parents: checked
    const inQuota = cg ? quota.join(cg, browserPid) : 0;
    const q0 = cg && quota.stats(cg);
    const load = { start: proc.load1() };
    const cpu0 = proc.threadCpuNs(renderer);
    await page.evaluate(() => { window.__fightBench.on = true; window.__fightBench.t0 = performance.now(); });
    await page.waitForTimeout(SECONDS * 1000);
    const profile = PROFILE ? (await cdp.send('Profiler.stop')).profile : null;
    const r = await page.evaluate(() => {
      const b = window.__fightBench;
      b.on = false;
      return { times: b.times.slice(), frames: b.frames, ms: performance.now() - b.t0, parts: window.WD.parts.length, ents: window.WD.ents.length };
    });
    const cpuMs = (proc.threadCpuNs(renderer) - cpu0) / 1e6;
    load.end = proc.load1();
    const q1 = cg && quota.stats(cg);
    if (!Number.isFinite(cpuMs)) throw new Error(`the renderer ${renderer} ended during the run`);
    const t = r.times.sort((a, b) => a - b);
    const out = {
      frames: r.frames, seconds: +(r.ms / 1000).toFixed(1), fps: +((r.frames * 1000) / r.ms).toFixed(1),
      median: +pct(t, 0.5).toFixed(2), p95: +pct(t, 0.95).toFixed(2), max: +t[t.length - 1].toFixed(2),
      mainCpuPerFrame: +(cpuMs / r.frames).toFixed(2), mainCpuShare: +(cpuMs / r.ms).toFixed(3), renderer, load,
      quota: cg ? {
        cgroup: cg.kind + ' ' + cg.dir, cpuMax: cg.cpuMax, processes: inQuota,
        periods: q1.periods - q0.periods, throttled: q1.throttled - q0.throttled, throttledMs: Math.round(q1.throttledMs - q0.throttledMs),
      } : null,
      scene: { name: SCENE, describe: scene.describe, cpu: CPU, ents: r.ents, parts: r.parts, atlas: info.atlas }, budget: BUDGET,
    };
    out.withinBudget = out.median < BUDGET.median && out.p95 < BUDGET.p95 && out.fps >= BUDGET.fps - 1;
    console.log(JSON.stringify(out, null, 2));
    if (profile) console.log(summarise(profile, PROFILE));
    const errs = game.messages(page).filter((m) => m.type === 'pageerror' || m.type === 'error');
    if (errs.length) console.error('page errors:', errs);
  } finally {
    await game.close();
    quota.remove(cg);
  }
})().catch((e) => { console.error(e); process.exit(1); });
