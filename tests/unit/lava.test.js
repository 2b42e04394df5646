'use strict';
// The hell's living lava leaves out what its picture does not show: the same pixels as drawing all of
// it, read again for a new picture, and moving with the picture clock.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight } = require('./fight-kit');

const HELL = 2;
const LAVA_PIC = 'assets/hell_lava.png';
const W = 960, H = 540;

// A lava picture: coloured by place (so a shift shows), clear in the columns `gap` and below a wavy line.
function lavaPicture(gap, depth) {
  const w = 2200, h = 190, data = new Uint8ClampedArray(w * h * 4);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      if ((x >= gap[0] && x < gap[1]) || y >= depth + ((x * 7) % 41)) continue;
      data.set([(x * 5) % 256, (y * 11) % 256, (x + 3 * y) % 256, 255], (y * w + x) * 4);
    }
  }
  return { width: w, height: h, _px: () => data };
}

// the extras of the hell at camera cam and clock t on a grey canvas: its pixels and its calls
function draw(f, cam, t) {
  const c = f.win.document.createElement('canvas');
  c.width = W;
  c.height = H;
  const g = c.getContext('2d');
  g.fillStyle = '#506070';
  g.fillRect(0, 0, W, H);
  g.calls.length = 0;
  f.G.t = t;
  f.G.stillT = 0;
  f.GAME.drawStageExtras(g, new f.GAME.dbg.View(cam), 'hell');
  return { px: Buffer.from(g.getImageData(0, 0, W, H).data), calls: g.calls.slice() };
}

// the pixels laid from the lava picture (source width x height summed)
const laid = (calls, pic) => calls.filter((c) => c.op === 'drawImage' && c.args[0] === pic).reduce((n, c) => n + c.args[3] * c.args[4], 0);

// the same drawing from a copy of the picture first read as all clear: every strip and band whole
function drawnWhole(f, pic, cam, t) {
  const whole = { width: pic.width, height: pic.height, _px: () => null };
  f.GAME.IMG[LAVA_PIC] = whole;
  draw(f, cam, t);
  whole._px = pic._px;
  return { ...draw(f, cam, t), pic: whole };
}

test('the lava lays only what its picture shows, pixel for pixel the whole drawing, and reads a new picture anew', async () => {
  const f = await fight({ page: { pixels: true, images: { [LAVA_PIC]: false } } });
  f.stage(HELL);
  const first = lavaPicture([700, 900], 120), second = lavaPicture([1300, 1500], 60);
  // cameras: at the picture's left edge (the strips cut there), round a clear gap, near its right end
  for (const pic of [first, second]) {
    for (const [cam, t] of [[0, 5], [1, 77], [640, 300], [1190, 1234], [1230, 41]]) {
      const whole = drawnWhole(f, pic, cam, t);
      f.GAME.IMG[LAVA_PIC] = pic;
      const cut = draw(f, cam, t);
      assert.ok(cut.px.equals(whole.px), `the same pixels at camera ${cam}, step ${t}`);
      assert.ok(laid(cut.calls, pic) < laid(whole.calls, whole.pic), `less laid at camera ${cam}, step ${t}`);
    }
  }
});

test('the lava follows the picture clock', async () => {
  const f = await fight({ page: { pixels: true, images: { [LAVA_PIC]: false } } });
  f.stage(HELL);
  f.GAME.IMG[LAVA_PIC] = lavaPicture([700, 900], 120);
  const seen = new Set();
  for (const t of [10, 11, 40, 90]) seen.add(draw(f, 600, t).px.toString('base64'));
  assert.equal(seen.size, 4, 'a new picture each step');
  assert.ok(draw(f, 600, 40).px.equals(draw(f, 600, 40).px), 'the same step draws the same');
});
