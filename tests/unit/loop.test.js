'use strict';
// The fixed-step loop: steps per display frame, the catch-up cap, error handling, and the boot.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { loadPage } = require('./harness');

const ENGINE = ['js/stages.js', 'js/game.js'];
const STEP = 1000 / 60;

async function booted(extra) {
  const page = loadPage({ scripts: ENGINE, images: {}, ...extra });
  await page.boot();
  return page;
}
// Black fills of the whole canvas: one per drawn frame.
const renders = (page) => page.ctx.calls.filter((c) => c.op === 'fillRect' && c.fill === '#000' && c.args[2] === 960 && c.args[3] === 540).length;

test('frames at 30 Hz run two steps each; at 144 Hz most run none but every one draws', async () => {
  const page = await booted();
  const t0 = page.now();
  for (let k = 1; k <= 30; k++) {
    const before = page.run('G.t');
    page.frameAt(t0 + (k * 1000) / 30);
    assert.equal(page.run('G.t') - before, 2, `frame ${k}`);
  }
  const t1 = page.now();
  const steps0 = page.run('G.t'), draws0 = renders(page);
  let empty = 0;
  for (let k = 1; k <= 144; k++) {
    const before = page.run('G.t');
    page.frameAt(t1 + (k * 1000) / 144);
    if (page.run('G.t') === before) empty++;
  }
  assert.ok(Math.abs(page.run('G.t') - steps0 - 60) <= 1, 'one second of 144 Hz frames makes 60 steps');
  assert.ok(empty > 72, `${empty} of 144 frames without a step`);
  assert.equal(renders(page) - draws0, 144);
});

test('a 2 s gap counts as 100 ms: five steps now, the sixth carried to the next frame', async () => {
  const page = await booted();
  page.frame(STEP);
  const before = page.run('G.t');
  page.frame(2000);
  assert.equal(page.run('G.t') - before, 5);
  assert.ok(page.run('G.alpha') > 0.999999);
  page.frame(1);
  assert.equal(page.run('G.t') - before, 6);
  page.frame(1);
  assert.equal(page.run('G.t') - before, 6);
});

test('the first frame after loading runs up to five steps', async () => {
  const page = loadPage({ scripts: ENGINE, images: {} });
  page.tick(3000); // pictures and the document take their time
  await page.boot();
  page.frame(1);
  assert.equal(page.run('G.t'), 5);
});

test('G.alpha is how far the clock is into the next step; G.speed scales the clock', async () => {
  const page = await booted();
  page.frame(STEP);
  page.frame(STEP / 4);
  assert.ok(Math.abs(page.run('G.alpha') - 0.25) < 1e-6);
  page.run('G.speed = 0');
  const t = page.run('G.t');
  page.frame(50);
  assert.equal(page.run('G.t'), t);
  assert.equal(page.run('G.alpha'), 0);
});

test('a throwing step drops the rest of the frame; only five errors reach the console', async () => {
  let calls = 0, failing = true;
  const Input = { update() { calls++; if (failing) throw new Error('step ' + calls); } };
  const page = await booted({ globals: { Input } });
  page.frame(STEP);
  calls = 0;
  page.frame(2000);
  assert.equal(calls, 1, 'the steps after the failing one are dropped');
  page.frame(1);
  assert.equal(calls, 1, 'and their time with them');
  page.frames(20, STEP);
  assert.equal(page.console.error.length, 5);
  assert.equal(page.rafCount(), 1, 'the loop goes on');
  failing = false;
  const t = page.run('G.t');
  page.frames(3, STEP);
  assert.equal(page.run('G.t') - t, 3);
  assert.equal(page.console.error.length, 5);
});

test('a throwing drawing is reported and the loop goes on', async () => {
  const RUN = { step() {}, render() { throw new Error('draw'); } };
  const page = await booted({ globals: { RUN } });
  page.run('G.mode = "runmenu"');
  page.frames(3, STEP);
  assert.equal(page.console.error.length, 3);
  assert.equal(page.rafCount(), 1);
});

test('each step counts G.t and dispatches on the mode', async (t) => {
  const log = [];
  const rec = (name) => (...a) => log.push([name, ...a]);
  const globals = {
    Input: { update: rec('Input.update') },
    SND: { setRain: rec('setRain') },
    UI: { tick: rec('UI.tick') },
    ANIM: { update: rec('ANIM.update') },
    RUN: { step: rec('RUN.step'), render: rec('RUN.render') },
  };
  const page = await booted({ globals });
  const cases = [
    ['title', ['Input.update', 'setRain', 'UI.tick', 'ANIM.update']],
    ['menu', ['Input.update', 'setRain', 'UI.tick', 'ANIM.update']],
    ['run', ['Input.update', 'setRain', 'RUN.step']],
    ['runmenu', ['Input.update', 'setRain', 'UI.tick']],
    ['card', ['Input.update', 'setRain', 'UI.tick']],
    ['paused', ['Input.update', 'setRain', 'UI.tick']],
    ['play', ['Input.update', 'setRain']],
  ];
  for (const [mode, want] of cases) {
    await t.test(mode, () => {
      page.run(`G.mode = ${JSON.stringify(mode)}`);
      const t0 = page.run('G.t');
      log.length = 0;
      page.run('GAME.dbg.step()');
      assert.equal(page.run('G.t'), t0 + 1);
      assert.deepEqual(log.map((e) => e[0]), want);
      assert.deepEqual(log[1], ['setRain', 0]);
    });
  }
  await t.test('rain sound follows the world rain only in play', () => {
    page.run('G.mode = "play"; WD.rain = { k: 0.6 }');
    log.length = 0;
    page.run('GAME.dbg.step()');
    assert.deepEqual(log[1], ['setRain', 0.6]);
    page.run('G.mode = "paused"');
    log.length = 0;
    page.run('GAME.dbg.step()');
    assert.deepEqual(log[1], ['setRain', 0]);
    page.run('WD.rain = null');
  });
  await t.test('the title animates the hospital backdrop with no particle list', () => {
    page.run('G.mode = "title"');
    log.length = 0;
    page.run('GAME.dbg.step()');
    const a = log.find((e) => e[0] === 'ANIM.update');
    assert.equal(a[1], 'hospital');
    assert.equal(a[3], null);
  });
  await t.test('drawing: the run in run modes, nothing over black in card and story', () => {
    for (const [mode, runs] of [['run', 1], ['runmenu', 1], ['card', 0], ['story', 0], ['play', 0]]) {
      page.run(`G.mode = ${JSON.stringify(mode)}`);
      log.length = 0;
      page.run('GAME.dbg.render()');
      assert.equal(log.filter((e) => e[0] === 'RUN.render').length, runs, mode);
    }
  });
});

test('boot: services in order, loading bar filled then removed, title shown, pictures that fail only warn', async () => {
  const log = [];
  const rec = (name) => () => log.push(name);
  const ATLAS = { images: ['assets/atlas0.png', 'assets/atlas1.png'], frames: {} };
  const globals = {
    ATLAS,
    LANG: { load: rec('LANG.load') },
    SND: { init: rec('SND.init'), setRain() {} },
    Input: { init: rec('Input.init'), update() {} },
    PFont: { clear: rec('PFont.clear') },
    COSTUME: { build: rec('COSTUME.build') },
    ANIM: { init: rec('ANIM.init'), update() {} },
    UI: { title: rec('UI.title'), tick() {} },
  };
  const images = { 'assets/atlas1.png': false, 'assets/bg_hell.jpg': false };
  for (const p of ['assets/atlas0.png', 'assets/bg_hospital.jpg', 'assets/bg_graveyard.jpg', 'assets/bg_funland_nohead.jpg', 'assets/bg_corridor.jpg',
    'assets/fg_arches.png', 'assets/hell_lava.png', 'assets/bg_hell_nodemon.jpg', 'assets/grave_grass.png', 'assets/anim_hosp_curtain.png',
    'assets/anim_hosp_glass.png', 'assets/anim_hell_falls.png', 'assets/anim_fun_wheel.png', 'assets/anim_fun_fire.png']) images[p] = { width: 4, height: 4 };
  const page = loadPage({ scripts: ENGINE, globals, images, readyState: 'loading', stages: 'all' });
  const bar = page.doc.querySelector('#loading .bar').firstElementChild;
  assert.equal(page.run('G.mode'), 'boot');
  await page.settle(30);
  assert.equal(page.run('G.mode'), 'boot', 'waits for the document');
  assert.equal(bar.style.width, '100%');
  assert.ok(page.el('loading'), 'loading bar still shown');
  page.setReady();
  await page.boot();
  assert.equal(page.el('loading'), null);
  assert.deepEqual(log.filter((n) => n !== 'PFont.clear'), ['LANG.load', 'SND.init', 'Input.init', 'ANIM.init', 'COSTUME.build', 'UI.title']);
  assert.ok(log.includes('PFont.clear'), 'the Persian font load clears the text cache');
  assert.deepEqual(page.doc.fonts.loads.map((l) => l[0]), ['700 20px Vazirmatn']);
  assert.deepEqual(page.logs('warn').sort(), ['missing assets/atlas1.png', 'missing assets/bg_hell.jpg']);
  assert.deepEqual(page.logs('error'), []);
  assert.equal(page.run('GAME.IMG["assets/bg_hell.jpg"]'), null);
  assert.equal(page.run('Object.keys(GAME.IMG).length'), 16);
  assert.equal(page.run('GAME.ATL[0] === GAME.IMG.atl0 && GAME.ATL[1] === null'), true);
  assert.equal(page.rafCount(), 1, 'the loop is started');
});

test('boot goes on when services are missing or throw', async () => {
  const boom = () => { throw new Error('broken service'); };
  const page = loadPage({ scripts: ENGINE, images: {}, globals: { SND: { init: boom }, COSTUME: { build: boom }, UI: { title: boom } } });
  await page.boot();
  assert.equal(page.el('loading'), null);
  assert.equal(page.console.error.length, 3);
  page.frames(2);
  assert.ok(page.run('G.t') > 0);
});

test('hiding the page pauses the music and the fight; showing resumes the music', async (t) => {
  const log = [];
  const rec = (name) => () => log.push(name);
  const globals = { SND: { pauseMusic: rec('pause'), resumeMusic: rec('resume'), setRain() {} }, UI: { pause: rec('UI.pause'), runPause: rec('UI.runPause'), tick() {}, title() {} } };
  const page = await booted({ globals });
  const cases = [
    ['play, fighting', 'G.mode = "play"; WD.clearT = -1', true, ['pause', 'UI.pause'], ['resume']],
    ['play, stage clear running', 'G.mode = "play"; WD.clearT = 12', true, ['pause'], ['resume']],
    ['endless run', 'G.mode = "run"', true, ['pause', 'UI.runPause'], ['resume']],
    ['title', 'G.mode = "title"', true, ['pause'], ['resume']],
    ['paused', 'G.mode = "paused"', true, ['pause'], []],
    ['run menu', 'G.mode = "runmenu"', true, ['pause'], []],
  ];
  for (const [name, setup, , hidden, shown] of cases) {
    await t.test(name, () => {
      page.run(setup);
      log.length = 0;
      page.setHidden(true);
      assert.deepEqual(log, hidden);
      log.length = 0;
      page.setHidden(false);
      assert.deepEqual(log, shown);
    });
  }
});

test('before the title only its own pictures are asked for, the ones the page head preloads; the stages follow in play order', async () => {
  const page = loadPage({ scripts: ENGINE, images: {}, readyState: 'loading', stages: 'all',
    globals: { ATLAS: { images: ['assets/atlas0.png', 'assets/atlas1.png'], frames: {} } } });
  await page.settle(30);
  assert.equal(page.run('G.mode'), 'boot');
  const title = page.val('GAME.dbg.titlePictures().map((p) => p[1])');
  assert.deepEqual([...page.pictures].sort(), [...title].sort(), 'nothing but the title before it');
  const html = fs.readFileSync(path.join(__dirname, '..', '..', 'game', 'index.html'), 'utf8');
  const preloaded = [...html.matchAll(/<link rel="preload" href="([^"]+)" as="image">/g)].map((m) => m[1]);
  assert.deepEqual(preloaded.sort(), [...title].sort(), 'the head preloads exactly the title pictures');
  page.setReady();
  await page.boot();
  const later = page.pictures.slice(title.length);
  const stageOf = (p) => page.val('STAGES').findIndex((st) => st.bg === p);
  const backdrops = later.filter((p) => stageOf(p) >= 0).map(stageOf);
  assert.deepEqual(backdrops, [...backdrops].sort((a, b) => a - b), 'stage backdrops in play order');
  assert.equal(page.run('GAME.allStagesReady()'), true);
});
