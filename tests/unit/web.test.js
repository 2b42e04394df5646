'use strict';
// The web build maker (scripts/web.mjs) on a small tree: the files offered for download go to
// downloads/ only when they are what they claim to be, the worker never keeps them, and the page
// learns whether this build ships the Android package.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const SCRIPT = path.resolve(__dirname, '..', '..', 'scripts', 'web.mjs');
const load = () => import(SCRIPT);

const PAGE = '<html><body><script src="js/lang.js"></script>\n' +
  '<!-- launcher-bridge: replaced -->\n<script>window.VOQ_EXE = 1;</script>\n<!-- /launcher-bridge -->\n' +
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

function world() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-webunit-'));
  const from = path.join(dir, 'game');
  fs.mkdirSync(path.join(from, 'js'), { recursive: true });
  fs.writeFileSync(path.join(from, 'index.html'), PAGE);
  fs.writeFileSync(path.join(from, 'js', 'lang.js'), '/* lang */');
  fs.writeFileSync(path.join(from, 'js', 'game.js'), '/* game */');
  const put = (name, data) => { const p = path.join(dir, name); fs.writeFileSync(p, data); return p; };
  return { dir, from, out: path.join(dir, 'web'), put, done: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

const workerFiles = (out) => JSON.parse(/const FILES = (\[.*\]);/.exec(fs.readFileSync(path.join(out, 'sw.js'), 'utf8'))[1]);

test('the installer goes to downloads/ and the worker leaves it out; the Android link stays off', async () => {
  const { makeWeb } = await load();
  const w = world();
  try {
    const exe = w.put('setup.exe', fakeExe(1000));
    makeWeb(w.from, w.out, { exe });
    assert.ok(fs.readFileSync(path.join(w.out, 'downloads', 'VOQ_TheGame_Setup.exe')).equals(fs.readFileSync(exe)));
    assert.ok(!fs.existsSync(path.join(w.out, 'downloads', 'VOQ_TheGame.apk')));
    assert.deepEqual(workerFiles(w.out), ['./', 'js/game.js', 'js/lang.js']);
    const html = fs.readFileSync(path.join(w.out, 'index.html'), 'utf8');
    assert.match(html, /window\.VOQ_APK = 0;/);
    assert.doesNotMatch(html, /VOQ_EXE/);
  } finally {
    w.done();
  }
});

test('with an Android package the build ships it and switches its link on', async () => {
  const { makeWeb } = await load();
  const w = world();
  try {
    makeWeb(w.from, w.out, { exe: w.put('setup.exe', fakeExe()), apk: w.put('game.apk', fakeApk()) });
    assert.ok(fs.existsSync(path.join(w.out, 'downloads', 'VOQ_TheGame.apk')));
    assert.match(fs.readFileSync(path.join(w.out, 'index.html'), 'utf8'), /window\.VOQ_APK = 1;/);
    assert.ok(workerFiles(w.out).every((f) => !f.startsWith('downloads/')));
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
    assert.match(fs.readFileSync(path.join(w.out, 'index.html'), 'utf8'), /window\.VOQ_APK = 0;/);
  } finally {
    w.done();
  }
});
