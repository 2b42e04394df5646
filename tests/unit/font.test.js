'use strict';
// Canvas text (PFont) and the page font file made from the same glyphs.
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const { loadPage, treeFile } = require('./harness');

// 10 px of measured width per character, whatever the font.
const measure = (text) => Array.from(text).length * 10;

function fontPage() {
  const page = loadPage({ scripts: ['js/font.js'], measure });
  const ctx = page.doc.createElement('canvas').getContext('2d');
  return { page, PFont: page.win.PFont, ctx };
}

// The last picture copied onto ctx and where it went.
function lastCopy(ctx) {
  const d = ctx.ops('drawImage').at(-1);
  return { pic: d.args[0], x: d.args[1], y: d.args[2] };
}

// Set cells of a picture drawn at scale 1 in one colour: rows of '#' and '.' (what was painted since
// the canvas was last cleared whole).
function cells(pic, colour, w = pic.width, h = pic.height) {
  const grid = Array.from({ length: h }, () => Array(w).fill('.'));
  const calls = pic.getContext('2d').calls;
  const from = calls.findLastIndex((c) => c.op === 'clearRect' && c.args[0] === 0 && c.args[1] === 0 && c.args[2] >= w && c.args[3] >= h);
  for (const c of calls.slice(from + 1).filter((k) => k.op === 'fillRect')) {
    if (colour && c.fill !== colour) continue;
    const [x, y, cw, ch] = c.args;
    for (let r = y; r < y + ch; r++) for (let k = x; k < x + cw; k++) grid[r][k] = '#';
  }
  return grid.map((r) => r.join(''));
}

function glyphOf(PFont, ctx, ch) {
  PFont.draw(ctx, ch, 0, 0, 1, '#fff', 'left', null);
  return cells(lastCopy(ctx).pic, '#fff', 5, 7);
}

const rowsToCells = (hex) => hex.split(' ').map((h) => parseInt(h, 16).toString(2).padStart(5, '0').replace(/0/g, '.').replace(/1/g, '#'));

test('glyphs are drawn from the 5x7 table, one square per set bit', () => {
  const { PFont, ctx } = fontPage();
  for (const [ch, rows] of [['A', '0E 11 11 1F 11 11 11'], ['$', '00 0A 1F 1F 0E 04 00'], ['%', '19 1A 02 04 08 0B 13'], ['"', '0A 0A 00 00 00 00 00']]) {
    assert.deepEqual(glyphOf(PFont, ctx, ch), rowsToCells(rows), ch);
  }
  // scale 3: every square is 3x3 and glyphs sit 18 px apart
  PFont.draw(ctx, 'I.', 0, 0, 3, '#fff', 'left', null);
  const squares = lastCopy(ctx).pic.getContext('2d').ops('fillRect').map((c) => c.args);
  assert.ok(squares.every(([, , w, h]) => w === 3 && h === 3));
  assert.deepEqual(squares.at(-1), [18 + 2 * 3, 6 * 3, 3, 3]); // the full stop's dot
});

test('widths and returned widths', () => {
  const { PFont, ctx } = fontPage();
  const cases = [
    // text, scale, shadow (undefined = left out), width(), draw() result, picture height
    ['', 2, undefined, 0, 1, 16],
    ['ABC', 2, undefined, 34, 36, 16],
    ['ABC', 2, null, 34, 34, 14],
    ['ABC', 1, '#123', 17, 18, 8],
    ['HELLO WORLD', 3, null, 11 * 18 - 3, 11 * 18 - 3, 21],
    [120, 2, null, 34, 34, 14],
    ['\u{1F600}X', 1, null, 11, 11, 7], // a character outside the basic plane counts once
  ];
  for (const [text, s, shadow, w, drawn, h] of cases) {
    assert.equal(PFont.width(text, s), w, `width ${text}`);
    const args = [ctx, text, 10, 10, s, '#fff', 'left'];
    if (shadow !== undefined) args.push(shadow);
    assert.equal(PFont.draw(...args), drawn, `draw ${text}`);
    const { pic } = lastCopy(ctx);
    assert.equal(pic.width, drawn);
    assert.equal(pic.height, h);
  }
});

test('shadow: left out is black one scale down-right, null is none', () => {
  const { PFont, ctx } = fontPage();
  PFont.draw(ctx, 'I', 0, 0, 2, '#fff');
  let calls = lastCopy(ctx).pic.getContext('2d').ops('fillRect');
  const shadow = calls.filter((c) => c.fill === '#000').map((c) => c.args);
  const text = calls.filter((c) => c.fill === '#fff').map((c) => c.args);
  assert.equal(shadow.length, text.length);
  assert.deepEqual(shadow.map(([x, y, w, h]) => [x - 2, y - 2, w, h]), text);
  // the shadow goes under the text
  assert.ok(calls.findIndex((c) => c.fill === '#fff') > calls.findLastIndex((c) => c.fill === '#000'));

  PFont.draw(ctx, 'I', 0, 0, 2, '#fff', 'left', null);
  calls = lastCopy(ctx).pic.getContext('2d').ops('fillRect');
  assert.ok(calls.length > 0 && calls.every((c) => c.fill === '#fff'));
});

test('lower case draws like capitals but is its own cache entry; unknown characters draw as ?', () => {
  const { PFont, ctx } = fontPage();
  PFont.draw(ctx, 'Voq', 0, 0, 1, '#fff', 'left', null);
  const lower = lastCopy(ctx).pic;
  PFont.draw(ctx, 'VOQ', 0, 0, 1, '#fff', 'left', null);
  const upper = lastCopy(ctx).pic;
  assert.notEqual(lower, upper);
  assert.deepEqual(cells(lower, '#fff'), cells(upper, '#fff'));

  const q = glyphOf(PFont, ctx, '?');
  for (const ch of ['\n', 'é', '~', '@', '\u{1F600}']) assert.deepEqual(glyphOf(PFont, ctx, ch), q, JSON.stringify(ch));
});

test('placing: left, centre (half width rounded down), right, whole pixels', () => {
  const { PFont, ctx } = fontPage();
  const cases = [
    // text, x, y, align -> copied at
    ['A', 100, 20, 'left', [100, 20]],
    ['A', 100, 20, 'center', [98, 20]], // width 5: two pixels left of x, three right
    ['AB', 100, 20, 'center', [95, 20]], // width 11
    ['A', 100, 20, 'right', [95, 20]],
    ['A', 10.5, 3.5, 'left', [11, 4]], // halves round up
    ['A', 10.4, -0.5, 'left', [10, 0]],
  ];
  for (const [text, x, y, align, at] of cases) {
    PFont.draw(ctx, text, x, y, 1, '#fff', align, null);
    const c = lastCopy(ctx);
    assert.deepEqual([c.x + 0, c.y + 0], at, `${text} ${align} ${x},${y}`);
  }
});

test('Persian text goes through Vazirmatn, right to left, with its own size and lift', () => {
  const { PFont, ctx } = fontPage();
  const text = 'SCORE امتیاز';  // Latin with Persian: all of it in Vazirmatn
  const drawn = PFont.draw(ctx, text, 200, 100, 2, '#fc0', 'left');
  const size = 19;                    // round(2 x 8.6 + 2)
  const measured = measure(text);     // 120
  const { pic, x, y } = lastCopy(ctx);
  assert.equal(drawn, measured + 4 + 2);
  assert.equal(pic.width, drawn);
  assert.equal(pic.height, Math.ceil(size * 1.55) + 2);
  assert.deepEqual([x, y], [200, 100 - Math.round(size * 0.3)]);
  const g = pic.getContext('2d');
  assert.equal(g.font, '700 19px Vazirmatn, Tahoma, sans-serif');
  assert.equal(g.direction, 'rtl');
  assert.equal(g.textAlign, 'right');
  const texts = g.ops('fillText');
  assert.deepEqual(texts.map((c) => [c.fill, ...c.args]), [
    ['#000', text, drawn - 2, 20 + 2],   // baseline round(19 x 1.05) = 20, shadow 2 right and down
    ['#fc0', text, drawn - 2 - 2, 20],
  ]);
  assert.equal(g.ops('fillRect').length, 0);
  assert.equal(PFont.width(text, 2), measured);

  // no shadow: no offset; scale 1 still casts a 1 px shadow when asked
  assert.equal(PFont.draw(ctx, 'سلام', 0, 0, 3, '#fff', 'right', null), 40 + 4);
  assert.equal(lastCopy(ctx).x, -44);
  assert.equal(PFont.draw(ctx, 'سلام', 0, 0, 0, '#fff'), 40 + 4 + 1);
});

test('the render cache keeps up to 401 pictures, then empties whole', () => {
  const { PFont, ctx } = fontPage();
  const pic = (t) => { PFont.draw(ctx, t, 0, 0); return lastCopy(ctx).pic; };
  const first = pic('T0');
  const mid = pic('T1');
  for (let i = 2; i <= 400; i++) pic('T' + i);       // 401 entries
  assert.equal(pic('T0'), first, 'still cached at 401');
  assert.equal(pic('T1'), mid);
  const fresh = pic('T401');                           // 402nd: flush, then store
  assert.notEqual(pic('T0'), first);
  assert.notEqual(pic('T1'), mid);
  assert.equal(pic('T401'), fresh);

  // same text with another colour, shadow or scale is another picture; the Persian path shares the cache
  assert.notEqual(pic('T401'), (PFont.draw(ctx, 'T401', 0, 0, 2, '#fff', 'left', null), lastCopy(ctx).pic));
  const fa = (PFont.draw(ctx, 'سلام', 0, 0), lastCopy(ctx).pic);
  assert.equal((PFont.draw(ctx, 'سلام', 0, 0), lastCopy(ctx).pic), fa);
  PFont.clear();
  assert.notEqual((PFont.draw(ctx, 'سلام', 0, 0), lastCopy(ctx).pic), fa);
  assert.notEqual(pic('T401'), fresh);
});

test('once the cache has emptied, new texts are painted on the canvases it let go, each showing only itself', () => {
  const { page, PFont, ctx } = fontPage();
  const made = [];
  const create = page.doc.createElement.bind(page.doc);
  page.doc.createElement = (tag) => {
    const el = create(tag);
    if (tag === 'canvas') made.push(el);
    return el;
  };
  // a score that changes at every draw: 402 texts of one size fill the cache and empty it
  const score = (n) => { PFont.draw(ctx, String(n), 0, 0, 1, '#fff', 'left', null); return lastCopy(ctx).pic; };
  for (let n = 100000; n <= 100401; n++) score(n);
  const before = made.length;
  const pics = [];
  for (let n = 200000; n < 200300; n++) pics.push(score(n));
  assert.equal(made.length, before, 'no new canvas while spare ones of the size are there');
  assert.equal(new Set(pics).size, pics.length, 'each text its own picture');
  const pic = score(987654);
  assert.deepEqual(cells(pic, '#fff'), cells((PFont.clear(), score(987654)), '#fff'), 'the old text is gone from the canvas');
});

// The page font file, read back with fontTools.
const PY = '/usr/bin/python3';
const DUMP = String.raw`
import json, sys
from fontTools.ttLib import TTFont
from fontTools.pens.pointInsidePen import PointInsidePen
from fontTools.pens.areaPen import AreaPen
f = TTFont(sys.argv[1])
gs = f.getGlyphSet()
out = {
  'upm': f['head'].unitsPerEm,
  'hhea': [f['hhea'].ascent, f['hhea'].descent, f['hhea'].lineGap],
  'typo': [f['OS/2'].sTypoAscender, f['OS/2'].sTypoDescender, f['OS/2'].sTypoLineGap],
  'win': [f['OS/2'].usWinAscent, f['OS/2'].usWinDescent],
  'family': f['name'].getDebugName(1),
  'order': f.getGlyphOrder(),
  'cmap': {str(k): v for k, v in f.getBestCmap().items()},
  'glyphs': {},
}
for name in f.getGlyphOrder():
  g = f['glyf'][name]
  rows = []
  for r in range(7):
    y = 650 - 100 * r
    row = ''
    for k in range(-1, 6):
      pen = PointInsidePen(gs, (50 + 100 * k, y))
      gs[name].draw(pen)
      row += '#' if pen.getResult() else '.'
    rows.append(row)
  area = AreaPen(gs); gs[name].draw(area)
  coords = list(g.getCoordinates(f['glyf'])[0]) if g.numberOfContours > 0 else []
  out['glyphs'][name] = {
    'adv': f['hmtx'][name][0], 'lsb': f['hmtx'][name][1], 'rows': rows, 'area': area.value,
    'box': [g.xMin, g.yMin, g.xMax, g.yMax] if g.numberOfContours > 0 else None,
    'grid': all(x % 100 == 0 and y % 100 == 0 for x, y in coords),
  }
json.dump(out, sys.stdout)
`;

test('assets/voqpixel.ttf carries the same glyphs as outlines, with its metrics', () => {
  const file = treeFile('assets/voqpixel.ttf');
  assert.ok(file, 'assets/voqpixel.ttf is missing: build the tree first (cmake --build <dir> --target font_file)');
  const font = JSON.parse(execFileSync(PY, ['-c', DUMP, file], { encoding: 'utf8' }));
  assert.equal(font.upm, 1000);
  assert.deepEqual(font.hhea, [800, -200, 0]);
  assert.deepEqual(font.typo, [800, -200, 0]);
  assert.deepEqual(font.win, [800, 200]);
  assert.equal(font.family, 'VOQPixel');

  const { PFont, ctx } = fontPage();
  const cmap = new Map(Object.entries(font.cmap).map(([k, v]) => [String.fromCodePoint(Number(k)), v]));
  const capitals = [...cmap.keys()].filter((c) => !/[a-z]/.test(c));
  assert.equal(capitals.length, 57);
  assert.equal(font.order.length, 58); // the 57 and .notdef
  assert.equal(font.order[0], '.notdef');

  // every printable ASCII character: in the font exactly as PFont draws it, or drawn by PFont as '?'
  const question = glyphOf(PFont, ctx, '?');
  for (let code = 0x20; code < 0x7f; code++) {
    const ch = String.fromCharCode(code);
    const name = cmap.get(ch);
    const drawn = glyphOf(PFont, ctx, ch);
    if (!name) {
      assert.ok(/[^A-Za-z0-9]/.test(ch), `${ch} missing from the font`);
      assert.deepEqual(drawn, question, `${ch} is drawn by the page but not in the font`);
      continue;
    }
    if (/[a-z]/.test(ch)) { assert.equal(name, cmap.get(ch.toUpperCase()), ch); continue; }
    const g = font.glyphs[name];
    const pixels = drawn.filter((r) => r.includes('#')).join('').split('#').length - 1;
    assert.deepEqual(g.rows, drawn.map((r) => '.' + r + '.'), `outline of ${JSON.stringify(ch)}`);
    assert.equal(g.adv, 600, ch);
    assert.equal(Math.abs(g.area), pixels * 100 * 100, `area of ${ch}`);
    assert.ok(g.area <= 0, `${ch}: outer contours run clockwise`);
    assert.ok(g.grid, `${ch}: points on the 100-unit grid`);
    if (g.box) {
      assert.ok(g.box[0] >= 0 && g.box[1] >= 0 && g.box[2] <= 500 && g.box[3] <= 700, `${ch} box ${g.box}`);
      assert.equal(g.lsb, g.box[0]);
    }
  }
  assert.equal(font.glyphs.space.box, null);
});
