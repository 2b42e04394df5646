'use strict';
// The page served by the real launcher, booting in Chromium.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { startGame, available, BUILD, TEST_LIMIT } = require('./harness');

const SCRIPTS = ['js/lang.js', 'js/bridge.js', 'js/atlas.js', 'js/font.js', 'js/audio.js', 'js/input.js', 'js/stages.js',
  'js/animdata.js', 'js/anim.js', 'js/costume_masks.js', 'js/costume.js', 'js/game.js', 'js/runner.js', 'js/ui.js'];
// the first global each script publishes
const PUBLISHES = { 'js/lang.js': 'LANG', 'js/bridge.js': 'VOQ_EXE', 'js/atlas.js': 'ATLAS', 'js/font.js': 'PFont', 'js/audio.js': 'SND',
  'js/input.js': 'Input', 'js/stages.js': 'STAGES', 'js/animdata.js': 'ANIMDATA', 'js/anim.js': 'ANIM',
  'js/costume_masks.js': 'COSTUME_MASKS', 'js/costume.js': 'COSTUME', 'js/game.js': 'GAME', 'js/runner.js': 'RUN', 'js/ui.js': 'UI' };
const PICTURES = ['assets/atlas0.png', 'assets/atlas1.png', 'assets/bg_hospital.jpg', 'assets/bg_graveyard.jpg', 'assets/bg_hell.jpg',
  'assets/bg_funland_nohead.jpg', 'assets/bg_corridor.jpg', 'assets/fg_arches.png', 'assets/hell_lava.png', 'assets/bg_hell_nodemon.jpg',
  'assets/grave_grass.png', 'assets/anim_hosp_curtain.png', 'assets/anim_hosp_glass.png', 'assets/anim_hell_falls.png',
  'assets/anim_fun_wheel.png', 'assets/anim_fun_fire.png'];
const inTree = (rel) => fs.existsSync(path.join(BUILD, 'game', rel));

// Runs before the page's scripts: notes when each global is first set, every heartbeat, and the loading bar.
function watch(names) {
  const w = window;
  w.__voq = { order: [], pings: [], bridgeAt: null, barWidths: [], loadingShown: null };
  // the engine publishes GAME just before its boot starts: the loading bar must be up then
  const atEngine = () => {
    const l = document.getElementById('loading');
    w.__voq.loadingShown = !!l && l.offsetWidth > 0 && getComputedStyle(l).display !== 'none';
    const bar = l && l.querySelector('.bar > *');
    if (bar) {
      w.__voq.barWidths.push(bar.style.width);
      new MutationObserver(() => w.__voq.barWidths.push(bar.style.width)).observe(bar, { attributes: true, attributeFilter: ['style'] });
    }
  };
  for (const name of names) {
    Object.defineProperty(w, name, {
      configurable: true,
      set(v) {
        w.__voq.order.push(name);
        if (name === 'VOQ_EXE') w.__voq.bridgeAt = performance.now();
        if (name === 'GAME') atEngine();
        Object.defineProperty(w, name, { value: v, writable: true, configurable: true, enumerable: true });
      },
    });
  }
  const realFetch = w.fetch.bind(w);
  w.fetch = (url, o) => {
    if (String(url).includes('/__ping')) w.__voq.pings.push({ at: performance.now(), cache: o && o.cache });
    return realFetch(url, o);
  };
}

const why = available() || false;
let game = null;
test.before(async () => { if (!why) game = await startGame(); });
test.after(async () => { if (game) await game.close(); });

test('the launcher window address is the local game server', { skip: why }, () => {
  assert.match(game.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
});

test('boot: scripts in order, loading bar shown then removed, title, heartbeat, missing pictures only warned', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await game.open({ init: `(${watch})(${JSON.stringify(Object.values(PUBLISHES))})` });
  const answers = [];
  page.on('response', (r) => { if (r.url().endsWith('/__ping')) answers.push(r.status()); });
  await game.waitMode(page, 'title');

  // the page lists the fourteen scripts in their order
  const listed = await page.evaluate(() => [...document.scripts].map((s) => (s.src ? new URL(s.src).pathname.slice(1) : 'inline')));
  assert.deepEqual(listed, SCRIPTS);
  // every script the tree has ran, in that order
  const ran = await game.get(page, '__voq.order');
  const expected = SCRIPTS.filter((s) => inTree(s)).map((s) => PUBLISHES[s]);
  assert.deepEqual(ran, expected);

  const v = await game.get(page, '__voq');
  assert.equal(v.loadingShown, true, 'the loading bar shows while loading');
  assert.equal(v.barWidths[v.barWidths.length - 1], '100%');
  assert.ok(v.barWidths.length >= 2, 'the bar grows as pictures settle');
  assert.equal(await page.evaluate(() => document.getElementById('loading')), null);

  // one "missing" warning per picture the tree lacks, and no errors
  const msgs = game.messages(page).filter((m) => !/^Failed to load resource/.test(m.text));
  // (the atlas pages are asked for only once the atlas script names them)
  const asked = PICTURES.filter((p) => inTree('js/atlas.js') || !p.includes('atlas'));
  const missing = asked.filter((p) => !inTree(p)).map((p) => 'missing ' + p).sort();
  assert.deepEqual(msgs.filter((m) => m.type === 'warning' && /^missing/.test(m.text)).map((m) => m.text).sort(), missing);
  assert.deepEqual(msgs.filter((m) => m.type === 'error' || m.type === 'pageerror'), []);

  // the loop runs
  const t0 = await game.get(page, 'G.t');
  await page.waitForFunction((t) => window.G.t > t + 10, t0);

  // heartbeat: first 2 s after the bridge ran, then every 2 s, never cached. The n-th ping is never
  // before its time (n x 2 s after the bridge); a busy page may run one late, which shortens the gap
  // to the next, so lateness is only held within the launcher's patience (9 s without a ping).
  await page.waitForFunction(() => window.__voq.pings.length >= 3);
  const { pings, bridgeAt } = await game.get(page, '__voq');
  for (let i = 0; i < 3; i++) {
    const due = 2000 * (i + 1), at = pings[i].at - bridgeAt;
    assert.ok(at >= due - 5, `ping ${i + 1} after ${at} ms, due at ${due} ms`);
    const gap = pings[i].at - (i ? pings[i - 1].at : bridgeAt);
    assert.ok(gap < 4000, `ping ${i + 1} came ${gap} ms after the one before`);
  }
  assert.ok(pings.every((p) => p.cache === 'no-store'));
  assert.ok(answers.length >= 2 && answers.every((s) => s === 204), `the launcher answers the pings: ${answers}`);
  await page.context().close();
});

test('the game box fits the window; the glow shows only with room around it', { skip: why, timeout: TEST_LIMIT }, async () => {
  for (const [viewport, box, glow] of [[{ width: 1280, height: 720 }, [1280, 720], false], [{ width: 1024, height: 768 }, [1024, 576], true]]) {
    const page = await game.open({ viewport, waitTitle: true });
    const r = await page.evaluate(() => {
      const s = document.getElementById('stage').getBoundingClientRect();
      const c = document.getElementById('c').getBoundingClientRect();
      return { stage: [s.width, s.height], canvas: [c.width, c.height], glow: document.getElementById('amb').classList.contains('on') };
    });
    assert.deepEqual(r.stage, box);
    assert.deepEqual(r.canvas, box, 'the canvas fills the box');
    assert.equal(r.glow, glow);
    await page.setViewportSize({ width: 1280, height: 720 });
    await page.waitForFunction(() => !document.getElementById('amb').classList.contains('on') && document.getElementById('stage').style.width === '1280px');
    await page.context().close();
  }
});
