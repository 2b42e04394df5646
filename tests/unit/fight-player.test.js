'use strict';
// The player fighter: the chain, the dash, jumps, blades, the special, being hit.
const test = require('node:test');
const assert = require('node:assert/strict');
const { reusing } = require('./fight-kit');

// one page for every case that needs it only as a boot leaves it, reset between them
const reused = reusing();

// Attacks started, in order, while pressing attack at the given steps (1-based) of a run of n steps.
function attacksFor(f, presses, n) {
  const p = f.player();
  const seen = [];
  for (let i = 1; i <= n; i++) {
    if (presses.includes(i)) f.hold('attack');
    f.step();
    f.release('attack');
    if (p.state === 'attack' && p.t === 0) seen.push({ at: i, name: p.atkName });
  }
  return seen;
}

test('steady pressing gives zap, burst, sword, zap ...', async () => {
  const f = await reused();
  f.stage(1, { x: 600, y: 440 });
  const presses = [];
  for (let i = 1; i <= 200; i += 8) presses.push(i);
  const names = attacksFor(f, presses, 200).map((a) => a.name);
  assert.deepEqual(names.slice(0, 6), ['zap', 'burst', 'sword', 'zap', 'burst', 'sword']);
});

test('a press in the last 7 steps of a zap or burst chains with no gap; one earlier does not', async () => {
  for (const [first, offset, chained] of [['zap', 9, false], ['zap', 10, true], ['zap', 16, true], ['burst', 11, false], ['burst', 12, true]]) {
    const f = await reused();
    const p = f.stage(1, { x: 600, y: 440 });
    if (first === 'burst') { p.combo = 1; p.comboT = 5; }
    const seen = attacksFor(f, [1, 1 + offset], 60);
    assert.equal(seen[0].name, first);
    const len = first === 'zap' ? 16 : 18;
    const next = seen[1];
    if (chained) assert.deepEqual(next, { at: 1 + len, name: first === 'zap' ? 'burst' : 'sword' }, `${first} +${offset}`);
    else assert.equal(next, undefined, `${first} +${offset}`);
  }
});

test('a press during the sword is forgotten; the next press gives a zap', async () => {
  const f = await reused();
  const p = f.stage(1, { x: 600, y: 440 });
  p.combo = 2;
  p.comboT = 10;
  const seen = attacksFor(f, [1, 20, 27, 40], 60);
  assert.deepEqual(seen.map((a) => a.name), ['sword', 'zap']);
  assert.equal(seen[1].at, 40);
});

test('the chain waits 25 steps after a zap; on the 26th it starts again', async () => {
  for (const [gap, name] of [[25, 'burst'], [26, 'zap']]) {
    const f = await reused();
    f.stage(1, { x: 600, y: 440 });
    // the zap starts at step 1 and ends at step 17 (16 steps after it began)
    const seen = attacksFor(f, [1, 17 + gap], 17 + gap + 2);
    assert.equal(seen[1].name, name, `gap ${gap}`);
  }
});

test('attacking out of a crouch gives a zap, and the chain goes on with a burst', async () => {
  const f = await reused();
  const p = f.stage(1, { x: 600, y: 440 });
  f.hold('crouch');
  f.step(3);
  assert.equal(p.state, 'crouch');
  f.release('crouch');
  const seen = attacksFor(f, [1, 30], 40);
  assert.deepEqual(seen.map((a) => a.name), ['zap', 'burst']);
});

test('double-tap run + attack dashes; a full stick push + attack keeps the chain', async () => {
  const f = await reused();
  const p = f.stage(1, { x: 400, y: 440 });
  f.tap('right');
  f.step(3);
  f.hold('right');
  f.step(2);
  assert.equal(p.state, 'run');
  f.tap('attack');
  assert.equal(p.atkName, 'dash');
  const startX = p.x;
  f.release('right');
  f.until(() => p.state !== 'attack');
  assert.ok(Math.abs(p.x - startX - 61) < 3, `the dash slides about 61 px (${p.x - startX})`);

  const g = await reused();
  const q = g.stage(1, { x: 400, y: 440 });
  g.Input.touch.right = true;
  g.Input.stickVec = { x: 1, y: 0 };
  g.step(3);
  assert.equal(q.state, 'run');
  assert.equal(q.vx, 5.4);
  g.tap('attack');
  assert.equal(q.atkName, 'zap');
});

test('walking speed follows the stick: dead zone, full walk, depth', async () => {
  for (const [m, vx] of [[0.5, 1.3 + 1.8 * ((0.5 - 1 / 3) / (0.8 - 1 / 3))], [0.9, 3.1]]) {
    const f = await reused();
    const p = f.stage(1, { x: 400, y: 440 });
    f.Input.touch.right = true;
    f.Input.stickVec = { x: m, y: 0 };
    f.step();
    assert.ok(Math.abs(p.vx - vx) < 1e-9, `stick ${m}: ${p.vx}`);
    assert.equal(p.state, 'walk');
  }
});

test('jump and attack in one step only jump; a later press slashes', async () => {
  const f = await reused();
  const p = f.stage(1, { x: 400, y: 440 });
  f.tap('jump', 'attack');
  assert.equal(p.state, 'jump');
  assert.equal(p.jumpAtk, false);
  f.hold('attack');
  f.step(3);
  assert.equal(p.jumpAtk, false, 'holding is not pressing');
  f.release('attack');
  f.step();
  f.tap('attack');
  assert.equal(p.jumpAtk, true);
  const steps = f.until(() => p.state !== 'jump');
  assert.equal(p.state, 'land');
  assert.ok(steps > 25 && steps < 40);
});

test('blades: "NO BLADES" locks throwing for 24 steps; one blade comes back every 150 steps', async () => {
  const f = await reused();
  const p = f.stage(1, { x: 400, y: 440 });
  p.blades = 0;
  const texts = () => f.WD.fx.filter((x) => x.text === 'NO BLADES').length;
  f.tap('blade');
  assert.equal(texts(), 1);
  assert.equal(p.state, 'idle');
  for (let i = 0; i < 11; i++) { f.step(); f.tap('blade'); }
  assert.equal(texts(), 1, 'nothing within 24 steps');
  f.step();
  f.tap('blade');
  assert.equal(texts(), 2, 'the 25th step may try again');
  f.step(124);
  assert.equal(p.blades, 0);
  f.step();
  assert.equal(p.blades, 1, 'back after 150 steps');
  assert.equal(p.bladeT, 0);
  f.step(600);
  assert.equal(p.blades, 5);
  f.tap('blade');
  assert.equal(p.state, 'throw');
  assert.equal(p.blades, 4);
  f.step(3);
  const b = f.WD.ents.find((e) => e.team === 'pproj');
  assert.ok(b, 'the blade leaves the hand at the third step');
  assert.equal(b.z, 118);
});

test('the special with SP 42.7 only says "SP 42%"; a full bar lets it off', async () => {
  const f = await reused();
  const p = f.stage(1, { x: 400, y: 440 });
  p.sp = 42.7;
  f.sounds.length = 0;
  f.tap('special');
  assert.equal(p.state, 'idle');
  assert.ok(f.WD.fx.some((x) => x.text === 'SP 42%' && x.col === '#9d93b8'));
  assert.ok(f.sounds.includes('select'));
  p.sp = 100;
  f.step();
  f.tap('special');
  assert.equal(p.state, 'special');
  assert.equal(p.sp, 0);
  f.step(30);
  assert.equal(p.sp, 0, 'SP does not grow during the special');
});

test('a hit 10 px up always knocks down, with knock-back at most 4', async () => {
  for (const [kb, want] of [[8, 4], [2, 2], [undefined, 3]]) {
    const f = await reused();
    const p = f.stage(1, { x: 400, y: 440 });
    p.set('jump');
    p.z = 10;
    p.takeHit({ dmg: 5, kb, stun: 16, dir: 1 }, null);
    assert.equal(p.state, 'down');
    assert.equal(p.vx, want, `kb ${kb}`);
  }
});

test('a bullet in the first two steps of a crouch still hits; from the third it passes over', async () => {
  for (const [k, hit] of [[0, true], [1, true], [2, false]]) {
    const f = await reused();
    const p = f.stage(1, { x: 400, y: 440 });
    f.hold('crouch');
    f.step(k);
    f.WD.ents.push(new f.dbg.Bullet(p.x - 15, p.y, 1, 9));
    f.step();
    assert.equal(p.hp < 100, hit, `crouching for ${k} steps`);
  }
});

test('the player\'s damage: rounded with the difficulty factor, at least 1', async () => {
  for (const [diff, dmg, lost] of [['veasy', 9, 3], ['veasy', 1, 1], ['vhard', 9, 14], ['normal', 10, 8]]) {
    const f = await reused({ diff });
    const p = f.stage(1, { x: 400, y: 440 });
    p.takeHit({ dmg, kb: 3, stun: 14, dir: 1 }, null);
    assert.equal(100 - p.hp, lost, `${diff} ${dmg}`);
  }
});

test('knocked down, the fighter stands up 61 steps after the hit with 70 steps of invulnerability', async () => {
  const f = await reused();
  const p = f.stage(1, { x: 400, y: 440 });
  p.takeHit({ dmg: 5, kb: 6, knock: true }, null);
  assert.equal(f.G.hitstop, 4);
  f.G.hitstop = 0;
  const n = f.until(() => p.state !== 'down');
  assert.equal(n, 61);
  assert.equal(p.state, 'idle');
  assert.equal(p.invul, 70);
  p.takeHit({ dmg: 5, kb: 6 }, null);
  assert.equal(p.hp, 100 - 4 - 4 + 4, 'the invulnerable fighter takes nothing');
});

test('death: 130 steps later a life is taken and the fighter drops back in', async () => {
  const f = await reused();
  const p = f.stage(1, { x: 400, y: 440 });
  f.G.lives = 2;
  p.hp = 1;
  p.takeHit({ dmg: 50, kb: 3 }, null);
  assert.equal(p.state, 'dead');
  f.G.hitstop = 0;
  f.step(130);
  assert.equal(f.G.lives, 1);
  assert.equal(p.state, 'respawn');
  assert.equal(p.hp, 100);
  assert.equal(p.z, 300);
  const n = f.until(() => p.state !== 'respawn');
  assert.equal(n, 27, 'a drop from 300 px takes 27 steps');
});
