'use strict';
// The Windows installer under wine, in a fresh prefix: a silent install puts the program, its
// uninstaller and the shortcuts in the user's folders and registers it in the list of programs; the
// installed program serves the game; an upgrade over a running older version closes it and replaces it
// in place; two installers at once leave one whole install; the uninstall entry's quiet command,
// run as Windows runs it, closes the running game and returns only once the install is removed,
// leaving nothing behind (not in the temp folder either) but the saved progress.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { ROOT, DIST, GAME, WINE, Prefix, version, missing, inPrivateNetwork, rerunInPrivateNetwork, request, waitFor } = require('./kit');

const SETUP = path.join(DIST, 'VOQ_TheGame_Setup.exe');
const EXE = path.join(ROOT, 'build-windows', 'bin', 'VOQTheGame.exe');
const ICON = path.join(ROOT, 'build', 'winres', 'voq.ico');
// the installer's pictures and licence text, as scripts/package made them for the release
const PAGES = path.join(ROOT, 'build', 'package', 'windows');
const PAGE_FILES = { WIZARD: 'wizard.bmp', HEADER: 'header.bmp', LICENCE: 'licence.txt' };
const UNINSTALL_KEY = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VOQTheGame';
// the site the release was made for (scripts/package's default), and another one for an older release
const SITE = spawnSync(process.execPath, [path.join(ROOT, 'scripts', 'web.mjs'), '--site-of'], { encoding: 'utf8' }).stdout.trim();
const OLD_SITE = 'https://games.example.org/voq/';

const why = missing([SETUP, EXE, ICON, ...Object.values(PAGE_FILES).map((f) => path.join(PAGES, f))]) ||
  (WINE ? false : 'wine64 is not installed (Debian package wine64)');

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
      const pages = Object.entries(PAGE_FILES).map(([k, f]) => `-D${k}=${path.join(PAGES, f)}`);
      const mk = spawnSync('makensis', ['-V2', '-DVERSION=0.9.0', `-DEXE=${oldExe}`, `-DICON=${ICON}`, `-DHOMEPAGE=${OLD_SITE}`, ...pages,
        `-DOUT=${oldSetup}`, path.join(ROOT, 'packaging', 'windows', 'installer.nsi')], { encoding: 'utf8' });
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
        assert.equal(reg.URLInfoAbout, OLD_SITE, 'the site that release was made for');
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
        // the uninstall commands run the uninstaller in place (_?=, last and unquoted), so they wait for it
        assert.deepEqual(
          [reg.DisplayName, reg.DisplayVersion, reg.DisplayIcon, reg.Publisher, reg.URLInfoAbout, reg.InstallLocation, reg.UninstallString, reg.QuietUninstallString],
          ['VOQ The Game', version(), win + '\\VOQTheGame.exe,0', 'VOQ The Game makers', SITE, win,
            `"${win}\\Uninstall.exe" _?=${win}`, `"${win}\\Uninstall.exe" /S _?=${win}`]);
        assert.ok(fs.existsSync(pfx.startMenu) && fs.existsSync(pfx.desktop));
      });

      await t.test('the quiet uninstall command returns once the game is closed and the install removed; nothing is left behind', async () => {
        const { game } = await pfx.startGame();
        const quiet = pfx.registry(UNINSTALL_KEY).QuietUninstallString;
        const tempBefore = fs.readdirSync(pfx.temp);
        assert.equal(pfx.commandLine(quiet), 0);
        // right after the command: the game, its shortcuts and its entry are gone
        assert.ok(!fs.existsSync(path.join(pfx.programDir, 'VOQTheGame.exe')), 'the program is removed before the command returns');
        assert.ok(!fs.existsSync(pfx.startMenu) && !fs.existsSync(pfx.desktop), 'the shortcuts are removed before the command returns');
        assert.equal(pfx.registry(UNINSTALL_KEY), null, 'the uninstall entry is removed before the command returns');
        await waitFor('the game to be closed', () => game.ended, 30000);
        // Windows lets the running uninstaller move its own file out of the folder, so the folder goes
        // at once; wine refuses that, and the file goes a moment after the uninstaller ends
        await waitFor('the uninstaller\'s own file and the folder to be gone', () => !fs.existsSync(pfx.programDir), 60000);
        // nothing new in the temp folder: no copy of the uninstaller, no helper left
        await waitFor('the temp folder as it was', () => fs.readdirSync(pfx.temp).every((f) => tempBefore.includes(f)), 60000);
        assert.equal(fs.readFileSync(path.join(pfx.profile, 'progress.marker'), 'utf8'), 'saved');
      });
    } finally {
      pfx.close();
    }
  });
}
