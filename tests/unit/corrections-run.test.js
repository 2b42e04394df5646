'use strict';
// Found by playing the run: its pause stands still (grass, lava, a frozen shake), the heart count
// keeps clear of its icon and the shield ring of the place label, and drawing never takes numbers
// from the run's seedable source, so a seeded run lays the same track at any display rate.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fullPage, runUnderWay } = require('./run-kit');

const GRAVEYARD = 1, HELL = 2;

// a run under way at this speed, on the track of place zi with nothing on it
function begin(kit, speed, zi = 0) {
  const R = runUnderWay(kit, speed);
  if (zi) kit.D.spawner.setZone(zi);
  R.things = [];
  R.nextX = 1e9;
  R.p.inv = 0;
  return R;
}
function frame(kit) {
  const ctx = kit.page.ctx;
  ctx.calls.length = 0;
  kit.RUN.render(kit.w.GAME.ctx);
  return ctx.calls.slice();
}
// font calls of one frame, with the drawn box of each (the glyphs and the one-size drop shadow)
function texts(kit) {
  const out = [];
  const font = kit.w.PFont, real = font.draw;
  font.draw = (c, s, x, y, sc = 2, col, al = 'left', sh) => {
    const w = real.call(font, c, s, x, y, sc, col, al, sh);
    const left = al === 'center' ? x - Math.floor(w / 2) : al === 'right' ? x - w : x;
    out.push({ s: String(s), x0: left, x1: left + w, y0: y, y1: y + 8 * sc, sc, col });
    return w;
  };
  try {
    frame(kit);
  } finally {
    font.draw = real;
  }
  return out;
}
const plain = (c) => ({
  op: c.op,
  m: c.m,
  alpha: c.alpha,
  args: c.args.map((a) => (a && typeof a === 'object' ? (a.grassFrame != null ? 'grass' + a.grassFrame : 'pic' + a.width + 'x' + a.height) : a)),
});

test('the run\'s pause stands still: the place extras and a frozen shake draw the same every frame', async () => {
  for (const zi of [GRAVEYARD, HELL]) {
    const kit = await fullPage({ speed: 'normal', page: { pixels: false } });
    const R = begin(kit, 'normal', zi);
    // the place's pictures come in the background
    const grass = () => frame(kit).some((c) => c.op === 'drawImage' && c.args[0] && c.args[0].grassFrame != null);
    const lava = () => kit.w.GAME.IMG['assets/hell_lava.png'];
    for (let i = 0; i < 500 && !(zi === GRAVEYARD ? grass() : lava()); i++) {
      kit.page.tick(20);
      await new Promise((r) => setImmediate(r));
    }
    kit.step(5);
    R.shake = 8;
    frame(kit);
    kit.w.GAME.setMode('runmenu');
    const first = frame(kit).map(plain);
    assert.ok(first.some((c) => c.op === 'translate'), 'the shake is drawn');
    if (zi === GRAVEYARD) assert.ok(first.some((c) => c.args.some((a) => String(a).startsWith('grass'))), 'the grass is drawn');
    for (let i = 0; i < 40; i++) {
      kit.step();
      assert.deepEqual(frame(kit).map(plain), first, `place ${zi}: the same picture ${i + 1} steps into the pause`);
    }
  }
});

test('the heart count stays clear of the heart icon at any count', async () => {
  const kit = await fullPage({ speed: 'normal', page: { pixels: false } });
  const R = begin(kit, 'normal');
  for (const coins of [0, 7, 20, 99, 100, 380, 12345, 987654321]) {
    R.coins = coins;
    const t = texts(kit);
    const icon = kit.page.ctx.ops('drawImage').find((c) => c.args[1] === 268 && c.args[2] === 2);
    assert.ok(icon, 'the heart icon');
    const count = t.find((q) => q.s === String(coins) && q.col === '#ffe070');
    assert.ok(count, 'the count drawn');
    assert.ok(count.x0 >= 268 + icon.args[0].width, `${coins}: the count starts at ${count.x0}, the icon ends at ${268 + icon.args[0].width}`);
    const score = t.find((q) => q.sc === 3);
    assert.ok(count.x1 <= score.x0, `${coins}: the count ends before the score`);
    if (coins < 10) assert.equal(count.x1, 322, 'a small count stays right-aligned at 322');
  }
});

test('at FAST the shield ring keeps clear of the place label in every place', async () => {
  const kit = await fullPage({ speed: 'fast', page: { pixels: false } });
  const R = begin(kit, 'fast');
  R.p.shield = 1;
  for (let zi = 0; zi < kit.D.ZONES.length; zi++) {
    kit.D.spawner.setZone(zi);
    const t = texts(kit);
    const label = t.find((q) => q.s === R.zone.name + ' - FAST');
    assert.ok(label, 'the label ' + R.zone.name);
    const ring = kit.page.ctx.ops('arc').find((c) => c.args[2] === 6);
    assert.ok(ring, 'the shield ring');
    const x1 = ring.args[0] + 6 + 1;   // radius and half the 2 px line
    assert.ok(x1 <= label.x0, `${R.zone.name}: the ring ends at ${x1}, the label starts at ${label.x0}`);
    assert.ok(ring.args[0] - 7 > 404, 'right of the blade icons');
  }
});

// Plays a seeded run at FAST through the page's loop at a display rate, the runner kept safe from
// hits and the picture shaking, and lists what was laid on the track: [step, kind, look, x] as first
// seen after an even step.
async function trackAt(hz, zi, steps) {
  const kit = await fullPage({ speed: 'fast', page: { pixels: false } });
  kit.G.runSpeed = 'fast';
  kit.D.setRandom(kit.D.seeded(4242));
  kit.RUN.start();
  const R = kit.R();
  if (zi) kit.D.spawner.setZone(zi);
  // the jump is held by step, not by frame: the same presses at every rate
  const input = kit.w.Input, update = input.update;
  input.update = function (...a) {
    input.kb.jump = R.t >= 13 && R.t < 30;
    return update.apply(this, a);
  };
  const seen = new Set(), laid = [];
  // a lava pit passes far ahead for a while (taken away before the runner gets there): its bubbles
  const pit = { kind: 'pit', sk: 'lava', w: 120, x: 0 };
  for (let guard = 0; R.t < steps && guard < steps * 8; guard++) {
    R.p.inv = 999;
    R.shake = 6;
    if (R.t >= 40 && R.t < 100 && !R.things.includes(pit)) {
      pit.x = R.camX + 700;
      R.things.push(pit);
      seen.add(pit);
    } else if (R.t >= 100) R.things = R.things.filter((t) => t !== pit);
    kit.page.frame(1000 / hz);
    // every rate draws a frame after each even step: things are listed as they stand then
    if (R.t % 2) continue;
    for (const t of R.things) {
      if (seen.has(t)) continue;
      seen.add(t);
      laid.push([R.t, t.kind, t.sk || t.fk || '', Math.round(t.x)]);
    }
    if (kit.G.mode !== 'run') break;
  }
  kit.D.setRandom(null);
  return { laid, t: R.t, dist: R.dist };
}

test('a seeded run lays the same track at 30, 60 and 120 frames a second (shake, lava bubbles, skull trails drawn)', async () => {
  const at60 = await trackAt(60, HELL, 600);
  assert.ok(at60.laid.length > 10, 'a track was laid');
  assert.ok(at60.laid.some((q) => q[2] === 'fireball'), 'skulls on it');
  for (const hz of [120, 30]) {
    const other = await trackAt(hz, HELL, 600);
    assert.deepEqual(other.laid, at60.laid, `the track at ${hz} Hz is the one at 60 Hz`);
    assert.equal(other.dist, at60.dist);
  }
});
