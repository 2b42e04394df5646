'use strict';
// The keyboard and controller remap screens: capture, Escape, time-outs, swaps, resets.
const test = require('node:test');
const assert = require('node:assert/strict');
const { settingsPage } = require('./settings-kit');

const plain = (v) => JSON.parse(JSON.stringify(v));

async function keyboardPage(opts) {
  const t = await settingsPage(opts);
  t.back = 0;
  t.UI.keyboard(() => { t.back++; });
  return t;
}
// the key buttons' texts, in order (the player switch and the buttons below left out)
const keyTexts = (t) => t.ids().map((id, i) => (/^b-k\d+$/.test(id) ? t.texts()[i] : null)).filter((x) => x !== null);
// chooses key button i with the menu keys (the Enter that chose it must not become the key)
function choose(t, i) {
  t.UI.selectBtn(t.ids().indexOf('b-k' + i));
  t.key('keydown', 'Enter');
  t.page.step();
  t.page.tick(1);
  t.key('keyup', 'Enter');
  t.page.step();
}

test('the keyboard screen lists the player switch, two keys per action, then RESET and BACK', async () => {
  const t = await keyboardPage();
  assert.equal(t.ids().length, 24);
  assert.deepEqual(t.ids().slice(0, 3), ['b-kp1', 'b-kp2', 'b-k0']);
  assert.deepEqual(t.texts().slice(0, 2), ['PLAYER 1', 'PLAYER 2']);
  assert.ok(t.$('#b-kp1').classList.contains('on') && !t.$('#b-kp2').classList.contains('on'), 'player 1 shown');
  assert.equal(t.ids()[22], 'b-kreset');
  assert.equal(t.ids()[23], 'b-back');
  assert.deepEqual(keyTexts(t).slice(0, 4), ['LEFT', 'A', 'RIGHT', 'D']);
  assert.deepEqual(keyTexts(t).slice(16, 20), ['L', 'C', 'ENTER', 'ESC']);
  assert.equal(t.G.mode, 'menu');
});

test('a chosen key button takes the next key, by its swap rules, and the choosing press is not taken', async () => {
  const t = await keyboardPage();
  choose(t, 8); // attack, main key
  const b = t.$('#b-k8');
  assert.equal(b.textContent, 'PRESS A KEY...');
  assert.ok(b.classList.contains('wait') && b.classList.contains('sel'));
  assert.equal(typeof t.w.Input.keyListening, 'function', 'listening once the choosing event is over');
  assert.deepEqual(plain(t.w.Input.keyMap.attack), ['KeyJ', 'KeyZ'], 'Enter was not taken');
  t.sounds.length = 0;
  t.key('keydown', 'Space');
  assert.deepEqual(plain(t.w.Input.keyMap.attack), ['Space', 'KeyZ']);
  assert.deepEqual(plain(t.w.Input.keyMap.jump), ['KeyK', 'KeyJ'], 'jump is paid with the replaced key');
  assert.deepEqual(t.sounds, ['pickup']);
  assert.equal(t.UI.keyListenT, 0);
  assert.equal(t.selId(), 'b-k8');
  assert.equal(t.$('#b-k8').textContent, 'SPACE');
  assert.deepEqual(t.stored('voq_keys').attack, ['Space', 'KeyZ']);
  // the new key plays at once: Space is the attack now
  t.key('keyup', 'Space');
  t.G.mode = 'play';
  t.key('keydown', 'Space');
  t.w.Input.update();
  assert.equal(t.w.Input.held('attack'), true);
  assert.equal(t.w.Input.held('jump'), false);
});

test('Escape leaves the key unchanged; nothing pressed for 6 s shows NO KEY PRESSED', async (s) => {
  await s.test('Escape', async () => {
    const t = await keyboardPage();
    choose(t, 19); // start, second key (Escape itself)
    // choosing another button with the pointer starts over (keys all go to the capture)
    t.click('#b-k10');
    t.page.tick(1);
    assert.equal(t.$('#b-k19').textContent, 'ESC');
    t.key('keydown', 'Escape');
    assert.deepEqual(plain(t.w.Input.keyMap.jump), ['KeyK', 'Space']);
    assert.equal(t.$('#b-k10').textContent, 'K');
    assert.equal(t.selId(), 'b-k10');
    assert.equal(t.back, 0, 'Escape did not leave the screen');
  });
  await s.test('time-out', async () => {
    const t = await keyboardPage();
    choose(t, 3);
    let steps = 0;
    assert.ok(t.stepUntil(() => { steps++; return t.$('#b-k3').textContent !== 'PRESS A KEY...'; }, 400));
    assert.ok(steps >= 355 && steps <= 362, steps + ' steps');
    assert.equal(t.toast(), 'NO KEY PRESSED');
    assert.equal(t.w.Input.keyListening, null);
    assert.equal(t.selId(), 'b-k3');
    assert.deepEqual(plain(t.w.Input.keyMap.right), ['ArrowRight', 'KeyD']);
  });
});

test('no action is ever left without a key, and RESET TO DEFAULT puts every key back', async () => {
  const t = await keyboardPage();
  // give both of left's keys away
  for (const [i, code] of [[8, 'ArrowLeft'], [9, 'KeyA']]) {
    choose(t, i);
    t.key('keydown', code);
    t.key('keyup', code);
  }
  for (const a of t.w.Input.KEY_ACTIONS) assert.ok(t.w.Input.keyMap[a].length >= 1, a + ' keeps a key');
  t.click('#b-kreset');
  assert.equal(t.toast(), 'KEYS RESET');
  assert.equal(t.selId(), 'b-kreset');
  assert.deepEqual(plain(t.w.Input.keyMap.attack), ['KeyJ', 'KeyZ']);
  assert.deepEqual(plain(t.w.Input.keyMap.left), ['ArrowLeft', 'KeyA']);
});

test('stored key maps of the wrong type read as the defaults per action', async () => {
  const t = await keyboardPage({ storage: { voq_keys: JSON.stringify({ attack: 'KeyQ', jump: [], crouch: ['KeyP', 'KeyO', 'KeyN'], left: null }) } });
  assert.deepEqual(keyTexts(t).slice(0, 2), ['LEFT', 'A']);
  assert.deepEqual(keyTexts(t).slice(8, 14), ['J', 'Z', 'K', 'SPACE', 'P', 'O']);
});

test('PLAYER 2 shows the second set: a key remapped there is stored under voq_keys_p2 only', async () => {
  const t = await keyboardPage();
  // to the switch with the menu keys, as a player would
  t.UI.selectBtn(t.ids().indexOf('b-kp2'));
  t.press('Enter');
  assert.ok(t.$('#b-kp2').classList.contains('on') && !t.$('#b-kp1').classList.contains('on'));
  assert.equal(t.selId(), 'b-kp2');
  assert.deepEqual(keyTexts(t), ['LEFT', '-', 'RIGHT', '-', 'UP', '-', 'DOWN', '-', '.', '-', '/', '-', 'R SHIFT', '-', ';', '-', "'", '-', '\\', '-']);
  assert.match(t.$('.panel').textContent, /PLAYER 2 USES THESE KEYS WHEN TWO SHARE THE KEYBOARD/);
  choose(t, 8); // attack
  assert.equal(t.$('#b-k8').textContent, 'PRESS A KEY...');
  t.key('keydown', 'KeyM');
  t.key('keyup', 'KeyM');
  assert.equal(t.$('#b-k8').textContent, 'M');
  assert.equal(t.selId(), 'b-k8');
  assert.ok(t.$('#b-kp2').classList.contains('on'), 'still player 2 after the capture');
  assert.deepEqual(t.stored('voq_keys_p2').attack, ['KeyM']);
  assert.equal(t.stored('voq_keys'), undefined, 'the one-player map is not written');
  assert.deepEqual(plain(t.w.Input.keyMap.attack), ['KeyJ', 'KeyZ']);
  // a capture that times out comes back on player 2's keys
  choose(t, 10);
  assert.ok(t.stepUntil(() => t.toast() === 'NO KEY PRESSED', 400));
  assert.ok(t.$('#b-kp2').classList.contains('on'));
  // RESET on player 2 resets only his set
  t.w.Input.bindKey('attack', 'KeyQ', 0);
  t.click('#b-kreset');
  assert.deepEqual(t.stored('voq_keys_p2').attack, ['Period']);
  assert.deepEqual(plain(t.w.Input.keyMap.attack), ['KeyQ', 'KeyZ']);
  assert.equal(t.selId(), 'b-kreset');
  // back to PLAYER 1: the one-player map as before
  t.click('#b-kp1');
  assert.deepEqual(keyTexts(t).slice(8, 10), ['Q', 'Z']);
  assert.match(t.$('.panel').textContent, /MENUS ALWAYS WORK WITH THE ARROWS, ENTER AND ESC/);
  // opened again from the settings it starts on player 1
  t.click('#b-kp2');
  t.UI.keyboard(() => {});
  assert.ok(t.$('#b-kp1').classList.contains('on'));
});

test('the player switch reads in Persian', async () => {
  const t = await keyboardPage({ storage: { voq_lang: 'fa' } });
  t.click('#b-kp2');
  const T = t.w.T;
  assert.deepEqual([t.$('#b-kp1').textContent, t.$('#b-kp2').textContent], ['بازیکن ۱', 'بازیکن ۲']);
  assert.ok(t.$('.panel').textContent.includes(T('PLAYER 2 USES THESE KEYS WHEN TWO SHARE THE KEYBOARD')));
  assert.deepEqual([...t.w.LANG.missing], []);
});

test('leaving the keyboard screen during a capture drops it', async () => {
  const t = await keyboardPage();
  choose(t, 0);
  t.click('#b-back');
  assert.equal(t.back, 1);
  assert.equal(t.w.Input.keyListening, null);
  assert.equal(t.UI.keyListenT, 0);
});

async function padPage(opts) {
  const t = await settingsPage(opts);
  t.back = 0;
  t.UI.controller(() => { t.back++; });
  return t;
}

test('the controller screen names the pad, shows badges and takes the next button', async () => {
  const t = await padPage();
  assert.deepEqual(t.ids(), ['b-p0', 'b-p1', 'b-p2', 'b-p3', 'b-p4', 'b-p5', 'b-preset', 'b-back']);
  assert.match(t.$('.panel').textContent, /NO CONTROLLER YET - CONNECT ONE AND PRESS ANY BUTTON/);
  assert.equal(t.$('#b-p3').querySelectorAll('.psg, .psb').length, 2, 'special: two badges');
  t.w.Input.padConnected = true;
  t.w.Input.padKind = 'ps';
  t.UI.controller(() => { t.back++; });
  assert.match(t.$('.panel').textContent, /CONNECTED: PLAYSTATION CONTROLLER/);
  t.click('#b-p0');
  assert.equal(t.$('#b-p0 b').textContent, 'PRESS A BUTTON...');
  assert.equal(t.UI.listenT, 360);
  t.w.Input.listening(0);
  assert.deepEqual(plain(t.w.Input.padMap.attack), [0]);
  assert.deepEqual(plain(t.w.Input.padMap.jump), [2]);
  assert.equal(t.selId(), 'b-p0');
  assert.equal(t.UI.listenT, 0);
  t.click('#b-preset');
  assert.equal(t.toast(), 'CONTROLLER RESET');
  assert.deepEqual(plain(t.w.Input.padMap.attack), [2]);
  assert.equal(t.selId(), 'b-preset');
});

test('without a button for 6 s NO BUTTON PRESSED shows; the back key cancels', async (s) => {
  await s.test('time-out', async () => {
    const t = await padPage();
    t.click('#b-p4');
    assert.ok(t.stepUntil(() => t.toast() === 'NO BUTTON PRESSED', 400));
    assert.equal(t.w.Input.listening, null);
    assert.equal(t.selId(), 'b-p4');
    assert.notEqual(t.$('#b-p4 b').textContent, 'PRESS A BUTTON...');
  });
  await s.test('back key', async () => {
    const t = await padPage();
    t.click('#b-p2');
    t.key('keydown', 'Escape');
    t.page.step();
    assert.equal(t.w.Input.listening, null);
    assert.equal(t.UI.listenT, 0);
    assert.equal(t.selId(), 'b-p2');
    assert.equal(t.back, 0);
  });
});
