'use strict';
// The funland boss arena kept busy: the clown in an endless balloon turn (three balloons), clown zombies,
// the living funland backdrop when it is there.
module.exports = {
  describe: 'funland clown: balloon turns with three balloons, four zombies, living backdrop',
  // runs in the page once the title is up
  setup: function clownFight() {
    const { GAME, WD, G } = window;
    const D = GAME.dbg;
    GAME.startStage(3);
    const p = WD.player;
    p.set('idle');
    p.z = 0;
    p.x = 2250;
    p.y = 445;
    WD.camX = 1920;
    WD.lock = true; // no waves: the bench keeps its own fight
    WD.waveIdx = 99;
    const c = D.spawnEnemy('dalghak', 1);
    WD.boss = c;
    // out of the wall at once, below half health: every balloon turn throws three
    const free = () => {
      c.home = false;
      c.painted = false;
      c.torn = true;
      c.balloons = 0;
      c.sc = 1;
      c.cx = 2400;
      c.cy = 188;
      c.adds = 2;
      c.hp = c.maxHp * 0.4;
      c.set('balloons');
    };
    free();
    const types = ['zA', 'zB', 'zC', 'zD'];
    const keep = () => {
      p.hp = p.maxHp;
      p.invul = 0;
      if (p.state === 'dead') p.set('idle');
      if (c.dead) return;
      c.hp = c.maxHp * 0.4;
      if (c.state === 'hover') { c.cycle = 2; c.cd = 0; }
      const live = WD.ents.filter((e) => e.team === 'enemy' && !e.dead && !e.isProj && e !== c);
      for (let i = live.length; i < 4; i++) {
        const e = D.spawnEnemy(types[(Math.random() * types.length) | 0], Math.random() < 0.5 ? -1 : 1);
        if (e) { e.x = WD.camX + 100 + Math.random() * 760; e.set('chase'); }
      }
    };
    keep();
    setInterval(keep, 250);
    let k = 0;
    setInterval(() => { window.Input.kb.attack = (k++ & 1) === 0; }, 120);
    G.speed = 1;
  },
};
