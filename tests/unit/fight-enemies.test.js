'use strict';
// Zombies, shades, soldiers and the first two bosses.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight, reusing, SCRIPTS } = require('./fight-kit');

// one page for every case that needs it only as a boot leaves it, reset between them
const reused = reusing();

test('enemy health: the difficulty factor, then x 1.15 for burnt zombies; theme names', async () => {
  const cases = [
    ['vhard', 0, 'zD', 34, 'FLAGGER'], ['vhard', 2, 'zD', 39, 'FLAMER'], ['normal', 1, 'zA', 31, 'GHOUL'],
    ['veasy', 0, 'kalehpook', 180, 'BIG BRAINLESS'], ['hard', 2, 'shade', 46, 'IMP'], ['easy', 4, 'elite', 41, 'ELITE'],
  ];
  for (const [diff, si, type, hp, name] of cases) {
    const f = await reused({ diff });
    f.stage(si, { x: 500, y: 440 });
    const e = f.dbg.spawnEnemy(type, 1);
    assert.equal(e.hp, hp, `${diff} ${type} on stage ${si}`);
    assert.equal(e.maxHp, hp);
    assert.equal(e.name, name);
  }
});

test('spawnEnemy: 70 px beyond the edge, inside the floor band, facing in; unknown kinds make nothing', async () => {
  const f = await reused();
  f.stage(2, { x: 700, y: 440 });
  f.WD.camX = 300;
  const r = f.dbg.spawnEnemy('zA', 1), l = f.dbg.spawnEnemy('zB', -1);
  assert.deepEqual([r.x, r.face, l.x, l.face], [300 + 960 + 70, -1, 300 - 70, 1]);
  for (const e of [r, l]) assert.ok(e.y >= f.dbg.yTop(e.x) && e.y <= 448);
  assert.equal(f.dbg.spawnEnemy('nobody', 1), null);
  const n = f.WD.ents.length;
  assert.ok(!f.dbg.spawnEnemy('sheytoon', 1) || f.WD.ents.length === n + 1);
});

test('a zombie waiting at spacing 115 never lunges; closer than 105 it does', async () => {
  const f = await reused();
  const p = f.stage(1, { x: 500, y: 440 });
  const z = f.enemy('zA', 700, 440);
  z.slot = 37;
  z.yOff = 0;
  z.cd = 0;
  for (let i = 0; i < 600; i++) {
    f.step();
    assert.notEqual(z.state, 'wind', `step ${i}`);
  }
  assert.ok(Math.abs(z.x - p.x - 115) < 4, `waits at ${z.x - p.x}`);
  f.hold('right');
  f.until(() => z.state === 'wind', 100);
  assert.ok(z.x - p.x < 105);
  f.release('right');
  f.until(() => z.state === 'lunge', 20);
  f.until(() => z.state === 'recover', 30);
  assert.ok(p.hp < 100, 'the lunge hit the player');
});

test('a shade casts only when the sideways gap is between 100 and 520', async () => {
  for (const [gap, casts] of [[100, false], [101, true], [519, true], [520, false]]) {
    const f = await reused();
    f.stage(1, { x: 300, y: 440 });
    const s = f.enemy('shade', 300 + gap, 440);
    s.cd = 0;
    s.teleCd = 999;
    f.step();
    assert.equal(s.state === 'cast', casts, `gap ${gap}`);
  }
});

test('a shade shoots its orb at step 30; a ducking player dodges it', async () => {
  const f = await reused();
  const p = f.stage(1, { x: 300, y: 440 });
  const s = f.enemy('shade', 600, 440, 'cast');
  s.face = -1;
  f.step(29);
  assert.equal(f.WD.ents.filter((e) => e.isProj).length, 0);
  f.step();
  const orb = f.WD.ents.find((e) => e.isProj);
  assert.ok(Math.abs(orb.x - (550 - 4.6)) < 1e-9, 'made at x + 50 face and moved in the same pass');
  assert.equal(orb.dmg, 10);
  f.hold('crouch');
  let dodges = 0;
  f.until(() => {
    dodges += f.WD.fx.filter((x) => x.text === 'DODGE' && x.t === 1).length;
    return orb.remove;
  }, 300);
  assert.equal(p.hp, 100);
  assert.equal(dodges, 1, 'one DODGE for the whole flight');
  assert.equal(f.G.score, 25);
});

test('soldiers: the rifle butt within 95 px even with the gun ready; aiming further away', async () => {
  for (const [gap, state] of [[90, 'butt'], [150, 'aim'], [130, 'chase']]) {
    const f = await reused();
    f.stage(4, { x: 400, y: 440 });
    const s = f.enemy('sold', 400 + gap, 440);
    s.cd = 0;
    s.yOff = 0;
    f.step();
    assert.equal(s.state, state, `gap ${gap}`);
  }
});

test('the rifle butt misses a ducking player and hits a standing one', async () => {
  for (const duck of [true, false]) {
    const f = await reused();
    const p = f.stage(4, { x: 400, y: 440 });
    if (duck) { f.hold('crouch'); f.step(3); }
    const s = f.enemy('sold', 470, 440, 'butt');
    s.face = -1;
    f.step(14);
    assert.equal(p.hp === 100, duck, duck ? 'ducking' : 'standing');
  }
});

test('the elite fires at steps 1, 10 and 19 of its volley and chases again at 37', async () => {
  const f = await reused();
  f.stage(4, { x: 200, y: 440 });
  const s = f.enemy('elite', 700, 460, 'shoot');
  s.face = -1;
  const shots = [];
  for (let i = 0; i < 40 && s.state === 'shoot'; i++) {
    const n = f.WD.ents.filter((e) => e instanceof f.dbg.Bullet).length;
    f.step();
    if (f.WD.ents.filter((e) => e instanceof f.dbg.Bullet).length > n) shots.push(s.t);
  }
  assert.deepEqual(shots, [1, 10, 19]);
  assert.equal(s.state, 'chase');
  assert.equal(s.t, 0);
  assert.ok(f.WD.stageT >= 37);
});

test('the shade boss keeps acting through light hits; a common shade is stopped', async () => {
  for (const type of ['ghabrkan', 'shade']) {
    const f = await reused();
    f.stage(1, { x: 300, y: 440 });
    const s = f.enemy(type, 650, 440, 'cast');
    f.step(5);
    const hp = s.hp;
    s.takeHit({ dmg: 7, kb: 2.6, stun: 18, dir: 1 }, f.player());
    assert.ok(s.hp < hp);
    if (type === 'ghabrkan') {
      assert.equal(s.state, 'cast');
      assert.equal(s.t, 5);
    } else assert.equal(s.state, 'hurt');
  }
});

test('the bosses call help the first time they fall below half health', async () => {
  for (const [type, si, called, line] of [['kalehpook', 0, ['zA', 'zD'], 'GET HIM!'], ['ghabrkan', 1, ['shade', 'zC'], 'RISE!']]) {
    const f = await reused();
    f.stage(si, { x: 300, y: 440 });
    const b = f.enemy(type, 650, 440);
    b.hp = b.maxHp / 2 - 1;
    f.step();
    const others = f.WD.ents.filter((e) => e.team === 'enemy' && e !== b).map((e) => e.type).sort();
    assert.deepEqual(others, called.slice().sort());
    assert.equal(b.bubble.text, line);
    f.step(3);
    assert.equal(f.WD.ents.filter((e) => e.team === 'enemy').length, 3, 'only once');
  }
});

// The hospital with the zombie boss 400 px from the player, its charge due: one step later it winds up.
function windingBoss(f) {
  const p = f.stage(0, { x: 300, y: 440 });
  f.WD.camX = 0;
  const b = f.enemy('kalehpook', 700, 440);
  b.chargeCd = 1;
  b.cd = 99;
  f.step();
  assert.equal(b.state, 'cwind');
  return { p, b };
}

test('the zombie boss charges, knocks the player down and turns dizzy at the screen edge', async () => {
  const f = await reused();
  const { p, b } = windingBoss(f);
  f.until(() => b.state === 'charge', 50);
  f.until(() => b.state === 'dizzy', 200);
  assert.equal(p.state === 'down' || p.state === 'hurt' || p.hp < 100, true);
  assert.ok(b.x <= 72);
});

test('kills score through addScore: hit points alone pass the threshold, the kill gives the life', async () => {
  const f = await reused();
  const p = f.stage(1, { x: 300, y: 440 });
  f.G.score = 19995;
  f.G.nextLife = 20000;
  f.G.lives = 2;
  const z = f.enemy('zD', 360, 440);
  z.hp = 20;
  z.takeHit({ dmg: 1, kb: 1 }, p);
  assert.equal(f.G.score, 20005);
  assert.equal(f.G.lives, 2);
  z.takeHit({ dmg: 100, kb: 1 }, p);
  assert.equal(z.dead, true);
  assert.equal(f.G.score, 20005 + 10 + 120);
  assert.equal(f.G.lives, 3);
  assert.equal(f.G.nextLife, 40000);
});

test('dead enemies fall, blink and leave; a knock-down is followed by getting up', async () => {
  const f = await reused();
  const p = f.stage(1, { x: 300, y: 440 });
  const z = f.enemy('zB', 360, 440);
  z.takeHit({ dmg: 1, kb: 6, knock: true }, p);
  assert.equal(z.state, 'down');
  f.G.hitstop = 0;
  f.until(() => z.state === 'getup', 100);
  f.until(() => z.state === 'chase', 20);
  assert.equal(z.invul, 20);
  z.takeHit({ dmg: 999, kb: 6 }, p);
  f.until(() => z.remove || !f.WD.ents.includes(z), 200);
});

test('a shade knocked away while fading in or out is visible and can be hit again', async () => {
  for (const fading of ['fadeout', 'fadein']) {
    const f = await reused();
    const p = f.stage(1, { x: 300, y: 440 });
    const s = f.enemy('shade', 400, 440, 'fadeout');
    f.until(() => s.state === fading, 100);
    f.step(4);
    assert.equal(s.hittable, false, fading + ' hides it');
    s.knockAway(1);
    assert.equal(s.hittable, true, fading);
    assert.equal(s.alpha, 1, fading);
    f.until(() => s.state !== 'hurt', 100);
    const hp = s.hp;
    p.hitSet.clear();
    f.GAME.dbg.boxHits(p, { x0: s.x - 50, x1: s.x + 50, y: s.y, dy: 30, dmg: 5, kb: 1 }, [s]);
    assert.ok(s.hp < hp, fading + ': a blow lands after the knock-away');
  }
});

test('the zombie boss visibly flickers white while it winds up its charge', async () => {
  const f = await fight({ page: { scripts: ['js/atlas.js', ...SCRIPTS] } });
  const { b } = windingBoss(f);
  const ctx = f.page.ctx;
  // a white silhouette is a copy of the frame painted white over its own pixels
  const whiteCopy = (src) => !!(src && src.getContext) &&
    src.getContext('2d').calls.some((k) => k.op === 'fillRect' && k.comp === 'source-atop' && k.fill === '#ffffff');
  const white = () => {
    ctx.calls.length = 0;
    b.draw(f.page.ctx, f.view());
    return ctx.ops('drawImage').some((c) => whiteCopy(c.args[0]));
  };
  const seen = [];
  while (b.state === 'cwind') {
    seen.push(white());
    f.step();
  }
  assert.ok(seen.includes(true) && seen.includes(false), 'white on some wind-up steps, not on others: ' + seen.join(','));
  assert.equal(white(), false, 'no white once charging');
});
