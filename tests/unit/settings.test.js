'use strict';
// The settings list: its buttons on each device, the cycles and switches, what they store,
// where BACK goes, Persian, and storage that refuses to write.
const test = require('node:test');
const assert = require('node:assert/strict');
const { settingsPage, PHONE } = require('./settings-kit');

const LIST = ['b-lang', 'b-cos', 'b-mon', 'b-diff', 'b-touch', 'b-tl', 'b-pad'];

// RUMBLE and FLASHES are our own two rows at the end, just before BACK
test('the list has its buttons in order; a phone has no KEYBOARD row', async (s) => {
  for (const [name, opts, want] of [
    ['computer', {}, [...LIST, 'b-keys', 'b-rumble', 'b-flash', 'b-speed', 'b-inv', 'b-back']],
    ['phone', { userAgent: PHONE }, [...LIST, 'b-rumble', 'b-flash', 'b-speed', 'b-inv', 'b-back']],
  ]) {
    await s.test(name, async () => {
      const t = await settingsPage(opts);
      t.UI.settings(t.UI.title);
      assert.deepEqual(t.ids(), want);
      assert.equal(t.G.mode, 'menu');
      assert.deepEqual(t.texts().slice(0, 5), ['LANGUAGE: ENGLISH', 'COSTUME', 'MUSIC: ON', 'DIFFICULTY: NORMAL', 'TOUCH BUTTONS: AUTO']);
      assert.ok(t.$('#s-music') && t.$('#s-sfx'), 'two sliders, outside the button list');
      assert.equal(t.selId(), 'b-lang');
    });
  }
});

test('five DIFFICULTY presses come back to the start, each one saved and reselected', async () => {
  const t = await settingsPage();
  t.UI.settings(t.UI.title);
  const seen = [];
  t.UI.selectBtn(t.ids().indexOf('b-diff'));
  for (let i = 0; i < 5; i++) {
    t.press('Enter');
    seen.push([t.G.diff, t.stored('voq_save').d, t.selId()]);
  }
  assert.deepEqual(seen, [
    ['hard', 'hard', 'b-diff'], ['vhard', 'vhard', 'b-diff'], ['veasy', 'veasy', 'b-diff'], ['easy', 'easy', 'b-diff'], ['normal', 'normal', 'b-diff'],
  ]);
  assert.equal(t.$('#b-diff').textContent, 'DIFFICULTY: NORMAL');
});

test('TOUCH BUTTONS cycles auto, on, off; a stored value that is none of them shows OFF and goes to auto', async () => {
  const t = await settingsPage({ storage: { voq_save: JSON.stringify({ v: 5, t: 'sideways' }) } });
  t.UI.settings(t.UI.title);
  assert.equal(t.$('#b-touch').textContent, 'TOUCH BUTTONS: OFF');
  const got = [];
  for (let i = 0; i < 4; i++) {
    t.click('#b-touch');
    got.push([t.G.touchPref, t.stored('voq_save').t, t.selId()]);
  }
  assert.deepEqual(got.map((g) => g[0]), ['auto', 'on', 'off', 'auto']);
  assert.ok(got.every((g) => g[0] === g[1] && g[2] === 'b-touch'));
});

test('music switch, volume sliders and the effects sample', async () => {
  const t = await settingsPage();
  t.UI.settings(t.UI.title);
  t.click('#b-mon');
  assert.equal(t.w.SND.musicOn, false);
  assert.equal(t.$('#b-mon').textContent, 'MUSIC: OFF');
  assert.equal(t.selId(), 'b-mon');
  assert.equal(t.stored('voq_audio').on, false);
  const music = t.$('#s-music'), sfx = t.$('#s-sfx');
  assert.equal(music.getAttribute('value'), '0.7');
  music.value = '0.35';
  t.page.fire(music, 'input');
  assert.equal(t.w.SND.musicVol, 0.35);
  t.sounds.length = 0;
  sfx.value = '0.25';
  t.page.fire(sfx, 'input');
  assert.equal(t.w.SND.sfxVol, 0.25);
  assert.deepEqual(t.sounds, ['hit']);
  assert.deepEqual(t.stored('voq_audio'), { m: 0.35, s: 0.25, on: false });
});

test('LANGUAGE switches the menus to Persian and back, keeping the button selected', async () => {
  const t = await settingsPage();
  let cleared = 0;
  t.w.PFont.clear = () => { cleared++; };
  t.UI.settings(t.UI.title);
  t.click('#b-lang');
  assert.equal(t.w.LANG.cur, 'fa');
  assert.equal(cleared, 1, 'the pixel font cache is emptied');
  assert.equal(t.page.local.dump().voq_lang, 'fa');
  assert.equal(t.selId(), 'b-lang');
  const texts = t.texts();
  assert.equal(texts[0], 'زبان: فارسی');
  for (const x of texts) assert.match(x, /[\u0600-\u06FF]/, x + ' is Persian');
  assert.doesNotMatch(t.$('.panel').textContent, /[A-Z]{3}/, 'nothing left in English');
  t.click('#b-lang');
  assert.equal(t.w.LANG.cur, 'en');
  assert.equal(t.texts()[0], 'LANGUAGE: ENGLISH');
});

test('BACK runs what the caller passed; from the pause the stage stays frozen, from the run the title shows', async (s) => {
  for (const [name, mode, after] of [['main menu', 'title', 'menu'], ['fight pause', 'paused', 'paused'], ['run pause', 'runmenu', 'menu']]) {
    await s.test(name, async () => {
      const t = await settingsPage();
      t.G.mode = mode;
      let back = 0;
      t.UI.settings(() => { back++; });
      assert.equal(t.G.mode, after);
      t.press('Escape');
      assert.equal(back, 1);
    });
  }
  await s.test('each sub-screen comes back with its own button selected', async () => {
    const t = await settingsPage();
    const back = () => {};
    for (const [id, screen] of [['b-cos', '#cprev'], ['b-pad', '#b-preset'], ['b-keys', '#b-kreset']]) {
      t.UI.settings(back);
      t.click('#' + id);
      assert.ok(t.$(screen), id + ' opened its screen');
      t.click('#b-back');
      assert.equal(t.selId(), id);
    }
  });
});

test('storage that refuses to write loses no setting in memory', async () => {
  const t = await settingsPage({ storageMode: 'full' });
  t.UI.settings(t.UI.title);
  for (const id of ['#b-diff', '#b-touch', '#b-mon', '#b-lang']) t.click(id);
  assert.equal(t.G.diff, 'hard');
  assert.equal(t.G.touchPref, 'on');
  assert.equal(t.w.SND.musicOn, false);
  assert.equal(t.w.LANG.cur, 'fa');
  assert.equal(t.selId(), 'b-lang');
});

test('every text of the settings screens has its Persian', async () => {
  const t = await settingsPage({ touch: true, storage: { voq_lang: 'fa' } });
  const L = t.w.LANG;
  L.missing.clear();
  const back = () => {};
  t.UI.settings(back);
  t.UI.costume(back);
  t.UI.keyboard(back);
  t.click('#b-k0');
  t.page.tick(1);
  assert.ok(t.stepUntil(() => t.toast() !== '', 400), 'the capture times out');
  assert.match(t.toast(), /[\u0600-\u06FF]/, 'the toasts too');
  t.UI.controller(back);
  t.click('#b-p0');
  t.w.Input.padConnected = true;
  t.w.Input.padKind = 'xbox';
  t.UI.controller(back);
  t.UI.touchEditor(back);
  t.UI._editDone();
  assert.deepEqual([...L.missing], []);
});

test('stored sound settings of the wrong type show as their defaults', async () => {
  const t = await settingsPage({ storage: { voq_audio: JSON.stringify({ m: 'loud', s: null, on: 'yes' }) } });
  t.UI.settings(t.UI.title);
  assert.equal(t.$('#s-music').getAttribute('value'), '0.7');
  assert.equal(t.$('#s-sfx').getAttribute('value'), '0.8');
  assert.equal(t.$('#b-mon').textContent, 'MUSIC: ON');
});
