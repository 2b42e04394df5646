'use strict';
// The web build (build/web) served by a plain static server: it boots to the title without the
// launcher bridge, and once its service worker has kept the game, it plays with the server gone.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const { available, BUILD, HEADLESS } = require('./harness');

const WEB = path.join(BUILD, 'web');
const why = available() || (fs.existsSync(path.join(WEB, 'sw.js')) ? false : 'no web build at ' + WEB);

const freePort = () => new Promise((resolve, reject) => {
  const s = net.createServer();
  s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
  s.on('error', reject);
});

const stopProc = (proc) => new Promise((r) => {
  if (proc.exitCode !== null || proc.signalCode !== null) return r();
  proc.once('exit', r);
  proc.kill();
});

async function serve(dir) {
  const port = await freePort();
  const proc = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir], { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  // up when it answers
  for (let i = 0; i < 200; i++) {
    try { if ((await fetch(url)).ok) return { url, stop: () => stopProc(proc) }; } catch (e) { /* not yet */ }
    await new Promise((r) => setTimeout(r, 50));
  }
  proc.kill();
  throw new Error('static server did not start');
}

test('the web build has no launcher bridge and registers its worker; the worker lists every file', { skip: why }, () => {
  const html = fs.readFileSync(path.join(WEB, 'index.html'), 'utf8');
  assert.doesNotMatch(html, /VOQ_EXE|__ping/);
  assert.match(html, /serviceWorker\.register\('sw\.js'\)/);
  const sw = fs.readFileSync(path.join(WEB, 'sw.js'), 'utf8');
  const files = JSON.parse(/const FILES = (\[.*\]);/.exec(sw)[1]);
  for (const f of ['./', 'js/game.js', 'js/ui.js', 'assets/atlas0.png', 'assets/music.mp3', 'manifest.webmanifest']) assert.ok(files.includes(f), f);
  assert.match(sw, /const CACHE = "voq-[0-9a-f]{10}"/);
  // the launcher's tree keeps its bridge
  assert.match(fs.readFileSync(path.join(BUILD, 'game', 'index.html'), 'utf8'), /window\.VOQ_EXE = 1/);
});

test('served by a static server it boots to the title without pinging, then plays offline', { skip: why, timeout: 120000 }, async () => {
  const { chromium } = require('playwright-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-web-'));
  const server = await serve(WEB);
  const ctx = await chromium.launchPersistentContext(profile, { executablePath: '/usr/bin/chromium', args: HEADLESS, headless: true });
  try {
    const page = await ctx.newPage();
    const asked = [];
    page.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await page.goto(server.url);
    await page.waitForFunction(() => window.G && window.G.mode === 'title', null, { timeout: 30000 });
    assert.equal(await page.evaluate(() => window.VOQ_EXE), undefined);
    // the worker took over and kept every file
    await page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.ready;
      if (!reg.active || reg.active.state !== 'activated') return false;
      const names = await caches.keys();
      return names.some((n) => n.startsWith('voq-'));
    }, null, { timeout: 60000, polling: 200 });
    assert.ok(!asked.includes('/__ping'), 'no heartbeat in the web build');

    await server.stop();
    await page.reload();
    await page.waitForFunction(() => window.G && window.G.mode === 'title', null, { timeout: 30000 });
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller));
  } finally {
    await ctx.close();
    await server.stop().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test('a worker that cannot keep the game leaves the web build working online', { skip: why, timeout: 120000 }, async () => {
  const { chromium } = require('playwright-core');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-web-broken-'));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-web-'));
  fs.cpSync(WEB, dir, { recursive: true });
  // a file the worker must keep is gone: its install fails
  fs.rmSync(path.join(dir, 'preview.png'));
  const server = await serve(dir);
  const ctx = await chromium.launchPersistentContext(profile, { executablePath: '/usr/bin/chromium', args: HEADLESS, headless: true });
  try {
    const page = await ctx.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(server.url);
    await page.waitForFunction(() => window.G && window.G.mode === 'title', null, { timeout: 30000 });
    // the install settles as failed: no worker ever becomes active
    await page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !reg || (!reg.installing && !reg.active);
    }, null, { timeout: 60000, polling: 200 });
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
    await page.reload();
    await page.waitForFunction(() => window.G && window.G.mode === 'title', null, { timeout: 30000 });
    assert.deepEqual(errors, []);
  } finally {
    await ctx.close();
    await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
