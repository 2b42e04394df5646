'use strict';
// The game-flow screens over a small stand-in for the engine's flow operations and the run:
// main menu and its hidden unlocks, story, stage select, card, pause, continue, clear, ending,
// the endless run's screens, and a fuzz of every control on every screen.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');

const plain = (v) => JSON.parse(JSON.stringify(v));

// The page booted to its title. The engine's flow operations are replaced by a stand-in that
// does what the screens rely on (cards, then play); `calls` records them; `run` adds a RUN.
async function flowPage(opts = {}) {
  const page = loadPage({ images: {}, ...opts });
  const w = page.win;
  await page.boot();
  const calls = [];
  const sounds = [];
  const G = w.G, UI = w.UI, GAME = w.GAME;
  const play = w.SND.play;
  w.SND.play = (name, ...a) => { sounds.push(name); return play.call(w.SND, name, ...a); };
  for (const f of ['pauseMusic', 'resumeMusic', 'ensureMusic']) {
    const orig = w.SND[f];
    w.SND[f] = (...a) => { calls.push(f); return orig.apply(w.SND, a); };
  }
  const clear = w.Input.clear;
  w.Input.clear = () => { calls.push('Input.clear'); clear(); };
  const diff = () => GAME.DIFF[G.diff];
  const start = (i) => { calls.push(['startStage', i]); G.si = i; G.mode = 'play'; };
  Object.assign(GAME, {
    newGame(si = 0) { calls.push(['newGame', si]); G.score = 0; G.lives = diff().lives; G.credits = diff().credits; G.nextLife = 20000; GAME.WD.freshGame = true; UI.stageCard(si, () => start(si)); },
    startStage: start,
    retryStage() { calls.push(['retryStage']); G.score = 0; G.lives = diff().lives; UI.stageCard(G.si, () => start(G.si)); },
    continueStage() { calls.push(['continueStage']); G.credits = Math.max(0, G.credits - 1); G.score = 0; UI.stageCard(G.si, () => start(G.si)); },
    nextStage() { calls.push(['nextStage']); const n = G.si + 1; if (n >= 5) UI.ending(); else UI.stageCard(n, () => start(n)); },
    hpBonus() { return opts.hp === undefined ? 0 : Math.round(opts.hp) * 20; },
  });
  if (opts.run) {
    w.RUN = {
      start() { calls.push(['RUN.start', G.runSpeed]); G.mode = 'run'; },
      resume() { calls.push(['RUN.resume']); G.mode = 'run'; },
      stop() { calls.push(['RUN.stop']); },
      step() {},
      render() {},
    };
  }
  const key = (type, c) => page.fire('window', type, { code: c, key: c, bubbles: true, cancelable: true });
  // keys held across one step together, then released across the next
  const press = (...codes) => { for (const c of codes) key('keydown', c); page.step(); for (const c of codes) key('keyup', c); page.step(); };
  const ids = () => Array.from(UI.nav.btns, (b) => b.id);
  const texts = () => Array.from(UI.nav.btns, (b) => b.textContent);
  const text = () => page.el('ui').textContent;
  const $ = (sel) => page.doc.querySelector('#ui ' + sel);
  const saved = () => JSON.parse(page.local.dump().voq_save || '{}');
  const named = (n) => calls.filter((c) => Array.isArray(c) && c[0] === n);
  return { page, w, G, UI, GAME, calls, sounds, press, ids, texts, text, $, saved, named };
}

const DESKTOP = 'Mozilla/5.0 (X11; Linux x86_64) Chrome/120.0 Safari/537.36';
const PHONE = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Chrome/120.0 Mobile Safari/537.36';
// a release's web build: its own downloads/ holds the installer and the Debian package
const RELEASE = { url: 'https://games.portal.example/voq/', globals: { VOQ_WEB: { site: 'https://voqgame.example/', downloads: ['exe', 'deb'] } } };

test('the main menu offers the buttons this player and this device can use', async (s) => {
  const base = ['b-new', 'b-new2', 'b-help', 'b-set', 'b-sup'];
  const cases = [
    ['new player, computer browser', RELEASE, [...base, 'b-dl', 'b-fs'], true],
    ['new player, a web build without downloads', { url: 'https://voqgame.example/' }, [...base, 'b-fs'], false],
    ['new player, launcher window', {}, [...base, 'b-fs'], false],
    ['new player, phone browser', { ...RELEASE, userAgent: PHONE }, [...base, 'b-dl'], false],
    ['run and stages open, computer browser', { ...RELEASE, storage: { voq_save: JSON.stringify({ v: 5, u: 4, e: 1, es: 1 }) } },
      ['b-new', 'b-new2', 'b-run', 'b-sel', 'b-help', 'b-set', 'b-sup', 'b-dl', 'b-fs'], true],
  ];
  for (const [name, opts, want, two] of cases) {
    await s.test(name, async () => {
      const t = await flowPage({ userAgent: DESKTOP, ...opts });
      assert.equal(t.G.mode, 'title');
      assert.deepEqual(t.ids().sort(), want.slice().sort());
      assert.deepEqual(t.ids(), want, 'in this order');
      assert.equal(t.$('.tmenu').classList.contains('two'), two);
      assert.equal(t.$('.tbest'), null, 'no best score yet');
    });
  }
});

test('main menu texts, the support heart, the best score, and Persian', async () => {
  const t = await flowPage({ storage: { voq_save: JSON.stringify({ v: 5, u: 2, b: 12345 }) } });
  assert.deepEqual(t.texts(), ['START GAME', '2 PLAYERS', 'STAGE SELECT', 'HOW TO PLAY', 'SETTINGS', 'SUPPORT THE GAME', 'FULLSCREEN']);
  const sup = t.$('#b-sup');
  assert.ok(sup.classList.contains('sup') && sup.classList.contains('nolang'));
  assert.ok(sup.querySelector('svg.hrt'));
  assert.equal(t.$('.tbest').textContent, 'BEST SCORE: 12345');

  const fa = await flowPage({ storage: { voq_lang: 'fa', voq_save: JSON.stringify({ v: 5, b: 90 }) } });
  assert.equal(fa.$('#b-new').textContent, 'بزن بریم!');
  assert.equal(fa.$('#b-sup').textContent, 'SUPPORT THE GAME', 'the support button stays English');
  assert.match(fa.$('.tbest').textContent, /۹۰$/);
});

test('the gold ENDLESS RUN shows on the first main menu after the unlock only', async () => {
  const t = await flowPage({ storage: { voq_save: JSON.stringify({ v: 5, e: 1, es: 0 }) } });
  assert.ok(t.$('#b-run').classList.contains('gold'));
  assert.equal(t.G.endlessSeen, 1);
  assert.equal(t.saved().es, 1, 'seen is saved at once');
  t.$('#b-help').click(); // leaving at once changes nothing
  t.UI.title();
  assert.equal(t.$('#b-run').classList.contains('gold'), false);
});

test('the code LDRUDLRU opens the endless run on the main menu only', async () => {
  const t = await flowPage();
  const type = (s) => { for (const ch of s) t.press({ L: 'ArrowLeft', R: 'ArrowRight', U: 'ArrowUp', D: 'ArrowDown' }[ch]); };
  t.G.mode = 'play';
  t.UI.pause();
  type('LDRUDLRU');
  assert.equal(t.G.endless, 0, 'not on the pause menu');
  t.UI.title();
  type('UULDRUDLRU');
  assert.equal(t.G.endless, 1);
  assert.ok(t.$('#b-run').classList.contains('gold'));
  assert.ok(t.sounds.includes('unlock'));
  assert.deepEqual([t.saved().e, t.saved().es], [1, 1]);
  assert.deepEqual(plain(t.w.Input.codeBuf), []);
  type('LDRUDLRU');
  assert.equal(t.page.el('toast').textContent, 'ENDLESS RUN IS ALREADY OPEN');
});

test('quick taps on the logo open the endless run; a pause over 600 ms starts the count again', async () => {
  const t = await flowPage();
  const taps = (n, gap) => { for (let i = 0; i < n; i++) { t.page.tick(gap); t.$('.tlogo').click(); } };
  taps(6, 200);
  t.page.tick(601);
  taps(6, 600);
  assert.equal(t.G.endless, 0, 'the pause restarted the count');
  taps(1, 600);
  assert.equal(t.G.endless, 1, 'the seventh quick tap in a row');
  assert.equal(t.G.mode, 'title');
});

test('the prologue: a press shows every line, the next starts stage 1; its timer dies with it', async () => {
  const t = await flowPage();
  t.$('#b-new').click();
  assert.equal(t.G.mode, 'story');
  const lines = () => Array.from(t.page.doc.querySelectorAll('#ui .line'));
  assert.equal(lines().length, 5);
  assert.ok(t.$('.screen').classList.contains('nolang'));
  const on = () => lines().filter((l) => l.classList.contains('on')).length;
  assert.equal(on(), 1);
  t.page.tick(1799);
  assert.equal(on(), 1);
  t.page.tick(1);
  assert.equal(on(), 2);
  t.press('KeyJ');
  assert.equal(on(), 5);
  assert.equal(t.named('newGame').length, 0);
  t.press('Space');
  assert.deepEqual(t.named('newGame'), [['newGame', 0]]);
  assert.equal(t.G.mode, 'card');
  t.press('Enter');
  assert.equal(t.named('newGame').length, 1, 'finishing happens once');

  // a story left halfway stops showing lines
  t.UI.story(['A', 'B', 'C'], () => calls.push('done'));
  const calls = t.calls;
  const old = lines();
  t.UI.title();
  t.page.tick(10000);
  assert.deepEqual(old.map((l) => l.classList.contains('on')), [true, false, false]);
  assert.equal(calls.includes('done'), false);
});

test('the ending tells its story and returns to the main menu', async () => {
  const t = await flowPage();
  t.UI.ending();
  assert.equal(t.G.mode, 'story');
  assert.match(t.text(), /THE SHADOW FELL\./);
  t.$('.screen').click();
  assert.equal(t.page.doc.querySelectorAll('#ui .line.on').length, 3, 'a tap shows every line');
  assert.equal(t.G.mode, 'story');
  t.$('.screen').click();
  assert.equal(t.G.mode, 'title');
});

test('stage select: all five stages, locked ones disabled, a choice starts a fresh game there', async () => {
  const t = await flowPage({ stages: 'all', storage: { voq_save: JSON.stringify({ v: 5, u: 3, d: 'hard' }) } });
  t.G.nextLife = 60000;
  t.G.score = 777;
  t.GAME.WD.freshGame = false;
  t.$('#b-sel').click();
  assert.equal(t.G.mode, 'menu');
  assert.deepEqual(t.texts(), ['STAGE 1 - HOSPITAL', 'STAGE 2 - GRAVEYARD', 'STAGE 3 - HELL', 'STAGE 4 - FUNLAND', 'STAGE 5 - CORRIDOR', 'BACK']);
  assert.deepEqual(Array.from(t.UI.nav.btns, (b) => b.classList.contains('disabled')), [false, false, false, true, true, false]);
  t.$('#b-st3').click();
  assert.equal(t.G.mode, 'menu');
  t.press('ArrowDown');
  t.press('Enter');
  assert.equal(t.G.mode, 'card');
  // a new game from the stage select also sets the next extra life back to its first threshold
  assert.deepEqual([t.G.score, t.G.lives, t.G.credits, t.G.nextLife, t.GAME.WD.freshGame], [0, 3, 3, 20000, true]);
  assert.deepEqual(t.named('newGame'), [['newGame', 1]], 'the engine starts the new game');
  assert.match(t.text(), /STAGE 2\s*GRAVEYARD\s*THE DEAD DON'T SLEEP/);
  t.page.tick(2100);
  assert.deepEqual(t.named('startStage'), [['startStage', 1]]);
});

test('the stage card: "go", black and English, then play after 2100 ms with touch controls if wanted', async () => {
  const t = await flowPage({ stages: ['hell'], storage: { voq_lang: 'fa', voq_save: JSON.stringify({ v: 5, t: 'on' }) } });
  const shown = [];
  t.w.Input.showTouch = (on, mode) => shown.push([on, mode]);
  let done = 0;
  t.UI.stageCard(2, () => { done++; t.G.mode = 'play'; });
  assert.equal(t.G.mode, 'card');
  assert.equal(t.sounds.at(-1), 'go');
  assert.equal(t.$('.card').textContent, 'STAGE 3HELLFIRE BELOW');
  assert.ok(t.$('.screen').classList.contains('nolang'));
  assert.deepEqual(shown.at(-1), [false, 'fight']);
  t.page.tick(2099);
  assert.equal(done, 0);
  t.page.tick(1);
  assert.equal(done, 1);
  assert.equal(t.page.el('ui').innerHTML, '');
  assert.equal(t.UI.nav.btns.length, 0);
  assert.deepEqual(shown.at(-1), [true, 'fight']);
});

test('pause: music paused; RESUME, RESTART STAGE and MAIN MENU', async () => {
  const t = await flowPage({ stages: ['funland'] });
  const pauseMenu = () => { t.G.mode = 'play'; t.G.si = 3; t.UI.pause(); };
  pauseMenu();
  assert.equal(t.G.mode, 'paused');
  assert.equal(t.calls.at(-1), 'pauseMusic');
  assert.deepEqual(t.texts(), ['RESUME', 'HOW TO PLAY', 'SETTINGS', 'RESTART STAGE', 'MAIN MENU']);
  t.press('Enter');
  assert.equal(t.G.mode, 'play');
  assert.ok(t.calls.includes('resumeMusic') && t.calls.includes('Input.clear'));

  pauseMenu();
  t.$('#b-retry').click();
  assert.deepEqual(t.named('retryStage'), [['retryStage']]);
  assert.equal(t.G.mode, 'card');
  assert.match(t.text(), /STAGE 4/);
  t.page.tick(2100);
  assert.equal(t.G.mode, 'play');

  pauseMenu();
  t.$('#b-main').click();
  assert.equal(t.G.mode, 'title');
});

test('continue: 9 down to 1, then the final game over; BACK does nothing; CONTINUE spends a credit', async () => {
  const t = await flowPage({ stages: 'all' });
  const lose = (credits, score) => { t.G.mode = 'over'; t.G.credits = credits; t.G.score = score; t.UI.gameOver(); };
  t.G.best = 100;
  lose(3, 500);
  assert.equal(t.saved().b, 500, 'the best score is saved');
  assert.deepEqual(t.ids(), ['b-cont', 'b-give']);
  assert.equal(t.UI.nav.sel, 0);
  assert.match(t.text(), /CONTINUE\?\s*9\s*CREDIT 3/);
  const seen = [t.$('.count').textContent];
  for (let i = 0; i < 8; i++) {
    t.page.tick(1000);
    seen.push(t.$('.count').textContent);
    assert.ok(t.$('.count').classList.contains('bump'));
  }
  assert.deepEqual(seen, ['9', '8', '7', '6', '5', '4', '3', '2', '1']);
  assert.equal(t.sounds.filter((x) => x === 'select').length, 8);
  t.press('Escape');
  assert.deepEqual(t.ids(), ['b-cont', 'b-give'], 'BACK does nothing here');
  t.page.tick(1000);
  assert.equal(t.ids().length, 0);
  assert.match(t.text(), /GAME OVER\s*SCORE 500/);
  assert.equal(t.sounds.at(-1), 'die');
  t.page.tick(2600);
  assert.equal(t.G.mode, 'title');

  lose(3, 0);
  t.page.tick(4000);
  t.press('Enter');
  assert.deepEqual(t.named('continueStage'), [['continueStage']]);
  assert.equal(t.G.credits, 2);
  assert.ok(t.sounds.includes('oneup'));
  assert.equal(t.G.mode, 'card');
  t.page.tick(20000);
  assert.equal(t.G.mode, 'play', 'the stopped countdown never fires');

  lose(2, 0);
  t.press('ArrowDown');
  t.press('Enter');
  assert.match(t.text(), /^GAME OVER/, 'GIVE UP');
  t.G.mode = 'play'; // something else took over before the return
  t.page.tick(2600);
  assert.equal(t.G.mode, 'play');
});

test('without credits the game over screen waits for MAIN MENU', async () => {
  const t = await flowPage();
  t.G.mode = 'over';
  t.G.credits = 0;
  t.G.score = 4200;
  t.UI.gameOver();
  assert.match(t.text(), /GAME OVER\s*NO CREDITS LEFT\s*SCORE 4200/);
  assert.ok(t.$('.card').classList.contains('blood'));
  assert.equal(t.sounds.at(-1), 'die');
  t.page.tick(60000);
  t.press('Escape');
  assert.equal(t.G.mode, 'over');
  t.press('Enter');
  assert.equal(t.G.mode, 'title');
});

test('stage clear: the health bonus once, presses swallowed for 700 ms, then the next stage once', async () => {
  const t = await flowPage({ hp: 76.6 });
  t.G.mode = 'play';
  t.G.si = 1;
  t.G.score = 1000;
  t.G.best = 0;
  t.UI.stageClear();
  assert.equal(t.G.mode, 'clear');
  assert.equal(t.G.score, 2540);
  assert.equal(t.saved().b, 2540);
  assert.match(t.text(), /STAGE 2 CLEAR!\s*HP BONUS\s*\+1540\s*SCORE\s*2540\s*PRESS ANY BUTTON/);
  t.UI.stageClear();
  assert.equal(t.G.score, 2540, 'a rebuild adds nothing');
  t.page.tick(300);
  t.press('KeyJ');
  t.$('.screen').click();
  t.page.tick(399);
  t.press('KeyJ');
  assert.equal(t.named('nextStage').length, 0);
  t.page.tick(1);
  t.press('KeyJ');
  assert.deepEqual(t.named('nextStage'), [['nextStage']]);
  assert.equal(t.G.mode, 'card');
  assert.match(t.text(), /STAGE 3/);
});

test('stage clear stays English in Persian; the last stage leads to the ending', async () => {
  const t = await flowPage({ storage: { voq_lang: 'fa' } });
  t.G.mode = 'play';
  t.G.si = 4;
  t.UI.stageClear();
  assert.match(t.text(), /STAGE 5 CLEAR!/);
  t.page.tick(700);
  t.$('.screen').click();
  assert.equal(t.G.mode, 'story');
  assert.match(t.text(), /THE SHADOW FELL/);
});

test('endless run speed pick: last speed selected, records shown, a pick starts the run', async () => {
  const t = await flowPage({ run: true, stages: 'all', storage: { voq_save: JSON.stringify({ v: 5, e: 1, es: 1, rb: { fast: 900 }, rs: 'fast' }) } });
  t.$('#b-run').click();
  assert.equal(t.G.mode, 'menu');
  assert.ok(t.$('h2').classList.contains('goldtxt'));
  assert.deepEqual(t.texts(), ['SLOWBEST 0', 'NORMALBEST 0', 'FASTBEST 900', 'BACK']);
  assert.equal(t.UI.nav.sel, 2);
  t.press('ArrowUp', 'Enter');
  assert.deepEqual(t.named('RUN.start'), [['RUN.start', 'normal']]);
  assert.equal(t.saved().rs, 'normal');
  assert.equal(t.page.el('ui').innerHTML, '');

  t.G.runSpeed = 'nonsense';
  t.UI.runMenu(() => t.calls.push('back'));
  assert.equal(t.UI.nav.sel, 1, 'an unknown speed selects NORMAL');
  t.press('Escape');
  assert.ok(t.calls.includes('back'));
});

test('without the run, the speed pick stays put', async () => {
  const t = await flowPage({ skip: ['js/runner.js'] });
  t.UI.runMenu(t.UI.title);
  t.press('Enter');
  assert.equal(t.G.mode, 'menu');
  assert.equal(t.ids().length, 4);
});

test('the run pause and results call the run', async () => {
  const t = await flowPage({ run: true, storage: { voq_save: JSON.stringify({ v: 5, e: 1, es: 1, rb: { slow: 40 } }) } });
  const pauseRun = () => { t.G.mode = 'run'; t.UI.runPause(); };
  pauseRun();
  assert.equal(t.G.mode, 'runmenu');
  assert.equal(t.calls.at(-1), 'pauseMusic');
  assert.deepEqual(t.texts(), ['RESUME', 'RESTART RUN', 'SETTINGS', 'MAIN MENU']);
  t.press('Backspace');
  assert.deepEqual(t.calls.slice(-3), ['resumeMusic', 'Input.clear', ['RUN.resume']]);
  pauseRun();
  t.$('#b-rr').click();
  assert.deepEqual(t.calls.slice(-2), ['resumeMusic', ['RUN.start', 'normal']]);
  pauseRun();
  t.$('#b-main').click();
  assert.equal(t.G.mode, 'title');
  assert.equal(t.named('RUN.stop').length, 1);

  t.G.mode = 'runmenu';
  t.UI.runOver({ dist: 120, coins: 7, score: 345, newBest: true, speed: 'slow' });
  assert.match(t.text(), /^NEW RECORD!\s*RUN OVER\s*DISTANCE\s*120 M\s*HEARTS\s*7\s*SCORE\s*345\s*BEST \(SLOW\)\s*40/);
  assert.deepEqual(t.texts(), ['RUN AGAIN', 'MAIN MENU']);
  t.press('Enter');
  assert.equal(t.named('RUN.start').length, 2);
  t.G.mode = 'runmenu';
  t.UI.runOver({ dist: 3, coins: 0, score: 0, newBest: false });
  assert.doesNotMatch(t.text(), /NEW RECORD/);
  t.$('#b-main').click();
  assert.equal(t.G.mode, 'title');
});

test('the run results in Persian', async () => {
  const t = await flowPage({ run: true, storage: { voq_lang: 'fa' } });
  t.G.mode = 'runmenu';
  t.UI.runOver({ dist: 120, coins: 7, score: 345, newBest: false, speed: 'fast' });
  const T = t.w.T;
  assert.match(t.text(), new RegExp('۱۲۰ متر'));
  assert.ok(t.text().includes(T('BEST (FAST)')) && T('BEST (FAST)').startsWith('رکورد ('));
  assert.equal(t.$('#b-again').textContent, T('RUN AGAIN'));
  assert.deepEqual(Array.from(t.page.doc.querySelectorAll('#ui .row b'), (b) => b.textContent).slice(1), ['۷', '۳۴۵', '۰'], 'bare numbers in Persian digits');
});

// ---- fuzz ----

const KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'KeyW', 'KeyS', 'KeyA', 'KeyD', 'Enter', 'Space',
  'KeyJ', 'KeyK', 'KeyX', 'KeyZ', 'Escape', 'Backspace', 'KeyL', 'KeyU', 'KeyI', 'F11', 'KeyQ'];

// A seeded generator, so a failure can be replayed.
function rng(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let x = Math.imul(s ^ (s >>> 15), 1 | s);
    x ^= x + Math.imul(x ^ (x >>> 7), 61 | x);
    return ((x ^ (x >>> 14)) >>> 0) / 4294967296;
  };
}

test('fuzz: every control on every screen never throws and always leaves a way back to the main menu', async () => {
  const t = await flowPage({ run: true, hp: 55, stages: 'all', ...RELEASE, storage: { voq_save: JSON.stringify({ v: 5, u: 5, e: 1, es: 1 }) } });
  const { page, G, UI } = t;
  const r = rng(20261215);
  const pick = (a) => a[Math.floor(r() * a.length)];
  const held = new Set();
  const key = (type, c) => page.fire('window', type, { code: c, key: c, bubbles: true, cancelable: true });
  // one step as the loop runs it; in play and in the run the engine's part is played here
  const step = () => {
    if (G.mode === 'play' || G.mode === 'run') {
      t.w.Input.update();
      if (t.w.Input.pausePressed()) (G.mode === 'play' ? UI.pause : UI.runPause)();
    } else page.step();
  };
  const actions = [
    () => { const c = pick(KEYS); key('keydown', c); held.add(c); },
    () => { const c = pick([...held]); if (c) { key('keyup', c); held.delete(c); } },
    () => { const els = page.doc.querySelectorAll('#ui *'); const e = pick(els); if (e) e.click(); },
    () => { const b = pick(UI.nav.btns); if (b) b.click(); },
    () => page.fire(pick([page.doc, page.el('ui')]), pick(['pointerdown', 'pointerup', 'touchend']), { pointerType: pick(['mouse', 'touch']), bubbles: true }),
    () => page.tick(Math.floor(r() * 3000)),
    () => { // the engine's calls into the screens during play
      if (G.mode === 'play') {
        const e = pick(['over', 'clear', 'hide']);
        if (e === 'over') { G.mode = 'over'; G.credits = Math.floor(r() * 3); UI.gameOver(); } else if (e === 'clear') UI.stageClear(); else UI.pause();
      } else if (G.mode === 'run' && r() < 0.5) { G.mode = 'runmenu'; UI.runOver({ dist: 5, coins: 1, score: 9, newBest: r() < 0.5, speed: G.runSpeed }); }
    },
    () => { t.w.LANG.set(pick(['en', 'fa'])); },
  ];
  // From anywhere: pause the fight, then MAIN MENU / BACK / RESUME, any button, or wait.
  const wayBack = () => {
    for (const c of held) key('keyup', c);
    held.clear();
    for (let k = 0; k < 40; k++) {
      if (G.mode === 'title') return true;
      if (G.mode === 'play') UI.pause();
      else if (G.mode === 'run') UI.runPause();
      else if (page.el('tedit')) page.el('tedit').querySelector('[data-op="done"]').click();
      else if (t.$('#b-main') || t.$('#b-back') || t.$('#b-res')) (t.$('#b-main') || t.$('#b-back') || t.$('#b-res')).click();
      else if (UI.nav.onAny) { key('keydown', 'Enter'); step(); key('keyup', 'Enter'); step(); page.tick(800); }
      else page.tick(3000);
    }
    return false;
  };
  const MENU_MODES = ['title', 'menu', 'story', 'card', 'paused', 'over', 'clear', 'runmenu'];
  const modes = new Set();
  for (let i = 0; i < 4000; i++) {
    pick(actions)();
    step();
    modes.add(G.mode);
    if (MENU_MODES.includes(G.mode)) {
      // the touch layout editor shows its own bar instead of a screen
      assert.ok(page.el('ui').querySelector('.screen') || page.el('tedit'), `step ${i}: mode ${G.mode} shows a screen`);
      assert.ok(UI.nav.btns.length === 0 || (UI.nav.sel >= 0 && UI.nav.sel < UI.nav.btns.length), `step ${i}: selection in range`);
    } else assert.ok(['play', 'run'].includes(G.mode), `step ${i}: mode ${G.mode}`);
    if (i % 250 === 249) assert.ok(wayBack(), `step ${i}: no way back to the main menu from ${G.mode}`);
  }
  assert.deepEqual(page.logs('error'), []);
  assert.ok(modes.size >= 9, 'the fuzz reached most screens: ' + [...modes].join(' '));
});
