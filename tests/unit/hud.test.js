'use strict';
// The fight HUD and the vignette, drawn into the recording canvas.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight } = require('./fight-kit');

// Draw one frame of the fight; returns the texts written this frame and the canvas calls, with the
// calls that made what the laid bar pictures show (kept while their values stay) in their place.
const isBar = (c) => c.op === 'drawImage' && c.args[0].getContext && c.args[0].width === 960 && c.args[0].height < 540;
function frame(f) {
  const texts = [];
  const real = f.win.PFont.draw;
  f.win.PFont.draw = (ctx, text, x, y, scale, col, align, shadow) => {
    texts.push({ text: String(text), x, y, scale, col, align: align || 'left', shadow });
    return real(ctx, text, x, y, scale, col, align, shadow);
  };
  const calls = f.page.ctx.calls;
  calls.length = 0;
  f.dbg.render();
  f.win.PFont.draw = real;
  const all = [];
  for (const c of calls) {
    all.push(c);
    if (!isBar(c)) continue;
    const made = c.args[0].getContext('2d').calls;
    all.push(...made.slice(made.map((m) => m.op).lastIndexOf('clearRect')));
  }
  return { texts, calls: all, text: (s) => texts.find((t) => t.text === s) };
}
const rects = (fr, fill) => fr.calls.filter((c) => c.op === 'fillRect' && c.fill === fill).map((c) => c.args);

test('the top bar: name, credits, lives, health, SP, blades, score, stage', async () => {
  const f = await fight();
  const p = f.stage(1, { x: 500, y: 440 });
  f.G.score = 1234;
  f.G.credits = 0;
  f.G.lives = 3;
  p.hp = 50;
  p.sp = 40;
  p.blades = 3;
  p.bladeT = 75;
  const fr = frame(f);
  assert.deepEqual(fr.text('KESTRUN'), { text: 'KESTRUN', x: 68, y: 6, scale: 2, col: '#fff', align: 'left', shadow: '#000' });
  assert.deepEqual([fr.text('CREDIT 0').x, fr.text('CREDIT 0').y, fr.text('CREDIT 0').col], [164, 11, '#e8414f']);
  assert.deepEqual([fr.text('x3').x, fr.text('x3').col], [285, '#ffe070']);
  assert.deepEqual([fr.text('0001234').x, fr.text('0001234').scale, fr.text('0001234').align], [480, 3, 'center']);
  assert.ok(fr.text('STAGE 2 - GRAVEYARD'));
  assert.equal(fr.text('SP').col, '#6d5a92');
  assert.deepEqual(rects(fr, '#ffd23a'), [[68, 24, 126, 12]]);
  assert.deepEqual(rects(fr, '#9a62e0'), [[68, 44, 101, 5]]);
  assert.deepEqual(rects(fr, '#7b43b6'), [[348, 51, 30, 2]]);
  const blades = fr.calls.filter((c) => c.op === 'drawImage' && c.args[0] === f.GAME.bladeImage);
  assert.deepEqual(blades.map((c) => c.alpha), [1, 1, 1, 0.22, 0.22]);
});

test('a full SP bar flickers every 8 steps; the label lights up', async () => {
  const f = await fight();
  f.stage(1, { x: 500, y: 440 });
  f.G.t = 8;
  let fr = frame(f);
  assert.equal(rects(fr, '#e2c8ff').length, 1);
  assert.equal(fr.text('SP').col, '#e2c8ff');
  f.G.t = 16;
  fr = frame(f);
  assert.equal(rects(fr, '#e2c8ff').length, 0);
});

test('the last-hit enemy\'s bar hides only when that enemy is the boss', async () => {
  const f = await fight();
  f.stage(1, { x: 500, y: 440 });
  const boss = f.enemy('ghabrkan', 800, 440);
  const grunt = f.enemy('zA', 700, 440);
  f.WD.boss = boss;
  f.WD.lastEnemy = boss;
  f.WD.lastEnemyT = 100;
  let fr = frame(f);
  assert.equal(fr.text('GRAVEDIGGER').y, 488, 'only the bottom bar names the boss');
  assert.equal(fr.texts.filter((t) => t.text === 'GRAVEDIGGER').length, 1);
  f.WD.lastEnemy = grunt;
  grunt.hp = grunt.maxHp / 2;
  fr = frame(f);
  assert.deepEqual([fr.text('GHOUL').x, fr.text('GHOUL').y, fr.text('GHOUL').align], [948, 6, 'right']);
  const red = rects(fr, '#e8414f');
  assert.ok(red.some((r) => r[0] === 948 - 252 && r[1] === 26 && r[2] === 126 && r[3] === 14));
  assert.ok(red.some((r) => r[0] === 180 && r[1] === 512 && r[2] === 600 && r[3] === 16));
  f.WD.lastEnemyT = 0;
  assert.equal(frame(f).text('GHOUL'), undefined);
});

test('"GO >>" blinks 16 steps on, 16 off, and hides under a boss bar', async () => {
  const f = await fight();
  f.stage(1, { x: 500, y: 440 });
  const go = () => frame(f).text('GO >>');
  f.WD.goT = 15;
  assert.deepEqual([go().x, go().y, go().scale, go().align], [936, 240, 5, 'right']);
  f.WD.goT = 16;
  assert.equal(go(), undefined);
  f.WD.goT = 40;
  f.WD.boss = f.enemy('kalehpook', 900, 440);
  assert.equal(go(), undefined);
  f.WD.boss.dead = true;
  assert.ok(go());
});

test('WARNING and STAGE CLEAR', async () => {
  const f = await fight();
  f.stage(1, { x: 500, y: 440 });
  f.WD.msg = { text: 'WARNING', t: 7 };
  let fr = frame(f);
  assert.deepEqual(fr.texts.filter((t) => t.text === 'WARNING').map((t) => t.col), ['#200004', '#ff2a3a']);
  f.WD.msg.t = 8;
  assert.equal(frame(f).text('WARNING'), undefined);
  for (const [c, shown] of [[20, false], [21, true], [169, true], [170, false]]) {
    f.WD.clearT = c;
    assert.equal(!!frame(f).text('STAGE CLEAR'), shown, `clearT ${c}`);
  }
});

test('the low-health pulse: none at 30% or at 0, strongest near 0, never in the pause screen', async () => {
  const f = await fight();
  const p = f.stage(1, { x: 500, y: 440 });
  const pulse = (hp, t, mode = 'play') => {
    p.hp = hp;
    f.G.t = t;
    f.G.mode = mode;
    const fr = frame(f);
    const add = fr.calls.find((c) => c.op === 'fillRect' && c.fill === '#600008');
    return add ? { a: add.alpha * 2, comp: add.comp } : null;
  };
  assert.equal(pulse(30, 10), null);
  assert.equal(pulse(0, 10), null);
  assert.equal(pulse(10, 10, 'paused'), null);
  // sin(G.t x 0.16) peaks near t = 9.8
  const peak = pulse(1, 10);
  assert.equal(peak.comp, 'lighter');
  const beat = Math.pow(Math.sin(1.6), 6);
  assert.ok(Math.abs(peak.a - (0.25 + 0.35 * beat) * (1 - (1 / 30) * 0.5)) < 1e-9);
  const low = pulse(29.9, 0);
  assert.ok(Math.abs(low.a - 0.25 * (1 - (29.9 / 30) * 0.5)) < 1e-9);
  assert.ok(low.a > 0.125 && peak.a < 0.6);
});

test('the life head takes the outfit\'s collar colour', async () => {
  for (const [si, col] of [[0, '#3f9a55'], [2, '#c42a34'], [4, '#e8e8f2']]) {
    const f = await fight();
    f.stage(si, { x: 500, y: 440 });
    const fr = frame(f);
    // the head is laid at (262, 3) from a picture of its own; the collar is its eighth row's 'c's
    const head = fr.calls.find((c) => c.op === 'drawImage' && c.args[1] === 262 && c.args[2] === 3);
    assert.ok(head, `stage ${si}: the head is laid`);
    const collar = head.args[0].getContext('2d').calls.filter((c) => c.op === 'fillRect' && c.fill === col && c.args[1] === 1 + 7 * 2);
    assert.deepEqual(collar.map((c) => c.args[0]), [1 + 6, 1 + 8], `stage ${si}`);
  }
});

test('the bars are drawn again only when a value they show changes, and show it at once', async (t) => {
  const f = await fight();
  const p = f.stage(1, { x: 500, y: 440 });
  const grunt = f.enemy('zA', 700, 440);
  f.WD.lastEnemy = grunt;
  f.WD.lastEnemyT = 100;
  f.WD.boss = f.enemy('ghabrkan', 800, 440);
  frame(f);
  const still = frame(f);
  assert.equal(still.text('KESTRUN'), undefined, 'nothing changed: the top bar is not drawn again');
  assert.equal(still.text('GRAVEDIGGER'), undefined, 'nor the bottom one');
  assert.deepEqual(still.calls.filter(isBar).map((c) => c.args.slice(1)), [[0, 0], [0, 482]], 'both are laid');
  const cases = [
    ['score', () => { f.G.score = 4321; }, (fr) => fr.text('0004321')],
    ['lives', () => { f.G.lives = 7; }, (fr) => fr.text('x7')],
    ['credits', () => { f.G.credits = 2; }, (fr) => fr.text('CREDIT 2')],
    ['health', () => { p.hp = p.maxHp / 4; }, (fr) => rects(fr, '#ffd23a').some((r) => r[2] === 63)],
    ['SP', () => { p.sp = 10; }, (fr) => rects(fr, '#9a62e0').length === 1],
    ['a blade thrown', () => { p.blades = 2; p.bladeT = 0; }, (fr) => fr.calls.filter((c) => c.op === 'drawImage' && c.args[0] === f.GAME.bladeImage && c.alpha === 0.22).length === 3],
    ['a blade growing back', () => { p.bladeT = 100; }, (fr) => rects(fr, '#7b43b6').length === 1],
    ['the struck enemy\'s health', () => { grunt.hp = grunt.maxHp / 2; }, (fr) => rects(fr, '#e8414f').some((r) => r[1] === 26 && r[2] === 126)],
    ['the struck enemy\'s bar gone', () => { f.WD.lastEnemyT = 0; }, (fr) => fr.text('KESTRUN') && !fr.text('GHOUL')],
    ['the boss\'s health', () => { f.WD.boss.hp = f.WD.boss.maxHp / 2; }, (fr) => rects(fr, '#e8414f').some((r) => r[1] === 512 && r[2] === 300)],
    ['the boss gone', () => { f.WD.boss.dead = true; }, (fr) => !fr.text('GRAVEDIGGER') && rects(fr, '#000').some((r) => r[1] === 482)],
    ['the stage', () => { f.WD.stage = Object.assign({}, f.WD.stage, { name: 'ELSEWHERE' }); }, (fr) => fr.text('STAGE 2 - ELSEWHERE')],
    ['the costume\'s life colour', () => { f.win.COSTUME = { lifeColor: () => '#123456' }; f.G.costume = { on: true }; }, (fr) => {
      const head = fr.calls.find((c) => c.op === 'drawImage' && c.args[1] === 262 && c.args[2] === 3);
      return head && head.args[0].getContext('2d').calls.some((c) => c.op === 'fillRect' && c.fill === '#123456');
    }],
  ];
  for (const [name, change, shows] of cases) {
    await t.test(name, () => {
      change();
      assert.ok(shows(frame(f)), 'shown in the next frame');
      assert.equal(frame(f).text('KESTRUN'), undefined, 'then kept');
    });
  }
});

test('the title backdrop glides per drawn frame and turns at its ends; logo in three layers', async () => {
  const cams = [];
  const ANIM = { init() {}, update() {}, draw(id, cam, o) { if (!o.front) cams.push([id, cam]); } };
  const f = await fight({ page: { globals: { ANIM } } });
  f.G.mode = 'title';
  const fr = frame(f);
  const voq = fr.texts.filter((t) => t.text === 'VOQ');
  assert.deepEqual(voq.map((t) => [t.x, t.col, t.scale, t.shadow]), [[490, '#2a1550', 16, null], [485, '#7b43b6', 16, null], [480, '#f2eefc', 16, null]]);
  assert.equal(fr.text('THE GAME').y, voq[2].y + 128);
  assert.equal(rects(fr, 'rgba(0,0,0,0.45)').length, 1);
  cams.length = 0;
  for (let i = 0; i < 4000; i++) f.dbg.render();
  const xs = cams.map((c) => c[1]);
  assert.ok(cams.every((c) => c[0] === 'hospital'));
  assert.ok(Math.abs(xs[1] - xs[0] - 0.35) < 1e-9, 'steps of 0.35 px');
  const top = Math.max(...xs);
  assert.ok(top > 1240 && top < 1241, 'turns just past 1240');
  assert.ok(xs[xs.length - 1] < top, 'and glides back');
});

test('two players: player 2 mirrored on the right, both scores in the middle, the enemy bar below, PRESS START only when out', async () => {
  const f = await fight();
  f.G.players = 2;
  f.G.p2 = { score: 77, lives: 2, nextLife: 20000, out: false };
  f.G.score = 1234;
  f.GAME.startStage(0);   // the wake-up: player 2 waits for it, he is not out
  const p2 = f.WD.player2;
  p2.hp = 50;
  let fr = frame(f);
  assert.equal(fr.text('PRESS START'), undefined);
  assert.deepEqual([fr.text('0001234').y, fr.text('0000077').y, fr.text('0001234').scale], [4, 22, 2]);
  const names = fr.texts.filter((t) => t.text === 'KESTRUN');
  assert.deepEqual(names.map((t) => [t.x, t.align]), [[68, 'left'], [960 - 68, 'right']]);
  assert.deepEqual([fr.text('x2').x, fr.text('x2').align], [960 - 285, 'right']);
  // his health fills from the right end of his bar
  assert.deepEqual(rects(fr, '#ffd23a').at(-1), [960 - 68 - 126, 24, 126, 12]);
  const e = f.dbg.spawnEnemy('zA', 1);
  f.WD.lastEnemy = e;
  f.WD.lastEnemyT = 100;
  fr = frame(f);
  assert.deepEqual([fr.text(e.name).x, fr.text(e.name).y, fr.text(e.name).align], [480, 60, 'center']);
  // out of lives with continues left: his panel says how to come back, and blinks
  f.G.p2.out = true;
  f.G.credits = 2;
  f.G.t = 32;
  fr = frame(f);
  assert.deepEqual([fr.text('PRESS START').x, fr.text('PRESS START').align], [960 - 68, 'right']);
  f.G.credits = 0;
  fr = frame(f);
  assert.ok(fr.text('OUT') && !fr.text('PRESS START'));
});
