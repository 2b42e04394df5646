'use strict';
// Shared by the anim-* scenes (not a scene itself): a stage at its busiest living-backdrop view,
// no waves, the hero idle in view, the rare events (strikes, sky flashes, bats) brought on often.
// The page-side setup is one self-contained function; the scene's values are written into it.
function busiest(o) {
  const { GAME, WD, G, ANIM } = window;
  if (window.UI && window.UI.clearUI) window.UI.clearUI();
  GAME.startStage(o.si);
  WD.lock = true; // no waves: the bench keeps the view
  WD.waveIdx = 99;
  WD.camX = o.cam;
  const p = WD.player;
  const keep = () => {
    WD.camX = o.cam;
    if (p) {
      if (p.state === 'intro') p.set('idle');
      WD.bedShown = false;
      p.x = o.cam + 480;
      p.y = 448;
      p.hp = p.maxHp;
    }
    const D = ANIM && ANIM.dbg;
    if (!D) return;
    if (o.si === 0 && D.hospital.next > 40) D.hospital.next = 40;
    if (o.si === 1) {
      if (D.graveyard.nextFlash > 90) D.graveyard.nextFlash = 90;
      if (D.graveyard.nextBat > 60) D.graveyard.nextBat = 60;
    }
  };
  keep();
  setInterval(keep, 250);
  G.speed = 1;
}

module.exports = function scene(describe, opts) {
  return { describe, setup: new Function(`(${busiest.toString()})(${JSON.stringify(opts)});`) };
};
