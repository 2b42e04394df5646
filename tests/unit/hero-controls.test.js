'use strict';
// The hero reads his input only through the controls he is handed: what the input service holds
// does not move him, what his controls say does.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight } = require('./fight-kit');

// controls that hold and press exactly the given actions, with a still stick
const fixed = (held, pressed = held) => ({
  held: (a) => held.includes(a),
  pressed: (a) => pressed.includes(a),
  stick: () => ({ x: 0, y: 0, m: 0, analog: false, dead: 0, top: 1, full: 2 }),
  runDir: () => 0,
});

test('the hero moves by his own controls and not by the input service', async () => {
  const f = await fight();
  const p = f.stage(1, { x: 600, y: 440 });
  p.ctl = fixed([]);
  f.hold('right', 'jump');
  f.step(3);
  assert.equal(p.state, 'idle', 'the service\'s keys do nothing');
  assert.equal(p.x, 600);
  f.release('right', 'jump');
  p.ctl = fixed(['right']);
  f.step(3);
  assert.equal(p.state, 'walk');
  assert.ok(p.x > 600);
  p.ctl = fixed([], ['jump']);
  f.step();
  assert.equal(p.state, 'jump');
});

test('a new game, a retry and a continue start the hero afresh; the next stage carries his health', async () => {
  const f = await fight();
  f.GAME.startStage(0);
  f.WD.player.hp = 70;
  f.GAME.startStage(1);
  assert.equal(f.WD.player.hp, 70, 'carried to the next stage');
  for (const start of ['newGame', 'retryStage', 'continueStage']) {
    f.WD.player.hp = 70;
    f.GAME[start](1);
    f.step();
    assert.equal(f.WD.player.hp, 100, start);
  }
});
