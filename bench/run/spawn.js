#!/usr/bin/env node
'use strict';
// Cost of the run's spawner (with its fairness test for pairs) per game step, at every speed from
// the start to top speed, through every place: prints the median, 99th percentile and worst step.
// Budget: under 0.5 ms per step at the 99th percentile.
//   node bench/run/spawn.js [runs per speed]
const path = require('path');
const { runOnly } = require(path.join(__dirname, '..', '..', 'tests', 'unit', 'run-kit.js'));

const RUNS = Number(process.argv[2]) || 6;
const STEPS = 9000;   // about 2,000 m at FAST
const BUDGET_P99 = 0.5;

const kit = runOnly();
const { D, G, RUN } = kit;
const times = [];
for (const speed of ['slow', 'normal', 'fast']) {
  for (let r = 0; r < RUNS; r++) {
    D.setRandom(D.seeded(1000 * r + speed.length));
    G.runSpeed = speed;
    D.spawner.newRun();
    const R = RUN.R;
    const row = D.SPEEDS[speed];
    R.go = true;
    R.v = row.v0;
    for (let i = 0; i < STEPS; i++) {
      R.v += (Math.min(row.vmax, row.v0 + (R.dist / 20) * row.rate) - R.v) * 0.02;
      R.camX += R.v;
      R.dist += R.v;
      if (R.camX >= R.zoneEnd) D.spawner.setZone(R.zi + 1);
      const t0 = process.hrtime.bigint();
      D.spawner.spawn();
      times.push(Number(process.hrtime.bigint() - t0) / 1e6);
      // the track behind the camera is dropped as the run does
      if (i % 30 === 0) R.things = R.things.filter((t) => (t.w != null ? t.x + t.w : t.x + 40) >= R.camX - 200);
    }
  }
}
times.sort((a, b) => a - b);
const pct = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
const out = { steps: times.length, median: +pct(0.5).toFixed(4), p99: +pct(0.99).toFixed(4), max: +times[times.length - 1].toFixed(3), budgetP99: BUDGET_P99 };
out.withinBudget = out.p99 < BUDGET_P99;
console.log(JSON.stringify(out, null, 2));
