'use strict';
// Menus sized against the game box: at every window shape the title menu stays inside the box and
// clear of the logo, the hero and the shadow, in English and in Persian (seven buttons, two columns).
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, TEST_LIMIT } = require('./harness');

const why = available() || false;
let game = null;
test.before(async () => { if (!why) game = await startGame({ browserLife: 900 }); });
test.after(async () => { if (game) await game.close(); });

const SIZES = [[700, 900], [1280, 720], [1920, 1080], [800, 600], [2560, 1080]];
// in game pixels (960 x 540): the bottom of "THE GAME"; the inner edges of the hero's and the
// shadow's drawn bodies (their frames are wider than the figures)
const LOGO_BOTTOM = 250;
const HERO_RIGHT = 245, SHADOW_LEFT = 715;

for (const lang of ['en', 'fa']) {
  test(`the title menu fits its game box at every window shape (${lang})`, { skip: why, timeout: TEST_LIMIT }, async () => {
    const faults = [];
    // one page, the window taken through every shape (the fit follows each resize)
    const page = await game.open({
      waitTitle: true, viewport: { width: SIZES[0][0], height: SIZES[0][1] },
      // a returning player with the run open: the most buttons the title shows
      storage: { voq_lang: lang, voq_save: JSON.stringify({ v: 5, u: 5, b: 9000, e: 1, es: 1 }) },
    });
    await page.evaluate(() => document.fonts.ready);
    for (const [w, h] of SIZES) {
      await page.setViewportSize({ width: w, height: h });
      await game.fitted(page);
      await game.settled(page);
      const r = await page.evaluate(() => {
        const box = document.getElementById('stage').getBoundingClientRect();
        const k = 960 / box.width;
        const btns = [...document.querySelectorAll('#ui .menu .btn')].map((b) => {
          const e = b.getBoundingClientRect();
          return { id: b.id, x0: (e.left - box.left) * k, x1: (e.right - box.left) * k, y0: (e.top - box.top) * k, y1: (e.bottom - box.top) * k };
        });
        return { btns, boxH: box.height };
      });
      await game.shot(page, `layout-title-${lang}-${w}x${h}`);
      const where = `${lang} ${w}x${h}`;
      if (r.btns.length < 5) faults.push(`${where}: ${r.btns.length} buttons`);
      const at = (b) => `${where}: ${b.id} ${[b.x0, b.y0, b.x1, b.y1].map(Math.round).join(',')}`;
      for (const b of r.btns) {
        if (b.x0 < 0 || b.x1 > 960 || b.y0 < 0 || b.y1 > 540) faults.push(at(b) + ' leaves the box');
        if (b.y0 < LOGO_BOTTOM) faults.push(at(b) + ' covers the logo');
        if (b.x0 < HERO_RIGHT || b.x1 > SHADOW_LEFT) faults.push(at(b) + ' runs over the hero or the shadow');
      }
    }
    await page.context().close();
    assert.deepEqual(faults, []);
  });
}

test('the Persian loading label reads right to left, so its dots end the line', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await game.open({
    storage: { voq_lang: 'fa' },
    // the label is gone once loading ends: read its direction as soon as the page turns Persian
    init: () => {
      new MutationObserver((_, obs) => {
        const l = document.getElementById('loading');
        if (!document.body || !document.body.classList.contains('lang-fa') || !l) return;
        window.__loadingDir = getComputedStyle(l).direction;
        window.__loadingText = l.textContent;
        obs.disconnect();
      }).observe(document, { subtree: true, childList: true, attributes: true });
    },
  });
  await game.waitMode(page, 'title');
  assert.equal(await game.get(page, 'window.__loadingDir'), 'rtl');
  assert.match(await game.get(page, 'window.__loadingText'), /[\u0600-\u06ff]/);
  await page.context().close();
});
