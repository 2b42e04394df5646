#!/usr/bin/env node
'use strict';
// Every scene of scenes/, unthrottled and with the CPU slowed four times, as one table (markdown).
//   node bench/fight/table.js [seconds] [scene ...]   (default 15 s a run, every scene)
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const args = process.argv.slice(2);
const SECONDS = /^\d+$/.test(args[0] || '') ? args.shift() : '15';
const scenes = args.length ? args : fs.readdirSync(path.join(__dirname, 'scenes'))
  .filter((f) => f.endsWith('.js') && f !== 'anim-common.js').map((f) => f.slice(0, -3));

function run(scene, cpu) {
  const out = execFileSync(process.execPath, [path.join(__dirname, 'run.js'), scene, SECONDS, '--cpu', String(cpu)], { encoding: 'utf8' });
  return JSON.parse(out.slice(out.indexOf('{')));
}

const cell = (r) => `${r.median} / ${r.p95} / ${r.fps}`;
console.log('| scene | 1x: median / p95 ms / fps | 4x: median / p95 ms / fps | 4x within budget |');
console.log('|---|---|---|---|');
for (const s of scenes) {
  const one = run(s, 1), four = run(s, 4);
  console.log(`| ${s} | ${cell(one)} | ${cell(four)} | ${four.withinBudget ? 'yes' : 'no'} |`);
}
