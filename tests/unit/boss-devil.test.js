'use strict';
// The hell boss: the devil that only its hands can hurt, its skulls, its death and the crumbling statue.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight, SCRIPTS } = require('./fight-kit');

// the fight's scripts with the sprite atlas, for the statue's pictures
const WITH_ATLAS = { scripts: ['js/atlas.js', ...SCRIPTS] };

const HELL = 2, BOSS_CAM = 1190;

// The boss arena of the hell stage: camera locked on the statue, the devil awake and idle
// (no hands or skulls of its own unless `busy`), the player standing at (x, y).
async function arena({ diff = 'normal', x = 1500, y = 420, busy = false, seed, page, spoil } = {}) {
  const f = await fight({ diff, seed, page: { stages: ['hell'], ...page } });
  if (spoil) spoil(f.win);
  const p = f.stage(HELL, { x, y });
  const W = f.WD;
  W.camX = BOSS_CAM;
  W.lock = true;
  W.waveIdx = W.stage.waves.length - 1;
  W.wave = W.stage.waves[W.waveIdx];
  W.pending = [];
  const d = f.dbg.spawnEnemy('sheytoon', 1);
  W.boss = d;
  d.awake = 100;
  if (!busy) d.handCd = d.fireCd = 1e9;
  return { f, p, d };
}
const handsOf = (f, d) => f.WD.ents.filter((e) => e.demon === d);
// a hand risen and past its eruption, right in front of the player
function readyHand(f, d, p, dx = 60) {
  const h = d.raiseHand(p);
  h.x = p.x + dx;
  h.y = p.y;
  h.set('up');
  h.t = 20;
  h.rise = 1;
  h.hittable = true;
  return h;
}

test('the devil cannot be hit and is not moved; it wakes with a roar and BURN!', async () => {
  const { f, p } = await arena({ x: 1560 });
  const d = f.dbg.spawnEnemy('sheytoon', 1);
  f.WD.ents = [p, d];
  assert.deepEqual([d.hp, d.maxHp, d.name, d.hittable, d.solid, d.x], [234, 234, 'THE DEVIL', false, false, 1661]);
  f.step(9);
  assert.ok(!f.sounds.includes('roar'));
  f.step();
  assert.deepEqual([f.sounds.includes('roar'), d.bubble.text, d.bubble.t, d.eyeFlash], [true, 'BURN!', 80, 40]);
  d.takeHit({ dmg: 50, kb: 9, knock: true }, p);
  d.knockAway(1);
  assert.deepEqual([d.hp, d.x, d.y, d.state], [234, 1661, 330, 'wake']);
  // nothing rises and nothing flies while it wakes
  f.step(79);
  assert.equal(f.WD.ents.length, 2);
});

test('edge cases of the fight', async (t) => {
  await t.test('on NORMAL a zap on a hand takes 17 from the devil and 7 from the hand', async () => {
    for (const [diff, devilLoss] of [['normal', 17], ['vhard', 14], ['veasy', 22]]) {
      const { f, p, d } = await arena({ diff });
      const h = readyHand(f, d, p);
      p.face = 1;
      const hp0 = d.hp;
      f.tap('attack');
      f.until(() => h.hp < 30, 30);
      assert.equal(hp0 - d.hp, devilLoss, diff);
      assert.equal(h.hp, 23, diff);
      assert.equal(h.state, 'hurt');
      assert.equal(f.G.hitstop >= 3, true);
    }
  });

  await t.test('never more than two hands; a third only after one has sunk and been removed', async () => {
    const { f, p, d } = await arena({ busy: true });
    p.invul = 1e9;
    let most = 0, thirdAfterRemoval = false, removed = 0;
    for (let i = 0; i < 3000; i++) {
      const before = handsOf(f, d).length;
      f.step();
      p.invul = 1e9;
      const now = handsOf(f, d);
      most = Math.max(most, now.length);
      assert.equal(d.hands, now.length, `count at step ${i}`);
      if (now.length < before) removed++;
      if (removed && now.length === 2) thirdAfterRemoval = true;
    }
    assert.equal(most, 2);
    assert.ok(thirdAfterRemoval && removed >= 2);
  });

  await t.test('a hand rises in front of the player, within the screen and the floor band', async () => {
    const { f, p, d } = await arena();
    for (const [px, face] of [[1500, 1], [1500, -1], [1240, -1], [2100, 1]]) {
      p.x = px;
      p.face = face;
      const h = d.raiseHand(p);
      const ahead = (h.x - px) * face;
      const held = h.x === f.WD.camX + 60 || h.x === f.WD.camX + 900;
      assert.ok(held || (ahead >= 85 && ahead <= 125), `${px} ${face}: ${h.x}`);
      assert.ok(h.x >= f.WD.camX + 60 && h.x <= f.WD.camX + 900);
      assert.ok(Math.abs(h.y - p.y) <= 4 || h.y === f.dbg.clampY(h.x, h.y));
      assert.deepEqual([h.state, h.hittable, h.part, h.name, h.hp, h.w, h.hh, h.depth], ['warn', false, true, 'DEVIL HAND', 30, 34, 110, 16]);
    }
  });

  await t.test('a hand takes 30 damage; every surviving hit gives it 150 more steps; alone it sinks 170 steps after rising', async () => {
    const { f, p, d } = await arena();
    p.x = 1240;
    const alone = d.raiseHand(p);
    f.until(() => alone.state === 'up', 60);
    const up = f.until(() => alone.state === 'sink', 400);
    assert.equal(up, 170);
    f.until(() => alone.remove || !f.WD.ents.includes(alone), 20);

    const h = d.raiseHand(p);
    f.until(() => h.state === 'up', 60);
    f.step(50);
    h.takeHit({ dmg: 7 }, p);
    assert.deepEqual([h.state, h.hp, f.G.hitstop], ['hurt', 23, 3]);
    f.G.hitstop = 0;
    // 8 steps hurt, then 150 steps up
    assert.equal(f.until(() => h.state === 'sink', 400), 8 + 150);
    const h2 = readyHand(f, d, p);
    const seq = [];
    for (let k = 0; k < 5; k++) {
      h2.takeHit({ dmg: 7 }, p);
      seq.push(h2.state);
      f.G.hitstop = 0;
      f.step(8);
    }
    assert.deepEqual(seq, ['hurt', 'hurt', 'hurt', 'hurt', 'sink']);
    assert.ok(h2.hp <= 0 && h2.hp > -7);
    // a sinking hand cannot be hit
    const hp = d.hp;
    h2.takeHit({ dmg: 7 }, p);
    assert.equal(d.hp, hp);
  });

  await t.test('a player standing where a hand rises is hit once by the eruption', async () => {
    const { f, p, d } = await arena();
    const h = d.raiseHand(p);
    h.x = p.x;
    h.y = p.y;
    const spot = [p.x, p.y];
    let hits = 0;
    const take = p.takeHit.bind(p);
    p.takeHit = (box, src) => { if (src === h) hits++; take(box, src); };
    // keep the player standing there, vulnerable, the whole time the hand is up
    for (let i = 0; i < 260 && !h.remove; i++) {
      f.step();
      p.set('idle');
      [p.x, p.y] = spot;
      p.z = 0;
      p.invul = 0;
      f.G.hitstop = 0;
      if (i === 100) h.takeHit({ dmg: 7 }, p); // a hurt hand goes back up: no second eruption
    }
    assert.equal(hits, 1);
    assert.ok(p.hp < 100);
  });

  await t.test('a skull lands 56 steps after aiming; who moved away or jumped is missed', async () => {
    const cases = [
      ['still', 0, 0, 0, true], ['61 sideways', 61, 0, 0, true], ['63 sideways', -63, 0, 0, false],
      ['25 in depth', 0, 25, 0, true], ['27 in depth', 0, -27, 0, false],
      ['39 up', 0, 0, 39, true], ['41 up', 0, 0, 41, false],
    ];
    for (const [what, dx, dy, z, hit] of cases) {
      const { f, p, d } = await arena({ y: 410 });
      const b = d.spit(p);
      assert.ok(Math.abs(b.tx - p.x) <= 20 && b.ty === p.y, 'aimed at the player');
      assert.equal(b.team, 'hazard');
      f.step(55);
      assert.ok(f.WD.ents.includes(b), what);
      p.x = b.tx + dx;
      p.y = b.ty + dy;
      p.z = z;
      p.set('idle');
      p.invul = 0;
      const hp = p.hp;
      f.step();
      assert.ok(!f.WD.ents.includes(b), what + ': gone at step 56');
      assert.equal(p.hp < hp, hit, what);
      if (hit) assert.equal(hp - p.hp, 9, what + ': 12 x 0.75');
      const ring = f.WD.fx.find((e) => e.type === 'ring');
      assert.deepEqual([ring.x, ring.y, ring.c], [b.tx, b.ty, '#ff7a1a']);
    }
  });

  await t.test('specials, blades and jump slashes that miss the hands do nothing to the devil', async () => {
    const moves = {
      special(f, p) { p.sp = 100; f.tap('special'); f.step(40); },
      blade(f) { f.tap('blade'); f.step(60); },
      jumpSlash(f) { f.tap('jump'); f.step(3); f.tap('attack'); f.step(40); },
      combo(f) { for (let i = 0; i < 6; i++) { f.tap('attack'); f.step(12); } },
    };
    for (const [name, move] of Object.entries(moves)) {
      const { f, p, d } = await arena({ x: 1600, y: 420 });
      p.face = 1;
      move(f, p);
      assert.equal(d.hp, d.maxHp, name);
    }
    // the special does reach a hand, and the devil feels it: round(20 x 2.2 x 1.1)
    const { f, p, d } = await arena({ x: 1600, y: 420 });
    readyHand(f, d, p, 120);
    p.sp = 100;
    f.tap('special');
    f.step(12);
    assert.equal(d.maxHp - d.hp, 48);
  });

  await t.test('after its death no hand, skull or shade comes; living shades still have to be beaten', async () => {
    const { f, p, d } = await arena({ busy: true });
    p.invul = 1e9;
    const h = readyHand(f, d, p, 300);
    const shade = f.dbg.spawnEnemy('shade', -1);
    const score = f.G.score;
    d.damage(1000);
    assert.deepEqual([d.hp, d.dead, d.state, h.state], [0, true, 'dead', 'sink']);
    assert.equal(f.G.score - score, 5000);
    assert.equal(d.cracks.length, 12);
    d.damage(10);
    assert.equal(d.hp, 0);
    for (let i = 0; i < 1500; i++) {
      f.step();
      p.invul = 1e9;
      shade.cd = 1e9;
      assert.equal(handsOf(f, d).filter((e) => e !== h).length, 0);
      assert.ok(!f.WD.ents.some((e) => e.team === 'hazard'));
      assert.equal(f.WD.ents.filter((e) => e.kind === 'shade').length, 1);
      assert.equal(f.WD.clearT, -1);
    }
    shade.takeHit({ dmg: 1000 }, p);
    f.until(() => f.WD.clearT >= 0, 100);
    assert.ok(f.WD.ents.includes(d), 'the devil stays in the world');
  });
});

test('the crumble: rumble, the break at 60, pieces released top first, the last shake at 112', async () => {
  const { f, d } = await arena();
  f.WD.ents = f.WD.ents.filter((e) => e === d || e === f.WD.player);
  d.damage(1000);
  const bg0 = f.WD.bg;
  f.sounds.length = 0;
  f.until(() => d.t === 59, 80);
  assert.equal(d.chunks, null);
  assert.ok(f.sounds.includes('heavy') && f.sounds.includes('boom'));
  f.step();
  const nodemon = f.win.GAME.IMG['assets/bg_hell_nodemon.jpg'];
  assert.ok(nodemon && f.WD.bg === nodemon && bg0 !== nodemon);
  const cells = f.win.HELLDATA.cells;
  assert.equal(d.chunks.length, cells.length);
  for (const c of d.chunks) {
    assert.equal(c.w, Math.min(12, 1741 - c.cx));
    assert.equal(c.h, Math.min(12, 330 - c.cy));
    const early = 60 + Math.round(((c.cy - 146) / 183) * 44);
    assert.ok(c.rel >= early && c.rel <= early + 12, `release ${c.rel} for row ${c.cy}`);
    assert.ok(c.floor >= 330 && c.floor < 372);
  }
  assert.ok(Math.min(...d.chunks.map((c) => c.rel)) >= 60 && Math.max(...d.chunks.map((c) => c.rel)) <= 116);
  f.until(() => d.t === 112, 60);
  assert.ok(f.WD.shake >= 9 * 0.86 - 1e-9 || f.WD.shake >= 9 * 0.86 ** 2);
  f.until(() => d.chunks.every((c) => c.st === 2), 200);
  // the pieces went outwards from the middle and splashed into the lava
  assert.ok(f.WD.parts.some((q) => q.c === '#ff8a1a' || q.c === '#ffd34a'));
});

test('the pieces at rest cover exactly the statue picture, cut at its edge (pixels)', async () => {
  const { f, d } = await arena({ page: { ...WITH_ATLAS, pixels: true } });
  const { GAME, WD } = f.win;
  const ctx = GAME.ctx, cv = ctx.canvas;
  d.damage(1000);
  f.until(() => d.t === 60, 80);
  for (const c of d.chunks) Object.assign(c, { x: c.cx, y: c.cy, a: 0, st: 0 });
  WD.camX = 1190;
  const box = [1585 - 1190 - 16, 146 - 16, 156 + 32, 184 + 32];
  const grab = () => {
    const out = [];
    for (let y = box[1]; y < box[1] + box[3]; y++) for (let x = box[0]; x < box[0] + box[2]; x++) out.push(cv.pixel(x, y).join(','));
    return out;
  };
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, 960, 540);
  d.draw(ctx, f.view());
  const pieces = grab();
  ctx.clearRect(0, 0, 960, 540);
  GAME.spr(ctx, 'demon', -1190, 0);
  const whole = grab();
  const opaque = whole.filter((v) => !v.endsWith(',0')).length;
  assert.ok(opaque > 10000, 'the statue picture is there: ' + opaque);
  let diff = 0;
  for (let i = 0; i < whole.length; i++) if (whole[i] !== pieces[i]) diff++;
  assert.equal(diff, 0);
});

test('bad input: no statue picture, HELLDATA missing fields; the stage still clears and nothing throws', async () => {
  const variants = {
    'no demon picture': (w) => { delete w.ATLAS.frames.demon; delete w.ATLAS.frames.demon_eyes; },
    'no cells': (w) => { delete w.HELLDATA.cells; },
    'no hands or glints': (w) => { w.HELLDATA = { cells: w.HELLDATA.cells }; },
    'junk entries': (w) => { w.HELLDATA = { cells: [null, [1, 'x'], 5], hands: 'no', glints: [[1]] }; },
    'no HELLDATA': (w) => { delete w.HELLDATA; },
  };
  for (const [name, spoil] of Object.entries(variants)) {
    const { f, p, d } = await arena({ busy: true, page: WITH_ATLAS, spoil });
    p.invul = 1e9;
    for (let i = 0; i < 400; i++) {
      f.step();
      f.dbg.render();
      p.invul = 1e9;
    }
    // hurt it through its hands until it dies
    for (let i = 0; i < 40 && !d.dead; i++) {
      const h = readyHand(f, d, p);
      h.takeHit({ dmg: 15 }, p);
      f.step();
    }
    assert.ok(d.dead, name);
    for (const e of f.WD.ents) if (e.kind === 'shade') e.takeHit({ dmg: 1000 }, p);
    for (let i = 0; i < 400 && f.WD.clearT < 170; i++) {
      f.step();
      f.dbg.render();
      if (f.WD.clearT < 0) for (const e of f.WD.ents) if (e.kind === 'shade' && !e.dead) e.takeHit({ dmg: 1000 }, p);
    }
    assert.ok(f.WD.clearT >= 170, name + ': cleared');
    assert.deepEqual(f.page.logs('error'), [], name);
  }
});
