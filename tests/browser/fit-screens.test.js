'use strict';
// Every screen at the window and phone sizes players use, in English and in Persian: all of its rows
// and its way back on screen without scrolling; where that cannot be, the selected row in view and
// the way back reachable. The touch layout editor's panel on small phones: small, clear of the
// controls, out of a moved control's way. The run's waiting screen on a phone: nothing over its
// banner.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, TEST_LIMIT } = require('./harness');

const why = available() || false;
let game = null;
test.before(async () => { if (!why) game = await startGame({ browserLife: 900 }); });
test.after(async () => { if (game) await game.close(); });

// [width, height, touch]; a phone held upright shows the turn-your-phone page, so 390 x 844 is the
// narrow window of a computer
const SIZES = [
  [1280, 720, false], [1366, 768, false], [1920, 1080, false], [390, 844, false],
  [844, 390, true], [740, 360, true], [915, 412, true],
];
const PHONES = SIZES.filter((s) => s[2]);

// The screens, opened through the menus' own operations. `back` names the way back (a button id),
// or none for screens that leave on any press or by themselves.
const SCREENS = [
  ['title', () => UI.title()],
  ['stage select', () => UI.select(), 'b-back'],
  ['pause', () => UI.pause(), 'b-res'],
  ['settings', () => UI.settings(() => UI.title()), 'b-back'],
  ['costume', () => UI.costume(() => UI.title()), 'b-back'],
  ['keyboard', () => UI.keyboard(() => UI.title()), 'b-back'],
  ['keyboard: player 2', () => UI.keyboard(() => UI.title(), 0, 2), 'b-back'],
  ['controller', () => UI.controller(() => UI.title()), 'b-back'],
  ['controller connected', () => { Input.padConnected = true; Input.padKind = 'xbox'; UI.controller(() => UI.title()); Input.padConnected = false; }, 'b-back'],
  ['how to play: keyboard', () => UI.help(() => UI.title(), 'keys'), 'b-back'],
  ['how to play: controller', () => UI.help(() => UI.title(), 'pad'), 'b-back'],
  ['how to play: phone', () => UI.help(() => UI.title(), 'touch'), 'b-back'],
  ['support link', () => UI.supportLink(), 'b-back'],
  ['download', () => UI.downloads(), 'b-back'],
  ['endless run', () => UI.runMenu(() => UI.title()), 'b-back'],
  ['run paused', () => UI.runPause(), 'b-res'],
  ['run over', () => UI.runOver({ speed: 'fast', dist: 1234, coins: 56, score: 98765, newBest: true }), 'b-main'],
  ['continue', () => { G.credits = 2; G.score = 123450; UI.gameOver(); }, 'b-give'],
  ['game over', () => { G.credits = 0; UI.gameOver(); }, 'b-main'],
  ['stage clear', () => { G.si = 3; G.score = 987650; UI.stageClear(); }],
];

// Where a screen cannot show everything, it scrolls: in a narrow window the game box is only 219 px
// high, so there every screen may scroll, and must still bring each row and the way back into view.
const SCROLLS = new Set(['390x844']);

// Measures the open screen: every text and button must lie inside what is visible (the window, the
// game box and every clipping box round it). Runs in the page.
function measure(wayBack) {
  const vw = window.innerWidth, vh = window.innerHeight;
  const box = document.getElementById('stage').getBoundingClientRect();
  const ui = document.getElementById('ui');
  const view = { l: Math.max(0, box.left), t: Math.max(0, box.top), r: Math.min(vw, box.right), b: Math.min(vh, box.bottom) };
  const clipOf = (e) => {
    const v = { ...view };
    for (let p = e.parentElement; p && p !== ui; p = p.parentElement) {
      const cs = getComputedStyle(p);
      if (cs.overflowX === 'visible' && cs.overflowY === 'visible') continue;
      const r = p.getBoundingClientRect();
      v.l = Math.max(v.l, r.left + p.clientLeft);
      v.t = Math.max(v.t, r.top + p.clientTop);
      v.r = Math.min(v.r, r.left + p.clientLeft + p.clientWidth);
      v.b = Math.min(v.b, r.top + p.clientTop + p.clientHeight);
    }
    return v;
  };
  const shown = (e) => {
    const r = e.getBoundingClientRect();
    if (!r.width || !r.height) return true;
    const v = clipOf(e);
    const tol = 1;
    return r.left >= v.l - tol && r.top >= v.t - tol && r.right <= v.r + tol && r.bottom <= v.b + tol;
  };
  const name = (e) => (e.id ? '#' + e.id : e.tagName.toLowerCase() + '.' + [...e.classList].join('.')) + ' "' + e.textContent.trim().slice(0, 24) + '"';
  // leaves that carry text, buttons as a whole, and the guide's pictures
  const things = [...ui.querySelectorAll('.btn, h2, canvas, input, .title-sub, .hint, .card, .gfoot, .row, .kv, .gname, .gkeys, div, span, p')]
    .filter((e) => e.closest('.btn') === e || (!e.closest('.btn') && (e.matches('canvas, input, h2, .title-sub, .hint, .gfoot, .card') || (e.children.length === 0 && e.textContent.trim()))))
    .filter((e) => getComputedStyle(e).visibility !== 'hidden' && e.getClientRects().length);
  const hidden = things.filter((e) => !shown(e)).map(name);
  const scrolled = [...ui.querySelectorAll('*')].some((e) => e.scrollTop > 0 || e.scrollLeft > 0);
  // the fallback: each row in view once selected, the way back reachable
  const unreachable = [];
  const btns = UI.nav.btns;
  for (let i = 0; i < btns.length; i++) {
    UI.selectBtn(i);
    if (!shown(btns[i])) unreachable.push(name(btns[i]));
  }
  const backEl = wayBack ? document.getElementById(wayBack) : null;
  if (wayBack && !backEl) unreachable.push('no ' + wayBack);
  if (backEl) {
    UI.selectBtn(btns.indexOf(backEl));
    if (!shown(backEl)) unreachable.push('way back ' + wayBack);
  }
  UI.selectBtn(0);
  return { hidden, scrolled, unreachable, n: btns.length };
}

async function sizeTo(page, w, h) {
  await page.setViewportSize({ width: w, height: h });
  // the fit follows the resize at once: wait for the box it gives
  await page.waitForFunction(([ww, hh]) => {
    const s = Math.min(ww / 960, hh / 540);
    const st = document.getElementById('stage');
    return window.innerWidth === ww && st && Math.abs(parseFloat(st.style.width) - Math.floor(960 * s)) <= 1;
  }, [w, h], { polling: 20 });
}

const SAVE = JSON.stringify({ v: 5, u: 5, b: 9000, e: 1, es: 1 });
const SHOT_SCREENS = ['settings', 'controller', 'how to play: phone', 'costume'];

// Runs in the page: opens every screen in turn and measures it where its entrance (a card's pop)
// ends, brought to that end at once instead of waited out. One call per window size.
async function measureScreens(screens, measureOne) {
  const out = [];
  for (const [name, open, wayBack] of screens) {
    open();
    // a frame of the game's loop after the opening, as a round trip from the test gave it
    await new Promise((r) => requestAnimationFrame(r));
    for (const a of document.getAnimations()) {
      const t = a.effect && a.effect.getComputedTiming();
      if (a.playState === 'running' && t && t.iterations !== Infinity) a.finish();
    }
    out.push([name, measureOne(wayBack)]);
  }
  return out;
}
const measureScreensCall = `(${measureScreens})([${SCREENS.map(([name, open, wayBack]) => `[${JSON.stringify(name)}, ${open}, ${JSON.stringify(wayBack || null)}]`).join(', ')}], ${measure})`;

for (const lang of ['en', 'fa']) {
  test(`every screen shows its rows and its way back (${lang})`, { skip: why, timeout: TEST_LIMIT }, async () => {
    const faults = [];
    for (const touch of [false, true]) {
      const sizes = SIZES.filter((s) => s[2] === touch);
      const page = await game.open({ waitTitle: true, hasTouch: touch, viewport: { width: sizes[0][0], height: sizes[0][1] }, storage: { voq_lang: lang, voq_save: SAVE } });
      await page.evaluate(() => document.fonts.ready);
      for (const [w, h] of sizes) {
        await sizeTo(page, w, h);
        for (const [name, r] of await page.evaluate(measureScreensCall)) {
          const where = `${lang} ${w}x${h} ${name}`;
          if (r.unreachable.length) faults.push(`${where}: out of reach ${r.unreachable.join(', ')}`);
          if (SCROLLS.has(`${w}x${h}`)) continue;
          if (r.scrolled) faults.push(`${where}: opens scrolled`);
          if (r.hidden.length) faults.push(`${where}: out of sight ${r.hidden.join(', ')}`);
        }
        if (!PHONES.some(([pw, ph]) => pw === w && ph === h)) continue;
        for (const [name, open] of SCREENS.filter(([n]) => SHOT_SCREENS.includes(n))) {
          await page.evaluate(open);
          await game.settled(page);
          await game.shot(page, `fit-${name.replace(/[^a-z]+/g, '-')}-${lang}-${w}x${h}`);
        }
      }
      await page.context().close();
    }
    assert.deepEqual(faults, []);
  });
}

// The editor's panel at the phone sizes: whole, at most a few rows, and clear of every control.
test('the touch layout editor on small phones: a small panel clear of the controls, left with Esc', { skip: why, timeout: TEST_LIMIT }, async () => {
  const faults = [];
  for (const lang of ['en', 'fa']) {
    const page = await game.open({ waitTitle: true, hasTouch: true, viewport: { width: 640, height: 360 }, storage: { voq_lang: lang } });
    await page.evaluate(() => document.fonts.ready);
    for (const [w, h] of [[640, 360], ...PHONES.map(([a, b]) => [a, b])]) {
      await sizeTo(page, w, h);
      await page.evaluate(() => { UI.settings(() => UI.title()); document.getElementById('b-tl').click(); });
      await game.settled(page);
      const r = await page.evaluate(() => {
        const p = document.getElementById('tedit').getBoundingClientRect();
        const over = [];
        for (const c of document.querySelectorAll('#touch .tb, #touch .stick')) {
          const q = c.getBoundingClientRect();
          const x = Math.min(p.right, q.right) - Math.max(p.left, q.left), y = Math.min(p.bottom, q.bottom) - Math.max(p.top, q.top);
          if (x > 0 && y > 0) over.push(c.getAttribute('data-b') || 'stick');
        }
        return { l: p.left, t: p.top, r: p.right, b: p.bottom, vw: innerWidth, vh: innerHeight, over };
      });
      const where = `${lang} ${w}x${h}`;
      await game.shot(page, `fit-touch-editor-${lang}-${w}x${h}`);
      if (r.l < 0 || r.t < 0 || r.r > r.vw || r.b > r.vh) faults.push(`${where}: the panel leaves the window`);
      if (r.b - r.t > 0.3 * r.vh) faults.push(`${where}: the panel is ${Math.round(r.b - r.t)} px high`);
      if (r.over.length) faults.push(`${where}: the panel covers ${r.over.join(', ')}`);
      // Esc leaves it as DONE does
      await game.key(page, 'Escape');
      const left = await page.evaluate(() => !document.getElementById('tedit') && !Input.editing && UI.nav.btns[UI.nav.sel] && UI.nav.btns[UI.nav.sel].id);
      if (left !== 'b-tl') faults.push(`${where}: Esc did not go back to the settings (${left})`);
    }
    await page.context().close();
  }
  assert.deepEqual(faults, []);
});

// A control dragged under the panel's spot stays pickable, and a tap on it only picks it.
test('a control moved to the top centre is still picked by a tap there', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await game.open({ waitTitle: true, hasTouch: true, viewport: { width: 844, height: 390 } });
  await page.evaluate(() => UI.touchEditor(() => UI.settings(() => UI.title())));
  await game.settled(page);
  const at = await page.evaluate(() => Input.touchCenter('jump'));
  const to = { x: 422, y: 40 };
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  for (let i = 1; i <= 8; i++) await page.mouse.move(at.x + ((to.x - at.x) * i) / 8, at.y + ((to.y - at.y) * i) / 8);
  await page.mouse.up();
  // pick another control, then tap the moved one where it now stands
  await page.evaluate(() => Input.touchCenter('attack')).then((c) => page.touchscreen.tap(c.x, c.y));
  const before = await page.evaluate(() => JSON.stringify(Input.tl));
  const now = await page.evaluate(() => Input.touchCenter('jump'));
  assert.ok(Math.abs(now.x - to.x) < 2 && Math.abs(now.y - to.y) < 2, 'the drag put it there');
  await page.touchscreen.tap(now.x, now.y);
  await page.waitForFunction(() => document.querySelector('#touch .tb[data-b=jump]').classList.contains('sel'), null, { polling: 20 });
  assert.equal(await page.evaluate(() => JSON.stringify(Input.tl)), before, 'the tap changed nothing but the selection');
  assert.match(await page.evaluate(() => document.getElementById('tedit').textContent), /^JUMP: SIZE 100%/);
  await game.shot(page, 'fit-touch-editor-moved-jump');
  await page.context().close();
});

// The run waiting for its first touch on a phone: the side guides stay clear of the banner.
test('the run waiting on a phone: nothing over the TAP TO RUN banner', { skip: why, timeout: TEST_LIMIT }, async () => {
  const faults = [];
  for (const lang of ['en', 'fa']) {
    // the run passes every place
    const page = await game.open({ waitTitle: true, hasTouch: true, viewport: { width: 844, height: 390 }, stages: 'all', storage: { voq_lang: lang, voq_save: SAVE } });
    await page.evaluate(() => document.fonts.ready);
    for (const [w, h] of [...PHONES.map(([a, b]) => [a, b]), [640, 360]]) {
      await sizeTo(page, w, h);
      await page.evaluate(() => { UI.clearUI(); G.runSpeed = 'fast'; RUN.start(); });
      await game.waitMode(page, 'run');
      await page.waitForFunction(() => document.getElementById('touch').classList.contains('wait'), null, { polling: 20 });
      await game.settled(page);
      const r = await page.evaluate(() => {
        const box = document.getElementById('stage').getBoundingClientRect();
        const k = box.height / 540;
        // the banner's band in the canvas: y 176 to 228
        const band = { t: box.top + 176 * k, b: box.top + 228 * k };
        const over = [...document.querySelectorAll('#touch .rz .rg, #touch .tb')].filter((e) => e.getClientRects().length && getComputedStyle(e).display !== 'none').map((e) => {
          const q = e.getBoundingClientRect();
          const cap = e.matches('.tb') ? parseFloat(getComputedStyle(e, '::before').fontSize) || 0 : 0;
          return { what: e.className + (e.getAttribute('data-b') || ''), t: q.top - (cap ? cap + 8 : 0), b: q.bottom };
        }).filter((q) => q.b > band.t && q.t < band.b).map((q) => q.what);
        const small = [...document.querySelectorAll('#touch .rg small, #touch .rg b')].map((e) => parseFloat(getComputedStyle(e).fontSize));
        return { over, small: Math.min(...small) };
      });
      await game.shot(page, `fit-run-wait-${lang}-${w}x${h}`);
      if (r.over.length) faults.push(`${lang} ${w}x${h}: over the banner: ${r.over.join(', ')}`);
      if (r.small < 11) faults.push(`${lang} ${w}x${h}: guide text ${r.small} px`);
      await page.evaluate(() => { RUN.stop(); UI.title(); });
    }
    await page.context().close();
  }
  assert.deepEqual(faults, []);
});

// Touch targets: a finger just beside a small control still hits it; the controls look as before.
test('touch targets reach 44 px: the costume arrow, a settings row, a small pause button', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await game.open({ waitTitle: true, hasTouch: true, viewport: { width: 740, height: 360 }, storage: { voq_save: JSON.stringify({ v: 5, cs: { on: 1, s: 0, p: 0, f: 0 } }) } });
  await page.evaluate(() => document.fonts.ready);
  // the costume screen's "<": 16 px to its left
  await page.evaluate(() => UI.costume(() => UI.title(), 2));
  await game.settled(page);
  const al = await page.evaluate(() => { const r = document.querySelector('#b-c1 .al').getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2, w: r.width, h: r.height }; });
  assert.ok(al.w < 44 && al.h < 44, 'the arrow is drawn small');
  await page.touchscreen.tap(al.x - 16, al.y);
  await page.waitForFunction(() => document.querySelector('#b-c1 .cval') && /BROWN/.test(document.querySelector('#b-c1 .cval').textContent), null, { polling: 20 });
  // a settings row: just above its top edge
  await page.evaluate(() => UI.settings(() => UI.title()));
  await game.settled(page);
  const mon = await page.evaluate(() => { const r = document.getElementById('b-mon').getBoundingClientRect(); return { x: r.left + r.width / 2, top: r.top, h: r.height }; });
  assert.ok(mon.h < 44, 'the row is drawn lower than 44 px');
  await page.touchscreen.tap(mon.x, mon.top - 2);
  await page.waitForFunction(() => /OFF/.test(document.getElementById('b-mon').textContent), null, { polling: 20 });
  // the smallest pause button: 20 px beside its centre is still on it
  const hit = await page.evaluate(() => {
    Input.tl.items.pause = { s: 0.6 };
    Input.saveTouch();
    Input.showTouch(true, 'fight');
    const p = document.querySelector('#touch .tb.pause').getBoundingClientRect();
    const x = p.left + p.width / 2, y = p.top + p.height / 2;
    const at = document.elementFromPoint(x - 20, y + 8);
    return { w: p.width, on: !!(at && at.closest('.tb.pause')) };
  });
  assert.ok(hit.w < 30, 'drawn small: ' + hit.w);
  assert.ok(hit.on, 'the finger beside it hits it');
  await page.context().close();
});
