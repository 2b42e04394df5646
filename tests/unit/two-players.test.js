'use strict';
// Two players on one screen: joining, the camera, whom enemies and bosses go for, points, items,
// lives and coming back, a controller unplugged, and the wave's numbers. The input service's seats
// are stood in for here (their own tests are the input's): each seat's presses are set by the case.
const test = require('node:test');
const assert = require('node:assert/strict');
const { reusing } = require('./fight-kit');

const reused = reusing();
// the page's values in this realm's plain shapes, to compare
const plain = (v) => JSON.parse(JSON.stringify(v));

// Seats whose held actions the case sets; join requests and lost pads queued by the case; what the
// engine asked of the input service and the screens, in order.
function seated(f) {
  const w = f.win, I = w.Input;
  const s = { 1: { cur: {}, prev: {} }, 2: { cur: {}, prev: {} }, joins: [], lost: [], asked: [], screens: [] };
  const still = { x: 0, y: 0, m: 0, analog: false, dead: 0, top: 1, full: 2 };
  I.seat = (n) => ({
    held: (a) => !!s[n].cur[a],
    pressed: (a) => !!s[n].cur[a] && !s[n].prev[a],
    moveAmt: () => still,
    runDir: () => 0,
  });
  I.joinPress = () => s.joins.shift() || null;
  I.lostSeats = () => s.lost.splice(0);
  for (const op of ['join', 'leave', 'setPlayers']) I[op] = (...a) => { s.asked.push([op, ...a]); };
  I.rumble = (...a) => { s.asked.push(['rumble', ...a]); return true; };
  w.UI = {};
  for (const op of ['pause', 'resume', 'padLost', 'gameOver', 'stageClear']) w.UI[op] = (...a) => { s.screens.push([op, ...a]); };
  const step = w.GAME.dbg.step;
  w.GAME.dbg.step = () => {
    step();
    for (const n of [1, 2]) s[n].prev = { ...s[n].cur };
  };
  s.hold = (n, ...acts) => { for (const a of acts) s[n].cur[a] = true; };
  s.release = (n, ...acts) => { for (const a of acts) s[n].cur[a] = false; };
  s.tap = (n, a) => { s.hold(n, a); f.step(); s.release(n, a); };
  return s;
}

// A stage of two heroes standing free: player 1 at x1, player 2 at x2 (same depth), nothing else.
async function duo({ stage = 1, x1 = 500, x2 = 640, y = 440 } = {}) {
  const f = await reused();
  const s = seated(f);
  f.G.players = 2;
  f.G.p2 = { score: 0, lives: 3, nextLife: 20000, out: false };
  f.G.out = false;
  const p1 = f.stage(stage, { x: x1, y });
  const p2 = f.WD.player2;
  p2.set('idle');
  p2.z = 0;
  p2.invul = 0;
  p2.x = x2;
  p2.y = y;
  f.WD.ents = [p1, p2];
  return { f, s, p1, p2 };
}

test('a second player joins mid-stage by a join request, and not in the wake-up or once cleared', async () => {
  const f = await reused();
  const s = seated(f);
  const p1 = f.stage(1, { x: 500, y: 440, clear: false });
  s.asked.length = 0;
  s.joins.push({ device: 'pad', index: 1 });
  f.step();
  assert.equal(f.G.players, 2);
  assert.equal(f.WD.players.length, 2);
  const p2 = f.WD.players[1];
  assert.equal(p2, f.WD.player2);
  assert.equal(f.WD.players[0], p1, 'player 1 stays WD.player and first');
  assert.equal(p2.seat, 2);
  assert.equal(p2.state, 'respawn', 'he drops in');
  assert.ok(Math.abs(p2.x - p1.x) <= 80, 'beside the first');
  assert.ok(f.WD.ents.includes(p2));
  assert.deepEqual(plain(f.G.p2), { score: 0, lives: f.GAME.DIFF[f.G.diff].lives, nextLife: 20000, out: false });
  assert.deepEqual(plain(s.asked.filter((a) => a[0] !== 'rumble').slice(0, 2)), [['join', { device: 'pad', index: 1 }], ['setPlayers', 2]]);

  // the wake-up: a request while player 1 is still in bed is not taken
  const g = await reused();
  const t = seated(g);
  g.GAME.startStage(0);
  t.joins.push({ device: 'keys' });
  g.step();
  assert.equal(g.G.players, 1);
  assert.equal(g.WD.players.length, 1);

  // a cleared stage takes no newcomer either
  const h = await reused();
  const u = seated(h);
  h.stage(1, { x: 500, y: 440 });
  h.dbg.beginClear();
  u.joins.push({ device: 'keys' });
  h.step();
  assert.equal(h.G.players, 1);
});

test('a game of two from the start brings player 2 in beside player 1, after the wake-up on the first stage', async () => {
  const f = await reused();
  seated(f);
  f.G.players = 2;
  f.G.p2 = { score: 0, lives: 3, nextLife: 20000, out: false };
  f.GAME.startStage(1);
  assert.equal(f.WD.players.length, 2);
  assert.deepEqual(plain(f.WD.players.map((h) => h.state)), ['respawn', 'respawn']);

  f.GAME.startStage(0);
  assert.deepEqual(plain(f.WD.players.map((h) => h.seat)), [1], 'player 2 waits while player 1 wakes');
  f.until(() => f.WD.player.state !== 'intro', 400);
  assert.deepEqual(plain(f.WD.players.map((h) => h.seat)), [1, 2]);
  assert.equal(f.WD.player2.state, 'respawn');
});

test('the camera follows the leading hero but never leaves the other behind; one hero keeps the old rule', async () => {
  const { f, p1, p2 } = await duo({ stage: 1, x1: 200, x2: 900 });
  f.WD.camX = 0;
  f.WD.lock = false;
  f.WD.stage = { ...f.WD.stage, waves: [] };
  for (let i = 0; i < 200; i++) {
    p2.x = Math.min(p2.x + 5, f.WD.camX + 926);
    f.step();
  }
  assert.ok(f.WD.camX <= p1.x - 34 + 1e-9, 'player 1 still on screen');
  assert.ok(f.WD.camX > 0, 'the camera moved for the leader');
  assert.ok(p1.x >= f.WD.camX + 34);

  const g = await reused();
  const p = g.stage(1, { x: 900, y: 440 });
  g.WD.stage = { ...g.WD.stage, waves: [] };
  g.step(200);
  assert.equal(g.WD.camX, Math.min(p.x - 400, g.WD.stage.width - 960));
});

test('common enemies go for the nearest living hero and keep him a while; blows land on either hero', async () => {
  const { f, p1, p2 } = await duo({ x1: 300, x2: 700 });
  const near1 = f.enemy('zA', 350, 440);
  const near2 = f.enemy('zA', 650, 440);
  assert.equal(near1.P, p1);
  assert.equal(near2.P, p2);
  // player 2 walks right past the first one: it keeps player 1 for a while, then turns to the nearer
  p2.x = 340;
  p1.x = 100;
  assert.equal(near1.P, p1, 'kept');
  f.WD.stageT += 91;
  assert.equal(near1.P, p2, 'chosen again once the while is over');
  // a fallen hero is left for the living one
  const { f: g, p1: q1, p2: q2 } = await duo({ x1: 300, x2: 700 });
  const e = g.enemy('zA', 320, 440);
  q1.dead = true;
  assert.equal(e.P, q2);
});

test('with two heroes in a crowd, both are attacked', async () => {
  const { f, p1, p2 } = await duo({ x1: 380, x2: 580 });
  for (const x of [300, 460, 500, 660]) f.enemy('zA', x, 440);
  p1.invul = p2.invul = 0;
  f.until(() => p1.hp < p1.maxHp && p2.hp < p2.maxHp, 3000);
});

test('a boss aims its attacks at one hero, then the other', async () => {
  const { f, p1, p2 } = await duo({ stage: 4, x1: 400, x2: 560 });
  const boss = f.enemy('sayeh', 480, 440);
  f.WD.boss = boss;
  const aimed = new Set();
  f.until(() => {
    aimed.add(boss.P);
    p1.hp = p2.hp = p1.maxHp;
    return aimed.has(p1) && aimed.has(p2);
  }, 3000);
});

test('points go to the hero who struck, items to the hero who takes them, one life each', async () => {
  const { f, p1, p2 } = await duo({ x1: 200, x2: 600 });
  const e = f.enemy('zA', 700, 440);
  e.face = -1;
  p2.face = 1;
  const before1 = f.G.score;
  f.dbg.boxHits(p2, { x0: 600, x1: 760, y: 440, dy: 30, dmg: 1, kb: 0, stun: 1, dir: 1 }, [e]);
  assert.equal(f.G.p2.score, 10, 'a landed blow');
  assert.equal(f.G.score, before1);
  e.hp = 1;
  p2.hitSet = new Set();
  f.dbg.boxHits(p2, { x0: 600, x1: 760, y: 440, dy: 30, dmg: 50, kb: 0, stun: 1, dir: 1 }, [e]);
  assert.ok(e.dead);
  assert.equal(f.G.p2.score, 20 + (e.def.score || 0), 'and the kill');
  assert.equal(f.G.score, before1);

  // a blade thrown by player 1 credits player 1
  const e2 = f.enemy('zA', 330, 440);
  const blade = new f.dbg.PBlade(250, 440, 118, 1, p1);
  f.WD.ents.push(blade);
  f.until(() => blade.remove, 60);
  assert.ok(e2.hp < e2.maxHp);
  assert.equal(f.G.score, before1 + 10);

  // heroes never hurt each other
  const hp2 = p2.hp;
  p1.hitSet = new Set();
  f.dbg.boxHits(p1, { x0: 0, x1: 960, y: 440, dy: 100, dmg: 50, kb: 1, stun: 1, dir: 1 }, f.WD.ents);
  assert.equal(p2.hp, hp2);

  // an extra life to the one who picks it up
  const lives1 = f.G.lives, lives2 = f.G.p2.lives;
  f.dbg.spawnItem(p2.x, p2.y, 'oneup');
  f.until(() => f.G.p2.lives > lives2, 60);
  assert.equal(f.G.lives, lives1);
});

test('a player out of lives sits out while the other plays, comes back with start for a continue; both out is game over', async () => {
  const { f, s, p1, p2 } = await duo({ x1: 300, x2: 600 });
  f.G.credits = 2;
  f.G.p2.lives = 0;
  f.G.p2.score = 1234;
  p2.hp = 0;
  p2.set('dead');
  f.until(() => !f.WD.players.includes(p2), 400);
  assert.equal(f.G.p2.out, true);
  assert.equal(f.G.mode, 'play', 'player 1 plays on');
  assert.ok(!f.WD.ents.includes(p2));
  assert.deepEqual(plain(f.GAME.playerRows().map((r) => [r.seat, r.hp])), [[1, Math.round(p1.hp)], [2, 0]]);

  s.tap(2, 'start');
  assert.equal(f.G.credits, 1, 'a continue spent');
  assert.equal(f.G.p2.out, false);
  assert.equal(f.G.p2.lives, f.win.GAME.DIFF[f.G.diff].lives);
  assert.equal(f.G.p2.score, 0, 'a continue starts the score again');
  assert.deepEqual(plain(f.WD.players.map((h) => h.seat)), [1, 2]);
  assert.equal(f.WD.player2.state, 'respawn');
  assert.equal(f.G.mode, 'play', 'the start brought him back, it did not pause');
  assert.deepEqual(plain(s.screens), []);

  // both out: game over, once
  f.G.lives = 0;
  f.G.p2.lives = 0;
  for (const h of f.WD.players.slice()) {
    h.invul = 0;
    h.hp = 0;
    h.set('dead');
  }
  f.until(() => f.G.mode === 'over', 400);
  assert.deepEqual(plain(s.screens.map((c) => c[0])), ['gameOver']);
});

test('an unplugged controller pauses the fight for its player; player 2 leaving keeps player 1 whole', async () => {
  const { f, s, p1 } = await duo({ x1: 300, x2: 600 });
  f.G.score = 4321;
  f.G.lives = 2;
  p1.hp = 77;
  s.lost.push(2);
  const t = f.WD.stageT;
  f.step();
  assert.deepEqual(plain(s.screens), [['padLost', 2]]);
  assert.equal(f.WD.stageT, t, 'nothing moved');
  // the fight waits while the pad is away (the screen put it in "paused"), and goes on when it is back
  f.win.GAME.setMode('paused');
  let pads = 0;
  f.Input.padCount = (seat) => (seat === 2 ? pads : 0);
  f.step();
  assert.equal(s.screens.length, 1);
  pads = 1;
  f.step();
  assert.deepEqual(plain(s.screens.slice(1)), [['resume']]);
  s.screens.length = 0;
  f.win.GAME.setMode('play');
  s.lost.push(2);
  f.step();
  f.win.GAME.setMode('paused');
  f.GAME.dropPlayer2();
  assert.equal(f.G.players, 1);
  assert.ok(f.WD.players.length === 1 && f.WD.players[0] === p1);
  assert.ok(!f.WD.ents.includes(f.WD.player2) && f.WD.player2 === null);
  assert.deepEqual([f.G.score, f.G.lives, p1.hp], [4321, 2, 77]);
  assert.deepEqual(plain(s.asked.slice(-2)), [['leave'], ['setPlayers', 1]]);
});

test('two players meet tougher enemies and more of them', async () => {
  const { f } = await duo();
  const base = f.win.ENEMY.zA.hp;
  const e = f.enemy('zA', 500, 440);
  const TWO = f.dbg.TWO;
  assert.ok(TWO.hp > 1 && TWO.bossHp > 1);
  assert.equal(e.maxHp, Math.round(Math.round(base * f.win.GAME.DIFF[f.G.diff].ehp) * TWO.hp));
  const boss = f.enemy('kalehpook', 600, 440);
  assert.equal(boss.maxHp, Math.round(Math.round(f.win.ENEMY.kalehpook.hp * f.win.GAME.DIFF[f.G.diff].ehp) * TWO.bossHp));
  boss.remove = true;
  e.remove = true;
  f.WD.ents = f.WD.ents.filter((x) => !x.remove);
  const wave = (f.WD.stage.waves || [])[0];
  f.WD.camX = wave.at;
  f.WD.lock = false;
  f.step();
  const orders = (wave.spawn || []).length;
  assert.equal(f.WD.pending.length + f.WD.ents.filter((x) => x.team === 'enemy').length, orders + Math.floor(orders / TWO.extraEvery));
});

test('the stage-clear tally pays each player his own health bonus once', async () => {
  const { f, p1, p2 } = await duo();
  f.G.score = 100;
  f.G.p2.score = 50;
  p1.hp = 40;
  p2.hp = 70;
  const rows = f.GAME.payBonus();
  assert.deepEqual(plain(rows.map((r) => [r.seat, r.bonus, r.score])), [[1, 800, 900], [2, 1400, 1450]]);
  assert.deepEqual(plain(f.GAME.payBonus().map((r) => r.score)), [900, 1450], 'asked again, paid once');
  assert.equal(f.GAME.hpBonus(), 800);
  assert.equal(f.GAME.hpBonus(2), 1400);
});

test('rumble goes to the pad of the hero that was struck', async () => {
  const { f, s, p2 } = await duo();
  f.win.GAME.comfort.set('rumble', true);
  p2.takeHit({ dmg: 5, kb: 3, knock: true, dir: 1 }, null);
  assert.deepEqual(plain(s.asked.filter((a) => a[0] === 'rumble').map((a) => a[4])), [2]);
});

test('through the real input service: player 2 joins with his start key and plays on his own keys; a second pad joins too', async () => {
  const f = await reused();
  const w = f.win;
  w.UI = { pause() { w.__paused = true; } };
  const key = (code, type = 'keydown') => f.page.fire('window', type, { code });
  const p1 = f.stage(1, { x: 500, y: 440 });
  key('Backslash');
  f.step();
  key('Backslash', 'keyup');
  assert.equal(f.G.players, 2);
  assert.equal(w.__paused, undefined, 'his start joined, it did not pause');
  const p2 = f.WD.player2;
  f.until(() => p2.state === 'idle' && p1.state === 'idle', 400);
  // player 2's attack key moves only him; player 1's keeps his own
  key('Period');
  f.step();
  key('Period', 'keyup');
  assert.deepEqual([p1.state, p2.state], ['idle', 'attack']);
  key('KeyJ');
  f.step();
  key('KeyJ', 'keyup');
  assert.equal(p1.state, 'attack');
  // the arrows are player 2's now: player 1 stands while player 2 walks
  f.until(() => p1.state === 'idle' && p2.state === 'idle', 100);
  const x1 = p1.x, x2 = p2.x;
  key('ArrowRight');
  f.step(10);
  key('ArrowRight', 'keyup');
  assert.equal(p1.x, x1);
  assert.ok(p2.x > x2);

  // a pad's START on a pad player 1 never used joins player 2 by that pad
  const g = await reused();
  const pads = [];
  g.win.navigator.getGamepads = () => pads;
  g.stage(1, { x: 500, y: 440 });
  const pad = (down) => ({ id: 'Pad B', index: 0, connected: true, axes: [0, 0], buttons: Array.from({ length: 17 }, (_, i) => ({ pressed: down.includes(i), value: down.includes(i) ? 1 : 0 })) });
  pads[0] = pad([9]);
  g.step();
  pads[0] = pad([]);
  g.step();
  assert.equal(g.G.players, 2);
  assert.equal(g.win.Input.padCount(2), 1);
});
