'use strict';
// The web build (build/web) served by a plain static server: it boots to the title without the
// launcher bridge, and once its service worker has kept the game, it plays with the server gone;
// it plays the same under a host's strict policy header; a release's build on any host offers the
// files of its own downloads/.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const { available, BUILD, TEST_CHROMIUM, HEADLESS, DEFAULT_VIEWPORT } = require('./harness');
const { frameCap } = require('../frame-cap');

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

// Polls an async question in the page until its answer is truthy (waitForFunction would take the
// pending promise itself for a yes).
async function until(page, what, fn, arg, limit = 120000) {
  const end = Date.now() + limit;
  for (;;) {
    const v = await page.evaluate(fn, arg);
    if (v) return v;
    if (Date.now() > end) throw new Error('gave up waiting for ' + what);
    await new Promise((r) => setTimeout(r, 200));
  }
}

// the game's worker is active and its copy is complete: the copy's name
const kept = (page, scope) => until(page, 'the offline copy', async (s) => {
  const reg = await navigator.serviceWorker.getRegistration(s);
  if (!reg || !reg.active || reg.active.state !== 'activated' || reg.waiting || reg.installing) return false;
  const names = (await caches.keys()).filter((n) => n.startsWith('voq-'));
  return names.length === 1 ? names[0] : false;
}, scope);

test('the web build has no launcher bridge and registers its worker from its own script; the worker lists every file', { skip: why }, () => {
  const html = fs.readFileSync(path.join(WEB, 'index.html'), 'utf8');
  assert.doesNotMatch(html, /VOQ_EXE|__ping|bridge\.js/);
  assert.ok(!fs.existsSync(path.join(WEB, 'js', 'bridge.js')), 'the bridge\'s file is not in the web build');
  // nothing inline: a strict policy lets only the site's own files run
  assert.doesNotMatch(html, /<script>|<style|\sstyle=/);
  assert.match(html, /<script src="js\/web\.js"><\/script>/);
  assert.match(fs.readFileSync(path.join(WEB, 'js', 'web.js'), 'utf8'), /serviceWorker\.register\('sw\.js'\)/);
  const sw = fs.readFileSync(path.join(WEB, 'sw.js'), 'utf8');
  const files = JSON.parse(/const FILES = (\[.*\]);/.exec(sw)[1]);
  for (const f of ['./', 'js/game.js', 'js/ui.js', 'js/web.js', 'style.css', 'assets/atlas0.png', 'assets/music.mp3', 'manifest.webmanifest']) assert.ok(files.includes(f), f);
  assert.match(sw, /const CACHE = "voq-[0-9a-f]{10}"/);
  // the launcher's tree keeps its bridge, as a file of its own
  assert.match(fs.readFileSync(path.join(BUILD, 'game', 'index.html'), 'utf8'), /<script src="js\/bridge\.js"><\/script>/);
  assert.match(fs.readFileSync(path.join(BUILD, 'game', 'js', 'bridge.js'), 'utf8'), /window\.VOQ_EXE = 1/);
});

test('served by a static server it boots to the title without pinging, then plays offline', { skip: why, timeout: 240000 }, async () => {
  const server = await serve(WEB);
  await withBrowser(async (ctx) => {
    const page = await ctx.newPage();
    const asked = [];
    page.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await page.goto(server.url);
    await titleUp(page);
    assert.equal(await page.evaluate(() => window.VOQ_EXE), undefined);
    // the worker took over and kept every file
    await kept(page, server.url);
    assert.ok(!asked.includes('/__ping'), 'no heartbeat in the web build');

    await server.stop();
    await page.reload();
    await titleUp(page);
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller));
  }).finally(() => server.stop().catch(() => {}));
});

test('a worker that cannot keep the game leaves the web build working online', { skip: why, timeout: 240000 }, async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-web-broken-'));
  fs.cpSync(WEB, dir, { recursive: true });
  // a file the worker must keep is gone: its install fails
  fs.rmSync(path.join(dir, 'preview.png'));
  const server = await serve(dir);
  await withBrowser(async (ctx) => {
    const page = await ctx.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(server.url);
    await titleUp(page);
    // the install settles as failed: no worker ever becomes active
    await until(page, 'the worker gone', async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !reg || (!reg.installing && !reg.active);
    });
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
    await page.reload();
    await titleUp(page);
    assert.deepEqual(errors, []);
  }).finally(async () => {
    await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  });
});

// --- the offline copy: its addresses, a new deploy, when it is filled

// A static server for these cases: `site` served under /game/ (a host's subfolder, as portals use),
// a bare page at /probe.html outside the worker's reach to watch it from, and a way to hold one
// file back until the test lets it go. Like common servers it sends Last-Modified and no
// Cache-Control, so the browser's HTTP cache keeps files by its own rules.
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png', '.jpg': 'image/jpeg',
  '.mp3': 'audio/mpeg', '.webmanifest': 'application/manifest+json', '.ttf': 'font/ttf', '.woff2': 'font/woff2', '.txt': 'text/plain' };

// headers: sent with every file of the site (a host's policy)
async function siteServer(site, { headers = {} } = {}) {
  const http = require('http');
  const held = new Map();
  const seen = [];
  const server = http.createServer((req, res) => {
    const p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    seen.push(p);
    if (p === '/probe.html') {
      res.writeHead(200, { 'Content-Type': 'text/html' });
      return res.end('<!doctype html><title>probe</title>');
    }
    const send = () => {
      let f = p.startsWith('/game/') ? path.join(site, p.slice(6)) : null;
      if (f && p.endsWith('/')) f = path.join(f, 'index.html');
      let st = null;
      try { st = f && fs.statSync(f); } catch (e) { /* none */ }
      if (!st || !st.isFile()) { res.writeHead(404); return res.end(); }
      res.writeHead(200, { ...headers, 'Content-Type': TYPES[path.extname(f)] || 'application/octet-stream', 'Content-Length': st.size,
        'Last-Modified': st.mtime.toUTCString() });
      fs.createReadStream(f).pipe(res);
    };
    if (held.has(p)) held.get(p).push(send);
    else send();
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const base = `http://127.0.0.1:${server.address().port}`;
  return {
    base,
    port: server.address().port,
    url: base + '/game/',
    seen,
    hold: (p) => held.set(p, []),
    release: (p) => { const q = held.get(p) || []; held.delete(p); q.forEach((f) => f()); },
    stop: () => new Promise((r) => { server.closeAllConnections(); server.close(() => r()); }),
  };
}

// A web build of the current game whose menus script says which build it is.
async function markedBuild(name, out) {
  const { makeWeb } = await import(path.join(__dirname, '..', '..', 'scripts', 'web.mjs'));
  const src = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-web-src-'));
  try {
    fs.cpSync(path.join(BUILD, 'game'), src, { recursive: true });
    fs.appendFileSync(path.join(src, 'js', 'ui.js'), `\n;window.VOQ_DEPLOY = ${JSON.stringify(name)};\n`);
    makeWeb(src, out);
  } finally {
    fs.rmSync(src, { recursive: true, force: true });
  }
  // files last changed long ago: the HTTP cache counts them fresh for days
  const old = new Date('2020-01-01T00:00:00Z');
  const touch = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const p = path.join(d, e.name);
      if (e.isDirectory()) touch(p);
      else fs.utimesSync(p, old, old);
    }
  };
  touch(out);
}

// args: more browser switches
async function withBrowser(fn, { args = [] } = {}) {
  const { chromium } = require('playwright-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-web-'));
  // the browser, size and frame rate of the harness's pages
  const ctx = await chromium.launchPersistentContext(profile, { executablePath: TEST_CHROMIUM, args: [...HEADLESS, ...args], headless: true,
    viewport: DEFAULT_VIEWPORT });
  try {
    await ctx.addInitScript(frameCap());
    return await fn(ctx);
  } finally {
    await ctx.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const titleUp = (page) => page.waitForFunction(() => window.G && window.G.mode === 'title', null, { timeout: 60000 });
test('offline, the game starts from the folder\'s address, from index.html and from index.html with a query', { skip: why, timeout: 240000 }, async () => {
  const server = await siteServer(WEB);
  await withBrowser(async (ctx) => {
    const page = await ctx.newPage();
    await page.goto(server.url);
    await titleUp(page);
    await kept(page, server.url);
    // offline: the server is gone (the browser's own offline switch also stops the worker's pages here)
    await server.stop();
    for (const address of ['', 'index.html', 'index.html?x=1', '?from=home']) {
      await page.goto(server.url + address);
      await titleUp(page);
      assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), `${address || "the folder"}: not started by the worker`);
    }
  }).finally(() => server.stop().catch(() => {}));
});

test('a new deploy: the new offline copy holds the new files, never the old ones the browser kept', { skip: why, timeout: 300000 }, async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-deploy-'));
  const site = path.join(dir, 'site');
  const server = await siteServer(site);
  try {
    await markedBuild('A', site);
    await markedBuild('B', path.join(dir, 'next'));
    await withBrowser(async (ctx) => {
      let page = await ctx.newPage();
      await page.goto(server.url);
      await titleUp(page);
      const first = await kept(page, server.url);
      assert.equal(await page.evaluate(() => window.VOQ_DEPLOY), 'A');

      // deploy B over A, then the player comes back while A is still what the worker serves
      fs.rmSync(site, { recursive: true, force: true });
      fs.cpSync(path.join(dir, 'next'), site, { recursive: true, preserveTimestamps: true });
      await page.reload();
      await titleUp(page);
      assert.equal(await page.evaluate(() => window.VOQ_DEPLOY), 'A', 'the open game stays on the build it started with');
      // the new build's worker has made its copy
      await until(page, 'the new build\'s copy', async ([s, old]) => {
        const reg = await navigator.serviceWorker.getRegistration(s);
        const names = await caches.keys();
        return !!reg && !reg.installing && names.some((n) => n.startsWith('voq-') && n !== old);
      }, [server.url, first]);
      // the player closes the game; a page outside the game watches the new copy take over
      await page.close();
      page = await ctx.newPage();
      await page.goto(server.base + '/probe.html');
      const second = await kept(page, server.url);
      assert.notEqual(second, first, 'a new copy under the new build\'s name');
      const ui = await page.evaluate(async ([name, u]) => (await (await caches.open(name)).match(u)).text(), [second, server.url + 'js/ui.js']);
      assert.match(ui, /VOQ_DEPLOY = "B"/, 'the new copy holds the new menus script');

      await server.stop();
      await page.goto(server.url);
      await titleUp(page);
      assert.equal(await page.evaluate(() => window.VOQ_DEPLOY), 'B', 'offline, the game runs the new files');
    });
  } finally {
    await server.stop().catch(() => {});
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('the worker fills its copy only after the title is up', { skip: why, timeout: 240000 }, async () => {
  const server = await siteServer(WEB);
  // the title's backdrop comes only when the test lets it
  const HELD = '/game/assets/bg_hospital.jpg';
  server.hold(HELD);
  await withBrowser(async (ctx) => {
    const fromWorker = [];
    ctx.on('request', (r) => { if (r.serviceWorker()) fromWorker.push({ url: r.url(), at: Date.now() }); });
    const page = await ctx.newPage();
    await page.addInitScript(() => {
      const t = setInterval(() => {
        if (window.G && window.G.mode === 'title') { window.__titleAt = Date.now(); clearInterval(t); }
      }, 5);
    });
    await page.goto(server.url, { waitUntil: 'commit' });
    // every script has run and the boot waits for the held picture
    await page.waitForFunction(() => !!window.UI, null, { timeout: 60000 });
    await waitServer(server, HELD);
    assert.equal(await page.evaluate(() => window.G.mode), 'boot');
    assert.equal(await page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration())), false, 'no worker before the title');
    assert.deepEqual(fromWorker, []);

    server.release(HELD);
    await titleUp(page);
    await kept(page, server.url);
    const titleAt = await page.evaluate(() => window.__titleAt);
    assert.ok(fromWorker.length > 10, 'the worker fetched the game');
    for (const r of fromWorker) assert.ok(r.at >= titleAt, `${r.url} fetched ${titleAt - r.at} ms before the title`);
  }).finally(() => server.stop());
});

test('a game page opened while a new worker waits for an answer is asked too, and its title lets the copy fill', { skip: why, timeout: 240000 }, async () => {
  const server = await siteServer(WEB);
  await withBrowser(async (ctx) => {
    // the worker arrives while the only page open is one that never answers it
    const probe = await ctx.newPage();
    await probe.goto(server.base + '/probe.html');
    await probe.evaluate((u) => navigator.serviceWorker.register(u + 'sw.js', { scope: u }), server.url);
    await until(probe, 'the worker installing', async (u) => !!(await navigator.serviceWorker.getRegistration(u)).installing, server.url);

    const game = await ctx.newPage();
    await game.addInitScript(() => {
      window.__asked = 0;
      navigator.serviceWorker.addEventListener('message', (e) => { if (e.data === 'voq-may-fill?') window.__asked++; });
    });
    await game.goto(server.url);
    await titleUp(game);
    await until(game, 'the worker to ask the game page', () => window.__asked > 0);
    await kept(game, server.url);
  }).finally(() => server.stop());
});

async function waitServer(server, p) {
  for (let i = 0; !server.seen.includes(p); i++) {
    if (i > 1200) throw new Error('the page never asked for ' + p);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// --- a host's strict policy, and a release's build on another host

// a key held until a step has seen it, then released until a step has seen that
async function key(page, code) {
  const seen = async () => {
    const f = await page.evaluate(() => Input.frame);
    await page.waitForFunction((n) => Input.frame > n, f);
  };
  await page.keyboard.down(code);
  await seen();
  await page.keyboard.up(code);
  await seen();
}

const modeIs = (page, mode) => page.waitForFunction((m) => window.G && G.mode === m, mode, { timeout: 60000 });

// Notes what the page's policy refused, before any script of the page runs.
const notePolicy = () => {
  window.__refused = [];
  document.addEventListener('securitypolicyviolation', (e) => window.__refused.push(`${e.violatedDirective} ${e.blockedURI || 'inline'} at ${e.sourceFile}:${e.lineNumber}`));
};

test('under a host\'s Content-Security-Policy: default-src \'self\' the page keeps its look, plays a stage and its worker keeps it', { skip: why, timeout: 240000 }, async () => {
  const server = await siteServer(WEB, { headers: { 'Content-Security-Policy': "default-src 'self'" } });
  await withBrowser(async (ctx) => {
    await ctx.addInitScript(notePolicy);
    const page = await ctx.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(server.url);
    await titleUp(page);
    const look = await page.evaluate(() => {
      const cs = (sel) => getComputedStyle(document.querySelector(sel));
      return { font: cs('body').fontFamily.split(',')[0], caps: cs('body').textTransform, stage: cs('#stage').position,
        button: cs('#ui .btn').borderTopWidth, menu: cs('#ui .tscreen').justifyContent, logo: cs('#ui .tlogo').position,
        fontLoaded: document.fonts.check('16px VOQPixel') };
    });
    assert.deepEqual(look, { font: 'VOQPixel', caps: 'uppercase', stage: 'relative', button: '3px', menu: 'flex-end', logo: 'absolute', fontLoaded: true },
      'the style sheet and the screens\' look apply');
    // no link to a placeholder site: no DOWNLOAD (this build carries no downloads/), no link previews
    assert.equal(await page.evaluate(() => document.querySelector('#b-dl')), null);
    assert.equal(await page.evaluate(() => document.querySelector('meta[property^="og:url"], meta[property^="og:image"]')), null);

    // START GAME with real keys: the prologue, the stage card, the fight
    await key(page, 'Enter');
    await modeIs(page, 'story');
    while (await page.evaluate(() => G.mode === 'story')) await key(page, 'KeyJ');
    await modeIs(page, 'play');
    await kept(page, server.url);
    assert.deepEqual(await page.evaluate(() => window.__refused), [], 'nothing refused by the policy');
    assert.deepEqual(errors, []);
  }).finally(() => server.stop());
});

// Enough of each kind of file for the web build's checks.
function fakeRelease(dir) {
  const exe = Buffer.alloc(0x100);
  exe.write('MZ', 0, 'latin1');
  exe.writeUInt32LE(0x80, 0x3c);
  exe.write('PE\0\0', 0x80, 'latin1');
  const deb = Buffer.concat([Buffer.from('!<arch>\ndebian-binary   ', 'latin1'), Buffer.alloc(200, 32)]);
  const put = (name, data) => { fs.writeFileSync(path.join(dir, name), data); return path.join(dir, name); };
  return { exe: put('setup.exe', exe), deb: put('game.deb', deb) };
}

test('a release\'s web build on another host offers the files of its own downloads/: Windows and Linux', { skip: why, timeout: 240000 }, async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-web-host-'));
  const { makeWeb } = await import(path.join(__dirname, '..', '..', 'scripts', 'web.mjs'));
  makeWeb(path.join(BUILD, 'game'), path.join(dir, 'site'), fakeRelease(dir));
  const server = await siteServer(path.join(dir, 'site'));
  // a game portal's own name for this machine, under one of its folders
  const HOST = 'games.portal.test';
  const url = `http://${HOST}:${server.port}/game/`;
  await withBrowser(async (ctx) => {
    const page = await ctx.newPage();
    await page.goto(url);
    await titleUp(page);
    await page.click('#b-dl');
    await page.waitForSelector('#ui a.btn');
    const links = await page.$$eval('#ui a', (as) => as.map((a) => [a.id, a.href, a.textContent, a.hasAttribute('download')]));
    assert.deepEqual(links, [
      ['b-exe', url + 'downloads/VOQ_TheGame_Setup.exe', 'WINDOWS (.EXE)', true],
      ['b-deb', url + 'downloads/voq-the-game_amd64.deb', 'LINUX (.DEB)', true],
    ]);
    // each link leads to the file the release put there
    for (const [, href] of links) {
      const got = await page.evaluate(async (u) => { const r = await fetch(u); return [r.status, (await r.arrayBuffer()).byteLength]; }, href);
      const file = path.join(dir, 'site', new URL(href).pathname.replace(/^\/game\//, ''));
      assert.deepEqual(got, [200, fs.statSync(file).size], href);
    }
  }, { args: [`--host-resolver-rules=MAP ${HOST} 127.0.0.1`] }).finally(async () => {
    await server.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  });
});
