'use strict';
// The corridor's boss in Chromium: a scripted fighter beats the shadow on NORMAL and the game goes
// on to the ending; and a screenshot of its teleport with the red after-images.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, seededRandom, waitFor, LIMIT, TEST_LIMIT } = require('./harness');

const why = available() || false;
const pageErrors = (page) => game.messages(page).filter((m) => (m.type === 'pageerror' || m.type === 'error') && !/Failed to load resource/.test(m.text));
let game = null;
test.before(async () => { if (!why) game = await startGame({ browserLife: 180 }); });
test.after(async () => { if (game) await game.close(); });

// a seeded random source, so the fight is the same every run
const seeded = seededRandom(5);

// One page for every case: each starts on the title.
async function fresh() {
  const page = await game.shared();
  await game.toTitle(page);
  return page;
}

// Once the corridor plays: the loop held, the page's random source seeded and the boss wave at once.
async function toBossWave(page) {
  await game.heldPlay(page, seeded);
  await page.evaluate(bossWave);
}
function bossWave() {
  const { WD, GAME } = window;
  const p = WD.player;
  for (let i = 0; i < 200 && p.state === 'respawn'; i++) GAME.dbg.step();
  p.x = 1920 + 400;
  WD.camX = 1919.6;
  WD.waveIdx = 4;
}

// Runs in the page: a fighter that lines up with the nearest foe and strikes, letting off its
// special when a foe is near and the bar is full; n steps at most.
function botSteps(n) {
  const I = window.Input, D = window.GAME.dbg, WD = window.WD, G = window.G;
  const keys = ['left', 'right', 'up', 'down', 'attack', 'special'];
  const seen = window.__seen || (window.__seen = { lines: [], tele: 0, maxSoldiers: 0 });
  for (let i = 0; i < n; i++) {
    const p = WD.player;
    for (const k of keys) I.kb[k] = false;
    if (p && G.mode === 'play' && WD.clearT < 0) {
      const foes = WD.ents.filter((e) => e.team === 'enemy' && !e.dead && !e.isProj && e.hittable !== false && e.hp > 0);
      const cost = (e) => Math.abs(e.x - p.x) + 3 * Math.abs(e.y - p.y);
      if (!foes.length) I.kb.right = true;
      else {
        foes.sort((a, b) => cost(a) - cost(b));
        const e = foes[0], dx = e.x - p.x, dy = e.y - p.y;
        const near = foes.some((f) => Math.abs(f.x - p.x) < 220 && Math.abs(f.y - p.y) < 60);
        if (p.sp >= 100 && near && (p.state === 'idle' || p.state === 'walk')) I.kb.special = true;
        else if (Math.abs(dy) > 6) I.kb[dy > 0 ? 'down' : 'up'] = true;
        else if (Math.abs(dx) > 130) I.kb[dx > 0 ? 'right' : 'left'] = true;
        else if (p.face !== Math.sign(dx) && p.state !== 'attack') I.kb[dx > 0 ? 'right' : 'left'] = true;
        else if ((WD.stageT & 3) === 0) I.kb.attack = true;
      }
    }
    D.step();
    const b = WD.boss;
    if (b && b.bubble && b.bubble.t > 0 && !seen.lines.includes(b.bubble.text)) seen.lines.push(b.bubble.text);
    if (b && b.state === 'tele' && b.t === 1) seen.tele++;
    seen.maxSoldiers = Math.max(seen.maxSoldiers, WD.ents.filter((e) => e.kind === 'soldier' && !e.dead).length);
    if (G.mode !== 'play' || WD.clearT >= 170) break;
  }
  for (const k of keys) I.kb[k] = false;
  const b = WD.boss;
  return {
    mode: G.mode, clearT: WD.clearT, lives: G.lives, seen,
    boss: b && { type: b.type, dead: b.dead, adds: b.adds, cls: b.constructor.name },
  };
}

test('a scripted fighter beats the shadow on NORMAL and the game reaches the ending', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await fresh();
  await page.evaluate(() => { window.G.diff = 'normal'; window.GAME.newGame(4); });
  await toBossWave(page);
  let r = null;
  for (let k = 0; k < 12; k++) {
    r = await page.evaluate(botSteps, 1500);
    if (r.mode !== 'play' || r.clearT >= 170) break;
  }
  assert.equal(r.mode, 'clear', JSON.stringify(r));
  assert.deepEqual(r.boss, { type: 'sayeh', dead: true, adds: 2, cls: 'ShadowBoss' });
  for (const line of ['I AM YOU', 'SOLDIERS!', 'NOT YET!']) assert.ok(r.seen.lines.includes(line), line + ' in ' + r.seen.lines);
  assert.ok(r.seen.tele >= 1, 'it teleported');
  assert.ok(r.seen.maxSoldiers >= 2, 'its soldiers came');
  // the stage-clear screen takes a real key press once its guard time is over; the loop runs again
  await page.evaluate(() => { window.G.speed = 1; });
  // (a press inside the guard time is not taken: press until one is)
  await waitFor(async () => {
    await game.press(page, 'Enter', 60);
    return page.waitForFunction(() => window.G.mode === 'story', null, { timeout: 400, polling: 20 }).then(() => true, () => false);
  }, LIMIT, 'the ending story after Enter');
  assert.equal(await game.get(page, 'G.mode'), 'story');
  const first = await game.get(page, '[STORY.ending[0], (document.querySelector(".story .line") || {}).textContent]');
  assert.equal(first[1], first[0], 'the ending story is on screen');
  assert.equal(await game.get(page, 'G.endless'), 1, 'the endless run is open');
  assert.deepEqual(pageErrors(page), []);
});

test('the teleport: red after-images where it stood, the shadow fading in behind the player (screenshot)', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await fresh();
  await page.evaluate(() => window.GAME.newGame(4));
  await toBossWave(page);
  const state = await page.evaluate(async () => {
    const { WD, GAME } = window;
    const D = GAME.dbg;
    for (let i = 0; i < 40 && !WD.boss; i++) D.step();
    const b = WD.boss, p = WD.player;
    WD.pending = [];
    p.x = WD.camX + 420;
    p.y = 446;
    p.face = 1;
    p.invul = 0;
    WD.msg = null;
    b.x = WD.camX + 700;
    b.y = 440;
    b.set('chase');
    b.teleCd = 0;
    b.bubble = null;
    for (let i = 0; i < 17 && b.state !== 'appear'; i++) D.step();
    D.step();
    D.step();
    // one more drawn frame of the held loop
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    return {
      state: b.state, x: Math.round(b.x - p.x), alpha: b.alpha,
      ghosts: WD.fx.filter((f) => f.type === 'ghost' && f.frame === 'shadow_idle').length,
      frames: ['shadow_idle', 'shadow_sword1', 'shadow_dead1'].every((n) => !!GAME.FR[n]),
    };
  });
  assert.equal(state.state, 'appear');
  assert.equal(state.x, -130, 'behind the player, who faces right');
  assert.ok(state.ghosts >= 4, JSON.stringify(state));
  assert.ok(state.frames, 'the atlas has the shadow poses');
  const file = await game.shot(page, 'boss-shadow-teleport');
  assert.ok(file);
  assert.deepEqual(pageErrors(page), []);
});
