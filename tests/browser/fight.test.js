'use strict';
// Stage 1 in Chromium: the bed intro, the waves, the boss and the clear, with scripted input;
// and a screenshot of a busy fight.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, seededRandom, TEST_LIMIT } = require('./harness');

const why = available() || false;
// script errors only: pictures the tree does not have yet are tolerated by the game (a 404 each)
const pageErrors = (page) => game.messages(page).filter((m) => (m.type === 'pageerror' || m.type === 'error') && !/Failed to load resource/.test(m.text));
let game = null;
test.before(async () => { if (!why) game = await startGame({ browserLife: 120 }); });
test.after(async () => { if (game) await game.close(); });

// Runs in the page: a fighter bot that walks to the nearest enemy, lines up and attacks, driving
// the fight keys of the input service; n steps with the loop held (G.speed 0).
function botSteps(n) {
  const I = window.Input, D = window.GAME.dbg, WD = window.WD;
  const keys = ['left', 'right', 'up', 'down', 'attack'];
  const out = { bosses: [], warnings: 0, waves: new Set() };
  for (let i = 0; i < n; i++) {
    const p = WD.player;
    for (const k of keys) I.kb[k] = false;
    if (p && window.G.mode === 'play') {
      const foes = WD.ents.filter((e) => e.team === 'enemy' && !e.dead && !e.isProj && e.hittable !== false);
      if (!foes.length) I.kb.right = true;
      else {
        foes.sort((a, b) => Math.abs(a.x - p.x) - Math.abs(b.x - p.x));
        const e = foes[0], dx = e.x - p.x, dy = e.y - p.y;
        if (Math.abs(dy) > 8) I.kb[dy > 0 ? 'down' : 'up'] = true;
        if (Math.abs(dx) > 110) I.kb[dx > 0 ? 'right' : 'left'] = true;
        else if (p.face !== Math.sign(dx) && p.state !== 'attack') I.kb[dx > 0 ? 'right' : 'left'] = true;
        else if ((WD.stageT & 3) === 0) I.kb.attack = true;
      }
    }
    D.step();
    if (WD.boss && !out.bosses.includes(WD.boss.type)) out.bosses.push(WD.boss.type);
    if (WD.msg && WD.msg.text === 'WARNING' && WD.msg.t === 119) out.warnings++;
    out.waves.add(WD.waveIdx);
    if (window.G.mode !== 'play' || WD.clearT >= 170) break;
  }
  for (const k of keys) I.kb[k] = false;
  return { bosses: out.bosses, warnings: out.warnings, waves: [...out.waves], mode: window.G.mode, clearT: WD.clearT, stageT: WD.stageT, camX: WD.camX, hp: WD.player && WD.player.hp };
}

// One page for both cases, each starting on the title.
async function fresh(seed) {
  const page = await game.shared();
  await game.toTitle(page);
  if (seed != null) await page.evaluate(seededRandom(seed));
  return page;
}

test('stage 1 from the bed intro through the waves to its boss and the clear', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await fresh(99);
  await page.evaluate(() => { window.GAME.newGame(0); });
  await game.waitMode(page, 'play');
  const intro = await game.get(page, '({ state: WD.player.state, bed: WD.bedShown, si: G.si, lives: G.lives })');
  assert.deepEqual(intro, { state: 'intro', bed: true, si: 0, lives: 4 });
  // the intro runs on the real loop; a real key press after its first 20 steps skips it
  await page.waitForFunction(() => window.WD.stageT > 40);
  assert.equal(await game.get(page, 'WD.player.state'), 'intro');
  await game.press(page, 'KeyJ', 80);
  await page.waitForFunction(() => window.WD.player.state !== 'intro');
  assert.deepEqual(await game.get(page, '[Math.round(WD.player.x), Math.round(WD.player.y)]'), [437, 443]);
  // the rest with the loop held, stepped by the bot
  await page.evaluate(() => { window.G.speed = 0; });
  const all = { bosses: [], warnings: 0, waves: new Set() };
  let r = null;
  for (let k = 0; k < 12; k++) {
    r = await page.evaluate(botSteps, 1500);
    for (const b of r.bosses) if (!all.bosses.includes(b)) all.bosses.push(b);
    all.warnings += r.warnings;
    for (const w of r.waves) all.waves.add(w);
    if (r.mode !== 'play' || r.clearT >= 170) break;
  }
  assert.deepEqual(all.bosses, ['kalehpook']);
  assert.equal(all.warnings, 1);
  assert.deepEqual([...all.waves].sort(), [0, 1, 2, 3]);
  assert.ok(r.clearT >= 170, JSON.stringify(r));
  const ui = await game.get(page, 'typeof UI === "object" && typeof UI.stageClear === "function"');
  if (ui) assert.equal(r.mode, 'clear');
  const errors = pageErrors(page);
  assert.deepEqual(errors, []);
});

test('a busy fight draws (screenshot)', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await fresh();
  await page.evaluate(() => window.GAME.newGame(0));
  await game.waitMode(page, 'play');
  await page.evaluate(() => {
    const { GAME, WD, G } = window;
    G.speed = 0;
    const p = WD.player;
    p.set('idle');
    p.x = 1600;
    p.y = 445;
    WD.camX = 1240;
    WD.waveIdx = 3;
    for (let i = 0; i < 4; i++) GAME.dbg.step();
    for (const [t, x, y] of [['zA', 1420, 430], ['zB', 1760, 450], ['zC', 1850, 420], ['zD', 1500, 465], ['kalehpook', 1980, 440]]) {
      const e = GAME.dbg.spawnEnemy(t, 1);
      e.x = x;
      e.y = y;
      e.set('chase');
      if (t === 'kalehpook') WD.boss = e;
    }
    WD.ents.push(new GAME.dbg.Orb(1700, 440, -1, 10, null));
    WD.ents.push(new GAME.dbg.Bullet(1300, 446, 1, 9));
    GAME.dbg.spawnItem(1400, 460, 'med');
    p.startAtk('sword');
    for (let i = 0; i < 9; i++) GAME.dbg.step();
    G.hitstop = 0;
    WD.lastEnemy = WD.ents.find((e) => e.type === 'zB');
    WD.lastEnemyT = 100;
  });
  await game.drawn(page);
  const file = await game.shot(page, 'fight-busy');
  const state = await game.get(page, '({ ents: WD.ents.length, parts: WD.parts.length, fx: WD.fx.length, boss: WD.boss && WD.boss.type, mode: G.mode })');
  assert.ok(state.ents >= 8, JSON.stringify(state));
  assert.equal(state.mode, 'play');
  const errors = pageErrors(page);
  assert.deepEqual(errors, []);
  assert.ok(file);
});
