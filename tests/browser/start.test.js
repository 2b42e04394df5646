'use strict';
// Start-up: the title comes before the stages' pictures, a stage card waits for what its stage
// lacks, and a picture or a track that cannot be fetched costs only itself.
const test = require('node:test');
const assert = require('node:assert');
const { startGame, LIMIT } = require('./harness');

let game;
test.before(async () => { game = await startGame(); });
test.after(async () => { if (game) await game.close(); });

const FUNLAND = 3;
const FUNLAND_BG = '**/assets/bg_funland_nohead.jpg';
const errors = (page) => game.messages(page).filter((m) => m.type === 'pageerror' || m.type === 'error');

test('a stage card waits, with a loading bar, for a backdrop still on its way; then the stage plays with it', async () => {
  let release;
  const held = new Promise((r) => { release = r; });
  const page = await game.open({
    stages: 'all',
    routes: [[FUNLAND_BG, async (route) => { await held; await route.continue(); }]],
  });
  // the title does not wait for the later stages
  await page.waitForFunction(() => window.G && G.mode === 'title', null, { polling: 20 });
  assert.equal(await game.get(page, 'GAME.stageReady(3)'), false);
  await page.evaluate((i) => GAME.newGame(i), FUNLAND);
  // past the card's own time the card stays, and its bar shows
  await page.waitForSelector('.card .cardload', { timeout: LIMIT });
  assert.equal(await game.get(page, 'G.mode'), 'card');
  await game.shot(page, 'start-card-waiting');
  release();
  await game.waitMode(page, 'play');
  assert.equal(await game.get(page, 'G.si'), FUNLAND);
  assert.equal(await game.get(page, '!!(WD.bg && WD.bg.width)'), true, 'the stage starts with its backdrop');
  assert.deepEqual(errors(page), []);
  await page.context().close();
});

test('a picture that fails only leaves its piece out, and a track that cannot be fetched leaves the game silent, not stuck', async () => {
  const page = await game.open({
    stages: 'all',
    routes: [
      [FUNLAND_BG, (route) => route.abort()],
      ['**/assets/music*.mp3', (route) => route.abort()],
    ],
  });
  await game.waitMode(page, 'title');
  assert.equal(await game.get(page, 'GAME.IMG["assets/bg_funland_nohead.jpg"]'), null);
  assert.ok(game.messages(page).some((m) => m.type === 'warning' && /missing .*bg_funland_nohead\.jpg/.test(m.text)));
  // a key press is the gesture that starts the music; the track fails and the menus go on
  await game.key(page, 'Enter');
  await page.evaluate((i) => GAME.newGame(i), FUNLAND);
  await game.waitMode(page, 'play');
  assert.equal(await game.get(page, 'WD.bg'), null);
  await game.drawn(page);
  assert.deepEqual(game.messages(page).filter((m) => m.type === 'pageerror'), []);
  await page.context().close();
});
