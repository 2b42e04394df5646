'use strict';
// The web build's zip for static hosts: index.html at its root, only relative paths, exactly the
// served tree (without the launcher bridge) plus the page's own script, the worker and both
// packages in downloads/, which the worker never keeps; nothing inline, and no link to a
// placeholder site.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { ROOT, DIST, GAME, version, missing } = require('./kit');

const ZIP = path.join(DIST, 'VOQ_TheGame_web.zip');
const SETUP = path.join(DIST, 'VOQ_TheGame_Setup.exe');
const DEB = path.join(DIST, `voq-the-game_${version()}_${spawnSync('dpkg', ['--print-architecture'], { encoding: 'utf8' }).stdout.trim()}.deb`);
// the site the release was made for: scripts/package's default, a placeholder
const SITE = spawnSync(process.execPath, [path.join(ROOT, 'scripts', 'web.mjs'), '--site-of'], { encoding: 'utf8' }).stdout.trim();
const why = missing([ZIP, SETUP, DEB, path.join(GAME, 'index.html')]);

function tree(dir, base = dir) {
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...tree(p, base));
    else out.push(path.relative(base, p).split(path.sep).join('/'));
  }
  return out.sort();
}

test('the zip holds the served tree, the page\'s own script, the worker and both packages, with index.html at its root', { skip: why }, () => {
  const r = spawnSync('unzip', ['-Z1', ZIP], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  const names = r.stdout.trim().split('\n');
  const files = names.filter((n) => !n.endsWith('/')).sort();
  // no leading folder, no absolute or climbing paths
  for (const n of names) assert.doesNotMatch(n, /^\/|(^|\/)\.\.(\/|$)|\\/, n);
  const want = [...tree(GAME).filter((f) => f !== 'js/bridge.js'), 'js/web.js', 'sw.js', 'downloads/VOQ_TheGame_Setup.exe',
    'downloads/voq-the-game_amd64.deb'].sort();
  assert.deepEqual(files, want);

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-zip-'));
  try {
    assert.equal(spawnSync('unzip', ['-q', ZIP, '-d', dir]).status, 0);
    assert.ok(fs.readFileSync(path.join(dir, 'downloads/VOQ_TheGame_Setup.exe')).equals(fs.readFileSync(SETUP)), 'the installer as built');
    assert.ok(fs.readFileSync(path.join(dir, 'downloads/voq-the-game_amd64.deb')).equals(fs.readFileSync(DEB)), 'the Debian package as built');
    const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
    // what the page loads is relative to its folder
    const loads = [...html.matchAll(/\b(?:src|href)="([^"]*)"|url\(([^)]*)\)/g)].map((m) => m[1] || m[2]);
    assert.ok(loads.length > 10, 'found the page\'s references');
    for (const u of loads) assert.doesNotMatch(u, /^(\/|[a-z]+:)/i, u);
    for (const u of loads) assert.ok(fs.existsSync(path.join(dir, u.split(/[?#]/)[0])), u + ' is in the zip');
    // nothing inline, and the page's policy in its head
    assert.doesNotMatch(html, /<script>|<style|\sstyle=/);
    assert.match(html, /<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'self'; style-src 'self';/);
    // a placeholder site: no link previews that name it
    assert.ok(SITE.endsWith('.example/'), SITE);
    assert.doesNotMatch(html, /og:url|og:image|\.example\//);
    const own = fs.readFileSync(path.join(dir, 'js', 'web.js'), 'utf8');
    assert.match(own, /serviceWorker\.register\('sw\.js'\)/);
    assert.deepEqual(JSON.parse(/^window\.VOQ_WEB = (.*);$/m.exec(own)[1]), { site: SITE, downloads: ['exe', 'deb'] },
      'the page offers the two packages of its downloads/; no Android package');
    const manifest = JSON.parse(fs.readFileSync(path.join(dir, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.start_url, './');
    for (const i of manifest.icons) assert.ok(fs.existsSync(path.join(dir, i.src)), i.src);
    const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
    const kept = JSON.parse(/const FILES = (\[.*\]);/.exec(sw)[1]);
    assert.deepEqual(kept.filter((f) => f.startsWith('downloads/')), [], 'the worker never keeps downloads/');
    assert.deepEqual(kept.filter((f) => f !== './').sort(), want.filter((f) => !['sw.js', 'index.html'].includes(f) && !f.startsWith('downloads/')));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
