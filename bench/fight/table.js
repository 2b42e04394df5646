#!/usr/bin/env node
'use strict';
// Every scene of scenes/, unthrottled and with the CPU slowed four times, as one table (markdown).
//   node bench/fight/table.js [seconds] [scene ...] [--quota [P]]   (default 15 s a run, every scene)
//     --quota [P]  every run with the whole browser under a CPU quota (run.js --quota); where no
//                  cgroup can be made the table is skipped, saying why
// Columns: 1x and 4x median / p95 frame ms / fps; at 1x the renderer main thread's CPU per frame
// (run.js mainCpuPerFrame) and its ratio to the blank scene (only the canvas filled) measured in the
// same table run (blank is measured first, listed or not); the load of each 4x run (1-minute
// average at its start-end). 4x figures taken at a load above 3 follow the load, not the game:
// their cell is marked with * and a note under the table says so.
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const quota = require('./quota.js');

const LOAD_LIMIT = 3;
const args = process.argv.slice(2);
const quotaAt = args.indexOf('--quota');
const QUOTA = quotaAt < 0 ? null : (/^\d+(\.\d+)?$/.test(args[quotaAt + 1] || '') ? args.splice(quotaAt, 2)[1] : (args.splice(quotaAt, 1), '25'));
const SECONDS = /^\d+$/.test(args[0] || '') ? args.shift() : '15';
const scenes = args.length ? args : fs.readdirSync(path.join(__dirname, 'scenes'))
  .filter((f) => f.endsWith('.js') && f !== 'anim-common.js').map((f) => f.slice(0, -3));

if (QUOTA) {
  const p = quota.plan();
  if (p.why) { console.error('--quota skipped: no cgroup with a CPU quota can be made here: ' + p.why); process.exit(3); }
}

function run(scene, cpu) {
  const extra = QUOTA ? ['--quota', QUOTA] : [];
  const out = execFileSync(process.execPath, [path.join(__dirname, 'run.js'), scene, SECONDS, '--cpu', String(cpu), ...extra], { encoding: 'utf8' });
  return JSON.parse(out.slice(out.indexOf('{')));
}

const loadOf = (r) => Math.max(r.load.start, r.load.end);
const cell = (r) => `${r.median} / ${r.p95} / ${r.fps}`;
const blank = run('blank', 1);
if (QUOTA) console.log(`Whole browser under a CPU quota of ${QUOTA} % of one core.\n`);
console.log('| scene | 1x: median / p95 ms / fps | 1x main CPU ms/frame | to blank | 4x: median / p95 ms / fps | 4x load | 4x within budget |');
console.log('|---|---|---|---|---|---|---|');
let marked = 0;
for (const s of scenes) {
  const one = s === 'blank' ? blank : run(s, 1);
  const four = run(s, 4);
  const busy = loadOf(four) > LOAD_LIMIT;
  if (busy) marked++;
  const ratio = (one.mainCpuPerFrame / blank.mainCpuPerFrame).toFixed(2);
  console.log(`| ${s} | ${cell(one)} | ${one.mainCpuPerFrame} | ${ratio}x | ${cell(four)}${busy ? ' *' : ''} | ${four.load.start}-${four.load.end} | ${four.withinBudget ? 'yes' : 'no'} |`);
}
console.log(`\nblank (only the canvas filled, this run): ${blank.mainCpuPerFrame} ms of main-thread CPU a frame at 1x, load ${blank.load.start}-${blank.load.end}.`);
if (marked) {
  console.log(`* unreliable: taken at a load above ${LOAD_LIMIT}; with the CPU slowed four times the wall-time figures follow the machine's load, not the game. The 1x main-thread CPU per frame is the steady figure.`);
}
