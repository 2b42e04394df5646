'use strict';
// Input in Chromium: real key events by physical code, a faked controller list, the key capture,
// and the controller badges drawn with the page's own styles.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, LIMIT, TEST_LIMIT } = require('./harness');
const { decodePNG } = require('../unit/fakes/png');


// Runs before the page's scripts: records the input state after every step, and lets a test
// put controllers in navigator.getGamepads.
function probe() {
  const w = window;
  w.__steps = [];
  w.__pads = [];
  navigator.getGamepads = () => w.__pads;
  Object.defineProperty(w, 'Input', {
    configurable: true,
    set(I) {
      const update = I.update;
      I.update = function () {
        update.apply(this, arguments);
        w.__steps.push({
          f: I.frame,
          held: I.ACTIONS.filter(I.held),
          pressed: I.ACTIONS.filter(I.pressed),
          menu: ['up', 'down', 'left', 'right', 'ok', 'back'].filter(I.menuPressed),
          pause: I.pausePressed(),
          any: I.anyPressed(),
          run: I.runDir,
        });
        if (w.__steps.length > 2000) w.__steps.splice(0, 1000);
      };
      Object.defineProperty(w, 'Input', { value: I, writable: true, configurable: true, enumerable: true });
    },
  });
}

const why = available() || false;
let game = null;
test.before(async () => { if (!why) game = await startGame(); });
test.after(async () => { if (game) await game.close(); });

// One page for every case, each starting on the title with the default keys and no controllers.
async function openGame() {
  const page = await game.shared({ init: probe });
  await page.waitForFunction(() => window.__steps.length > 2);
  await page.evaluate(() => { window.__pads = []; Input.keyListening = null; Input.resetKeys(); UI.title(); });
  return page;
}
// Steps are matched by frame number; `test` is the source of a function of one step record.
const frameNow = (page) => game.get(page, 'Input.frame');
const stepsAfter = (page, f) => game.get(page, `__steps.filter((s) => s.f > ${f})`);
// The page notes its steps; they are read from here, as the page's policy refuses code made from text
// in the page's own timers (a polled waitForFunction), not in an evaluation of the test's.
const until = async (page, f, test) => {
  const end = Date.now() + LIMIT;
  while (!(await page.evaluate(([from, src]) => {
    const t = (0, eval)(src);
    return window.__steps.some((s) => s.f > from && t(s));
  }, [f, test]))) {
    if (Date.now() > end) throw new Error(`no step after ${f} with ${test}`);
    await new Promise((r) => setTimeout(r, 10));
  }
};
const noErrors = (page) => assert.deepEqual(game.messages(page).filter((x) => x.type === 'pageerror'), []);

// A key held until a step has seen it, then released until a step has seen that.
async function hold(page, code, seen) {
  const f = await frameNow(page);
  await game.down(page, code);
  await until(page, f, seen);
  const g = await frameNow(page);
  await game.up(page, code);
  await until(page, g, `(s) => !(${seen})(s)`);
  return stepsAfter(page, f);
}

test('a key held across steps is one press; its action is held while the key is down', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await openGame();
  for (const [code, action] of [['KeyJ', 'attack'], ['Space', 'jump'], ['ShiftRight', 'crouch'], ['KeyV', 'blade']]) {
    const steps = await hold(page, code, `(s) => s.held.includes('${action}') && s.f > 0`);
    assert.equal(steps.filter((s) => s.pressed.includes(action)).length, 1, `${code}: one press`);
    assert.equal(steps.at(-1).held.includes(action), false, `${code}: released`);
  }
  noErrors(page);
});

test('Escape pauses after start is remapped; the code buffer takes direction keys', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await openGame();
  await page.evaluate(() => Input.bindKey('start', 'KeyP', 1));
  const f = await frameNow(page);
  await game.down(page, 'Escape');
  await until(page, f, '(s) => s.pause');
  const g = await frameNow(page);
  await until(page, g, '() => true');
  await game.up(page, 'Escape');
  const steps = await stepsAfter(page, f);
  assert.equal(steps.filter((s) => s.pause).length, 1, 'one pause while held');
  assert.equal(steps.some((s) => s.pressed.includes('start')), false);
  await page.evaluate(() => Input.resetKeys());

  await page.evaluate(() => { Input.codeBuf = []; });
  for (const code of ['ArrowLeft', 'KeyS', 'ArrowRight', 'KeyW']) await game.press(page, code);
  assert.equal((await game.get(page, 'Input.codeBuf')).join(''), 'LDRU');
});

test('a key capture takes the next key by its physical code', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await openGame();
  await page.evaluate(() => { window.__got = []; Input.keyListening = (c) => window.__got.push(c); });
  await game.press(page, 'Numpad5');
  assert.deepEqual(await game.get(page, '__got'), ['Numpad5']);
  assert.equal(await game.get(page, 'Input.keyName(__got[0])'), 'NUM 5');
  const steps = await hold(page, 'KeyJ', "(s) => s.held.includes('attack')");
  assert.equal(steps.filter((s) => s.pressed.includes('attack')).length, 1, 'the key after the capture acts');
  assert.deepEqual(await game.get(page, '__got'), ['Numpad5']);
});

test('controllers from navigator.getGamepads: buttons, stick, menus, two pads, odd values', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await openGame();
  const setPads = async (pads) => {
    const f = await frameNow(page);
    await page.evaluate((list) => {
      window.__pads = list.map((p) => p && {
        id: p.id, index: 0, connected: true, mapping: 'standard', axes: p.axes || [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, (_, i) => ({ pressed: (p.down || []).includes(i), value: (p.down || []).includes(i) ? 1 : 0 })),
      });
    }, pads);
    return f;
  };
  const DS = 'DualSense Wireless Controller (STANDARD GAMEPAD Vendor: 054c Product: 0ce6)';

  let f = await setPads([{ id: DS, down: [0] }]);
  await until(page, f, "(s) => s.held.includes('jump')");
  await until(page, f + 3, '() => true');
  assert.equal((await stepsAfter(page, f)).filter((s) => s.pressed.includes('jump')).length, 1);
  assert.deepEqual(await game.get(page, '[Input.padConnected, Input.padKind]'), [true, 'ps']);

  f = await setPads([{ id: DS, axes: [-0.4, 0] }]);
  await until(page, f, "(s) => s.held.includes('left')");
  await until(page, f + 3, '() => true');
  assert.equal((await stepsAfter(page, f)).some((s) => s.menu.includes('left')), false, 'menus need 0.45');

  f = await setPads([{ id: 'Xbox Wireless Controller', down: [2], axes: [0.35, 0] }, null, { id: DS, axes: [-0.9, 0.1] }]);
  await until(page, f, "(s) => s.held.includes('attack')");
  assert.deepEqual(await game.get(page, 'Input.padVec'), { x: -0.9, y: 0 });

  f = await frameNow(page);
  await page.evaluate(() => {
    window.__pads = [{ id: 'odd', connected: true, axes: [NaN], buttons: [null, 1, { value: NaN }] }, { id: 'bare', connected: true }];
  });
  await until(page, f, "(s) => !s.held.includes('attack')");
  assert.deepEqual(await game.get(page, 'Input.padVec'), { x: 0, y: 0 });
  await setPads([]);
  // wait for the state itself: a step read before the list emptied would still see a pad
  await page.waitForFunction(() => window.Input.padConnected === false, null, { polling: 10 });
  assert.equal(await game.get(page, 'Input.padConnected'), false);
  noErrors(page);
});

test('losing the window focus releases a key still held down', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await openGame();
  const f = await frameNow(page);
  await game.down(page, 'KeyJ');
  await until(page, f, "(s) => s.held.includes('attack')");
  const g = await frameNow(page);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  await until(page, g, "(s) => !s.held.includes('attack')");
  await game.up(page, 'KeyJ');
});

// A view of every badge and key name, in the page's own styles, at three badge sizes.
function badgeView() {
  const badges = ['dpad', 'ls', 'rs', ...Array.from({ length: 18 }, (_, i) => i), 21];
  const codes = ['ArrowLeft', 'ArrowUp', 'Space', 'Enter', 'Escape', 'ShiftLeft', 'ShiftRight', 'ControlRight', 'Backspace',
    'Semicolon', 'Quote', 'Backslash', 'Backquote', 'KeyJ', 'Digit7', 'Numpad5', 'NumpadEnter', 'F5', 'Tab'];
  const v = document.createElement('div');
  v.id = 'badgeview';
  v.style.cssText = 'position:fixed;inset:0;z-index:99;background:#120c20;color:#f2eefc;padding:16px;display:flex;flex-direction:column;gap:14px;overflow:hidden';
  const row = (cls, fs) => `<div class="${cls}" data-css="font-size:${fs}px;justify-content:flex-start;display:flex;flex-wrap:wrap;gap:6px;align-items:center">` +
    badges.map((b) => Input.padGlyph(b)).join('') + '</div>';
  v.innerHTML = row('pskeys', 12) + row('pskeys', 20) + row('gkeys', 16) +
    '<div data-css="font-size:14px;display:flex;flex-wrap:wrap;gap:10px">' +
    codes.map((c) => `<kbd data-css="border:2px solid #3b2d5c;padding:2px 6px">${Input.keyName(c)}</kbd>`).join('') + '</div>' +
    '<div class="pskeys" data-css="font-size:16px">MOVE: ' + Input.padGlyph('ls') + ' OR ' + Input.padGlyph('dpad') + '</div>';
  // set from script: the page's policy refuses style attributes in markup
  for (const e of v.querySelectorAll('[data-css]')) e.style.cssText = e.dataset.css;
  document.body.appendChild(v);
  Input.fitGlyphs(v);
  return Array.from(v.children).slice(0, 3).map((r) => ({
    unit: r.style.getPropertyValue('--psz'),
    svg: Array.from(r.querySelectorAll('.psg')).map((s) => [s.getBoundingClientRect().width, s.getBoundingClientRect().height]),
    text: Array.from(r.querySelectorAll('.psb')).map((s) => [s.textContent, s.getBoundingClientRect().height]),
  }));
}

test('controller badges and key names render at whole art pixels (screenshot input-badges)', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await openGame();
  await page.evaluate(() => document.fonts.ready);
  const rows = await page.evaluate(badgeView);
  const units = [17, 34, 51]; // round(12 x 1.8 / 17), round(20 x 1.8 / 17), round(16 x 3 / 17), times 17
  rows.forEach((r, i) => {
    assert.equal(r.unit, units[i] + 'px', `row ${i}`);
    assert.equal(r.svg.length, 11, 'd-pad, two sticks, four face buttons, four arms');
    for (const [w, h] of r.svg) assert.deepEqual([w, h], [units[i], units[i]], `row ${i} picture size`);
    assert.deepEqual(r.text.map((t) => t[0]), ['L1', 'R1', 'L2', 'R2', 'CREATE', 'OPTIONS', 'L3', 'R3', 'PS', 'TOUCHPAD', '21']);
  });
  await game.shot(page, 'input-badges');

  // Art pixels sampled from the screen at 3 screen pixels each: crisp, in the badge colours.
  const boxes = await page.evaluate(() => Array.from(document.querySelectorAll('#badgeview .gkeys .psg'))
    .map((s) => { const b = s.getBoundingClientRect(); return { x: b.x, y: b.y }; }));
  const hex = (d, i) => '#' + [0, 1, 2].map((k) => d[i + k].toString(16).padStart(2, '0')).join('');
  const sample = async (n, points) => {
    const png = decodePNG(await page.screenshot({ clip: { x: boxes[n].x, y: boxes[n].y, width: 51, height: 51 } }));
    return points.map(([x, y]) => {
      const colours = new Set();
      for (let dy = 0; dy < 3; dy++) for (let dx = 0; dx < 3; dx++) colours.add(hex(png.data, ((y * 3 + dy) * 51 + x * 3 + dx) * 4));
      return [...colours].join(' ');
    });
  };
  // badge order: dpad, ls, rs, 0 (cross), 1, 2, 3, 12 (up) ...
  assert.deepEqual(await sample(0, [[8, 3], [8, 8], [6, 3], [3, 8], [0, 0]]), ['#f2eefc', '#0d0812', '#0d0812', '#f2eefc', '#120c20']);
  assert.deepEqual(await sample(7, [[8, 3], [8, 12], [12, 8]]), ['#f2eefc', '#77738e', '#77738e']);
  assert.deepEqual(await sample(3, [[8, 0], [8, 14], [4, 4]]), ['#9a8cc4', '#1d1530', '#8db8ff']);
  assert.deepEqual(await sample(1, [[8, 2], [7, 10], [8, 1]]), ['#1d1530', '#0d0812', '#2e2350']);
});
