'use strict';
// The graveyard boss fight in full rain: about 270 drops, splashes, lightning, the grass swaying fast,
// the arches over the fighters (the camera sits where they show) and the bats of the living backdrop.
module.exports = {
  describe: 'graveyard boss in full rain: ~270 drops, splashes, lightning, fast grass, arches, bats',
  // runs in the page once the title is up
  setup: function rain() {
    const { GAME, WD, G } = window;
    const D = GAME.dbg;
    GAME.startStage(1);
    const p = WD.player;
    p.set('idle');
    p.z = 0;
    p.x = 1700;
    p.y = 450;
    WD.camX = 1500;
    WD.lock = true; // no waves: the bench keeps its own fight
    WD.waveIdx = 99;
    // the boss rain as the boss wave starts it, already at full strength
    WD.rain = { k: 1, drops: [], bolt: 90, thunder: -1 };
    const boss = D.spawnEnemy('ghabrkan', 1);
    if (boss) { boss.x = 2000; boss.y = 440; boss.set('chase'); WD.boss = boss; }
    const keep = () => {
      p.hp = p.maxHp;
      p.invul = 0;
      if (p.state === 'dead') p.set('idle');
      if (boss) { boss.hp = boss.maxHp; boss.dead = false; }
      if (WD.boss && WD.boss.dead && boss) WD.ents.push(boss);
      if (WD.rain.bolt > 200) WD.rain.bolt = 120; // a flash every two seconds or so
      const zs = WD.ents.filter((e) => e.team === 'enemy' && !e.dead && !e.isProj && e !== boss);
      for (let i = zs.length; i < 2; i++) {
        const e = D.spawnEnemy(i ? 'zB' : 'zA', i ? 1 : -1);
        if (e) { e.x = WD.camX + 200 + Math.random() * 560; e.set('chase'); }
      }
    };
    keep();
    setInterval(keep, 250);
    let k = 0;
    setInterval(() => { window.Input.kb.attack = (k++ & 1) === 0; }, 120);
    G.speed = 1;
  },
};
