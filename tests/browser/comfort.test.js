'use strict';
// The calm screen in Chromium: the brightest frame of the shadow's death (its white flash) is
// clearly darker with FLASHES: SOFT than with FLASHES: FULL.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, TEST_LIMIT } = require('./harness');

const why = available() || false;
let game = null;
test.before(async () => { if (!why) game = await startGame({ browserLife: 600 }); });
test.after(async () => { if (game) await game.close(); });

// The final boss killed in the corridor; the mean brightness of every drawn frame until its flash is over.
// The page starts with FLASHES: FULL from its storage; the settings row's own setter turns it SOFT.
// It shows every frame, so none of the flash's brightest is skipped.
async function brightestDeathFrame(flashes) {
  const page = await game.shared({ fullRate: true, stages: ['corridor'], storage: { voq_comfort: JSON.stringify({ rumble: true, flashes: 'full' }) } });
  await page.evaluate((f) => window.GAME.comfort.set('flashes', f), flashes);
  assert.equal(await game.get(page, 'GAME.comfort.state.flashes'), flashes);
  const peak = await page.evaluate(() => new Promise((resolve) => {
    GAME.startStage(4);
    const p = WD.player;
    p.set('idle');
    p.z = 0;
    WD.ents = [p];
    WD.lock = true;
    WD.waveIdx = 99;
    const boss = GAME.dbg.spawnEnemy('sayeh', 1);
    boss.x = p.x + 200;
    boss.y = p.y;
    boss.set('chase');
    boss.takeHit({ dmg: 9999, kb: 4, knock: true, x0: 0, x1: 99999, y: boss.y, dy: 99 }, p);
    const cv = document.getElementById('c');
    const g = cv.getContext('2d', { willReadFrequently: true });
    let best = 0;
    const sample = () => {
      const d = g.getImageData(0, 0, 960, 540).data;
      let sum = 0;
      for (let i = 0; i < d.length; i += 16) sum += d[i] + d[i + 1] + d[i + 2];
      best = Math.max(best, sum / (d.length / 16) / 3);
      if (WD.flashT > 0) requestAnimationFrame(sample);
      else resolve(best);
    };
    requestAnimationFrame(sample);
  }));
  return peak;
}

test('the brightest frame of a boss death is clearly darker on the calm screen', { skip: why, timeout: TEST_LIMIT }, async () => {
  const full = await brightestDeathFrame('full');
  const soft = await brightestDeathFrame('soft');
  assert.ok(full > 150, 'the full flash whitens the screen: ' + full);
  assert.ok(soft < full - 60, `soft ${soft.toFixed(1)} against full ${full.toFixed(1)}`);
});
