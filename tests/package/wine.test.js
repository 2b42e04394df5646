'use strict';
// The Windows installer under wine, in a fresh prefix: a silent install puts the program, its
// uninstaller and the shortcuts in the user's folders and registers it in the list of programs; the
// installed program serves the game; an upgrade over a running older version closes it and replaces it
// in place; two installers at once leave one whole install; a silent uninstall of the running game
// closes it, removes what the installer made and keeps the saved progress.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const { ROOT, DIST, GAME, version, missing, inPrivateNetwork, rerunInPrivateNetwork, request, waitFor, pingOk } = require('./kit');

const SETUP = path.join(DIST, 'VOQ_TheGame_Setup.exe');
const EXE = path.join(ROOT, 'build-windows', 'bin', 'VOQTheGame.exe');
const ICON = path.join(ROOT, 'build', 'winres', 'voq.ico');
const WINE = ['/usr/bin/wine64', '/usr/lib/wine/wine64'].find((p) => fs.existsSync(p));
const UNINSTALL_KEY = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VOQTheGame';

const why = missing([SETUP, EXE, ICON]) || (WINE ? false : 'wine64 is not installed (Debian package wine64)');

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

function installed(pfx) {
  return fs.existsSync(path.join(pfx.programDir, 'VOQTheGame.exe')) && fs.existsSync(path.join(pfx.programDir, 'Uninstall.exe'));
}

if (!why && !inPrivateNetwork()) {
  test('the installer under wine (run again in a private network namespace)', { timeout: 900000 }, () => {
    const r = rerunInPrivateNetwork(__filename);
    assert.ok(r.status === 0 && r.passed > 0 && r.failed === 0, 'the run in a private network namespace failed (report above)');
  });
} else {
  test('installer under wine: install, upgrade over a running game, two at once, uninstall keeps progress', { skip: why, timeout: 900000 }, async (t) => {
    const pfx = new Prefix();
    try {
      // an older release of the same program: another version, other bytes
      const oldExe = path.join(pfx.dir, 'old', 'VOQTheGame.exe');
      fs.mkdirSync(path.dirname(oldExe));
      fs.writeFileSync(oldExe, Buffer.concat([fs.readFileSync(EXE), Buffer.from('an older build')]));
      const oldSetup = path.join(pfx.dir, 'old', 'VOQ_TheGame_Setup.exe');
      const mk = spawnSync('makensis', ['-V2', '-DVERSION=0.9.0', `-DEXE=${oldExe}`, `-DICON=${ICON}`, `-DOUT=${oldSetup}`,
        path.join(ROOT, 'packaging', 'windows', 'installer.nsi')], { encoding: 'utf8' });
      assert.equal(mk.status, 0, mk.stdout + mk.stderr);

      await t.test('a silent install goes to the user\'s folders, with shortcuts and an uninstall entry', () => {
        const r = pfx.run([oldSetup, '/S']);
        assert.equal(r.status, 0, r.stderr);
        assert.ok(installed(pfx), 'program and uninstaller in ' + pfx.programDir);
        assert.ok(fs.readFileSync(path.join(pfx.programDir, 'VOQTheGame.exe')).equals(fs.readFileSync(oldExe)));
        assert.ok(fs.existsSync(pfx.startMenu), 'Start-menu shortcut');
        assert.ok(fs.existsSync(pfx.desktop), 'desktop shortcut');
        const reg = pfx.registry(UNINSTALL_KEY);
        assert.ok(reg, 'uninstall entry under HKCU');
        assert.equal(reg.DisplayVersion, '0.9.0');
      });

      let oldGame;
      await t.test('the installed program serves the game', async () => {
        const { game, ping } = await pfx.startGame();
        oldGame = game;
        assert.match(ping.headers['x-voq'] || '', /^\d{10}$/);
        const page = await request('GET', '/');
        assert.equal(page && page.status, 200);
        assert.ok(page.body.equals(fs.readFileSync(path.join(GAME, 'index.html'))), 'serves the embedded page');
        // the window's browser profile, where the page keeps the saved progress
        await waitFor('the window profile folder', () => fs.existsSync(pfx.profile));
        fs.writeFileSync(path.join(pfx.profile, 'progress.marker'), 'saved');
      });

      await t.test('two installers at once over the running older version: it is closed and replaced in place', async () => {
        const codes = await Promise.all([pfx.runAsync([SETUP, '/S']), pfx.runAsync([SETUP, '/S'])]);
        // 2: the other installer was running and this one stepped back
        for (const c of codes) assert.ok(c === 0 || c === 2, 'installer exit codes ' + codes);
        assert.ok(codes.includes(0), 'one installer finished: ' + codes);
        await waitFor('the older game to be closed', () => oldGame.ended, 30000);
        assert.ok(installed(pfx));
        assert.ok(fs.readFileSync(path.join(pfx.programDir, 'VOQTheGame.exe')).equals(fs.readFileSync(EXE)), 'the new program replaced the old');
        assert.deepEqual(fs.readdirSync(path.dirname(pfx.programDir)), ['VOQ The Game'], 'one program folder');
        const reg = pfx.registry(UNINSTALL_KEY);
        const win = 'C:\\users\\' + os.userInfo().username + '\\AppData\\Local\\Programs\\VOQ The Game';
        assert.deepEqual(
          [reg.DisplayName, reg.DisplayVersion, reg.DisplayIcon, reg.Publisher, reg.InstallLocation, reg.UninstallString, reg.QuietUninstallString],
          ['VOQ The Game', version(), win + '\\VOQTheGame.exe,0', 'VOQ The Game makers', win, `"${win}\\Uninstall.exe"`, `"${win}\\Uninstall.exe" /S`]);
        assert.ok(fs.existsSync(pfx.startMenu) && fs.existsSync(pfx.desktop));
      });

      await t.test('a silent uninstall while the game runs closes it, removes the install and keeps the saved progress', async () => {
        const { game } = await pfx.startGame();
        const r = pfx.run([path.join(pfx.programDir, 'Uninstall.exe'), '/S']);
        assert.equal(r.status, 0, r.stderr);
        // the uninstaller finishes from a copy of itself in the temp folder
        await waitFor('the uninstall to finish', () => !fs.existsSync(pfx.programDir) && !fs.existsSync(pfx.startMenu), 60000);
        await waitFor('the game to be closed', () => game.ended, 30000);
        assert.ok(!fs.existsSync(pfx.desktop), 'desktop shortcut removed');
        assert.equal(pfx.registry(UNINSTALL_KEY), null, 'uninstall entry removed');
        assert.equal(fs.readFileSync(path.join(pfx.profile, 'progress.marker'), 'utf8'), 'saved');
      });
    } finally {
      pfx.close();
    }
  });
}
