'use strict';
// Stage flow: the intro, the camera and the waves, the clear, lives, continues, the game-flow operations.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight } = require('./fight-kit');

// A menu service that records what the engine asks of it; the stage card starts the stage at once.
function fakeUI() {
  const calls = [];
  const ui = new Proxy({}, {
    get(t, k) {
      if (k === 'stageCard') return (i, done) => { calls.push(['stageCard', i]); done(); };
      if (typeof k !== 'string') return undefined;
      return (...a) => { calls.push([k, ...a]); };
    },
  });
  return { ui, calls, names: () => calls.map((c) => c[0]) };
}

test('the bed intro: 36 entries, 330 steps, any button skips it only after 20 steps', async () => {
  const f = await fight();
  assert.equal(f.dbg.INTRO.length, 36);
  assert.equal(f.dbg.INTRO.reduce((s, e) => s + e[1], 0), 330);
  f.GAME.startStage(0);
  const p = f.player();
  assert.equal(p.state, 'intro');
  f.step(19);
  f.tap('attack'); // stageT 20
  assert.equal(p.state, 'intro');
  f.step(309);
  assert.equal(p.state, 'intro');
  f.step();
  assert.equal(p.state, 'idle');
  assert.deepEqual([p.x, p.y, p.face, p.bubble.text, p.bubble.t], [437, 443, 1, 'VOQ', 69]);
  for (const s of ['select', 'jump', 'land']) assert.ok(f.sounds.includes(s), s);

  const g = await fight();
  g.GAME.startStage(0);
  g.step(20);
  g.tap('jump'); // stageT 21: the intro ends, and the same press is the hero's first move
  assert.equal(g.player().state, 'jump');
  assert.equal(g.player().x, 437);
  assert.equal(g.WD.introSeq, null);
});

test('the camera follows at most 7 px a step, never back, and stops at a wave', async () => {
  const f = await fight();
  const p = f.stage(1, { x: 400, y: 440 });
  p.x = 900;
  f.step();
  assert.equal(f.WD.camX, 7);
  p.x = 300;
  f.step();
  assert.equal(f.WD.camX, 7);
  p.x = 1000;
  f.until(() => f.WD.lock, 100);
  assert.equal(f.WD.camX, 220);
  assert.equal(f.WD.wave, f.WD.stage.waves[0]);
});

test('a wave is not beaten until its last order has entered and died', async () => {
  const f = await fight();
  const p = f.stage(0, { x: 560, y: 440 });
  f.WD.camX = 150;
  f.step();
  assert.equal(f.WD.lock, true);
  const lockT = f.WD.stageT;
  const killAll = () => { for (const e of f.WD.ents) if (e.team === 'enemy') { e.dead = true; e.remove = true; } };
  let seen = f.WD.ents.filter((e) => e.team === 'enemy').length;
  while (f.WD.stageT < lockT + 119) {
    killAll();
    f.step();
    seen += f.WD.ents.filter((e) => e.team === 'enemy').length;
    assert.equal(f.WD.lock, true, 'still locked at ' + (f.WD.stageT - lockT));
  }
  assert.ok(seen >= 2);
  f.step();
  assert.equal(f.WD.pending.length, 0);
  assert.equal(f.WD.lock, true, 'the last one has entered and lives');
  killAll();
  f.step();
  assert.equal(f.WD.lock, false);
  assert.equal(f.WD.waveIdx, 1);
  assert.equal(f.WD.goT, 199);
  assert.ok(f.sounds.includes('go'));
  assert.equal(p.state, 'idle');
});

test('the boss wave: WARNING, the boss order last of its step, its line, then the clear at 170', async () => {
  const u = fakeUI();
  const f = await fight({ page: { globals: { UI: u.ui } } });
  f.stage(0, { x: 1700, y: 440 });
  f.WD.camX = 1240;
  f.WD.waveIdx = 3;
  f.step();
  assert.equal(f.WD.msg.text, 'WARNING');
  assert.equal(f.WD.pending[0].boss, true);
  assert.ok(f.sounds.includes('roar'));
  f.until(() => f.WD.boss, 40);
  const b = f.WD.boss;
  assert.equal(b.type, 'kalehpook');
  assert.deepEqual([b.bubble.text, b.bubble.t], ['BRAINS... BRAINS!', 110]);
  f.until(() => {
    for (const e of f.WD.ents) if (e.team === 'enemy') { e.dead = true; e.remove = true; }
    return f.WD.clearT >= 0;
  }, 300);
  const p = f.player();
  assert.equal(p.state, 'victory');
  assert.equal(f.WD.lock, true);
  f.WD.ents.push(new f.dbg.Orb(1500, 440, -1, 5, null));
  f.G.hitstop = 5;
  f.step(5 + 168);
  assert.ok(!u.names().includes('stageClear'));
  f.step();
  assert.equal(f.WD.clearT, 170);
  assert.equal(u.names().filter((n) => n === 'stageClear').length, 1);
});

test('hitstop delays the spawn orders, the intro and the clear by the frozen steps', async () => {
  const f = await fight();
  f.stage(0, { x: 560, y: 440 });
  f.WD.camX = 150;
  f.step(); // locked; the first zombie enters now
  const count = () => f.WD.ents.filter((e) => e.type === 'zD').length;
  f.step(40);
  f.G.hitstop = 10;
  f.step(19);
  assert.equal(count(), 0);
  f.step();
  assert.equal(count(), 1, 'due 50 world steps after the lock, 10 frozen steps later');

  const g = await fight();
  g.GAME.startStage(0);
  g.step(100);
  g.G.hitstop = 7;
  g.step(229 + 7);
  assert.equal(g.player().state, 'intro');
  g.step();
  assert.equal(g.player().state, 'idle');
});

test('losing the last life with no credits gives only the game over', async () => {
  for (const [lives, credits, mode, respawn] of [[0, 0, 'over', false], [0, 2, 'over', false], [1, 0, 'play', true]]) {
    const u = fakeUI();
    const f = await fight({ page: { globals: { UI: u.ui } } });
    const p = f.stage(1, { x: 500, y: 440 });
    f.G.lives = lives;
    f.G.credits = credits;
    f.dbg.loseLife();
    assert.equal(f.G.mode, mode);
    assert.equal(f.G.lives, Math.max(0, lives - 1));
    assert.equal(p.state === 'respawn', respawn);
    assert.equal(u.names().includes('gameOver'), !respawn);
  }
});

test('health carries over: 45 gives 60, 80 gives 80, after a continue 100; stage 1 always 100', async () => {
  for (const [hp, via, want] of [[45, 'next', 60], [80, 'next', 80], [45, 'continue', 100], [30, 'retry', 100], [0, 'next', 100]]) {
    const f = await fight();
    const p = f.stage(1, { x: 500, y: 440 });
    p.hp = hp;
    if (hp === 0) p.set('dead');
    if (via === 'next') f.GAME.nextStage();
    if (via === 'continue') f.GAME.continueStage();
    if (via === 'retry') f.GAME.retryStage();
    assert.equal(f.player().hp, want, `${hp} ${via}`);
    assert.equal(f.G.si, via === 'next' ? 2 : 1);
  }
  const f = await fight();
  f.GAME.newGame(0);
  assert.equal(f.player().hp, 100);
  assert.deepEqual([f.G.score, f.G.lives, f.G.credits, f.G.nextLife], [0, 4, 5, 20000]);
});

test('game flow: continue spends a credit, retry keeps credits, the last stage opens the run', async () => {
  const u = fakeUI();
  const f = await fight({ page: { globals: { UI: u.ui } } });
  f.GAME.newGame(3);
  f.G.score = 5000;
  f.G.nextLife = 40000;
  f.GAME.continueStage();
  assert.deepEqual([f.G.credits, f.G.lives, f.G.score, f.G.nextLife, f.G.si], [4, 4, 0, 40000, 3]);
  f.GAME.retryStage();
  assert.deepEqual([f.G.credits, f.G.lives], [4, 4]);
  f.G.si = 4;
  f.G.score = 777;
  f.GAME.nextStage();
  assert.deepEqual([f.G.unlocked, f.G.best, f.G.endless, f.G.endlessSeen], [5, 777, 1, 0]);
  assert.ok(u.names().includes('ending'));
  assert.match(f.page.local.dump().voq_save, /"u":5/);
  f.player().hp = 33.4;
  assert.equal(f.GAME.hpBonus(), 660);
});

test('pause opens the pause screen and freezes the step; during the clear it does nothing', async () => {
  const u = fakeUI();
  const f = await fight({ page: { globals: { UI: u.ui } } });
  f.stage(1, { x: 500, y: 440 });
  const t0 = f.WD.stageT;
  const pauses = () => u.names().filter((n) => n === 'pause').length;
  f.tap('start');
  assert.equal(pauses(), 1);
  assert.equal(f.WD.stageT, t0);
  f.step();
  f.dbg.beginClear();
  f.tap('start');
  assert.equal(pauses(), 1);
  assert.equal(f.WD.clearT, 1);
});

test('addScore: two thresholds in one call give one life, the next call the second', async () => {
  const f = await fight();
  const p = f.stage(1, { x: 500, y: 440 });
  f.G.score = 0;
  f.G.lives = 3;
  f.G.nextLife = 20000;
  f.dbg.addScore(45000);
  assert.deepEqual([f.G.lives, f.G.nextLife], [4, 40000]);
  assert.ok(f.WD.fx.some((x) => x.text === '1UP' && x.y === p.y - 250));
  f.dbg.addScore(0);
  assert.deepEqual([f.G.lives, f.G.nextLife], [5, 60000]);
});

test('bad stage data never stops the loop: unknown types, empty waves, a missing boss class', async () => {
  const f = await fight();
  f.win.STAGES.push({
    id: 'test', name: 'TEST', label: 'STAGE 6', bg: 'assets/none.jpg', width: 1400, yMin: 400, yMax: 470,
    outfit: 'mauve', start: { x: 100, y: 440 }, ambient: 'fog',
    waves: [{ at: 0, spawn: [['nobody', 1, 0]] }, { at: 10, spawn: [] }, { at: 20, boss: 'sayeh', spawn: [['zA', 1, 0]] }],
    items: [{ x: 300, y: 999, type: 'nothing' }],
  });
  f.GAME.startStage(5);
  const p = f.player();
  f.hold('right');
  f.page.frames(600);
  assert.deepEqual(f.page.logs('error'), []);
  assert.equal(f.WD.waveIdx, 2);
  for (const e of f.WD.ents) if (e.team === 'enemy') { e.dead = true; e.remove = true; }
  f.page.frames(30);
  assert.ok(f.WD.clearT > 0);
  assert.ok(p.y <= 470);
});

test('a missing service or picture never stops the stage; an actor that throws is reported, the loop goes on', async () => {
  const { loadPage } = require('./harness');
  const page = loadPage({ scripts: ['js/stages.js', 'js/game.js'], images: {}, stages: ['graveyard'] });
  await page.boot();
  page.win.GAME.startStage(1);
  page.frames(200);
  assert.deepEqual(page.logs('error'), []);
  assert.equal(page.win.G.mode, 'play');

  const f = await fight();
  f.stage(1, { x: 500, y: 440 });
  f.WD.ents.push({ x: 0, y: 440, team: 'critter', update() { throw new Error('broken actor'); }, draw() {} });
  const t0 = f.G.t;
  f.page.frames(60);
  assert.ok(f.G.t > t0 + 50);
  const errs = f.page.logs('error');
  assert.ok(errs.length >= 1 && errs.length <= 5);
  assert.match(errs[0], /broken actor/);
});

test('the floor band: the hell polyline, straight bands elsewhere', async () => {
  const f = await fight();
  f.GAME.startStage(2);
  const { yTop, yBot, clampY } = f.dbg;
  for (const [x, top] of [[0, 405], [150, 405], [158, 380.5], [1911, 319], [1940, 319], [1972, 319], [2880, 361], [3000, 361], [-5, 405]]) {
    assert.equal(yTop(x), top, `x ${x}`);
  }
  assert.equal(yBot(1940), 448);
  assert.equal(clampY(1940, 300), 319);
  f.GAME.startStage(4);
  assert.deepEqual([yTop(10), yBot(10), clampY(10, 999)], [396, 478, 478]);
});

test('the engine owns the mode: setMode takes the known modes only; newGame starts a stage from its card', async () => {
  const u = fakeUI();
  const f = await fight({ page: { globals: { UI: u.ui } } });
  for (const m of ['title', 'menu', 'story', 'card', 'play', 'paused', 'clear', 'over', 'run', 'runmenu', 'boot']) {
    f.GAME.setMode(m);
    assert.equal(f.G.mode, m);
  }
  for (const bad of ['pause', 'PLAY', '', undefined, 'toString', '__proto__']) {
    assert.throws(() => f.GAME.setMode(bad), /unknown game mode/, String(bad));
    assert.equal(f.G.mode, 'boot', String(bad));
  }
  f.G.score = 900;
  f.G.nextLife = 60000;
  f.G.credits = 1;
  f.GAME.newGame(2);
  assert.deepEqual(u.calls.filter((c) => c[0] === 'stageCard'), [['stageCard', 2]]);
  assert.deepEqual([f.G.mode, f.G.si, f.G.score, f.G.nextLife, f.G.credits], ['play', 2, 0, 20000, 5]);
  assert.equal(f.WD.stage.id, f.win.STAGES[2].id);
});
