'use strict';
// The how-to-play guide, SUPPORT THE GAME and its link screen, DOWNLOAD, the iPhone install page
// and the Android back button.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');

const IPHONE_SAFARI = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1';
const IPHONE_CHROME = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) CriOS/120.0 Mobile/15E148 Safari/604.1';
const IPHONE_INAPP = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile/15E148 Instagram 300.0';
const ANDROID = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/120.0 Mobile Safari/537.36';

async function menus(opts = {}) {
  const page = loadPage({ images: {}, ...opts });
  await page.boot();
  return page;
}
const ids = (page) => Array.from(page.win.UI.nav.btns, (b) => b.id);
const toastText = (page) => (page.el('toast') ? page.el('toast').textContent : '');
const heading = (page) => (page.doc.querySelector('#ui h2') || {}).textContent;

test('the guide opens in the view of the device in use, and tabs rebuild it in another', async (t) => {
  const cases = [
    ['a computer', {}, null, 'keys'],
    ['a touch device', { touch: true }, null, 'touch'],
    ['a controller connected', {}, (w) => { w.Input.padConnected = true; }, 'pad'],
    ['a view given', { touch: true }, null, 'pad', 'pad'],
  ];
  for (const [name, opts, setup, want, given] of cases) {
    await t.test(name, async () => {
      const page = await menus(opts);
      if (setup) setup(page.win);
      page.win.UI.help(page.win.UI.title, given);
      assert.equal(heading(page), 'HOW TO PLAY');
      const on = page.doc.querySelector('#ui .gtabs .btn.on');
      assert.equal(on && on.id, 'b-tab-' + want);
      assert.equal(page.doc.querySelectorAll('#ui .gcard').length, 10);
      assert.equal(ids(page)[page.win.UI.nav.sel], 'b-back', 'BACK is selected');
    });
  }
  const page = await menus();
  let backs = 0;
  page.win.UI.help(() => { backs++; page.win.UI.title(); });
  page.doc.querySelector('#b-tab-touch').click();
  assert.equal(page.doc.querySelector('#ui .gtabs .btn.on').id, 'b-tab-touch', 'the PHONE tab works on a computer');
  assert.ok(page.doc.querySelectorAll('#ui .gcard .gic').length >= 6, 'touch icons shown');
  page.doc.querySelector('#b-back').click();
  assert.equal(backs, 1, 'the same back action after a tab change');
});

test('the controls and the footer follow the view; the keyboard view names the keys in use', async () => {
  const page = await menus();
  const w = page.win;
  w.Input.keyMap.attack = ['KeyJ', 'KeyZ'];
  w.UI.help(w.UI.title, 'keys');
  const hit = page.doc.querySelectorAll('#ui .gcard')[2];
  assert.deepEqual(Array.from(hit.querySelectorAll('kbd'), (k) => k.textContent), ['J', 'Z']);
  assert.match(hit.querySelector('.gkeys').textContent, /J OR Z/);
  assert.match(page.doc.querySelector('#ui .gfoot').textContent, /CHANGE KEYS IN SETTINGS/);
  w.UI.help(w.UI.title, 'pad');
  assert.doesNotMatch(page.doc.querySelector('#ui .gfoot').textContent, /CHANGE KEYS/);
  assert.match(page.doc.querySelector('#ui .gfoot').textContent, /ORBS AND BALLOONS CAN BE DESTROYED/);
});

test('in a window under 520 px high the guide has no tabs and no tips', async () => {
  for (const [h, short] of [[519, true], [520, false]]) {
    const page = await menus({ height: h, width: 1280 });
    page.win.UI.help(page.win.UI.title);
    assert.equal(!page.doc.querySelector('#ui .gtabs'), short, 'tabs at ' + h);
    assert.equal(page.doc.querySelectorAll('#ui .gtip').length, short ? 0 : 10, 'tips at ' + h);
  }
});

test('every card draws at every moment of its cycle, and the loop stops when the guide is left', async () => {
  const page = await menus({ scripts: undefined });
  const w = page.win;
  w.UI.help(w.UI.title);
  const canvases = Array.from(page.doc.querySelectorAll('#ui .gcard canvas'));
  for (let i = 0; i < 260; i++) page.frame();
  for (const cv of canvases) {
    const g = cv.getContext('2d');
    assert.ok(g.ops('drawImage').length > 0 || cv.dataset.card === 'hand', cv.dataset.card + ' draws sprites');
    assert.ok(g.ops('fillRect').length > 0, cv.dataset.card + ' draws its floor');
  }
  assert.deepEqual(page.logs('error'), []);
  w.UI.title();
  page.frame();
  page.frame();
  assert.equal(page.rafCount() <= 1, true, 'the guide left no animation loop behind');
});

test('SUPPORT in the launcher posts to the launcher and falls back to the link screen', async (t) => {
  const cases = [
    ['accepted', () => ({ ok: true, status: 204 }), 'toast'],
    ['refused (403)', () => ({ ok: false, status: 403 }), 'link'],
    ['unreachable', () => Promise.reject(new TypeError('failed to fetch')), 'link'],
    ['answering garbage', () => ({}), 'link'],
    ['hanging', () => new Promise(() => {}), 'link'],
  ];
  for (const [name, answer, want] of cases) {
    await t.test(name, async () => {
      const page = await menus({ fetch: (url) => (url.includes('__open') ? answer() : { ok: true, status: 204 }) });
      page.win.UI.support();
      await page.settle(5);
      page.tick(3000);
      await page.settle(5);
      const open = page.fetches.find(([u]) => u.includes('__open'));
      assert.equal(open[0], '/__open?to=support');
      assert.equal(open[1].method, 'POST');
      assert.equal(open[1].headers['X-VOQ-Open'], page.win.SITE.marker);
      if (want === 'toast') {
        assert.equal(toastText(page), 'OPENING THE SUPPORT PAGE...');
        assert.notEqual(heading(page), 'SUPPORT THE GAME');
      } else assert.equal(heading(page), 'SUPPORT THE GAME');
    });
  }
});

test('SUPPORT in a browser opens a new tab without a way back, or the link screen when blocked', async () => {
  const blocked = await menus({ skip: ['bridge'] });
  blocked.win.UI.support();
  assert.equal(blocked.opened.length, 1);
  assert.equal(blocked.opened[0][0], blocked.win.SITE.support);
  assert.equal(heading(blocked), 'SUPPORT THE GAME');
  const link = blocked.doc.querySelector('#b-link');
  assert.equal(link.getAttribute('href'), blocked.win.SITE.support);
  assert.equal(link.getAttribute('target'), '_blank');
  assert.match(link.getAttribute('rel'), /noopener/);
  assert.equal(link.textContent, blocked.win.SITE.support.replace(/^https?:\/\//, '').toUpperCase());
  assert.ok(link.classList.contains('nolang'));

  const opened = await menus({ skip: ['bridge'] });
  const tab = { opener: opened.win };
  opened.win.open = () => tab;
  opened.win.UI.title();
  opened.win.UI.support();
  assert.equal(tab.opener, null, 'the new tab has no way back');
  assert.notEqual(heading(opened), 'SUPPORT THE GAME');
});

test('SUPPORT in the phone app uses its bridge, else the page itself when the press was a gesture', async () => {
  const app = { userAgent: ANDROID, url: 'file:///android_asset/game/index.html', skip: ['bridge'] };
  const bridged = await menus(app);
  let calls = 0;
  bridged.win.VOQApp = { openSupport() { calls++; } };
  bridged.win.UI.support();
  assert.equal(calls, 1);
  assert.equal(toastText(bridged), 'OPENING THE SUPPORT PAGE...');

  const noGesture = await menus(app);
  noGesture.win.UI.support();
  assert.equal(heading(noGesture), 'SUPPORT THE GAME', 'a controller press is no gesture: the link screen');
});

test('DOWNLOAD offers the files the build carries in its own downloads/, in English and Persian', async () => {
  const cases = [
    [['exe'], ['b-exe', 'b-back']],
    [['exe', 'deb'], ['b-exe', 'b-deb', 'b-back']],
    [['apk', 'deb', 'exe'], ['b-exe', 'b-deb', 'b-apk', 'b-back']],
  ];
  for (const [carried, want] of cases) {
    const page = await menus({ url: 'https://games.portal.example/voq/', globals: { VOQ_WEB: { downloads: carried } } });
    page.win.UI.downloads();
    assert.equal(heading(page), 'DOWNLOAD');
    assert.deepEqual(ids(page), want, carried.join());
    for (const a of page.doc.querySelectorAll('#ui a')) {
      assert.equal(a.getAttribute('href'), page.win.DL[a.id.slice(2)]);
      assert.match(a.getAttribute('href'), /^downloads\/[\w.-]+$/);
      assert.ok(a.hasAttribute('download'));
    }
  }
  const page = await menus({ url: 'https://games.portal.example/voq/', globals: { VOQ_WEB: { downloads: ['exe', 'deb', 'apk'] } } });
  const labels = () => Array.from(page.doc.querySelectorAll('#ui a'), (a) => a.textContent);
  page.win.UI.downloads();
  assert.deepEqual(labels(), ['WINDOWS (.EXE)', 'LINUX (.DEB)', 'ANDROID (.APK)']);
  page.win.LANG.set('fa');
  page.win.UI.downloads();
  assert.deepEqual(labels(), ['WINDOWS (.EXE)', 'لینوکس (DEB)', 'ANDROID (.APK)']);
});

test('the iPhone install page: when it shows, its texts, and closing it for this visit', async (t) => {
  const url = 'https://voqgame.example/';
  const cases = [
    ['iPhone Safari', { userAgent: IPHONE_SAFARI, url }, true],
    ['iPhone Chrome', { userAgent: IPHONE_CHROME, url }, true],
    ['an in-app browser', { userAgent: IPHONE_INAPP, url }, false],
    ['a computer', { url }, false],
    ['already closed in this visit', { userAgent: IPHONE_SAFARI, url, session: { voq_a2hs: '1' } }, false],
    ['opened from a file', { userAgent: IPHONE_SAFARI, url: 'file:///game/index.html' }, false],
  ];
  for (const [name, opts, shown] of cases) {
    await t.test(name, async () => {
      const page = await menus(opts);
      assert.equal(!!page.el('a2hs'), shown);
    });
  }
  const page = await menus({ userAgent: IPHONE_SAFARI, url });
  const a2 = page.el('a2hs');
  assert.match(a2.textContent, /ADD VOQ TO YOUR HOME SCREEN/);
  assert.match(a2.textContent, /TAP IT IN THE BOTTOM BAR OF SAFARI, OR IN ITS \.\.\. MENU/);
  assert.deepEqual(Array.from(a2.querySelectorAll('b'), (b) => b.textContent), ['Share', 'Add to Home Screen', 'Add']);
  a2.querySelector('[data-close]').click();
  assert.equal(page.el('a2hs'), null);
  assert.equal(page.session.dump().voq_a2hs, '1');

  const chrome = await menus({ userAgent: IPHONE_CHROME, url, storage: { voq_lang: 'fa' } });
  assert.match(chrome.el('a2hs').textContent, /اینو از نوار آدرس یا منوی مرورگرت بزن/);
  assert.ok(chrome.el('a2hs').classList.contains('fa'));
});

test('the install page never shows from the home screen, nor twice in a visit when storage refuses', async () => {
  const url = 'https://voqgame.example/';
  const home = await menus({ userAgent: IPHONE_SAFARI, url, globals: { matchMedia: (q) => ({ matches: /standalone/.test(q) }) } });
  assert.equal(home.el('a2hs'), null);

  for (const mode of ['blocked', 'throw']) {
    const page = await menus({ userAgent: IPHONE_SAFARI, url, sessionMode: mode });
    assert.ok(page.el('a2hs'), mode);
    page.el('a2hs').querySelector('[data-close]').click();
    page.win.UI.installGuide();
    assert.equal(page.el('a2hs'), null, mode + ': not again in this visit');
    assert.deepEqual(page.logs('error'), []);
  }
});

test('the install page takes OK and BACK, and nothing reaches the menu under it', async () => {
  const page = await menus({ userAgent: IPHONE_SAFARI, url: 'https://voqgame.example/' });
  const before = page.win.G.mode;
  page.fire('window', 'keydown', { code: 'Enter', key: 'Enter', bubbles: true });
  page.step();
  page.fire('window', 'keyup', { code: 'Enter', key: 'Enter', bubbles: true });
  page.step();
  assert.equal(page.el('a2hs'), null);
  assert.equal(page.win.G.mode, before, 'the main menu under it did not act');
});

test('the Android back button pauses a fight, pauses the run, finishes the editor, and always tells how to leave', async (t) => {
  await t.test('in a fight', async () => {
    const page = await menus();
    const w = page.win;
    let paused = 0;
    w.UI.pause = () => { paused++; };
    w.G.mode = 'play';
    w.WD.clearT = -1;
    w.onAndroidBack();
    assert.equal(paused, 1);
    assert.equal(toastText(page), 'PRESS BACK AGAIN TO EXIT');
  });
  await t.test('while a stage is clearing', async () => {
    const page = await menus();
    const w = page.win;
    let paused = 0;
    w.UI.pause = () => { paused++; };
    w.G.mode = 'play';
    w.WD.clearT = 10;
    w.onAndroidBack();
    assert.equal(paused, 0);
    assert.equal(toastText(page), 'PRESS BACK AGAIN TO EXIT');
  });
  await t.test('on the main menu', async () => {
    const page = await menus();
    page.win.onAndroidBack();
    assert.equal(page.win.G.mode, 'title');
    assert.equal(toastText(page), 'PRESS BACK AGAIN TO EXIT');
  });
  await t.test('in the run', async () => {
    const page = await menus();
    const w = page.win;
    let paused = 0;
    w.UI.runPause = () => { paused++; };
    w.G.mode = 'run';
    w.onAndroidBack();
    assert.equal(paused, 1);
  });
  await t.test('in the layout editor', async () => {
    const page = await menus();
    const w = page.win;
    let done = 0;
    w.Input.editing = true;
    w.UI._editDone = () => { done++; };
    w.onAndroidBack();
    assert.equal(done, 1);
    assert.equal(toastText(page), '');
  });
});
