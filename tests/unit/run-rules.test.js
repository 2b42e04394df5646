'use strict';
// The run's tables and rules: what may spawn at each distance and speed, the score, drawing ahead,
// the record label, stored bests that are junk, and random input that must never break the loop.
const test = require('node:test');
const assert = require('node:assert/strict');
const { runOnly, spawnPlace, fullPage } = require('./run-kit');

const kit = runOnly();
const { D } = kit;
const names = (tbl) => Array.from(tbl, (e) => e[0]);

test('FAST: pits from 60 m, monsters from 130 m, every entry from 750 m', () => {
  const { fastTable } = D.spawner;
  const at = (dist) => names(fastTable(dist, Math.floor(dist / 5000)));
  const rows = [
    [0, ['low', 'high', 'coins']],
    [1200, ['low', 'high', 'coins']],
    [1201, ['low', 'high', 'coins', 'pit']],
    [2599, ['low', 'high', 'coins', 'pit']],
    [2600, ['low', 'high', 'coins', 'foe', 'pit']],
    [5000, ['low', 'high', 'coins', 'foe', 'pit', 'low_high', 'foe_low']],
    [14999, ['low', 'high', 'coins', 'foe', 'pit', 'low_high', 'foe_low', 'low_low', 'pit_high', 'foe_foe']],
  ];
  for (const [dist, want] of rows) assert.deepEqual(at(dist), want, 'at ' + dist);
  assert.equal(at(15000).length, 13);
  // weights grow with D and stop at their caps
  const w = (dist, k) => fastTable(dist, Math.floor(dist / 5000)).find((e) => e[0] === k)[1];
  assert.deepEqual([w(2600, 'foe'), w(5000, 'foe'), w(15000, 'foe'), w(60000, 'foe')], [3, 4, 6, 6]);
  assert.deepEqual([w(1300, 'pit'), w(10000, 'pit'), w(60000, 'pit')], [2, 4, 4]);
});

test('SLOW and NORMAL: pairs from 180 m; low fliers from 320 m, only where bats or fireballs fly', () => {
  const { singleTable } = D.spawner;
  const [hosp, grave, hell, fun, corr] = D.ZONES;
  assert.deepEqual(names(singleTable(40, hosp)), ['low', 'high', 'coins']);
  assert.equal(singleTable(40, hosp)[1][1], 2);
  assert.equal(singleTable(41, hosp)[1][1], 4);
  assert.deepEqual(names(singleTable(181, hosp)), ['low', 'high', 'coins', 'low2']);
  for (const z of [hosp, fun, corr]) assert.ok(!names(singleTable(5000, z)).includes('lowfly'), z.id);
  for (const z of [grave, hell]) {
    assert.ok(!names(singleTable(320, z)).includes('lowfly'));
    assert.ok(names(singleTable(321, z)).includes('lowfly'));
  }
});

test('spawned low fliers: only past 320 m, in the graveyard and hell, never at FAST', () => {
  let seen = 0;
  for (const speed of ['slow', 'normal', 'fast']) {
    for (const m of [0, 300, 400, 900]) {
      for (let zi = 0; zi < 5; zi++) {
        const sim = spawnPlace(kit, speed, m * 20, m ? zi : 0, 31 * zi + m);
        for (const t of sim.things.filter((q) => q.low)) {
          seen++;
          assert.notEqual(speed, 'fast');
          assert.ok(['graveyard', 'hell'].includes(sim.R.zone.id));
          assert.ok((m * 20 + sim.cams[t.ks]) / 20 > 320);
          assert.deepEqual([t.z0, t.z1], [8, 62]);
        }
        const distAt = (q) => m * 20 + sim.cams[q.ks];
        for (const q of sim.things) {
          if (q.kind === 'foe') assert.ok(speed === 'fast' && distAt(q) >= 2600, 'no monster before 130 m');
          if (q.kind === 'pit') assert.ok(speed === 'fast' && distAt(q) > 1200, 'no pit before 60 m');
        }
      }
    }
  }
  assert.ok(seen > 0);
});

test('pit widths by speed (92 px is the floor); fireballs start further out to meet the runner where a still thing would', () => {
  kit.G.runSpeed = 'fast';
  D.spawner.newRun();
  const R = kit.RUN.R;
  // at FAST the speed is never taken below its start, 7
  for (const [v, w] of [[0, 106], [5, 106], [7, 106], [11, 166], [13.5, 204], [20, 230]]) {
    R.v = v;
    assert.equal(D.spawner.pit(100).w, w, 'speed ' + v);
  }
  D.spawner.setZone(2);
  R.v = 9;
  R.camX = 1000;
  const f = D.spawner.highObstacle(2000);
  const here = 1210, meet = (2000 - here) / 9;
  assert.ok(Math.abs(f.x + f.vx * meet - (here + 9 * meet)) < 1e-9);
});

test('the score: metres, 5 a heart, 50 a kill (the kill popup says +50)', () => {
  assert.equal(D.scoreOf({ dist: 20 * 123 + 19, coins: 4, kills: 2 }), 123 + 20 + 100);
});

test('drawing ahead: a fraction of the last step, none during a change of place or after a jump back', () => {
  const rows = [
    [{ camX: 106, pcam: 100, trans: -1 }, 0.5, [0.5, 6]],
    [{ camX: 106, pcam: 100, trans: -1 }, 1.7, [1, 6]],
    [{ camX: 106, pcam: 100, trans: -1 }, -1, [0, 6]],
    [{ camX: 106, pcam: 100, trans: 5 }, 0.5, [0, 0]],
    [{ camX: 0, pcam: 7530, trans: -1 }, 0.5, [0, 0]],
    [{ camX: 100, pcam: 100, trans: -1 }, 0.5, [0, 0]],
    [{ camX: 200, pcam: 100, trans: -1 }, 0.5, [0, 0]],
    [{ camX: 100, pcam: null, trans: -1 }, 0.5, [0, 0]],
  ];
  for (const [run, alpha, want] of rows) assert.deepEqual(Array.from(D.aheadFraction(run, alpha)), want, JSON.stringify([run, alpha]));
});

test('the backdrop x at the left edge, in normal and mirrored segments', () => {
  const Wb = 2832;
  assert.equal(D.bgLeft(0, Wb), 24);
  assert.equal(D.bgLeft(100.4, Wb), 124);
  assert.equal(D.bgLeft(Wb, Wb), 24 + (2 * Wb - Wb - 960));
  assert.equal(D.bgLeft(2 * Wb - 960, Wb), 24);
  assert.equal(D.bgLeft(2 * Wb + 10, Wb), 34);
});

test('the record label: yellow once the score beats a stored best above 0, never with no best', () => {
  for (const [best, score, want] of [[0, 500, false], [100, 100, false], [100, 101, true], [100, 50, false]]) {
    assert.equal(D.isRecord({ best, score }), want, `${best} ${score}`);
  }
});

test('stored run bests that are junk read as 0 and the run menu still opens', async () => {
  const k = await fullPage({ bests: { slow: -40, normal: 2.5, fast: '900' } });
  k.w.UI.runMenu();
  assert.match(k.page.el('ui').textContent, /SLOW/);
  for (const sp of ['slow', 'normal', 'fast']) {
    k.G.runSpeed = sp;
    k.RUN.start();
    assert.equal(k.RUN.R.best, 0, sp);
  }
  const k2 = await fullPage({ storage: { voq_save: '{"v":5,"e":1,"rb":"lots"}' } });
  k2.RUN.start();
  assert.equal(k2.RUN.R.best, 0);
  k2.RUN.stop();
  assert.equal(k2.RUN.R, null);
});

test('random input for thousands of steps at every speed never throws and draws every frame', async () => {
  const k = await fullPage();
  const acts = ['jump', 'up', 'crouch', 'down', 'attack', 'blade', 'special', 'left', 'right'];
  let seed = 12345;
  const rand = () => ((seed = (seed * 1103515245 + 12345) >>> 0) / 4294967296);
  for (const speed of ['slow', 'normal', 'fast']) {
    k.G.runSpeed = speed;
    k.RUN.start();
    for (let i = 0; i < 2500; i++) {
      for (const a of acts) k.hold(a, rand() < 0.2);
      if (k.G.mode !== 'run') {
        k.RUN.start();
      }
      k.step();
      if (i % 7 === 0) {
        k.G.alpha = rand();
        k.w.RUN.render(k.w.GAME.ctx);
      }
    }
  }
  assert.deepEqual(k.page.logs('error'), []);
});
