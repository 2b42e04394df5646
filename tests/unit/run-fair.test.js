'use strict';
// The run never spawns what the jump physics cannot clear: a search over every way the rules let
// the runner jump, duck and slash proves each spawned place passable, at every speed and from
// every stretch of distance; plus the spacing rules the spawner promises.
const test = require('node:test');
const assert = require('node:assert/strict');
const { runOnly, spawnPlace, passable } = require('./run-kit');

const kit = runOnly();
const { D } = kit;
const { FULL, TAP, clearable, clears, jumpPath } = D.physics;
const SPEEDS = ['slow', 'normal', 'fast'];
// metres run when the place starts: start, after the first pit / monster / pair, D 1..4, top speed
const BANDS_M = [0, 70, 140, 200, 330, 500, 800, 1100, 2100, 4000];
const SEEDS = 4;
const OBST = new Set(['low', 'high', 'pit', 'foe']);
const nominal = (t) => (t.at != null ? t.at : t.x0);
const endOf = (t) => nominal(t) + (t.kind === 'foe' ? 0 : t.w);

const places = [];
for (const speed of SPEEDS) {
  for (const m of BANDS_M) {
    for (let zi = 0; zi < 5; zi++) {
      for (let s = 0; s < SEEDS; s++) {
        const seed = 7919 * (1 + s) + 131 * zi + m;
        places.push({ speed, m, zi, seed, sim: spawnPlace(kit, speed, m * 20, m ? zi : 0, seed) });
      }
    }
  }
}
const label = (p) => `${p.speed} from ${p.m} m in place ${p.zi}, seed ${p.seed}`;

test('the jump paths: the full jump, the tap and the held jump', () => {
  assert.equal(FULL.length, 52);
  assert.ok(Math.max(...FULL) < 188 && Math.max(...FULL) > 187);
  assert.ok(FULL[51] < 0);
  assert.equal(TAP.length, 40);
  assert.ok(Math.max(...TAP) > 118 && Math.max(...TAP) < 119);
  assert.equal(D.physics.HIGHJ.length, 52);
  assert.equal(D.physics.HIGHJ[51], 0);
});

test('the search is strict: it rejects tracks no jump can clear', () => {
  const track = (v, things, steps = 400) => {
    const cams = Array.from({ length: steps }, (_, k) => v * (k + 1));
    return { cams, things: things.map((t) => ({ ks: 0, x0: t.x, ...t })) };
  };
  const ok = (sim, fast) => passable(sim, D.hits, { jumpPath, fast }).ok;
  const chair = (x) => ({ kind: 'low', sk: 'p_chair', x, w: 68, h: 108 });
  const lamp = (x) => ({ kind: 'high', sk: 'lamp', x, w: 120, z0: 110, z1: 170 });
  assert.ok(ok(track(8, [chair(900)])), 'one chair');
  assert.ok(ok(track(8, [chair(900), lamp(900 + 68 + 8 * 30)])), 'chair, then a lamp after a landing');
  // 140 px on: too far for one jump, too near to come down and rise again (120 and 148 px can be done)
  assert.ok(!ok(track(8, [chair(900), chair(968 + 140)])), 'a second chair where the first jump lands');
  assert.ok(ok(track(8, [chair(900), chair(968 + 120)])) && ok(track(8, [chair(900), chair(968 + 148)])));
  assert.ok(!ok(track(8, [chair(900), lamp(968 + 40)])), 'a lamp where the jump comes down');
  assert.ok(!ok(track(5, [{ kind: 'pit', sk: 'hole', x: 900, w: 330 }])), 'a pit wider than the longest jump');
  assert.ok(!ok(track(8, [{ kind: 'low', sk: 'p_barrier', x: 900, w: 96 * 5, h: 60 }])), 'a wall of barriers longer than any jump');
  const zombie = { kind: 'foe', fk: 'zombie', x: 1400, z: 0, h: 180, vx: -2.6 };
  const taps = (sim, fast) => passable(sim, D.hits, { jumpPath, fast, holds: [1] }).ok;
  assert.ok(!taps(track(8, [zombie]), false), 'a monster cannot be cleared by a tap or ducked');
  assert.ok(ok(track(8, [zombie]), false), 'a well-timed full jump clears it');
  assert.ok(taps(track(8, [zombie]), true), 'a slash kills it');
});

test('every spawned place can be run through by the jump physics', () => {
  for (const p of places) {
    const r = passable(p.sim, D.hits, { jumpPath, fast: p.speed === 'fast' });
    assert.ok(r.ok, `${label(p)}: stuck at x ${Math.round(r.x)}`);
  }
});

test('the first thing of a run and of a later place; nothing in the last 300 px of a place', () => {
  for (const p of places) {
    const { things, limit, R } = p.sim;
    assert.equal(limit, R.zoneEnd + 210 - 300);
    const first = Math.min(...things.map((t) => (t.kind === 'coin' || t.kind === 'pick' ? t.x0 + 1e9 : nominal(t))));
    const firstAny = Math.min(...things.filter((t) => t.it === 1).map(nominal).concat(first));
    if (p.m === 0) assert.ok(firstAny >= 1250 - 1e-9 || things.filter((t) => t.it === 1).some((t) => t.kind === 'coin'), label(p));
    else assert.ok(first >= 760 - 1e-9, label(p));
    for (const t of things) {
      const end = t.kind === 'coin' || t.kind === 'pick' ? t.x0 : endOf(t);
      assert.ok(end <= limit + 1e-9, `${label(p)}: ${t.kind} ${t.sk || t.type} ends at ${end} past ${limit}`);
    }
  }
});

test('the gap after each item never drops below a full jump plus four steps', () => {
  let pairs = 0;
  for (const p of places) {
    const { things, vs, R } = p.sim;
    const row = D.SPEEDS[p.speed];
    const items = new Map();
    for (const t of things) {
      if (!OBST.has(t.kind)) continue;
      const it = items.get(t.it) || { start: Infinity, end: -Infinity, ks: t.ks };
      it.start = Math.min(it.start, nominal(t));
      it.end = Math.max(it.end, endOf(t));
      items.set(t.it, it);
    }
    const list = [...items.entries()].sort((a, b) => a[0] - b[0]).map((e) => e[1]);
    for (let i = 1; i < list.length; i++) {
      const v = Math.max(vs[list[i - 1].ks], row.v0);
      const need = v * 56 + (row.foes ? 60 : 40);
      assert.ok(list[i].start - list[i - 1].end >= need - 1e-6, `${label(p)}: gap ${list[i].start - list[i - 1].end} < ${need}`);
      pairs++;
    }
    assert.ok(R.zoneEnd > 0);
  }
  assert.ok(pairs > 2000, 'thousands of spawns were looked at: ' + pairs);
});

test('pairs of low things at SLOW and NORMAL: never a bin, always 12 steps of slack', () => {
  let n = 0;
  for (const p of places.filter((q) => q.speed !== 'fast')) {
    const byItem = new Map();
    for (const t of p.sim.things) if (t.kind === 'low') byItem.set(t.it, (byItem.get(t.it) || []).concat(t));
    for (const [, pair] of byItem) {
      if (pair.length < 2) continue;
      n++;
      const [a, b] = pair;
      assert.ok(a.sk !== 'bin' && b.sk !== 'bin', label(p));
      assert.equal(b.x0 - (a.x0 + a.w), 6);
      const v = Math.max(p.sim.vs[a.ks], D.SPEEDS[p.speed].v0);
      assert.ok(clearable(a.w + 6 + b.w, Math.max(a.h, b.h), v, 12), label(p));
    }
  }
  assert.ok(n > 10, 'pairs seen: ' + n);
});

test('every low thing clears with the full jump at every speed up to the top speed', () => {
  for (const [sk, [w, h]] of Object.entries({ bin: [52, 93], p_chair: [68, 108], p_grave2t: [58, 87], ducks: [100, 36], p_barrier: [96, 60] })) {
    for (let v = 5; v <= 13.5; v += 0.5) assert.ok(clearable(w, h, v, 3), `${sk} at ${v}`);
  }
  // the chair's heart arc takes the held jump below 84 / 13 px a step, the tap from there on
  assert.equal(clears(TAP, 68, 108, 84 / 13 - 0.01, 3), false);
  assert.equal(clears(TAP, 68, 108, 84 / 13 + 0.01, 3), true);
});
