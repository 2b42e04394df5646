'use strict';
// A CPU quota for the benchmark's whole browser: a cgroup of its own, every process of the browser's
// tree moved in (its later children are born there), removed again afterwards. DevTools throttling
// slows only the page's main thread; a quota slows the main thread, workers and the compositor alike.
//
// cgroup v2 (cpu.max) where its cpu controller is there; else the v1 cpu controller, which does the
// same (cpu.cfs_quota_us / cpu.cfs_period_us). plan() says why neither can be used ('' when one can).
const fs = require('fs');
const path = require('path');
const { tree } = require('./proc.js');

const PERIOD_US = 10000;
const read = (file) => { try { return fs.readFileSync(file, 'utf8'); } catch (e) { return ''; } };

// Mount points of cgroup file systems: the v2 one, and the v1 hierarchy holding the cpu controller.
function mounts() {
  const out = { v2: null, v1cpu: null };
  for (const line of read('/proc/self/mountinfo').split('\n')) {
    const [pre, post] = line.split(' - ');
    if (!post) continue;
    const dir = pre.split(' ')[4];
    const [type, , opts = ''] = post.split(' ');
    if (type === 'cgroup2' && !out.v2) out.v2 = dir;
    if (type === 'cgroup' && opts.split(',').includes('cpu')) out.v1cpu = dir;
  }
  return out;
}

// Where a quota cgroup can be made, or why not: { kind, root } or { why }.
function plan() {
  const why = [];
  const m = mounts();
  if (m.v2) {
    const ctl = read(path.join(m.v2, 'cgroup.controllers')).split(/\s+/);
    const sub = read(path.join(m.v2, 'cgroup.subtree_control')).split(/\s+/);
    if (!ctl.includes('cpu')) why.push(`cgroup v2 at ${m.v2} has no cpu controller` + (m.v1cpu ? ' (cgroup v1 holds it)' : ''));
    else if (!sub.includes('cpu')) why.push(`cgroup v2 at ${m.v2} does not hand the cpu controller to its children (cgroup.subtree_control)`);
    else if (!writable(m.v2)) why.push(`no write access to ${m.v2} (run as root)`);
    else return { kind: 'v2', root: m.v2 };
  } else why.push('no cgroup v2 mounted');
  if (m.v1cpu) {
    if (!writable(m.v1cpu)) why.push(`no write access to the cgroup v1 cpu controller at ${m.v1cpu} (run as root)`);
    else return { kind: 'v1', root: m.v1cpu };
  } else why.push('no cgroup v1 cpu controller mounted');
  return { why: why.join('; ') };
}

function writable(dir) {
  try { fs.accessSync(dir, fs.constants.W_OK); return true; } catch (e) { return false; }
}

// Make the cgroup: share of one core in percent (25: 2.5 ms of every 10 ms).
function make(p, percent) {
  const dir = path.join(p.root, 'voq-fight-' + process.pid);
  fs.mkdirSync(dir);
  const q = { ...p, dir, cpuMax: `${Math.round((percent * PERIOD_US) / 100)} ${PERIOD_US}` };
  try {
    const [quota, period] = q.cpuMax.split(' ');
    if (p.kind === 'v2') fs.writeFileSync(path.join(dir, 'cpu.max'), q.cpuMax);
    else {
      fs.writeFileSync(path.join(dir, 'cpu.cfs_period_us'), period);
      fs.writeFileSync(path.join(dir, 'cpu.cfs_quota_us'), quota);
    }
  } catch (e) {
    remove(q);
    throw e;
  }
  // a run that is stopped still leaves no cgroup behind
  q.onExit = () => remove(q);
  process.on('exit', q.onExit);
  for (const [sig, code] of [['SIGINT', 130], ['SIGTERM', 143]]) process.once(sig, () => { remove(q); process.exit(code); });
  return q;
}

const members = (dir) => new Set(read(path.join(dir, 'cgroup.procs')).split('\n').filter(Boolean).map(Number));

// Move pid's whole process tree in, until a pass finds none outside (a process forked meanwhile
// by one not yet moved is caught by the next pass). Returns how many are in.
function join(q, pid) {
  for (let pass = 0; pass < 20; pass++) {
    const inside = members(q.dir);
    const out = tree(pid).filter((p) => !inside.has(p));
    if (!out.length) return inside.size;
    for (const p of out) {
      try { fs.writeFileSync(path.join(q.dir, 'cgroup.procs'), String(p)); } catch (e) { if (e.code !== 'ESRCH') throw e; }
    }
  }
  throw new Error('the browser\'s processes kept escaping the cgroup ' + q.dir);
}

// Scheduler periods and how many of them the quota cut short (and for how long, ms).
function stats(q) {
  const s = Object.fromEntries(read(path.join(q.dir, 'cpu.stat')).split('\n').filter(Boolean).map((l) => l.split(' ')).map(([k, v]) => [k, Number(v)]));
  return { periods: s.nr_periods, throttled: s.nr_throttled, throttledMs: q.kind === 'v2' ? s.throttled_usec / 1000 : s.throttled_time / 1e6 };
}

// Remove the cgroup; anything still in it goes back to the root first (rmdir needs it empty).
function remove(q) {
  if (!q || !fs.existsSync(q.dir)) return;
  for (const p of members(q.dir)) {
    try { fs.writeFileSync(path.join(q.root, 'cgroup.procs'), String(p)); } catch (e) { /* gone meanwhile */ }
  }
  for (let i = 0; i < 50; i++) {
    try { fs.rmdirSync(q.dir); break; } catch (e) {
      if (e.code === 'ENOENT') break;
      if (e.code !== 'EBUSY' || i === 49) { console.error(`could not remove the cgroup ${q.dir}: ${e.message}`); break; }
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 100);
    }
  }
  if (q.onExit) process.removeListener('exit', q.onExit);
}

module.exports = { plan, make, join, stats, remove };
