'use strict';
// Hit resolution, hitstop, shake, effects and the world step's bookkeeping.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight } = require('./fight-kit');

// a bare target that records the hits it takes
function target(f, x, y, extra = {}) {
  const t = new f.dbg.Zombie('zA', x, y);
  t.hits = [];
  t.takeHit = (box, src) => t.hits.push({ box, src });
  return Object.assign(t, extra);
}

test('boxHits: depth gap equal to dy + depth hits, one more misses; touching edges count', async () => {
  const f = await fight();
  const att = f.stage(1, { x: 500, y: 440 });
  const box = { x0: 500, x1: 650, y: 440, dy: 24, dmg: 7 };
  const cases = [
    [{ y: 464 }, 1], [{ y: 465 }, 0], [{ y: 416 }, 1], [{ y: 472, depth: 8 }, 1], [{ y: 473, depth: 8 }, 0],
    [{ x: 650 + 24 }, 1], [{ x: 650 + 25 }, 0], [{ x: 500 - 24 }, 1], [{ x: 500 - 25 }, 0],
    [{ x: 650 + 36, mul: 1.5 }, 1],
  ];
  for (const [o, want] of cases) {
    att.hitSet = new Set();
    const t = target(f, o.x || 560, o.y || 440, o);
    assert.equal(f.dbg.boxHits(att, box, [t]), want, JSON.stringify(o));
  }
});

test('boxHits: the height range, and no range reaches every height', async () => {
  const f = await fight();
  const att = f.stage(1, { x: 500, y: 440 });
  for (const [z0, z1, tz, want] of [[100, 200, 0, 1], [100, 200, -80, 1], [100, 200, -81, 0], [0, 150, 150, 1], [0, 150, 151, 0], [null, null, 900, 1]]) {
    att.hitSet = new Set();
    const t = target(f, 560, 440, { z: tz });
    const box = { x0: 500, x1: 650, y: 440, dy: 24, dmg: 7 };
    if (z0 != null) Object.assign(box, { z0, z1 });
    assert.equal(f.dbg.boxHits(att, box, [t]), want, `${z0}..${z1} at z ${tz}`);
  }
});

test('one attack hits a target once; an invulnerable target is hit later in the same attack', async () => {
  const f = await fight();
  const p = f.stage(1, { x: 500, y: 440 });
  const a = target(f, 560, 440);
  const b = target(f, 600, 440, { invul: 3 });
  f.WD.ents.push(a, b);
  p.startAtk('burst'); // live in all 18 steps
  for (let i = 0; i < 18; i++) {
    f.G.hitstop = 0;
    f.step();
    if (b.invul > 0) b.invul--;
  }
  assert.equal(a.hits.length, 1);
  assert.equal(b.hits.length, 1);
});

test('a target at the attacker\'s own x is pushed right; radial boxes push away from the centre', async () => {
  const f = await fight();
  const att = f.stage(1, { x: 500, y: 440 });
  const z = new f.dbg.Zombie('zB', 500, 440);
  z.hp = z.maxHp = 1000;
  f.dbg.boxHits(att, { x0: 400, x1: 600, y: 440, dy: 20, dmg: 1, kb: 3 }, [z]);
  assert.equal(z.state, 'hurt');
  assert.equal(z.vx, 3);
  assert.equal(z.face, -1);
  const l = new f.dbg.Zombie('zB', 450, 440);
  l.hp = 1000;
  att.hitSet = new Set();
  f.dbg.boxHits(att, { x0: 300, x1: 700, y: 440, dy: 80, dmg: 1, kb: 9, knock: true, radial: 460, dir: 1 }, [l]);
  assert.equal(l.vx, -9);
});

test('hitstop is never shortened and freezes whole world steps', async () => {
  const f = await fight();
  const p = f.stage(1, { x: 500, y: 440 });
  f.G.hitstop = 6;
  p.takeHit({ dmg: 1, kb: 3 }, null); // asks for 4
  assert.equal(f.G.hitstop, 6);
  const t0 = f.WD.stageT, pt = p.t;
  f.step(6);
  assert.equal(f.WD.stageT, t0);
  assert.equal(p.t, pt);
  f.step();
  assert.equal(f.WD.stageT, t0 + 1);
});

test('shake keeps the larger strength and decays by 0.86 a step, to 0 below 0.4', async () => {
  const f = await fight();
  f.stage(1, { x: 500, y: 440 });
  f.WD.shake = 8;
  f.player().takeHit({ dmg: 1, kb: 3 }, null); // shake 4
  assert.equal(f.WD.shake, 8);
  f.G.hitstop = 0;
  f.WD.shake = 0.45;
  f.step();
  assert.equal(f.WD.shake, 0);
  f.WD.shake = 10;
  f.step();
  assert.ok(Math.abs(f.WD.shake - 8.6) < 1e-9);
});

test('effects age and leave, particles move then fall, the flash counts down', async () => {
  const f = await fight();
  f.stage(1, { x: 500, y: 440 });
  f.WD.parts.length = 0;
  f.WD.stage = Object.assign({}, f.WD.stage, { ambient: 'none' });
  f.WD.fx.push({ type: 'spark', x: 0, y: 0, t: 0, life: 2 });
  f.WD.parts.push({ x: 10, y: 20, vx: 1, vy: -2, g: 0.5, life: 2, c: '#fff', s: 4 });
  f.WD.flashT = 3;
  f.WD.flashMax = 3;
  f.step();
  assert.equal(f.WD.fx.length, 1);
  assert.deepEqual([f.WD.parts[0].x, f.WD.parts[0].y, f.WD.parts[0].vy], [11, 18, -1.5]);
  assert.equal(f.WD.flashT, 2);
  f.step();
  assert.equal(f.WD.fx.length, 0);
  assert.equal(f.WD.parts.length, 0);
});

test('shadow: a body 240 px up gets the smallest shadow at its feet line', async () => {
  const f = await fight();
  f.stage(1, { x: 500, y: 440 });
  const calls = f.page.ctx.calls;
  calls.length = 0;
  f.GAME.shadow(f.GAME.ctx, { w: 26, mul: 1 }, { sx: 300, y: 440, z: 240 }, 1, null);
  const e = calls.find((c) => c.op === 'ellipse');
  assert.deepEqual(e.args.slice(0, 4), [300, 441, 26 * 1.25 * 0.4 + 6, 7 * 0.4]);
});

test('a blow reaches from its near to its far edge in front, whichever way the fighter faces', async () => {
  // player at 500, targets 24 px wide: [attack, facing, target x, hit?]
  const cases = [
    ['zap', 1, 674, true], ['zap', 1, 675, false], ['zap', 1, 476, true], ['zap', 1, 475, false],
    ['zap', -1, 326, true], ['zap', -1, 325, false], ['zap', -1, 524, true], ['zap', -1, 525, false],
    // the jump slash also reaches 10 px behind
    ['jump', 1, 684, true], ['jump', 1, 685, false], ['jump', 1, 466, true], ['jump', 1, 465, false],
    ['jump', -1, 316, true], ['jump', -1, 315, false], ['jump', -1, 534, true], ['jump', -1, 535, false],
  ];
  const f = await fight();
  for (const [atk, face, x, hit] of cases) {
    const p = f.stage(1, { x: 500, y: 440 });
    p.face = face;
    const t = target(f, x, 440, { update() {} });
    f.WD.ents.push(t);
    if (atk === 'jump') {
      f.tap('jump');
      f.tap('attack');
      f.until(() => p.state !== 'jump', 100);
    } else {
      f.tap('attack');
      f.until(() => p.state !== 'attack', 100);
    }
    assert.equal(t.hits.length, hit ? 1 : 0, `${atk} facing ${face}, target at ${x}`);
  }
  // and a zombie's lunge: 90 px in front of it, nothing behind (the player is 26 px wide)
  for (const [face, px, hit] of [[1, 616, true], [1, 617, false], [1, 474, true], [1, 473, false],
    [-1, 384, true], [-1, 383, false], [-1, 526, true], [-1, 527, false]]) {
    const p = f.stage(1, { x: px, y: 440 });
    p.hp = 100;
    const z = f.enemy('zA', 500, 440, 'lunge');
    z.face = face;
    z.t = 3;
    const hp = p.hp;
    z.st_lunge(p);
    assert.equal(p.hp < hp, hit, `lunge facing ${face}, player at ${px}`);
  }
});
