'use strict';
// The run played step by step on the real page: the start, the jump and its hold, fast fall, ducks,
// hands, the shield, blades, slashes, the special, soldiers, pits and the change of place.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fullPage } = require('./run-kit');

let kit;
test.before(async () => { kit = await fullPage({ speed: 'normal' }); });

const R = () => kit.RUN.R;
const p = () => R().p;
const px = () => R().camX + 210;
function begin(speed = 'normal', key = 'jump', keep = false) {
  kit.G.runSpeed = speed;
  kit.RUN.start();
  kit.step(13);
  kit.hold(key);
  kit.step();
  if (!keep) kit.hold(key, false);
}
function release() { for (const a of ['jump', 'up', 'crouch', 'down', 'attack', 'blade', 'special']) kit.hold(a, false); }
function press(a) { kit.hold(a); kit.step(); kit.hold(a, false); }
// steps until the runner is on the ground again; the highest feet on the way
function flight(each) {
  let top = 0;
  for (let i = 0; i < 200 && p().state === 'jump'; i++) {
    if (each) each(i);
    kit.step();
    top = Math.max(top, p().z);
  }
  return top;
}
// the track emptied, the runner running on flat ground at speed
function running(speed = 'normal') {
  begin(speed);
  flight();
  release();
  R().things = [];
  R().nextX = 1e9;
  kit.step();
}
const put = (t) => { R().things.push(t); return t; };
const low = (dx, extra) => put({ kind: 'low', sk: 'p_barrier', x: px() + dx, w: 96, h: 60, ...extra });

test('a press in the first 12 steps does not start the run; the 13th step does', () => {
  release();
  kit.G.runSpeed = 'normal';
  kit.RUN.start();
  for (let i = 1; i <= 12; i++) {
    kit.hold(i % 2 ? 'jump' : 'attack', true);
    kit.step();
    kit.hold('jump', false);
    kit.hold('attack', false);
    kit.step(0);
    assert.equal(R().go, false, 'step ' + i);
  }
  kit.hold('crouch');
  kit.step();
  assert.equal(R().go, true);
  assert.equal(R().v, 6);
  assert.equal(p().state, 'jump');
  release();
});

test('the start: a jump held gives the full jump, attack or crouch a short hop', () => {
  const { FULL, jumpPath } = kit.D.physics;
  const hop = Math.max(...jumpPath(0));  // the starting press is not a held jump: no boost at all
  for (const [key, keep, top] of [['jump', true, Math.max(...FULL)], ['attack', false, hop], ['crouch', false, hop], ['up', true, Math.max(...FULL)]]) {
    release();
    begin('normal', key, keep);
    const z = Math.max(p().z, flight());
    assert.ok(Math.abs(z - top) < 0.01, `${key}: ${z} vs ${top}`);
    release();
  }
});

test('letting go of jump ends the boost; 16 steps of holding is the highest', () => {
  const { jumpPath } = kit.D.physics;
  for (const n of [1, 3, 8, 16, 40]) {
    running();
    kit.hold('jump');
    let z = 0;
    for (let i = 0; i < 200 && (i === 0 || p().state === 'jump'); i++) {
      if (i === n) kit.hold('jump', false);
      kit.step();
      z = Math.max(z, p().z);
    }
    release();
    assert.ok(Math.abs(z - Math.max(...jumpPath(Math.min(16, n)))) < 0.01, `held ${n}: ${z}`);
  }
});

test('fast fall: nothing while rising fast, once vz is below 8, and only once a jump', () => {
  running();
  press('jump');
  kit.hold('crouch');
  kit.step();
  assert.ok(p().vz >= 8 - 0.7 && p().fast === false, 'rising fast: no fast fall');
  release();
  while (p().vz >= 8) kit.step();
  kit.hold('crouch');
  kit.step();
  assert.equal(p().fast, true);
  const vz = p().vz;
  assert.ok(vz <= -9 - 0.62 * 2.2 + 1e-9);
  kit.hold('crouch', false);
  kit.step();
  kit.hold('crouch');
  kit.step();
  assert.ok(Math.abs(p().vz - (vz - 2 * 0.62 * 2.2)) < 1e-9, 'a second press changes nothing');
  flight();
  assert.equal(p().state, 'duck', 'landing with duck held lands ducking');
  release();
});

test('landing over a pit falls in, even with duck held; running onto one too', () => {
  for (const how of ['land', 'run']) {
    running();
    if (how === 'land') {
      press('jump');
      let pit = null;
      flight(() => {
        if (pit || p().vz > 0 || p().z > 40) return;
        pit = put({ kind: 'pit', sk: 'hole', x: px() - 60, w: 230 });
        kit.hold('crouch');
      });
      assert.ok(pit);
    } else {
      put({ kind: 'pit', sk: 'hole', x: px() + 10, w: 120 });
      for (let i = 0; i < 40 && !p().dead; i++) kit.step();
    }
    assert.equal(p().state, 'fall', how);
    assert.equal(p().dead, true);
    const z = p().z;
    kit.step(3);
    assert.ok(p().z < z, 'sinks');
    release();
  }
});

test('a burnt hand under the floor cannot hit; it rises within 9 steps once 560 px ahead', () => {
  running();
  const h = low(-20, { sk: 'hand', w: 56, h: 70, rise: 0, roared: false });
  kit.step();
  assert.equal(p().dead, false, 'not risen: no hit');
  assert.ok(h.rise > 0);
  running();
  const far = low(600, { sk: 'hand', w: 56, h: 70, rise: 0, roared: false });
  let n = 0;
  while (far.rise === 0 && n++ < 100) kit.step();
  assert.ok(far.x + 28 - px() < 560);
  assert.ok(kit.sounds.includes('fire'));
  kit.step(8);
  assert.equal(far.rise, 1);
});

const HITS = {
  low: () => low(-30),
  high: () => put({ kind: 'high', sk: 'lamp', x: px() - 50, w: 120, z0: 110, z1: 170, ph: 0 }),
  monster: () => put({ kind: 'foe', fk: 'zombie', type: 'zA', base: 'zA', x: px() + 20, w: 30, h: 180, z: 0, vx: 0, t: 0, fr: 0, state: 'walk' }),
  orb: () => R().shots.push({ type: 'orb', x: px() + 6, z: 94, vx: 0, t: 0 }),
  bullet: () => R().shots.push({ type: 'bullet', x: px() + 6, z: 88, vx: 0, t: 0 }),
};

test('the shield takes one hit of any kind, then 60 steps smash what touches', () => {
  for (const [kind, make] of Object.entries(HITS)) {
    running('fast');
    p().shield = 1;
    make();
    kit.step();
    assert.equal(p().dead, false, kind);
    assert.equal(p().shield, 0, kind);
    assert.equal(p().inv, 60, kind);
    const t = low(-30);
    kit.step();
    assert.equal(t.dead, true, kind + ': smashed while invulnerable');
    assert.equal(p().dead, false);
  }
  // and without it every kind ends the run
  for (const [kind, make] of Object.entries(HITS)) {
    running('fast');
    make();
    kit.step();
    assert.equal(p().dead, true, kind);
  }
});

test('a pit still ends the run with the shield held', () => {
  running('fast');
  p().shield = 1;
  put({ kind: 'pit', sk: 'hole', x: px() - 30, w: 120 });
  kit.step();
  assert.equal(p().state, 'fall');
  assert.equal(p().shield, 1);
});

const foe = (dx, extra) => put({ kind: 'foe', fk: 'zombie', type: 'zA', base: 'zA', variant: '', x: px() + dx, w: 30, h: 180, z: 0, vx: 0, t: 0, fr: 0, state: 'walk', ...extra });

test('a blade kills at most one monster and takes an orb in the same step', () => {
  running('fast');
  const a = foe(300), b = foe(300);
  R().shots.push({ type: 'orb', x: px() + 300, z: 112, vx: 0, t: 0 });
  press('blade');
  for (let i = 0; i < 30 && !(a.dead || b.dead); i++) kit.step();
  assert.equal([a, b].filter((f) => f.dead).length, 1);
  assert.equal(R().shots.filter((s) => s.type === 'orb').length, 0);
  assert.equal(p().blades, 2);
});

test('no blades: nothing thrown; bullets cannot be slashed, orbs can', () => {
  running('fast');
  p().blades = 0;
  press('blade');
  assert.equal(R().shots.length, 0);
  assert.ok(R().fx.some((f) => f.s === 'NO BLADES'));
  running('fast');
  R().shots.push({ type: 'bullet', x: px() + 120, z: 100, vx: 0, t: 0 }, { type: 'orb', x: px() + 120, z: 100, vx: 0, t: 0 });
  press('attack');
  kit.step(5);
  assert.deepEqual(Array.from(R().shots, (s) => s.type), ['bullet']);
});

test('the special smashes things already passed, up to camX + 1000', () => {
  running('fast');
  p().sp = 100;
  const behind = low(-180), ahead = low(700), beyond = put({ kind: 'low', sk: 'p_barrier', x: R().camX + 1000 + 20, w: 96, h: 60 });
  const m = foe(500);
  press('special');
  assert.equal(behind.dead, true);
  assert.equal(ahead.dead, true);
  assert.equal(m.dead, true);
  assert.ok(!beyond.dead);
  assert.equal(p().sp, 0);
  assert.equal(p().inv, 40);
  kit.step();
  press('special');
  assert.ok(R().fx.some((f) => /^SP \d+%$/.test(f.s)));
});

test('soldiers: one bullet, two for a swat or from 1000 m on', () => {
  for (const [type, dist, want] of [['sold', 0, 1], ['swat', 0, 2], ['sold', 20000, 2], ['sold', 19999, 1]]) {
    running('fast');
    R().dist = dist;
    put(kit.D.spawner.foe(px() + 500, type));
    p().inv = 1e6;
    const n = kit.sounds.length;
    for (let i = 0; i < 70; i++) kit.step();
    assert.equal(kit.sounds.slice(n).filter((q) => q === 'shoot').length, want, `${type} at ${dist}`);
  }
});

test('the spawner gives a soldier its burst by type and distance', () => {
  running('fast');
  for (const [type, dist, want] of [['sold', 0, 1], ['swat', 0, 2], ['sold', 20000, 2], ['sold', 19999, 1]]) {
    R().dist = dist;
    const f = kit.D.spawner.foe(100, type);
    assert.equal(f.burst, want, `${type} at ${dist}`);
    assert.equal(f.fk, 'soldier');
  }
});

test('the change of place: the camera holds 20 steps while the distance grows, then the next place', () => {
  running();
  p().inv = 1e6;
  const R0 = R();
  R0.camX = R0.zoneEnd - 1;
  kit.step();
  assert.equal(R0.trans, 1);
  const d0 = R0.dist;
  for (let i = 2; i < 20; i++) {
    kit.step();
    assert.equal(R0.camX, R0.zoneEnd, 'step ' + i);
  }
  assert.ok(R0.dist > d0 + 17 * 6);
  const dist = R0.dist;
  kit.step();
  assert.equal(R0.zi, 1);
  assert.equal(R0.zone.id, 'graveyard');
  assert.equal(R0.camX, 0);
  assert.equal(R0.banner.s, 'GRAVEYARD');
  assert.ok(R0.dist > dist, 'the distance and so the score keep growing');
  assert.ok(R0.things.every((t) => t.x >= 760 || t.kind === 'coin'));
  kit.step(20);
  assert.equal(R0.trans, -1);
});

test('the end: a new best is saved, hearts added, the end screen gets the result', () => {
  running();
  R().best = 10;
  R().coins = 3;
  R().dist = 20 * 100;
  kit.G.runCoins = 4;
  put({ kind: 'low', sk: 'p_barrier', x: px() - 30, w: 96, h: 60 });
  kit.step();
  assert.equal(p().dead, true);
  kit.step(54);
  assert.equal(kit.G.mode, 'runmenu');
  const saved = JSON.parse(kit.page.local.dump().voq_save);
  assert.ok(saved.rb.normal > 100);
  assert.equal(saved.rc, 7);
  assert.match(kit.page.el('ui').textContent, /NEW RECORD!.*RUN OVER/);
});

test('the record jingle plays once, when the score passes a stored best above 0', () => {
  running();
  R().best = R().score + 2;
  const n = kit.sounds.filter((s) => s === 'oneup').length;
  kit.step(10);
  kit.step(10);
  assert.equal(kit.sounds.filter((s) => s === 'oneup').length, n + 1);
  running();
  R().best = 0;
  kit.step(10);
  assert.equal(kit.sounds.filter((s) => s === 'oneup').length, n + 1);
});

test('pause: the pause press opens the run pause screen while alive, never after death; resume goes on', () => {
  running();
  press('start');
  assert.equal(kit.G.mode, 'runmenu');
  assert.match(kit.page.el('ui').textContent, /PAUSED/);
  const t = R().t;
  kit.step(5);
  assert.equal(R().t, t, 'no run steps behind the pause screen');
  kit.RUN.resume();
  assert.equal(kit.G.mode, 'run');
  kit.step();
  low(-30);
  kit.step();
  assert.equal(p().dead, true);
  press('start');
  assert.equal(kit.G.mode, 'run');
});

test('the touch layer: dino without monsters, wait until the run moves; both gone after stop', () => {
  const layer = kit.page.el('touch');
  for (const [speed, dino] of [['slow', true], ['normal', true], ['fast', false]]) {
    release();
    kit.G.runSpeed = speed;
    kit.RUN.start();
    assert.equal(layer.classList.contains('dino'), dino, speed);
    assert.equal(layer.classList.contains('wait'), true);
    kit.step(13);
    press('jump');
    assert.equal(layer.classList.contains('wait'), false);
  }
  kit.RUN.stop();
  assert.equal(kit.RUN.R, null);
  assert.ok(!layer.classList.contains('dino') && !layer.classList.contains('wait'));
  kit.RUN.step();
  kit.RUN.render(kit.w.GAME.ctx);
});
