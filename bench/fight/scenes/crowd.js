'use strict';
// The hospital boss arena kept busy: six enemies, orbs, bullets, blood and dust, shake. With
// `players: 2` (the duo scene) a second hero fights beside the first, both HUD panels up.
module.exports = {
  describe: 'hospital crowd: six enemies, orbs, bullets, blood, dust, shake',
  args: { players: 1 },
  // runs in the page once the title is up
  setup: function busy({ players }) {
    const { GAME, WD, G } = window;
    const D = GAME.dbg;
    GAME.startStage(0);
    const p = WD.player;
    p.set('idle');
    p.x = players === 2 ? 1600 : 1700;
    p.y = 445;
    WD.camX = 1240;
    WD.lock = true; // no waves: the bench keeps its own crowd
    WD.waveIdx = 99;
    const heroes = [p];
    let k = 0;
    if (players === 2) {
      GAME.joinPlayer2({ device: 'keys' });
      const p2 = WD.player2;
      p2.x = 1800;
      p2.y = 450;
      heroes.push(p2);
      // both heroes keep attacking: their controls press attack every other look
      const still = { x: 0, y: 0, m: 0, analog: false, dead: 0, top: 1, full: 2 };
      const attacking = {
        held: (a) => a === 'attack' && (k & 1) === 0,
        pressed: (a) => a === 'attack' && (k & 1) === 0,
        stick: () => still,
        runDir: () => 0,
      };
      p.ctl = p2.ctl = attacking;
      setInterval(() => { k++; }, 120);
    } else {
      // the hero keeps attacking through the real input state
      setInterval(() => { window.Input.kb.attack = (k++ & 1) === 0; }, 120);
    }
    const types = ['zA', 'zB', 'zC', 'zD', 'shade', 'sold'];
    const keep = () => {
      for (const h of heroes) {
        h.hp = h.maxHp;
        h.invul = 0;
        if (h.state === 'dead') h.set('idle');
      }
      const live = WD.ents.filter((e) => e.team === 'enemy' && !e.dead && !e.isProj && !(e instanceof D.Bullet));
      for (let i = live.length; i < 6; i++) {
        const e = D.spawnEnemy(types[(Math.random() * types.length) | 0], Math.random() < 0.5 ? -1 : 1);
        if (e) { e.x = WD.camX + 100 + Math.random() * 760; e.set('chase'); }
      }
      WD.ents.push(new D.Orb(WD.camX + 900, p.y, -1, 1, null), new D.Bullet(WD.camX + 60, p.y + 3, 1, 1));
      WD.shake = Math.max(WD.shake, 6);
      for (const e of live.slice(0, 3)) {
        for (let i = 0; i < 8; i++) WD.parts.push({ x: e.x, y: e.y - 120, vx: Math.random() * 4 - 2, vy: -Math.random() * 5, g: 0.35, life: 30, c: '#c21f2c', s: 5 });
        for (let i = 0; i < 5; i++) WD.parts.push({ x: e.x + Math.random() * 48 - 24, y: e.y, vx: Math.random() * 3 - 1.5, vy: -1, g: 0.02, life: 20, c: 'rgba(200,200,210,0.6)', s: 5 });
      }
    };
    keep();
    setInterval(keep, 250);
    G.speed = 1;
  },
};
