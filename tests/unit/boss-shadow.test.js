'use strict';
// The final boss, the shadow: its strings, jump, teleport, special, calls for help, hit window,
// death and hand-over to the clear, drawing with missing pictures.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight, reusing } = require('./fight-kit');

const CAM = 1920;

// one page for every case that needs it only as a boot leaves it, reset between them
const reused = reusing();

// The corridor's boss arena with the camera held, the player standing at (CAM + px, 440).
async function arena(opts = {}) {
  const f = await (opts.page ? fight(opts) : reused(opts));
  const p = f.stage(4, { x: CAM + (opts.px || 480), y: 440 });
  f.WD.camX = CAM;
  f.WD.lock = true;
  f.WD.waveIdx = 99;
  return { f, p, win: f.win };
}

// The boss on screen, quiet (no cool-down runs out) unless a test asks for a move.
function boss(f, x, y = 440, state = 'chase') {
  const b = f.enemy('sayeh', CAM + x, y, state);
  b.cd = b.teleCd = b.specCd = 1e9;
  b.adds = 2;
  return b;
}

// world steps that ignore the hit-freeze, so counts are counts of moves; stops early once done() holds
function run(f, n, done) {
  for (let i = 0; i < n; i++) {
    f.step();
    f.G.hitstop = 0;
    if (done && done(i)) return i + 1;
  }
  return n;
}

// records the damage of every box that reaches the player
function spyHits(p) {
  const boxes = [];
  const real = p.takeHit.bind(p);
  p.takeHit = (box, src) => { boxes.push(box); return real(box, src); };
  return boxes;
}

test('attack rows: damage after the 0.8 factor and every pose two steps longer than the player\'s', async () => {
  const cases = [
    ['zap', 6, [7, 13]],
    ['burst', 7, [8, 14]],
    ['sword', 12, [6, 7, 10, 12]],
    ['dash', 14, [9, 10, 12]],
  ];
  for (const [name, dmg, poses] of cases) {
    const { f, p } = await arena();
    const b = boss(f, 560);
    const boxes = spyHits(p);
    b.startString([name]);
    const seen = [];
    for (let i = 0; i < 100 && b.state === 'attack'; i++) {
      seen.push(b.fi);
      run(f, 1);
    }
    const runs = [];
    for (const fi of seen) {
      if (runs.length && runs[runs.length - 1][0] === fi) runs[runs.length - 1][1]++;
      else runs.push([fi, 1]);
    }
    assert.deepEqual(runs.map((r) => r[1]), poses, name + ' pose lengths');
    assert.deepEqual(boxes.map((x) => x.dmg), [dmg], name + ' damage');
    assert.equal(b.state, 'chase', name + ' ends in chase');
    assert.ok(b.cd >= 40 && b.cd <= 80, name + ' cool-down');
  }
});

test('a ducking player is under its zap and burst; sword, dash, jump slash and special still hit', async () => {
  const start = {
    zap: (b) => b.startString(['zap']),
    burst: (b) => b.startString(['burst']),
    sword: (b) => b.startString(['sword']),
    dash: (b) => b.startString(['dash']),
    jump: (b) => { b.set('jump'); b.vz = 12; b.vxj = 0; },
    special: (b) => b.set('special'),
  };
  const cases = [['zap', false], ['burst', false], ['sword', true], ['dash', true], ['jump', true], ['special', true]];
  for (const [move, hitsDucking] of cases) {
    for (const duck of [true, false]) {
      const { f, p } = await arena();
      if (duck) { f.hold('crouch'); run(f, 3); assert.ok(p.ducking); }
      const b = boss(f, 560);
      const boxes = spyHits(p);
      start[move](b);
      run(f, 60, () => b.state === 'chase');
      const hit = p.hp < 100;
      assert.equal(hit, duck ? hitsDucking : true, `${move}, ${duck ? 'ducking' : 'standing'}: ${boxes.length} boxes`);
    }
  }
});

test('its choice at the cool-down: string, jump with speed by the gap, or dash', async () => {
  const cases = [
    [0.1, 100, 'attack', 'zap', ['burst', 'sword'], null],
    [0.61, 100, 'attack', 'zap', ['burst', 'sword'], null],
    [0.62, 30, 'jump', null, [], -2],
    [0.7, 120, 'jump', null, [], -4],
    [0.81, 165, 'jump', null, [], -5.5],
    [0.82, 100, 'attack', 'dash', [], null],
  ];
  for (const [r, gap, state, atk, rest, vxj] of cases) {
    const { f } = await arena();
    const b = boss(f, 480 + gap);
    b.cd = 0;
    b.pickX = () => b.x; // it stands, so the gap stays exact
    f.page.run('Math').random = () => r;
    f.step();
    assert.equal(b.state, state, `r ${r}`);
    if (atk) assert.equal(b.atkName, atk);
    assert.deepEqual([...b.seq], rest);
    if (vxj != null) {
      assert.ok(Math.abs(b.vxj - vxj) < 1e-9, `gap ${gap}: vxj ${b.vxj}`);
      assert.equal(b.vz, 12);
      assert.ok(f.sounds.includes('jump'));
    }
  }
});

test('the jump lands in chase with a short cool-down, sound and dust', async () => {
  const { f } = await arena();
  const b = boss(f, 700);
  b.set('jump');
  b.vz = 12;
  b.vxj = -3;
  const x0 = b.x;
  const n = run(f, 60, () => b.state !== 'jump');
  assert.equal(b.state, 'chase');
  assert.equal(b.z, 0);
  assert.ok(n > 30 && n < 36, `airborne ${n} steps`);
  assert.ok(b.x < x0 - 90, 'it travelled forward');
  assert.ok(b.cd >= 30 && b.cd <= 60);
  assert.equal(f.sounds[f.sounds.length - 1], 'land');
});

test('a light hit does not break its string; a knock-down ends it and launches it with vz 5', async () => {
  const { f, p } = await arena();
  const b = boss(f, 600);
  p.invul = 1e9; // the player's own blows are not broken off by the boss's
  b.startString(['zap', 'burst', 'sword']);
  p.startAtk('zap');
  run(f, 16);
  assert.equal(b.hitsTaken, 1, 'the player zap landed');
  assert.equal(b.state, 'attack');
  run(f, 40, () => b.atkName !== 'zap');
  assert.equal(b.atkName, 'burst', 'the string went on');
  assert.deepEqual([...b.seq], ['sword']);
  p.startAtk('sword');
  run(f, 20, () => b.state !== 'attack');
  assert.equal(b.state, 'down');
  assert.deepEqual([b.atk, [...b.seq]], [null, []]);
  // a direct knock-down: vz 5, not the standard 6.5
  const { f: g, p: q } = await arena();
  const c = boss(g, 600);
  c.takeHit({ dmg: 1, kb: 4, knock: true }, q);
  assert.deepEqual([c.state, c.vz, c.vx], ['down', 5, 4]);
  run(g, 80, () => c.state !== 'down');
  assert.equal(c.state, 'chase', 'straight back up');
  assert.equal(c.invul, 30);
});

test('four hits within 90 steps of each other force a teleport even with its timer running', async () => {
  const cases = [[[80, 80, 80], true], [[10, 85, 85], true], [[80, 100, 80], false], [[95, 95, 95], false]];
  for (const [gaps, tele] of cases) {
    const { f, p } = await arena({ px: 200 });
    const b = boss(f, 760);
    const hit = () => b.takeHit({ dmg: 0.01, kb: 0, stun: 4 }, p);
    hit();
    for (const g of gaps) {
      run(f, g);
      hit();
    }
    let went = false;
    run(f, 30, () => { went = went || b.state === 'tele'; return went; });
    assert.equal(went, tele, `gaps ${gaps}`);
    if (tele) {
      assert.ok(b.teleCd >= 300 && b.teleCd <= 460, 'a fresh timer');
      assert.equal(b.hitsTaken, 0);
    }
  }
});

test('the teleport lands 130 px behind the player unless the screen edge holds it in', async () => {
  const cases = [[480, 1, 350], [480, -1, 610], [150, 1, 60], [840, -1, 900], [200, 1, 70]];
  for (const [px, face, expect] of cases) {
    const { f, p } = await arena({ px });
    p.face = face;
    p.y = 455;
    const b = boss(f, px < 480 ? 700 : 300, 420);
    b.teleCd = 0;
    const x0 = b.x;
    f.step();
    assert.equal(b.state, 'tele');
    const alphas = [];
    run(f, 15, () => { alphas.push(b.hittable); });
    assert.equal(b.state, 'tele');
    assert.ok(alphas.every((h) => h === false), 'not hittable while fading out');
    f.step();
    assert.equal(b.state, 'appear');
    assert.equal(b.x, CAM + expect, `player at ${px} facing ${face}`);
    assert.equal(b.y, 455, 'at the player\'s depth');
    assert.equal(b.face, Math.sign(p.x - b.x), 'facing the player');
    const ghosts = f.WD.fx.filter((x) => x.type === 'ghost');
    assert.equal(ghosts.length, 5, 'an after-image every third step');
    for (const g of ghosts) assert.deepEqual([g.x, g.frame, g.life, g.flip], [x0, 'shadow_idle', 18, x0 > p.x]);
    run(f, 9);
    assert.deepEqual([b.state, b.hittable], ['appear', false]);
    f.step();
    assert.deepEqual([b.state, b.atkName, b.hittable, b.alpha], ['attack', 'sword', true, 1]);
  }
});

test('reinforcements once below 0.66 and once below 0.33, in any state, never again', async () => {
  const { f, p } = await arena();
  p.invul = 1e9;
  const b = boss(f, 700);
  b.adds = 0;
  const soldiers = () => f.WD.ents.filter((e) => e.kind === 'soldier').map((e) => [e.type, e.x > CAM + 960 ? 'right' : e.x < CAM ? 'left' : 'in']);
  b.set('tele');
  b.hp = 0.66 * b.maxHp;
  f.step();
  assert.deepEqual(soldiers(), [], 'not at exactly 0.66');
  b.hp -= 0.01;
  f.step();
  assert.deepEqual(soldiers(), [['sold', 'right'], ['sold', 'left']]);
  assert.deepEqual([b.bubble.text, b.bubble.t], ['SOLDIERS!', 70]);
  b.hp = 0.4 * b.maxHp;
  b.set('down');
  run(f, 20);
  assert.equal(soldiers().length, 2);
  b.hp = 0.32 * b.maxHp;
  f.step();
  assert.deepEqual(soldiers().slice(2).map((s) => s.join(' ')), ['elite right', 'swat left']);
  assert.equal(b.bubble.text, 'NOT YET!');
  b.hp = 0.05 * b.maxHp;
  b.set('special');
  run(f, 200);
  assert.equal(soldiers().length, 4, 'never again');
  assert.equal(b.adds, 2);
});

test('the special: only below 0.45 and once its first 300 steps have passed', async () => {
  const cases = [[0.44, true], [0.46, false]];
  for (const [share, goes] of cases) {
    const { f, p } = await arena();
    const b = boss(f, 620);
    b.specCd = 300;
    b.hp = share * b.maxHp;
    let at = -1;
    run(f, 400, (i) => { if (b.state === 'special') at = i + 1; return at >= 0; });
    assert.equal(at >= 0, goes, `health share ${share}`);
    if (!goes) continue;
    assert.equal(at, 300);
    assert.ok(b.specCd >= 420 && b.specCd <= 600);
    const hp0 = p.hp, px = p.x;
    run(f, 9);
    assert.ok(b.invul > 0, 'invulnerable while it charges');
    assert.equal(p.hp, hp0);
    run(f, 1);
    assert.equal(hp0 - p.hp, Math.round(18 * 0.75), 'damage 18 on normal');
    assert.equal(p.state, 'down');
    assert.ok(p.vx * Math.sign(px - b.x) > 0, 'pushed away from its x');
    assert.deepEqual([f.WD.flashC, f.WD.flashMax], ['rgba(200,30,40,0.45)', 14]);
    assert.equal(f.WD.parts.filter((q) => q.c === '#e8414f').length, 30);
    run(f, 30);
    assert.equal(b.state, 'chase');
  }
});

test('a light hit in mid-jump knocks it down, as it would the hero', async () => {
  const { f, p } = await arena();
  const b = boss(f, 700);
  b.set('jump');
  b.vz = 12;
  b.vxj = 0;
  run(f, 6);
  b.takeHit({ dmg: 1, kb: 6, stun: 18 }, p);
  assert.deepEqual([b.state, b.vz, Math.abs(b.vx)], ['down', 5, 4]);
  run(f, 80, () => b.state === 'chase');
  assert.deepEqual([b.state, b.z], ['chase', 0]);
});

test('the shadow arrives saying "I AM YOU"; its death shakes, flashes, bursts and hands over to the clear', async () => {
  const { f, p, win } = await arena();
  let cleared = 0;
  win.UI = { stageClear: () => { cleared++; } };
  f.WD.lock = false;
  f.WD.waveIdx = 4;
  p.x = CAM + 300;
  const n = f.until(() => f.WD.boss, 60);
  const b = f.WD.boss;
  assert.ok(n >= 30);
  assert.equal(b.constructor.name, 'ShadowBoss');
  assert.deepEqual([b.bubble.text, b.bubble.t], ['I AM YOU', 110]);
  assert.equal(b.name, 'THE SHADOW');
  const score = f.G.score;
  b.hp = 1;
  f.sounds.length = 0;
  b.takeHit({ dmg: 9, kb: 6, knock: true }, p);
  assert.equal(b.dead, true);
  assert.equal(f.G.score, score + 10 + 10000);
  assert.equal(f.WD.shake, 14);
  assert.deepEqual([f.WD.flashC, f.WD.flashT], ['#fff', 30]);
  assert.ok(f.sounds.includes('boom') && f.sounds.includes('edie'));
  assert.equal(f.WD.parts.filter((q) => q.c === '#e8414f').length, 40);
  assert.equal(f.WD.ents.filter((e) => e.team === 'item').length, 0, 'no drop');
  f.step();
  assert.equal(f.WD.clearT, 1, 'the clear began in this step');
  assert.equal(p.state, 'victory');
  run(f, 170);
  assert.equal(cleared, 1);
  assert.ok(f.WD.ents.includes(b), 'never removed');
  assert.equal(b.pose(), 'dead1');
  assert.equal(b.z, 0);
});

test('it works when its soldiers cannot be made: unknown types, a list that takes no more actors', async () => {
  const breakers = {
    'unknown types': (f) => { for (const k of ['sold', 'elite', 'swat']) delete f.win.ENEMY[k]; },
    'full actor list': (f) => { Object.freeze(f.WD.ents); },
  };
  for (const [what, breakIt] of Object.entries(breakers)) {
    const { f } = await arena();
    const b = boss(f, 700);
    b.adds = 0;
    const n = f.WD.ents.length;
    breakIt(f);
    b.hp = 0.5 * b.maxHp;
    f.step();
    assert.equal(b.bubble.text, 'SOLDIERS!', what);
    b.hp = 0.2 * b.maxHp;
    f.step();
    assert.equal(b.bubble.text, 'NOT YET!', what);
    assert.equal(b.adds, 2);
    assert.equal(f.WD.ents.length, n, what + ': nobody came');
    b.teleCd = 0;
    run(f, 20);
    assert.equal(b.state, 'appear', what + ': it fights on');
  }
});

// a tiny atlas holding every shadow pose but the ones a case takes out
const POSES = ['idle', 'walk0', 'walk1', 'walk2', 'walk3', 'jump1', 'zap0', 'zap1', 'burst0', 'burst1',
  'sword0', 'sword1', 'sword2', 'sword3', 'hurt0', 'hurt1', 'dead0', 'dead1'];
function atlas(without) {
  const frames = {};
  for (const n of POSES) if (!without.includes(n)) frames['shadow_' + n] = [0, 0, 0, 4, 4, 5, -10, -20, 0, 8];
  return { images: ['assets/atlas0.png'], frames };
}

test('drawing: the pose at its opacity; a missing picture draws nothing for that pose and the loop goes on', async () => {
  const cases = [
    ['zap1', (b) => { b.startString(['zap']); b.fi = 1; }],
    ['idle', (b) => { b.set('tele'); b.t = 8; b.alpha = 0.5; }],
    ['dead1', (b) => { b.die(1, {}); b.t = 40; b.landed = true; }],
  ];
  for (const [missing, pose] of cases) {
    for (const gone of [false, true]) {
      const { f, p } = await arena({ page: { globals: { ATLAS: atlas(gone ? [missing] : []) }, images: { 'assets/atlas0.png': { width: 4, height: 4 } } } });
      p.x = CAM + 100;
      const b = boss(f, 600);
      pose(b);
      assert.equal(b.pose(), missing);
      const ctx = f.page.ctx;
      ctx.calls.length = 0;
      b.draw(ctx, f.view());
      const imgs = ctx.ops('drawImage');
      assert.equal(imgs.length, gone ? 0 : 1, `${missing} ${gone ? 'missing' : 'there'}`);
      assert.ok(ctx.ops('fill').length >= 1, 'its shadow on the floor');
      if (!gone && missing === 'idle') assert.equal(imgs[0].alpha, 0.5, 'drawn at its opacity');
      // the real loop keeps stepping and drawing
      const t0 = f.G.t;
      b.cd = 1e9;
      for (let i = 0; i < 10; i++) f.page.frame();
      assert.ok(f.G.t > t0, 'the loop runs');
      assert.equal(f.G.mode, 'play');
      assert.deepEqual(f.page.logs('error'), [], 'no errors');
    }
  }
});
