'use strict';
// The devil's crumble held at its busiest: every statue piece in the air, two hands up, skulls
// falling, a shade still about, the shake on, the living lava behind.
module.exports = {
  describe: 'hell boss crumble: all statue pieces in the air, two hands, two skulls, a shade, shake, lava',
  // runs in the page once the title is up
  setup: function crumble() {
    const { GAME, WD, G } = window;
    const D = GAME.dbg;
    GAME.startStage(2);
    const p = WD.player;
    p.set('idle');
    p.x = 1480;
    p.y = 420;
    WD.camX = 1190;
    WD.lock = true; // no waves: the bench keeps its own scene
    WD.waveIdx = 99;
    const devil = D.spawnEnemy('sheytoon', 1);
    WD.boss = devil;
    devil.awake = 100;
    devil.handCd = devil.fireCd = 1e9;
    // the classes of a hand and a skull, from the devil itself
    const Hand = devil.raiseHand(p).constructor;
    const Skull = devil.spit(p).constructor;
    devil.damage(1e6);
    // a shade still to be beaten keeps the clear sequence off
    const shade = D.spawnEnemy('shade', -1);
    shade.x = WD.camX + 120;
    shade.set('chase');
    for (let i = 0; i < 64; i++) D.step();
    const keep = () => {
      p.hp = p.maxHp;
      p.invul = 0;
      if (p.state === 'dead' || p.state === 'down') p.set('idle');
      shade.hp = shade.maxHp;
      for (const c of devil.chunks || []) {
        if (c.st === 1) continue;
        // back into the air over the statue
        c.st = 1;
        c.x = c.cx;
        c.y = c.cy;
        c.vx = (c.x + 6 - 1662) * 0.03 + Math.random() * 1.8 - 0.9;
        c.vy = -0.4 - Math.random() * 2.2;
        c.spin = Math.random() * 0.32 - 0.16;
      }
      const hands = WD.ents.filter((e) => e instanceof Hand && e.state !== 'sink');
      for (let i = hands.length; i < 2; i++) {
        const h = new Hand(devil, WD.camX + 250 + 400 * i, 400 + 20 * i);
        h.set('up');
        h.t = 20;
        WD.ents.push(h);
      }
      const skulls = WD.ents.filter((e) => e instanceof Skull);
      for (let i = skulls.length; i < 2; i++) WD.ents.push(new Skull(1661, 285, WD.camX + 200 + Math.random() * 560, 380 + Math.random() * 60));
      WD.shake = Math.max(WD.shake, 6);
    };
    keep();
    setInterval(keep, 100);
    G.speed = 1;
  },
};
