'use strict';
// Menus in Chromium with real keys: the flow into a stage and its pause menu, stage select with
// locked stages, the two-column main menu as the browser lays it out, the hidden code, and a
// screenshot of every screen in English and in Persian.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, TEST_LIMIT } = require('./harness');

const why = available() || false;
let game = null;
test.before(async () => { if (!why) game = await startGame({ browserLife: 900 }); });
test.afterEach(async () => { if (game) await game.closePages(); });
test.after(async () => { if (game) await game.close(); });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const key = (page, code) => game.key(page, code);
// pictures the build does not make yet answer 404; anything else on the console is a fault
const noErrors = (page) => assert.deepEqual(game.messages(page).filter((m) => m.type === 'pageerror' ||
  (m.type === 'error' && !/Failed to load resource/.test(m.text))), []);
const selId = (page) => game.get(page, 'UI.nav.btns[UI.nav.sel] && UI.nav.btns[UI.nav.sel].id');
const save = (o) => JSON.stringify({ v: 5, ...o });

async function title(o = {}) {
  const page = await game.open({ waitTitle: true, ...o });
  await page.evaluate(() => document.fonts.ready);
  // the loop is stepping: a held key will be seen
  await page.waitForFunction(() => G.t > 10, null, { polling: 20 });
  return page;
}

test('title, START GAME, prologue, stage 1 card, play, pause, resume, RESTART STAGE', { skip: why, timeout: TEST_LIMIT }, async (t) => {
  const page = await title();
  if (!(await game.get(page, 'typeof GAME.newGame === "function"'))) {
    t.skip('the fight engine (GAME.newGame) is not in this build yet');
    return;
  }
  assert.equal(await selId(page), 'b-new');
  // the lines the story shows as it opens, read as its screen appears: the next line follows 1.8 s
  // later, which a busy machine can spend between two calls of the test
  await page.evaluate(() => {
    const ui = document.getElementById('ui');
    const seen = new MutationObserver(() => {
      if (!ui.querySelector('.story')) return;
      window.storyOpenedWith = ui.querySelectorAll('.story .line.on').length;
      seen.disconnect();
    });
    seen.observe(ui, { childList: true, subtree: true });
    // and each stage card's text as it appears: a card shows for CARD_MS only, which a busy machine
    // can spend between two calls of the test
    window.cardsSeen = [];
    const cards = new WeakSet();
    new MutationObserver(() => {
      const card = ui.querySelector('.card');
      if (!card || cards.has(card)) return;
      cards.add(card);
      window.cardsSeen.push(card.textContent);
    }).observe(ui, { childList: true, subtree: true });
  });
  await key(page, 'Enter');
  await game.waitMode(page, 'story');
  assert.equal(await game.get(page, 'window.storyOpenedWith'), 1);
  await key(page, 'KeyJ');
  assert.equal(await game.get(page, 'document.querySelectorAll("#ui .line.on").length'), 5);
  await key(page, 'KeyJ');
  await game.waitMode(page, 'play');
  assert.deepEqual((await game.get(page, 'window.cardsSeen')).map((t) => /STAGE 1\s*HOSPITAL/.test(t)), [true]);
  assert.equal(await game.get(page, 'G.si'), 0);
  await key(page, 'Escape');
  await game.waitMode(page, 'paused');
  assert.equal(await selId(page), 'b-res');
  await game.settled(page);
  await game.shot(page, 'ui-en-pause-in-stage');
  await key(page, 'Enter');
  await game.waitMode(page, 'play');
  await key(page, 'Escape');
  await game.waitMode(page, 'paused');
  for (let i = 0; i < 3; i++) await key(page, 'ArrowDown');
  assert.equal(await selId(page), 'b-retry');
  await key(page, 'Enter');
  // the stage again, through its card
  await page.waitForFunction(() => window.cardsSeen.length === 2 && G.mode === 'play', null, { polling: 20 });
  assert.match(await game.get(page, 'window.cardsSeen[1]'), /STAGE 1\s*HOSPITAL/);
  noErrors(page);
});

test('stage select with locked stages, by keys', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await title({ storage: { voq_save: save({ u: 2 }) } });
  assert.equal(await game.get(page, 'UI.nav.btns.map((b) => b.id).join()'), 'b-new,b-new2,b-sel,b-help,b-set,b-sup,b-fs');
  await key(page, 'ArrowDown');
  assert.equal(await selId(page), 'b-sel');
  await key(page, 'Enter');
  await game.waitMode(page, 'menu');
  const locked = await game.get(page, 'UI.nav.btns.map((b) => b.classList.contains("disabled"))');
  assert.deepEqual(locked, [false, false, true, true, true, false]);
  // a locked stage cannot be pointed at either
  assert.equal(await game.get(page, 'getComputedStyle(document.getElementById("b-st2")).pointerEvents'), 'none');
  await key(page, 'ArrowDown');
  await key(page, 'ArrowDown');
  assert.equal(await selId(page), 'b-st2');
  await key(page, 'Enter');
  await game.waitMode(page, 'menu');
  await key(page, 'Escape');
  await game.waitMode(page, 'title');
  noErrors(page);
});

test('the two-column main menu as Chromium lays it out', { skip: why, timeout: TEST_LIMIT }, async () => {
  // seven buttons: the endless run open, in the launcher window
  const page = await title({ storage: { voq_save: save({ u: 1, e: 1, es: 1 }) } });
  const boxes = await page.evaluate(() => UI.nav.btns.map((b) => { const r = b.getBoundingClientRect(); return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)]; }));
  assert.equal(boxes.length, 7);
  assert.ok(Math.abs(boxes[0][1] - boxes[1][1]) <= 2, 'two a row');
  assert.ok(boxes[0][0] < boxes[1][0]);
  assert.ok(Math.abs(boxes[6][0] - (boxes[4][0] + boxes[5][0]) / 2) <= 2, 'the last one centred');
  const path = [['ArrowDown', 'b-run'], ['ArrowDown', 'b-set'], ['ArrowDown', 'b-fs'], ['ArrowRight', 'b-fs'],
    ['ArrowDown', 'b-new'], ['ArrowLeft', 'b-new2'], ['ArrowUp', 'b-fs'], ['ArrowUp', 'b-set']];
  for (const [code, want] of path) {
    await key(page, code);
    assert.equal(await selId(page), want, code);
  }
  // six buttons in a low window: a grid too
  const low = await title({ viewport: { width: 900, height: 480 } });
  const n = await game.get(low, 'UI.nav.btns.length');
  assert.equal(n, 6);
  assert.equal(await game.get(low, 'getComputedStyle(document.querySelector(".tmenu")).display'), 'grid');
  await key(low, 'ArrowRight');
  assert.equal(await selId(low), 'b-new2');
  await game.shot(low, 'ui-en-title-low');
  // the buttons stay clickable over the logo's tap area in a very low window
  const tiny = await title({ viewport: { width: 600, height: 300 }, storage: { voq_lang: 'fa', voq_save: save({ u: 2, e: 1, es: 1 }) } });
  const hit = await tiny.evaluate(() => UI.nav.btns.every((b) => {
    const r = b.getBoundingClientRect();
    return document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2).closest('.btn') === b;
  }));
  assert.equal(hit, true);
  await game.shot(tiny, 'ui-fa-title-tiny');
  noErrors(page);
});

test('the hidden code typed on the title opens the gold ENDLESS RUN', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await title();
  for (const code of ['ArrowLeft', 'ArrowDown', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'ArrowUp']) await key(page, code);
  assert.equal(await game.get(page, 'G.endless'), 1);
  assert.equal(await game.get(page, 'document.getElementById("b-run").classList.contains("gold")'), true);
  assert.equal(await game.get(page, 'JSON.parse(localStorage.voq_save).e'), 1);
  await game.shot(page, 'ui-en-title-gold');
  for (const code of ['ArrowLeft', 'ArrowDown', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'ArrowUp']) await key(page, code);
  assert.equal(await game.get(page, 'document.getElementById("toast").textContent'), 'ENDLESS RUN IS ALREADY OPEN');
  noErrors(page);
});

// Every screen, opened the way the engine and the menus open it; each shot is looked at by hand.
const SCREENS = [
  ['title', () => UI.title()],
  ['select', () => UI.select()],
  ['story', () => { UI.story(STORY.prologue, () => {}); const s = document.querySelector('#ui .screen'); s.click(); }],
  ['card', () => UI.stageCard(1, () => {})],
  ['pause', () => { G.mode = 'play'; UI.pause(); }],
  ['continue', () => { G.mode = 'over'; G.credits = 3; G.score = 4200; UI.gameOver(); }],
  ['gameover', () => { G.mode = 'over'; G.credits = 0; G.score = 4200; UI.gameOver(); }],
  ['gameover-final', () => { G.mode = 'over'; UI.gameOverFinal(); }],
  ['clear', () => { G.mode = 'play'; G.si = 2; G.score = 3000; UI.stageClear(); }],
  ['runmenu', () => UI.runMenu(UI.title)],
  ['runpause', () => { G.mode = 'run'; UI.runPause(); }],
  ['runover', () => { G.mode = 'runmenu'; UI.runOver({ dist: 412, coins: 9, score: 5230, newBest: true, speed: 'fast' }); }],
];

for (const lang of ['en', 'fa']) {
  test(`a screenshot of every screen in ${lang === 'en' ? 'English' : 'Persian'}`, { skip: why, timeout: TEST_LIMIT }, async () => {
    const page = await title({ storage: { voq_lang: lang, voq_save: save({ u: 3, b: 15000, e: 1, es: 1, rb: { fast: 900 } }) } });
    await page.evaluate(() => document.fonts.load('700 20px Vazirmatn'));
    for (const [name, open] of SCREENS) {
      await page.evaluate(open);
      await game.settled(page);
      const overflow = await page.evaluate(() => {
        const ui = document.getElementById('ui').getBoundingClientRect();
        return [...document.querySelectorAll('#ui .btn, #ui .card, #ui .panel')].filter((e) => {
          const r = e.getBoundingClientRect();
          return r.width > 0 && (r.left < ui.left - 1 || r.right > ui.right + 1 || r.top < ui.top - 1 || r.bottom > ui.bottom + 1);
        }).map((e) => e.id || e.className);
      });
      assert.deepEqual(overflow, [], `${name}: everything inside the game`);
      await game.shot(page, `ui-${lang}-${name}`);
    }
    noErrors(page);
  });
}

// Real keys and pointer clicks in random order on whatever screen is up; the engine's calls into
// the menus (pause, lost, cleared) come when a stage is being played.
test('fuzz with real keys and clicks: no error, and the main menu is always reachable', { skip: why, timeout: TEST_LIMIT }, async () => {
  // every stage and the run are in its reach
  const page = await title({ stages: 'all', storage: { voq_save: save({ u: 5, e: 1, es: 1 }) } });
  let seed = 7;
  const r = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
  const pick = (a) => a[Math.floor(r() * a.length)];
  const KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Enter', 'Space', 'KeyJ', 'KeyK', 'Escape', 'Backspace', 'KeyX', 'KeyL'];
  const wayBack = () => page.evaluate(async () => {
    const wait = (ms) => new Promise((res) => setTimeout(res, ms));
    for (let k = 0; k < 60; k++) {
      if (G.mode === 'title') return 'title';
      const b = ['b-main', 'b-back', 'b-res'].map((id) => document.getElementById(id)).find(Boolean);
      const done = document.querySelector('#tedit [data-op="done"]');
      if (G.mode === 'play') UI.pause();
      // a run waiting for its first press stays in "run" until paused, as a player would
      else if (G.mode === 'run') UI.runPause();
      else if (done) done.click();
      else if (b) b.click();
      else if (UI.nav.onAny) { document.querySelector('#ui .screen').click(); await wait(50); }
      else await wait(800);
    }
    return G.mode + ' ' + document.getElementById('ui').textContent;
  });
  for (let i = 0; i < 360; i++) {
    const a = r();
    if (a < 0.6) await game.press(page, pick(KEYS), 40);
    else if (a < 0.8) {
      const box = await page.evaluate(() => {
        const b = UI.nav.btns[Math.floor(Math.random() * UI.nav.btns.length)];
        const e = b ? b.getBoundingClientRect() : { x: 200, y: 200, width: 10, height: 10 };
        return [e.x + e.width / 2, e.y + e.height / 2];
      });
      await page.mouse.click(box[0], box[1]);
    } else if (a < 0.9) {
      await page.evaluate((e) => {
        if (G.mode !== 'play') return;
        if (e < 0.33) UI.pause();
        else if (e < 0.66) { G.mode = 'over'; UI.gameOver(); } else UI.stageClear();
      }, r());
    } else await sleep(Math.floor(r() * 1500));
    if (i % 90 === 89) assert.equal(await wayBack(), 'title', `step ${i}`);
  }
  noErrors(page);
});
