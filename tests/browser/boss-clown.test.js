'use strict';
// The funland boss in Chromium: the painted head lined up with the backdrop, the whole fight won by a
// scripted fighter on NORMAL, with screenshots of the tear-out, a slam, the stuck head and the balloons.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, seededRandom, TEST_LIMIT } = require('./harness');

const why = available() || false;
const pageErrors = (page) => game.messages(page).filter((m) => (m.type === 'pageerror' || m.type === 'error') && !/Failed to load resource/.test(m.text));
let game = null;
test.before(async () => { if (!why) game = await startGame({ browserLife: 120 }); });
test.after(async () => { if (game) await game.close(); });

// the same fight on every run
const SEED = seededRandom(4242);

// Funland (through its stage card) with the loop held, the random source seeded when a seed is given
// and the camera at the boss mark; the boss wave locks at the next step.
async function bossArena(page, seed) {
  await page.evaluate(() => {
    window.G.diff = 'normal';
    window.GAME.newGame(3);
  });
  await game.heldPlay(page, seed);
  await page.evaluate(() => {
    const { WD } = window;
    const p = WD.player;
    p.set('idle');
    p.z = 0;
    p.invul = 0;
    p.x = 2300;
    p.y = 445;
    WD.camX = 1920;
    WD.waveIdx = 4;
  });
}

// Runs in the page: a fighter that dodges the slams, beats the stuck head, pops balloons and clears the
// zombies, through the input service; steps until `until` (a state name of the clown, or 'end') or n steps.
function clownBot([n, until]) {
  const I = window.Input, D = window.GAME.dbg, WD = window.WD, G = window.G;
  const keys = ['left', 'right', 'up', 'down', 'attack', 'jump', 'special'];
  const S = window.__clownBot || (window.__clownBot = { k: 0, side: 0, deaths: 0, states: [] });
  const go = (dx, dy, near) => {
    if (Math.abs(dy) > 6) I.kb[dy > 0 ? 'down' : 'up'] = true;
    if (Math.abs(dx) > near) I.kb[dx > 0 ? 'right' : 'left'] = true;
  };
  let i = 0;
  for (; i < n; i++) {
    const p = WD.player;
    const c = WD.ents.find((e) => e.type === 'dalghak');
    for (const k of keys) I.kb[k] = false;
    S.k++;
    if (c && S.states[S.states.length - 1] !== c.state) S.states.push(c.state);
    if (until && c && c.state === until && c.t >= 1) break;
    if (until === 'end' && (G.mode !== 'play' || WD.clearT >= 170)) break;
    if (p && G.mode === 'play' && c && p.state !== 'dead') {
      const lo = WD.camX + 60, hi = WD.camX + 900;
      const danger = (c.state === 'aim' && c.t >= 24) || c.state === 'dive' || c.state === 'hop';
      const foes = WD.ents.filter((e) => e.team === 'enemy' && !e.dead && e !== c && !e.remove);
      foes.sort((a, b) => Math.abs(a.x - p.x) - Math.abs(b.x - p.x));
      if (danger) {
        // keep well clear of the target: to the side with more room
        if (!S.side) S.side = c.tx - lo > hi - c.tx ? -1 : 1;
        const want = c.tx + S.side * 230;
        go(want - p.x, 0, 10);
      } else {
        S.side = 0;
        if (c.state === 'stuck' && !c.dead) {
          const dx = c.x - p.x, dy = c.y - p.y;
          if (p.sp >= 100 && Math.abs(dx) < 200 && Math.abs(dy) < 60) I.kb.special = true;
          else if (Math.abs(dy) > 10 || Math.abs(dx) > 150) go(dx - Math.sign(dx || 1) * 110, dy, 8);
          else if (p.face !== Math.sign(dx) && p.state !== 'attack') I.kb[dx > 0 ? 'right' : 'left'] = true;
          else if ((S.k & 3) === 0) I.kb.attack = true;
        } else if (foes.length && Math.abs(foes[0].x - p.x) < 420) {
          const e = foes[0], dx = e.x - p.x, dy = e.y - p.y;
          if (Math.abs(dy) > 8) I.kb[dy > 0 ? 'down' : 'up'] = true;
          if (Math.abs(dx) > 100) I.kb[dx > 0 ? 'right' : 'left'] = true;
          else if (p.face !== Math.sign(dx) && p.state !== 'attack') I.kb[dx > 0 ? 'right' : 'left'] = true;
          else if ((S.k & 3) === 0) I.kb.attack = true;
        } else if (c.state === 'hover' || c.state === 'balloons') {
          // under the head: a jump slash
          const dx = c.x - p.x;
          if (Math.abs(dx) > 60) go(dx, 0, 60);
          else if (p.state === 'idle' || p.state === 'walk') { p.face = Math.sign(dx || 1); I.kb.jump = true; }
          else if (p.state === 'jump' && p.vz < 6) I.kb.attack = true;
        }
      }
    }
    if (p && p.state === 'dead' && p.t === 1) S.deaths++;
    D.step();
  }
  for (const k of keys) I.kb[k] = false;
  const c = WD.ents.find((e) => e.type === 'dalghak');
  return {
    steps: i, mode: G.mode, clearT: WD.clearT, lives: G.lives, deaths: S.deaths, states: S.states.slice(),
    clown: c ? { state: c.state, t: c.t, hp: c.hp, max: c.maxHp, gone: c.gone } : null,
    balloons: WD.ents.filter((e) => e.kind === 'balloon').length,
  };
}

// One page for every case: each starts on the title.
async function fresh() {
  const page = await game.shared();
  await game.toTitle(page);
  return page;
}

async function drawn(page) {
  // the loop is held; a couple of display frames draw the state as it is
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

test('the painted head and the tent column line up with the backdrop to the pixel', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await fresh();
  await bossArena(page);
  const r = await page.evaluate(() => {
    const { GAME, WD } = window;
    const cv = document.getElementById('c');
    const g = cv.getContext('2d');
    const realRandom = Math.random;
    Math.random = () => 0.5;
    const grab = () => {
      WD.shake = 0;
      WD.flashT = 0;
      WD.parts = [];
      GAME.dbg.render();
      return g.getImageData(0, 0, 960, 540).data;
    };
    const withHead = grab();
    const fr = GAME.FR.clown_old;
    delete GAME.FR.clown_old;
    const without = grab();
    GAME.FR.clown_old = fr;
    // where the head changed the picture
    let x0 = 960, y0 = 540, x1 = -1, y1 = -1;
    for (let y = 0; y < 540; y++) {
      for (let x = 0; x < 960; x++) {
        const i = (y * 960 + x) * 4;
        if (withHead[i] !== without[i] || withHead[i + 1] !== without[i + 1] || withHead[i + 2] !== without[i + 2]) {
          x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
        }
      }
    }
    // where the frame has paint: from row 97 down, left of the column at screen x 936
    const sheet = GAME.ATL[fr[0]];
    const off = document.createElement('canvas');
    off.width = fr[3];
    off.height = fr[4];
    const og = off.getContext('2d');
    og.drawImage(sheet, fr[1], fr[2], fr[3], fr[4], 0, 0, fr[3], fr[4]);
    const a = og.getImageData(0, 0, fr[3], fr[4]).data;
    const left = 2752 - 1920 + fr[6], top = 216 + fr[7];
    let e0 = 960, f0 = 540, e1 = -1, f1 = -1;
    for (let y = 0; y < fr[4]; y++) {
      for (let x = 0; x < fr[3]; x++) {
        const sx = left + x, sy = top + y;
        if (sy < 97 || sx >= 936 || sx < 0 || a[(y * fr[3] + x) * 4 + 3] === 0) continue;
        e0 = Math.min(e0, sx); e1 = Math.max(e1, sx); f0 = Math.min(f0, sy); f1 = Math.max(f1, sy);
      }
    }
    // the clown made at the boss wave: its first picture is the painted one, in the same place
    const c = GAME.dbg.spawnEnemy('dalghak', 1);
    const woke = grab();
    let moved = 0;
    for (let y = 97; y < 400; y++) {
      for (let x = 600; x < 960; x++) {
        const i = (y * 960 + x) * 4;
        if (woke[i] !== withHead[i] || woke[i + 1] !== withHead[i + 1] || woke[i + 2] !== withHead[i + 2]) moved++;
      }
    }
    c.remove = true;
    WD.ents = WD.ents.filter((e) => e !== c);
    Math.random = realRandom;
    return { changed: [x0, y0, x1, y1], paint: [e0, f0, e1, f1], moved, state: c.state };
  });
  assert.deepEqual(r.changed, r.paint, 'the head covers exactly its painted pixels, below the band and behind the column');
  assert.equal(r.changed[1], 97);
  assert.equal(r.changed[2], 935);
  assert.equal(r.moved, 0, 'no jump when the painted head becomes the clown');
  await drawn(page);
  await game.shot(page, 'clown-home');
  assert.deepEqual(pageErrors(page), []);
});

test('a scripted fighter beats the clown on NORMAL (screenshots of the tear-out, a slam, the stuck head, the balloons)', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await fresh();
  await bossArena(page, SEED);
  // the tear-out: cracks round the head as it works loose
  let r = await page.evaluate(clownBot, [400, 'wake']);
  assert.equal(r.clown && r.clown.state, 'wake', JSON.stringify(r));
  await page.evaluate(() => { for (let i = 0; i < 44; i++) window.GAME.dbg.step(); });
  await drawn(page);
  await game.shot(page, 'clown-tearout');
  assert.equal(await game.get(page, 'WD.boss && WD.boss.state'), 'wake');
  await page.evaluate(() => { for (let i = 0; i < 18; i++) window.GAME.dbg.step(); });
  await drawn(page);
  await game.shot(page, 'clown-tearout2');
  r = await page.evaluate(clownBot, [2000, 'dive']);
  assert.equal(r.clown.state, 'dive', JSON.stringify(r));
  await page.evaluate(() => { for (let i = 0; i < 13; i++) window.GAME.dbg.step(); });
  await drawn(page);
  await game.shot(page, 'clown-slam');
  r = await page.evaluate(clownBot, [400, 'stuck']);
  assert.equal(r.clown.state, 'stuck', JSON.stringify(r));
  await page.evaluate(clownBot, [30]);
  await drawn(page);
  await game.shot(page, 'clown-stuck');
  r = await page.evaluate(clownBot, [3000, 'balloons']);
  assert.equal(r.clown.state, 'balloons', JSON.stringify(r));
  await page.evaluate(() => { for (let i = 0; i < 40; i++) window.GAME.dbg.step(); });
  await drawn(page);
  await game.shot(page, 'clown-balloons');
  for (let k = 0; k < 20; k++) {
    r = await page.evaluate(clownBot, [2000, 'die']);
    if (r.mode !== 'play' || (r.clown && r.clown.state === 'die')) break;
  }
  assert.equal(r.clown.state, 'die', JSON.stringify(r));
  await page.evaluate(clownBot, [66]);
  await drawn(page);
  await game.shot(page, 'clown-death');
  // the clear's 170 steps follow the flight out, whose length the fight's draws decide: the limit only stops a stuck fight
  r = await page.evaluate(clownBot, [2000, 'end']);
  assert.ok(r.clearT >= 170, JSON.stringify(r));
  assert.equal(r.clown.state, 'gone');
  assert.ok(r.lives >= 0 && r.mode !== 'over', JSON.stringify(r));
  for (const s of ['wake', 'leap', 'hover', 'aim', 'dive', 'stuck', 'pop', 'balloons', 'die', 'gone']) assert.ok(r.states.includes(s), s);
  assert.deepEqual(pageErrors(page), []);
});

test('missing clown pictures and an unlocked camera: the loop runs on and the fight is won', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await fresh();
  // the clown's pictures are taken out here and put back at the end
  await page.evaluate(() => {
    window.__clownFrames = {};
    for (const k of Object.keys(window.GAME.FR)) {
      if (/^clown_/.test(k)) {
        window.__clownFrames[k] = window.GAME.FR[k];
        delete window.GAME.FR[k];
      }
    }
  });
  await bossArena(page, SEED);
  const r = await page.evaluate(() => {
    const { GAME, WD, G } = window;
    WD.camX = 1500;
    WD.waveIdx = 99;
    const c = GAME.dbg.spawnEnemy('dalghak', 1);
    WD.boss = c;
    WD.wave = WD.stage.waves[4];
    WD.lock = true;
    G.speed = 1;
    return c.state;
  });
  assert.equal(r, 'wake');
  // the real loop draws and steps; a helper lands a blow on every foe now and then
  await page.evaluate(() => {
    const id = setInterval(() => {
      const { WD } = window, c = WD.boss, p = WD.player;
      if (WD.clearT >= 0) { clearInterval(id); return; }
      p.invul = 60;
      for (const e of WD.ents) if (e.team === 'enemy' && !e.dead && !e.isProj) e.takeHit({ dmg: 25, dir: 1 }, p);
      if (!c) clearInterval(id);
    }, 100);
  });
  await page.waitForFunction(() => window.WD.clearT >= 170 || window.G.mode === 'clear', null, { polling: 100 });
  assert.equal(await game.get(page, 'WD.boss.state'), 'gone');
  assert.deepEqual(pageErrors(page), []);
  await page.evaluate(() => Object.assign(window.GAME.FR, window.__clownFrames));
});
