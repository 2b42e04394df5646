'use strict';
// The page shell in Chromium: its fonts, the Persian look and the style rules the scripts rely on.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available } = require('./harness');

const why = available();
let game;
test.before(async () => { if (!why) game = await startGame(); });
test.after(async () => { if (game) await game.close(); });

// One page for every case: each starts in English with no menus up, at its window size, with the
// game box fitted to it and both fonts loaded.
async function openPage(o = {}) {
  const page = await game.shared();
  await page.setViewportSize(o.viewport || { width: 1280, height: 720 });
  await page.evaluate(() => {
    LANG.set('en');
    document.body.classList.remove('touchdev');
    UI.clearUI();
  });
  await game.fitted(page);
  await page.evaluate(() => Promise.all([document.fonts.load('20px VOQPixel'), document.fonts.load('700 20px Vazirmatn')]));
  return page;
}

test('the manifest and the page head as served', { skip: why || false }, async () => {
  const page = await openPage();
  const got = await page.evaluate(async () => {
    const r = await fetch('manifest.webmanifest', { cache: 'no-store' });
    const meta = (sel) => { const m = document.querySelector(sel); return m && m.getAttribute('content'); };
    return {
      status: r.status,
      manifest: await r.json(),
      lang: document.documentElement.lang,
      title: document.title,
      viewport: meta('meta[name=viewport]'),
      ids: ['wrap', 'amb', 'stage', 'c', 'ui', 'touch', 'rotate'].filter((id) => !document.getElementById(id)),
      links: ['manifest', 'icon', 'apple-touch-icon'].map((rel) => document.querySelector(`link[rel="${rel}"]`).getAttribute('href')),
    };
  });
  assert.equal(got.status, 200);
  assert.deepEqual(got.manifest, {
    name: 'VOQ The Game', short_name: 'VOQ', description: "A beat 'em up based on the VOQ music video.",
    start_url: './', scope: './', display: 'standalone', orientation: 'landscape',
    background_color: '#000000', theme_color: '#000000',
    icons: [{ src: 'icons/icon-192.png', sizes: '192x192', type: 'image/png' },
      { src: 'icons/icon-512.png', sizes: '512x512', type: 'image/png' }],
  });
  assert.equal(got.lang, 'en');
  assert.equal(got.title, 'VOQ The Game');
  assert.equal(got.viewport, 'width=device-width,initial-scale=1,maximum-scale=1,user-scalable=no,viewport-fit=cover');
  assert.deepEqual(got.ids, []);
  assert.deepEqual(got.links, ['manifest.webmanifest', 'icon.png', 'icons/apple-touch-icon.png']);
});

test('VOQPixel draws the same letters as the canvas pixel font', { skip: why || false }, async () => {
  const page = await openPage();
  const got = await page.evaluate(() => {
    const text = 'VOQ 2026 $#%?';
    const S = 10;                               // 100 font units = 10 px at 100 px
    const w = PFont.width(text, S), h = 7 * S;
    const mask = (paint) => {
      const c = document.createElement('canvas');
      c.width = w + 20; c.height = h + 20;
      const g = c.getContext('2d');
      paint(g);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const a = [];
      for (let i = 3; i < d.length; i += 4) a.push(d[i] > 127 ? 1 : 0);
      return a;
    };
    const fromFont = (t) => mask((g) => { g.font = '100px VOQPixel'; g.fillStyle = '#fff'; g.textBaseline = 'alphabetic'; g.fillText(t, 10, 10 + h); });
    const fromPFont = mask((g) => PFont.draw(g, text, 10, 10, S, '#fff', 'left', null));
    const a = fromFont(text), lower = fromFont(text.toLowerCase());
    let diff = 0, lowerDiff = 0, ink = 0;
    for (let i = 0; i < a.length; i++) { diff += a[i] !== fromPFont[i]; lowerDiff += a[i] !== lower[i]; ink += fromPFont[i]; }
    const g = document.createElement('canvas').getContext('2d');
    g.font = '100px VOQPixel';
    const body = getComputedStyle(document.body);
    return {
      loaded: document.fonts.check('100px VOQPixel'), diff, lowerDiff, ink,
      advance: g.measureText('ABC').width, family: body.fontFamily, transform: body.textTransform,
    };
  });
  assert.ok(got.loaded, 'VOQPixel loaded');
  assert.ok(got.ink > 1000);
  assert.ok(got.diff <= got.ink * 0.01, `font and canvas glyphs differ in ${got.diff} of ${got.ink} pixels`);
  assert.equal(got.lowerDiff, 0, 'lower case uses the capitals');
  assert.equal(Math.round(got.advance), 180);
  assert.match(got.family, /^VOQPixel/);
  assert.equal(got.transform, 'uppercase');
});

test('Persian: Vazirmatn on the canvas and in the menus; key caps and nolang stay pixel font', { skip: why || false }, async () => {
  const page = await openPage();
  const got = await page.evaluate(() => {
    const text = 'سلام دنیا';
    const g = document.createElement('canvas').getContext('2d');
    const width = (font) => { g.font = font; return Math.ceil(g.measureText(text).width); };
    LANG.set('fa');
    const ui = document.getElementById('ui');
    ui.innerHTML = '<div class="screen"><div class="menu"><button class="btn">BACK</button></div>' +
      '<kbd>UP</kbd><div class="nolang">STAGE 1</div><button class="btn key">SPACE</button></div>';
    LANG.dom(ui);
    const cs = (sel) => getComputedStyle(ui.querySelector(sel));
    const out = {
      vazir: document.fonts.check('700 19px Vazirmatn'),
      pfont: PFont.width(text, 2), measured: width('700 19px Vazirmatn'), fallback: width('700 19px Tahoma, sans-serif'),
      ui: getComputedStyle(ui).fontFamily, rotate: getComputedStyle(document.getElementById('rotate')).fontFamily,
      screenDir: cs('.screen').direction, btn: [cs('.menu .btn').fontWeight, cs('.menu .btn').letterSpacing, ui.querySelector('.menu .btn').textContent],
      kbd: [cs('kbd').direction, cs('kbd').fontFamily, ui.querySelector('kbd').textContent],
      key: [cs('.btn.key').direction, cs('.btn.key').fontFamily],
      nolang: [cs('.nolang').direction, cs('.nolang').fontFamily, ui.querySelector('.nolang').textContent],
      label: document.querySelector('#loading > div') ? document.querySelector('#loading > div').textContent : T('LOADING...'),
    };
    LANG.set('en');
    out.uiEn = getComputedStyle(ui).fontFamily;
    out.screenDirEn = cs('.screen').direction;
    ui.innerHTML = '';
    return out;
  });
  assert.ok(got.vazir, 'Vazirmatn loaded');
  assert.equal(got.pfont, got.measured);
  assert.notEqual(got.measured, got.fallback, 'measured with Vazirmatn, not the stand-in');
  assert.match(got.ui, /^Vazirmatn/);
  assert.match(got.rotate, /^Vazirmatn/);
  assert.equal(got.screenDir, 'rtl');
  assert.deepEqual(got.btn, ['700', 'normal', 'برگرد']);
  assert.equal(got.kbd[0], 'ltr');
  assert.match(got.kbd[1], /^VOQPixel/);
  assert.equal(got.kbd[2], 'UP');
  assert.equal(got.key[0], 'ltr');
  assert.match(got.key[1], /^VOQPixel/);
  assert.equal(got.nolang[0], 'ltr');
  assert.match(got.nolang[1], /^VOQPixel/);
  assert.equal(got.nolang[2], 'STAGE 1');
  assert.match(got.label, /[\u0600-\u06FF]/);
  assert.match(got.uiEn, /^VOQPixel/);
  assert.equal(got.screenDirEn, 'ltr');
});

test('touch layer classes show the right controls', { skip: why || false }, async () => {
  const page = await openPage();
  const cases = [
    // classes on #touch -> controls shown
    ['', []],
    ['on', ['zone', 'special', 'blade', 'crouch', 'jump', 'attack', 'start']],
    ['on run', ['attack', 'start', 'rz:crouch', 'rz:jump', 'rh']],
    ['on run wait', ['attack', 'start', 'rz:crouch', 'rz:jump', 'rg']],
    ['on run dino', ['start', 'rz:crouch', 'rz:jump', 'rh']],
    ['on pad', ['start']],
    ['on edit', ['zone', 'stick', 'special', 'blade', 'crouch', 'jump', 'attack', 'start']],
  ];
  for (const [cls, want] of cases) {
    const shown = await page.evaluate((c) => {
      const t = document.getElementById('touch');
      t.className = c;
      const vis = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
      const out = [];
      if (vis(t.querySelector('.zone'))) out.push('zone');
      if (vis(t.querySelector('.stick'))) out.push('stick');
      for (const b of t.querySelectorAll('.tb')) if (vis(b)) out.push(b.dataset.b);
      for (const r of t.querySelectorAll('.rz')) if (vis(r)) out.push('rz:' + r.dataset.r);
      if ([...t.querySelectorAll('.rh')].some(vis)) out.push('rh');
      if ([...t.querySelectorAll('.rg')].some(vis)) out.push('rg');
      t.className = '';
      return out;
    }, cls);
    assert.deepEqual(shown.sort(), want.slice().sort(), `#touch.${cls}`);
  }
  const looks = await page.evaluate(() => {
    const t = document.getElementById('touch');
    t.className = 'on';
    t.style.setProperty('--op', '0.5');
    const b = t.querySelector('.tb[data-b=jump]'), s = t.querySelector('.stick');
    const before = getComputedStyle(b).transform;
    b.classList.add('on');
    s.classList.add('show');
    const out = { op: getComputedStyle(b).opacity, stickOp: getComputedStyle(s).opacity, pressed: getComputedStyle(b).transform, before,
      pauseRadius: getComputedStyle(t.querySelector('.tb.pause')).borderTopLeftRadius, label: t.querySelector('.tb[data-b=blade]').getAttribute('aria-label') };
    b.classList.remove('on'); s.classList.remove('show'); t.className = ''; t.style.removeProperty('--op');
    return out;
  });
  assert.equal(looks.op, '0.5');
  assert.equal(looks.stickOp, '0.5');
  assert.equal(looks.before, 'none');
  assert.match(looks.pressed, /^matrix\(0\.94, 0, 0, 0\.94/);
  assert.equal(looks.pauseRadius, '10px');
  assert.equal(looks.label, 'throw blade');
});

test('the turn-your-phone notice: portrait touch devices only', { skip: why || false }, async () => {
  const page = await openPage({ viewport: { width: 390, height: 844 } });
  const shown = () => page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display !== 'none');
  await page.evaluate(() => document.body.classList.remove('touchdev'));
  assert.equal(await shown(), false, 'portrait, no touch device');
  await page.evaluate(() => document.body.classList.add('touchdev'));
  assert.equal(await shown(), true, 'portrait touch device');
  await page.setViewportSize({ width: 844, height: 390 });
  assert.equal(await shown(), false, 'turned sideways');
});

test('the main menu grid: two columns with "two" or on low windows, a lone last button centred', { skip: why || false }, async () => {
  const page = await openPage();
  const layout = () => page.evaluate(() => {
    const ui = document.getElementById('ui');
    const run = (cls, n) => {
      ui.innerHTML = `<div class="screen"><div class="menu tmenu ${cls}">` +
        Array.from({ length: n }, (_, i) => `<button class="btn">BUTTON NUMBER ${i}</button>`).join('') + '</div></div>';
      const m = ui.querySelector('.menu');
      const r = [...m.children].map((b) => b.getBoundingClientRect());
      const mid = m.getBoundingClientRect();
      return { display: getComputedStyle(m).display, lastCentre: Math.round((r.at(-1).left + r.at(-1).right) / 2 - (mid.left + mid.right) / 2),
        rows: new Set(r.map((x) => Math.round(x.top))).size };
    };
    const out = { plain: run('', 5), two: run('two', 5), even: run('two', 6) };
    ui.innerHTML = '';
    return out;
  });
  let got = await layout();
  assert.equal(got.plain.display, 'flex');
  assert.equal(got.plain.rows, 5);
  assert.equal(got.two.display, 'grid');
  assert.equal(got.two.rows, 3);
  assert.ok(Math.abs(got.two.lastCentre) <= 1, 'the lone last button spans the middle');
  assert.equal(got.even.rows, 3);
  await page.setViewportSize({ width: 900, height: 500 });
  // the menus follow the game box, which the fit sizes when the window's resize arrives
  await page.waitForFunction(() => document.body.classList.contains('low'));
  got = await layout();
  assert.equal(got.plain.display, 'grid', 'at most 520 px high');
  assert.equal(got.plain.rows, 3);
});

test('a look at the three text paths', { skip: why || false }, async () => {
  const page = await openPage({ viewport: { width: 960, height: 540 } });
  await page.evaluate(() => {
    const ui = document.getElementById('ui');
    ui.innerHTML = '<div class="screen dark"><div class="panel"><h2>SETTINGS</h2>' +
      '<div class="menu"><button class="btn sel">LANGUAGE: ENGLISH</button>' +
      '<button class="btn gold">ENDLESS RUN</button><button class="btn">SCORE 1234</button>' +
      '<button class="btn nolang">Stage 1 - 0123456789 $#%</button></div>' +
      '<canvas id="sample" width="600" height="120"></canvas></div></div>';
    // set from script: the page's policy refuses style attributes in markup
    document.getElementById('sample').style.cssText = 'margin-top:1em;image-rendering:pixelated';
    const g = document.getElementById('sample').getContext('2d');
    g.fillStyle = '#150f26'; g.fillRect(0, 0, 600, 120);
    PFont.draw(g, 'PFONT: SCORE 012345 $#%', 10, 10, 3, '#ffe070');
    PFont.draw(g, 'centre, lower case', 300, 50, 2, '#f2eefc', 'center');
    PFont.draw(g, 'امتیاز ۱۲۳۴ VOQ', 590, 80, 2, '#b38edb', 'right');
  });
  const shots = [await game.shot(page, 'shell-fonts-en')];
  await page.evaluate(() => { LANG.set('fa'); LANG.dom(document.getElementById('ui')); });
  shots.push(await game.shot(page, 'shell-fonts-fa'));
  const sampleInk = await page.evaluate(() => {
    const d = document.getElementById('sample').getContext('2d').getImageData(300, 60, 290, 60).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) n += d[i] !== 0x15;
    return n;
  });
  assert.ok(sampleInk > 100, `Persian canvas text drawn (${shots.join(', ')})`);
});
