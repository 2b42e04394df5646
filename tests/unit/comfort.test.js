'use strict';
// Our comfort options: rumble on heavy moments (only on the pad used last, never in menus) and the
// calm screen (softer flashes, half the shake), with their own storage key and settings rows.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight, SCRIPTS } = require('./fight-kit');
const { loadPage } = require('./harness');

const plain = (v) => JSON.parse(JSON.stringify(v));

// a controller whose actuator records every effect; `used` holds a button down so it counts as used
// (R3, which does nothing in a fight: START first on a new pad there would ask for a second player)
const USED_BUTTON = 11;
function pad(effects, { used = true, actuator = true, id = 'Test Pad', index = 0 } = {}) {
  const down = (i) => used && i === USED_BUTTON;
  return {
    id, index, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, (_, i) => ({ pressed: down(i), value: down(i) ? 1 : 0 })),
    vibrationActuator: actuator ? { playEffect: (type, o) => { effects.push([id, type, plain(o)]); return Promise.resolve('complete'); } } : undefined,
  };
}

test('stored comfort options of the wrong type or shape read as their defaults', async (t) => {
  const cases = [
    [undefined, { rumble: true, flashes: 'full' }],
    ['{"rumble":false,"flashes":"soft"}', { rumble: false, flashes: 'soft' }],
    ['not json', { rumble: true, flashes: 'full' }],
    ['null', { rumble: true, flashes: 'full' }],
    ['[false,"soft"]', { rumble: true, flashes: 'full' }],
    ['{"rumble":"no","flashes":7}', { rumble: true, flashes: 'full' }],
    ['{"rumble":0,"flashes":"SOFT"}', { rumble: true, flashes: 'full' }],
    ['{"flashes":{"soft":1}}', { rumble: true, flashes: 'full' }],
  ];
  for (const [stored, want] of cases) {
    await t.test(String(stored), async () => {
      const page = loadPage({ images: {}, storage: stored === undefined ? {} : { voq_comfort: stored } });
      await page.boot();
      assert.deepEqual(plain(page.win.GAME.comfort.state), want);
      assert.deepEqual(page.logs('error'), []);
    });
  }
  const blocked = loadPage({ images: {}, storageMode: 'blocked' });
  await blocked.boot();
  assert.deepEqual(plain(blocked.win.GAME.comfort.state), { rumble: true, flashes: 'full' });
});

test('the two settings rows switch and keep the options under their own key, outside the save record', async () => {
  const page = loadPage({ images: {} });
  await page.boot();
  const w = page.win;
  w.UI.settings(w.UI.title);
  const row = (id) => page.doc.querySelector('#' + id);
  assert.equal(row('b-rumble').textContent, 'RUMBLE: ON');
  assert.equal(row('b-flash').textContent, 'FLASHES: FULL');
  row('b-rumble').click();
  assert.equal(row('b-rumble').textContent, 'RUMBLE: OFF');
  assert.equal(w.UI.nav.btns[w.UI.nav.sel].id, 'b-rumble', 'the changed row is selected again');
  row('b-flash').click();
  assert.equal(row('b-flash').textContent, 'FLASHES: SOFT');
  assert.deepEqual(JSON.parse(page.local.dump().voq_comfort), { rumble: false, flashes: 'soft' });
  assert.doesNotMatch(page.local.dump().voq_save || '', /rumble|flashes/);
  // a storage that refuses keeps the choice for this visit
  page.local.mode = 'full';
  row('b-flash').click();
  assert.equal(w.GAME.comfort.state.flashes, 'full');
});

test('rumble: light on knock-down blows and when the hero goes down, strong on a boss death; none when off', async (t) => {
  const setup = async (opts = {}) => {
    const effects = [];
    const pads = [pad(effects, opts)];
    const f = await fight();
    f.win.navigator.getGamepads = () => pads;
    if (opts.off) f.GAME.comfort.set('rumble', false);
    const p = f.stage(1, { x: 300, y: 440 });
    f.step(); // the pad is polled and counts as the one in use
    return { f, p, effects };
  };
  await t.test('the hero knocked down', async () => {
    const { f, p, effects } = await setup();
    p.takeHit({ dmg: 5, kb: 6, knock: true, x0: 0, x1: 999, y: p.y, dy: 40 }, null);
    assert.deepEqual(effects.map((e) => e[1]), ['dual-rumble']);
    const o = effects[0][2];
    assert.ok(o.strongMagnitude < 0.5 && o.duration <= 200, 'short and light ' + JSON.stringify(o));
    f.G.mode = 'title';
    p.state = 'idle';
    p.invul = 0;
    p.takeHit({ dmg: 5, kb: 6, knock: true, x0: 0, x1: 999, y: p.y, dy: 40 }, null);
    assert.equal(effects.length, 1, 'none in menus');
  });
  await t.test('a light hit does not rumble', async () => {
    const { p, effects } = await setup();
    p.takeHit({ dmg: 2, kb: 1, x0: 0, x1: 999, y: p.y, dy: 40 }, null);
    assert.deepEqual(effects, []);
  });
  await t.test('a boss dies', async () => {
    const { f, effects } = await setup();
    const b = f.enemy('kalehpook', 500, 440);
    b.takeHit({ dmg: 9999, kb: 4, knock: true, x0: 0, x1: 9999, y: 440, dy: 40 }, f.player());
    const o = effects.at(-1)[2];
    assert.ok(o.strongMagnitude >= 0.9 && o.duration >= 500, 'strong ' + JSON.stringify(o));
  });
  await t.test('RUMBLE OFF', async () => {
    const { f, p, effects } = await setup({ off: true });
    p.takeHit({ dmg: 5, kb: 6, knock: true, x0: 0, x1: 999, y: p.y, dy: 40 }, null);
    f.enemy('kalehpook', 500, 440).takeHit({ dmg: 9999, kb: 4, knock: true, x0: 0, x1: 9999, y: 440, dy: 40 }, p);
    assert.deepEqual(effects, []);
  });
  await t.test('a pad without an actuator, or no pad', async () => {
    const { p, effects } = await setup({ actuator: false });
    p.takeHit({ dmg: 5, kb: 6, knock: true, x0: 0, x1: 999, y: p.y, dy: 40 }, null);
    assert.deepEqual(effects, []);
    const f = await fight();
    const q = f.stage(1, { x: 300, y: 440 });
    f.step();
    q.takeHit({ dmg: 5, kb: 6, knock: true, x0: 0, x1: 999, y: q.y, dy: 40 }, null);
    assert.deepEqual(f.page.logs('error'), []);
  });
});

test('rumble goes to the pad that was used last', async () => {
  const effects = [];
  const a = pad(effects, { id: 'Pad A', index: 0, used: false });
  const b = pad(effects, { id: 'Pad B', index: 1, used: true });
  const pads = [a, b];
  const f = await fight();
  f.win.navigator.getGamepads = () => pads;
  const p = f.stage(1, { x: 300, y: 440 });
  f.step();
  p.takeHit({ dmg: 5, kb: 6, knock: true, x0: 0, x1: 999, y: p.y, dy: 40 }, null);
  assert.deepEqual(effects.map((e) => e[0]), ['Pad B']);
});

test('the calm screen draws flashes at a quarter and shakes half as far', async () => {
  const f = await fight({ page: { scripts: ['js/atlas.js', ...SCRIPTS] } });
  f.stage(1, { x: 300, y: 440 });
  const ctx = f.page.ctx;
  const frame = () => {
    ctx.calls.length = 0;
    f.WD.flashT = 10;
    f.WD.flashMax = 10;
    f.WD.flashC = '#ffffff';
    f.WD.shake = 10;
    f.dbg.render();
    const flash = ctx.ops('fillRect').filter((c) => c.fill === '#ffffff' && c.args[2] === 960 && c.args[3] === 540).pop();
    // the scene's first move is the shake; later ones place sprites
    const move = ctx.ops('translate')[0];
    return { alpha: flash.alpha, shake: move ? Math.max(Math.abs(move.args[0]), Math.abs(move.args[1])) : 0 };
  };
  const run = () => {
    let alpha = 0, shake = 0;
    for (let i = 0; i < 200; i++) {
      const r = frame();
      alpha = r.alpha;
      shake = Math.max(shake, r.shake);
    }
    return { alpha, shake };
  };
  const full = run();
  f.GAME.comfort.set('flashes', 'soft');
  const soft = run();
  assert.equal(full.alpha, 1);
  assert.equal(soft.alpha, 0.25);
  assert.ok(full.shake > 5 && full.shake <= 10, 'full shake ' + full.shake);
  assert.ok(soft.shake <= 5 && soft.shake > 2, 'soft shake ' + soft.shake);
});

test('the calm screen softens the hospital and graveyard lightning to a quarter', async () => {
  const page = loadPage({ images: {}, stages: ['graveyard'] });
  await page.boot();
  const w = page.win;
  const ctx = page.ctx;
  const room = (stage, set) => {
    set();
    ctx.calls.length = 0;
    w.ANIM.draw(stage, 0, { bg: null, front: stage === 'hospital' });
    if (stage === 'graveyard') w.ANIM.draw(stage, 0, { bg: null });
    // the widest light fill drawn: the room light or the sky band
    const fills = ctx.ops('fillRect').filter((c) => c.args[2] >= 900);
    return Math.max(0, ...fills.map((c) => c.alpha));
  };
  const lit = {
    hospital: () => { w.ANIM.dbg.hospital.flash = 1; },
    graveyard: () => { w.ANIM.dbg.graveyard.flash = 0.6; },
  };
  for (const stage of ['hospital', 'graveyard']) {
    w.GAME.comfort.set('flashes', 'full');
    const full = room(stage, lit[stage]);
    w.GAME.comfort.set('flashes', 'soft');
    const soft = room(stage, lit[stage]);
    assert.ok(full > 0, stage + ' flashes');
    assert.ok(Math.abs(soft - full / 4) < 1e-9, `${stage}: ${soft} is a quarter of ${full}`);
  }
});
