'use strict';
// Saved progress: what each stored record loads as, and when the store is written.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');

const ENGINE = ['js/stages.js', 'js/game.js'];
const load = (saved, extra) => loadPage({ scripts: ENGINE, storage: saved === undefined ? {} : { voq_save: saved }, ...extra });
const saveWrites = (page) => page.local.writes.filter(([k]) => k === 'voq_save').map(([, v]) => v);
const state = (page) => page.val(`({ diff: G.diff, unlocked: G.unlocked, best: G.best, endless: G.endless, endlessSeen: G.endlessSeen,
  touchPref: G.touchPref, runSpeed: G.runSpeed, runBests: G.runBests, runCoins: G.runCoins, costume: G.costume })`);

const DEFAULTS = {
  diff: 'normal', unlocked: 1, best: 0, endless: 0, endlessSeen: 0, touchPref: 'auto', runSpeed: 'normal',
  runBests: {}, runCoins: 0, costume: { on: 0, s: 0, p: 0, f: 0 },
};

test('saved records load as the game expects, and only an old record is rewritten', async (t) => {
  const cases = [
    { name: 'no record', saved: undefined, want: {}, writes: 0 },
    { name: 'empty object', saved: '{}', want: {}, writes: 0 },
    {
      name: 'version 3 keeps settings, loses progress',
      saved: JSON.stringify({ v: 3, u: 4, b: 9000, d: 'hard', t: 'off', e: 1 }),
      want: { diff: 'hard', touchPref: 'off' },
      writes: 1,
      stored: '{"v":5,"u":1,"b":0,"d":"hard","t":"off","e":0,"es":0,"rb":{},"rc":0,"rs":"normal","cs":{"on":0,"s":0,"p":0,"f":0}}',
    },
    { name: 'version 1 ignores its difficulty', saved: JSON.stringify({ v: 1, d: 'hard', u: 3 }), want: {}, writes: 1 },
    { name: 'version 4 with an unknown difficulty', saved: JSON.stringify({ v: 4, d: 'insane' }), want: {}, writes: 1 },
    { name: 'version 5 with u 0', saved: JSON.stringify({ v: 5, u: 0 }), want: {}, writes: 0 },
    // a damaged or newer record never takes progress away
    { name: 'version 5 with more open stages than there are', saved: JSON.stringify({ v: 5, u: 9 }), want: { unlocked: 5 }, writes: 0 },
    { name: 'version 5 with 5.5 open stages', saved: JSON.stringify({ v: 5, u: 5.5 }), want: { unlocked: 5 }, writes: 0 },
    { name: 'version 5 with a fraction of a stage', saved: JSON.stringify({ v: 5, u: 0.5 }), want: {}, writes: 0 },
    {
      name: 'version 5 in full',
      saved: JSON.stringify({ v: 5, u: 4, b: 12345, d: 'vhard', t: 'on', e: 1, es: 1, rb: { fast: 900, slow: 12 }, rc: 77, rs: 'fast', cs: { on: 1, s: 3, p: 12, f: 5 } }),
      want: { unlocked: 4, best: 12345, diff: 'vhard', touchPref: 'on', endless: 1, endlessSeen: 1, runBests: { fast: 900, slow: 12 }, runCoins: 77, runSpeed: 'fast', costume: { on: 1, s: 3, p: 12, f: 5 } },
      writes: 0,
    },
    {
      name: 'costume indices 13, -1 and 2.7',
      saved: JSON.stringify({ v: 5, cs: { on: 1, s: 13, p: -1, f: 2.7 } }),
      want: { costume: { on: 1, s: 0, p: 0, f: 2 } },
      writes: 0,
    },
    { name: 'text settings are taken as stored', saved: JSON.stringify({ v: 5, t: 'sideways', rs: 'warp' }), want: { touchPref: 'sideways', runSpeed: 'warp' }, writes: 0 },
    { name: 'text that is not JSON', saved: '{"v":5,"u":3', want: {}, writes: 0 },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const page = load(c.saved);
      assert.deepEqual(state(page), { ...DEFAULTS, ...c.want });
      const w = saveWrites(page);
      assert.equal(w.length, c.writes);
      if (c.stored) assert.equal(page.local.dump().voq_save, c.stored);
      if (c.writes) assert.equal(JSON.parse(w[0]).v, 5);
    });
  }
});

test('a converted record is not converted again on the next visit', () => {
  const first = load(JSON.stringify({ v: 2, u: 5, b: 50, d: 'easy' }));
  const second = load(first.local.dump().voq_save);
  assert.equal(saveWrites(second).length, 0);
  assert.deepEqual(state(second), { ...DEFAULTS, diff: 'easy' });
});

test('save writes the version 5 record in its key order and it loads back the same', () => {
  const page = load(undefined);
  page.run(`Object.assign(G, { unlocked: 3, best: 4200, diff: 'easy', touchPref: 'off', endless: 1, endlessSeen: 0,
    runBests: { normal: 310 }, runCoins: 9, runSpeed: 'slow', costume: { on: 1, s: 2, p: 4, f: 6 }, score: 999, lives: 1 });
    GAME.save();`);
  const text = page.local.dump().voq_save;
  assert.equal(text, '{"v":5,"u":3,"b":4200,"d":"easy","t":"off","e":1,"es":0,"rb":{"normal":310},"rc":9,"rs":"slow","cs":{"on":1,"s":2,"p":4,"f":6}}');
  const again = load(text);
  assert.deepEqual(state(again), state(page));
});

test('storage that refuses leaves the defaults and never throws', async (t) => {
  for (const mode of ['blocked', 'throw']) {
    await t.test(mode, () => {
      const page = load(JSON.stringify({ v: 5, u: 5, d: 'hard' }), { storageMode: mode });
      assert.deepEqual(state(page), DEFAULTS);
      page.run('G.best = 10; GAME.save(); GAME.loadSave();');
      assert.equal(page.run('G.best'), 10, 'a failed read after a failed write keeps what the page has');
    });
  }
  await t.test('full storage: writes fail silently', () => {
    const page = load(JSON.stringify({ v: 3, d: 'hard' }), { storageMode: 'full' });
    assert.equal(page.run('G.diff'), 'hard');
    assert.doesNotThrow(() => page.run('GAME.save()'));
    assert.equal(page.local.dump().voq_save, JSON.stringify({ v: 3, d: 'hard' }));
  });
});

test('hostile saved values load as defaults, with sane types, and never throw', async (t) => {
  const hostile = [
    'null', '[]', '5', '"text"', 'true', '{"v":5,"u":"abc","b":"lots","rc":-3,"rb":[1,2],"cs":"green"}',
    '{"v":5,"u":99,"b":-1,"e":"yes","es":{},"rb":{"normal":"x","fast":Infinity}}',
    '{"v":5,"u":2.5,"rb":{"__proto__":{"slow":5},"normal":7},"cs":{"on":"1","s":"3","p":null,"f":1e9}}',
    '{"v":"5","d":{"x":1},"t":7,"rs":[],"cs":[]}',
    '{"v":5,"d":"constructor","t":"","rs":""}',
    '{"v":{"valueOf":1},"d":"toString"}',
  ];
  for (const saved of hostile) {
    await t.test(saved, () => {
      const page = load(saved);
      const s = state(page);
      assert.ok(Number.isInteger(s.unlocked) && s.unlocked >= 1 && s.unlocked <= 5, `unlocked ${s.unlocked}`);
      assert.ok(Number.isFinite(s.best) && s.best >= 0, `best ${s.best}`);
      assert.ok(Number.isInteger(s.runCoins) && s.runCoins >= 0);
      assert.ok(page.run('Object.prototype.hasOwnProperty.call(GAME.DIFF, G.diff)'), `diff ${s.diff}`);
      assert.equal(typeof s.touchPref, 'string');
      assert.equal(typeof s.runSpeed, 'string');
      assert.ok([0, 1].includes(s.endless) && [0, 1].includes(s.endlessSeen));
      for (const v of Object.values(s.runBests)) assert.equal(typeof v, 'number');
      assert.equal(page.run('Object.getPrototypeOf(G.runBests) === Object.prototype'), true);
      for (const k of ['s', 'p', 'f']) assert.ok(Number.isInteger(s.costume[k]) && s.costume[k] >= 0 && s.costume[k] <= 12);
      assert.equal(typeof page.run('GAME.runBest()'), 'number');
      assert.deepEqual(page.logs('error'), []);
    });
  }
});

test('stored run bests that are negative, fractional or text read as 0', () => {
  const page = load(JSON.stringify({ v: 5, rb: { slow: -40, normal: 2.5, fast: '900' } }));
  for (const speed of ['slow', 'normal', 'fast']) assert.equal(page.run(`GAME.runBest("${speed}")`), 0, speed);
  page.run('G.runBests = { slow: -1, normal: NaN, fast: 12 }');
  assert.deepEqual(['slow', 'normal', 'fast'].map((s) => page.run(`GAME.runBest("${s}")`)), [0, 0, 12]);
});

test('runBest reads the given speed, else the chosen speed, else normal', () => {
  const page = load(JSON.stringify({ v: 5, rb: { slow: 10, normal: 20, fast: 30 }, rs: 'fast' }));
  assert.equal(page.run('GAME.runBest("slow")'), 10);
  assert.equal(page.run('GAME.runBest()'), 30);
  page.run('G.runSpeed = ""');
  assert.equal(page.run('GAME.runBest()'), 20);
  page.run('G.runBests = {}');
  assert.equal(page.run('GAME.runBest("fast")'), 0);
  assert.equal(page.run('GAME.runBest("constructor")'), 0);
});
