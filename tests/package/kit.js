'use strict';
// Shared pieces of the release-file tests: paths, a private network namespace, HTTP probes, a fresh
// wine prefix.
const assert = require('node:assert/strict');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');

const ROOT = path.resolve(__dirname, '..', '..');
const DIST = path.join(ROOT, 'build', 'dist');
const GAME = path.join(ROOT, 'build', 'game');
const PORT = 47321;
const WINE = ['/usr/bin/wine64', '/usr/lib/wine/wine64'].find((p) => fs.existsSync(p));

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

// A fresh wine prefix of its own, with the user's folders as Linux paths.
class Prefix {
  constructor() {
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-wine-'));
    const bin = path.join(this.dir, 'bin');
    fs.mkdirSync(bin);
    fs.mkdirSync(path.join(this.dir, 'home'));
    // no browser in the prefix: the game hands its address to the default browser, which wine passes
    // on to xdg-open; keep that from starting a real one
    fs.writeFileSync(path.join(bin, 'xdg-open'), '#!/bin/sh\necho "$*" >> "$HOME/opened.log"\n', { mode: 0o755 });
    this.env = {
      PATH: bin + ':/usr/bin:/bin', HOME: path.join(this.dir, 'home'), WINEPREFIX: path.join(this.dir, 'prefix'),
      WINEDEBUG: '-all', WINEDLLOVERRIDES: 'mscoree,mshtml=;winemenubuilder.exe=d', DISPLAY: '',
    };
    this.games = [];
  }

  // the user's folders inside the prefix, as Linux paths
  get user() { return path.join(this.env.WINEPREFIX, 'drive_c', 'users', os.userInfo().username); }
  get programDir() { return path.join(this.user, 'AppData', 'Local', 'Programs', 'VOQ The Game'); }
  get startMenu() { return path.join(this.user, 'AppData', 'Roaming', 'Microsoft', 'Windows', 'Start Menu', 'Programs', 'VOQ The Game.lnk'); }
  get desktop() { return path.join(fs.realpathSync(path.join(this.user, 'Desktop')), 'VOQ The Game.lnk'); }
  get profile() { return path.join(this.user, 'AppData', 'Local', 'VOQTheGame', 'window'); }
  // the user's temp folder (%TEMP%), as a Linux path
  get temp() {
    if (!this.tempDir) {
      const win = this.run(['cmd', '/c', 'echo %TEMP%']).stdout.trim();
      this.tempDir = path.join(this.env.WINEPREFIX, 'drive_c', ...win.replace(/^C:\\/i, '').split('\\'));
    }
    return this.tempDir;
  }

  // Runs a command line as Windows runs an uninstall entry's command: the whole line, quotes and all,
  // as one line of a batch file (which waits for the program it starts, as the Apps settings do).
  // Returns its exit status once that program has ended; no pipes, whose other holders (processes
  // it started) would keep this waiting longer.
  commandLine(line, limit = 180000) {
    const bat = path.join(this.env.WINEPREFIX, 'drive_c', 'voq-command.bat');
    fs.writeFileSync(bat, '@' + line + '\r\n');
    const r = spawnSync(WINE, ['cmd', '/c', 'C:\\voq-command.bat'], { env: this.env, stdio: 'ignore', timeout: limit });
    if (r.error) throw r.error;
    return r.status;
  }

  run(args, limit = 180000) {
    const r = spawnSync(WINE, args, { env: this.env, encoding: 'utf8', timeout: limit });
    if (r.error) throw r.error;
    return r;
  }

  runAsync(args) {
    const p = spawn(WINE, args, { env: this.env, stdio: 'ignore' });
    return new Promise((resolve) => p.on('exit', (code) => resolve(code)));
  }

  registry(key) {
    const r = this.run(['reg', 'query', key]);
    if (r.status !== 0) return null;
    const values = {};
    for (const m of r.stdout.matchAll(/^\s+(\S+)\s+REG_\w+\s+(.*?)\s*$/gm)) values[m[1]] = m[2];
    return values;
  }

  // starts the installed game and keeps its heartbeat going, as its page would
  async startGame() {
    const p = spawn(WINE, [path.join(this.programDir, 'VOQTheGame.exe')], { env: this.env, stdio: 'ignore' });
    const game = { p, exited: new Promise((resolve) => p.on('exit', resolve)), ended: false };
    game.exited.then(() => { game.ended = true; });
    this.games.push(game);
    const first = await waitFor('the installed game to answer /__ping', async () => (game.ended ? 'ended' : pingOk()), 120000);
    assert.notEqual(first, 'ended', 'the installed game ended before it served');
    game.beat = setInterval(() => { request('GET', '/__ping').catch(() => {}); }, 1000);
    game.exited.then(() => clearInterval(game.beat));
    return { game, ping: first };
  }

  close() {
    for (const g of this.games) {
      clearInterval(g.beat);
      if (!g.ended) g.p.kill('SIGKILL');
    }
    spawnSync(path.join(path.dirname(fs.realpathSync(WINE)), 'wineserver'), ['-k'], { env: this.env });
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

module.exports = { ROOT, DIST, GAME, PORT, WINE, Prefix, version, missing, inPrivateNetwork, rerunInPrivateNetwork, request, sleep, waitFor, pingOk };
