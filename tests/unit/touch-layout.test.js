'use strict';
// The touch layout: sizing with the device scale and safe-area insets, the saved layout record and
// its bounds, and the editor's operations on it.
const test = require('node:test');
const assert = require('node:assert/strict');
const { touchPage, plain, near } = require('./touch-kit');

const DEFAULT = { v: 1, opacity: 0.8, stick: 'float', items: {} };

// every control's centre as the layout placed it, from the element styles
function centres(t) {
  const out = {};
  for (const el of t.layer.querySelectorAll('.tb')) {
    const s = el.style;
    out[el.getAttribute('data-b')] = { x: parseFloat(s.left) + parseFloat(s.width) / 2, y: parseFloat(s.top) + parseFloat(s.height) / 2, d: parseFloat(s.width) };
  }
  return out;
}

test('the device scale and the attack button on phones, tablets and small windows', () => {
  const cases = [
    // [window, right inset, scale, attack diameter, attack centre from right edge]
    [[844, 390], 0, 390 / 400, 89.7, 72 * 390 / 400],
    [[844, 390], 44, 390 / 400, 89.7, 44 + 72 * 390 / 400],
    [[1280, 800], 0, 1.25, 115, 90],
    [[600, 250], 0, 0.75, 69, 54],
  ];
  for (const [[w, h], inset, k, d, fromRight] of cases) {
    const t = touchPage({ width: w, height: h });
    t.insets(0, inset, 0, 0);
    t.I.layoutTouch();
    const r = t.I.itemRect('attack');
    assert.ok(near(t.I.baseScale(), k), `${w}x${h} scale`);
    assert.ok(near(r.d, d, 1e-9), `${w}x${h} diameter ${r.d}`);
    assert.ok(near(w - r.x, fromRight, 1e-9), `${w}x${h} centre from right ${w - r.x}`);
    assert.ok(near(h - r.y, (28 + 46) * k, 1e-9), `${w}x${h} centre from bottom`);
    const c = centres(t).attack;
    assert.ok(near(c.x, r.x, 0.01) && near(c.y, r.y, 0.01) && near(c.d, d, 0.01), `${w}x${h} element placed`);
  }
});

test('the pause button sits at the top right inside the insets; the stick and the layer follow the record', () => {
  const t = touchPage({ width: 844, height: 390 });
  t.insets(30, 44, 10, 0);
  t.I.layoutTouch();
  const k = 390 / 400, pd = 44 * k;
  const p = centres(t).start;
  assert.ok(near(p.d, pd, 0.01));
  assert.ok(near(p.x - pd / 2, 844 - 44 - 12 * k - pd, 0.01), 'left edge');
  assert.ok(near(p.y - pd / 2, 10 + 10 * k, 0.01), 'top edge');
  assert.equal(t.btn('start').style.getPropertyValue('--ic'), '24px');
  assert.equal(t.btn('attack').style.getPropertyValue('--ic'), '48px', 'whole 12-pixel steps of 0.6 of the diameter');
  assert.equal(t.layer.style.getPropertyValue('--op'), '0.8');
  assert.equal(t.$('.stick').classList.contains('show'), false, 'a floating stick waits for a touch');

  t.I.tl.stick = 'fixed';
  t.I.tl.items.stick = { s: 1.5 };
  t.I.tl.opacity = 0.4;
  t.I.layoutTouch();
  const ring = t.$('.stick').style;
  assert.equal(t.$('.stick').classList.contains('show'), true);
  assert.ok(near(parseFloat(ring.width), 120 * k * 1.5, 0.01));
  assert.ok(near(parseFloat(ring.left) + parseFloat(ring.width) / 2, 0.17 * 844, 0.01));
  assert.ok(near(parseFloat(ring.top) + parseFloat(ring.height) / 2, 0.7 * 390, 0.01));
  assert.equal(t.layer.style.getPropertyValue('--op'), '0.4');
});

test('a button sized 1.8 grows round its default centre; a moved one keeps its new centre', () => {
  const t = touchPage({ width: 844, height: 390 });
  const before = plain(t.I.itemRect('jump'));
  t.I.tl.items.jump = { s: 1.8 };
  t.I.layoutTouch();
  const after = centres(t).jump;
  assert.ok(near(after.x, before.x, 0.01) && near(after.y, before.y, 0.01), 'same centre');
  assert.ok(near(after.d, 76 * (390 / 400) * 1.8, 0.01));

  t.I.tl.items.jump = { x: 0.5, y: 0.5, s: 0.6 };
  t.I.layoutTouch();
  const moved = centres(t).jump;
  assert.ok(near(moved.x, 422, 0.01) && near(moved.y, 195, 0.01) && near(moved.d, 76 * (390 / 400) * 0.6, 0.01));
});

test('the layer is laid out again on window and visual-viewport resizes', () => {
  const t = touchPage({ width: 844, height: 390 });
  t.page.resize(1280, 800);
  assert.ok(near(centres(t).attack.d, 115, 0.01));
  t.page.win.innerWidth = 844;
  t.page.win.innerHeight = 390;
  t.page.fire('viewport', 'resize');
  assert.ok(near(centres(t).attack.d, 89.7, 0.01));
});

// Stored records and what they load as.
const big = 'x'.repeat(1 << 20);
const RECORDS = [
  ['missing', undefined, DEFAULT],
  ['not JSON', '{"v":1,', DEFAULT],
  ['a string', '"fixed"', DEFAULT],
  ['a list', '[1,2,3]', DEFAULT],
  ['null', 'null', DEFAULT],
  ['a 1 MB string', JSON.stringify(big), DEFAULT],
  ['no items', '{"v":1,"opacity":0.5,"stick":"fixed"}', { v: 1, opacity: 0.5, stick: 'fixed', items: {} }],
  ['items a list', '{"items":[{"x":0.5}]}', DEFAULT],
  ['wrong types', '{"v":"1","opacity":"0.5","stick":1,"items":{"jump":{"x":"0.5","y":null,"s":"big"},"attack":7}}', { ...DEFAULT, items: { jump: {} } }],
  ['huge numbers', '{"opacity":1e308,"items":{"attack":{"x":-50,"y":1e300,"s":1e9},"pause":{"x":2,"y":-1,"s":-3}}}',
    { ...DEFAULT, opacity: 1, items: { attack: { x: 0, y: 1, s: 1.8 }, pause: { x: 1, y: 0, s: 0.6 } } }],
  ['tiny opacity', '{"opacity":-4}', { ...DEFAULT, opacity: 0.2 }],
  ['half a position', '{"items":{"blade":{"x":0.3,"s":1.24}}}', { ...DEFAULT, items: { blade: { s: 1.2 } } }],
  ['unknown names', '{"items":{"evil":{"x":0.5,"y":0.5},"__proto__":{"x":1,"y":1},"constructor":{}},"extra":{"deep":[[[[1]]]]}}', DEFAULT],
  ['a 1 MB junk field', JSON.stringify({ v: 1, opacity: 0.6, junk: big, items: { special: { x: 0.9, y: 0.1, name: big } } }),
    { ...DEFAULT, opacity: 0.6, items: { special: { x: 0.9, y: 0.1 } } }],
  ['a good one', '{"v":1,"opacity":0.3,"stick":"fixed","items":{"stick":{"x":0.2,"y":0.6,"s":1.3},"pause":{"x":0.95,"y":0.08}}}',
    { v: 1, opacity: 0.3, stick: 'fixed', items: { stick: { x: 0.2, y: 0.6, s: 1.3 }, pause: { x: 0.95, y: 0.08 } } }],
];

test('stored layouts load as the nearest valid layout and every control stays reachable', () => {
  for (const [name, stored, want] of RECORDS) {
    const w = 844, h = 390;
    let t;
    assert.doesNotThrow(() => { t = touchPage({ width: w, height: h, storage: stored === undefined ? {} : { voq_touch: stored } }); }, name);
    assert.deepEqual(plain(t.I.tl), want, name);
    t.I.tl.stick = 'fixed';
    assert.doesNotThrow(() => t.I.layoutTouch(), name);
    const all = Object.entries(centres(t));
    const ring = t.$('.stick').style;
    all.push(['stick', { x: parseFloat(ring.left) + parseFloat(ring.width) / 2, y: parseFloat(ring.top) + parseFloat(ring.height) / 2 }]);
    for (const [c, p] of all) {
      assert.ok(p.x >= 20 && p.x <= w - 20 && p.y >= 20 && p.y <= h - 20, `${name}: ${c} at ${p.x},${p.y} is reachable`);
    }
  }
});

test('a stored layout without items loads with every control at its default spot', () => {
  const t = touchPage({ width: 844, height: 390, storage: { voq_touch: '{"v":1,"opacity":0.5}' } });
  const fresh = touchPage({ width: 844, height: 390 });
  assert.deepEqual(centres(t), centres(fresh));
  assert.equal(t.layer.style.getPropertyValue('--op'), '0.5');
});

test('junk written into the layout in memory is laid out and saved as the nearest valid layout', () => {
  const t = touchPage({ width: 844, height: 390 });
  t.I.tl.items = { attack: { x: NaN, y: 0.5, s: Infinity }, jump: 'big', stick: { x: 0.5, y: 0.5, s: 40 } };
  t.I.tl.opacity = NaN;
  assert.doesNotThrow(() => t.I.saveTouch());
  assert.deepEqual(JSON.parse(t.page.local.getItem('voq_touch')), { v: 1, opacity: 0.8, stick: 'float', items: { attack: {}, stick: { x: 0.5, y: 0.5, s: 1.8 } } });
  t.I.tl = 'gone';
  assert.doesNotThrow(() => t.I.saveTouch());
  assert.deepEqual(plain(t.I.tl), DEFAULT);
});

test('editor: moving holds a centre 20 px inside the window and stores fractions', () => {
  const t = touchPage({ width: 844, height: 390 });
  const cases = [
    ['attack', [-100, 99999], [20, 370]],
    ['stick', [422, 195], [422, 195]],
    ['start', [844, 0], [824, 20]],
    ['blade', [NaN, 'x'], [422, 195]],
  ];
  for (const [name, [x, y], [wx, wy]] of cases) {
    assert.deepEqual(plain(t.I.moveTouch(name, x, y)), { x: wx, y: wy }, name);
    const key = name === 'start' ? 'pause' : name;
    assert.ok(near(t.I.tl.items[key].x, wx / 844) && near(t.I.tl.items[key].y, wy / 390), `${name} stored`);
    const c = t.I.touchCenter(name);
    assert.ok(near(c.x, wx) && near(c.y, wy), `${name} placed`);
  }
  assert.equal(t.I.moveTouch('evil', 1, 1), null);
  t.I.saveTouch();
  assert.ok(near(JSON.parse(t.page.local.getItem('voq_touch')).items.attack.x, 20 / 844));
});

test('editor: size 60-180 %, see-through 0-80 %, the stick mode, reset', () => {
  const t = touchPage({ width: 844, height: 390 });
  const saved = () => JSON.parse(t.page.local.getItem('voq_touch'));
  assert.equal(t.I.touchSize('jump'), 1);
  const ups = [];
  for (let i = 0; i < 10; i++) ups.push(t.I.sizeTouch('jump', 1));
  assert.deepEqual(ups, [1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.8, 1.8]);
  assert.equal(saved().items.jump.s, 1.8);
  for (let i = 0; i < 20; i++) t.I.sizeTouch('start', -1);
  assert.equal(t.I.touchSize('start'), 0.6);
  assert.equal(saved().items.pause.s, 0.6);

  assert.equal(t.I.seeThrough(), 20);
  const more = [];
  for (let i = 0; i < 8; i++) more.push(t.I.seeThroughTouch(1));
  assert.deepEqual(more, [30, 40, 50, 60, 70, 80, 80, 80]);
  assert.equal(saved().opacity, 0.2);
  const less = [];
  for (let i = 0; i < 10; i++) less.push(t.I.seeThroughTouch(-1));
  assert.equal(less.at(-1), 0);
  assert.equal(saved().opacity, 1);

  assert.equal(t.I.toggleStick(), 'fixed');
  assert.equal(saved().stick, 'fixed');
  assert.equal(t.I.toggleStick(), 'float');

  t.I.resetTouch();
  assert.deepEqual(plain(t.I.tl), DEFAULT);
  assert.deepEqual(saved(), DEFAULT);
  assert.equal(t.I.touchSize('jump'), 1);
});

test('editor: labels, elements, the edit form and the selection ring', () => {
  const t = touchPage({ width: 844, height: 390 });
  assert.deepEqual(plain(t.I.TOUCH_CONTROLS), ['attack', 'jump', 'crouch', 'blade', 'special', 'start', 'stick']);
  assert.deepEqual(plain(t.I.TOUCH_CONTROLS.map(t.I.touchLabel)), ['HIT', 'JUMP', 'DUCK', 'BLADE', 'SP', 'PAUSE', 'JOYSTICK']);
  for (const n of t.I.TOUCH_CONTROLS) assert.equal(t.I.touchAt(t.I.touchEl(n)), n);
  assert.equal(t.I.touchAt(t.btn('attack').querySelector('svg')), 'attack', 'an icon belongs to its button');
  assert.equal(t.I.touchAt(t.$('.zone')), null);

  t.layer.classList.add('run', 'pad');
  t.I.editTouch(true);
  assert.equal(t.I.editing, true);
  assert.deepEqual(['on', 'edit', 'run', 'pad'].map((c) => t.layer.classList.contains(c)), [true, true, false, false]);
  assert.equal(t.$('.stick').classList.contains('show'), true, 'the ring shows while editing');
  t.I.selectTouch('blade');
  t.I.selectTouch('stick');
  assert.deepEqual(Array.from(t.layer.querySelectorAll('.sel')), [t.$('.stick')]);

  let refreshed = 0;
  t.page.win.UI = { refreshTouch: () => refreshed++ };
  t.I.moveTouch('stick', 300, 200);
  t.I.editTouch(false);
  assert.deepEqual([t.I.editing, t.layer.classList.contains('edit'), t.layer.classList.contains('on'), refreshed], [false, false, false, 1]);
  assert.equal(t.layer.querySelectorAll('.sel').length, 0);
  assert.ok(near(JSON.parse(t.page.local.getItem('voq_touch')).items.stick.x, 300 / 844), 'closing saves');
});

test('icons: 24 x 24 pixels of the palette; vector markup with one path of unit squares per colour', () => {
  const t = touchPage();
  const { ICONS, ICON_PAL, iconSVG } = t.I;
  assert.deepEqual(Object.keys(ICONS).sort(), ['attack', 'blade', 'crouch', 'jump', 'special', 'start']);
  for (const [name, rows] of Object.entries(ICONS)) {
    assert.equal(rows.length, 24, name);
    for (const r of rows) assert.match(r, /^[.kwgdrRsbnyo]{24}$/, name);
    const svg = iconSVG(name);
    assert.match(svg, /^<svg class="ic"[^>]* viewBox="0 0 24 24"[^>]* shape-rendering="crispEdges"/);
    const used = new Set(rows.join('').replace(/\./g, ''));
    const fills = [...svg.matchAll(/<path fill="([^"]+)" d="([^"]+)"/g)];
    assert.deepEqual(fills.map((f) => f[1]).sort(), [...used].map((c) => ICON_PAL[c]).sort(), name);
    const squares = fills.reduce((n, f) => n + f[2].split('M').length - 1, 0);
    assert.equal(squares, rows.join('').replace(/\./g, '').length, `${name}: one square per pixel`);
    for (const f of fills) assert.match(f[2], /^(M\d+ \d+h1v1h-1z)+$/, `${name}: unit squares only`);
  }
  assert.equal(iconSVG('nothing'), '');
  assert.equal(iconSVG('__proto__'), '');
  // the buttons and the run halves carry their icons
  const paths = (el) => el.querySelectorAll('svg.ic path').map((p) => p.getAttribute('fill')).join();
  for (const a of ['jump', 'crouch', 'attack', 'blade', 'special', 'start']) {
    const ref = t.page.doc.createElement('div');
    ref.innerHTML = iconSVG(a);
    assert.equal(paths(t.btn(a)), paths(ref), a);
  }
  assert.equal(paths(t.half('crouch').querySelector('.rgi')), paths(t.btn('crouch')));
  assert.equal(paths(t.half('jump').querySelector('.rh')), paths(t.btn('jump')));
});
