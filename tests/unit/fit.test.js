'use strict';
// Screen fit: the game's box, the glow around it, and what triggers a refit.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');

const ENGINE = ['js/stages.js', 'js/game.js'];

async function booted(extra) {
  let layouts = 0;
  const Input = { update() {}, layoutTouch() { layouts++; } };
  const page = loadPage({ scripts: ENGINE, images: {}, ...extra, globals: { Input, ...(extra && extra.globals) } });
  await page.boot();
  page.layouts = () => layouts;
  return page;
}
const box = (page) => [page.el('stage').style.width, page.el('stage').style.height];
const glow = (page) => page.el('amb').classList.contains('on');

test('the game fills the window at 16:9; the glow shows only where there is room on a computer', async (t) => {
  const cases = [
    { name: '16:9 window, no insets', w: 1280, h: 720, box: ['1280px', '720px'], glow: false },
    { name: '4:3 computer window', w: 1024, h: 768, box: ['1024px', '576px'], glow: true },
    { name: '4:3 touch device', w: 1024, h: 768, touch: true, box: ['1024px', '576px'], glow: false },
    { name: '4:3 with the touchdev class only', w: 1024, h: 768, touchdev: true, box: ['1024px', '576px'], glow: false },
    { name: '16 px to spare is not room', w: 976, h: 540, box: ['960px', '540px'], glow: false },
    { name: '17 px to spare is room', w: 977, h: 540, box: ['960px', '540px'], glow: true },
    { name: 'notch insets shrink the game', w: 1280, h: 720, pad: [44, 44, 0, 20], box: ['1192px', '670px'], glow: true },
    { name: 'odd sizes round down', w: 1000, h: 1000, box: ['1000px', '562px'], glow: true },
    { name: 'a tiny window keeps a minimum scale', w: 10, h: 10, box: ['48px', '27px'], glow: false },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = await booted({ width: c.w, height: c.h, pad: c.pad, touch: c.touch });
      if (c.touchdev) {
        page.doc.body.classList.add('touchdev');
        page.resize(c.w, c.h + 1);
        page.resize(c.w, c.h);
      }
      assert.deepEqual(box(page), c.box);
      assert.equal(glow(page), c.glow);
    });
  }
});

test('an empty wrap box falls back to the window size', async () => {
  const page = await booted({ width: 1024, height: 768 });
  page.el('wrap').box = null;
  page.win.innerWidth = 1920;
  page.win.innerHeight = 1080;
  page.fire('window', 'resize');
  assert.deepEqual(box(page), ['1920px', '1080px']);
  assert.equal(glow(page), false);
});

test('the glow is drawn when it turns on and then every fourth frame', async () => {
  const page = await booted({ width: 1280, height: 720 });
  const amb = page.el('amb').getContext('2d');
  const draws = () => amb.ops('drawImage').length;
  page.frames(8);
  assert.equal(draws(), 0, 'no glow at 16:9');
  page.resize(1024, 768);
  assert.equal(draws(), 1, 'drawn at once when it turns on');
  const d = amb.ops('drawImage')[0];
  assert.equal(d.args[0], page.el('c'));
  assert.deepEqual(d.args.slice(1), [0, 0, 960, 540, 0, 0, 80, 45]);
  assert.equal(d.smooth, true);
  assert.equal(amb.imageSmoothingQuality, 'medium');
  page.frames(12);
  assert.equal(draws(), 4);
  page.resize(1280, 720);
  assert.equal(glow(page), false);
  page.frames(12);
  assert.equal(draws(), 4, 'not redrawn once off');
});

test('refit triggers: resize fits only; viewport, turns, full screen and the poll also lay out touch', async (t) => {
  const page = await booted({ width: 1280, height: 720 });
  const counted = (fn) => { const n = page.layouts(); fn(); return page.layouts() - n; };
  await t.test('window resize: fit only', () => {
    assert.equal(counted(() => page.resize(1024, 768)), 0);
    assert.deepEqual(box(page), ['1024px', '576px']);
  });
  await t.test('visual viewport resize', () => {
    assert.equal(counted(() => page.fire('viewport', 'resize')), 1);
  });
  await t.test('orientation change: at once and after 120, 400 and 900 ms', () => {
    assert.equal(counted(() => page.fire('window', 'orientationchange')), 1);
    assert.equal(counted(() => page.tick(119)), 0);
    assert.equal(counted(() => page.tick(1)), 1);
    assert.equal(counted(() => page.tick(280)), 1);
    assert.equal(counted(() => page.tick(500)), 1);
    assert.equal(counted(() => page.tick(2000)), 0);
  });
  await t.test('full-screen change: at once and after 250 ms', () => {
    assert.equal(counted(() => page.fire('document', 'fullscreenchange')), 1);
    assert.equal(counted(() => page.tick(250)), 1);
    assert.equal(counted(() => page.tick(1000)), 0);
  });
  await t.test('the 500 ms poll refits only when the numbers change', () => {
    assert.equal(counted(() => page.tick(1500)), 0);
    page.el('wrap').box = { w: 800, h: 1280, pad: [0, 0, 0, 0] }; // a turn the phone never reported
    assert.equal(counted(() => page.tick(500)), 1);
    assert.deepEqual(box(page), ['800px', '450px']);
    page.el('wrap').box.pad = [0, 0, 30, 0];
    assert.equal(counted(() => page.tick(500)), 1, 'an inset change counts too');
    assert.equal(counted(() => page.tick(1500)), 0);
  });
});

test('the glow is drawn soft and toned only when the page style does not filter it', async () => {
  const page = await booted({ width: 1280, height: 720 });
  const amb = page.el('amb');
  amb.box = { w: 1188, h: 891 };
  page.resize(1024, 768);
  const a = amb.getContext('2d');
  assert.equal(a.filter, 'blur(1.48px) brightness(0.78) saturate(1.45)', '22 page pixels of blur at this size');
  amb.style.filter = 'blur(22px) brightness(.78) saturate(1.45)';
  page.resize(1000, 768);
  page.frames(4);
  assert.equal(a.filter, 'none', 'never filtered twice');
});
