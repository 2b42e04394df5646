'use strict';
// Two players on one screen, the input side: seats by keyboard share and by controller, join requests,
// lost and returning controllers, player 2's key set, rumble per seat; one player exactly as before.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');

const plain = (v) => JSON.parse(JSON.stringify(v));

// A page with sound and input only, in a fight unless told; controllers in `pads` (their places are
// their keys).
function inputPage(opts = {}) {
  const { mode = 'play', ...page0 } = opts;
  const page = loadPage({ scripts: ['js/audio.js', 'js/input.js'], ...page0 });
  const w = page.win;
  const I = w.Input;
  w.SND.init();
  I.init();
  w.G = { mode };
  const pads = [];
  w.navigator.getGamepads = () => pads;
  const down = (code, extra) => page.fire('window', 'keydown', { code, ...extra });
  const up = (code) => page.fire('window', 'keyup', { code });
  const step = (n = 1) => { for (let i = 0; i < n; i++) I.update(); };
  const tap = (code) => { down(code); step(); up(code); step(); };
  return { page, w, I, pads, down, up, step, tap };
}

function gamepad({ id = 'Generic USB Joystick', down = [], axes = [0, 0], n = 17, effects = null } = {}) {
  const buttons = Array.from({ length: n }, (_, i) => ({ pressed: down.includes(i), value: down.includes(i) ? 1 : 0 }));
  const p = { id, connected: true, buttons, axes };
  if (effects) p.vibrationActuator = { playEffect: (type, o) => { effects.push([id, o.duration]); return Promise.resolve('complete'); } };
  return p;
}
// sets the buttons held on pad i (axes kept)
const hold = (t, i, down, axes) => { t.pads[i] = { ...t.pads[i], ...gamepad({ id: t.pads[i].id, down, axes: axes || t.pads[i].axes }), vibrationActuator: t.pads[i].vibrationActuator }; };

const ACTS = ['left', 'right', 'up', 'down', 'attack', 'jump', 'special', 'blade', 'crouch', 'start'];
const heldBy = (s) => ACTS.filter((a) => s.held(a));
const pressedBy = (s) => ACTS.filter((a) => s.pressed(a));
// a pad claimed for player 1 by a press in the menus
function claimed(t, n = 1) {
  t.w.G.mode = 'menu';
  for (let i = 0; i < n; i++) {
    t.pads.push(gamepad({ id: 'Pad ' + i, down: [11] }));
    t.step();
    hold(t, i, []);
  }
  t.step();
  t.w.G.mode = 'play';
}

test('one player: every answer as before, and seat 1 answers the same while seat 2 answers no', () => {
  const STILL = { x: 0, y: 0, m: 0, analog: false, dead: 0, top: 1, full: 2 };
  // [what, set up on a page with a claimed pad, held, pressed, pause, any, menu presses, stick]
  const cases = [
    ['KeyJ', (t) => t.down('KeyJ'), ['attack'], ['attack'], false, true, ['ok'], STILL],
    ['Enter', (t) => t.down('Enter'), ['start'], ['start'], true, true, ['ok'], STILL],
    ['Escape', (t) => t.down('Escape'), ['start'], ['start'], true, true, ['back'], STILL],
    ['ArrowLeft (player 2 has it too)', (t) => t.down('ArrowLeft'), ['left'], ['left'], false, true, ['left'], STILL],
    ['ShiftRight follows ShiftLeft', (t) => t.down('ShiftRight'), ['crouch'], ['crouch'], false, true, [], STILL],
    ['Period (player 2 attack only)', (t) => t.down('Period'), [], [], false, true, [], STILL],
    ['Backslash outside a fight', (t) => { t.w.G.mode = 'menu'; t.down('Backslash'); }, [], [], false, true, [], STILL],
    ['pad SQUARE', (t) => hold(t, 0, [2]), ['attack'], ['attack'], false, true, [], STILL],
    ['pad OPTIONS', (t) => hold(t, 0, [9]), ['start'], ['start'], true, true, ['ok'], STILL],
    ['pad stick', (t) => hold(t, 0, [], [-0.8, 0]), ['left'], ['left'], false, false, ['left'],
      { x: -0.8, y: 0, m: 0.8, analog: true, dead: 0.3, top: 0.75, full: 0.92 }],
    ['touch jump', (t) => { t.I.touch.jump = true; }, ['jump'], ['jump'], false, true, [], STILL],
    ['touch stick', (t) => { t.I.stickVec = { x: 0.6, y: 0 }; }, [], [], false, false, [],
      { x: 0.6, y: 0, m: 0.6, analog: true, dead: 1 / 3, top: 0.8, full: 0.97 }],
  ];
  for (const [name, setup, held, pressed, pause, any, menu, stick] of cases) {
    const t = inputPage();
    claimed(t);
    assert.equal(t.I.players, 1);
    setup(t);
    t.step();
    const s1 = t.I.seat(1), s2 = t.I.seat(2);
    assert.deepEqual(plain([heldBy(t.I), pressedBy(t.I), t.I.pausePressed(), t.I.anyPressed()]), [held, pressed, pause, any], name);
    assert.deepEqual(plain(['up', 'down', 'left', 'right', 'ok', 'back'].filter(t.I.menuPressed)), menu, name + ': menus');
    assert.deepEqual(plain(t.I.moveAmt()), stick, name + ': stick');
    assert.deepEqual(plain([heldBy(s1), pressedBy(s1), s1.moveAmt(), s1.runDir()]), plain([held, pressed, t.I.moveAmt(), t.I.runDir]), name + ': seat 1');
    assert.deepEqual(plain([heldBy(s2), pressedBy(s2), s2.moveAmt(), s2.runDir()]), [[], [], STILL, 0], name + ': seat 2');
    assert.equal(t.I.joinPress(), null, name + ': no join');
  }
  // runs: as before, and seat 1's the same
  const t = inputPage();
  t.tap('KeyD');
  t.down('ArrowRight');
  t.step();
  assert.deepEqual([t.I.runDir, t.I.seat(1).runDir(), t.I.seat(2).runDir()], [1, 1, 0]);
  assert.ok(Object.isFrozen(t.I.seat(1)) && Object.isFrozen(t.I.seat(2)));
  for (const n of [0, 3, '2', undefined]) assert.equal(t.I.seat(n), t.I.seat(1), `seat(${n}) reads as seat 1`);
  for (const n of [0, 3, '2', null]) {
    t.I.setPlayers(n);
    assert.equal(t.I.players, 1, `setPlayers(${n}) reads as 1`);
  }
});

test('a shared keyboard: player 1 loses only player 2\'s keys; presses, runs and pauses per seat', () => {
  const t = inputPage();
  assert.equal(t.I.join({ device: 'keys' }), true);
  assert.deepEqual([t.I.players, t.I.keysShared], [2, true]);
  const p2Keys = new Set(Object.values(plain(t.I.keyMapOf(2))).flat());
  const one = plain(t.I.keyMap);
  for (const [action, codes] of Object.entries(one)) {
    for (const code of codes) {
      t.down(code);
      t.step();
      const want1 = p2Keys.has(code) ? [] : [action];
      assert.deepEqual(plain(heldBy(t.I.seat(1))), want1, `${code}: player 1`);
      t.up(code);
      t.step();
    }
  }
  for (const [action, codes] of Object.entries(plain(t.I.keyMapOf(2)))) {
    t.down(codes[0]);
    t.step();
    assert.deepEqual(plain([heldBy(t.I.seat(2)), pressedBy(t.I.seat(2)), heldBy(t.I.seat(1))]), [[action], [action], []], codes[0]);
    t.up(codes[0]);
    t.step();
  }
  // runs per seat: player 2 double-taps right while player 1 walks left
  t.down('KeyA');
  t.tap('ArrowRight');
  t.down('ArrowRight');
  t.step();
  assert.deepEqual([t.I.seat(1).runDir(), t.I.seat(2).runDir()], [0, 1]);
  t.up('KeyA');
  t.tap('KeyA');
  t.down('KeyA');
  t.step();
  assert.deepEqual([t.I.seat(1).runDir(), t.I.seat(2).runDir()], [-1, 1]);
  t.up('ArrowRight');
  t.step();
  assert.deepEqual([t.I.seat(1).runDir(), t.I.seat(2).runDir()], [-1, 0]);
  t.up('KeyA');
  // either start pauses; Esc too
  for (const code of ['Backslash', 'Enter', 'Escape']) {
    t.down(code);
    t.step();
    assert.equal(t.I.pausePressed(), true, code);
    t.up(code);
    t.step();
  }
  // one player again: the keyboard is whole
  t.I.leave();
  assert.deepEqual([t.I.players, t.I.keysShared], [1, false]);
  t.down('ArrowLeft');
  t.step();
  assert.deepEqual(plain([heldBy(t.I.seat(1)), heldBy(t.I.seat(2))]), [['left'], []]);
});

test('controllers: each belongs to the seat that pressed on it first; a third counts for nobody', () => {
  const t = inputPage();
  t.I.join({ device: 'keys' });
  t.pads.push(gamepad({ id: 'A' }), gamepad({ id: 'B' }), gamepad({ id: 'C' }));
  t.step();
  assert.deepEqual(plain(t.I.padOwner), {}, 'nobody owns a pad before a press');
  // with two players a new pad goes to the seat without one, player 1 first
  hold(t, 1, [2]);
  t.step();
  hold(t, 0, [0]);
  t.step();
  assert.deepEqual(plain(t.I.padOwner), { 0: 2, 1: 1 });
  hold(t, 0, []);
  hold(t, 1, []);
  hold(t, 2, [2, 0], [0.9, 0]);
  t.step();
  assert.deepEqual(plain(t.I.padOwner), { 0: 2, 1: 1 }, 'the third pad stays nobody\'s');
  assert.deepEqual(plain([heldBy(t.I.seat(1)), heldBy(t.I.seat(2))]), [[], []], 'its buttons count for nobody');
  assert.equal(t.I.menuCur.ok, true, 'menus still hear it');
  hold(t, 2, []);
  hold(t, 0, [2], [0.9, 0]);
  hold(t, 1, [0], [-0.5, 0.6]);
  t.step();
  assert.deepEqual(plain([heldBy(t.I.seat(1)), heldBy(t.I.seat(2))]), [['left', 'down', 'jump'], ['right', 'attack']]);
  assert.deepEqual(plain([t.I.seat(1).moveAmt().x, t.I.seat(2).moveAmt().x]), [-0.5, 0.9]);
  assert.equal(t.I.padCount(1), 1);

  // with one player every first press is player 1's
  const u = inputPage({ mode: 'menu' });
  u.pads.push(gamepad({ id: 'A' }), gamepad({ id: 'B' }), gamepad({ id: 'C' }));
  u.step();
  for (let i = 0; i < 3; i++) hold(u, i, [i === 2 ? 9 : 0]);
  u.step();
  assert.deepEqual(plain(u.I.padOwner), { 0: 1, 1: 1, 2: 1 });
});

test('join requests: START first on a pad player 1 does not own, or player 2\'s start key, in a fight only', () => {
  // [what, mode, players, set up, the request wanted]
  const cases = [
    ['new pad START in a fight', 'play', (t) => { t.pads.push(gamepad({ id: 'B', down: [9] })); }, { device: 'pad', index: 1 }],
    ['new pad mapped start (CREATE) in a fight', 'play', (t) => { t.pads.push(gamepad({ id: 'B', down: [8] })); }, { device: 'pad', index: 1 }],
    ['new pad START in a menu', 'menu', (t) => { t.pads.push(gamepad({ id: 'B', down: [9] })); }, null],
    ['new pad START in the run', 'run', (t) => { t.pads.push(gamepad({ id: 'B', down: [9] })); }, null],
    ['new pad SQUARE first', 'play', (t) => { t.pads.push(gamepad({ id: 'B', down: [2] })); }, null],
    ['player 1\'s own pad START', 'play', (t) => hold(t, 0, [9]), null],
    ['player 2\'s start key in a fight', 'play', (t) => t.down('Backslash'), { device: 'keys' }],
    ['player 2\'s start key in a menu', 'menu', (t) => t.down('Backslash'), null],
    ['player 2\'s start key while two play', 'play', (t) => { t.I.join({ device: 'pad', index: 0 }); t.down('Backslash'); }, null],
    ['player 2\'s start key on one of player 1\'s keys', 'play', (t) => { t.I.bindKey('start', 'Enter', 0, 2); t.down('Enter'); }, null],
  ];
  for (const [name, mode, setup, want] of cases) {
    const t = inputPage();
    claimed(t);
    t.w.G.mode = mode;
    setup(t);
    t.step();
    const paused = t.I.pausePressed();
    assert.deepEqual(plain(t.I.joinPress()), want, name);
    assert.equal(t.I.joinPress(), null, name + ': once');
    if (want) assert.equal(paused, false, name + ': no pause');
  }

  // the request's pad counts for nobody until START is let go; unjoined it asks again on the next press
  const t = inputPage();
  claimed(t);
  t.pads.push(gamepad({ id: 'B', down: [9] }));
  t.step();
  assert.deepEqual(plain(t.I.joinPress()), { device: 'pad', index: 1 });
  t.step(3);
  assert.deepEqual([t.I.joinPress(), t.I.pausePressed(), t.I.held('start')], [null, false, false], 'held START: no pause, no second request');
  hold(t, 1, []);
  t.step();
  hold(t, 1, [9]);
  t.step();
  assert.deepEqual(plain(t.I.joinPress()), { device: 'pad', index: 1 }, 'asked again');
  // the request is noted for one step only
  t.step();
  assert.equal(t.I.joinPress(), null);
  // joined: START held from the request still does not pause; the next press does, and is seat 2's
  t.I.join({ device: 'pad', index: 1 });
  t.step();
  assert.equal(t.I.pausePressed(), false);
  hold(t, 1, []);
  t.step();
  hold(t, 1, [9]);
  t.step();
  assert.deepEqual([t.I.pausePressed(), t.I.seat(2).pressed('start'), t.I.seat(1).held('start')], [true, true, false]);
});

test('join and leave: a chosen device, the menu\'s auto choice, and leaving frees seat 2', () => {
  const t = inputPage({ mode: 'menu' });
  claimed(t, 1);
  t.pads.push(gamepad({ id: 'B' }));
  t.step();
  t.I.join('auto');
  assert.deepEqual([t.I.players, t.I.keysShared, plain(t.I.padOwner)], [2, false, { 0: 1, 1: 2 }], 'a pad player 1 does not own');
  t.I.leave();
  assert.deepEqual([t.I.players, plain(t.I.padOwner)], [1, { 0: 1 }]);
  t.pads.pop();
  t.step();
  t.I.setPlayers(2);
  assert.deepEqual([t.I.players, t.I.keysShared], [2, true], 'no free pad: the keyboard is shared');
  t.I.join({ device: 'pad', index: 0 });
  assert.deepEqual([t.I.keysShared, plain(t.I.padOwner)], [false, { 0: 2 }], 'seat 2 takes only the device given');
  assert.equal(t.I.join({ device: 'mouse' }), false);
  t.I.setPlayers(1);
  assert.deepEqual([t.I.players, t.I.keysShared, plain(t.I.padOwner)], [1, false, {}]);
});

test('a lost controller is reported once; the one coming back goes to the seat that lost it', () => {
  const t = inputPage();
  claimed(t, 2);
  t.I.join({ device: 'pad', index: 1 });
  t.step();
  const b = t.pads[1];
  t.pads[1] = null;
  t.step();
  assert.deepEqual(plain(t.I.lostSeats()), [2]);
  assert.deepEqual(plain(t.I.lostSeats()), [], 'once');
  assert.equal(t.I.padCount(2), 0);
  t.pads[1] = b;
  t.step();
  assert.deepEqual(plain(t.I.padOwner), { 0: 1, 1: 2 });
  hold(t, 1, [2]);
  t.step();
  assert.deepEqual(plain([heldBy(t.I.seat(1)), heldBy(t.I.seat(2))]), [[], ['attack']]);

  // player 1's pad comes back in another place: still player 1's
  hold(t, 1, []);
  const a = t.pads[0];
  t.pads[0] = null;
  t.step();
  assert.deepEqual(plain(t.I.lostSeats()), [1]);
  t.pads[0] = null;
  t.pads[2] = a;
  t.step();
  assert.deepEqual(plain(t.I.padOwner), { 1: 2, 2: 1 });

  // back before anybody asked: nothing to report
  t.pads[1] = null;
  t.step();
  t.pads[1] = b;
  t.step();
  assert.deepEqual(plain(t.I.lostSeats()), []);

  // one player: no seat is reported
  const u = inputPage();
  claimed(u);
  u.pads.length = 0;
  u.step();
  assert.deepEqual(plain(u.I.lostSeats()), []);
});

test('player 2\'s key set: its own storage and swap rule, kept apart from the one-player map', () => {
  const ONE = {
    left: ['ArrowLeft', 'KeyA'], right: ['ArrowRight', 'KeyD'], up: ['ArrowUp', 'KeyW'], down: ['ArrowDown', 'KeyS'],
    attack: ['KeyJ', 'KeyZ'], jump: ['KeyK', 'Space'], crouch: ['KeyI', 'ShiftLeft'], blade: ['KeyU', 'KeyV'],
    special: ['KeyL', 'KeyC'], start: ['Enter', 'Escape'],
  };
  const TWO = {
    left: ['ArrowLeft'], right: ['ArrowRight'], up: ['ArrowUp'], down: ['ArrowDown'], attack: ['Period'],
    jump: ['Slash'], crouch: ['ShiftRight'], blade: ['Semicolon'], special: ['Quote'], start: ['Backslash'],
  };
  const stored = { ...ONE, attack: ['KeyQ', 'KeyZ'] };
  const t = inputPage({ storage: { voq_keys: JSON.stringify(stored) } });
  assert.deepEqual(plain(t.I.keyMapOf(1)), stored, 'a stored one-player map loads as before');
  assert.equal(t.I.keyMapOf(1), t.I.keyMap);
  assert.deepEqual(plain(t.I.keyMapOf(2)), TWO);
  // the one-player map's left-hand keys are none of player 2's
  const two = new Set(Object.values(TWO).flat());
  for (const code of ['KeyW', 'KeyA', 'KeyS', 'KeyD', 'KeyJ', 'KeyZ', 'KeyK', 'Space', 'KeyI', 'ShiftLeft', 'KeyU', 'KeyV', 'KeyL', 'KeyC', 'Enter', 'Escape']) {
    assert.equal(two.has(code), false, code);
  }

  t.I.bindKey('attack', 'Slash', 0, 2);
  t.I.bindKey('blade', 'KeyQ', 1, 2);
  const want = { ...TWO, attack: ['Slash'], jump: ['Period'], blade: ['Semicolon', 'KeyQ'] };
  assert.deepEqual(plain(t.I.keyMapOf(2)), want, 'the swap rule inside the set');
  const dump = t.page.local.dump();
  assert.deepEqual(JSON.parse(dump.voq_keys_p2), want);
  assert.deepEqual(JSON.parse(dump.voq_keys), stored, 'the one-player map is untouched');
  assert.deepEqual(plain(t.I.keyMapOf(1)), stored, 'KeyQ stays player 1\'s attack too');
  // sharing: player 2's set wins the key
  t.I.join({ device: 'keys' });
  t.down('KeyQ');
  t.step();
  assert.deepEqual(plain([heldBy(t.I.seat(1)), heldBy(t.I.seat(2))]), [[], ['blade']]);
  t.I.resetKeys(2);
  assert.deepEqual(plain(t.I.keyMapOf(2)), TWO);
  assert.deepEqual(plain(t.I.keyMapOf(1)), stored);

  // the swap rule in player 2's set, whose actions start with one key: a new key takes the chosen place
  const swaps = [
    ['a free key as main key replaces it', [['attack', 'KeyM', 0]], { attack: ['KeyM'] }],
    ['another action\'s key is paid for with the replaced one', [['attack', 'Slash', 0]], { attack: ['Slash'], jump: ['Period'] }],
    ['a second key is added', [['attack', 'KeyM', 1]], { attack: ['Period', 'KeyM'] }],
    ['an own second key as main key exchanges the two', [['attack', 'KeyM', 1], ['attack', 'KeyM', 0]], { attack: ['KeyM', 'Period'] }],
    ['a second key replaced', [['attack', 'KeyM', 1], ['attack', 'KeyN', 1]], { attack: ['Period', 'KeyN'] }],
  ];
  for (const [name, binds, changed] of swaps) {
    const u = inputPage();
    for (const [a, code, slot] of binds) u.I.bindKey(a, code, slot, 2);
    assert.deepEqual(plain(u.I.keyMapOf(2)), { ...TWO, ...changed }, name);
    assert.equal(u.page.local.dump().voq_keys, undefined, name + ': the one-player map is not written');
  }

  // a reload reads both; a bad second record gives its defaults
  const r = inputPage({ storage: { voq_keys_p2: JSON.stringify({ ...TWO, attack: ['KeyM'] }) } });
  assert.deepEqual(plain([r.I.keyMapOf(1), r.I.keyMapOf(2).attack]), [ONE, ['KeyM']]);
  const bad = inputPage({ storage: { voq_keys_p2: '["KeyM"]' } });
  assert.deepEqual(plain(bad.I.keyMapOf(2)), TWO);
});

test('rumble with a seat goes to that seat\'s pad while two play, none without one; otherwise as before', () => {
  const effects = [];
  const t = inputPage({ mode: 'menu' });
  t.pads.push(gamepad({ id: 'A', down: [2], effects }), gamepad({ id: 'B', effects }));
  t.step();
  t.I.join({ device: 'pad', index: 1 });
  hold(t, 0, []);
  hold(t, 1, [2]);
  t.step();
  // B was used last
  assert.equal(t.I.rumble(1, 1, 100, 2), true);
  assert.equal(t.I.rumble(1, 1, 200, 1), true);
  assert.equal(t.I.rumble(1, 1, 300), true);
  assert.deepEqual(effects, [['B', 100], ['A', 200], ['B', 300]]);
  t.I.leave();
  assert.equal(t.I.rumble(1, 1, 400, 2), false, 'one player: nothing for player 2');
  assert.equal(t.I.rumble(1, 1, 500, 1), true);
  assert.deepEqual(effects.slice(3), [['B', 500]], 'one player: the pad used last');
  t.I.join({ device: 'keys' });
  assert.equal(t.I.rumble(1, 1, 600, 2), false, 'player 2 on the keyboard has no pad');
  assert.equal(effects.length, 4);
});
