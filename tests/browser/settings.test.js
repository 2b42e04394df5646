'use strict';
// Settings in Chromium with real keys: a key remapped on the keyboard screen plays after a reload;
// screenshots of every settings screen in English and Persian; the hero in three colour choices in
// a fight, in the bed intro and on the title.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, TEST_LIMIT } = require('./harness');

const why = available() || false;
let game = null;
test.before(async () => { if (!why) game = await startGame({ browserLife: 900 }); });
test.after(async () => { if (game) await game.close(); });

const key = (page, code) => game.key(page, code);
const selId = (page) => game.get(page, 'UI.nav.btns[UI.nav.sel] && UI.nav.btns[UI.nav.sel].id');
const noErrors = (page) => assert.deepEqual(game.messages(page).filter((m) => m.type === 'pageerror' ||
  (m.type === 'error' && !/Failed to load resource/.test(m.text))), []);
// moves the selection with the down key until the button with this id is selected
async function selectDown(page, id) {
  for (let i = 0; i < 12 && (await selId(page)) !== id; i++) await key(page, 'ArrowDown');
  assert.equal(await selId(page), id);
}
async function title(o = {}) {
  const page = await game.open({ waitTitle: true, ...o });
  await page.evaluate(() => document.fonts.ready);
  await page.waitForFunction(() => G.t > 10, null, { polling: 20 });
  return page;
}

test('a key remapped with real keys is kept after a reload and plays', { skip: why, timeout: TEST_LIMIT }, async (t) => {
  const page = await title({ stages: ['graveyard'] });
  await selectDown(page, 'b-set');
  await key(page, 'Enter');
  await page.waitForSelector('#b-keys');
  await selectDown(page, 'b-keys');
  await key(page, 'Enter');
  await page.waitForSelector('#b-k8');
  // attack's main key is the ninth button
  await selectDown(page, 'b-k8');
  await key(page, 'Enter');
  await page.waitForFunction(() => typeof Input.keyListening === 'function', null, { polling: 10 });
  assert.match(await game.get(page, 'document.querySelector("#b-k8").textContent'), /PRESS A KEY/);
  await key(page, 'KeyQ');
  await page.waitForFunction(() => document.querySelector('#b-k8') && document.querySelector('#b-k8').textContent === 'Q', null, { polling: 10 });
  assert.deepEqual(await game.get(page, 'Input.keyMap.attack'), ['KeyQ', 'KeyZ']);
  assert.equal(await selId(page), 'b-k8');
  noErrors(page);

  await page.reload();
  await game.waitMode(page, 'title');
  await page.waitForFunction(() => G.t > 10, null, { polling: 20 });
  assert.deepEqual(await game.get(page, 'Input.keyMap.attack'), ['KeyQ', 'KeyZ']);
  if (!(await game.get(page, 'typeof GAME.startStage === "function"'))) {
    t.skip('the fight engine is not in this build yet');
    return;
  }
  await page.evaluate(() => { UI.touchUI(false); document.getElementById('ui').innerHTML = ''; UI.nav.btns = []; GAME.startStage(1); });
  await game.waitMode(page, 'play');
  await page.waitForFunction(() => WD.player && WD.player.state === 'idle', null, { polling: 20 });
  await game.down(page, 'KeyQ');
  await page.waitForFunction(() => WD.player.state === 'attack', null, { polling: 5 });
  await game.up(page, 'KeyQ');
  noErrors(page);
});

test('PLAYER 2 on the keyboard screen: a key remapped with real keys is stored under voq_keys_p2 and kept after a reload', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await title();
  await page.evaluate(() => UI.keyboard(() => UI.settings(UI.title), 0));
  await page.waitForSelector('#b-kp1.on');
  await selectDown(page, 'b-kp2');
  await key(page, 'Enter');
  await page.waitForSelector('#b-kp2.on');
  // attack's main key
  await selectDown(page, 'b-k8');
  assert.equal(await game.get(page, 'document.querySelector("#b-k8").textContent'), '.');
  await key(page, 'Enter');
  await page.waitForFunction(() => typeof Input.keyListening === 'function', null, { polling: 10 });
  await key(page, 'KeyM');
  await page.waitForFunction(() => document.querySelector('#b-k8') && document.querySelector('#b-k8').textContent === 'M', null, { polling: 10 });
  assert.ok(await game.get(page, '!!document.querySelector("#b-kp2.on")'), 'still player 2');
  assert.deepEqual(await game.get(page, 'JSON.parse(localStorage.getItem("voq_keys_p2")).attack'), ['KeyM']);
  assert.equal(await game.get(page, 'localStorage.getItem("voq_keys")'), null, 'the one-player map is not written');
  noErrors(page);

  await page.reload();
  await game.waitMode(page, 'title');
  assert.deepEqual(await game.get(page, 'Input.keyMapOf(2).attack'), ['KeyM']);
  assert.deepEqual(await game.get(page, 'Input.keyMap.attack'), ['KeyJ', 'KeyZ']);
  for (const lang of ['en', 'fa']) {
    await page.evaluate((l) => { LANG.set(l); UI.keyboard(() => UI.title(), 0, 2); }, lang);
    await game.settled(page);
    await game.drawn(page);
    await game.shot(page, `settings-keyboard-p2-${lang}`);
  }
});

test('every settings screen in English and in Persian', { skip: why, timeout: TEST_LIMIT }, async () => {
  for (const lang of ['en', 'fa']) {
    const page = await title({ storage: { voq_lang: lang, voq_save: JSON.stringify({ v: 5, cs: { on: 1, s: 4, p: 7, f: 2 } }) } });
    const shots = [
      ['list', () => UI.settings(UI.title, 3)],
      ['costume', () => UI.costume(() => UI.settings(UI.title), 3)],
      ['keyboard', () => UI.keyboard(() => UI.settings(UI.title), 0)],
      ['controller', () => UI.controller(() => UI.settings(UI.title), 0)],
      ['touch-editor', () => UI.touchEditor(() => UI.settings(UI.title))],
    ];
    for (const [name, open] of shots) {
      await page.evaluate(open);
      await game.settled(page);
      await game.drawn(page);
      if (lang === 'fa') {
        const text = await game.get(page, '(document.getElementById("tedit") || document.getElementById("ui")).innerText');
        assert.match(text, /[\u0600-\u06FF]/, name + ' is in Persian');
      }
      await game.shot(page, `settings-${name}-${lang}`);
      if (name === 'touch-editor') await page.evaluate(() => UI._editDone());
    }
    noErrors(page);
    await page.close();
  }
});

test('the hero in three colour choices: fight, bed intro, title', { skip: why, timeout: TEST_LIMIT }, async (t) => {
  const choices = [['red-blue-white', { s: 4, p: 7, f: 2 }], ['yellow-black-pink', { s: 10, p: 1, f: 5 }], ['cyan-brown-orange', { s: 8, p: 12, f: 11 }]];
  for (const [name, cs] of choices) {
    const page = await title({ stages: ['hospital', 'graveyard'], storage: { voq_save: JSON.stringify({ v: 5, cs: { on: 1, ...cs } }) } });
    assert.equal(await game.get(page, 'GAME.FR.hero_custom_idle[0]'), 90, 'built at boot');
    await game.drawn(page);
    await game.shot(page, `costume-${name}-title`);
    if (!(await game.get(page, 'typeof GAME.startStage === "function"'))) {
      t.skip('the fight engine is not in this build yet');
      await page.close();
      continue;
    }
    await page.evaluate(() => { UI.touchUI(false); document.getElementById('ui').innerHTML = ''; UI.nav.btns = []; GAME.startStage(0); });
    await game.waitMode(page, 'play');
    // well into the wake-up: the hero sits up on the bed (stepped there with the loop held)
    await page.evaluate(() => { G.speed = 0; });
    await game.stepTo(page, "() => WD.player && WD.player.state === 'intro' && WD.introI >= 18", 3000);
    await game.drawn(page);
    await game.shot(page, `costume-${name}-bed`);
    await page.evaluate(() => GAME.startStage(1));
    await game.stepTo(page, "() => WD.player && WD.player.state === 'idle' && WD.player.prefix === 'hero_custom_' && !(WD.player.invul > 0)", 3000);
    await game.drawn(page);
    await game.shot(page, `costume-${name}-fight`);
    noErrors(page);
    await page.close();
  }
});
