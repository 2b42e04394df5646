'use strict';
// Found by playing the bosses: the clown's clear waits until it is gone, a devil hand can be hit from
// the step it rises, the bosses walk back into view before they strike, bubbles keep off the bosses'
// lines and the banners, a paused fight stands still (grass, lava, shake, dizzy stars), and the
// crumbled devil's pieces splash only into lava.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight, SCRIPTS } = require('./fight-kit');

const GRAVEYARD = 1, HELL = 2, FUNLAND = 3, CORRIDOR = 4;

// the canvas calls of one drawing of the fight
function drawn(f) {
  const ctx = f.page.ctx;
  ctx.calls.length = 0;
  f.dbg.render();
  return ctx.calls.slice();
}
// the world layer of a drawing: the calls inside the first save and its matching restore
function worldLayer(calls) {
  let depth = 0;
  const out = [];
  for (const c of calls) {
    if (c.op === 'save') depth++;
    if (depth > 0) out.push(c);
    if (c.op === 'restore' && --depth === 0) break;
  }
  return out;
}
// a drawing call as plain data: pictures by their grass frame or size
const plain = (c) => ({
  op: c.op,
  m: c.m,
  alpha: c.alpha,
  args: c.args.map((a) => (a && typeof a === 'object' ? (a.grassFrame != null ? 'grass' + a.grassFrame : 'pic' + a.width + 'x' + a.height) : a)),
});

// Text drawn by the pixel font during one drawing: text, place, size, alignment and the screen offset.
function textsOf(f) {
  const out = [];
  const font = f.win.PFont, real = font.draw;
  font.draw = (ctx, s, x, y, sc = 2, col, al = 'left', sh) => {
    out.push({ s: String(s), x, y, sc, al, ox: ctx.m ? ctx.m[4] : 0, oy: ctx.m ? ctx.m[5] : 0 });
    return real.call(font, ctx, s, x, y, sc, col, al, sh);
  };
  f.dbg.render();
  font.draw = real;
  return out;
}
// The screen box of a speech bubble from its text (drawn at left + 14, top + 8): the box with its
// cut corners (2 above and below) and its tail (12 below).
function bubbleBox(f, t) {
  const bw = f.win.PFont.width(t.s, 2) + 28;
  const left = t.x - 14 + t.ox, top = t.y - 8 + t.oy;
  return { x0: left, x1: left + bw, y0: top - 2, y1: top + 30 + 12 };
}
// The screen box of a centred banner text (7 rows of the font and its shadow).
function bannerBox(f, t) {
  const w = f.win.PFont.width(t.s, t.sc) + t.sc;
  const left = t.x - Math.floor(w / 2) + t.ox;
  return { x0: left, x1: left + w, y0: t.y + t.oy, y1: t.y + t.oy + 8 * t.sc };
}
const overlap = (a, b) => a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;

test('the clown keeps the stage from clearing until it is gone, then the clear follows', async () => {
  const f = await fight();
  const p = f.stage(FUNLAND, { x: 2300, y: 440 });
  p.invul = 1e9;
  Object.assign(f.WD, { camX: 1920, lock: true, waveIdx: 4, wave: f.WD.stage.waves[4] });
  const c = f.dbg.spawnEnemy('dalghak', 1);
  f.WD.boss = c;
  Object.assign(c, { home: false, painted: false, torn: true, balloons: 0, sc: 1, cd: 1e9, tx: p.x, ty: p.y, cx: p.x, cy: p.y - 84 });
  c.y = p.y;
  c.set('stuck');
  c.settle();
  c.hp = 1;
  c.takeHit({ dmg: 50, knock: true, dir: 1 }, p);
  assert.equal(c.state, 'die');
  f.sounds.length = 0;
  let steps = 0;
  while (c.state !== 'gone') {
    f.step();
    f.G.hitstop = 0;
    if (c.state === 'gone') break;
    assert.equal(f.WD.clearT, -1, 'no clear while it swells, bursts and flies (step ' + c.t + ')');
    assert.notEqual(p.state, 'victory');
    assert.ok(!f.sounds.includes('clear'));
    assert.ok(++steps < 400, 'the clown comes to its end');
  }
  f.until(() => f.WD.clearT >= 0, 3);
  assert.equal(p.state, 'victory');
  assert.ok(f.sounds.includes('clear'));
});

test('a devil hand can be hit from the step it rises into up', async () => {
  const f = await fight();
  const p = f.stage(HELL, { x: 1500, y: 420 });
  p.invul = 1e9;
  Object.assign(f.WD, { camX: 1190, lock: true });
  const d = f.dbg.spawnEnemy('sheytoon', 1);
  d.awake = 100;
  d.handCd = d.fireCd = 1e9;
  const h = d.raiseHand(p);
  h.x = p.x + 60;
  h.y = p.y;
  f.until(() => h.state === 'up', 100);
  assert.equal(h.t, 0, 'this is the step it rose');
  assert.equal(h.hittable, true);
  // the player is updated before the hand: his blow in the next step meets the hand as it is now
  const box = { x0: p.x, x1: p.x + 100, y: p.y, dy: 14, dmg: 7, kb: 2 };
  p.hitSet = new Set();
  assert.equal(f.dbg.boxHits(p, box, [h]), 1);
  assert.equal(h.hp, 30 - 7);
});

test('the shadow walks back into view before it starts an attack, a jump or its special', async () => {
  // [where it stands, beyond the right edge; what may start: attack or special]
  const CAM = 1920;
  for (const [dx, special] of [[1030, false], [1030, true], [990, false], [975, true]]) {
    const f = await fight({ seed: dx + (special ? 1 : 0) });
    const p = f.stage(CORRIDOR, { x: CAM + 926, y: 440 });
    p.face = 1;
    p.invul = 1e9;
    Object.assign(f.WD, { camX: CAM, lock: true, waveIdx: 99 });
    const b = f.enemy('sayeh', CAM + dx, 440, 'chase');
    b.adds = 2;
    b.teleCd = 1e9;
    b.cd = special ? 1e9 : 0;
    b.specCd = special ? 0 : 1e9;
    if (special) b.hp = b.maxHp * 0.4;
    let started = null;
    for (let i = 0; i < 300 && !started; i++) {
      f.step();
      f.G.hitstop = 0;
      if (['attack', 'jump', 'special'].includes(b.state)) started = { state: b.state, x: b.x - f.WD.camX };
    }
    assert.ok(started, `from ${dx} it does start something`);
    assert.ok(started.x + b.w <= 960, `${started.state} started with its body in view (at ${started.x})`);
    if (special) assert.equal(started.state, 'special');
  }
});

test('the hero\'s bubble keeps off a boss\'s line and the STAGE CLEAR banner; the boss\'s line stays put', async () => {
  // the clown's last words right over the hero's head
  {
    const f = await fight();
    const p = f.stage(FUNLAND, { x: 2400, y: 440 });
    p.invul = 1e9;
    Object.assign(f.WD, { camX: 1920, lock: true, waveIdx: 4, wave: f.WD.stage.waves[4], shake: 0, flashT: 0 });
    const c = f.dbg.spawnEnemy('dalghak', 1);
    Object.assign(c, { home: false, painted: false, torn: true, balloons: 0, sc: 1, cd: 1e9 });
    // its bubble is placed at (cx - 30, cy - 66) with no height: put it where the hero's would be
    c.cx = p.x + 30;
    c.cy = p.y - p.h + 66;
    c.y = p.y;
    c.set('hover');
    c.settle();
    c.say('NOT FUNNY!', 60);
    p.say('VOQ', 150);
    const t = textsOf(f);
    const line = t.find((q) => q.s === 'NOT FUNNY!'), voq = t.find((q) => q.s === 'VOQ');
    assert.ok(line && voq, 'both bubbles drawn');
    const bw = f.win.PFont.width('NOT FUNNY!', 2) + 28;
    assert.equal(line.x - 14, Math.round(c.cx - f.WD.camX - 30 - bw / 2), 'the line where the clown says it');
    assert.equal(line.y - 8, c.cy - 66 - 48);
    assert.ok(!overlap(bubbleBox(f, voq), bubbleBox(f, line)), 'VOQ clear of the clown\'s line');
  }
  // the clear: the hero in the middle of the screen, the banner over him
  for (const x of [300, 480, 700]) {
    const f = await fight();
    const p = f.stage(GRAVEYARD, { x: 1000 + x, y: 440 });
    const waves = f.WD.stage.waves;
    Object.assign(f.WD, { camX: 1000, lock: true, waveIdx: waves.length - 1, wave: waves[waves.length - 1], shake: 0, flashT: 0 });
    f.dbg.beginClear();
    f.step(30);
    assert.ok(f.WD.clearT > 20 && p.bubble.t > 0);
    const t = textsOf(f);
    const banner = t.find((q) => q.s === 'STAGE CLEAR'), voq = t.find((q) => q.s === 'VOQ');
    assert.ok(banner && voq, 'banner and bubble drawn');
    assert.ok(!overlap(bubbleBox(f, voq), bannerBox(f, banner)), `VOQ clear of the banner with the hero at ${x}`);
    const b = bubbleBox(f, voq);
    assert.ok(b.y0 >= 54 && b.x0 >= 0 && b.x1 <= 960, 'the bubble stays on screen below the top bar');
  }
});

// Lets the page's clock and loads run until cond() holds (the stage's pictures come in the background).
async function settle(f, cond, what) {
  for (let i = 0; i < 500; i++) {
    if (cond()) return;
    f.page.tick(20);
    await new Promise((r) => setImmediate(r));
  }
  assert.fail('never ready: ' + what);
}
const hasGrass = (calls) => calls.some((c) => c.op === 'drawImage' && c.args[0] && c.args[0].grassFrame != null);

// A fight on a stage with its pictures in, a few steps in, then paused with this shake.
async function pausedOn(si, shake) {
  const f = await fight({ page: { stages: ['graveyard', 'hell'] } });
  f.stage(si);
  if (si === GRAVEYARD) await settle(f, () => hasGrass(drawn(f)), 'the grass');
  else await settle(f, () => f.GAME.IMG['assets/hell_lava.png'], 'the lava picture');
  f.step(7);
  f.WD.shake = shake;
  drawn(f);
  f.GAME.setMode('paused');
  return f;
}
function assertStill(f, what) {
  const first = worldLayer(drawn(f)).map(plain);
  for (let i = 0; i < 40; i++) {
    f.step();
    assert.deepEqual(worldLayer(drawn(f)).map(plain), first, `${what}: the same picture ${i + 1} steps into the pause`);
  }
  return first;
}

test('nothing of a stage moves behind the pause: the graveyard grass, the hell lava', async () => {
  const grave = await pausedOn(GRAVEYARD, 0);
  assert.ok(hasGrass(grave.page.ctx.calls), 'the grass is drawn');
  assertStill(grave, 'graveyard');
  const hell = await pausedOn(HELL, 0);
  assertStill(hell, 'hell');
  // and the grass sways again once the fight goes on
  grave.GAME.setMode('play');
  const frames = new Set();
  for (let i = 0; i < 40; i++) {
    grave.step();
    frames.add(drawn(grave).find((c) => c.op === 'drawImage' && c.args[0] && c.args[0].grassFrame != null).args[0].grassFrame);
  }
  assert.ok(frames.size > 1, 'it sways in play');
});

test('a frozen shake draws the same offset every paused frame; in play it trembles anew', async () => {
  for (const si of [GRAVEYARD, HELL]) {
    const f = await pausedOn(si, 8);
    const first = assertStill(f, 'stage ' + si);
    assert.ok(first.some((c) => c.op === 'translate'), 'the shake is drawn');
    f.GAME.setMode('play');
    const offsets = new Set();
    for (let i = 0; i < 6; i++) offsets.add(JSON.stringify(drawn(f).find((c) => c.op === 'translate').args));
    assert.ok(offsets.size > 1, 'it trembles in play');
  }
});

test('the zombie boss and the gravedigger walk back into view before they wind up, charge or cast', async () => {
  const CAM = 1920;
  // [boss, where it stands from the camera, where the player stands, its cool-downs, what it starts]
  const cases = [
    ['kalehpook', 1030, 926, { cd: 0, chargeCd: 1e9 }, 'wind'],
    ['kalehpook', 1030, 926, { cd: 1e9, chargeCd: 0 }, 'cwind'],
    ['kalehpook', -70, 40, { cd: 0, chargeCd: 1e9 }, 'wind'],
    ['kalehpook', -70, 40, { cd: 1e9, chargeCd: 0 }, 'cwind'],
    ['ghabrkan', 1030, 700, { cd: 0, teleCd: 1e9 }, 'cast'],
    ['ghabrkan', -70, 260, { cd: 0, teleCd: 1e9 }, 'cast'],
  ];
  for (const [type, dx, px, cds, want] of cases) {
    const what = `${type} from ${dx} (${want})`;
    const f = await fight();
    const p = f.stage(GRAVEYARD, { x: CAM + px, y: 440 });
    p.invul = 1e9;
    Object.assign(f.WD, { camX: CAM, lock: true, waveIdx: 99 });
    const b = f.enemy(type, CAM + dx, 440, 'chase');
    Object.assign(b, cds);
    let started = null;
    for (let i = 0; i < 300 && !started; i++) {
      f.step();
      f.G.hitstop = 0;
      if (['wind', 'cwind', 'cast', 'lunge', 'charge'].includes(b.state)) started = { state: b.state, x: b.x - f.WD.camX };
    }
    assert.ok(started, `${what}: it does start something`);
    assert.equal(started.state, want, what);
    assert.ok(started.x - b.w >= 0 && started.x + b.w <= 960, `${what}: started with its body in view (at ${started.x})`);
  }
});

test('the dizzy stars stand still behind the pause and circle in play', async () => {
  const f = await fight();
  const p = f.stage(GRAVEYARD, { x: 1400, y: 440 });
  p.invul = 1e9;
  Object.assign(f.WD, { camX: 1000, lock: true, waveIdx: 99, shake: 0 });
  const b = f.enemy('kalehpook', 1600, 440, 'dizzy');
  const stars = () => drawn(f).filter((c) => c.op === 'fillRect' && c.fill === '#ffe070').map((c) => c.args.join(','));
  f.step(3);
  assert.equal(stars().length, 6, 'three stars of two bars');
  f.GAME.setMode('paused');
  const first = stars();
  for (let i = 0; i < 20; i++) {
    f.step();
    assert.deepEqual(stars(), first, `the same stars ${i + 1} steps into the pause`);
  }
  f.GAME.setMode('play');
  f.step(2);
  assert.equal(b.state, 'dizzy');
  assert.notDeepEqual(stars(), first, 'they circle in play');
});

// A lava picture for the crumble: lava left of x 1610 and from x 1700 on, down to world row 355;
// clear round the middle of the plinth and below.
function lavaFixture() {
  const w = 1800, h = 190, data = new Uint8ClampedArray(w * h * 4);
  const lava = (x, y) => (x < 1610 || x >= 1700) && y + 250 <= 355;
  for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) if (lava(x, y)) data.set([255, 120, 20, 255], (y * w + x) * 4);
  return { width: w, height: h, data, lava: (x, y) => lava(Math.floor(x), Math.floor(y) - 250) };
}

test('the falling pieces splash only where the lava is; on stone they lie, fade and puff grey dust', async () => {
  const pic = lavaFixture();
  const f = await fight({ page: { pixels: true, images: { 'assets/hell_lava.png': pic }, stages: ['hell'] } });
  const p = f.stage(HELL, { x: 1500, y: 420 });
  p.invul = 1e9;
  Object.assign(f.WD, { camX: 1190, lock: true });
  await settle(f, () => f.GAME.IMG['assets/hell_lava.png'], 'the lava picture');
  const d = f.dbg.spawnEnemy('sheytoon', 1);
  d.awake = 100;
  d.handCd = d.fireCd = 1e9;
  f.WD.ents = [p, d];
  d.damage(1000);
  const born = [];
  const lay = new Map();
  for (let i = 0; i < 400 && !(d.chunks && d.chunks.every((c) => c.st === 2 && !(c.fade > 0))); i++) {
    const parts = f.WD.parts;
    parts.push = (...q) => {
      born.push(...q.map((o) => ({ ...o })));
      return Array.prototype.push.apply(parts, q);
    };
    f.step();
    for (const c of d.chunks || []) {
      if (c.fade > 0 && !lay.has(c)) lay.set(c, { x: c.x + 6, y: c.floor + 8 });
    }
  }
  assert.ok(d.chunks.every((c) => c.st === 2 && !(c.fade > 0)), 'every piece is down and faded in the end');
  const drops = born.filter((q) => q.c === '#ff8a1a' || q.c === '#ffd34a');
  assert.ok(drops.length >= 4, 'some pieces come down on lava: ' + drops.length);
  for (const q of drops) assert.ok(pic.lava(q.x, q.y), `an orange drop at (${q.x.toFixed(1)}, ${q.y.toFixed(1)}) is on lava`);
  // the others lay where there is no lava, with grey dust
  assert.ok(lay.size > 0, 'some pieces come down on stone');
  for (const at of lay.values()) assert.ok(!pic.lava(at.x, at.y), `a piece lay on lava at (${at.x}, ${at.y})`);
  assert.ok(born.filter((q) => q.c === '#6e6068' || q.c === '#8e8088').length >= lay.size, 'a dust puff for every piece on stone');
  assert.equal(drops.length, 4 * (d.chunks.length - lay.size), 'every piece that did not lie on stone splashed');
});

test('a piece on stone stays where it lay and fades out in the drawing', async () => {
  const f = await fight({ page: { scripts: ['js/atlas.js', ...SCRIPTS] } });
  const p = f.stage(HELL, { x: 1500, y: 420 });
  Object.assign(f.WD, { camX: 1190, lock: true });
  const d = f.dbg.spawnEnemy('sheytoon', 1);
  d.awake = 100;
  d.handCd = d.fireCd = 1e9;
  f.WD.ents = [p, d];
  d.damage(1000);
  f.until(() => d.chunks && d.chunks.some((c) => c.fade > 0), 200);
  const c = d.chunks.find((q) => q.fade > 0);
  const at = { x: c.x, y: c.y };
  // drawn straight at its corner, or as a turned copy (18 px) about its middle
  const cam = f.WD.camX;
  const places = [[Math.round(c.x - cam), Math.round(c.y)], [Math.round(c.x + 6 - cam - 9), Math.round(c.y + 6 - 9)]];
  const mine = (q) => q.op === 'drawImage' && q.args.length === 9 && places.some(([x, y]) => q.args[5] === x && q.args[6] === y);
  const alphas = [];
  while (c.fade > 0) {
    const calls = drawn(f).filter(mine);
    assert.ok(calls.length >= 1, 'the lying piece is drawn');
    alphas.push(Math.min(...calls.map((q) => q.alpha)));
    f.step();
    assert.deepEqual({ x: c.x, y: c.y }, at, 'it stays where it lay');
  }
  assert.ok(alphas.length >= 20, 'it lies for a while: ' + alphas.length);
  for (let i = 1; i < alphas.length; i++) assert.ok(alphas[i] < alphas[i - 1], `fading: ${alphas[i - 1]} then ${alphas[i]}`);
  assert.ok(alphas[0] <= 1 && alphas[alphas.length - 1] < 0.1);
  assert.ok(!drawn(f).some(mine), 'and then it is not drawn');
});
