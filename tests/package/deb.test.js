'use strict';
// The Debian package: its files and fields, its desktop entry, lintian, and a real install with dpkg:
// the game starts from its menu entry's Exec line (a fake browser on PATH gets the page), then the
// package is removed again so the machine is left as it was.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const { ROOT, DIST, GAME, version, missing, inPrivateNetwork, rerunInPrivateNetwork, request, waitFor, pingOk } = require('./kit');

const NAME = 'voq-the-game';
const DEB = path.join(DIST, `${NAME}_${version()}_${spawnSync('dpkg', ['--print-architecture'], { encoding: 'utf8' }).stdout.trim()}.deb`);
const ICON_SIZES = [16, 32, 48, 64, 256, 512];
const SITE = spawnSync(process.execPath, [path.join(ROOT, 'scripts', 'web.mjs'), '--site-of'], { encoding: 'utf8' }).stdout.trim();
const why = missing([DEB]) || (process.getuid() !== 0 ? 'installing a package needs root' : false);
// the run inside the private network namespace only installs; the rest was checked outside
const offline = process.env.VOQ_NET_ONLY === '1' ? 'checked by the run outside the namespace' : why;

const run = (cmd, args, opts = {}) => spawnSync(cmd, args, { encoding: 'utf8', maxBuffer: 64 << 20, ...opts });

// dpkg, once no other package manager (an apt-get of another job) holds the front-end lock; holding it
// ourselves keeps apt away until dpkg is done
const LOCKED = 'import fcntl,os,subprocess,sys\nf=open("/var/lib/dpkg/lock-frontend","w")\nfcntl.lockf(f,fcntl.LOCK_EX)\n' +
  'os.environ["DPKG_FRONTEND_LOCKED"]="1"\nsys.exit(subprocess.call(sys.argv[1:]))';
const dpkg = (...args) => run('python3', ['-c', LOCKED, 'dpkg', ...args], { timeout: 600000 });
const isInstalled = () => /install ok installed/.test(run('dpkg-query', ['-W', '-f=${Status}', NAME]).stdout);

function desktopEntry(text) {
  const out = {};
  for (const line of text.split('\n')) {
    const m = /^([A-Za-z]+)=(.*)$/.exec(line);
    if (m) out[m[1]] = m[2];
  }
  return out;
}

test('the package holds the launcher, its menu entry, icons, copyright and changelog', { skip: offline }, () => {
  const list = run('dpkg-deb', ['-c', DEB]);
  assert.equal(list.status, 0, list.stderr);
  const entries = new Map();
  for (const line of list.stdout.trim().split('\n')) {
    const f = line.split(/\s+/);
    entries.set(f.slice(5).join(' ').replace(/^\.\//, '/'), { mode: f[0], owner: f[1] });
  }
  const want = [
    [`/usr/games/${NAME}`, '-rwxr-xr-x'],
    [`/usr/share/applications/${NAME}.desktop`, '-rw-r--r--'],
    [`/usr/share/doc/${NAME}/copyright`, '-rw-r--r--'],
    [`/usr/share/doc/${NAME}/changelog.gz`, '-rw-r--r--'],
    [`/usr/share/man/man6/${NAME}.6.gz`, '-rw-r--r--'],
    ...ICON_SIZES.map((s) => [`/usr/share/icons/hicolor/${s}x${s}/apps/${NAME}.png`, '-rw-r--r--']),
  ];
  for (const [f, mode] of want) {
    assert.ok(entries.has(f), f + ' is in the package');
    assert.equal(entries.get(f).mode, mode, f);
  }
  for (const [f, e] of entries) assert.equal(e.owner, 'root/root', f);
  // nothing but the launcher outside /usr/share
  assert.deepEqual([...entries.keys()].filter((f) => !f.endsWith('/') && !f.startsWith('/usr/share/')), [`/usr/games/${NAME}`]);

  const field = (name) => run('dpkg-deb', ['-f', DEB, name]).stdout.trim();
  assert.equal(field('Package'), NAME);
  assert.equal(field('Version'), version());
  assert.equal(field('Section'), 'games');
  assert.match(field('Depends'), /\blibc6 \(>= [\d.]+\)/);
  assert.match(field('Depends'), /\blibstdc\+\+6\b/);
  // the site the release was made for (scripts/package's VOQ_SITE, here its default)
  assert.equal(field('Homepage'), SITE);

  // each icon is the size its folder says
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-deb-'));
  try {
    assert.equal(run('dpkg-deb', ['-x', DEB, dir]).status, 0);
    for (const s of ICON_SIZES) {
      const png = fs.readFileSync(path.join(dir, `usr/share/icons/hicolor/${s}x${s}/apps/${NAME}.png`));
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [s, s], `${s}x${s} icon`);
    }
    const copyright = fs.readFileSync(path.join(dir, `usr/share/doc/${NAME}/copyright`), 'utf8');
    assert.match(copyright, /License: OFL-1\.1\n SIL OPEN FONT LICENSE|License: OFL-1\.1\n Copyright/);
    assert.match(copyright, new RegExp(`^Source: ${SITE.replace(/[.]/g, '\\.')}$`, 'm'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('the desktop entry passes desktop-file-validate and names the packaged launcher and icon', { skip: offline }, () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-deb-'));
  try {
    assert.equal(run('dpkg-deb', ['-x', DEB, dir]).status, 0);
    const file = path.join(dir, `usr/share/applications/${NAME}.desktop`);
    const v = run('desktop-file-validate', [file]);
    assert.equal(v.status, 0, v.stdout + v.stderr);
    assert.equal((v.stdout + v.stderr).trim(), '', 'no hints or warnings');
    const e = desktopEntry(fs.readFileSync(file, 'utf8'));
    assert.equal(e.Type, 'Application');
    assert.equal(e.Name, 'VOQ The Game');
    assert.equal(e.Terminal, 'false');
    assert.match(e.Categories, /(^|;)Game;/);
    assert.ok(fs.existsSync(path.join(dir, e.Exec.split(' ')[0])), 'Exec names the packaged launcher: ' + e.Exec);
    assert.ok(fs.existsSync(path.join(dir, `usr/share/icons/hicolor/256x256/apps/${e.Icon}.png`)), 'Icon names the packaged icons');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('lintian finds no errors in the package', { skip: offline, timeout: 600000 }, () => {
  const r = run('lintian', ['--fail-on', 'error', '--tag-display-limit', '0', DEB], { timeout: 600000 });
  assert.equal(r.status, 0, r.stdout + r.stderr);
  assert.doesNotMatch(r.stdout, /^E: /m);
});

if (!why && !inPrivateNetwork()) {
  test('installed with dpkg (run again in a private network namespace)', { timeout: 900000 }, () => {
    const r = rerunInPrivateNetwork(__filename);
    assert.ok(r.status === 0 && r.passed > 0 && r.failed === 0, 'the run in a private network namespace failed (report above)');
  });
} else {
  test('installed with dpkg, the menu entry starts the game; dpkg -r removes it again', { skip: why, timeout: 900000 }, async () => {
    assert.ok(!isInstalled(), `${NAME} is already installed on this machine: remove it first (dpkg -r ${NAME})`);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-deb-'));
    let game = null;
    try {
      const r = dpkg('-i', DEB);
      assert.equal(r.status, 0, r.stdout + r.stderr);
      assert.ok(isInstalled());
      const e = desktopEntry(fs.readFileSync(`/usr/share/applications/${NAME}.desktop`, 'utf8'));
      assert.ok(fs.existsSync(`/usr/share/icons/hicolor/48x48/apps/${e.Icon}.png`));

      // a fake browser first on PATH, as the launcher's own tests do; it records its arguments and stays
      const bin = path.join(dir, 'bin');
      fs.mkdirSync(bin);
      const log = path.join(dir, 'browser.log');
      fs.writeFileSync(path.join(bin, 'chromium'), `#!/bin/sh\nprintf '%s\\n' "$@" > ${log}.tmp && mv ${log}.tmp ${log}\nexec sleep 600\n`, { mode: 0o755 });
      const home = path.join(dir, 'home');
      // the menu runs Exec as it stands (no field codes in it)
      assert.doesNotMatch(e.Exec, /%[fFuUick]/);
      game = spawn('/bin/sh', ['-c', 'exec ' + e.Exec], {
        env: { PATH: `${bin}:/usr/bin:/bin`, HOME: home }, stdio: 'ignore', detached: true,
      });
      const ping = await waitFor('the packaged game to answer /__ping', pingOk, 60000);
      assert.match(ping.headers['x-voq'] || '', /^\d{10}$/);
      const args = (await waitFor('the browser to be started', () => fs.existsSync(log) && fs.readFileSync(log, 'utf8'))).trim().split('\n');
      assert.ok(args.includes('--app=http://127.0.0.1:47321/'), args.join(' '));
      assert.ok(args.includes(`--user-data-dir=${home}/.local/share/VOQTheGame/window`), args.join(' '));
      const page = await request('GET', '/');
      assert.equal(page && page.status, 200);
      assert.ok(page.body.equals(fs.readFileSync(path.join(GAME, 'index.html'))), 'serves the embedded page');
    } finally {
      if (game) {
        try { process.kill(-game.pid, 'SIGKILL'); } catch (err) { /* gone */ }
      }
      const r = dpkg('-r', NAME);
      fs.rmSync(dir, { recursive: true, force: true });
      assert.equal(r.status, 0, r.stdout + r.stderr);
      assert.ok(!isInstalled(), 'removed again');
      assert.ok(!fs.existsSync(`/usr/games/${NAME}`) && !fs.existsSync(`/usr/share/applications/${NAME}.desktop`));
    }
  });
}
