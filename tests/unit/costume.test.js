'use strict';
// The costume service over the real art: the recoloured hero frames, the bed-scene overlays,
// when a build happens, the swatches and names, and bad costume records.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');

const save = (cs) => ({ voq_save: JSON.stringify({ v: 5, cs }) });

async function costumePage(cs, opts = {}) {
  const page = loadPage({ pixels: true, images: {}, storage: cs ? save(cs) : {}, ...opts });
  await page.boot();
  const w = page.win;
  return { page, w, FR: w.GAME.FR, ATL: w.GAME.ATL, C: w.COSTUME, G: w.G };
}

// RGBA of pixel (x, y) of frame `name` (sheet pixels, relative to the frame's corner).
function reader(ATL, FR, name) {
  const f = FR[name];
  const src = ATL[f[0]];
  const data = src._px();
  const W = src.width;
  return (x, y) => {
    const i = ((f[2] + y) * W + f[1] + x) * 4;
    return [data[i], data[i + 1], data[i + 2], data[i + 3]];
  };
}

// Mask classes of a frame as a function of (x, y) in frame pixels.
function maskOf(w, name) {
  const e = w.COSTUME_MASKS[name];
  const [mx, my, mw, mh, runs] = e;
  const cls = [];
  for (const r of (runs ? runs.split(',') : [])) for (let n = parseInt(r.slice(1), 36); n > 0; n--) cls.push(+r[0]);
  return (x, y) => (x >= mx && y >= my && x < mx + mw && y < my + mh ? cls[(y - my) * mw + (x - mx)] || 0 : 0);
}

const hex = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));
const lum = ([r, g, b]) => 0.299 * r + 0.587 * g + 0.114 * b;
const STEPS = {
  1: { '232323': 1, '232222': 1, '274c34': 1, '313131': 2, '313031': 2, '3e775c': 2, '4a8d63': 3, '4d9266': 3 },
  2: { '1e1e1e': 2, '202020': 2, '303030': 2 },
  3: { '474747': 0, '6d6d6d': 0, a8a8a8: 1, a9a9a9: 1, aaaaaa: 1, bfbfbf: 2, bebebe: 2, cecece: 2, d3d3d3: 2, dddddd: 3, e0e0e0: 3 },
};
// What the art colour c of garment k must become with this ramp (listed colours exactly, the rest
// as the nearest listed colour's ramp step scaled down by their brightness ratio).
function expected(k, ramp, c) {
  let best = null, bd = Infinity;
  for (const [h, step] of Object.entries(STEPS[k])) {
    const e = hex('#' + h);
    const d = (e[0] - c[0]) ** 2 + (e[1] - c[1]) ** 2 + (e[2] - c[2]) ** 2;
    if (d < bd) { bd = d; best = { e, step }; }
  }
  const shade = Math.min(1, lum(c) / Math.max(1, lum(best.e)));
  return { step: best.step, rgb: hex(ramp[best.step]).map((v) => Math.round(v * shade)) };
}

test('every custom hero frame changes only clothes pixels, each into its ramp step', async () => {
  const cs = { on: 1, s: 4, p: 7, f: 12 };
  const { w, FR, ATL, C } = await costumePage(cs);
  const ramps = { 1: C.COLORS[4].ramp, 2: C.COLORS[7].ramp, 3: C.COLORS[12].ramp };
  const poses = Object.keys(w.COSTUME_MASKS).filter((n) => n.startsWith('hero_green_')).map((n) => n.slice(11));
  assert.equal(poses.length, 26);
  let changed = 0, exact = 0;
  for (const pose of poses) {
    const green = FR['hero_green_' + pose], mine = FR['hero_custom_' + pose];
    assert.ok(mine, pose);
    assert.equal(mine[0], 90);
    assert.deepEqual(Array.from(mine.slice(3)), Array.from(green.slice(3)), pose + ': size, scale, offsets and feet as the green frame');
    const a = reader(ATL, FR, 'hero_green_' + pose), b = reader(ATL, FR, 'hero_custom_' + pose), m = maskOf(w, 'hero_green_' + pose);
    for (let y = 0; y < green[4]; y++) {
      for (let x = 0; x < green[3]; x++) {
        const pa = a(x, y), pb = b(x, y), k = m(x, y);
        if (!k || pa[3] === 0) {
          assert.deepEqual(pb, pa, `${pose} (${x},${y}) is not clothing and stays`);
          continue;
        }
        const want = expected(k, ramps[k], pa);
        assert.deepEqual(pb, [...want.rgb, pa[3]], `${pose} (${x},${y}) class ${k} step ${want.step}`);
        const h = pa.slice(0, 3).map((v) => v.toString(16).padStart(2, '0')).join('');
        if (h in STEPS[k]) exact++;
        changed++;
      }
    }
  }
  assert.ok(changed > 2000 && exact > changed * 0.9, `${changed} clothes pixels, ${exact} of listed colours`);
});

test('off-palette art pixels take the step of the nearest listed colour, never brighter than its ramp colour', async () => {
  const { w, FR, ATL, C, G, page } = await costumePage(null);
  // a 6 x 1 test frame: four shirt pixels, one transparent shirt pixel, one pixel that is not clothing
  const sheet = page.doc.createElement('canvas');
  sheet.width = 6;
  sheet.height = 1;
  const g = sheet.getContext('2d');
  const px = [[31, 60, 46], [0x3e, 0x77, 0x5c], [0x4d, 0x92, 0x66], [90, 170, 120], null, [31, 60, 46]];
  px.forEach((c, x) => { if (c) { g.fillStyle = `rgb(${c.join(',')})`; g.fillRect(x, 0, 1, 1); } });
  ATL[7] = sheet;
  FR.hero_green_test = [7, 0, 0, 6, 1, 5, -15, -5, 0, 10];
  w.COSTUME_MASKS.hero_green_test = [0, 0, 6, 1, '15,01'];
  G.costume = { on: 1, s: 4, p: 0, f: 0 };
  C.build(true);
  const got = reader(ATL, FR, 'hero_custom_test');
  assert.deepEqual([0, 1, 2, 3, 4, 5].map((x) => got(x, 0)), [
    [82, 14, 23, 255], // darker than 274c34 (step 1): the shadow step scaled down
    [...hex('#b42234'), 255],
    [...hex('#f0505f'), 255],
    [...hex('#f0505f'), 255], // brighter than 4d9266: no brighter than the light step
    [0, 0, 0, 0],
    [31, 60, 46, 255], // not clothing
  ]);
  delete w.COSTUME_MASKS.hero_green_test;
});

test('all three garments ORIGINAL look exactly like the green outfit', async () => {
  const { FR, ATL, w } = await costumePage({ on: 1, s: 0, p: 0, f: 0 });
  for (const n of Object.keys(w.COSTUME_MASKS).filter((k) => k.startsWith('hero_green_'))) {
    const f = FR[n], a = reader(ATL, FR, n), b = reader(ATL, FR, 'hero_custom_' + n.slice(11));
    for (let y = 0; y < f[4]; y++) for (let x = 0; x < f[3]; x++) assert.deepEqual(b(x, y), a(x, y), `${n} (${x},${y})`);
  }
});

test('a bed overlay is transparent everywhere but on the clothes, which it covers exactly', async () => {
  const { FR, ATL, w } = await costumePage({ on: 1, s: 9, p: 2, f: 5 });
  const beds = Object.keys(w.COSTUME_MASKS).filter((n) => n.startsWith('bed_'));
  assert.equal(beds.length, 32);
  let clothes = 0;
  for (const n of beds) {
    const e = w.COSTUME_MASKS[n], f = FR[n], o = FR['c' + n];
    if (!e[2]) { assert.equal(o, undefined, n + ' has no clothes, so no overlay'); continue; }
    assert.deepEqual(Array.from(o.slice(0, 1).concat(o.slice(3))), [91, e[2], e[3], f[5], f[6] + e[0] * f[5], f[7] + e[1] * f[5], f[8], f[9]], n);
    const src = reader(ATL, FR, n), ov = reader(ATL, FR, 'c' + n), m = maskOf(w, n);
    for (let y = 0; y < e[3]; y++) {
      for (let x = 0; x < e[2]; x++) {
        const k = m(e[0] + x, e[1] + y), p = ov(x, y), s = src(e[0] + x, e[1] + y);
        if (!k) assert.equal(p[3], 0, `${n} (${x},${y}) is not clothing`);
        else { assert.equal(p[3], s[3], `${n} (${x},${y}) keeps the art's alpha`); clothes++; }
      }
    }
  }
  assert.ok(clothes > 1000, clothes + ' clothes pixels');
});

test('a build happens once per choice of colours, only while they are worn', async () => {
  const { w, FR, ATL, C, G } = await costumePage(null);
  assert.equal(FR.hero_custom_idle, undefined, 'colours off at boot: nothing built');
  assert.equal(C.build(), false);
  G.costume = { on: 1, s: 0, p: 0, f: 0 };
  assert.equal(C.build(), true);
  const first = ATL[90];
  assert.equal(C.build(), false, 'the same colours again');
  assert.equal(ATL[90], first);
  G.costume.s = 3;
  assert.equal(C.build(), true, 'a shirt change');
  assert.notEqual(ATL[90], first);
  const second = ATL[90];
  G.costume.on = 0;
  assert.equal(C.build(), false, 'off');
  assert.ok(FR.hero_custom_idle, 'frames built earlier stay');
  G.costume.on = 1;
  assert.equal(C.build(), false, 'on again with the same colours needs no build');
  assert.equal(C.build(true), true, 'unless forced');
  assert.notEqual(ATL[90], second);
  assert.equal(FR.hero_custom_blink, undefined, 'the green outfit has no blink, so neither does the costume');
  assert.equal(Object.keys(FR).filter((n) => n.startsWith('hero_custom_')).length, 26);
  // drawing never recolours: a build is the only time pixel data is read
  const reads = () => [90, 91].reduce((s, i) => s + ATL[i].getContext('2d').calls.filter((c) => c.op === 'getImageData').length, 0);
  const before = reads();
  G.mode = 'title';
  w.GAME.renderTitle && w.GAME.renderTitle(w.GAME.ctx);
  assert.equal(reads(), before);
});

test('a build without the masks or the sheets does nothing and throws nothing', async () => {
  const { w, C, G, FR } = await costumePage(null, { images: { 'assets/atlas0.png': false, 'assets/atlas1.png': false } });
  G.costume = { on: 1, s: 4, p: 4, f: 4 };
  assert.equal(C.build(), false);
  assert.equal(FR.hero_custom_idle, undefined);
  assert.equal(C.prefix('red'), 'hero_red_', 'no custom frames: the stage outfit still draws');
  const masks = w.COSTUME_MASKS;
  w.COSTUME_MASKS = undefined;
  assert.equal(C.build(true), false);
  w.COSTUME_MASKS = masks;
});

test('swatches, names, prefixes and the life colour follow the record', async (s) => {
  const { C, G, w } = await costumePage({ on: 1, s: 0, p: 0, f: 0 });
  const cases = [
    ['all ORIGINAL, off', { on: 0, s: 0, p: 0, f: 0 }, ['#3e775c', '#1e1e1e', '#d3d3d3'], ['ORIGINAL', 'ORIGINAL', 'ORIGINAL'], 'hero_red_', 'red'],
    ['blue shoes, on', { on: 1, s: 0, p: 0, f: 7 }, ['#3e775c', '#1e1e1e', '#2f62d0'], ['ORIGINAL', 'ORIGINAL', 'BLUE'], 'hero_custom_', 'custom'],
    ['last colours', { on: 1, s: 12, p: 11, f: 1 }, ['#6b4426', '#d8641e', '#26212e'], ['BROWN', 'ORANGE', 'BLACK'], 'hero_custom_', 'custom'],
    ['out of range and wrong types read as ORIGINAL', { on: 'yes', s: 13, p: -1, f: '4' }, ['#3e775c', '#1e1e1e', '#d3d3d3'], ['ORIGINAL', 'ORIGINAL', 'ORIGINAL'], 'hero_custom_', 'custom'],
    ['fractions read as ORIGINAL', { on: 1, s: 2.5, p: null, f: NaN }, ['#3e775c', '#1e1e1e', '#d3d3d3'], ['ORIGINAL', 'ORIGINAL', 'ORIGINAL'], 'hero_custom_', 'custom'],
    ['not a record', 'blue', ['#3e775c', '#1e1e1e', '#d3d3d3'], ['ORIGINAL', 'ORIGINAL', 'ORIGINAL'], 'hero_red_', 'red'],
  ];
  for (const [name, cs, sw, names, prefix, outfit] of cases) {
    await s.test(name, () => {
      G.costume = cs;
      assert.deepEqual([1, 2, 3].map(C.swatch), sw);
      assert.deepEqual([1, 2, 3].map(C.colorName), names);
      assert.equal(C.lifeColor(), sw[0]);
      assert.equal(C.prefix('red'), prefix);
      assert.equal(C.outfit('red'), outfit);
    });
  }
  await s.test('without a game state everything reads as zeros', () => {
    const g = w.G;
    w.G = undefined;
    const game = w.GAME.G;
    w.GAME.G = undefined;
    try {
      assert.equal(C.on(), false);
      assert.equal(C.swatch(3), '#d3d3d3');
      assert.equal(C.prefix('green'), 'hero_green_');
    } finally {
      w.G = g;
      w.GAME.G = game;
    }
  });
  assert.equal(C.COLORS.length, 13);
  assert.deepEqual(Array.from(C.GARMENTS), ['shirt', 'pants', 'shoes']);
});

test('player 2\'s frames: his own sheet and prefix, the same recolouring, player 1\'s and the bed overlays untouched', async () => {
  const cs = { on: 1, s: 4, p: 7, f: 12 };
  const { w, FR, ATL, C, G } = await costumePage(cs);
  const poses = Object.keys(w.COSTUME_MASKS).filter((n) => n.startsWith('hero_green_')).map((n) => n.slice(11));
  const p1 = JSON.stringify(poses.map((p) => FR['hero_custom_' + p]));
  const sheets = [ATL[90], ATL[91]];
  const overlays = Object.keys(FR).filter((n) => n.startsWith('cbed_')).length;
  G.costume2 = { ...cs };
  assert.equal(C.build(false, 2), true);
  for (const pose of poses) {
    const a = FR['hero_custom_' + pose], b = FR['hero_custom2_' + pose];
    assert.equal(b[0], 92, pose);
    assert.deepEqual(Array.from(b.slice(3)), Array.from(a.slice(3)), pose);
    const ra = reader(ATL, FR, 'hero_custom_' + pose), rb = reader(ATL, FR, 'hero_custom2_' + pose);
    for (let y = 0; y < a[4]; y++) for (let x = 0; x < a[3]; x++) assert.deepEqual(rb(x, y), ra(x, y), `${pose} (${x},${y}): the same colours, the same pixels`);
  }
  assert.equal(JSON.stringify(poses.map((p) => FR['hero_custom_' + p])), p1, 'player 1\'s frames stay');
  assert.deepEqual([ATL[90], ATL[91]], sheets);
  assert.equal(Object.keys(FR).filter((n) => n.startsWith('cbed_')).length, overlays, 'the bed scene is player 1\'s');
  assert.equal(Object.keys(FR).filter((n) => n.startsWith('hero_custom2_')).length, poses.length);

  // each seat builds when its own colours change
  assert.equal(C.build(false, 2), false);
  G.costume2.s = 9;
  assert.equal(C.build(), false, 'player 1\'s colours did not change');
  assert.equal(C.build(false, 2), true);
  const shirt = maskOf(w, 'hero_green_idle');
  const f = FR.hero_green_idle, ra = reader(ATL, FR, 'hero_custom_idle'), rb = reader(ATL, FR, 'hero_custom2_idle');
  let differ = 0;
  for (let y = 0; y < f[4]; y++) for (let x = 0; x < f[3]; x++) if (ra(x, y)[3] && shirt(x, y) === 1 && ra(x, y).join() !== rb(x, y).join()) differ++;
  assert.ok(differ > 50, differ + ' shirt pixels in another colour');
});

test('player 2\'s default colours, prefixes and outfit names', async (s) => {
  const { C, G } = await costumePage({ on: 0, s: 0, p: 0, f: 0 });
  const D = C.SEAT2_DEFAULT;
  const names = (seat) => [1, 2, 3].map(C.of(seat).colorName);
  await s.test('his default is worn and unlike every stage outfit and player 1\'s', () => {
    assert.ok(Object.isFrozen(D));
    assert.equal(D.on, 1);
    const stage = ['ORIGINAL', 'GREEN', 'BLACK', 'RED', 'PINK', 'WHITE'];
    assert.ok(!stage.includes(C.COLORS[D.s].name), 'the shirt, the outfit\'s largest colour');
    assert.equal(new Set([D.s, D.p, D.f]).size, 3);
    for (const k of ['s', 'p', 'f']) assert.ok(D[k] > 0, k + ' is a colour of its own');
  });
  const cases = [
    ['no record of his own: the default', undefined, ['BLUE', 'BROWN', 'YELLOW'], '#2f62d0', 'hero_custom2_', 'custom2'],
    ['not a record: the default', 'blue', ['BLUE', 'BROWN', 'YELLOW'], '#2f62d0', 'hero_custom2_', 'custom2'],
    ['his own colours', { on: 1, s: 11, p: 1, f: 2 }, ['ORANGE', 'BLACK', 'WHITE'], '#d8641e', 'hero_custom2_', 'custom2'],
    ['off', { on: 0, s: 11, p: 1, f: 2 }, ['ORANGE', 'BLACK', 'WHITE'], '#d8641e', 'hero_red_', 'red'],
    ['out of range', { on: 1, s: 13, p: -1, f: 2.5 }, ['ORIGINAL', 'ORIGINAL', 'ORIGINAL'], '#3e775c', 'hero_custom2_', 'custom2'],
  ];
  for (const [name, cs2, want, life, prefix, outfit] of cases) {
    await s.test(name, () => {
      G.costume2 = cs2;
      C.build(true, 2);
      assert.deepEqual(names(2), want);
      assert.equal(C.lifeColor(2), life);
      assert.equal(C.prefix('red', 2), prefix);
      assert.equal(C.outfit('red', 2), outfit);
      // player 1's answers stay his
      assert.deepEqual(names(1), ['ORIGINAL', 'ORIGINAL', 'ORIGINAL']);
      assert.deepEqual([1, 2, 3].map(C.swatch), ['#3e775c', '#1e1e1e', '#d3d3d3']);
      assert.equal(C.prefix('red'), 'hero_red_');
      assert.equal(C.outfit('red', 1), 'red');
    });
  }
});
