'use strict';
// The funland boss: the tear-out, where it can be hurt, its slams and balloons, its death and the clear.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight, reusing, SCRIPTS, fromSheet, sheetDraws } = require('./fight-kit');

const FUNLAND = 3;
const near = (a, b, eps = 1e-9) => Math.abs(a - b) <= eps;

// one page for every case that needs it only as a boot leaves it, reset between them
const reused = reusing();

// Funland's boss arena with the player at (x, 440) and the clown just made (in the wall).
async function arena(opts = {}) {
  const f = await (opts.page ? fight(opts) : reused(opts));
  const p = f.stage(FUNLAND, { x: opts.x || 2300, y: 440 });
  f.WD.camX = opts.camX != null ? opts.camX : 1920;
  f.WD.lock = true;
  f.WD.waveIdx = 4;
  f.WD.wave = f.WD.stage.waves[4];
  const c = f.dbg.spawnEnemy('dalghak', 1);
  f.WD.boss = c;
  return { f, p, c };
}

// Puts the clown in a state at a place, as its own steps would have left it.
function place(c, p, state) {
  c.home = false;
  c.painted = false;
  c.torn = true;
  c.balloons = 0;
  c.sc = 1;
  c.cd = 1e9;
  c.tx = p.x + 60;
  c.ty = p.y;
  c.y = p.y;
  c.cx = p.x + 60;
  c.cy = state === 'stuck' ? p.y - 84 : 188;
  c.set(state);
  c.settle();
}

const hitSounds = (f) => f.sounds.filter((s) => s === 'hit' || s === 'heavy').length;

test('where it can be hurt: a table of states and blows', async () => {
  // [state, damage on NORMAL of a 7-point blow from the player (null: only a spark)]
  const cases = [
    ['hover', 4.62], ['balloons', 4.62], ['aim', 4.62], ['stuck', 10.01],
    ['dive', null], ['hop', null], ['pop', null], ['wake', null], ['leap', null],
  ];
  for (const [state, dmg] of cases) {
    const { f, p, c } = await arena();
    if (state !== 'wake') place(c, p, state);
    const hp = c.hp, score = f.G.score, sparks = f.WD.fx.length, sounds = hitSounds(f);
    c.takeHit({ dmg: 7, kb: 2.6, stun: 18, dir: 1 }, p);
    if (dmg == null) {
      assert.equal(c.hp, hp, state);
      assert.equal(f.G.score, score, state);
      assert.equal(f.WD.fx.length, sparks + 1, state + ': a spark');
      assert.equal(hitSounds(f), sounds + 1, state + ': a sound');
    } else {
      assert.ok(near(hp - c.hp, dmg, 1e-9), `${state}: took ${hp - c.hp}, wanted ${dmg}`);
      assert.equal(f.G.score, score + 10, state);
      assert.equal(f.WD.lastEnemy, c);
      assert.equal(c.state, state, state + ': it never flinches');
    }
  }
});

test('real blows: a ground zap misses the hovering head, the special and the jump slash reach it; the stuck head takes 1.3x', async () => {
  const run = async (state, act) => {
    const { f, p, c } = await arena();
    place(c, p, state);
    p.face = 1;
    const hp = c.hp;
    act(f, p);
    f.step(40);
    return hp - c.hp;
  };
  const zap = (f, p) => p.startAtk('zap');
  const special = (f, p) => { p.sp = 100; p.special(); };
  const jumpSlash = (f) => { f.tap('jump'); f.step(6); f.tap('attack'); };
  assert.equal(await run('hover', zap), 0, 'a ground zap passes under a hovering head');
  assert.ok(near(await run('hover', special), 20 * 1.1 * 0.6), 'the special reaches any height');
  assert.ok(near(await run('hover', jumpSlash), 13 * 1.1 * 0.6), 'the jump slash reaches it');
  assert.ok(near(await run('stuck', zap), 7 * 1.1 * 1.3), 'the stuck head, just over 10');
});

test('the tear-out: balloons pop at 40, 46, 52, the real face at 70, the leap at 88, hovering 46 steps later; blows only spark', async () => {
  const { f, p, c } = await arena({ x: 2300 });
  assert.deepEqual([c.cx, c.cy, c.state, c.home, c.painted, c.balloons], [2752, 216, 'wake', true, true, 3]);
  const pops = [];
  let real = 0, leapAt = 0, hoverAt = 0;
  for (let i = 1; i <= 200 && !hoverAt; i++) {
    const before = f.sounds.length;
    f.step();
    if (f.sounds.slice(before).includes('pop') && c.state === 'wake') pops.push(c.t);
    if (!real && !c.painted) real = i;
    if (!leapAt && c.state === 'leap') leapAt = i;
    if (!hoverAt && c.state === 'hover') hoverAt = i;
    if (c.state === 'wake' && i === 30) {
      const hp = c.hp;
      c.takeHit({ dmg: 20, dir: 1 }, p);
      assert.equal(c.hp, hp, 'in the wall it cannot be hurt');
    }
  }
  assert.deepEqual(pops, [40, 46, 52]);
  assert.equal(real, 70);
  assert.equal(leapAt, 88);
  assert.equal(hoverAt, 88 + 46);
  assert.equal(c.home, false);
  assert.ok(near(c.hx, 2300 + 170), 'it leaps to 170 beyond the player');
  assert.ok(near(c.cy, 188) && c.rot === 0 && c.cd === 50);
  assert.ok(f.WD.flashT >= 0 && f.sounds.includes('roar') && f.sounds.includes('boom'));
});

// Drives the clown from a fresh aim to the next hover and records when each state began.
function slamRound(f, c) {
  const log = [];
  let last = null;
  for (let i = 0; i < 600; i++) {
    f.step();
    if (c.state !== last) {
      log.push([c.state, i]);
      last = c.state;
    }
    if (c.state === 'hover' && log.length > 1) break;
  }
  return log;
}

test('slams: one and 135 steps stuck above half health; below half a hop and a second slam 48 steps later, then 100 stuck', async () => {
  for (const [low, want] of [[false, ['aim', 'dive', 'stuck', 'pop', 'hover']], [true, ['aim', 'dive', 'stuck', 'hop', 'dive', 'stuck', 'pop', 'hover']]]) {
    const { f, p, c } = await arena();
    p.invul = 1e9;
    place(c, p, 'aim');
    if (low) c.hp = c.maxHp * 0.45;
    const log = slamRound(f, c);
    assert.deepEqual(log.map((e) => e[0]), want, JSON.stringify(log));
    const at = (k) => log[k][1];
    assert.equal(at(1) - at(0), 58 - 1, 'the aim lasts 58 steps');
    assert.equal(at(2) - at(1), 16, 'the dive lasts 16 steps');
    if (!low) {
      assert.equal(at(3) - at(2), 135, 'stuck for 135 steps');
    } else {
      assert.equal(at(3) - at(2), 48, 'the hop comes 48 steps into the first stick');
      assert.equal(at(4) - at(3), 24, 'the hop lasts 24 steps');
      assert.equal(at(6) - at(5), 100, 'then stuck for 100 steps');
      assert.equal(c.chain, 0);
    }
  }
});

test('a slam hits once: the head that hit on the way down does not hit again at the impact; the impact alone reaches 148 sideways', async () => {
  const cases = [
    // [player x offset from the target, hits wanted]
    [0, 1], [140, 1], [150, 0],
  ];
  for (const [dx, want] of cases) {
    const { f, p, c } = await arena();
    place(c, p, 'aim');
    c.tx = p.x - dx;
    c.ty = p.y;
    c.set('dive');
    c.dx0 = c.tx;
    c.dy0 = 150;
    c.cx = c.tx;
    c.cy = 150;
    let hits = 0;
    const real = p.takeHit.bind(p);
    p.takeHit = (box, src) => { hits++; real(box, src); };
    f.until(() => c.state === 'stuck', 40);
    f.step(30);
    assert.equal(hits, want, `player ${dx} from the target`);
    if (want) assert.equal(p.hp, 100 - Math.round(12 * 0.75));
  }
});

test('balloon turns: every third turn; two balloons, three below half health; they home in and pop', async () => {
  for (const [low, n] of [[false, 2], [true, 3]]) {
    const { f, p, c } = await arena();
    place(c, p, 'hover');
    if (low) c.hp = c.maxHp * 0.4;
    c.cycle = 2;
    c.cd = 0;
    const turns = [];
    let balloons = 0;
    const seen = new Set();
    for (let i = 0; i < 80; i++) {
      f.step();
      if (turns[turns.length - 1] !== c.state) turns.push(c.state);
      for (const e of f.WD.ents) if (e.kind === 'balloon' && !seen.has(e)) { seen.add(e); balloons++; }
    }
    assert.deepEqual(turns.slice(0, 2), ['balloons', 'hover']);
    assert.equal(balloons, n, low ? 'below half' : 'above half');
  }
  // a balloon drifts to the player and pops on touch for 8 (x 0.75 on NORMAL), without knocking down
  const { f, p, c } = await arena();
  place(c, p, 'hover');
  c.cycle = 2;
  c.cd = 0;
  f.until(() => f.WD.ents.some((e) => e.kind === 'balloon'), 40);
  const b = f.WD.ents.find((e) => e.kind === 'balloon');
  assert.ok(b.x < p.x + 60 && b.isProj && b.team === 'enemy');
  f.until(() => b.remove, 400);
  assert.equal(p.hp, 100 - Math.round(8 * 0.75));
  assert.equal(p.state, 'hurt');
});

test('a balloon: any blow pops it for 20 points; left alone it pops at 330 steps', async () => {
  const { f, p, c } = await arena();
  place(c, p, 'hover');
  c.throwBalloon(p);
  const b = f.WD.ents[f.WD.ents.length - 1];
  const score = f.G.score;
  b.takeHit({ dmg: 1 }, p);
  b.takeHit({ dmg: 1 }, p);
  assert.equal(f.G.score, score + 20, 'pops once');
  assert.ok(b.remove);
  f.WD.player = null;
  c.throwBalloon(null);
  const lone = f.WD.ents[f.WD.ents.length - 1];
  f.step(329);
  assert.equal(lone.remove, false);
  f.step();
  assert.equal(lone.remove, true);
});

test('a player who is dead or dropping back in keeps the clown hovering', async () => {
  for (const [state, hold] of [['dead', 100], ['respawn', 60], ['idle', 0]]) {
    const { f, p, c } = await arena();
    place(c, p, 'hover');
    c.cd = 0;
    p.set(state);
    if (state === 'respawn') { p.z = 3000; p.vz = 0; }
    if (state === 'idle') {
      f.step();
      assert.notEqual(c.state, 'hover', 'a living player is attacked at once');
      continue;
    }
    for (let i = 0; i < hold; i++) {
      f.step();
      assert.equal(c.state, 'hover', `${state}, step ${i}`);
    }
    assert.equal(c.cycle, 0);
  }
});

test('reinforcements below 0.66 and 0.33 of its health, once each', async () => {
  const { f, p, c } = await arena();
  place(c, p, 'stuck');
  const others = () => f.WD.ents.filter((e) => e.team === 'enemy' && e !== c && !e.isProj).map((e) => e.type);
  c.hp = c.maxHp * 0.7;
  f.step();
  assert.deepEqual(others(), []);
  c.hp = c.maxHp * 0.6;
  f.step(2);
  assert.deepEqual(others(), ['zD', 'zA']);
  assert.equal(c.bubble.text, 'PARTY TIME!');
  c.hp = c.maxHp * 0.3;
  f.step(2);
  assert.deepEqual(others(), ['zD', 'zA', 'zB', 'zC']);
  assert.equal(c.bubble.text, 'HA HA HA!');
});

test('death: swells, bursts at 46, flies inside the screen box, gone at 146; balloons pop; the stage clears', async () => {
  const { f, p, c } = await arena();
  place(c, p, 'stuck');
  c.throwBalloon(p);
  const balloon = f.WD.ents[f.WD.ents.length - 1];
  c.hp = 1;
  const score = f.G.score;
  c.takeHit({ dmg: 15, knock: true, dir: 1 }, p);
  assert.equal(c.state, 'die');
  assert.ok(c.dead);
  assert.equal(f.G.score, score + 10 + 6000);
  assert.equal(c.bubble.text, 'NOT FUNNY!');
  assert.ok(balloon.remove, 'its balloons pop');
  const hp = c.hp;
  c.takeHit({ dmg: 15, dir: 1 }, p);
  assert.equal(c.hp, hp);
  let maxSc = 0, flashAt = 0;
  for (let i = 1; i <= 146; i++) {
    f.step();
    maxSc = Math.max(maxSc, c.sc);
    if (!flashAt && f.WD.flashMax === 18) flashAt = c.t;
    if (c.t > 46 && c.state === 'die') {
      assert.ok(c.cx >= f.WD.camX + 60 && c.cx <= f.WD.camX + 900 && c.cy >= 100 && c.cy <= 420, `in the box at ${c.t}`);
    }
  }
  assert.equal(flashAt, 46);
  assert.ok(near(maxSc, 1 + 0.14 * 45 / 46, 1e-6) || maxSc <= 1.14);
  assert.equal(c.state, 'gone');
  assert.ok(f.WD.ents.includes(c), 'the clown stays in the world');
  assert.ok(f.WD.clearT >= 0, 'the stage is being cleared');
  f.until(() => f.WD.clearT >= 170, 200);
  assert.equal(p.state, 'victory');
});

test('the clear waits for its reinforcements', async () => {
  const { f, p, c } = await arena();
  place(c, p, 'stuck');
  c.hp = c.maxHp * 0.5;
  f.step(2);
  const adds = f.WD.ents.filter((e) => e.team === 'enemy' && e !== c);
  assert.equal(adds.length, 2);
  c.takeHit({ dmg: 1000, dir: 1 }, p);
  f.step(200);
  assert.equal(f.WD.clearT, -1);
  for (const e of adds) e.takeHit({ dmg: 1000, dir: 1 }, p);
  f.until(() => f.WD.clearT >= 0, 200);
});

test('the painted head lines up with the backdrop: anchored at (2752, 216) less the camera, below row 97, the column over it', async () => {
  // random 0.5: the shaking head keeps still for the comparison
  const f = await fight({ page: { scripts: [...SCRIPTS, 'js/atlas.js'], random: () => 0.5, stages: ['funland'] } });
  f.stage(FUNLAND, { x: 2300, y: 440 });
  f.WD.camX = 1920;
  const ctx = f.page.ctx;
  const draws = () => sheetDraws(ctx);
  ctx.calls.length = 0;
  f.dbg.render();
  const fr = f.win.ATLAS.frames;
  const src = (name) => { const a = fr[name]; return a.slice(1, 5).join(','); };
  const all = ctx.calls.map(fromSheet);
  const headI = all.findIndex((k) => k.op === 'drawImage' && k.args.slice(1, 5).join(',') === src('clown_old'));
  assert.ok(headI >= 0, 'the painted head is drawn');
  const head = all[headI];
  const o = fr.clown_old;
  assert.deepEqual(head.args.slice(5, 9), [2752 - 1920 + o[6], 216 + o[7], o[3] * o[5], o[4] * o[5]]);
  assert.deepEqual(head.m, [1, 0, 0, 1, 0, 0]);
  const clipRect = all.slice(0, headI).reverse().find((k) => k.op === 'rect');
  assert.equal(clipRect.args[1], 97, 'cut above the band row');
  const bal = draws().find((k) => k.args.slice(1, 5).join(',') === src('clown_bal'));
  assert.deepEqual(bal.args.slice(5, 7), [2679 - 1920, 240]);
  const colI = all.findIndex((k, i) => i > headI && k.op === 'drawImage' && k.args[1] === 2856);
  assert.ok(colI > headI, 'the column is drawn after the head');
  assert.deepEqual(all[colI].args.slice(1), [2856, 0, 24, 540, 936, 0, 24, 540]);
  // the clown made at the boss wave draws the same head at the same place
  const c = f.dbg.spawnEnemy('dalghak', 1);
  ctx.calls.length = 0;
  f.dbg.render();
  const again = draws().find((k) => k.args.slice(1, 5).join(',') === src('clown_old'));
  assert.deepEqual(again.args.slice(5, 9), head.args.slice(5, 9));
  assert.equal(c.state, 'wake');
});

test('bad input: no pictures, no backdrop, the camera not locked: every state draws, nothing throws, and it can be beaten', async () => {
  const { f, p, c } = await arena({ camX: 1200, page: { images: { 'assets/bg_funland_nohead.jpg': false } } });
  f.WD.lock = false;
  p.invul = 1e9;
  p.hp = 1e9;
  const states = new Set();
  for (let i = 0; i < 3000 && c.state !== 'gone'; i++) {
    f.step();
    f.dbg.render();
    states.add(c.state);
    p.invul = 1e9;
    if (c.state === 'hover' || c.state === 'stuck') {
      if (c.state === 'hover') assert.ok(c.cx >= f.WD.camX + 190 - 1e-6 && c.cx <= f.WD.camX + 755 + 1e-6);
      if (i % 20 === 0) c.takeHit({ dmg: 20, dir: 1 }, p);
    }
  }
  assert.equal(c.state, 'gone');
  for (const s of ['wake', 'leap', 'hover', 'aim', 'dive', 'stuck', 'die']) assert.ok(states.has(s), s);
  assert.deepEqual(f.page.logs('error'), []);
});
