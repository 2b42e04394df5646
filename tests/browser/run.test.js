'use strict';
// The endless run in Chromium: opened from the title, each place's backdrop with its joins and
// mirrored signs, a FAST run with monsters and a pit, the HUD at a new record, and the backdrop
// drawn ahead between steps on a 120 Hz display.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, TEST_LIMIT } = require('./harness');

const why = available() || false;
const pageErrors = (page) => game.messages(page).filter((m) => (m.type === 'pageerror' || m.type === 'error') && !/Failed to load resource/.test(m.text));
const SAVE = { voq_save: JSON.stringify({ v: 5, u: 5, e: 1, es: 1, rs: 'normal', rb: { normal: 300, fast: 500 } }) };
let game = null;
test.before(async () => { if (!why) game = await startGame({ browserLife: 120 }); });
test.after(async () => { if (game) await game.close(); });

// Runs in the page: a run at this speed in place i, the camera at camX, the track filled by the
// run's own spawner over the last steps, the loop held (G.speed 0) so the picture stays.
function scene(o) {
  const { RUN, G, GAME } = window;
  const D = RUN.dbg;
  D.setRandom(D.seeded(o.seed || 5));
  G.runSpeed = o.speed;
  RUN.start();
  G.speed = 0;
  const R = RUN.R;
  R.go = true;
  R.startT = 99;
  R.dist = o.dist || 8000;
  D.spawner.setZone(o.zone);
  R.v = D.SPEEDS[o.speed].v0 + 1.5;
  R.p.state = 'run';
  R.p.inv = 1e6;
  R.camX = Math.max(0, o.camX - 90 * R.v);
  R.nextX = Math.max(760, R.camX + 300);
  // no pit under the runner's feet while the track fills
  const px = () => R.camX + 210;
  for (let i = 0; i < 90; i++) {
    R.things = R.things.filter((t) => !(t.kind === 'pit' && t.x < px() + 4 * R.v && t.x + t.w > px() - 40));
    GAME.dbg.step();
  }
  R.camX = o.camX;
  R.pcam = o.camX;
  if (o.extra) (0, eval)('(' + o.extra + ')')(R, D);
  R.p.inv = 0;
  R.t = Math.max(R.t, 500);   // past the tips
  D.setRandom(null);
  return { zone: R.zone.id, segW: R.segW, camX: R.camX, things: R.things.map((t) => t.kind + ':' + (t.sk || t.type)) };
}
// One page with the run open for the cases that share it (the 120 Hz case has its own display).
// the run passes every place
const runPage = () => game.shared({ storage: SAVE, stages: 'all' });
const frame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));

test('the title opens the run: ENDLESS RUN, a speed, a press to start', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await runPage();
  await game.toTitle(page);
  await page.click('#b-run');
  await page.waitForSelector('#b-rs-normal');
  await page.click('#b-rs-normal');
  await game.waitMode(page, 'run');
  assert.equal(await game.get(page, 'RUN.R.go'), false);
  await page.waitForFunction(() => window.RUN.R.startT > 12);
  await game.press(page, 'KeyK');
  await page.waitForFunction(() => window.RUN.R.go && window.RUN.R.camX > 50);
  await game.shot(page, 'run-start');
  assert.deepEqual(pageErrors(page), []);
});

const PLACES = [
  ['hospital', { zone: 0, camX: 1200 }],
  ['graveyard', { zone: 1, camX: 2100 }],
  ['hell', { zone: 2, camX: 400 }],
  ['funland', { zone: 3, camX: 200 }],
  ['corridor', { zone: 4, camX: 3000 }],
  // joins of two segments: normal into mirrored, mirrored into normal
  ['join-hospital-1', { zone: 0, camX: 2152 - 480 }],
  ['join-hospital-2', { zone: 0, camX: 2 * 2152 - 480 }],
  ['join-graveyard-1', { zone: 1, camX: 2832 - 480 }],
  ['join-corridor-2', { zone: 4, camX: 2 * 2832 - 480 }],
  // the hospital's big poster in the mirrored middle segment
  ['mirror-hospital-posters', { zone: 0, camX: 2400 }],
];

test('each place and the joins of its segments', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await runPage();
  for (const [name, o] of PLACES) {
    const r = await page.evaluate(scene, { speed: 'normal', ...o });
    assert.equal(r.camX, o.camX);
    await frame(page);
    await game.shot(page, 'run-' + name);
  }
  assert.deepEqual(pageErrors(page), []);
});

test('a FAST run with monsters and a pit; the HUD at a new record', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await runPage();
  const extra = ((R, D) => {
    const sp = D.spawner;
    const px = R.camX + 210;
    R.things = R.things.filter((t) => t.x > px + 900 || t.x < px - 300);
    R.things.push(sp.pit(px + 260), sp.foe(px + 520, 'zA'), sp.foe(px + 700, 'shade'), sp.highObstacle(px + 880));
    R.shots.push({ type: 'orb', x: px + 420, z: 94, vx: -6.2, t: 7, variant: 'fire' });
    R.p.shield = 1;
    R.p.sp = 100;
    R.p.blades = 4;
  }).toString();
  await page.evaluate(scene, { speed: 'fast', zone: 2, camX: 900, dist: 21000, extra });
  await frame(page);
  await game.shot(page, 'run-fast-hell');
  const n = await page.evaluate(() => window.RUN.R.things.filter((t) => t.kind === 'foe' || t.kind === 'pit').length);
  assert.ok(n >= 3);
  // the corridor's soldiers aiming, at FAST
  await page.evaluate(scene, { speed: 'fast', zone: 4, camX: 1500, dist: 21000, extra: ((R, D) => {
    const px = R.camX + 210;
    R.things = R.things.filter((t) => t.x > px + 900);
    const f = D.spawner.foe(px + 560, 'swat');
    f.state = 'aim';
    f.ct = 5;
    R.things.push(f, D.spawner.pit(px + 200));
    R.shots.push({ type: 'bullet', x: px + 300, z: 88, vx: -12, t: 3 });
  }).toString() });
  await frame(page);
  await game.shot(page, 'run-fast-corridor');
  // a new record: the right-hand label turns yellow
  await page.evaluate(() => { const R = window.RUN.R; R.best = 300; R.dist = 20 * 420; R.score = 420 + 5 * R.coins; });
  await frame(page);
  await game.shot(page, 'run-hud-record');
  assert.equal(await page.evaluate(() => window.RUN.dbg.isRecord(window.RUN.R)), true);
  assert.deepEqual(pageErrors(page), []);
});

test('the things on the track in every place: low, high, low fliers, hearts, pickups', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await runPage();
  const extra = ((R, D) => {
    const sp = D.spawner;
    const px = R.camX + 210;
    R.things = [];
    const lo = sp.lowObstacle(px + 140);
    const lo2 = sp.lowObstacle(px + 320);
    if (lo.sk === 'hand') lo.rise = 1;
    if (lo2.sk === 'hand') lo2.rise = 0.5;
    const hi = sp.highObstacle(px + 470);
    const fly = sp.lowFlyer(px + 650);
    R.things.push(lo, lo2, hi, fly);
    R.things.push({ kind: 'coin', x: px + 60, z: 150, ph: 0 }, { kind: 'coin', x: px + 100, z: 170, ph: 0.5 });
    R.things.push({ kind: 'pick', sk: 'shield', x: px + 760, z: 48 }, { kind: 'pick', sk: 'blades', x: px + 700, z: 40 });
    R.p.state = 'duck';
    R.p.t = 5;
  }).toString();
  const ids = [];
  for (let zone = 0; zone < 5; zone++) {
    const r = await page.evaluate(scene, { speed: 'normal', zone, camX: 1400, extra });
    ids.push(r.zone);
    await frame(page);
    await game.shot(page, 'run-things-' + r.zone);
  }
  assert.deepEqual(ids, ['hospital', 'graveyard', 'hell', 'funland', 'corridor']);
  assert.deepEqual(pageErrors(page), []);
});

// A 120 Hz display: animation frames driven by the test, 8.33 ms apart.
function fakeRaf() {
  const q = [];
  window.requestAnimationFrame = (cb) => { q.push(cb); return q.length; };
  window.__frames = (n, t0, dt) => {
    const out = [];
    for (let i = 0; i < n; i++) {
      const list = q.splice(0, q.length);
      const steps = window.G.t;
      for (const cb of list) cb(t0 + i * dt);
      const R = window.RUN && window.RUN.R;
      out.push({ cam: R ? window.RUN.dbg.lastDrawnCam() : null, stepped: window.G.t - steps, trans: R ? R.trans : -1 });
    }
    return out;
  };
}

test('at 120 Hz the backdrop moves the same distance every frame', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await game.open({ storage: SAVE, init: fakeRaf, stages: 'all' });
  const t0 = 100000;
  let t = t0;
  const frames = async (n) => { const r = await page.evaluate(([k, a]) => window.__frames(k, a, 1000 / 120), [n, t]); t += n * 1000 / 120; return r; };
  await page.waitForFunction(() => window.G && window.G.mode === 'title', null, { polling: 50 });
  await frames(4);
  await page.evaluate(() => { window.G.runSpeed = 'normal'; window.RUN.start(); });
  await frames(30);
  await page.evaluate(() => { window.Input.kb.jump = true; });
  await frames(4);
  await page.evaluate(() => { window.Input.kb.jump = false; });
  await frames(60);
  const rec = await frames(120);
  const moves = [];
  for (let i = 1; i < rec.length; i++) if (rec[i].trans < 0 && rec[i - 1].trans < 0) moves.push(rec[i].cam - rec[i - 1].cam);
  const v = await page.evaluate(() => window.RUN.R.v);
  assert.ok(moves.length > 100);
  assert.ok(rec.filter((f) => f.stepped === 1).length >= 55 && rec.filter((f) => f.stepped === 0).length >= 55, 'a step every other frame');
  for (const d of moves) assert.ok(d > 0.35 * v && d < 0.65 * v, `moved ${d} with ${v} a step: ${moves.map((m) => m.toFixed(2)).join(' ')}`);
  // four frames in a row: two steps, each drawn twice, half a step apart
  for (let i = 0; i < 4; i++) {
    await frames(1);
    await game.shot(page, 'run-120hz-' + i);
  }
  assert.deepEqual(pageErrors(page), []);
  await page.close();
});
