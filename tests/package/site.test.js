'use strict';
// The makers' site is one setting of scripts/package (VOQ_SITE): a release made for a real site
// names it in the web build's link previews and page, in the .deb's Homepage and copyright, and in
// the installer's uninstall entry; launchers built with another support address are pointed out.
// An address the release cannot use stops scripts/package before it touches anything.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { ROOT, WINE, Prefix, missing } = require('./kit');

const PACKAGE = path.join(ROOT, 'scripts', 'package');
const INPUTS = [path.join(ROOT, 'build', 'game', 'index.html'), path.join(ROOT, 'build', 'bin', 'VOQTheGame'),
  path.join(ROOT, 'build', 'winres', 'voq.ico'), path.join(ROOT, 'build-windows', 'bin', 'VOQTheGame.exe')];
const UNINSTALL_KEY = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VOQTheGame';
const why = missing(INPUTS) || (WINE ? false : 'wine64 is not installed (Debian package wine64)');

// scripts/package writing to a folder of the test's own
const pack = (env, dist) => spawnSync(PACKAGE, [], { env: { ...process.env, ...env, VOQ_DIST: dist }, encoding: 'utf8', timeout: 600000 });
const meta = (html, prop) => (new RegExp(`<meta property="${prop}" content="([^"]*)">`).exec(html) || [])[1] || null;

test('a release made for a real site names it in the web build, the Debian package and the installer', { skip: why, timeout: 900000 }, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-site-'));
  const dist = path.join(dir, 'dist');
  const site = 'https://games.example.org/voq/';
  try {
    // as given, without the final slash and in capitals
    const r = pack({ VOQ_SITE: 'https://Games.Example.org/voq' }, dist);
    assert.equal(r.status, 0, r.stdout + r.stderr);
    // the launchers' SUPPORT THE GAME still goes where their build read from game/js/stages.js
    assert.match(r.stderr, /warning: build\/bin\/VOQTheGame was built with another support address than https:\/\/games\.example\.org\/voq\/support\//);
    const file = (pattern) => path.join(dist, fs.readdirSync(dist).find((f) => pattern.test(f)));

    await t.test('the web build: link previews and the page\'s own script', () => {
      const unzip = (name) => spawnSync('unzip', ['-p', file(/_web\.zip$/), name], { encoding: 'utf8' }).stdout;
      const html = unzip('index.html');
      assert.deepEqual([meta(html, 'og:url'), meta(html, 'og:image')], [site, site + 'preview.png']);
      assert.equal(JSON.parse(/^window\.VOQ_WEB = (.*);$/m.exec(unzip('js/web.js'))[1]).site, site);
    });

    await t.test('the Debian package: Homepage and the copyright file\'s Source', () => {
      const deb = file(/\.deb$/);
      assert.equal(spawnSync('dpkg-deb', ['-f', deb, 'Homepage'], { encoding: 'utf8' }).stdout.trim(), site);
      const x = path.join(dir, 'deb');
      assert.equal(spawnSync('dpkg-deb', ['-x', deb, x]).status, 0);
      assert.match(fs.readFileSync(path.join(x, 'usr/share/doc/voq-the-game/copyright'), 'utf8'), /^Source: https:\/\/games\.example\.org\/voq\/$/m);
    });

    await t.test('the installer: the uninstall entry\'s URLInfoAbout', () => {
      const pfx = new Prefix();
      try {
        assert.equal(pfx.run([file(/_Setup\.exe$/), '/S']).status, 0);
        assert.equal((pfx.registry(UNINSTALL_KEY) || {}).URLInfoAbout, site);
      } finally {
        pfx.close();
      }
    });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(dist + '.work', { recursive: true, force: true });
  }
});

test('an address the release cannot use stops scripts/package at once, naming VOQ_SITE', { skip: missing(INPUTS) }, () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-site-'));
  try {
    const dist = path.join(dir, 'dist');
    fs.mkdirSync(dist);
    fs.writeFileSync(path.join(dist, 'kept'), 'untouched');
    for (const bad of ['ftp://games.example.org/', 'games.example.org', 'https://games.example.org/?from=ads']) {
      const r = pack({ VOQ_SITE: bad }, dist);
      assert.equal(r.status, 1, bad);
      assert.match(r.stderr, /^package: VOQ_SITE: site address '.*' is not a plain http\(s\) address/m, bad);
      assert.deepEqual(fs.readdirSync(dist), ['kept'], 'nothing touched');
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
