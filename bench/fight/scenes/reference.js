'use strict';
// The synthetic reference frame the budgets are told against (not the game's drawing): one backdrop
// slice, 30 sprites turned or mirrored, 400 particles and two full-screen tints, on the game's canvas
// in its own animation-frame loop in place of the game's.
module.exports = {
  describe: 'reference frame: one backdrop slice, 30 turned or mirrored sprites, 400 particles, two full-screen tints',
  setup: function reference() {
    const { GAME, G } = window;
    GAME.setMode('card');
    // the game's own loop stops: only the reference frame is timed
    const raf = window.requestAnimationFrame;
    window.requestAnimationFrame = (cb) => (cb.name === 'loop' ? 0 : raf(cb));
    const ctx = GAME.ctx;
    const bg = GAME.IMG['assets/bg_hospital.jpg'];
    const names = Object.keys(GAME.FR).filter((n) => /^(p|z)/.test(n)).slice(0, 30);
        let t = 0;
    const frame = () => {
      requestAnimationFrame(frame);
      t++;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      ctx.imageSmoothingEnabled = false;
      ctx.drawImage(bg, (t * 3) % (bg.width - 960), 0, 960, 540, 0, 0, 960, 540);
      for (let i = 0; i < 30; i++) {
        const f = GAME.FR[names[i % names.length]];
        const sheet = GAME.ATL[f[0]];
        ctx.save();
        ctx.translate(40 + ((i * 97 + t * 2) % 880), 200 + ((i * 53) % 250));
        if (i % 2) ctx.scale(-1, 1);
        else ctx.rotate(0.1 * Math.sin(t * 0.05 + i));
        ctx.drawImage(sheet, f[1], f[2], f[3], f[4], -f[3], -2 * f[4], f[3] * 2, f[4] * 2);
        ctx.restore();
      }
      for (let i = 0; i < 400; i++) {
        ctx.fillStyle = i % 3 ? '#c21f2c' : 'rgba(200,200,210,0.6)';
        ctx.fillRect((i * 37 + t * 5) % 960, (i * 91 + t * 3) % 540, 5, 5);
      }
      ctx.fillStyle = 'rgba(20,0,40,0.25)';
      ctx.fillRect(0, 0, 960, 540);
      ctx.fillStyle = 'rgba(255,255,255,0.1)';
      ctx.fillRect(0, 0, 960, 540);
    };
    requestAnimationFrame(frame);
    G.speed = 1;
  },
};
