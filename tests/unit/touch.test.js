'use strict';
// Touches on the layer: held actions, one-step presses, the stick's push, the run halves, showing
// and hiding, and every way a touch can end.
const test = require('node:test');
const assert = require('node:assert/strict');
const { touchPage, plain, near } = require('./touch-kit');

const W = 844, H = 390, K = 390 / 400;
const REACH = 48 * K, DEAD = 16 * K;
const phone = (opts) => touchPage({ width: W, height: H, ...opts });
const shown = (t) => t.$('.stick').classList.contains('show');

test('a tap on the jump button between two steps makes one jump; a held button is held until lifted', () => {
  const t = phone();
  t.I.showTouch(true, 'fight');
  t.step();
  t.down(t.btn('jump'), 1);
  t.up(t.btn('jump'), 1);
  t.step();
  assert.deepEqual([t.I.pressed('jump'), t.I.held('jump')], [true, true]);
  t.step();
  assert.deepEqual([t.I.pressed('jump'), t.I.held('jump')], [false, false]);

  const ev = t.down(t.btn('attack'), 2);
  assert.equal(ev.defaultPrevented, true);
  assert.equal(t.btn('attack').classList.contains('on'), true, 'pressed look');
  t.step(3);
  assert.equal(t.I.held('attack'), true);
  t.up(t.btn('attack'), 2);
  assert.equal(t.btn('attack').classList.contains('on'), false);
  t.step();
  assert.equal(t.I.held('attack'), false);
  assert.equal(t.I.usingTouch, true);
});

test('each button holds its own action; the pause button holds start', () => {
  for (const a of ['attack', 'jump', 'special', 'blade', 'crouch', 'start']) {
    const t = phone();
    t.I.showTouch(true);
    t.down(t.btn(a), 7);
    t.step();
    assert.deepEqual(plain(t.I.ACTIONS.filter(t.I.pressed)), [a], a);
    if (a === 'start') assert.equal(t.I.pausePressed(), true);
  }
});

test('run halves: the right one jumps while any finger stays on it, the left one ducks while touched', () => {
  const t = phone();
  t.I.showTouch(true, 'run');
  assert.deepEqual(['on', 'run'].map((c) => t.layer.classList.contains(c)), [true, true]);
  const right = t.half('jump'), left = t.half('crouch');
  t.down(right, 1, 700, 200);
  t.step();
  assert.equal(t.I.pressed('jump'), true);
  t.down(right, 2, 600, 250);
  t.up(right, 1);
  t.step();
  assert.deepEqual([t.I.held('jump'), t.I.pressed('jump'), right.classList.contains('on')], [true, false, true], 'one finger lifted, the other holds');
  t.up(right, 2);
  t.step();
  assert.deepEqual([t.I.held('jump'), right.classList.contains('on')], [false, false]);

  t.down(left, 3, 100, 200);
  t.step(5);
  assert.equal(t.I.held('crouch'), true);
  t.ptr(left, 'pointercancel', 3);
  t.step();
  assert.equal(t.I.held('crouch'), false);
});

test('the stick: push, dead zone, directions and the full push that runs', () => {
  const t = phone();
  t.I.showTouch(true);
  const zone = t.$('.zone');
  t.down(zone, 1, 200, 250);
  assert.equal(shown(t), true, 'a floating ring shows where the thumb lands');
  const ring = t.$('.stick').style;
  assert.ok(near(parseFloat(ring.left) + parseFloat(ring.width) / 2, 200, 0.01));
  const cases = [
    // [dx, dy] from the touch point -> stickVec, held directions, fast
    [[DEAD - 1, 0], [(DEAD - 1) / REACH, 0], [], false],
    [[DEAD + 1, 0], [(DEAD + 1) / REACH, 0], ['right'], false],
    [[0, -1.1 * DEAD + 1], [0, (-1.1 * DEAD + 1) / REACH], [], false],
    [[0, -1.1 * DEAD - 1], [0, (-1.1 * DEAD - 1) / REACH], ['up'], false],
    [[-REACH * 0.96, 0], [-0.96, 0], ['left'], false],
    [[-REACH * 0.98, 0], [-0.98, 0], ['left'], true],
    [[300, 0], [1, 0], ['right'], true],
    [[0, 300], [0, 1], ['down'], false],
    [[300, 300], [Math.SQRT1_2, Math.SQRT1_2], ['right', 'down'], true],
  ];
  for (const [[dx, dy], [vx, vy], dirs, fast] of cases) {
    t.move(zone, 1, 200 + dx, 250 + dy);
    t.step();
    const v = t.I.stickVec;
    assert.ok(near(v.x, vx, 1e-9) && near(v.y, vy, 1e-9), `${dx},${dy}: ${v.x},${v.y}`);
    assert.deepEqual(plain(['left', 'right', 'up', 'down'].filter(t.I.held)), dirs, `${dx},${dy}`);
    assert.equal(t.$('.stick').classList.contains('fast'), fast, `${dx},${dy} fast`);
  }
  const m = t.I.moveAmt();
  assert.deepEqual([m.analog, m.dead, m.top, m.full], [true, 1 / 3, 0.8, 0.97]);
  t.up(zone, 1);
  t.step();
  assert.deepEqual(plain(t.I.stickVec), { x: 0, y: 0 });
  assert.deepEqual(['left', 'right', 'up', 'down'].filter(t.I.held), []);
  assert.equal(shown(t), false, 'a floating stick released shows nothing');
  assert.equal(t.$('.knob').style.transform, '');
});

test('a second finger in the stick zone takes the stick over; the first one no longer counts', () => {
  const t = phone();
  t.I.showTouch(true);
  const zone = t.$('.zone');
  t.down(zone, 1, 150, 250);
  t.move(zone, 1, 250, 250);
  t.step();
  assert.equal(t.I.held('right'), true);
  t.down(zone, 2, 200, 200);
  t.move(zone, 1, 0, 250);
  t.step();
  assert.deepEqual([t.I.held('left'), t.I.held('right')], [false, false], 'the first finger moves nothing');
  t.move(zone, 2, 200, 100);
  t.step();
  assert.equal(t.I.held('up'), true);
  t.up(zone, 1);
  t.step();
  assert.equal(t.I.held('up'), true, 'lifting the first finger lets nothing go');
  t.up(zone, 2);
  t.step();
  assert.equal(t.I.held('up'), false);
});

test('a fixed stick stands at its place, takes the touch as its first move and stays after release', () => {
  const t = phone({ storage: { voq_touch: '{"v":1,"stick":"fixed"}' } });
  t.I.showTouch(true);
  assert.equal(shown(t), true);
  const c = t.I.stickCenter();
  assert.ok(near(c.x, 0.17 * W) && near(c.y, 0.7 * H));
  t.down(t.$('.zone'), 4, c.x + 40, c.y);
  t.step();
  assert.equal(t.I.held('right'), true, 'the touch point is the first move');
  assert.ok(near(t.I.stickVec.x, 40 / REACH, 1e-9));
  t.up(t.$('.zone'), 4);
  t.step();
  assert.equal(t.I.held('right'), false);
  assert.equal(shown(t), true, 'a fixed stick stays visible');
  const ring = t.$('.stick').style;
  assert.ok(near(parseFloat(ring.left) + parseFloat(ring.width) / 2, c.x, 0.01));
});

test('hiding the layer releases every held action at once and takes every pressed look off', () => {
  const t = phone();
  t.I.showTouch(true, 'run');
  t.down(t.btn('attack'), 1);
  t.down(t.half('jump'), 2, 700, 100);
  t.step();
  t.I.showTouch(true, 'fight');
  t.down(t.$('.zone'), 3, 100, 200);
  t.move(t.$('.zone'), 3, 300, 200);
  t.step();
  assert.deepEqual(['attack', 'jump', 'right'].map(t.I.held), [true, true, true]);
  t.down(t.btn('blade'), 4);
  t.I.showTouch(false);
  assert.equal(t.layer.classList.contains('on'), false);
  assert.equal(t.layer.classList.contains('run'), false, 'the mode stays fight');
  t.step();
  assert.deepEqual(plain(t.I.ACTIONS.filter(t.I.held)), [], 'nothing held, not even the blade tapped just before');
  assert.equal(t.I.stickVec, null);
  assert.equal(t.layer.querySelectorAll('.on').length, 0);
  assert.equal(t.$('.stick').classList.contains('fast'), false);
  // the lifts that follow change nothing
  for (const id of [1, 2, 3, 4]) t.up('window', id);
  t.I.showTouch(true);
  t.step();
  assert.deepEqual(plain(t.I.ACTIONS.filter(t.I.held)), []);
});

test('touches ending anywhere, cancelled, or losing their capture release what they held', () => {
  const endings = [
    ['lifted outside the page', (t, el, id) => t.up('window', id, -50, -50)],
    ['cancelled by the browser', (t, el, id) => t.ptr('window', 'pointercancel', id)],
    ['capture lost', (t, el, id) => t.ptr(el, 'lostpointercapture', id)],
    ['window blurred', (t) => t.page.fire('window', 'blur')],
    ['page hidden', (t) => t.page.setHidden(true)],
  ];
  for (const [name, end] of endings) {
    const t = phone();
    t.I.showTouch(true);
    t.down(t.btn('special'), 5);
    t.down(t.$('.zone'), 6, 100, 200);
    t.move(t.$('.zone'), 6, 100, 300);
    t.step();
    assert.deepEqual(['special', 'down'].map(t.I.held), [true, true], name);
    end(t, t.btn('special'), 5);
    end(t, t.$('.zone'), 6);
    t.step();
    assert.deepEqual(['special', 'down'].map(t.I.held), [false, false], name);
    assert.equal(t.btn('special').classList.contains('on'), false, name);
    assert.ok(!t.I.stickVec || (t.I.stickVec.x === 0 && t.I.stickVec.y === 0), name);
  }
});

test('while the layout editor is open touches do not act', () => {
  const t = phone();
  t.I.editTouch(true);
  t.down(t.btn('attack'), 1);
  t.down(t.$('.zone'), 2, 100, 100);
  t.move(t.$('.zone'), 2, 300, 100);
  t.step();
  assert.deepEqual(plain(t.I.ACTIONS.filter(t.I.held)), []);
  assert.equal(t.btn('attack').classList.contains('on'), false);
  t.I.editTouch(false);
});

test('showTouch keeps the mode when none is given; the run class follows the mode', () => {
  const t = phone();
  const cls = () => ['on', 'run'].filter((c) => t.layer.classList.contains(c));
  t.I.showTouch(true, 'run');
  assert.deepEqual([t.I.mode, cls()], ['run', ['on', 'run']]);
  t.I.showTouch(false);
  assert.deepEqual([t.I.mode, cls()], ['run', ['run']]);
  t.I.showTouch(true, 'fight');
  assert.deepEqual([t.I.mode, cls()], ['fight', ['on']]);
  t.I.showTouch(true, 'bogus');
  assert.equal(t.I.mode, 'fight');
});

test('a touch device is marked on the body; a page without the touch markup still starts', () => {
  assert.equal(touchPage({ touch: true }).page.doc.body.classList.contains('touchdev'), true);
  assert.equal(touchPage().page.doc.body.classList.contains('touchdev'), false);
  const { loadPage } = require('./harness');
  const page = loadPage({ scripts: ['js/audio.js', 'js/input.js'] });
  page.el('touch').innerHTML = '';
  assert.doesNotThrow(() => { page.win.Input.init(); page.win.Input.showTouch(true, 'run'); page.win.Input.layoutTouch(); page.win.Input.showTouch(false); });
});
