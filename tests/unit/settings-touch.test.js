'use strict';
// The touch layout editor: the panel, the bounds of size and see-through, dragging to the edge,
// the stick switch, reset, and finishing.
const test = require('node:test');
const assert = require('node:assert/strict');
const { settingsPage } = require('./settings-kit');

const plain = (v) => JSON.parse(JSON.stringify(v));

async function editorPage(opts) {
  const t = await settingsPage({ touch: true, width: 844, height: 390, ...opts });
  t.back = 0;
  t.G.mode = 'paused';
  t.UI.touchEditor(() => { t.back++; });
  t.panel = () => t.page.el('tedit');
  t.op = (op) => t.panel().querySelector('[data-op="' + op + '"]').click();
  t.layer = t.page.el('touch');
  t.control = (name) => (name === 'stick' ? t.layer.querySelector('.stick') : t.layer.querySelector('.tb[data-b=' + name + ']'));
  t.tl = () => plain(t.w.Input.tl);
  return t;
}

test('the editor opens over an empty overlay in the mode it was opened from, with HIT picked', async () => {
  const t = await editorPage();
  assert.equal(t.G.mode, 'paused', 'opened from the pause the fight stays paused behind');
  assert.equal(t.UI.nav.btns.length, 0);
  assert.equal(t.page.el('ui').innerHTML, '');
  assert.equal(t.w.Input.editing, true);
  assert.ok(t.layer.classList.contains('on') && t.layer.classList.contains('edit'));
  assert.ok(!t.layer.classList.contains('run') && !t.layer.classList.contains('pad'));
  assert.match(t.panel().textContent, /^HIT: SIZE 100%SIZE -SIZE \+SEE-THROUGH 20%-\+JOYSTICK: FLOATINGRESETDONEDRAG ANY BUTTON TO MOVE IT - TAP ONE TO PICK IT$/);
  assert.ok(t.control('attack').classList.contains('sel'));
  assert.ok(!t.control('jump').classList.contains('sel'));
  // the menu keys navigate nothing here
  t.press('Enter');
  assert.equal(t.back, 0);
});

test('SIZE stops at 60% and 180%, SEE-THROUGH at 0% and 80%, each change saved', async () => {
  const t = await editorPage();
  const sizes = [];
  for (let i = 0; i < 10; i++) { t.op('sizeUp'); sizes.push(t.tl().items.attack.s); }
  assert.deepEqual(sizes, [1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.8, 1.8]);
  assert.match(t.panel().textContent, /HIT: SIZE 180%/);
  for (let i = 0; i < 14; i++) t.op('sizeDown');
  assert.equal(t.tl().items.attack.s, 0.6);
  assert.match(t.panel().textContent, /SIZE 60%/);
  for (let i = 0; i < 9; i++) t.op('seeThrough');
  assert.equal(t.tl().opacity, 0.2);
  assert.match(t.panel().textContent, /SEE-THROUGH 80%/);
  for (let i = 0; i < 10; i++) t.op('clearer');
  assert.equal(t.tl().opacity, 1);
  assert.match(t.panel().textContent, /SEE-THROUGH 0%/);
  const stored = t.stored('voq_touch');
  assert.equal(stored.opacity, 1);
  assert.equal(stored.items.attack.s, 0.6);
  t.op('stick');
  assert.equal(t.tl().stick, 'fixed');
  assert.match(t.panel().textContent, /JOYSTICK: FIXED/);
  assert.equal(t.stored('voq_touch').stick, 'fixed');
  t.op('reset');
  assert.equal(t.tl().opacity, 0.8);
  assert.equal(t.tl().stick, 'float');
  assert.match(t.panel().textContent, /HIT: SIZE 100%.*SEE-THROUGH 20%.*FLOATING/);
});

test('dragging a control past the window edge stops its centre 20 px inside', async () => {
  const t = await editorPage();
  const c = t.control('blade');
  t.page.fire(c, 'pointerdown', { pointerId: 7, clientX: 640, clientY: 270 });
  assert.ok(c.classList.contains('sel') && !t.control('attack').classList.contains('sel'), 'pressing picks it');
  assert.match(t.panel().textContent, /^BLADE: SIZE/);
  assert.ok(!t.w.Input.touch.blade && !t.w.Input.latch.blade, 'the press does not act');
  t.page.fire(c, 'pointermove', { pointerId: 7, clientX: 5000, clientY: -300 });
  assert.deepEqual(t.tl().items.blade, { x: (844 - 20) / 844, y: 20 / 390 });
  t.page.fire(c, 'pointermove', { pointerId: 8, clientX: 100, clientY: 100 });
  assert.deepEqual(t.tl().items.blade, { x: (844 - 20) / 844, y: 20 / 390 }, 'another pointer does not move it');
  t.page.fire(c, 'pointermove', { pointerId: 7, clientX: -50, clientY: 1000 });
  assert.deepEqual(t.tl().items.blade, { x: 20 / 844, y: (390 - 20) / 390 });
  t.page.fire(c, 'pointerup', { pointerId: 7 });
  assert.deepEqual(t.stored('voq_touch').items.blade, { x: 20 / 844, y: (390 - 20) / 390 });
  // the pause button and the stick are named PAUSE and JOYSTICK and keyed pause and stick
  for (const [name, key, shown] of [['start', 'pause', 'PAUSE'], ['stick', 'stick', 'JOYSTICK']]) {
    const e = t.control(name);
    // grabbed 5 px right of its centre: the centre keeps that offset from the pointer
    const at = plain(t.w.Input.touchCenter(name));
    t.page.fire(e, 'pointerdown', { pointerId: 9, clientX: at.x + 5, clientY: at.y });
    t.page.fire(e, 'pointermove', { pointerId: 9, clientX: 427, clientY: 195 });
    t.page.fire(e, 'pointerup', { pointerId: 9 });
    assert.deepEqual(t.tl().items[key], { x: 0.5, y: 0.5 });
    assert.match(t.panel().textContent, new RegExp('^' + shown + ': SIZE'));
  }
});

test('DONE, or the phone back button, closes the editor and returns', async (s) => {
  for (const how of ['DONE', 'phone back']) {
    await s.test(how, async () => {
      const t = await editorPage();
      t.op('sizeUp');
      if (how === 'DONE') t.op('done');
      else t.UI._editDone();
      assert.equal(t.back, 1);
      assert.equal(t.panel(), null);
      assert.equal(t.w.Input.editing, false);
      assert.ok(!t.layer.classList.contains('edit') && !t.layer.classList.contains('on'));
      assert.ok(!t.control('attack').classList.contains('sel'));
      assert.equal(t.UI._editDone, null);
      // the drag handlers are gone
      const c = t.control('jump');
      t.page.fire(c, 'pointerdown', { pointerId: 1, clientX: 0, clientY: 0 });
      t.page.fire(c, 'pointermove', { pointerId: 1, clientX: 300, clientY: 300 });
      assert.equal(t.tl().items.jump, undefined);
    });
  }
  await s.test('from the settings list, TOUCH LAYOUT is selected again', async () => {
    const t = await settingsPage({ touch: true });
    t.UI.settings(t.UI.title);
    t.click('#b-tl');
    assert.ok(t.page.el('tedit'));
    t.page.el('tedit').querySelector('[data-op="done"]').click();
    assert.equal(t.selId(), 'b-tl');
  });
});

test('the panel reads in Persian', async () => {
  const t = await editorPage({ storage: { voq_lang: 'fa' } });
  const text = t.panel().textContent;
  assert.match(text, /^ضربه: سایز ۱۰۰%/);
  assert.doesNotMatch(text, /[A-Z]{3}/);
});
