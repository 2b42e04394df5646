'use strict';
// Sound in Chromium: no audio context until the page receives a gesture, then a real context
// with the effects bus and the music routed through Web Audio (the page is served over HTTP).
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, TEST_LIMIT } = require('./harness');

const why = available() || false;
let game = null;
test.before(async () => { if (!why) game = await startGame(); });
test.afterEach(async () => { if (game) await game.closePages(); });
test.after(async () => { if (game) await game.close(); });

const noErrors = (page) => assert.deepEqual(game.messages(page).filter((x) => x.type === 'pageerror'), []);

test('a real key press unlocks a running context; effects and rain schedule on it', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await game.open({ waitTitle: true, storage: { voq_audio: '{"m":0.5,"s":0.6,"on":true}' } });
  assert.equal(await game.get(page, 'SND.ctx === null'), true, 'no context before a gesture');
  assert.match(await game.get(page, 'SND.music.src'), /\/assets\/music\.mp3$/);

  await game.press(page, 'KeyQ');
  await page.waitForFunction(() => SND.ctx && SND.ctx.state === 'running');
  assert.deepEqual(await game.get(page, `[SND.out.gain.value, SND.noiseBuf.numberOfChannels,
    SND.noiseBuf.length === SND.ctx.sampleRate, !!SND.musicGain, SND.musicGain && SND.musicGain.gain.value, SND.music.volume]`),
  [0.6000000238418579, 1, true, true, 0.5, 1]);

  // Every layer of every effect, scheduled straight through tone and noise so a refused value throws here.
  const refused = await page.evaluate(() => {
    const bad = [];
    for (const [name, layers] of Object.entries(SND.FX)) {
      for (const l of layers) {
        try {
          if (l[0] === 't') SND.tone(l[1], l[2], l[3], l[4], l[5], l[6]);
          else SND.noise(l[1], l[2], l[3], l[4], l[5], l[6], l[7]);
        } catch (e) { bad.push(name + ': ' + e.message); }
      }
    }
    SND.tone(300, 5, 0.1);
    SND.setRain(0.5);
    SND.setRain(0);
    return bad;
  });
  assert.deepEqual(refused, []);
  assert.equal(await game.get(page, '!!SND.rainGain && SND.rainLvl'), 0);
  noErrors(page);
});

test('a click on the page unlocks the sound once the menus are there', { skip: why, timeout: TEST_LIMIT }, async (t) => {
  const page = await game.open({ waitTitle: true });
  if (!(await game.get(page, 'typeof UI !== "undefined"'))) { t.skip('the menus are not built yet'); return; }
  assert.equal(await game.get(page, 'SND.ctx === null'), true);
  await page.mouse.click(640, 360);
  await page.waitForFunction(() => SND.ctx && SND.ctx.state === 'running');
  noErrors(page);
});

test('music volume 0 and the switch mute the element; settings are stored', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await game.open({ waitTitle: true });
  await game.press(page, 'KeyQ');
  await page.waitForFunction(() => SND.ctx && SND.musicGain);
  const state = () => game.get(page, '[SND.music.muted, SND.musicGain.gain.value]');
  await page.evaluate(() => SND.setMusicVol(0));
  assert.deepEqual(await state(), [true, 0]);
  await page.evaluate(() => { SND.setMusicVol(0.25); SND.setMusicOn(false); });
  assert.deepEqual(await state(), [true, 0]);
  await page.evaluate(() => SND.setMusicOn(true));
  assert.deepEqual(await state(), [false, 0.25]);
  assert.deepEqual(JSON.parse(await game.get(page, 'localStorage.getItem("voq_audio")')), { m: 0.25, s: 0.8, on: true });
});
