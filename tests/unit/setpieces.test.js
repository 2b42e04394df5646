'use strict';
// Stage set pieces: the lamps' failure at the boss wave, darkness and light cones, the boss rain,
// the grass speed, the run's lamps and the stage extras, through the real world step and drawing.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight, SCRIPTS, coneLays, sheetDraws } = require('./fight-kit');

const WITH_ATLAS = ['js/atlas.js', ...SCRIPTS];
const HOSPITAL = 0, GRAVEYARD = 1, CORRIDOR = 4;
const PLACE = { [HOSPITAL]: 'hospital', [GRAVEYARD]: 'graveyard', [CORRIDOR]: 'corridor' };

// The stage just before its boss wave's mark; lockNow() walks the player on so that the camera
// locks (and the boss wave's set pieces start) in the next step. `lamps` replaces the mount points.
async function atBoss(si, { lamps, seed, page } = {}) {
  const f = await fight({ seed, page: { stages: [PLACE[si]], ...page } });
  const st = f.win.STAGES[si];
  if (lamps) st.lamps = { spr: st.lamps.spr, at: lamps };
  const p = f.stage(si);
  const boss = st.waves.length - 1;
  f.WD.waveIdx = boss;
  f.WD.camX = st.waves[boss].at - 5;
  p.x = f.WD.camX + 400;
  p.invul = 1e9;
  return f;
}
const lockNow = (f) => {
  f.player().x = f.WD.camX + 500;
  f.step();
  assert.ok(f.WD.lock && f.WD.wave.boss, 'boss wave locked');
};

// What one drawing of the fight did: full-screen fills and cone gradients.
function draw(f) {
  const ctx = f.page.ctx;
  ctx.calls.length = 0;
  f.dbg.render();
  const fills = ctx.ops('fillRect');
  return {
    dark: fills.filter((c) => typeof c.fill === 'string' && c.fill.startsWith('rgba(4,4,18,')).map((c) => c.fill),
    cones: coneLays(ctx),
    images: ctx.ops('drawImage'),
    calls: ctx.calls,
  };
}
const brokeAt = (f, max = 200) => {
  const at = Array.from(f.WD.lamps, () => -1);
  for (let s = 1; s <= max && at.includes(-1); s++) {
    f.step();
    f.WD.lamps.forEach((L, i) => { if (L.broken && at[i] < 0) at[i] = s; });
  }
  return at;
};

test('the failure: lamps off screen break together, visible ones 14 steps apart, in mount order', async () => {
  const cases = [
    { name: 'both off screen', lamps: [[300, 104], [700, 104]], gap: 0, flash: false },
    { name: 'both on screen', lamps: [[1400, 104], [1900, 104]], gap: 14, flash: true },
    { name: 'the stage itself (one visible)', lamps: null, gap: null, flash: true },
  ];
  for (const c of cases) {
    const f = await atBoss(HOSPITAL, { lamps: c.lamps });
    f.sounds.length = 0;
    lockNow(f);
    assert.ok(f.sounds.includes('buzz'), c.name + ': the failure buzzes');
    assert.ok(f.WD.lamps.every((L) => L.breaking && L.seq.length === 0), c.name + ': every lamp is failing');
    assert.equal(f.WD.lamps[0].brk, 1, c.name + ': the first stutters from the lock step on');
    const at = brokeAt(f).map((s) => s + 1); // counted from the lock step
    if (c.gap === 0) assert.deepEqual(at, [46, 46], c.name);
    if (c.gap === 14) assert.deepEqual(at, [46, 60], c.name);
    if (c.gap === null) assert.deepEqual(at, [46, 46], c.name); // the second waits 1 step like the first
    assert.equal(f.sounds.includes('glass'), c.flash, c.name + ': glass only for a lamp on screen');
    for (const L of f.WD.lamps) {
      assert.ok(Math.abs(L.rest) >= 0.32 && Math.abs(L.rest) <= 0.46, 'rest angle');
      assert.equal(L.on, 0);
      assert.equal(L.lvl, 0);
    }
  }
});

test('a lamp in a long blackout drops it and stutters over-bright; cones at lvl 1.25, then none', async () => {
  const f = await atBoss(HOSPITAL, { lamps: [[1500, 104], [1800, 104]], page: { scripts: WITH_ATLAS } });
  const [a] = f.WD.lamps;
  a.seq = [[0, 50], [1, 2], [0, 3], [1, 0]];
  f.step(5);
  assert.equal(a.on, 0, 'in the blackout');
  lockNow(f);
  assert.equal(a.seq.length, 0);
  assert.equal(a.brk, 1);
  assert.equal(a.on, 0); // brk 1: the stutter's dark beat
  f.step();
  assert.deepEqual([a.on, a.lvl], [1, 1.25]);
  const d = draw(f);
  // the cone's picture reaches 230 px either side of the lamp, its outer circle
  const cone = d.cones.find((c) => c.x === Math.round(1500 - f.WD.camX) - 230);
  assert.ok(cone, 'a cone under the stuttering lamp');
  assert.equal(cone.comp, 'lighter');
  assert.equal(cone.alpha, 1, 'laid at full strength');
  assert.deepEqual(cone.stops, [[0, 'rgba(170,215,255,0.2)'], [0.5, 'rgba(120,170,230,0.075)'], [1, 'rgba(0,0,0,0)']]);
  f.until(() => f.WD.lamps.every((L) => L.broken), 200);
  assert.deepEqual(draw(f).cones, [], 'broken lamps cast no light');
  // the dangling lamps are drawn unlit, rotated about their mounts
  f.step();
  const after = draw(f).calls;
  for (const L of f.WD.lamps) {
    const i = after.findIndex((c) => c.op === 'rotate' && c.args[0] === L.ang);
    assert.ok(i > 0, 'rotated');
    assert.deepEqual(after[i - 1].args, [Math.round(L.x - f.WD.camX), L.y], 'about the mount');
  }
});

test('dimness: grows over 50 steps, caps at 0.5 with all broken, dark 1 and the strip dark', async () => {
  const f = await atBoss(HOSPITAL, { lamps: [[1500, 104], [1800, 104]] });
  lockNow(f);
  assert.equal(f.WD.stripFlick, 69);
  const offAt = [];
  for (let i = 0; i < 70; i++) { offAt.push(f.WD.stripOff); f.step(); }
  // pairs of lit and dark steps for 49 steps, then dark for good
  assert.deepEqual(offAt.slice(0, 8), [0, 0, 1, 1, 0, 0, 1, 1]);
  assert.ok(offAt.slice(49).every((v) => v === 1));
  f.until(() => f.WD.lamps.every((L) => L.broken) && f.WD.dark === 1, 200);
  assert.deepEqual(draw(f).dark, ['rgba(4,4,18,0.5)']);
  // with nothing failed yet the room is only as dark as the lamps that are off
  const g = await atBoss(HOSPITAL, { lamps: [[1500, 104], [1800, 104]] });
  g.WD.camX = 1240;
  g.WD.lamps[0].on = 0;
  assert.deepEqual(draw(g).dark, ['rgba(4,4,18,0.08)']);
  g.WD.lamps[0].on = 1;
  assert.deepEqual(draw(g).dark, [], 'all lit: no darkness');
});

test('a stage without lamps: no lamps, no darkness, no cones, no failure', async () => {
  const f = await atBoss(GRAVEYARD);
  f.sounds.length = 0;
  lockNow(f);
  f.step(80);
  assert.equal(f.WD.lamps.length, 0);
  assert.deepEqual([f.WD.dark, f.WD.darkT, f.WD.stripOff], [0, 0, 0]);
  assert.ok(!f.sounds.includes('buzz') && !f.sounds.includes('glass'));
  const d = draw(f);
  assert.deepEqual([d.dark, d.cones], [[], []]);
});

test('the corridor failure: four lamps, the visible ones in order, no strip light', async () => {
  const f = await atBoss(CORRIDOR, { lamps: [[1950, 104], [2100, 104], [2400, 104], [2500, 104]] });
  lockNow(f);
  assert.deepEqual(f.WD.lamps.map((L) => L.brkWait), [0, 14, 28, 42]);
  const at = brokeAt(f).map((s) => s + 1);
  assert.deepEqual(at, [46, 60, 74, 88]);
  assert.equal(f.WD.stripFlick, 0);
});

test('the rain: starts once, grows over 180 steps to about 270 drops, lightning then thunder', async () => {
  const f = await atBoss(GRAVEYARD);
  lockNow(f);
  const rain = f.WD.rain;
  assert.ok(rain && rain.k > 0);
  assert.ok(rain.bolt >= 199 && rain.bolt <= 399);
  // a second boss-wave lock keeps the first record
  f.step(10);
  const k = rain.k;
  f.WD.lock = false;
  f.WD.camX -= 1;
  f.step();
  assert.ok(f.WD.lock);
  assert.equal(f.WD.rain, rain);
  assert.ok(rain.k > k);
  f.step(190);
  assert.equal(rain.k, 1);
  assert.ok(rain.drops.length > 230 && rain.drops.length < 310, 'drops ' + rain.drops.length);
  assert.ok(rain.drops.every((d) => d.y < d.gy));
  f.sounds.length = 0;
  rain.bolt = 1;
  f.step();
  assert.deepEqual([f.WD.flashC, f.WD.flashMax, f.WD.flashT], ['rgba(235,240,255,0.55)', 8, 7]);
  const wait = rain.thunder;
  assert.ok(wait >= 19 && wait <= 49);
  f.step(wait - 1);
  assert.ok(!f.sounds.includes('thunder'));
  f.step();
  assert.deepEqual(f.sounds.filter((s) => s === 'thunder'), ['thunder']);
  assert.equal(rain.thunder, -1);
  // drawn: a tint, then each drop as a 2-px streak trailing up and back along its path
  rain.drops = [{ x: 100, y: 200, vx: -3.2, vy: 16, l: 15, gy: 400 }];
  const streaks = draw(f).calls.filter((c) => c.op === 'fillRect' && c.fill === 'rgba(205,215,240,0.55)');
  assert.deepEqual(streaks.map((c) => c.args), [[99, 195, 2, 5], [100, 190, 2, 5], [101, 185, 2, 5]]);
  assert.ok(draw(f).calls.some((c) => c.op === 'fillRect' && c.fill === 'rgba(10,12,26,0.2)'));
  // a new stage ends the rain
  f.GAME.startStage(GRAVEYARD);
  assert.equal(f.WD.rain, null);
});

test('the grass sways at 0.16 frames a step, 0.34 once the rain passes 0.2: the frame jumps', async () => {
  const f = await atBoss(GRAVEYARD);
  const frameDrawn = () => {
    const im = draw(f).images.find((c) => c.args[0] && c.args[0].grassFrame != null);
    assert.ok(im, 'grass drawn');
    assert.deepEqual(im.args.slice(5, 7), [-8, 330]);
    return im.args[0].grassFrame;
  };
  f.G.t = 100;
  assert.equal(frameDrawn(), 0); // floor(16) mod 16
  f.WD.rain = { k: 0.2, drops: [], bolt: 300, thunder: -1 };
  assert.equal(frameDrawn(), 0);
  f.WD.rain.k = 0.21;
  assert.equal(frameDrawn(), 2); // floor(34) mod 16
});

test('the run lamps flicker without sound, never fail and never darken the room', async () => {
  const f = await fight({ page: { scripts: WITH_ATLAS } });
  f.stage(HOSPITAL);
  const before = JSON.stringify(f.WD.lamps);
  const atlasX = (name) => f.win.ATLAS.frames[name][1];
  f.sounds.length = 0;
  const seen = new Set();
  let cones = 0, rotations = 0;
  for (let i = 0; i < 3000; i++) {
    f.GAME.runLampsUpdate('hospital');
    if (i % 3) continue;
    const ctx = f.page.ctx;
    ctx.calls.length = 0;
    f.GAME.drawStageExtras(f.GAME.ctx, new f.GAME.dbg.View(300), 'hospital');
    for (const c of sheetDraws(ctx)) if (c.args[3] === 118) seen.add(c.args[1]);
    cones += coneLays(ctx).length;
    rotations += ctx.ops('rotate').length;
    assert.ok(!ctx.ops('fillRect').some((c) => typeof c.fill === 'string' && c.fill.startsWith('rgba(4,4,18')));
  }
  assert.ok(seen.has(atlasX('lamp_h')) && seen.has(atlasX('lamp_h_off')), 'lit and dark');
  assert.ok(cones > 0);
  assert.equal(rotations, 0, 'never dangling');
  assert.deepEqual(f.sounds, []);
  assert.equal(JSON.stringify(f.WD.lamps), before);
  assert.deepEqual([f.WD.dark, f.WD.darkT], [0, 0]);
  assert.doesNotThrow(() => f.GAME.runLampsUpdate('graveyard'));
  assert.doesNotThrow(() => f.GAME.runLampsUpdate('nowhere'));
});

test('stage extras at any camera: the camera comes back, also when a piece fails', async () => {
  const f = await fight({ page: { scripts: WITH_ATLAS } });
  f.stage(GRAVEYARD);
  f.WD.camX = 123;
  const ctx = f.page.ctx;
  ctx.calls.length = 0;
  const anims = [];
  f.win.ANIM = { draw: (id, cam, o) => { anims.push([id, cam, !!(o && o.bg)]); throw new Error('broken backdrop'); } };
  f.GAME.drawStageExtras(f.GAME.ctx, new f.GAME.dbg.View(700), 'graveyard');
  assert.equal(f.WD.camX, 123);
  assert.deepEqual(anims, [['graveyard', 700, true]]);
  const grass = ctx.ops('drawImage').find((c) => c.args[0].grassFrame != null);
  assert.deepEqual(grass.args.slice(1, 3).concat(grass.args.slice(5, 7)), [700, 0, -8, 330]);
  assert.equal(grass.args[0].grassFrame, Math.floor(f.G.t * 0.2) % 16);
  // a run segment that starts on screen: only the existing columns, in place
  ctx.calls.length = 0;
  f.GAME.drawStageExtras(f.GAME.ctx, new f.GAME.dbg.View(-300), 'graveyard');
  const part = ctx.ops('drawImage').find((c) => c.args[0].grassFrame != null);
  assert.deepEqual(part.args.slice(1, 8), [0, 0, 676, 106, 292, 330, 676]);
  ctx.calls.length = 0;
  f.GAME.drawStageExtras(f.GAME.ctx, new f.GAME.dbg.View(0), 'nowhere');
  assert.deepEqual(ctx.calls, []);
  delete f.win.ANIM;
});

test('malformed lamps, strip or grass fields are ignored with one warning each, never an error', async () => {
  const bad = [
    ['lamps', HOSPITAL, { spr: 'lamp_h', at: [[10, 'x']] }],
    ['lamps', CORRIDOR, [1, 2, 3]],
    ['strip', HOSPITAL, { y0: 98, y1: 86 }],
    ['grass', GRAVEYARD, 'tall'],
  ];
  for (const [field, si, value] of bad) {
    const f = await atBoss(si);
    f.win.STAGES[si][field] = value;
    f.stage(si);
    const st = f.WD.stage;
    f.WD.waveIdx = st.waves.length - 1;
    f.WD.camX = st.waves[f.WD.waveIdx].at - 5;
    f.player().x = f.WD.camX + 600;
    f.step(120);
    for (let i = 0; i < 3; i++) draw(f);
    f.GAME.drawStageExtras(f.GAME.ctx, new f.GAME.dbg.View(100), st.id);
    f.GAME.runLampsUpdate(st.id);
    const warns = f.page.console.warn.filter((a) => /malformed/.test(String(a[0])));
    assert.equal(warns.length, 1, field + ': one warning');
    assert.match(String(warns[0][0]), new RegExp(field));
    assert.deepEqual(f.page.console.error, [], field + ': no errors');
    if (field === 'lamps') assert.deepEqual([f.WD.lamps.length, f.WD.darkT], [0, 0]);
    if (field === 'strip') {
      assert.equal(f.WD.stripOff, 0);
      assert.ok(f.WD.lamps.every((L) => L.broken || L.breaking), 'the lamps still fail');
    }
    if (field === 'grass') assert.ok(!draw(f).images.some((c) => c.args[0].grassFrame != null));
  }
});

test('missing pictures leave out their piece only', async () => {
  const f = await atBoss(GRAVEYARD, { page: { images: { 'assets/grave_grass.png': false } } });
  lockNow(f);
  f.step(30);
  const d = draw(f);
  assert.ok(!d.images.some((c) => c.args[0].grassFrame != null), 'no grass');
  assert.ok(d.calls.some((c) => c.op === 'fillRect' && c.fill === 'rgba(205,215,240,0.55)'), 'the rain still falls');
  // no atlas: the lamps are not drawn but still fail
  const g = await atBoss(HOSPITAL);
  lockNow(g);
  g.until(() => g.WD.lamps.every((L) => L.broken), 200);
  assert.ok(draw(g).dark.length === 1);
  assert.deepEqual(g.page.console.error, []);
});

// A 4-column hospital backdrop: white, grey 100, a light tile (mean 185), grey 120.
function tinyBackdrop() {
  const w = 4, h = 540, data = new Uint8ClampedArray(w * h * 4);
  const cols = [[255, 255, 255], [100, 100, 100], [200, 180, 175], [120, 120, 120]];
  for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) data.set([...cols[x], 255], (y * w + x) * 4);
  return { width: w, height: h, data };
}
const stripCanvas = (f) => {
  f.stage(HOSPITAL);
  f.WD.stripOff = 1;
  const c = draw(f).images.find((d) => d.args[6] === 86 && d.args[0] !== f.WD.bg);
  return c && c.args[0];
};

test('the dark strip: lit pixels of the strip rows become a dull blue-grey; unreadable pixels get a cover', async () => {
  const images = { 'assets/bg_hospital.jpg': tinyBackdrop(), 'assets/grave_grass.png': false };
  const f = await fight({ page: { pixels: true, images } });
  const strip = stripCanvas(f);
  assert.ok(strip, 'drawn at row 86 while the strip is off');
  assert.deepEqual([strip.width, strip.height], [4, 12]);
  const px = [0, 1, 2, 3].map((x) => Array.from(strip.pixel(x, 5)));
  assert.deepEqual(px, [[78, 90, 110, 255], [100, 100, 100, 255], [62, 72, 89, 255], [120, 120, 120, 255]]);
  f.WD.stripOff = 0;
  assert.ok(!draw(f).images.some((d) => d.args[0] === strip), 'not drawn while the strip is lit');

  const { FakeContext } = require('./fakes/canvas');
  const read = FakeContext.prototype.getImageData;
  FakeContext.prototype.getImageData = function (...a) {
    if (this.canvas.height === 12) throw new Error('tainted');
    return read.apply(this, a);
  };
  let g;
  try {
    g = await fight({ page: { images } });
  } finally {
    FakeContext.prototype.getImageData = read;
  }
  const cover = stripCanvas(g).getContext('2d').ops('fillRect');
  assert.deepEqual(cover.map((c) => [c.fill, c.comp]), [['rgba(20,24,34,0.75)', 'source-atop']]);
});

test('grass frames: roots stay, tips sway up to six pixels, 16 frames 16 px wider than the picture', async () => {
  const w = 64, h = 106, data = new Uint8ClampedArray(w * h * 4);
  // one opaque column at x 20, all rows
  for (let y = 0; y < h; y++) data.set([40, 120, 40, 255], (y * w + 20) * 4);
  const f = await fight({ page: { pixels: true, images: { 'assets/grave_grass.png': { width: w, height: h, data } } } });
  const frames = new Map();
  for (let i = 0; i < 16; i++) {
    f.G.t = i * 5; // the extras' 0.2 frames a step: frame i
    f.page.ctx.calls.length = 0;
    f.GAME.drawStageExtras(f.GAME.ctx, new f.GAME.dbg.View(0), 'graveyard');
    const c = f.page.ctx.ops('drawImage').find((d) => d.args[0].grassFrame != null);
    frames.set(c.args[0].grassFrame, c.args[0]);
  }
  assert.equal(frames.size, 16);
  const where = (fr, y) => { for (let x = 0; x < fr.width; x++) if (fr.pixel(x, y)[3]) return x; return -1; };
  let most = 0;
  for (const fr of frames.values()) {
    assert.deepEqual([fr.width, fr.height], [w + 16, h]);
    for (const y of [93, 100, 105]) assert.equal(where(fr, y), 28, 'roots stay');
    most = Math.max(most, Math.abs(where(fr, 0) - 28));
  }
  assert.ok(most >= 5 && most <= 6, 'tips sway ' + most);
});
