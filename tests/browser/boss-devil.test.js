'use strict';
// The hell boss in Chromium: a scripted fighter beats the devil on NORMAL; screenshots of the wake,
// a hand erupting, a skull in flight and the crumble; after the crumble nothing of the statue is left.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, seededRandom, TEST_LIMIT } = require('./harness');

const why = available() || false;
const pageErrors = (page) => game.messages(page).filter((m) => (m.type === 'pageerror' || m.type === 'error') && !/Failed to load resource/.test(m.text));
let game = null;
test.before(async () => { if (!why) game = await startGame({ browserLife: 180 }); });
test.after(async () => { if (game) await game.close(); });

// the same fight on every run
const seed = seededRandom(4242);

// One page for every case: each starts on the title.
async function fresh() {
  const page = await game.shared();
  await game.toTitle(page);
  return page;
}

// The hell stage through its stage card, then the loop held, the page's random source seeded and (in
// the page) the camera at the boss wave's mark.
async function toBoss(page) {
  await page.evaluate(() => window.GAME.newGame(2));
  await game.heldPlay(page, seed);
  return page.evaluate(bossWave);
}
function bossWave() {
  const { GAME, WD } = window;
  const p = WD.player;
  p.set('idle');
  p.z = 0;
  p.x = 1500;
  p.y = 420;
  WD.camX = 1190;
  WD.waveIdx = WD.stage.waves.length - 1;
  for (let i = 0; i < 40 && !WD.boss; i++) GAME.dbg.step();
  return !!WD.boss && WD.boss.type;
}

// Runs in the page: a fighter that walks up to the nearest hand or shade and zaps it, and steps
// out of the circle of a falling skull; n steps at most.
function botSteps(n) {
  const I = window.Input, D = window.GAME.dbg, WD = window.WD;
  const keys = ['left', 'right', 'up', 'down', 'attack'];
  let handHits = 0, skulls = 0, hands = 0;
  const seen = new Set();
  for (let i = 0; i < n; i++) {
    const p = WD.player;
    for (const k of keys) I.kb[k] = false;
    if (p && window.G.mode === 'play' && WD.clearT < 0) {
      const danger = WD.ents.find((e) => e.team === 'hazard' && e.t > 20 && Math.abs(e.tx - p.x) < 90 && Math.abs(e.ty - p.y) < 34);
      const foes = WD.ents.filter((e) => e.team === 'enemy' && !e.dead && !e.isProj && e.hittable !== false);
      if (danger) {
        I.kb[p.x >= danger.tx ? 'right' : 'left'] = true;
        I.kb[p.y >= danger.ty ? 'down' : 'up'] = true;
      } else if (foes.length) {
        foes.sort((a, b) => Math.abs(a.x - p.x) - Math.abs(b.x - p.x));
        const e = foes[0], dx = e.x - p.x, dy = e.y - p.y;
        if (Math.abs(dy) > 6) I.kb[dy > 0 ? 'down' : 'up'] = true;
        if (Math.abs(dx) > 100) I.kb[dx > 0 ? 'right' : 'left'] = true;
        else if (Math.abs(dx) < 30) I.kb[dx > 0 ? 'left' : 'right'] = true;
        else if (p.face !== Math.sign(dx) && p.state !== 'attack') I.kb[dx > 0 ? 'right' : 'left'] = true;
        else if ((WD.stageT & 3) === 0) I.kb.attack = true;
      } else {
        const dx = 1420 - p.x;
        if (Math.abs(dx) > 20) I.kb[dx > 0 ? 'right' : 'left'] = true;
      }
    }
    const before = WD.boss ? WD.boss.hp : 0;
    D.step();
    if (WD.boss && WD.boss.hp < before) handHits++;
    for (const e of WD.ents) {
      if (seen.has(e)) continue;
      seen.add(e);
      if (e.team === 'hazard') skulls++;
      if (e.demon) hands++;
    }
    if (window.G.mode !== 'play' || WD.clearT >= 170) break;
  }
  for (const k of keys) I.kb[k] = false;
  const b = WD.boss;
  return { handHits, skulls, hands, hp: b && b.hp, dead: !!(b && b.dead), mode: window.G.mode, clearT: WD.clearT, lives: window.G.lives };
}

test('a scripted fighter beats the devil on NORMAL and the stage clears', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await fresh();
  await page.evaluate(() => { window.G.diff = 'normal'; });
  assert.equal(await toBoss(page), 'sheytoon');
  const all = { handHits: 0, skulls: 0, hands: 0 };
  let r = null;
  for (let k = 0; k < 20; k++) {
    r = await page.evaluate(botSteps, 1000);
    for (const key of Object.keys(all)) all[key] += r[key];
    if (r.mode !== 'play' || r.clearT >= 170) break;
  }
  assert.ok(r.dead && r.hp === 0, JSON.stringify(r));
  assert.ok(r.clearT >= 170, JSON.stringify(r));
  assert.equal(r.mode, 'clear');
  // 234 health, at most 36 a blow (a sword): seven blows at least, all of them on hands
  assert.ok(all.handHits >= 7 && all.hands >= 4 && all.skulls >= 1, JSON.stringify(all));
  const bg = await page.evaluate(() => window.WD.bg === window.GAME.IMG['assets/bg_hell_nodemon.jpg']);
  assert.ok(bg, 'the backdrop without the statue');
  assert.deepEqual(pageErrors(page), []);
});

// Runs in the page: step until cond (a function source) holds, at most n steps.
function stepUntil([src, n]) {
  const cond = new Function('return (' + src + ')');
  for (let i = 0; i < n; i++) {
    if (cond()) return i;
    window.GAME.dbg.step();
  }
  return -1;
}

test('screenshots: the wake, a hand erupting, a skull in flight, the crumble', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await fresh();
  assert.equal(await toBoss(page), 'sheytoon');
  await page.evaluate(() => { window.WD.player.invul = 1e9; });
  const shoot = async (name, cond, n) => {
    const at = await page.evaluate(stepUntil, [cond, n]);
    assert.ok(at >= 0, name + ': ' + cond);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    return game.shot(page, 'devil-' + name);
  };
  await shoot('wake', 'WD.boss.awake === 30', 100);
  await shoot('hand', 'WD.ents.some((e) => e.demon && e.state === "up" && e.t === 4)', 600);
  await shoot('skull', 'WD.ents.some((e) => e.team === "hazard" && e.t === 24)', 600);
  // a shade still about keeps the clear sequence (and its big text) off the crumble
  await page.evaluate(() => {
    const s = window.GAME.dbg.spawnEnemy('shade', -1);
    s.hp = s.maxHp = 1e6;
    window.WD.boss.damage(1000);
  });
  await shoot('cracks', 'WD.boss.t === 44', 100);
  await shoot('crumble', 'WD.boss.t === 84', 100);
  assert.deepEqual(pageErrors(page), []);
});

// Runs in the page: the statue's box of three frames drawn alike but for the devil and the backdrop,
// with the view still (no shake, particles, effects or flash) and the player far from the statue.
function statueFrames() {
  const { GAME, WD, G } = window;
  const box = [1585 - WD.camX, 146, 156, 184];
  const grab = () => Array.from(GAME.ctx.getImageData(box[0], box[1], box[2], box[3]).data);
  const still = () => {
    WD.shake = 0;
    WD.flashT = 0;
    WD.parts = [];
    WD.fx = [];
    WD.player.x = WD.camX + 120;
    GAME.dbg.render();
  };
  const devil = WD.boss, bg = WD.bg;
  still();
  const game = grab();
  WD.ents = WD.ents.filter((e) => e !== devil);
  still();
  const noDevil = grab();
  WD.bg = GAME.IMG[WD.stage.bg];
  still();
  const withStatue = grab();
  WD.bg = bg;
  WD.ents.push(devil);
  const diff = (a, b) => a.reduce((n, v, i) => n + (Math.abs(v - b[i]) > 8 ? 1 : 0), 0);
  return { noDevil: diff(game, noDevil), statue: diff(game, withStatue), t: G.t };
}

test('after the crumble the backdrop has no statue and nothing of it is drawn (pixels)', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await fresh();
  assert.equal(await toBoss(page), 'sheytoon');
  await page.evaluate(() => {
    const { WD, GAME } = window;
    WD.player.invul = 1e9;
    WD.boss.awake = 100;
    WD.boss.handCd = WD.boss.fireCd = 1e9;
    WD.boss.damage(1000);
    // every piece down: sunk in the lava, or done fading where it fell on stone
    for (let i = 0; i < 400 && !(WD.boss.chunks && WD.boss.chunks.every((c) => c.st === 2 && !(c.fade > 0))); i++) GAME.dbg.step();
  });
  const r = await page.evaluate(statueFrames);
  assert.equal(r.noDevil, 0, 'the dead devil draws nothing');
  assert.ok(r.statue > 5000, 'the statue backdrop differs from what is shown: ' + r.statue);
  assert.equal(await page.evaluate(() => window.WD.bg === window.GAME.IMG['assets/bg_hell_nodemon.jpg']), true);
  assert.deepEqual(pageErrors(page), []);
});
