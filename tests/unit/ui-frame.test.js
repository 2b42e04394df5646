'use strict';
// The screen frame: list and two-column navigation, BACK and OK, disabled buttons, toasts,
// full screen on computers, the touch layer's visibility and the pixel pictures.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, treeFile } = require('./harness');

// The whole page booted to its title; sounds, touch calls and full-screen requests recorded.
async function menuPage(opts = {}) {
  const page = loadPage({ images: {}, ...opts });
  const w = page.win;
  await page.boot();
  const sounds = [];
  const play = w.SND.play;
  w.SND.play = (name, ...a) => { sounds.push(name); return play.call(w.SND, name, ...a); };
  const fulls = [];
  page.doc.documentElement.requestFullscreen = (o) => { fulls.push(o); return Promise.resolve(); };
  const down = (...codes) => { for (const c of codes) page.fire('window', 'keydown', { code: c, key: c, bubbles: true, cancelable: true }); };
  const up = (...codes) => { for (const c of codes) page.fire('window', 'keyup', { code: c, key: c }); };
  // keys held across one step together, then released across the next
  const press = (...codes) => { down(...codes); page.step(); up(...codes); page.step(); };
  const sel = () => w.UI.nav.sel;
  const ids = () => Array.from(w.UI.nav.btns, (b) => b.id);
  return { page, w, sounds, fulls, down, up, press, sel, ids };
}

const SAVE_RUN_OPEN = JSON.stringify({ v: 5, u: 1, e: 1, es: 1 });

// Lays the seven-button main menu out as the grid does: two columns, the seventh centred.
function layGrid(t) {
  const menu = t.page.doc.querySelector('.tmenu');
  menu.style.display = 'grid';
  t.w.UI.nav.btns.forEach((b, i) => {
    const row = Math.floor(i / 2);
    const x = i === 6 ? 210 : i % 2 ? 320 : 100;
    b.box = { x, y: 300 + row * 40, w: 200, h: 30 };
  });
}

test('a plain list wraps at both ends and every move plays "select"', async () => {
  const t = await menuPage();
  t.w.G.mode = 'play';
  t.w.UI.pause();
  assert.equal(t.ids().length, 5);
  t.press('ArrowUp');
  assert.equal(t.sel(), 4);
  t.press('ArrowDown');
  assert.equal(t.sel(), 0);
  t.press('KeyS');
  t.press('ArrowRight');
  assert.equal(t.sel(), 2, 'right moves down a plain list');
  assert.deepEqual(t.sounds.filter((s) => s === 'select').length, 4);
});

test('the seven-button main menu moves in its grid', async (s) => {
  const t = await menuPage({ storage: { voq_save: SAVE_RUN_OPEN } });
  assert.deepEqual(t.ids(), ['b-new', 'b-new2', 'b-run', 'b-help', 'b-set', 'b-sup', 'b-fs']);
  assert.ok(t.page.doc.querySelector('.tmenu').classList.contains('two'));
  layGrid(t);
  const from = (i) => { t.w.UI.selectBtn(i); t.sounds.length = 0; };
  const cases = [
    // [start, keys pressed together, expected, sound]
    [4, ['ArrowDown'], 6, true],
    [5, ['ArrowDown'], 6, true],
    [6, ['ArrowRight'], 6, false],
    [6, ['ArrowLeft'], 6, false],
    [6, ['ArrowDown'], 0, true], // the nearest top button; a tie goes to the earlier one
    [0, ['ArrowUp'], 6, true],
    [0, ['ArrowLeft'], 1, true],
    [1, ['ArrowRight'], 0, true],
    [0, ['ArrowDown', 'ArrowRight'], 2, true],
    [2, ['ArrowDown', 'ArrowUp'], 2, false],
    [2, ['ArrowDown', 'ArrowUp', 'ArrowRight'], 3, true],
    [3, ['ArrowUp'], 1, true],
  ];
  for (const [start, keys, want, sound] of cases) {
    await s.test(`${start} + ${keys.join('+')}`, () => {
      from(start);
      t.press(...keys);
      assert.equal(t.sel(), want);
      assert.deepEqual(t.sounds, sound ? ['select'] : []);
    });
  }
});

test('a main menu that is not laid out as a grid moves as a plain list', async () => {
  const t = await menuPage();
  assert.equal(t.page.doc.querySelector('.tmenu').classList.contains('two'), false);
  t.page.doc.querySelector('.tmenu').style.display = 'flex';
  t.press('ArrowRight');
  assert.equal(t.sel(), 1);
  t.press('ArrowLeft');
  t.press('ArrowLeft');
  assert.equal(t.sel(), t.ids().length - 1);
});

test('BACK presses b-back, else RESUME; OK presses the selection but never a disabled button', async () => {
  const t = await menuPage({ storage: { voq_save: JSON.stringify({ v: 5, u: 2 }) } });
  t.w.UI.select();
  assert.equal(t.w.G.mode, 'menu');
  t.press('ArrowDown');
  t.press('ArrowDown');
  assert.equal(t.w.UI.nav.btns[t.sel()].id, 'b-st2');
  assert.ok(t.w.UI.nav.btns[t.sel()].classList.contains('disabled'));
  t.press('Enter');
  t.w.UI.nav.btns[t.sel()].click();
  assert.equal(t.w.G.mode, 'menu', 'a locked stage cannot be chosen');
  t.press('Escape');
  assert.equal(t.w.G.mode, 'title', 'BACK went to the main menu');

  t.w.G.mode = 'play';
  t.w.UI.pause();
  t.press('ArrowDown');
  t.press('Backspace');
  assert.equal(t.w.G.mode, 'play', 'BACK on the pause menu resumed');
  assert.equal(t.page.el('ui').innerHTML, '');
});

test('moving and OK in one step activate the new selection', async () => {
  const t = await menuPage();
  t.w.G.mode = 'play';
  t.w.UI.pause();
  t.press('ArrowUp', 'Enter');
  assert.equal(t.w.G.mode, 'title', 'MAIN MENU (last) was pressed');
});

test('a second toast replaces the first and restarts its fade', async () => {
  const t = await menuPage();
  t.w.UI.toast('NO KEY PRESSED');
  const el = t.page.el('toast');
  assert.equal(el.textContent, 'NO KEY PRESSED');
  assert.equal(el.style.opacity, '1');
  t.page.tick(1500);
  t.w.UI.toast('NO BUTTON PRESSED');
  assert.equal(t.page.doc.querySelectorAll('#toast').length, 1);
  assert.equal(el.textContent, 'NO BUTTON PRESSED');
  t.page.tick(1500);
  assert.equal(el.style.opacity, '1', 'the first fade was cancelled');
  t.page.tick(300);
  assert.equal(el.style.opacity, '0');
  assert.equal(el.style.pointerEvents, 'none');
  assert.equal(el.style.zIndex, '20');
});

test('a toast is translated and runs right to left in Persian', async () => {
  const t = await menuPage({ storage: { voq_lang: 'fa' } });
  t.w.UI.toast('NO KEY PRESSED');
  const el = t.page.el('toast');
  assert.equal(el.textContent, t.w.T('NO KEY PRESSED'));
  assert.notEqual(el.textContent, 'NO KEY PRESSED');
  assert.equal(el.style.direction, 'rtl');
  assert.match(el.style.fontFamily, /^Vazirmatn/);
});

test('a computer browser asks for full screen once, on the first press that is not Esc or F11', async () => {
  const t = await menuPage();
  t.w.VOQ_EXE = 0;
  t.press('Escape');
  t.press('F11');
  t.page.fire('window', 'pointerdown', { pointerType: 'touch' });
  assert.equal(t.fulls.length, 0);
  t.press('KeyQ');
  assert.equal(t.fulls.length, 1);
  assert.equal(t.fulls[0].navigationUI, 'hide');
  t.press('KeyQ');
  t.page.fire('window', 'pointerdown', { pointerType: 'mouse' });
  assert.equal(t.fulls.length, 1, 'the chance is used once');

  // the FULLSCREEN button right after: the same click already asked
  t.w.UI.fullscreen();
  assert.equal(t.fulls.length, 1);
  t.page.tick(1600);
  t.w.UI.fullscreen();
  assert.equal(t.fulls.length, 2);
});

test('no press asks for full screen in the launcher window, on a touch device or a phone', async () => {
  for (const opts of [{}, { touch: true }, { userAgent: 'Mozilla/5.0 (Linux; Android 14) Chrome/120 Mobile' }]) {
    const t = await menuPage(opts);
    if (opts.touch || opts.userAgent) t.w.VOQ_EXE = 0;
    else assert.equal(t.w.VOQ_EXE, 1);
    t.page.fire('window', 'pointerdown', { pointerType: 'mouse' });
    t.press('KeyQ');
    assert.equal(t.fulls.length, 0, JSON.stringify(opts));
  }
});

test('a phone in the browser goes back to full screen on every tap; the Android app never asks', async () => {
  const phone = await menuPage({ userAgent: 'Mozilla/5.0 (Linux; Android 14) Chrome/120 Mobile', url: 'https://voqgame.example/' });
  phone.page.fire('document', 'pointerup', {});
  phone.page.fire('document', 'touchend', {});
  assert.equal(phone.fulls.length, 2);
  const app = await menuPage({ userAgent: 'Mozilla/5.0 (Linux; Android 14) Chrome/120 Mobile', url: 'file:///android_asset/index.html' });
  assert.equal(app.w.UI.IS_APP, true);
  app.page.fire('document', 'pointerup', {});
  assert.equal(app.fulls.length, 0);
});

test('device tests read the user agent and the platform', async () => {
  const cases = [
    [{}, [false, false, false]],
    [{ userAgent: 'Mozilla/5.0 (Linux; ANDROID 13)' }, [true, false, true]],
    [{ userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)' }, [false, true, true]],
  ];
  for (const [opts, want] of cases) {
    const page = loadPage({ scripts: ['js/lang.js', 'js/input.js', 'js/ui.js'], ...opts });
    const U = page.win.UI;
    assert.deepEqual([U.IS_ANDROID, U.IS_IOS, U.IS_MOBILE], want, JSON.stringify(opts));
  }
  // an iPad that presents itself as a Mac
  const page = loadPage({ scripts: ['js/ui.js'], globals: {} });
  page.win.navigator.platform = 'MacIntel';
  page.win.navigator.maxTouchPoints = 5;
  page.run(require('fs').readFileSync(treeFile('js/ui.js'), 'utf8'));
  assert.equal(page.win.UI.IS_IOS, true);
});

test('touch controls show in play only when wanted; a controller leaves only pause', async () => {
  const t = await menuPage();
  const shown = [];
  t.w.Input.showTouch = (on, mode) => shown.push([on, mode]);
  const cases = [
    // [touchPref, touch device, touch used, wanted]
    ['on', false, false, true],
    ['off', true, true, false],
    ['auto', false, false, false],
    ['auto', true, false, true],
    ['auto', false, true, true],
    ['bogus', true, true, false],
  ];
  for (const [pref, dev, used, want] of cases) {
    t.w.G.touchPref = pref;
    t.page.doc.body.classList.toggle('touchdev', dev);
    t.w.Input.usingTouch = used;
    assert.equal(t.w.UI.touchWanted(), want, `${pref} ${dev} ${used}`);
  }
  t.w.G.touchPref = 'on';
  shown.length = 0;
  t.w.UI.touchUI(true, 'run');
  t.w.UI.touchUI(false);
  assert.deepEqual(shown, [[true, 'run'], [false, 'fight']]);

  const layer = t.page.el('touch');
  t.w.Input.padConnected = true;
  t.w.UI.refreshTouch();
  assert.ok(layer.classList.contains('pad'));
  t.w.Input.editing = true;
  t.w.UI.refreshTouch();
  assert.equal(layer.classList.contains('pad'), false, 'the layout editor shows every control');
});

test('every pointer press unlocks audio', async () => {
  const t = await menuPage();
  let n = 0;
  t.w.SND.unlock = () => { n++; };
  t.page.fire(t.page.el('ui'), 'pointerdown', { bubbles: true, pointerType: 'touch' });
  t.page.fire('document', 'pointerdown', { pointerType: 'mouse' });
  assert.equal(n, 2);
});

test('pixelSVG draws one path of unit squares per colour, hidden from screen readers', async () => {
  const t = await menuPage();
  const svg = t.w.UI.pixelSVG(['.##.##.', '#o#####', '#######', '.#####.', '..###..', '...#...'], { '#': '#ff4d6d', o: '#ffc2cd' }, 'hrt');
  const box = t.page.doc.createElement('div');
  box.innerHTML = svg;
  const el = box.firstElementChild;
  assert.equal(el.getAttribute('class'), 'hrt');
  assert.match(svg, / viewBox="0 0 7 6"/);
  assert.equal(el.getAttribute('aria-hidden'), 'true');
  assert.equal(el.getAttribute('shape-rendering'), 'crispEdges');
  const paths = el.querySelectorAll('path');
  assert.deepEqual(Array.from(paths, (p) => p.getAttribute('fill')), ['#ff4d6d', '#ffc2cd']);
  const squares = (p) => (p.getAttribute('d').match(/M/g) || []).length;
  assert.deepEqual(Array.from(paths, squares), [26, 1]);
  assert.match(paths[1].getAttribute('d'), /^M1 1h1v1h-1z$/);
});
