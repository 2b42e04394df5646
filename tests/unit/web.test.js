'use strict';
// The web build maker (scripts/web.mjs) on a small tree: the files offered for download go to
// downloads/ only when they are what they claim to be, the worker never keeps them, the page learns
// from its own script what the build carries and which site it was made for, and the link
// previews name a real site or none.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const SCRIPT = path.resolve(__dirname, '..', '..', 'scripts', 'web.mjs');
const load = () => import(SCRIPT);

const PAGE = '<html><head>\n<meta property="og:url" content="https://voqgame.example/">\n' +
  '<meta property="og:image" content="https://voqgame.example/preview.png">\n</head><body><script src="js/lang.js"></script>\n' +
  '<!-- launcher-bridge: replaced -->\n<script src="js/bridge.js"></script>\n<!-- /launcher-bridge -->\n' +
  '<script src="js/game.js"></script></body></html>\n';

// A Windows program as far as the check looks: the MZ stub pointing at a PE header.
function fakeExe(extra = 0) {
  const b = Buffer.alloc(0x100 + extra);
  b.write('MZ', 0, 'latin1');
  b.writeUInt32LE(0x80, 0x3c);
  b.write('PE\0\0', 0x80, 'latin1');
  return b;
}
const fakeApk = () => Buffer.concat([Buffer.from('PK\x03\x04', 'latin1'), Buffer.alloc(60)]);
const fakeDeb = () => Buffer.concat([Buffer.from('!<arch>\ndebian-binary   ', 'latin1'), Buffer.alloc(100, 32)]);

function world() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-webunit-'));
  const from = path.join(dir, 'game');
  fs.mkdirSync(path.join(from, 'js'), { recursive: true });
  fs.writeFileSync(path.join(from, 'index.html'), PAGE);
  fs.writeFileSync(path.join(from, 'js', 'lang.js'), '/* lang */');
  fs.writeFileSync(path.join(from, 'js', 'game.js'), '/* game */');
  fs.writeFileSync(path.join(from, 'js', 'bridge.js'), 'window.VOQ_EXE = 1;');
  const put = (name, data) => { const p = path.join(dir, name); fs.writeFileSync(p, data); return p; };
  return { dir, from, out: path.join(dir, 'web'), put, done: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

const workerFiles = (out) => JSON.parse(/const FILES = (\[.*\]);/.exec(fs.readFileSync(path.join(out, 'sw.js'), 'utf8'))[1]);
// what the page's own script tells the page
const release = (out) => JSON.parse(/^window\.VOQ_WEB = (.*);$/m.exec(fs.readFileSync(path.join(out, 'js', 'web.js'), 'utf8'))[1]);

test('the installer and the Debian package go to downloads/, the worker leaves them out; the page\'s own script names them', async () => {
  const { makeWeb } = await load();
  const w = world();
  try {
    const exe = w.put('setup.exe', fakeExe(1000));
    const deb = w.put('game.deb', fakeDeb());
    makeWeb(w.from, w.out, { exe, deb });
    assert.ok(fs.readFileSync(path.join(w.out, 'downloads', 'VOQ_TheGame_Setup.exe')).equals(fs.readFileSync(exe)));
    assert.ok(fs.readFileSync(path.join(w.out, 'downloads', 'voq-the-game_amd64.deb')).equals(fs.readFileSync(deb)));
    assert.ok(!fs.existsSync(path.join(w.out, 'downloads', 'VOQ_TheGame.apk')));
    assert.deepEqual(workerFiles(w.out), ['./', 'js/game.js', 'js/lang.js', 'js/web.js']);
    assert.deepEqual(release(w.out).downloads, ['exe', 'deb']);
    // the bridge and its file are gone; the page's own script takes its place, nothing inline
    const html = fs.readFileSync(path.join(w.out, 'index.html'), 'utf8');
    assert.ok(!fs.existsSync(path.join(w.out, 'js', 'bridge.js')));
    assert.doesNotMatch(html, /VOQ_EXE|bridge|<script>/);
    assert.match(html, /<script src="js\/lang\.js"><\/script>\n<script src="js\/web\.js"><\/script>\n<script src="js\/game\.js">/);
  } finally {
    w.done();
  }
});

test('with an Android package the build ships it and names it', async () => {
  const { makeWeb } = await load();
  const w = world();
  try {
    makeWeb(w.from, w.out, { exe: w.put('setup.exe', fakeExe()), apk: w.put('game.apk', fakeApk()) });
    assert.ok(fs.existsSync(path.join(w.out, 'downloads', 'VOQ_TheGame.apk')));
    assert.deepEqual(release(w.out).downloads, ['exe', 'apk']);
    assert.ok(workerFiles(w.out).every((f) => !f.startsWith('downloads/')));
  } finally {
    w.done();
  }
});

test('the site: a real one is named by the link previews and the page; the placeholder by neither preview', async (t) => {
  const { makeWeb, siteOf } = await load();
  const w = world();
  try {
    const cases = [
      ['the default (a placeholder)', undefined, 'https://voqgame.example/', null],
      ['a real site', 'https://games.example.org/voq', 'https://games.example.org/voq/', 'https://games.example.org/voq/'],
      ['a placeholder given', 'https://staging.invalid/', 'https://staging.invalid/', null],
    ];
    for (const [name, site, home, previews] of cases) {
      await t.test(name, () => {
        makeWeb(w.from, w.out, null, { site });
        assert.equal(release(w.out).site, home);
        const html = fs.readFileSync(path.join(w.out, 'index.html'), 'utf8');
        const meta = (p) => (new RegExp(`<meta property="${p}" content="([^"]*)">`).exec(html) || [])[1] || null;
        assert.deepEqual([meta('og:url'), meta('og:image')], previews ? [previews, previews + 'preview.png'] : [null, null]);
      });
    }
    for (const bad of ['ftp://games.example.org/', 'https://games.example.org/?x=1', 'https://me:pw@games.example.org/', 'games.example.org', 'https://games.example.org/a"b/']) {
      assert.throws(() => siteOf(bad), /is not a plain http\(s\) address/, bad);
    }
    // scripts/package asks the command line
    const r = spawnSync(process.execPath, [SCRIPT, '--site-of', 'https://Games.Example.org/voq'], { encoding: 'utf8' });
    assert.equal(r.stdout, 'https://games.example.org/voq/\n');
    assert.equal(spawnSync(process.execPath, [SCRIPT, '--site-of', 'ftp://x/']).status, 1);
  } finally {
    w.done();
  }
});

test('a missing or broken download fails the build with a message naming it', async () => {
  const { makeWeb } = await load();
  const w = world();
  try {
    const cases = [
      ['missing installer', () => ({ exe: path.join(w.dir, 'nowhere.exe') }), /downloads\/VOQ_TheGame_Setup\.exe: .*nowhere\.exe is missing/],
      ['empty installer', () => ({ exe: w.put('empty.exe', '') }), /downloads\/VOQ_TheGame_Setup\.exe: .* is not a Windows program \(0 bytes\)/],
      ['installer that is a web page', () => ({ exe: w.put('page.exe', '<html>not found</html>') }), /VOQ_TheGame_Setup\.exe: .* is not a Windows program/],
      ['MZ without a PE header', () => ({ exe: w.put('dos.exe', Buffer.concat([Buffer.from('MZ'), Buffer.alloc(200)])) }), /is not a Windows program/],
      ['broken Android package', () => ({ exe: w.put('ok.exe', fakeExe()), apk: w.put('bad.apk', 'nope') }), /downloads\/VOQ_TheGame\.apk: .* is not an Android package/],
      ['a zip for the Debian package', () => ({ exe: w.put('ok3.exe', fakeExe()), deb: w.put('bad.deb', fakeApk()) }), /downloads\/voq-the-game_amd64\.deb: .* is not a Debian package/],
      ['missing Debian package', () => ({ exe: w.put('ok4.exe', fakeExe()), deb: path.join(w.dir, 'none.deb') }), /downloads\/voq-the-game_amd64\.deb: .*none\.deb is missing/],
      ['missing Android package', () => ({ exe: w.put('ok2.exe', fakeExe()), apk: path.join(w.dir, 'none.apk') }), /downloads\/VOQ_TheGame\.apk: .*none\.apk is missing/],
    ];
    for (const [name, dl, message] of cases) {
      assert.throws(() => makeWeb(w.from, w.out, dl()), message, name);
    }
    // the command line says the same and fails
    const r = spawnSync(process.execPath, [SCRIPT, '--from', w.from, '--out', w.out, '--exe', path.join(w.dir, 'nowhere.exe')], { encoding: 'utf8' });
    assert.equal(r.status, 1);
    assert.match(r.stderr, /^web build: downloads\/VOQ_TheGame_Setup\.exe: .*nowhere\.exe is missing/);
  } finally {
    w.done();
  }
});

test('a build without downloads (the development build) has no downloads/ folder, even if its tree had one', async () => {
  const { makeWeb } = await load();
  const w = world();
  try {
    fs.mkdirSync(path.join(w.from, 'downloads'));
    fs.writeFileSync(path.join(w.from, 'downloads', 'old.exe'), 'stale');
    makeWeb(w.from, w.out);
    assert.ok(!fs.existsSync(path.join(w.out, 'downloads')));
    assert.deepEqual(release(w.out).downloads, []);
  } finally {
    w.done();
  }
});
