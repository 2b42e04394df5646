'use strict';
// END RUN: with INVINCIBLE on nothing can end a SLOW or NORMAL run, so its pause menu offers a way
// out that ends the run as a final hit would (RUN OVER with its figures, the hearts kept, no record).
const test = require('node:test');
const assert = require('node:assert/strict');
const { fullPage, runUnderWay } = require('./run-kit');

const WITHOUT = ['RESUME', 'RESTART RUN', 'SETTINGS', 'MAIN MENU'];
const WITH = ['RESUME', 'RESTART RUN', 'END RUN', 'SETTINGS', 'MAIN MENU'];

// A run under way with some way and hearts behind it, paused by the player's start press.
async function pausedRun(speed, invincible, storage = {}) {
  const kit = await fullPage({
    speed, bests: { [speed]: 10 },
    storage: { voq_assist: JSON.stringify({ speed: 100, invincible }), ...storage },
  });
  kit.G.runCoins = 4;
  const R = runUnderWay(kit, speed);
  R.dist = 3000;
  R.coins = 3;
  kit.step();
  kit.hold('start');
  kit.step();
  kit.hold('start', false);
  assert.equal(kit.G.mode, 'runmenu');
  const texts = () => Array.from(kit.w.UI.nav.btns, (b) => b.textContent);
  const $ = (sel) => kit.page.doc.querySelector(sel);
  return { kit, R, texts, $ };
}

// END RUN pressed: the run's end screen with its figures; what was saved
function endRun(t) {
  const { kit, R } = t;
  const score = R.score;
  t.$('#b-end').click();
  assert.equal(kit.G.mode, 'runmenu');
  assert.equal(R.ended, true);
  const shown = kit.page.el('ui').textContent;
  assert.match(shown, /NO RECORD WITH ASSIST ON\s*RUN OVER\s*DISTANCE\s*150 M\s*HEARTS\s*3\s*SCORE\s*(\d+)\s*BEST \(/);
  assert.equal(Number(/SCORE\s*(\d+)/.exec(shown)[1]), score);
  assert.ok(score > 10, 'the score beats the stored best');
  assert.deepEqual(t.texts(), ['RUN AGAIN', 'MAIN MENU']);
  const saved = JSON.parse(kit.page.local.dump().voq_save);
  return { saved, speed: R.speed };
}

test('with INVINCIBLE on the run pause offers END RUN, which ends the run without a record; without it the menu is as before', async (t) => {
  for (const speed of ['slow', 'normal']) {
    await t.test(speed + ', INVINCIBLE on', async () => {
      const p = await pausedRun(speed, true);
      assert.deepEqual(p.texts(), WITH);
      const { saved } = endRun(p);
      assert.equal(saved.rb[speed], 10, 'no record');
      assert.equal(saved.rc, 7, 'the hearts are kept');
      p.kit.step(60);
      assert.equal(p.kit.G.mode, 'runmenu', 'the end screen stays');
    });
  }
  await t.test('INVINCIBLE off', async () => {
    const p = await pausedRun('normal', false);
    assert.deepEqual(p.texts(), WITHOUT);
    assert.equal(p.$('#b-end'), null);
  });
  await t.test('INVINCIBLE turned on from the pause\'s SETTINGS', async () => {
    const p = await pausedRun('normal', false);
    p.$('#b-set').click();
    p.$('#b-inv').click();
    p.$('#b-back').click();
    assert.equal(p.kit.G.mode, 'runmenu');
    assert.deepEqual(p.texts(), WITH);
    const { saved } = endRun(p);
    assert.equal(saved.rb.normal, 10, 'no record: the run was ended with the assist on');
    assert.equal(saved.rc, 7);
  });
});

test('END RUN in Persian', async () => {
  const p = await pausedRun('normal', true, { voq_lang: 'fa' });
  assert.equal(p.$('#b-end').textContent, 'تمومش کن');
  assert.deepEqual([...p.kit.w.LANG.missing], []);
});
