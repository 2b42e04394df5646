'use strict';
// Shared pieces of the release-file tests: paths, a private network namespace, HTTP probes.
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const ROOT = path.resolve(__dirname, '..', '..');
const DIST = path.join(ROOT, 'build', 'dist');
const GAME = path.join(ROOT, 'build', 'game');
const PORT = 47321;

const version = () => spawnSync('dpkg-parsechangelog', ['-l', path.join(ROOT, 'packaging', 'linux', 'changelog'), '-S', 'Version'],
  { encoding: 'utf8' }).stdout.trim();

// Why a suite cannot run here, or false. Missing release files are a failure, not a skip: scripts/test
// runs scripts/package before these tests.
function missing(files) {
  for (const f of files) if (!fs.existsSync(f)) return `${path.relative(ROOT, f)} is missing: run scripts/package first`;
  return false;
}

// The launchers under test take port 47321: they run in a network namespace of their own, so they never
// meet a game (or another test) on this machine. A test file calls this first; outside a namespace it
// runs itself again inside one (as root, with unshare) and reports that run's result.
function inPrivateNetwork() {
  return Object.keys(os.networkInterfaces()).every((n) => n === 'lo') && process.env.VOQ_PRIVATE_NET === '1';
}

// That run has VOQ_NET_ONLY set: a file may leave out there what needs no network. Returns that
// run's report; it passed when it ran tests and none failed.
function rerunInPrivateNetwork(file) {
  const env = { ...process.env, VOQ_PRIVATE_NET: '1', VOQ_NET_ONLY: '1' };
  delete env.NODE_TEST_CONTEXT; // else the inner runner thinks it is nested and runs nothing
  const r = spawnSync('unshare', ['-n', 'sh', '-c', 'ip link set lo up && exec "$@"', 'sh',
    process.execPath, '--test', '--test-reporter=tap', '--test-concurrency=1', file],
  { env, encoding: 'utf8', maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'pipe'] });
  const report = (r.stdout || '') + (r.stderr || '');
  process.stdout.write(report.replace(/^/gm, '    '));
  const count = (what) => Number((new RegExp(`^# ${what} (\\d+)$`, 'm').exec(report) || [])[1] || 0);
  return { status: r.status, passed: count('pass'), failed: count('fail'), report };
}

// A request's limit only stops a stuck game: under wine on a busy machine an answer can take seconds.
function request(method, p, headers = {}, timeout = 30000) {
  return new Promise((resolve) => {
    const req = http.request({ host: '127.0.0.1', port: PORT, path: p, method, headers, timeout }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      res.on('error', () => resolve(null));
    });
    req.on('timeout', () => req.destroy());
    req.on('error', () => resolve(null));
    req.end();
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits for a state; the limit only stops a stuck test.
async function waitFor(what, fn, limit = 60000) {
  const end = Date.now() + limit;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error('gave up waiting for ' + what);
    await sleep(100);
  }
}

const pingOk = async () => {
  const r = await request('GET', '/__ping');
  return r && r.status === 204 ? r : null;
};

module.exports = { ROOT, DIST, GAME, PORT, version, missing, inPrivateNetwork, rerunInPrivateNetwork, request, sleep, waitFor, pingOk };
