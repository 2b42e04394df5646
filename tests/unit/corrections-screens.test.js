'use strict';
// The touch layout editor's ways out and its taps, music under a paused fight, the calm screen's
// lamps, and touch targets larger than what they show.
const test = require('node:test');
const assert = require('node:assert/strict');
const { settingsPage } = require('./settings-kit');
const { fight, SCRIPTS, coneLays, sheetDraws } = require('./fight-kit');
const { makeWebAudio } = require('./fakes/webaudio');

const plain = (v) => JSON.parse(JSON.stringify(v));

async function editorPage(opts) {
  const t = await settingsPage({ touch: true, width: 844, height: 390, ...opts });
  t.back = 0;
  t.UI.touchEditor(() => { t.back++; });
  t.panel = () => t.page.el('tedit');
  t.layer = t.page.el('touch');
  t.control = (name) => (name === 'stick' ? t.layer.querySelector('.stick') : t.layer.querySelector('.tb[data-b=' + name + ']'));
  t.tl = () => plain(t.w.Input.tl);
  t.picked = () => t.panel().textContent.split(':')[0];
  return t;
}

// A standard-layout controller with these buttons down.
const gamepad = (down) => ({
  id: 'Test Pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
  buttons: Array.from({ length: 17 }, (_, i) => ({ pressed: down.includes(i), value: down.includes(i) ? 1 : 0 })),
});

test('Esc, Backspace and the controller\'s back button leave the touch layout editor as DONE does', async (t) => {
  const cases = [
    ['Escape', (e) => e.press('Escape')],
    ['Backspace', (e) => e.press('Backspace')],
    ['controller back', (e) => {
      const pads = [gamepad([])];
      e.w.navigator.getGamepads = () => pads;
      e.page.step();
      pads[0] = gamepad([1]);
      e.page.step();
      pads[0] = gamepad([]);
      e.page.step();
    }],
  ];
  for (const [name, leave] of cases) {
    await t.test(name, async () => {
      const e = await editorPage();
      e.press('Enter');
      assert.equal(e.back, 0, 'OK alone does not leave');
      leave(e);
      assert.equal(e.back, 1);
      assert.equal(e.panel(), null);
      assert.equal(e.w.Input.editing, false);
      assert.ok(!e.layer.classList.contains('edit') && !e.layer.classList.contains('on'));
      assert.equal(e.UI._editDone, null);
    });
  }
  await t.test('from the settings list it comes back to TOUCH LAYOUT', async () => {
    const s = await settingsPage({ touch: true });
    s.UI.settings(s.UI.title);
    s.click('#b-tl');
    s.press('Escape');
    assert.equal(s.page.el('tedit'), null);
    assert.equal(s.selId(), 'b-tl');
    // one press leaves one screen: the list is still up
    assert.ok(s.$('#b-back'));
  });
});

test('a control under the editor\'s panel is still picked by a tap, and a tap only picks', async () => {
  const e = await editorPage();
  const jump = e.control('jump');
  const from = plain(e.w.Input.touchCenter('jump'));
  // dragged to the top centre, where the panel stands
  e.page.fire(jump, 'pointerdown', { pointerId: 3, clientX: from.x, clientY: from.y, bubbles: true });
  e.page.fire(jump, 'pointermove', { pointerId: 3, clientX: 422, clientY: 30, bubbles: true });
  e.page.fire(jump, 'pointerup', { pointerId: 3, clientX: 422, clientY: 30, bubbles: true });
  e.page.fire(e.control('attack'), 'pointerdown', { pointerId: 4, clientX: 700, clientY: 300, bubbles: true });
  e.page.fire(e.control('attack'), 'pointerup', { pointerId: 4, clientX: 700, clientY: 300, bubbles: true });
  assert.equal(e.picked(), 'HIT');
  const before = e.tl();
  assert.deepEqual(before.items.jump, { x: 422 / 844, y: 30 / 390 });
  // the tap lands on a panel button drawn over the control: the control takes it
  const over = e.panel().querySelector('[data-op="sizeUp"]');
  const tap = { pointerId: 5, clientX: 424, clientY: 28, bubbles: true, cancelable: true };
  e.page.fire(over, 'pointerdown', tap);
  e.page.fire(over, 'pointerup', tap);
  e.page.fire(over, 'click', tap);
  assert.equal(e.picked(), 'JUMP');
  assert.deepEqual(e.tl(), before, 'no size changed');
  assert.ok(jump.classList.contains('sel'));
  // a panel button with no control under it still works
  const free = e.panel().querySelector('[data-op="sizeUp"]');
  e.page.fire(free, 'pointerdown', { pointerId: 6, clientX: 600, clientY: 200, bubbles: true });
  e.page.fire(free, 'pointerup', { pointerId: 6, clientX: 600, clientY: 200, bubbles: true });
  e.page.fire(free, 'click', { pointerId: 6, clientX: 600, clientY: 200, bubbles: true });
  assert.equal(e.tl().items.jump.s, 1.1);
  // a finger that shakes a little on a control only picks it
  const blade = e.control('blade');
  const b = plain(e.w.Input.touchCenter('blade'));
  const mid = e.tl();
  e.page.fire(blade, 'pointerdown', { pointerId: 7, clientX: b.x, clientY: b.y, bubbles: true });
  e.page.fire(blade, 'pointermove', { pointerId: 7, clientX: b.x + 3, clientY: b.y - 2, bubbles: true });
  e.page.fire(blade, 'pointerup', { pointerId: 7, clientX: b.x + 3, clientY: b.y - 2, bubbles: true });
  assert.equal(e.picked(), 'BLADE');
  assert.deepEqual(e.tl(), mid, 'the tap moved nothing');
  // a real drag still moves it
  e.page.fire(blade, 'pointerdown', { pointerId: 8, clientX: b.x, clientY: b.y, bubbles: true });
  e.page.fire(blade, 'pointermove', { pointerId: 8, clientX: b.x - 40, clientY: b.y, bubbles: true });
  e.page.fire(blade, 'pointerup', { pointerId: 8, clientX: b.x - 40, clientY: b.y, bubbles: true });
  assert.ok(Math.abs(e.tl().items.blade.x * 844 - (b.x - 40)) < 0.01);
});

test('the editor opened from a paused fight leaves the music as the pause left it', async () => {
  const s = await settingsPage({ touch: true, width: 844, height: 390, globals: { AudioContext: makeWebAudio().AudioContext } });
  const S = s.w.SND;
  const m = S.music;
  let plays = 0;
  m.paused = true;
  m.play = () => { plays++; m.paused = false; return Promise.resolve(); };
  m.pause = () => { m.paused = true; };
  S.unlock();
  S.ensureMusic('stage1.mp3');
  assert.equal(m.paused, false, 'the stage music plays');
  s.w.GAME.setMode('play');
  s.UI.pause();
  assert.equal(m.paused, true, 'the pause holds it');
  plays = 0;
  s.click('#b-set');
  s.click('#b-tl');
  const tap = (target) => {
    s.page.fire(target, 'pointerdown', { pointerId: 1, clientX: 10, clientY: 10, bubbles: true });
    s.page.fire(target, 'pointerup', { pointerId: 1, clientX: 10, clientY: 10, bubbles: true });
  };
  tap(s.page.doc.body);
  tap(s.page.el('tedit'));
  s.page.el('tedit').querySelector('[data-op="sizeUp"]').click();
  s.press('KeyZ');
  assert.equal(plays, 0, 'no tap or key in the editor starts it');
  assert.equal(m.paused, true);
  s.page.el('tedit').querySelector('[data-op="done"]').click();
  tap(s.page.doc.body);
  s.press('ArrowDown');
  assert.equal(plays, 0, 'nor on the settings list after it');
  assert.equal(s.G.mode, 'paused', 'the fight is still paused behind');
  s.click('#b-back');
  s.click('#b-res');
  assert.equal(plays, 1, 'RESUME starts it again');
});

// ---- the calm screen: every flicker softened -------------------------------------------------------

// How lit each lamp looks after a drawing: its lit and unlit pictures blended in the order and at the
// strength they were drawn (0 = dark, 1 = lit), by where they were drawn.
function lampLooks(f, spr) {
  const FR = f.GAME.FR || f.win.GAME.FR;
  const on = FR[spr], off = FR[spr + '_off'];
  const looks = new Map();
  for (const c of sheetDraws(f.page.ctx)) {
    const [, sx, sy] = c.args;
    const lit = sx === on[1] && sy === on[2] ? 1 : sx === off[1] && sy === off[2] ? 0 : -1;
    if (lit < 0) continue;
    const at = Math.round(c.m[4] + c.args[5]) + ',' + Math.round(c.m[5] + c.args[6]);
    const a = c.alpha == null ? 1 : c.alpha;
    looks.set(at, (looks.has(at) ? looks.get(at) : 0) * (1 - a) + a * lit);
  }
  return [...looks.values()];
}

async function calm(flashes) {
  const storage = flashes ? { voq_comfort: JSON.stringify({ rumble: true, flashes }) } : {};
  return fight({ page: { scripts: ['js/atlas.js', ...SCRIPTS], storage } });
}

test('FLASHES: SOFT: the title\'s lamps flicker at a quarter of their swing at most', async () => {
  for (const [flashes, darkest] of [['full', 0], ['soft', 0.75]]) {
    const f = await calm(flashes);
    const spr = f.win.STAGES[0].lamps.spr;
    const look = (t) => {
      f.G.t = t;
      f.page.ctx.calls.length = 0;
      f.GAME.renderTitle(f.GAME.ctx);
      return lampLooks(f, spr);
    };
    const lit = look(404);
    assert.ok(lit.length > 0 && lit.every((v) => v === 1), flashes + ': lit between flickers');
    const dim = look(402);
    assert.ok(dim.length > 0, flashes + ': lamps drawn in the flicker');
    if (flashes === 'full') assert.ok(dim.every((v) => v === 0), 'full: the flicker turns them off');
    else assert.ok(dim.every((v) => v >= darkest - 1e-9), 'soft: at least three quarters lit, got ' + dim);
  }
});

test('FLASHES: SOFT: a stage lamp\'s flicker dims its picture, light cone and the room a quarter as much', async () => {
  const out = {};
  for (const flashes of ['full', 'soft']) {
    const f = await calm(flashes);
    f.stage(0);
    f.WD.camX = 0;
    const L = f.WD.lamps[0];
    const render = () => {
      f.page.ctx.calls.length = 0;
      f.dbg.render();
      const fills = f.page.ctx.ops('fillRect');
      const cone = coneLays(f.page.ctx).find((c) => c.x === L.x - 230);
      const dark = fills.filter((c) => typeof c.fill === 'string' && c.fill.startsWith('rgba(4,4,18,'))
        .map((c) => Number(c.fill.split(',')[3].replace(')', '')));
      return {
        look: lampLooks(f, L.spr)[0],
        cone: cone ? cone.alpha * parseFloat(cone.stops[0][1].split(',')[3]) : 0,
        dark: dark.length ? dark[0] : 0,
      };
    };
    Object.assign(L, { on: 1, lvl: 1, seq: [], next: 1e9 });
    const lit = render();
    Object.assign(L, { on: 0, lvl: 0 });
    const off = render();
    out[flashes] = { lit, off };
  }
  const { full, soft } = out;
  assert.deepEqual([full.off.look, full.off.cone], [0, 0], 'full: the lamp goes out');
  assert.ok(full.off.dark > 0, 'full: the room dims');
  assert.ok(soft.off.look >= 0.75, 'soft picture ' + soft.off.look);
  assert.ok(soft.lit.cone - soft.off.cone <= 0.25 * (full.lit.cone - full.off.cone) + 1e-9, 'soft cone');
  assert.ok(soft.off.dark - soft.lit.dark <= 0.25 * (full.off.dark - full.lit.dark) + 1e-9, 'soft dimming');
});

// ---- touch targets -----------------------------------------------------------------------------------

test('a tap beside a small button, within 44 px around it, presses it; the nearest one wins', async () => {
  const s = await settingsPage({ touch: true, width: 844, height: 390 });
  const open = () => {
    s.UI.settings(s.UI.title);
    // two rows 28 px high, 6 px apart
    s.$('#b-cos').box = { x: 100, y: 100, w: 200, h: 28 };
    s.$('#b-diff').box = { x: 100, y: 134, w: 200, h: 28 };
  };
  const tap = (x, y, pointerType = 'touch') => s.page.fire(s.$('.grid2'), 'click', { clientX: x, clientY: y, pointerType, bubbles: true });
  open();
  const diff = s.G.diff;
  tap(200, 80);
  tap(200, 95, 'mouse');
  assert.ok(s.$('#b-cos') && s.G.diff === diff, '20 px above it, or a mouse: nothing');
  tap(200, 95);
  assert.match(s.$('.panel h2').textContent, /COSTUME/, '5 px above the row presses it');
  open();
  tap(200, 132);
  assert.notEqual(s.G.diff, diff, 'in the gap the nearer row wins');
});

test('the costume screen\'s "<" takes taps within 44 px of it', async () => {
  const s = await settingsPage({ touch: true, width: 844, height: 390, storage: { voq_save: JSON.stringify({ v: 5, cs: { on: 1, s: 0, p: 0, f: 0 } }) } });
  const colour = () => s.$('#b-c1 .cval').textContent;
  const open = () => {
    s.UI.costume(s.UI.title, 1);
    s.$('#b-c1').box = { x: 100, y: 100, w: 300, h: 30 };
    s.$('#b-c1 .al').box = { x: 250, y: 109, w: 7, h: 11 };
    s.$('#b-c1 .ar').box = { x: 380, y: 109, w: 7, h: 11 };
  };
  open();
  const first = colour();
  const name = s.$('#b-c1 span');
  s.page.fire(name, 'click', { clientX: 236, clientY: 126, pointerType: 'touch', bubbles: true });
  const names = s.w.COSTUME.COLORS.map((c) => c.name);
  assert.equal(first, '<' + names[0] + '>');
  assert.equal(colour(), '<' + names[names.length - 1] + '>', '14 px beside the arrow steps back');
  open();
  s.page.fire(name, 'click', { clientX: 300, clientY: 114, pointerType: 'touch', bubbles: true });
  assert.equal(colour(), first, 'away from the arrow the row steps forward');
});

test('the editor\'s panel buttons take taps within 44 px of them', async () => {
  const e = await editorPage();
  e.panel().querySelector('[data-op="sizeUp"]').box = { x: 300, y: 10, w: 60, h: 24 };
  e.page.fire(e.panel(), 'click', { clientX: 330, clientY: 40, pointerType: 'touch', bubbles: true });
  assert.equal(e.tl().items.attack.s, 1.1);
});
