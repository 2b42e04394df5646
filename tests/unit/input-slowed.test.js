'use strict';
// GAME SPEED below 100 % stretches the gap between steps: a key or button press that starts and ends
// between two steps counts once at the next step. At 100 % such a press is not seen, as always.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fight, SCRIPTS } = require('./fight-kit');

const CLAIM_BUTTON = 11;   // R3: nothing in a fight
// Display frames at 120 Hz: at 100 % or below, a frame that made a step is followed by one that makes none.
const FRAME_MS = 1000 / 120;

function gamepad(down) {
  const buttons = Array.from({ length: 17 }, (_, i) => ({ pressed: down.has(i), value: down.has(i) ? 1 : 0 }));
  return { id: 'Generic USB Joystick', connected: true, index: 0, buttons, axes: [0, 0] };
}

// A fight on stage 2 (with the screens, so a pause opens its menu), the hero standing, a controller in.
async function slowedFight(speed) {
  const f = await fight({ page: { scripts: [...SCRIPTS, 'js/lang.js', 'js/runner.js', 'js/ui.js'] } });
  const down = new Set();
  f.win.navigator.getGamepads = () => [gamepad(down)];
  f.GAME.assist.set('speed', speed);
  const p = f.stage(1, { x: 300, y: 440 });
  const frame = () => f.page.frame(FRAME_MS);
  // display frames until one makes a step
  const untilStep = () => {
    const t = f.G.t;
    for (let i = 0; i < 10; i++) {
      frame();
      if (f.G.t !== t) return;
    }
    throw new Error('no step in 10 frames');
  };
  untilStep(); // the controller has arrived
  // player 1's controller: a first press claims it (START first on a new pad would ask for player 2)
  down.add(CLAIM_BUTTON);
  untilStep();
  down.delete(CLAIM_BUTTON);
  untilStep();
  return { f, p, down, frame, untilStep };
}

const key = (code) => ({
  press: (k) => k.f.page.fire('window', 'keydown', { code, key: code }),
  release: (k) => k.f.page.fire('window', 'keyup', { code, key: code }),
});
const button = (i) => ({ press: (k) => k.down.add(i), release: (k) => k.down.delete(i) });
const attacked = (k) => k.p.state === 'attack';
const paused = (k) => k.f.G.mode === 'paused';

const CASES = [
  ['key J (attack)', key('KeyJ'), attacked],
  ['Esc (start and the menus\' back key)', key('Escape'), paused],
  ['Backspace (only the menus\' back key)', key('Backspace'), paused],
  ['controller SQUARE (attack)', button(2), attacked],
  ['controller OPTIONS (start)', button(9), paused],
];

test('a press shorter than a step counts once at 60 % game speed and is not seen at 100 %', async (t) => {
  for (const [name, src, done] of CASES) {
    await t.test(name, async () => {
      for (const [speed, counted] of [[60, true], [100, false]]) {
        const k = await slowedFight(speed);
        assert.equal(k.f.G.mode, 'play');
        k.untilStep();
        src.press(k);
        const t0 = k.f.G.t;
        k.frame(); // down for one display frame without a step
        assert.equal(k.f.G.t, t0, 'no step while it was down');
        src.release(k);
        k.untilStep();
        assert.equal(done(k), counted, `${speed} %`);
        if (done !== attacked) continue;
        const I = k.f.Input;
        assert.equal(I.pressed('attack'), counted, `${speed} %: pressed at that step`);
        k.untilStep();
        assert.deepEqual([I.held('attack'), I.pressed('attack')], [false, false], `${speed} %: once`);
        // a press held across steps: one press, then held until let go
        src.press(k);
        k.frame();
        k.untilStep();
        assert.deepEqual([I.held('attack'), I.pressed('attack')], [true, true], `${speed} %: held press`);
        k.untilStep();
        assert.deepEqual([I.held('attack'), I.pressed('attack')], [true, false], `${speed} %: no second press`);
        src.release(k);
        k.untilStep();
        assert.equal(I.held('attack'), false, `${speed} %: let go`);
      }
    });
  }
});
