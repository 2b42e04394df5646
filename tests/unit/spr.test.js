'use strict';
// Sprite drawing: placement, every option rule, the tint cache and the eye glow.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');

// Sheet 0 is 8 x 4: frame `box` is its 4 x 2 corner, two red columns then two blue ones,
// with one transparent pixel at (3, 1).
const RED = [255, 0, 0, 255], BLUE = [0, 0, 255, 255], NONE = [0, 0, 0, 0];
function sheet() {
  const w = 8, h = 4, data = new Uint8ClampedArray(w * h * 4);
  for (let y = 0; y < 2; y++) for (let x = 0; x < 4; x++) data.set(x < 2 ? RED : BLUE, (y * w + x) * 4);
  data.set(NONE, (1 * w + 3) * 4);
  data.set([0, 255, 0, 255], (0 * w + 4) * 4);
  return { width: w, height: h, data };
}
const ATLAS = {
  images: ['assets/atlas0.png', 'assets/atlas1.png'],
  frames: {
    box: [0, 0, 0, 4, 2, 5, -4, -10, 0, 10],
    eye: [0, 4, 0, 2, 2, 1, -1, -2, 0, 1, 6, -20],
    lost: [1, 0, 0, 2, 2, 1, 0, 0, 0, 1],
  },
};

async function page(pixels = true) {
  const p = loadPage({ scripts: ['js/stages.js', 'js/game.js'], pixels, globals: { ATLAS }, images: { 'assets/atlas0.png': sheet(), 'assets/atlas1.png': false } });
  await p.boot();
  return p;
}

// Draws on a cleared canvas and returns the drawn pixels' bounding box and a pixel reader.
function draw(p, code) {
  p.run('GAME.ctx.setTransform(1,0,0,1,0,0); GAME.ctx.globalAlpha = 1; GAME.ctx.globalCompositeOperation = "source-over"; GAME.ctx.clearRect(0, 0, 960, 540)');
  p.ctx.calls.length = 0;
  p.run(code);
  const c = p.el('c');
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (let y = 60; y < 140; y++) for (let x = 60; x < 140; x++) {
    if (c.pixel(x, y)[3]) { x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x + 1); y1 = Math.max(y1, y + 1); }
  }
  return { box: x0 === Infinity ? null : [x0, y0, x1, y1], at: (x, y) => c.pixel(x, y) };
}

test('spr places the frame by its offsets and scale, rounding the anchor halves upward', async (t) => {
  const p = await page();
  const cases = [
    { name: 'plain', code: 'GAME.spr(GAME.ctx, "box", 100, 100)', box: [96, 90, 116, 100], px: [[97, 91, RED], [110, 91, BLUE], [113, 97, NONE]] },
    { name: 'anchor rounding', code: 'GAME.spr(GAME.ctx, "box", 99.5, 100.4)', box: [96, 90, 116, 100] },
    { name: 'mul 0 is normal size', code: 'GAME.spr(GAME.ctx, "box", 100, 100, { mul: 0 })', box: [96, 90, 116, 100] },
    { name: 'mul 0.4 on a scale-5 frame: one sheet pixel is a 2 x 2 block', code: 'GAME.spr(GAME.ctx, "box", 100, 100, { mul: 0.4 })', box: [98, 96, 106, 100], px: [[98, 96, RED], [101, 97, RED], [102, 96, BLUE], [105, 97, BLUE], [104, 98, NONE], [105, 99, NONE]] },
    { name: 'flip mirrors about the anchor', code: 'GAME.spr(GAME.ctx, "box", 100, 100, { flip: true })', box: [84, 90, 104, 100], px: [[85, 91, BLUE], [103, 91, RED], [86, 97, NONE], [90, 97, BLUE]] },
    { name: 'xs squashes about the anchor', code: 'GAME.spr(GAME.ctx, "box", 100, 100, { xs: 0.5 })', box: [98, 90, 108, 100] },
    { name: 'flash: a white silhouette', code: 'GAME.spr(GAME.ctx, "box", 100, 100, { flash: true })', box: [96, 90, 116, 100], px: [[97, 91, [255, 255, 255, 255]], [110, 91, [255, 255, 255, 255]], [113, 97, NONE]] },
    { name: 'flash wins over tint', code: 'GAME.spr(GAME.ctx, "box", 100, 100, { flash: true, tint: "#00ff00" })', px: [[97, 91, [255, 255, 255, 255]]] },
    { name: 'a translucent tint blends over the art', code: 'GAME.spr(GAME.ctx, "box", 100, 100, { tint: "rgba(0,255,0,0.5)" })', px: [[97, 91, [128, 128, 0, 255]], [110, 91, [0, 128, 128, 255]], [113, 97, NONE]] },
    { name: 'unknown frame: nothing', code: 'GAME.spr(GAME.ctx, "nope", 100, 100, { flash: true })', box: null },
    { name: 'frame on a sheet that failed: nothing', code: 'GAME.spr(GAME.ctx, "lost", 100, 100, { tint: "#fff" })', box: null },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const r = draw(p, c.code);
      if ('box' in c) assert.deepEqual(r.box, c.box);
      for (const [x, y, want] of c.px || []) assert.deepEqual(r.at(x, y), want, `pixel ${x},${y}`);
    });
  }
});

test('spr opacity: clamped when given, untouched when not', async (t) => {
  const p = await page();
  for (const [alpha, want] of [['1.5', 255], ['1', 255], ['0.5', 128], ['0', 0], ['-1', 0]]) {
    await t.test('alpha ' + alpha, () => {
      assert.equal(draw(p, `GAME.spr(GAME.ctx, "box", 100, 100, { alpha: ${alpha} })`).at(97, 91)[3], want);
    });
  }
  await t.test('missing alpha keeps the current opacity, and spr leaves it as it was', () => {
    const r = draw(p, 'GAME.ctx.globalAlpha = 0.5; GAME.spr(GAME.ctx, "box", 100, 100); GAME.spr(GAME.ctx, "box", 100, 100, { alpha: 1, flip: true })');
    assert.equal(r.at(110, 91)[3], 128);
    assert.equal(p.ctx.globalAlpha, 0.5);
  });
});

test('spr mirrors first, squashes second and rotates third, all about the rounded anchor', async () => {
  const p = await page(false);
  p.ctx.calls.length = 0;
  p.run('GAME.spr(GAME.ctx, "box", 10.5, 20.4, { rot: Math.PI / 2, xs: 0.5, flip: true })');
  const d = p.ctx.ops('drawImage')[0];
  const [a, b, c, dd, e, f] = d.m;
  // rotate(pi/2) . scale(0.5, 1) . scale(-1, 1)
  const want = [0, -0.5, -1, 0, 11, 20];
  [a, b, c, dd, e, f].forEach((v, i) => assert.ok(Math.abs(v - want[i]) < 1e-9, `m[${i}] = ${v}`));
  assert.deepEqual(d.args.slice(1), [0, 0, 4, 2, -4, -10, 20, 10]);
  p.ctx.calls.length = 0;
  p.run('GAME.spr(GAME.ctx, "box", 0, 0, { xs: 0 }); GAME.spr(GAME.ctx, "box", 0, 0, { xs: -1 }); GAME.spr(GAME.ctx, "box", 0, 0, { xs: 0.01, mul: 0.3 })');
  const ms = p.ctx.ops('drawImage').map((x) => x.m[0]);
  assert.deepEqual(ms, [0.02, 0.02, 0.02]);
  assert.deepEqual(p.ctx.ops('drawImage')[2].args.slice(5), [-1, -3, 6, 3], 'offsets rounded, size not');
});

test('tinted copies are cached per frame and colour, and the cache is emptied past 600', async () => {
  const p = await page(false);
  const src = (name, colour) => p.run(`GAME.dbg.effCanvas(${JSON.stringify(name)}, ${JSON.stringify(colour)})`);
  const first = src('box', '#000000');
  assert.equal(src('box', '#000000'), first);
  assert.notEqual(src('eye', '#000000'), first, 'one copy per frame');
  assert.equal(first.width, 4);
  assert.equal(first.height, 2);
  const made = first.getContext('2d').calls.map((c) => [c.op, c.comp]);
  assert.deepEqual(made, [['drawImage', 'source-over'], ['fillRect', 'source-atop']]);
  for (let i = 1; i < 600; i++) src('box', '#' + i.toString(16).padStart(6, '0')); // 601 copies now
  assert.equal(src('box', '#000000'), first, 'still cached at 601');
  src('box', '#fffffe'); // the 602nd empties the cache first
  const again = src('box', '#000000');
  assert.notEqual(again, first, 'made anew after the cache was emptied');
  assert.equal(src('box', '#000000'), again);
  p.run('GAME.clearSpriteCache()');
  assert.notEqual(src('box', '#000000'), again);
});

test('frames at their own size are laid from copies made once at that size, mirrored ones apart', async () => {
  const p = await page(false);
  const laid = (code) => {
    p.ctx.calls.length = 0;
    p.run(code);
    return p.ctx.ops('drawImage').map((d) => d.args);
  };
  const [plain] = laid('GAME.spr(GAME.ctx, "box", 100, 100)');
  assert.equal(plain.length, 3, 'an unscaled copy');
  assert.deepEqual([plain[0].width, plain[0].height, plain[1], plain[2]], [20, 10, 96, 90]);
  assert.equal(laid('GAME.spr(GAME.ctx, "box", 100, 100)')[0][0], plain[0], 'the copy is kept');
  const [flipped] = laid('GAME.spr(GAME.ctx, "box", 100, 100, { flip: true })');
  assert.notEqual(flipped[0], plain[0], 'the mirrored copy is its own');
  assert.deepEqual(flipped.slice(1), [84, 90]);
  const [tinted] = laid('GAME.spr(GAME.ctx, "box", 100, 100, { tint: "#00ff00" })');
  assert.notEqual(tinted[0], plain[0], 'a tinted copy is its own');
  for (const [what, code] of [['turned', '{ rot: 0.5 }'], ['squashed', '{ xs: 0.5 }'], ['drawn smaller', '{ mul: 0.6 }']]) {
    assert.equal(laid(`GAME.spr(GAME.ctx, "box", 100, 100, ${code})`)[0].length, 9, what + ': drawn from the sheet');
  }
  // a costume that changes the frame record gets a new copy; so does an emptied cache
  p.run('GAME.FR.box = GAME.FR.box.slice()');
  const [changed] = laid('GAME.spr(GAME.ctx, "box", 100, 100)');
  assert.notEqual(changed[0], plain[0]);
  p.run('GAME.clearSpriteCache()');
  assert.notEqual(laid('GAME.spr(GAME.ctx, "box", 100, 100)')[0][0], changed[0]);
});

test('the sized copies keep the most recently used 360', async () => {
  const p = await page(false);
  const copy = (colour) => {
    p.ctx.calls.length = 0;
    p.run(`GAME.spr(GAME.ctx, "box", 0, 0, { tint: ${JSON.stringify(colour)} })`);
    return p.ctx.ops('drawImage')[0].args[0];
  };
  const colour = (i) => '#' + i.toString(16).padStart(6, '0');
  const kept = copy(colour(0));
  const dropped = copy(colour(1));
  for (let i = 2; i < 360; i++) copy(colour(i)); // 360 copies
  assert.equal(copy(colour(0)), kept, 'used again: now the newest');
  copy(colour(360)); // the 361st drops the oldest, which is colour 1 now
  assert.equal(copy(colour(0)), kept);
  assert.notEqual(copy(colour(1)), dropped);
});

test('eye glow sits on the eye point, mirrored with the frame, pulsing with G.t', async (t) => {
  const p = await page(false);
  const glow = (code) => {
    p.ctx.calls.length = 0;
    p.run(code);
    return p.ctx.ops('drawImage');
  };
  const cases = [
    ['facing as stored', 'GAME.dbg.eyeGlow(GAME.ctx, "eye", 200, 300)', [190, 264, 32, 32]],
    ['mirrored', 'GAME.dbg.eyeGlow(GAME.ctx, "eye", 200, 300, true)', [178, 264, 32, 32]],
    ['scaled', 'GAME.dbg.eyeGlow(GAME.ctx, "eye", 200, 300, false, 2)', [180, 228, 64, 64]],
    ['mirrored and scaled', 'GAME.dbg.eyeGlow(GAME.ctx, "eye", 200.4, 300, true, 0.5)', [189, 282, 16, 16]],
  ];
  for (const [name, code, want] of cases) {
    await t.test(name, () => {
      const d = glow(code);
      assert.equal(d.length, 1);
      assert.deepEqual(d[0].args.slice(1), want);
      assert.equal(d[0].comp, 'lighter');
      assert.equal(d[0].args[0].width, 32);
    });
  }
  await t.test('pulse', () => {
    p.run('G.t = 10');
    const a = glow('GAME.dbg.eyeGlow(GAME.ctx, "eye", 100, 0)')[0].alpha;
    assert.ok(Math.abs(a - (0.75 + 0.25 * Math.sin(10 * 0.15 + 100 * 0.01))) < 1e-12);
    const b = glow('GAME.dbg.eyeGlow(GAME.ctx, "eye", 300, 0)')[0].alpha;
    assert.notEqual(a, b, 'neighbours pulse out of step');
  });
  await t.test('frames without eye points and unknown names get nothing', () => {
    assert.equal(glow('GAME.dbg.eyeGlow(GAME.ctx, "box", 0, 0); GAME.dbg.eyeGlow(GAME.ctx, "nope", 0, 0)').length, 0);
  });
  await t.test('the glow picture is a red radial gradient', () => {
    const pic = glow('GAME.dbg.eyeGlow(GAME.ctx, "eye", 0, 0)')[0].args[0];
    const fill = pic.getContext('2d').calls.find((c) => c.op === 'fillRect').fill;
    assert.deepEqual(fill.args, [16, 16, 0, 16, 16, 16]);
    assert.deepEqual(fill.stops, [[0, 'rgba(255,60,40,0.85)'], [0.35, 'rgba(255,20,20,0.35)'], [1, 'rgba(255,0,0,0)']]);
  });
});

test('sprH is the drawn height', async () => {
  const p = await page(false);
  assert.deepEqual(p.val('[GAME.sprH("box"), GAME.sprH("box", 2), GAME.sprH("box", 0), GAME.sprH("eye"), GAME.sprH("nope"), GAME.sprH("lost")]'), [10, 20, 10, 2, 0, 2]);
});

test('a body turned by a quarter turn is laid from a copy turned once, with the same pixels', async (t) => {
  const p = await page();
  const laid = (code) => {
    p.ctx.calls.length = 0;
    p.run(code);
    return p.ctx.ops('drawImage').map((d) => d.args);
  };
  const pixels = (code) => {
    const r = draw(p, code);
    const out = [];
    for (let y = 60; y < 140; y++) for (let x = 60; x < 140; x++) out.push(r.at(x, y).join());
    return { box: r.box, out };
  };
  const cases = [
    { rot: 'Math.PI / 2', box: [100, 96, 110, 116] },
    { rot: '-Math.PI / 2', box: [90, 84, 100, 104] },
    { rot: '-Math.PI / 2', more: ', flip: true, tint: "#00ff00"' },
    { rot: 'Math.PI / 2', more: ', mul: 0.6, alpha: 0.5' },
  ];
  for (const c of cases) {
    await t.test(c.rot + (c.more || ''), () => {
      const o = `{ rot: ${c.rot}${c.more || ''} }`;
      const [copy] = laid(`GAME.spr(GAME.ctx, "box", 100, 100, ${o})`);
      assert.equal(copy.length, 3, 'laid unscaled from a copy');
      assert.equal(laid(`GAME.spr(GAME.ctx, "box", 100, 100, ${o})`)[0][0], copy[0], 'the copy is kept');
      // xs: 1 turns the sheet's frame the old way
      const want = pixels(`GAME.spr(GAME.ctx, "box", 100.4, 99.6, { xs: 1, rot: ${c.rot}${c.more || ''} })`);
      assert.equal(laid(`GAME.spr(GAME.ctx, "box", 100, 100, { xs: 1, rot: ${c.rot}${c.more || ''} })`)[0].length, 9);
      const got = pixels(`GAME.spr(GAME.ctx, "box", 100.4, 99.6, ${o})`);
      if (c.box) assert.deepEqual(got.box, c.box);
      assert.ok(got.box, 'something drawn');
      assert.deepEqual(got.out, want.out);
    });
  }
  await t.test('other angles, a squash or a canvas moved by part of a pixel: turned from the sheet', () => {
    for (const code of ['{ rot: 0.5 }', '{ rot: Math.PI / 4 }', '{ rot: Math.PI / 2, xs: 0.5 }']) {
      laid(`GAME.spr(GAME.ctx, "box", 100, 100, ${code})`);
      assert.equal(laid(`GAME.spr(GAME.ctx, "box", 100, 100, ${code})`)[0].length, 9, code);
    }
    const moved = laid('GAME.ctx.save(); GAME.ctx.translate(0.5, 0); GAME.spr(GAME.ctx, "box", 100, 100, { rot: Math.PI / 2 }); GAME.ctx.restore()');
    assert.equal(moved[0].length, 9);
    const whole = laid('GAME.ctx.save(); GAME.ctx.translate(3, -2); GAME.spr(GAME.ctx, "box", 100, 100, { rot: Math.PI / 2 }); GAME.ctx.restore()');
    assert.equal(whole[0].length, 3);
  });
  await t.test('a hurt tint, a flash, a mirror and a changed frame record each get their own copy at once', () => {
    const one = (o) => laid(`GAME.spr(GAME.ctx, "box", 100, 100, ${o})`)[0][0];
    const plain = one('{ rot: Math.PI / 2 }');
    const others = ['{ rot: Math.PI / 2, tint: "#ff0000" }', '{ rot: Math.PI / 2, flash: true }', '{ rot: Math.PI / 2, flip: true }', '{ rot: -Math.PI / 2 }'].map(one);
    assert.equal(new Set([plain, ...others]).size, 5);
    assert.equal(one('{ rot: Math.PI / 2 }'), plain);
    p.run('GAME.FR.box = GAME.FR.box.slice(); GAME.FR.box[3] = 2');
    const changed = one('{ rot: Math.PI / 2 }');
    assert.notEqual(changed, plain);
    assert.ok(Math.abs(changed.height - (2 * 5 + 2)) <= 1, 'the new record\'s width, turned, with a pixel each side');
    p.run('GAME.clearSpriteCache()');
    assert.notEqual(one('{ rot: Math.PI / 2 }'), changed);
  });
});

test('the turned copies keep the most recently used 120', async () => {
  const p = await page(false);
  const copy = (colour) => {
    p.ctx.calls.length = 0;
    p.run(`GAME.spr(GAME.ctx, "box", 0, 0, { rot: -Math.PI / 2, tint: ${JSON.stringify(colour)} })`);
    return p.ctx.ops('drawImage')[0].args[0];
  };
  const colour = (i) => '#' + i.toString(16).padStart(6, '0');
  const kept = copy(colour(0));
  const dropped = copy(colour(1));
  for (let i = 2; i < 120; i++) copy(colour(i));
  assert.equal(copy(colour(0)), kept, 'used again: now the newest');
  copy(colour(120));
  assert.equal(copy(colour(0)), kept);
  assert.notEqual(copy(colour(1)), dropped);
});
