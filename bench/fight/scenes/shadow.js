'use strict';
// The corridor's boss arena at its busiest: the shadow low on health (specials, teleports with
// after-images) and both of its reinforcement waves on screen, bullets, bursts, shake.
module.exports = {
  describe: 'shadow boss with both reinforcement waves (2 sold, elite, swat), teleports, specials',
  // runs in the page once the title is up
  setup: function shadowFight() {
    const { GAME, WD, G } = window;
    const D = GAME.dbg;
    GAME.startStage(4);
    const p = WD.player;
    p.set('idle');
    p.x = 2320;
    p.y = 440;
    WD.camX = 1920;
    WD.lock = true; // no waves: the bench keeps its own fight
    WD.waveIdx = 99;
    const b = D.spawnEnemy('sayeh', 1);
    b.x = WD.camX + 700;
    b.set('chase');
    WD.boss = b;
    // below 0.33 it has called both waves by its next step
    b.hp = 0.3 * b.maxHp;
    const helpers = [['sold', 1], ['sold', -1], ['elite', 1], ['swat', -1]];
    const keep = () => {
      p.hp = p.maxHp;
      p.invul = 0;
      if (p.state === 'dead') p.set('idle');
      b.hp = Math.max(b.hp, 0.25 * b.maxHp);
      if (b.teleCd > 90) b.teleCd = 90; // teleport often: after-images on screen
      if (b.adds < 2) return;
      for (const [type, side] of helpers) {
        const live = WD.ents.filter((e) => e.type === type && !e.dead).length;
        const want = helpers.filter((h) => h[0] === type).length;
        if (live < want) {
          const e = D.spawnEnemy(type, side);
          if (e) { e.x = WD.camX + (side > 0 ? 860 : 100); e.set('chase'); }
        }
      }
      WD.shake = Math.max(WD.shake, 4);
    };
    keep();
    setInterval(keep, 250);
    // the hero keeps attacking through the real input state
    let k = 0;
    setInterval(() => { window.Input.kb.attack = (k++ & 1) === 0; }, 120);
    G.speed = 1;
  },
};
