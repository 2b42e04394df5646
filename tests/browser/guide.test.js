'use strict';
// The picture guide in Chromium: every card in each device view, in English and Persian; SUPPORT
// THE GAME in the launcher's window reaching the launcher's link route.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { startGame, available, TEST_LIMIT, waitFor, LIMIT } = require('./harness');

const why = available() || false;
let game = null;
test.before(async () => { if (!why) game = await startGame({ browserLife: 900 }); });
test.after(async () => { if (game) await game.close(); });

const noErrors = (page) => assert.deepEqual(game.messages(page).filter((m) => m.type === 'pageerror'), []);

for (const lang of ['en', 'fa']) {
  test(`the guide in every view (${lang}): ten drawn cards with their controls`, { skip: why, timeout: TEST_LIMIT }, async () => {
    const page = await game.open({ waitTitle: true, viewport: { width: 1280, height: 720 }, storage: { voq_lang: lang } });
    await page.evaluate(() => document.fonts.ready);
    for (const view of ['keys', 'pad', 'touch']) {
      await page.evaluate((v) => UI.help(UI.title, v), view);
      // the cards have been drawn at least twice
      await page.waitForFunction(() => {
        const cv = document.querySelectorAll('#ui .gcard canvas');
        if (cv.length !== 10) return false;
        return [...cv].every((c) => {
          const d = c.getContext('2d').getImageData(0, 0, 160, 120).data;
          let lit = 0;
          for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 200) lit++;
          return lit > 40;
        });
      }, null, { polling: 100 });
      await game.settled(page);
      await game.shot(page, `guide-${lang}-${view}`);
      const kinds = await page.evaluate(() => [...document.querySelectorAll('#ui .gkeys')].map((k) => ({
        kbd: k.querySelectorAll('kbd').length, badge: k.querySelectorAll('.psg, .psb').length, icon: k.querySelectorAll('.gic').length,
      })));
      const hit = kinds[2];
      if (view === 'keys') assert.ok(hit.kbd >= 1, JSON.stringify(hit));
      if (view === 'pad') assert.ok(hit.badge >= 1, JSON.stringify(hit));
      if (view === 'touch') assert.ok(hit.icon >= 1, JSON.stringify(hit));
    }
    noErrors(page);
    await page.context().close();
  });
}

test('SUPPORT in the launcher window asks the launcher, which hands the support page to the system', { skip: why, timeout: TEST_LIMIT }, async () => {
  // the launcher hands links to xdg-open: a stand-in on its PATH records them, whole (written
  // beside and renamed, so the file never exists empty: a busy machine caught it between the two)
  const opened = path.join(game.tmp, 'opened');
  fs.writeFileSync(path.join(game.tmp, 'bin', 'xdg-open'),
    `#!/bin/sh\nprintf '%s\\n' "$@" > '${opened}.part'\nmv '${opened}.part' '${opened}'\n`, { mode: 0o755 });
  const page = await game.open({ waitTitle: true });
  const support = await game.get(page, 'SITE.support');
  await page.evaluate(() => UI.support());
  await page.waitForFunction(() => {
    const t = document.getElementById('toast');
    return t && /OPENING THE SUPPORT PAGE/.test(t.textContent);
  });
  await waitFor(() => fs.existsSync(opened), LIMIT, 'the launcher to hand the link on');
  assert.equal(fs.readFileSync(opened, 'utf8').trim(), support);
  assert.equal(await game.get(page, 'G.mode'), 'title', 'the game stays where it is');
  noErrors(page);
  await page.context().close();
});
