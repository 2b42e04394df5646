'use strict';
// The endless run at FAST top speed: monsters, shots, pits and the living backdrops, place after place.
module.exports = {
  describe: 'endless run, FAST at top speed: monsters, orbs, bullets, pits, living backdrops',
  // runs in the page once the title is up
  setup: function fastRun() {
    const { RUN, G } = window;
    const D = RUN.dbg;
    G.runSpeed = 'fast';
    RUN.start();
    const R = RUN.R;
    R.go = true;
    R.startT = 99;
    R.dist = 40000;             // past 2,000 m: top speed, every pattern
    R.v = D.SPEEDS.fast.vmax;
    R.p.state = 'run';
    D.spawner.setZone(2);
    const keep = () => {
      const r = RUN.R;
      if (!r) return;
      const p = r.p;
      // the runner never dies here: the bench keeps him running and visible
      if (p.dead || r.deathT >= 0) Object.assign(p, { dead: false, state: 'run', z: 0, vz: 0, sx: 210, t: 0 });
      r.deathT = -1;
      p.inv = 0;
      p.sp = 100;
      const px = r.camX + 210;
      const foes = r.things.filter((t) => t.kind === 'foe' && !t.dead).length;
      for (let i = foes; i < 4; i++) r.things.push(D.spawner.foe(px + 300 + Math.random() * 500));
      r.shots.push({ type: 'orb', x: px + 700, z: 94, vx: -6.2, t: 0, variant: r.zone.hlook }, { type: 'bullet', x: px + 760, z: 88, vx: -12, t: 0 });
      r.shake = Math.max(r.shake, 4);
    };
    keep();
    setInterval(keep, 250);
    // the runner keeps slashing and throwing through the real input state
    let k = 0;
    setInterval(() => { const I = window.Input; I.kb.attack = (k & 1) === 0; I.kb.blade = (k % 6) === 0; k++; }, 120);
    G.speed = 1;
  },
};
