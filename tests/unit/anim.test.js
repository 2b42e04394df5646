'use strict';
// The living backdrops' timing and edge cases, on the real anim.js with a fake canvas.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');

const PICS = ['assets/anim_hosp_curtain.png', 'assets/anim_hosp_glass.png', 'assets/anim_hell_falls.png', 'assets/anim_fun_fire.png'];
const PLACES = ['hospital', 'graveyard', 'hell', 'funland', 'corridor'];

// A page with ANIMDATA and ANIM, a recording SND, Math.random under the test's control (R.v, or
// a sequence in R.seq), started with the pictures in `pics`; `edit(ANIMDATA)` runs before init.
async function start({ pics = PICS, edit, pixels = false } = {}) {
  // seeded, unless a test fixes the value
  let a = 7;
  const seeded = () => { a = (a + 0x6d2b79f5) >>> 0; let t = Math.imul(a ^ (a >>> 15), a | 1); t ^= t + Math.imul(t ^ (t >>> 7), t | 61); return ((t ^ (t >>> 14)) >>> 0) / 4294967296; };
  const R = { v: null, seq: [] };
  const sounds = [];
  const page = loadPage({
    scripts: ['js/stages.js', 'js/animdata.js', 'js/anim.js'],
    pixels,
    random: () => (R.seq.length ? R.seq.shift() : R.v === null ? seeded() : R.v),
    globals: { SND: { play: (n) => sounds.push({ n, t: page.win.ANIM.t, at: page.now() }) } },
  });
  const img = {};
  for (const p of pics) {
    const im = new page.win.Image();
    im.src = p;
    img[p] = im;
  }
  await page.settle();
  if (edit) edit(page.win.ANIMDATA);
  page.win.ANIM.init(page.ctx, img);
  return { page, A: page.win.ANIM, D: page.win.ANIM.dbg, R, sounds, img, ctx: page.ctx };
}

test('nothing moves or draws before init; an unknown place only counts the step', async () => {
  const page = loadPage({ scripts: ['js/stages.js', 'js/animdata.js', 'js/anim.js'] });
  const A = page.win.ANIM;
  A.update('hospital', 0, [], {});
  A.draw('hospital', 0, { front: true });
  assert.equal(A.t, 0);
  assert.equal(A.ready, false);
  assert.equal(page.ctx.calls.length, 0);
  A.init(page.ctx, {});
  A.update('nowhere', 0, [], {});
  A.draw('nowhere', 0, {});
  assert.equal(A.t, 1);
  assert.equal(page.ctx.calls.length, 0);
});

// Steps the hospital until the strike; returns the strike's step count.
function strike(s, cam) {
  s.D.hospital.next = 1;
  s.A.update('hospital', cam, null);
  return s.A.t;
}

// (with no window on screen: only the last window is left, far to the right)
for (const [name, cam, bolt] of [['no window on screen', 0, false], ['a window on screen', 500, true]]) {
  test(`a strike with ${name}: the glass flashes and it thunders${bolt ? ', with a bolt in that window' : ', without a bolt'}`, async () => {
    const s = await start({ edit: bolt ? null : (A) => { A.glass.wins = A.glass.wins.slice(-1); } });
    const t0 = strike(s, cam);
    const H = s.D.hospital;
    assert.equal(H.flash, 0, 'the first flash shows one step after the strike');
    assert.equal(!!H.bolt, bolt);
    if (bolt) {
      const [x, y, w, h] = H.bolt.win;
      assert.ok(x + w > cam && x < cam + 960, 'the bolt is in a window on screen');
      assert.equal(H.bolt.age, 1);
      for (const [px, py] of H.bolt.pts) assert.ok(px >= x && px <= x + w && py >= y - 1 && py <= y + h, 'path inside its window');
    }
    s.A.update('hospital', cam, null);
    assert.equal(H.flash, 0.9);
    const glassAt = (at) => {
      s.ctx.calls.length = 0;
      s.A.draw('hospital', at, { bg: null });
      return s.ctx.ops('drawImage').filter((c) => c.args[0] === s.img['assets/anim_hosp_glass.png']);
    };
    if (!bolt) {
      assert.equal(glassAt(cam).length, 0, 'no glass on screen to light');
      // the camera reaching the last window while the flash lasts finds its glass lit
      const lit = glassAt(1500);
      assert.equal(lit.length, 1);
      assert.deepEqual(Array.from(lit[0].args.slice(1)), [1944, 6, 80, 178, 444, 142, 80, 178]);
    }
    const glass = glassAt(cam + (bolt ? 0 : 1500));
    assert.equal(glass.length > 0, true, 'the lit glass is drawn');
    assert.equal(glass[0].alpha, 0.9);
    s.ctx.calls.length = 0;
    s.A.draw('hospital', cam, { front: true });
    const fills = s.ctx.ops('fillRect').filter((c) => c.args[2] === 960 && c.args[3] === 540);
    assert.equal(fills.length, 1, 'the front layer lights the whole room');
    assert.ok(Math.abs(fills[0].alpha - 0.09) < 1e-9);
    // the bolt shows for five drawn frames and is gone once its age passes 8
    for (let i = 0; i < 8 && H.bolt; i++) s.A.update('hospital', cam, null);
    assert.equal(H.bolt, null);
    for (let i = 0; i < 60; i++) s.A.update('hospital', cam, null);
    assert.equal(s.sounds.filter((x) => x.n === 'thunder').length, 1);
    const dt = s.sounds[0].t - t0;
    assert.ok(dt >= 17 && dt <= 54, `thunder ${dt} steps after the strike`);
  });
}

test('hospital thunder comes 17 steps after the strike at the soonest and 54 at the latest', async () => {
  for (const [r, want] of [[0, 17], [0.99999, 54]]) {
    const s = await start();
    s.D.hospital.next = 1;
    // the strike's draws: the next gap, the bolt's window and path, then the thunder delay
    s.R.v = r;
    const t0 = strike(s, 5000);
    s.R.v = null;
    for (let i = 0; i < 70; i++) s.A.update('hospital', 5000, null);
    assert.deepEqual(s.sounds.map((x) => [x.n, x.t - t0]), [['thunder', want]]);
  }
});

test('the flash runs its two quick flashes and then fades to nothing', async () => {
  const s = await start();
  strike(s, 5000);
  const seen = [];
  for (let i = 0; i < 30; i++) {
    s.A.update('hospital', 5000, null);
    seen.push(Math.round(s.D.hospital.flash * 1000) / 1000);
  }
  assert.deepEqual(seen.slice(0, 10), [0.9, 1, 0.35, 0.15, 0.8, 0.55, 0.3, 0.2, 0.12, 0.096]);
  assert.equal(seen[29], 0);
  assert.ok(s.D.hospital.next >= 420 - 30 && s.D.hospital.next <= 900);
});

test('graveyard thunder sounds 0.9 s of wall-clock after the flash, even when no step follows', async () => {
  const s = await start();
  s.D.graveyard.nextFlash = 1;
  s.A.update('graveyard', 0, null, {});
  assert.equal(s.D.graveyard.flash, 0.6);
  assert.ok(s.D.graveyard.nextFlash >= 1100 && s.D.graveyard.nextFlash <= 2000);
  // paused: no more steps
  s.page.tick(899);
  assert.equal(s.sounds.length, 0);
  s.page.tick(1);
  assert.deepEqual(s.sounds.map((x) => x.n), ['thunder']);
});

test('while stormy no sky flash starts and the countdown halts; it resumes after', async () => {
  const s = await start();
  const G = s.D.graveyard;
  G.nextFlash = 5;
  for (let i = 0; i < 300; i++) s.A.update('graveyard', 0, null, { stormy: true });
  assert.equal(G.nextFlash, 5);
  assert.equal(G.flash, 0);
  s.page.tick(2000);
  assert.equal(s.sounds.length, 0);
  for (let i = 0; i < 4; i++) s.A.update('graveyard', 0, null, { stormy: false });
  assert.equal(G.flash, 0);
  s.A.update('graveyard', 0, null, {});
  assert.equal(G.flash, 0.6);
});

test('bats come in ones to threes from beyond the right edge and leave past the left', async () => {
  const s = await start();
  const G = s.D.graveyard;
  G.nextBat = 1;
  s.R.seq = [0.5, 0.99999];  // the next gap, then three bats
  s.A.update('graveyard', 100, null, {});
  assert.equal(G.bats.length, 3);
  assert.deepEqual(Array.from(G.bats, (b) => Math.round(b.x - b.vx)), [1100, 1140, 1180]);
  const first = Array.from(G.bats);
  let lastX = null;
  for (let i = 0; i < 700 && G.bats.includes(first[0]); i++) {
    lastX = first[0].x;
    s.A.update('graveyard', 100, null, {});
  }
  assert.equal(G.bats.includes(first[0]), false);
  assert.ok(lastX > 40 && lastX + first[0].vx <= 40, 'dropped once past 60 px left of the screen');
});

test('the first drip of each source comes at a random moment, the later ones exactly `every` apart', async () => {
  const firsts = [];
  for (const r of [0, 0.6]) {
    const s = await start();
    s.R.v = r;
    const starts = [[], []];
    for (let i = 0; i < 400; i++) {
      s.A.update('hospital', 0, null);
      for (const d of s.D.hospital.drips) if (d.k === 0) starts[d.path === s.page.win.ANIMDATA.drips[0].path ? 0 : 1].push(s.A.t);
    }
    const every = s.page.win.ANIMDATA.drips.map((d) => d.every);
    starts.forEach((list, i) => {
      assert.ok(list.length >= 3);
      for (let j = 1; j < list.length; j++) assert.equal(list[j] - list[j - 1], every[i]);
      assert.ok(list[0] <= every[i] + 1);
    });
    firsts.push(starts.map((l) => l[0]));
  }
  assert.notDeepEqual(firsts[0], firsts[1]);
});

test('a drip falls along its path and lies on the floor before it goes', async () => {
  const s = await start();
  const path = s.page.win.ANIMDATA.drips[0].path;
  const H = s.D.hospital;
  H.counts = [-1e9, -1e9]; // no new drips
  H.drips = [{ path, k: 0 }];
  const seen = [];
  while (H.drips.length && seen.length < 50) {
    s.ctx.calls.length = 0;
    s.A.draw('hospital', 0, {});
    const sq = s.ctx.ops('fillRect').find((c) => /e8ffff|200,250,255/.test(c.fill));
    seen.push([sq.fill, sq.args[0], sq.args[1]]);
    s.A.update('hospital', 0, null);
  }
  assert.deepEqual(seen[0], ['#e8ffff', 88, 282]);
  assert.deepEqual(seen.at(-1), ['rgba(200,250,255,0.5)', 88, 296]);
  assert.equal(seen.length, 33, 'k grows by 0.035 a step and the drip goes at 1.15');
});

test('the lake draws nothing without a backdrop picture, and its bands with one', async () => {
  const s = await start();
  for (let i = 0; i < 40; i++) s.A.update('funland', 1100, null);
  const bg = s.img['assets/anim_fun_fire.png'];
  s.ctx.calls.length = 0;
  s.A.draw('funland', 1100, {});
  assert.equal(s.ctx.ops('drawImage').filter((c) => c.args[0] === bg).length, 0);
  assert.equal(s.A.bg, null);
  s.A.draw('funland', 1100, { bg });
  const bands = s.ctx.ops('drawImage').filter((c) => c.args[0] === bg);
  assert.ok(bands.length > 0);
  for (const c of bands) {
    const [, sx, sy, , sh, dx, dy] = c.args;
    assert.equal(sh, 3);
    assert.equal(sy, dy);
    assert.equal(Math.abs((sx - (dx + 1100)) % 3), 0, 'each band shifts by whole art pixels');
    assert.equal(Math.abs(sy % 3), 0);
  }
});

test('particles only with a particle list: splashes, embers, smoke, popcorn and dust, all behind', async () => {
  const s = await start();
  const cams = { hospital: 0, graveyard: 0, hell: 150, funland: 200, corridor: 300 };
  for (const id of PLACES) for (let i = 0; i < 400; i++) s.A.update(id, cams[id], null, {});
  const made = {};
  for (const id of PLACES) {
    const parts = [];
    for (let i = 0; i < 400; i++) s.A.update(id, cams[id], parts, {});
    made[id] = parts;
  }
  assert.equal(made.hospital.length, 0);
  assert.equal(made.graveyard.length, 0);
  for (const id of ['hell', 'funland', 'corridor']) {
    assert.ok(made[id].length > 10, id);
    for (const p of made[id]) {
      assert.equal(p.bg, true);
      for (const k of ['x', 'y', 'vx', 'vy', 'g', 'life', 's']) assert.equal(typeof p[k], 'number', k);
      assert.equal(typeof p.c, 'string');
    }
  }
  const colours = new Set(made.funland.map((p) => p.c));
  for (const c of ['#ffd27a', 'rgba(60,50,70,0.35)', '#fff6e0']) assert.ok(colours.has(c), c);
});

test('a missing picture leaves out its effect only', async () => {
  const built = (D) => ({ curtain: !!D.hospital.sheet, glass: !!D.hospital.glass, falls: !!D.hell.sheet, fire: !!D.funland.sheet });
  const all = { curtain: true, glass: true, falls: true, fire: true };
  for (const [gone, part] of [[PICS[0], 'curtain'], [PICS[1], 'glass'], [PICS[2], 'falls'], [PICS[3], 'fire']]) {
    const s = await start({ pics: PICS.filter((p) => p !== gone) });
    assert.deepEqual(built(s.D), { ...all, [part]: false });
    // the lightning still lights the room and thunders
    strike(s, 500);
    for (let i = 0; i < 60; i++) s.A.update('hospital', 500, [], {});
    assert.equal(s.sounds.length, 1);
    for (const id of PLACES) {
      s.A.update(id, 200, [], {});
      s.A.draw(id, 200, {});
      s.A.draw(id, 200, { front: true });
    }
    assert.deepEqual(s.page.logs('warn'), []);
  }
});

test('ANIMDATA without a member, or with nonsense in it, leaves that effect out and nothing throws', async () => {
  const members = ['curtain', 'glass', 'monitor', 'drips', 'falls', 'fire', 'lake', 'popcorn', 'panes', 'lamps_c'];
  const bad = [undefined, 7, 'x', { list: 3, wins: 'no', path: null }, [[1]]];
  for (const m of members) {
    for (const v of bad) {
      const s = await start({ edit: (A) => { if (v === undefined) delete A[m]; else A[m] = v; } });
      assert.equal(s.A.ready, true);
      for (const id of PLACES) {
        if (id === 'hospital') s.D.hospital.next = 1;
        for (let i = 0; i < 4; i++) s.A.update(id, 500, [], { stormy: false });
        s.A.draw(id, 500, { bg: s.img['assets/anim_fun_fire.png'] });
        s.A.draw(id, 500, { front: true });
      }
    }
  }
});

test('a frame build that fails is named in a warning and the rest still starts', async () => {
  // a picture that throws when read
  const page = loadPage({ scripts: ['js/stages.js', 'js/animdata.js', 'js/anim.js'] });
  const evil = { width: 10, height: 10 };
  Object.defineProperty(evil, 'width', { get() { throw new Error('broken picture'); } });
  page.win.ANIM.init(page.ctx, { 'assets/anim_hosp_curtain.png': evil });
  assert.equal(page.win.ANIM.ready, true);
  assert.ok(page.logs('warn').some((w) => /curtain/.test(w)), page.logs('warn').join('|'));
  page.win.ANIM.update('hospital', 0, null);
  page.win.ANIM.draw('hospital', 0, {});
});
