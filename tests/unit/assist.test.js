'use strict';
// Our assist options: GAME SPEED (the fight and the run take that share of their steps) and INVINCIBLE
// (blows and touches cost nothing), their own storage key and settings rows, the HUD tag, and no
// record from a game played with either on.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');
const { fight } = require('./fight-kit');
const { fullPage } = require('./run-kit');
const { settingsPage, PHONE } = require('./settings-kit');

const plain = (v) => JSON.parse(JSON.stringify(v));
const OFF = { speed: 100, invincible: false };

test('stored assist options that are damaged or missing read as 100% and OFF', async (t) => {
  const cases = [
    [undefined, OFF],
    ['{"speed":70,"invincible":true}', { speed: 70, invincible: true }],
    ['{"speed":60}', { speed: 60, invincible: false }],
    ['not json', OFF],
    ['null', OFF],
    ['[70,true]', OFF],
    ['{"speed":75,"invincible":"yes"}', OFF],
    ['{"speed":"70","invincible":1}', OFF],
    ['{"speed":0}', OFF],
    ['{"speed":110}', OFF],
    ['{"speed":null,"invincible":{"on":true}}', OFF],
  ];
  for (const [stored, want] of cases) {
    await t.test(String(stored), async () => {
      const page = loadPage({ images: {}, storage: stored === undefined ? {} : { voq_assist: stored } });
      await page.boot();
      assert.deepEqual(plain(page.win.GAME.assist.state), want);
      assert.deepEqual(page.logs('error'), []);
    });
  }
  const blocked = loadPage({ images: {}, storageMode: 'blocked' });
  await blocked.boot();
  assert.deepEqual(plain(blocked.win.GAME.assist.state), OFF);
});

test('the two rows follow RUMBLE and FLASHES, cycle, and keep the options under their own key', async (t) => {
  await t.test('keyboard on a computer', async () => {
    const s = await settingsPage();
    s.UI.settings(s.UI.title);
    assert.deepEqual(s.ids().slice(-5), ['b-rumble', 'b-flash', 'b-speed', 'b-inv', 'b-back']);
    s.UI.selectBtn(s.ids().indexOf('b-speed'));
    const seen = [];
    for (let i = 0; i < 5; i++) {
      s.press('Enter');
      seen.push([s.$('#b-speed').textContent, s.stored('voq_assist').speed, s.selId()]);
    }
    assert.deepEqual(seen, [
      ['GAME SPEED: 90%', 90, 'b-speed'], ['GAME SPEED: 80%', 80, 'b-speed'], ['GAME SPEED: 70%', 70, 'b-speed'],
      ['GAME SPEED: 60%', 60, 'b-speed'], ['GAME SPEED: 100%', 100, 'b-speed'],
    ]);
    assert.equal(s.$('#b-inv').textContent, 'INVINCIBLE: OFF');
    s.press('ArrowDown');
    assert.equal(s.selId(), 'b-inv', 'the next row down');
    s.press('Enter');
    assert.equal(s.$('#b-inv').textContent, 'INVINCIBLE: ON');
    assert.deepEqual(s.stored('voq_assist'), { speed: 100, invincible: true });
    assert.doesNotMatch(s.page.local.dump().voq_save || '', /speed"|invincible/);
    s.press('Enter');
    assert.equal(s.$('#b-inv').textContent, 'INVINCIBLE: OFF');
  });
  await t.test('the phone list has them, and a storage that refuses keeps them for the visit', async () => {
    const s = await settingsPage({ userAgent: PHONE });
    s.UI.settings(s.UI.title);
    assert.deepEqual(s.ids().slice(-3), ['b-speed', 'b-inv', 'b-back']);
    s.page.local.mode = 'full';
    s.click('#b-speed');
    assert.equal(s.$('#b-speed').textContent, 'GAME SPEED: 90%');
    assert.equal(s.w.GAME.assist.state.speed, 90);
  });
  await t.test('in Persian', async () => {
    const s = await settingsPage({ storage: { voq_lang: 'fa', voq_assist: '{"speed":70,"invincible":true}' } });
    s.UI.settings(s.UI.title);
    assert.equal(s.$('#b-speed').textContent, 'سرعت بازی: ۷۰%');
    assert.equal(s.$('#b-inv').textContent, 'شکست‌ناپذیر: روشن');
    assert.deepEqual([...s.w.LANG.missing], []);
  });
});

// steps the page counts in one second of 60 Hz display frames
function stepsPerSecond(page) {
  const t0 = page.run('G.t');
  page.frames(60);
  return page.run('G.t') - t0;
}

test('the fight takes the game speed\'s share of 60 steps a second; menus keep all 60', async () => {
  const f = await fight();
  f.stage(1, { x: 300, y: 440 });
  assert.equal(f.G.mode, 'play');
  for (const speed of [100, 90, 80, 70, 60]) {
    f.GAME.assist.set('speed', speed);
    f.G.mode = 'play';
    stepsPerSecond(f.page); // the clock's carried fraction settles
    const n = stepsPerSecond(f.page);
    assert.ok(Math.abs(n - (60 * speed) / 100) <= 1, `${speed}%: ${n} steps`);
    f.G.mode = 'paused';
    assert.equal(stepsPerSecond(f.page), 60, `${speed}%: the pause screen`);
    f.G.mode = 'menu';
    assert.equal(stepsPerSecond(f.page), 60, `${speed}%: a menu`);
  }
});

test('a slowed fight draws the hero between his steps; his place itself stays the stepped one', async () => {
  const f = await fight();
  const p = f.stage(1, { x: 300, y: 440 });
  f.GAME.assist.set('speed', 60);
  const drawn = [];
  const draw = p.draw;
  p.draw = function (ctx, view) { drawn.push(view.x(this)); return draw.call(this, ctx, view); };
  f.hold('right');
  f.page.frames(30); // he gets going
  drawn.length = 0;
  let still = 0;
  for (let i = 0; i < 30; i++) {
    const t = f.G.t, x = p.x;
    f.page.frame();
    if (f.G.t === t) {
      still++;
      assert.equal(p.x, x, 'no step, no move');
    }
  }
  assert.ok(still >= 6, `${still} frames without a step`);
  for (let i = 1; i < drawn.length; i++) assert.ok(drawn[i] > drawn[i - 1], `frame ${i}: ${drawn[i - 1]} then ${drawn[i]}`);
  const x = p.x;
  f.dbg.render();
  assert.equal(p.x, x, 'drawing never moves him');
});

test('a slowed fight draws a short move part of the way and a jump across the screen where it ends', async () => {
  const f = await fight();
  const p = f.stage(1, { x: 300, y: 440 });
  f.GAME.assist.set('speed', 60);
  let drawnX = null;
  const draw = p.draw;
  p.draw = function (ctx, view) { drawnX = view.x(this); return draw.call(this, ctx, view); };
  for (const [move, want] of [[40, (x0, x1) => x0 + (x1 - x0) * 0.25], [400, (x0, x1) => x1]]) {
    f.step();
    const x0 = p.x;
    f.step();
    p.x = x0 + move;   // as a step that moved him leaves him
    f.G.alpha = 0.25;
    f.dbg.render();
    assert.equal(drawnX, want(x0, p.x), `a move of ${move} px`);
  }
});

test('INVINCIBLE: a blow lands with its flash, knock-back and sounds but costs no health', async () => {
  const blow = (p) => ({ dmg: 30, kb: 6, knock: true, x0: 0, x1: 9999, y: p.y, dy: 40 });
  for (const inv of [false, true]) {
    const f = await fight();
    f.GAME.assist.set('invincible', inv);
    const p = f.stage(1, { x: 300, y: 440 });
    f.sounds.length = 0;
    p.takeHit(blow(p), null);
    assert.equal(p.hp, inv ? 100 : 100 - Math.round(30 * 0.75), 'health, invincible ' + inv);
    assert.ok(p.flash > 0);
    assert.ok(f.sounds.includes('hurt'));
    assert.notEqual(p.state, 'idle', 'knocked back');
    // blow after blow: never down while invincible
    for (let i = 0; i < 10; i++) {
      p.invul = 0;
      p.state = 'idle';
      p.takeHit(blow(p), null);
    }
    assert.equal(p.hp > 0, inv);
  }
});

test('a story game played with an assist on keeps its progress but writes no best score', async (t) => {
  // the last stage cleared: the game ends, the run opens, the best is taken
  const finish = (f, on, off) => {
    f.WD.freshGame = true; // a new game
    f.GAME.assist.set('invincible', on);
    f.GAME.startStage(4);
    f.step();
    f.GAME.assist.set('invincible', off);
    f.step();
    f.G.score = 9000;
    f.GAME.nextStage();
    return JSON.parse(f.page.local.dump().voq_save);
  };
  await t.test('assist on', async () => {
    const f = await fight();
    const saved = finish(f, true, true);
    assert.deepEqual([saved.b, saved.u, saved.e], [0, 5, 1]);
    assert.equal(f.G.best, 0, 'nor shown');
  });
  await t.test('assist on for a while, then off', async () => {
    const f = await fight();
    assert.equal(finish(f, true, false).b, 0);
  });
  await t.test('no assist', async () => {
    const f = await fight();
    assert.deepEqual(finish(f, false, false).b, 9000);
  });
  await t.test('a later game without assists counts again', async () => {
    const f = await fight();
    finish(f, true, true);
    f.GAME.assist.set('invincible', false);
    assert.equal(finish(f, false, false).b, 9000);
  });
});

test('the fight HUD shows ASSIST while either option is on', async () => {
  const f = await fight();
  f.stage(1, { x: 300, y: 440 });
  const tags = () => {
    const texts = [];
    const real = f.win.PFont.draw;
    f.win.PFont.draw = (ctx, text, ...rest) => { texts.push(String(text)); return real(ctx, text, ...rest); };
    f.dbg.render();
    f.win.PFont.draw = real;
    return texts.filter((s) => s === 'ASSIST').length;
  };
  const seen = [];
  for (const [speed, inv] of [[100, false], [90, false], [100, true], [60, true]]) {
    f.GAME.assist.set('speed', speed);
    f.GAME.assist.set('invincible', inv);
    seen.push(tags());
  }
  assert.deepEqual(seen, [0, 1, 1, 1]);
});

test('the run: its step rate, free touches, the ASSIST tag, and no record', async (t) => {
  const kit = await fullPage({ speed: 'normal', bests: { normal: 10 } });
  const R = () => kit.RUN.R;
  const px = () => R().camX + 210;
  const begin = () => {
    kit.RUN.start();
    kit.step(13);
    kit.hold('jump');
    kit.step();
    kit.hold('jump', false);
    for (let i = 0; i < 200 && R().p.state === 'jump'; i++) kit.step();
    R().things = [];
    R().nextX = 1e9;
  };
  const barrier = () => R().things.push({ kind: 'low', sk: 'p_barrier', x: px() - 30, w: 96, h: 60 });
  await t.test('step rate', () => {
    begin();
    for (const speed of [100, 90, 80, 70, 60]) {
      kit.w.GAME.assist.set('speed', speed);
      stepsPerSecond(kit.page);
      const n = stepsPerSecond(kit.page);
      assert.ok(Math.abs(n - (60 * speed) / 100) <= 1, `${speed}%: ${n} steps`);
    }
    kit.w.GAME.assist.set('speed', 100);
  });
  await t.test('INVINCIBLE: a touch only sounds and flashes', () => {
    kit.w.GAME.assist.set('invincible', true);
    begin();
    R().p.shield = 1;
    kit.sounds.length = 0;
    barrier();
    kit.step();
    assert.equal(R().p.dead, false);
    assert.equal(R().p.shield, 1, 'the shield is kept');
    assert.ok(kit.sounds.includes('hurt'));
    assert.ok(R().flashT > 0);
    assert.equal(R().deathT, -1);
  });
  await t.test('the tag, and no record at the end', () => {
    kit.w.GAME.assist.set('invincible', true);
    begin();
    const texts = [];
    const real = kit.w.PFont.draw;
    kit.w.PFont.draw = (ctx, text, ...rest) => { texts.push(String(text)); return real(ctx, text, ...rest); };
    kit.page.frame();
    kit.w.PFont.draw = real;
    assert.ok(texts.includes('ASSIST'));
    R().dist = 50 * 100;
    R().coins = 2;
    kit.step();
    assert.ok(R().score > 10);
    assert.ok(!texts.includes('NEW RECORD!'));
    kit.G.runCoins = 4;
    kit.w.GAME.assist.set('invincible', false); // the run was played with it on all the same
    barrier();
    kit.step();
    assert.equal(R().p.dead, true);
    for (let i = 0; i < 200 && kit.G.mode === 'run'; i++) kit.step();
    assert.equal(kit.G.mode, 'runmenu');
    const saved = JSON.parse(kit.page.local.dump().voq_save);
    assert.equal(saved.rb.normal, 10, 'the best stays');
    assert.equal(saved.rc, 6, 'the hearts are kept');
    const shown = kit.page.el('ui').textContent;
    assert.match(shown, /NO RECORD WITH ASSIST ON/);
    assert.doesNotMatch(shown, /NEW RECORD!/);
  });
});
