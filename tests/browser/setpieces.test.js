'use strict';
// Set pieces in Chromium: the hospital's power failure at the boss wave (before, during, after) and
// the graveyard boss in the rain with a lightning flash, as screenshots to look at.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, TEST_LIMIT } = require('./harness');

const why = available() || false;
const pageErrors = (page) => game.messages(page).filter((m) => (m.type === 'pageerror' || m.type === 'error') && !/Failed to load resource/.test(m.text));
let game = null;
test.before(async () => { if (!why) game = await startGame({ browserLife: 120 }); });
test.after(async () => { if (game) await game.close(); });

// Two drawn frames after the last change (the loop is held, so steps do not count).
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));

// Runs in the page: stage si with the loop held, the hero standing just before the boss wave's mark.
function toBossMark(si) {
  const { G, WD } = window;
  G.speed = 0;
  const st = WD.stage, boss = st.waves.length - 1;
  const p = WD.player;
  p.set('idle');
  p.z = 0;
  p.invul = 1e9;
  WD.waveIdx = boss;
  WD.camX = st.waves[boss].at - 5;
  p.x = WD.camX + 400;
  p.y = 450;
  return { si, at: st.waves[boss].at };
}
// Runs in the page: n steps, then the hero walks on so the boss wave locks when lock is set.
function steps({ n, lock }) {
  const { GAME, WD } = window;
  if (lock) WD.player.x = WD.camX + 500;
  for (let i = 0; i < n; i++) {
    GAME.dbg.step();
    WD.player.hp = WD.player.maxHp;
    WD.player.invul = 1e9;
  }
  const L = WD.lamps.map((l) => ({ on: l.on, lvl: l.lvl, brk: l.brk, broken: l.broken }));
  return { lock: WD.lock, lamps: L, dark: WD.dark, stripOff: WD.stripOff, rain: WD.rain && { k: WD.rain.k, drops: WD.rain.drops.length }, flashT: WD.flashT, mode: window.G.mode };
}

// One page for both cases, each starting on the title.
async function playStage(si) {
  const page = await game.shared();
  await game.toTitle(page);
  await page.evaluate((i) => window.GAME.newGame(i), si);
  await game.waitMode(page, 'play');
  await page.evaluate(toBossMark, si);
  return page;
}

test('the hospital power failure: lamps lit, stuttering, broken and dangling in a darkened room', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await playStage(0);
  let s = await page.evaluate(steps, { n: 40 });
  assert.equal(s.lock, false);
  assert.equal(s.dark, 0);
  await page.evaluate(() => { for (const l of window.WD.lamps) { l.on = 1; l.lvl = 1; l.seq = []; l.next = 999; } });
  await frames(page);
  await game.shot(page, 'setpieces-hospital-before');
  s = await page.evaluate(steps, { n: 1, lock: true });
  assert.ok(s.lock);
  // the visible lamp mid-stutter (over-bright), the boss on its way
  s = await page.evaluate(steps, { n: 28 });
  assert.ok(s.lamps.every((l) => l.brk > 0 && !l.broken), JSON.stringify(s));
  await page.evaluate(steps, { n: 0 });
  await frames(page);
  await game.shot(page, 'setpieces-hospital-during');
  s = await page.evaluate(steps, { n: 120 });
  assert.ok(s.lamps.every((l) => l.broken), JSON.stringify(s));
  assert.deepEqual([s.dark, s.stripOff], [1, 1]);
  await frames(page);
  await game.shot(page, 'setpieces-hospital-after');
  assert.deepEqual(pageErrors(page), []);
});

test('the graveyard boss in the rain, with a lightning flash', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await playStage(1);
  let s = await page.evaluate(steps, { n: 1, lock: true });
  assert.ok(s.lock && s.rain);
  s = await page.evaluate(steps, { n: 200 });
  assert.equal(s.rain.k, 1);
  assert.ok(s.rain.drops > 200, JSON.stringify(s.rain));
  await page.evaluate(() => { window.WD.rain.bolt = 999; window.WD.flashT = 0; });
  await frames(page);
  await game.shot(page, 'setpieces-graveyard-rain');
  await page.evaluate(() => { window.WD.rain.bolt = 1; });
  s = await page.evaluate(steps, { n: 1 });
  assert.ok(s.flashT > 0);
  await frames(page);
  await game.shot(page, 'setpieces-graveyard-lightning');
  assert.deepEqual(pageErrors(page), []);
});
