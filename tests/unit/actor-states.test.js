'use strict';
// Every kind of actor lists its states once; a state it does not list is refused where it is set,
// so a mistyped state cannot leave an actor standing still.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight } = require('./fight-kit');

// One actor of every class the game makes: the hero, an enemy of every type, and the things.
function everyActor(f) {
  const p = f.stage(1, { x: 600, y: 440 });
  const { dbg, win } = f;
  const list = [p];
  for (const type of Object.keys(win.ENEMY)) {
    const e = dbg.spawnEnemy(type, 1);
    if (e) list.push(e);
  }
  list.push(new dbg.Orb(600, 440, 1), new dbg.Bullet(600, 440, 1), new dbg.PBlade(600, 440, 1), new dbg.Item(600, 440, 'food'), new dbg.Duck(600, 440));
  return list;
}

// a class's own list and those of its ancestors, top class first
function lists(e) {
  const out = [];
  for (let c = e.constructor; c && c !== Function.prototype; c = Object.getPrototypeOf(c)) {
    if (Object.prototype.hasOwnProperty.call(c, 'STATES')) out.unshift([c.name, c.STATES]);
  }
  return out;
}

test('every actor takes each state its class lists and refuses any other, however it is set', async () => {
  const f = await fight();
  const actors = everyActor(f);
  const names = new Set(actors.map((e) => e.constructor.name));
  for (const cls of ['Player', 'Zombie', 'Shade', 'Soldier', 'ShadowBoss', 'Demon', 'Clown', 'Orb', 'Bullet', 'PBlade', 'Item', 'Duck']) {
    assert.ok(names.has(cls), `a ${cls} among ${[...names]}`);
  }
  for (const e of actors) {
    const cls = e.constructor.name;
    for (const [, states] of lists(e)) {
      for (const s of states) {
        e.set(s);
        assert.equal(e.state, s, `${cls} takes ${s}`);
      }
    }
    assert.throws(() => e.set('atack'), new RegExp(`${cls}: unknown state atack`));
    assert.throws(() => { e.state = 'wlak'; }, new RegExp(`${cls}: unknown state wlak`));
  }
});

test('a class lists each state once, none its ancestors already list', async () => {
  const f = await fight();
  for (const e of everyActor(f)) {
    const seen = new Map();
    for (const [cls, states] of lists(e)) {
      for (const s of states) {
        assert.ok(!seen.has(s), `${cls} lists ${s}, which ${seen.get(s)} lists`);
        seen.set(s, cls);
      }
    }
  }
});
