'use strict';
// A stage's loading share (the card's bar) counts the frames built from its pictures as well as the
// pictures: with every picture in and the frames still to make, the bar is not full.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');

const ENGINE = ['js/font.js', 'js/audio.js', 'js/input.js', 'js/stages.js', 'js/animdata.js', 'js/anim.js', 'js/game.js'];

test('the stage share rises with each piece of frames built and is full only when the stage is ready', async () => {
  // idle moments come only when the test lets one pass
  const idles = [];
  const page = loadPage({ scripts: ENGINE, images: {}, stages: 'all', globals: { requestIdleCallback: (fn) => idles.push(fn) } });
  const share = (i) => page.run(`GAME.stageProgress(${i})`);
  const ready = (i) => page.run(`GAME.stageReady(${i})`);
  const stage = page.run("STAGES.findIndex((s) => s.id === 'graveyard')");
  assert.ok(stage > 0);
  const shares = [];
  for (let round = 0; round < 400 && !ready(stage); round++) {
    await page.settle(1);
    // a picture settling between two looks only moves the share on; a build is one idle moment
    const now = share(stage);
    if (shares[shares.length - 1] !== now) shares.push(now);
    if (idles.length) idles.shift()({ didTimeout: false, timeRemaining: () => 50 });
  }
  assert.equal(ready(stage), true, 'the stage got ready');
  const whilePictures = shares.filter((s) => s < 1);
  assert.deepEqual(shares, [...shares].sort((a, b) => a - b), 'the share never goes back');
  assert.equal(shares[shares.length - 1], 1);
  // the graveyard builds its living backdrop and its grass after its pictures: two steps short of full
  const built = whilePictures.slice(-2);
  assert.equal(built.length, 2);
  assert.ok(built[0] < built[1] && built[1] < 1, `the last shares before ready: ${built}`);
});

test('a page told which stages to load after the title loads only those; another comes when its card asks', async () => {
  const page = loadPage({ scripts: ENGINE, images: {}, stages: ['hell'] });
  await page.boot();
  const index = (id) => page.run(`STAGES.findIndex((s) => s.id === '${id}')`);
  const ready = (id) => page.run(`GAME.stageReady(${index(id)})`);
  const backdrop = (id) => page.run(`STAGES[${index(id)}].bg`);
  assert.equal(page.run('GAME.loadedAfterTitle()'), true);
  assert.equal(ready('hell'), true);
  assert.equal(page.run('GAME.allStagesReady()'), false);
  for (const id of ['hospital', 'graveyard', 'funland', 'corridor']) assert.equal(ready(id), false, id);
  assert.ok(page.pictures.includes(backdrop('hell')));
  assert.ok(!page.pictures.includes(backdrop('funland')), 'no other stage asked for');
  page.run(`GAME.needStage(${index('funland')})`);
  for (let round = 0; round < 400 && !ready('funland'); round++) await page.settle(1);
  assert.equal(ready('funland'), true);
  assert.equal(ready('graveyard'), false, 'and only that one');
});
