'use strict';
// Drawing the run on the recording canvas: the mirrored segment's signs, the runner sinking into a
// pit, the purple bar, the record label, the touch layout, missing pictures and a failing drawing.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fullPage, runUnderWay } = require('./run-kit');

let kit;
test.before(async () => { kit = await fullPage({ page: { pixels: false } }); });

const R = () => kit.RUN.R;
const ctx = () => kit.page.ctx;
function texts() {
  const out = [];
  const font = kit.w.PFont;
  const draw = font.draw;
  font.draw = (c, s, x, y, sc, col, al) => { out.push({ s: String(s), x, y, sc, col, al: al || 'left' }); return draw.call(font, c, s, x, y, sc, col, al); };
  return { out, done: () => { font.draw = draw; } };
}
function frame() {
  ctx().calls.length = 0;
  kit.RUN.render(kit.w.GAME.ctx);
  return ctx().calls;
}
function begin(speed = 'normal') {
  runUnderWay(kit, speed);
}

test('the mirrored segment draws the hospital posters again the right way round', () => {
  begin();
  const Wb = R().segW;
  R().camX = R().pcam = Wb + 200;
  const calls = frame();
  const img = R().bgImg;
  let seen = 0;
  for (const [x, y, w, h] of kit.D.ZONES[0].texts) {
    const dx = Math.round(Wb + Wb - (x - 24 + w) - R().camX);
    if (dx + w <= 0 || dx >= 960) continue;
    seen++;
    const c = calls.find((q) => q.op === 'drawImage' && q.args[0] === img && q.args[1] === x && q.args[2] === y && q.args[4] === h && q.args[5] === dx);
    assert.ok(c, 'poster at ' + x);
    assert.ok(c.m[0] > 0, 'not mirrored');
  }
  assert.ok(seen >= 1);
  // and the picture itself mirrored
  const back = calls.find((q) => q.op === 'drawImage' && q.args[0] === img && q.args[4] === 540);
  assert.ok(back.m[0] < 0);
});

// The picture column shown at each screen column, from the backdrop's copies (the last one wins).
function columns(calls, img) {
  const col = new Map();
  for (const q of calls) {
    if (q.op !== 'drawImage' || q.args[0] !== img || q.args[4] !== 540) continue;
    const [, sx, , sw, , dx] = q.args;
    for (let u = 0; u < sw; u++) col.set(Math.round(q.m[0] * (dx + u + 0.5) + q.m[4] - 0.5), sx + u);
  }
  return col;
}

test('the joins: the picture runs on without a seam into and out of the mirrored segment', () => {
  begin();
  const Wb = R().segW, img = R().bgImg;
  for (const join of [Wb, 2 * Wb]) {
    R().camX = R().pcam = join - 480;
    const col = columns(frame(), img);
    const last = 24 + Wb - 1;
    const want = join === Wb ? [last - 2, last - 1, last, last, last - 1, last - 2] : [26, 25, 24, 24, 25, 26];
    assert.deepEqual([477, 478, 479, 480, 481, 482].map((x) => col.get(x)), want, 'join at ' + join);
    for (let x = 0; x < 960; x++) assert.ok(col.has(x), 'column ' + x + ' drawn');
  }
});

test('a runner falling into a pit is cut off 24 rows under the floor and casts no shadow', () => {
  begin();
  const shadows = [];
  const sh = kit.w.GAME.shadow;
  kit.w.GAME.shadow = (...a) => { shadows.push(a); return sh(...a); };
  frame();
  assert.equal(shadows.length, 1);
  for (let i = 0; i < 80 && R().p.state === 'jump'; i++) kit.step();
  R().things.push({ kind: 'pit', sk: 'hole', x: R().camX + 150, w: 120 });
  for (let i = 0; i < 30 && R().p.state !== 'fall'; i++) kit.step();
  assert.equal(R().p.state, 'fall');
  shadows.length = 0;
  const calls = frame();
  kit.w.GAME.shadow = sh;
  assert.equal(shadows.length, 0);
  assert.ok(calls.some((q) => q.op === 'rect' && q.args[0] === 0 && q.args[3] === R().zone.gy + 24));
});

test('a lava pit\'s glow is laid as light from one picture made once for its width', () => {
  begin();
  R().things.push({ kind: 'pit', sk: 'lava', x: R().camX + 300.4, w: 150 });
  const glows = (calls) => calls.filter((q) => q.op === 'drawImage' && q.args.length === 3 && q.args[0].getContext &&
    q.args[0].getContext('2d').calls.some((k) => k.op === 'fillRect' && k.fill && k.fill.kind === 'radial' && k.fill.stops[0][1] === 'rgba(255,120,30,0.4)'));
  const [first] = glows(frame());
  assert.ok(first, 'the glow is laid');
  assert.equal(first.comp, 'lighter');
  // the box: from half a width left of the pit, a width above its top, two widths wide, 1.4 high
  const pic = first.args[0];
  assert.deepEqual([pic.width, pic.height], [300, 210]);
  const made = pic.getContext('2d').calls.find((k) => k.op === 'fillRect');
  assert.deepEqual(made.args, [0, 0, 300, 210]);
  const [again] = glows(frame());
  assert.equal(again.args[0], pic, 'the same picture next frame');
  assert.ok(Number.isInteger(again.args[1]) && Number.isInteger(again.args[2]), 'laid at whole pixels');
});

test('the purple bar: the speed at SLOW and NORMAL, never blinking; the special at FAST, blinking when full', () => {
  const bar = (calls) => calls.filter((q) => q.op === 'fillRect' && q.args[0] === 68 && q.args[1] === 44 && q.args[3] === 5 && q.fill !== '#1d1530');
  for (const [speed, blink] of [['slow', false], ['normal', false], ['fast', true]]) {
    begin(speed);
    R().p.sp = 100;
    const colours = new Set();
    for (let t = 0; t < 16; t++) {
      R().t = 600 + t;
      for (const q of bar(frame())) colours.add(q.fill);
    }
    assert.equal(colours.has('#e2c8ff'), blink, speed);
    if (speed !== 'fast') {
      R().v = kit.D.SPEEDS[speed].vmax;
      assert.equal(bar(frame())[0].args[2], 252, 'full at top speed');
    }
  }
});

test('the record label turns yellow past a stored best; with no best it stays HI SCORE', () => {
  for (const [best, score, label, col] of [[0, 900, 'HI SCORE', '#fff'], [500, 400, 'HI SCORE', '#fff'], [500, 501, 'NEW RECORD!', '#ffe070']]) {
    begin();
    R().best = best;
    R().score = score;
    const t = texts();
    frame();
    t.done();
    const hit = t.out.find((q) => q.y === 6 && q.al === 'right' && q.x > 480);
    assert.deepEqual([hit.s, hit.col], [label, col]);
    const num = t.out.find((q) => q.y === 28 && q.al === 'right' && q.x > 480);
    assert.equal(num.s, String(Math.max(best, score)).padStart(7, '0'));
  }
});

test('on a touch screen the distance shows from the start at the left and the tips sit under the top bar', () => {
  begin();
  const layer = kit.page.el('touch');
  for (const [touch, distX, tipY] of [[true, 20, 66], [false, null, 490]]) {
    layer.classList.toggle('on', touch);
    R().t = 5;
    const t = texts();
    frame();
    t.done();
    const d = t.out.find((q) => q.s === 'DISTANCE');
    if (distX == null) assert.equal(d, undefined);
    else assert.deepEqual([d.x, d.al], [distX, 'left']);
    assert.ok(t.out.some((q) => q.y === tipY && q.sc === 2 && /DUCK/.test(q.s)), 'tips at ' + tipY);
  }
  layer.classList.remove('on');
});

test('the waiting screen asks for a press; the banner blinks after a change of place', () => {
  kit.G.runSpeed = 'normal';
  kit.RUN.start();
  let t = texts();
  frame();
  t.done();
  assert.ok(t.out.some((q) => q.s === 'PRESS JUMP TO RUN' && q.sc === 4));
  R().banner = { s: 'HELL', t: 128 };
  t = texts();
  frame();
  t.done();
  assert.ok(t.out.some((q) => q.s === 'HELL' && q.sc === 5));
  R().banner.t = 8;
  t = texts();
  frame();
  t.done();
  assert.ok(!t.out.some((q) => q.s === 'HELL' && q.sc === 5));
});

test('a missing backdrop or sprite leaves that piece undrawn; a failing drawing leaves the camera as it was', () => {
  const img = kit.w.GAME.IMG['assets/bg_graveyard.jpg'];
  kit.w.GAME.IMG['assets/bg_graveyard.jpg'] = null;
  begin();
  kit.D.spawner.setZone(1);
  assert.equal(R().segW, 2832);
  assert.equal(R().zoneEnd, 7536);
  R().camX = 2832 - 300;
  R().pcam = R().camX - 6;
  kit.G.alpha = 0.5;
  const calls = frame();
  assert.ok(!calls.some((q) => q.op === 'drawImage' && q.args[3] === 2832));
  kit.w.GAME.IMG['assets/bg_graveyard.jpg'] = img;
  const FR = kit.w.GAME.FR;
  const saved = FR.p_cross;
  delete FR.p_cross;
  R().things.push({ kind: 'low', sk: 'p_cross', x: R().camX + 600, w: 58, h: 72 });
  frame();
  FR.p_cross = saved;
  const cam = R().camX;
  const extras = kit.w.GAME.drawStageExtras;
  kit.w.GAME.drawStageExtras = () => { throw new Error('boom'); };
  assert.throws(() => kit.RUN.render(kit.w.GAME.ctx), /boom/);
  kit.w.GAME.drawStageExtras = extras;
  assert.equal(R().camX, cam);
  kit.G.alpha = 0;
});

test('the portrait is laid from a picture made once for the hero\'s frame, made anew for a new frame record or page', () => {
  begin();
  const { FR, ATL } = kit.w.GAME;
  const name = 'hero_green_idle', rec = FR[name];
  // the picture of the portrait's box (46 px and its 2 px frame round it) laid at its corner
  const portrait = (calls) => calls.find((q) => q.op === 'drawImage' && q.args.length === 3 && q.args[1] === 8 && q.args[2] === 2);
  const first = portrait(frame());
  assert.ok(first, 'laid');
  const pic = first.args[0];
  assert.deepEqual([pic.width, pic.height], [50, 50]);
  assert.ok(pic.getContext('2d').ops('drawImage').some((q) => q.args[0] === ATL[rec[0]]), 'the hero is in it');
  assert.equal(portrait(frame()).args[0], pic, 'the same picture the next frame');
  FR[name] = rec.slice();
  const renewed = portrait(frame()).args[0];
  FR[name] = rec;
  assert.notEqual(renewed, pic, 'a new frame record: a new picture');
  // its atlas page missing: painted in place, clipped, and nothing kept; laid again once the page is back
  const page = ATL[rec[0]];
  ATL[rec[0]] = null;
  const calls = frame();
  ATL[rec[0]] = page;
  assert.ok(!portrait(calls) && calls.some((q) => q.op === 'clip'));
  assert.ok(portrait(frame()));
});

test('the broken heart: its mask and the turning frames', () => {
  const p = kit.page;
  const f0 = kit.D.heartFrame(0, 3);
  assert.deepEqual([f0.width, f0.height], [51, 45]);
  const f4 = kit.D.heartFrame(4, 3);
  // frame 4 is seen from the side: one column wide, in the middle
  const cells = f4.getContext('2d').calls.filter((q) => q.op === 'fillRect');
  assert.ok(cells.length > 0 && cells.every((q) => q.args[0] === 24));
  const c0 = f0.getContext('2d').calls.filter((q) => q.op === 'fillRect');
  // the crack's lowest cell: row 12 (y 11), column 7
  assert.ok(c0.some((q) => q.args[0] === (7 + 1) * 3 && q.args[1] === (11 + 1) * 3 && q.fill === '#16030a'));
  // every cell of the table, in its colour
  const ROWS = ['..ooo.....ooo..', '.ohhho...orrdo.', 'ohhhhho.ohrrrdo', 'ohhhhrrcrrrrrdo', 'ohhhrrcrrrrrrdo',
    'orrrrrrcrrrrrdo', '.orrrrrrcrdddo.', '..orrrrcrrddo..', '...orrcrrrdo...', '....orrcrdo....',
    '.....orcdo.....', '......oco......', '.......o.......'];
  const PAL = { o: '#2a0408', r: '#e8414f', h: '#ff9aa6', d: '#8b0f1a', c: '#16030a' };
  const want = [];
  ROWS.forEach((row, y) => [...row].forEach((ch, x) => { if (ch !== '.') want.push([(x + 1) * 3, (y + 1) * 3, PAL[ch]].join()); }));
  assert.deepEqual(c0.map((q) => [q.args[0], q.args[1], q.fill].join()).sort(), want.sort());
  assert.ok(p);
});
