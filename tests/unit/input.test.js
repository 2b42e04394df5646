'use strict';
// Per-step input: keyboard, controllers and the touch sources merged into held / pressed,
// double-tap runs, menus, pausing, the hidden code buffer and the remap captures.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');

// A page with sound and input only; Input started as the boot starts it.
function inputPage(opts = {}) {
  const page = loadPage({ scripts: ['js/audio.js', 'js/input.js'], ...opts });
  const I = page.win.Input;
  page.win.SND.init();
  I.init();
  const pads = [];
  page.win.navigator.getGamepads = () => pads;
  const key = (type, code, extra) => page.fire('window', type, { code, ...extra });
  const down = (code, extra) => key('keydown', code, extra);
  const up = (code) => key('keyup', code);
  const step = (n = 1) => { for (let i = 0; i < n; i++) I.update(); };
  // a key held across one step, then released (as a player's tap)
  const tap = (code) => { down(code); step(); up(code); };
  return { page, I, pads, down, up, step, tap };
}

// Objects made inside the page have the page's prototypes: compare plain copies.
const plain = (v) => JSON.parse(JSON.stringify(v));

// A standard-layout controller: buttons by number, left stick x/y.
function gamepad({ id = 'Generic USB Joystick', down = [], axes = [0, 0], n = 17 } = {}) {
  const buttons = Array.from({ length: n }, (_, i) => ({ pressed: down.includes(i), value: down.includes(i) ? 1 : 0 }));
  return { id, connected: true, buttons, axes };
}

test('a key press is seen for exactly one step and held until released; a tap between two steps is not seen', () => {
  const { I, down, up, step } = inputPage();
  down('KeyJ');
  step();
  assert.deepEqual([I.held('attack'), I.pressed('attack')], [true, true]);
  step();
  assert.deepEqual([I.held('attack'), I.pressed('attack')], [true, false]);
  up('KeyJ');
  step();
  assert.deepEqual([I.held('attack'), I.pressed('attack')], [false, false]);

  down('KeyK');
  up('KeyK');
  step();
  assert.equal(I.pressed('jump'), false);
});

test('a latched touch shorter than a step counts once; a held touch counts until released', () => {
  const { I, step } = inputPage();
  I.touch.attack = true;
  I.latch.attack = true;
  I.touch.attack = false; // lifted before the step
  step();
  assert.equal(I.pressed('attack'), true);
  step();
  assert.equal(I.held('attack'), false);

  I.touch.jump = true;
  I.latch.jump = true;
  step(3);
  assert.equal(I.held('jump'), true);
  I.touch.jump = false;
  step();
  assert.equal(I.held('jump'), false);
});

test('double tap: a second press 15 steps after the first runs, 16 steps after does not', () => {
  for (const [gap, want] of [[15, 1], [16, 0], [2, 1]]) {
    const t = inputPage();
    t.tap('ArrowRight');
    t.step(gap - 1); // the first press was seen one step ago
    t.down('ArrowRight');
    t.step();
    assert.equal(t.I.runDir, want, `gap ${gap}`);
  }
  const t = inputPage();
  t.tap('KeyA');
  t.step(4);
  t.down('ArrowLeft');
  t.step();
  assert.equal(t.I.runDir, -1, 'any key of the direction counts');
});

test('a run ends when its own direction is released, not when the other one is held too', () => {
  const { I, down, up, step, tap } = inputPage();
  tap('ArrowRight');
  step(3);
  down('ArrowRight');
  step();
  assert.equal(I.runDir, 1);
  down('ArrowLeft');
  step(5);
  assert.equal(I.runDir, 1, 'holding left as well keeps the run');
  up('ArrowRight');
  step();
  assert.equal(I.runDir, 0, 'releasing right ends it although left is held');
});

test('the controller stick at -0.4 walks left but does not move the menus; at -0.5 it does both', () => {
  const { I, pads, step } = inputPage();
  pads.push(gamepad({ axes: [-0.4, 0] }));
  step();
  assert.equal(I.held('left'), true);
  assert.equal(I.pressed('left'), true);
  assert.equal(I.menuPressed('left'), false);
  assert.deepEqual(plain(I.padVec), { x: -0.4, y: 0 });
  pads[0].axes = [-0.5, 0.2];
  step();
  assert.equal(I.menuPressed('left'), true);
  assert.deepEqual(plain(I.padVec), { x: -0.5, y: 0 }, 'y inside the dead zone reads 0');
  assert.equal(I.held('down'), false);
});

test('two controllers merge: buttons of both count, the stick pushed further decides', () => {
  const { I, pads, step } = inputPage();
  pads.push(gamepad({ down: [2], axes: [0.9, 0.1] }), gamepad({ down: [0], axes: [-0.5, 0.8] }));
  step();
  assert.equal(I.held('attack'), true);
  assert.equal(I.held('jump'), true);
  assert.deepEqual(plain(I.padVec), { x: 0.9, y: 0.8 }, 'per axis, a later pad replaces only when larger');
  assert.equal(I.held('right'), true);
  assert.equal(I.held('left'), false);
});

test('controllers with odd values are read safely', () => {
  const odd = [
    { id: 'nan axes', connected: true, buttons: [], axes: [NaN, undefined] },
    { id: 'holes', connected: true, buttons: [null, undefined, 1, true, { value: NaN }, { pressed: false, value: 0.7 }], axes: null },
    null,
    { id: 'no lists', connected: true },
    { id: 'gone', connected: false, buttons: [{ pressed: true, value: 1 }], axes: [1, 1] },
  ];
  const { I, pads, step } = inputPage();
  pads.push(...odd);
  assert.doesNotThrow(() => step());
  assert.deepEqual(plain(I.padVec), { x: 0, y: 0 });
  // a plain number 1 and true both read as down; {value: 0.7} is down by value
  assert.deepEqual(Object.keys(I.padRaw).sort(), ['2', '3', '5']);
  assert.equal(I.held('special'), true, 'button 5 is a special button');
  assert.equal(I.held('left') || I.held('right'), false);

  const t = inputPage();
  t.page.win.navigator.getGamepads = () => { throw new Error('blocked'); };
  assert.doesNotThrow(() => t.step());
  delete t.page.win.navigator.getGamepads;
  assert.doesNotThrow(() => t.step());
  assert.equal(t.I.padConnected, false);
});

test('controller arrival and departure: presence, name, kind, toasts', () => {
  const { page, I, pads, step } = inputPage();
  const toasts = [];
  let refreshes = 0;
  page.win.UI = { toast: (s) => toasts.push(s), refreshTouch: () => refreshes++ };
  pads.push(gamepad({ id: 'DualSense Wireless Controller (STANDARD GAMEPAD Vendor: 054c Product: 0ce6)' }));
  step(2);
  assert.deepEqual([I.padConnected, I.padKind, toasts, refreshes], [true, 'ps', ['CONTROLLER CONNECTED'], 1]);
  assert.match(I.padName, /^DualSense/);
  pads.length = 0;
  step();
  assert.deepEqual([I.padConnected, I.padName, toasts.at(-1), refreshes], [false, '', 'CONTROLLER DISCONNECTED', 2]);

  const kinds = [
    ['Xbox 360 Controller (XInput STANDARD GAMEPAD)', 'xbox'],
    ['045e-028e-Microsoft X-Box 360 pad', 'xbox'],
    ['Wireless Controller (STANDARD GAMEPAD Vendor: 054c)', 'ps'],
    ['Sony PLAYSTATION(R)3 Controller', 'ps'],
    ['8BitDo SN30 Pro', 'generic'],
  ];
  for (const [id, kind] of kinds) {
    pads.length = 0;
    pads.push(gamepad({ id }));
    I.onPad(pads[0], true);
    assert.equal(I.padKind, kind, id);
  }
});

test('menus use fixed keys and buttons whatever the mappings say', () => {
  const { I, pads, down, up, step } = inputPage();
  I.bindKey('attack', 'KeyQ', 0);
  I.bindKey('attack', 'KeyE', 1);
  down('KeyJ');
  step();
  assert.equal(I.menuPressed('ok'), true, 'KeyJ stays a menu ok key');
  assert.equal(I.held('attack'), false);
  up('KeyJ');
  const cases = [[[0], 'ok'], [[9], 'ok'], [[1], 'back'], [[12], 'up'], [[13], 'down'], [[14], 'left'], [[15], 'right']];
  for (const [btns, m] of cases) {
    pads.length = 0;
    step();
    pads.push(gamepad({ down: btns }));
    step();
    assert.equal(I.menuPressed(m), true, `button ${btns} is menu ${m}`);
    step();
    assert.equal(I.menuPressed(m), false);
  }
});

test('Escape and Backspace pause even after start is remapped away from them', () => {
  const { I, down, up, step } = inputPage();
  I.bindKey('start', 'KeyP', 1);
  assert.deepEqual(plain(I.keyMap.start), ['Enter', 'KeyP']);
  for (const code of ['Escape', 'Backspace']) {
    down(code);
    step();
    assert.equal(I.pressed('start'), false);
    assert.equal(I.pausePressed(), true, code);
    step();
    assert.equal(I.pausePressed(), false, `${code} held is no new pause`);
    up(code);
    step();
  }
  down('KeyP');
  step();
  assert.equal(I.pausePressed(), true);
});

test('losing the window focus releases every key and touch', () => {
  const { page, I, down, step } = inputPage();
  down('KeyJ');
  down('ArrowUp');
  I.touch.jump = true;
  step();
  page.fire('window', 'blur');
  step();
  assert.deepEqual([I.held('attack'), I.held('up'), I.held('jump'), I.menuCur.up], [false, false, false, false]);
});

test('hidden code: keys and buttons give letters, auto-repeats too; the 13th letter pushes out the first', () => {
  const { I, pads, down, step } = inputPage();
  const seen = [];
  I.onCode = (s) => seen.push(s);
  for (const code of ['ArrowLeft', 'KeyS', 'KeyD', 'KeyW', 'F5', 'KeyJ', 'Space', 'Enter']) down(code);
  assert.equal(I.codeBuf.join(''), 'LDRUBAS');
  step();
  down('KeyD', { repeat: true });
  step();
  assert.equal(I.anyKeyNow, false, 'an auto-repeat is no new key');
  assert.equal(seen.at(-1), 'LDRUBASR');
  for (const b of [12, 13, 14, 15, 0, 2, 9, 3]) {
    pads.length = 0;
    pads.push(gamepad({ down: [b] }));
    step();
  }
  assert.equal(I.codeBuf.length, 12);
  assert.equal(seen.at(-1), 'UBASRUDLRABS');
  I.codeBuf = [];
  I.pushCode('L');
  assert.equal(seen.at(-1), 'L', 'the title screen may empty the buffer');
});

test('anyPressed: fight buttons, menu ok/back, any new key or any controller button below 12', () => {
  const cases = [
    ['KeyU', null, true],     // blade
    ['KeyX', null, true],     // menu ok only
    ['F5', null, true],       // no action at all
    [null, [10], true],       // L3
    [null, [12], false],      // d-pad up: only a menu direction
    [null, [16], false],      // home button
  ];
  for (const [code, btns, want] of cases) {
    const t = inputPage();
    t.step();
    if (code) t.down(code);
    if (btns) t.pads.push(gamepad({ down: btns }));
    t.step();
    assert.equal(t.I.anyPressed(), want, `${code || btns}`);
    t.step();
    assert.equal(t.I.anyPressed(), false, `${code || btns} once`);
  }
});

test('a button capture takes the lowest fresh button that is not the d-pad or the home button', () => {
  const { I, pads, step } = inputPage();
  pads.push(gamepad({ down: [5] }));
  step();
  const got = [];
  I.listening = (b) => got.push(b);
  step();
  assert.deepEqual(got, [], 'a button already down is not fresh');
  pads[0] = gamepad({ down: [5, 12, 16] });
  step();
  assert.deepEqual(got, []);
  pads[0] = gamepad({ down: [5, 12, 16, 7, 3] });
  step();
  assert.deepEqual(got, [3]);
  assert.equal(I.listening, null);
});

test('a key capture takes the next non-repeat key and nothing else happens with it', () => {
  const { page, I, down, step } = inputPage();
  const got = [];
  I.keyListening = (c) => got.push(c);
  const ev = (code, extra) => {
    const e = new page.win.Event('keydown', { code, ...extra });
    page.win.dispatchEvent(e);
    return e;
  };
  assert.equal(ev('KeyJ', { repeat: true }).defaultPrevented, true);
  assert.deepEqual(got, []);
  assert.equal(ev('KeyJ').defaultPrevented, true);
  assert.deepEqual(got, ['KeyJ']);
  assert.equal(I.keyListening, null);
  step();
  assert.deepEqual([I.held('attack'), I.menuCur.ok, I.anyKeyNow, I.codeBuf.length], [false, false, false, 0]);
  down('KeyJ');
  step();
  assert.equal(I.held('attack'), true, 'the next press works as usual');
});

test('mapped keys have their default handling prevented, others keep it', () => {
  const { page } = inputPage();
  for (const [code, prevented] of [['Space', true], ['ArrowDown', true], ['KeyX', true], ['F5', false], ['KeyQ', false]]) {
    const e = new page.win.Event('keydown', { code });
    page.win.dispatchEvent(e);
    assert.equal(e.defaultPrevented, prevented, code);
  }
});

test('a key press unlocks the sound', () => {
  const { page, down } = inputPage();
  let n = 0;
  page.win.SND.unlock = () => n++;
  down('KeyQ');
  assert.equal(n, 1);
});

test('moveAmt: the stick pushed further wins, the touch stick on a tie', () => {
  const cases = [
    [null, [0, 0], { x: 0, y: 0, m: 0, analog: false, dead: 0, top: 1, full: 2 }],
    [{ x: 0, y: 0 }, [0, 0], { x: 0, y: 0, m: 0, analog: false, dead: 0, top: 1, full: 2 }],
    [{ x: 0.6, y: 0 }, [0, 0], { x: 0.6, y: 0, m: 0.6, analog: true, dead: 1 / 3, top: 0.8, full: 0.97 }],
    [{ x: 0.5, y: 0 }, [0, -0.5], { x: 0.5, y: 0, m: 0.5, analog: true, dead: 1 / 3, top: 0.8, full: 0.97 }],
    [{ x: 0.2, y: 0 }, [-0.8, 0.2], { x: -0.8, y: 0, m: 0.8, analog: true, dead: 0.3, top: 0.75, full: 0.92 }],
    [null, [1, 1], { x: 1, y: 1, m: 1, analog: true, dead: 0.3, top: 0.75, full: 0.92 }],
  ];
  for (const [stick, axes, want] of cases) {
    const { I, pads, step } = inputPage();
    pads.push(gamepad({ axes }));
    step();
    I.stickVec = stick;
    assert.deepEqual(plain(I.moveAmt()), want, JSON.stringify([stick, axes]));
  }
});

test('clear forgets what is held so nothing from a menu fires in the game', () => {
  const { I, down, step } = inputPage();
  down('KeyJ');
  down('ArrowUp');
  I.touch.jump = true;
  I.latch.blade = true;
  I.stickVec = { x: 1, y: 0 };
  I.clear();
  step();
  assert.deepEqual(['attack', 'up', 'jump', 'blade'].map(I.held), [false, false, false, false]);
  assert.equal(I.menuCur.up, false);
  assert.equal(I.stickVec, null);
});
