'use strict';
// Pick-ups, ducks, thrown blades and the shots the player can duck.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight } = require('./fight-kit');

test('pick-ups: a med at 80 gives 100, FULL HP, 1UP', async () => {
  for (const [type, hp, want, lives, text] of [['med', 80, 100, 3, '+40'], ['med', 40, 80, 3, '+40'], ['bigmed', 12, 100, 3, 'FULL HP'], ['oneup', 50, 50, 4, '1UP']]) {
    const f = await fight();
    const p = f.stage(1, { x: 500, y: 440 });
    f.G.lives = 3;
    p.hp = hp;
    const it = f.dbg.spawnItem(520, 445, type);
    it.bounce = false;
    f.step();
    assert.equal(it.remove || !f.WD.ents.includes(it), true);
    assert.deepEqual([p.hp, f.G.lives], [want, lives], type);
    assert.ok(f.WD.fx.some((x) => x.text === text));
  }
});

test('a dropped item hops 18 px and lands after 17 steps; nobody takes it from the air', async () => {
  const f = await fight();
  f.stage(1, { x: 200, y: 440 });
  const it = f.dbg.spawnItem(600, 440, 'med');
  let top = 0;
  const n = f.until(() => { top = Math.max(top, it.z); return !it.bounce; }, 40);
  assert.equal(n, 17);
  assert.equal(top, 18);
});

test('items blink from their 1351st step and leave at 1500, also the ones the stage placed', async () => {
  const f = await fight();
  f.GAME.startStage(1);
  const p = f.player();
  const it = f.WD.ents.find((e) => e.team === 'item');
  assert.deepEqual([it.x, it.bounce, it.z], [1300, false, 0]);
  const drawn = (t) => {
    it.t = t;
    const calls = f.page.ctx.calls;
    calls.length = 0;
    it.draw(f.page.ctx, f.view());
    return calls.some((c) => c.op === 'drawImage');
  };
  const shown = [1200, 1208, 1350, 1351, 1360].map(drawn);
  const hidden = [1352, 1359, 1368].map(drawn);
  assert.deepEqual(shown, [true, true, true, true, true]);
  assert.deepEqual(hidden, [false, false, false]);
  it.t = 0;
  f.step(1499);
  assert.ok(f.WD.ents.includes(it));
  f.step();
  assert.ok(!f.WD.ents.includes(it));
  assert.equal(p.hp, 100);
});

test('a duck never leaves its zone, however it is chased', async () => {
  const f = await fight({ seed: 11 });
  const p = f.stage(3, { x: 300, y: 440 });
  f.GAME.startStage(3);
  const q = f.player();
  q.set('idle');
  q.z = 0;
  const duck = f.WD.ents.find((e) => e.team === 'critter' && e.zone[0] === 330);
  assert.equal(duck.zone[1] - duck.zone[0], 255);
  let quacks = 0;
  for (let i = 0; i < 3000; i++) {
    f.release('left', 'right', 'up', 'down');
    const dx = duck.x - q.x;
    if (i % 400 < 200) f.hold(dx > 0 ? 'right' : 'left');
    if (Math.abs(duck.y - q.y) > 5) f.hold(duck.y > q.y ? 'down' : 'up');
    const before = f.sounds.length;
    f.step();
    quacks += f.sounds.slice(before).filter((s) => s === 'quack').length;
    assert.ok(duck.x >= 330 && duck.x <= 585, `step ${i}: ${duck.x}`);
  }
  assert.ok(quacks > 0);
  assert.ok(p);
});

test('a thrown blade hits only the earlier of two overlapping enemies', async () => {
  const f = await fight();
  const p = f.stage(1, { x: 300, y: 440 });
  const a = f.enemy('zB', 520, 440);
  const b = f.enemy('zB', 522, 442);
  const [ha, hb] = [a.hp, b.hp];
  f.WD.ents.push(new f.dbg.PBlade(400, 440, 118, 1));
  f.until(() => !f.WD.ents.some((e) => e.team === 'pproj'), 30);
  assert.ok(Math.abs(ha - a.hp - 14 * 1.1) < 1e-9, 'the earlier one, with the player\'s damage factor');
  assert.equal(b.hp, hb);
  assert.equal(a.state, 'hurt');
  assert.ok(f.sounds.includes('blade'));
  assert.ok(p);
});

test('bullets: not hittable, reach 130 up, used up on an invulnerable player; orbs pop for 15', async () => {
  const f = await fight();
  const p = f.stage(4, { x: 300, y: 440 });
  p.invul = 50;
  const b = new f.dbg.Bullet(250, 440, 1, 9);
  f.WD.ents.push(b);
  f.step(3);
  assert.ok(!f.WD.ents.includes(b));
  assert.equal(p.hp, 100);
  p.invul = 0;
  p.set('jump');
  const hi = new f.dbg.Bullet(250, 440, 1, 9);
  f.WD.ents.push(hi);
  p.z = 140;
  p.vz = 0.72;
  f.step(3);
  assert.equal(p.hp, 100, 'a jump higher than 130 is not hit');
  const orb = new f.dbg.Orb(500, 440, -1, 10, 'fire');
  f.WD.ents.push(orb);
  f.G.score = 0;
  orb.takeHit({ dmg: 1 }, p);
  assert.equal(f.G.score, 15);
  assert.equal(orb.speed, 5.6);
});
