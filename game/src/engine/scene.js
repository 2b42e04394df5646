// The fight scene, drawn in its fixed layer order.
import { call } from '../shared/services.js';
import { FR, H, IMG, W, clamp, ctx, rnd } from './frame.js';
import { G, WD } from './state.js';
import { spr } from './sprites.js';
import { guard } from './errors.js';
import { INTRO, introFrame } from './world.js';
import { LAYER, drawFx } from './actors.js';
import { drawVignette, renderHUD } from './hud.js';
import { drawHellAnim } from './devil-lava.js';
import { drawClownHome } from './clown-draw.js';
import { drawDarkness, drawGrass, drawLampLight, drawLamps, drawRain } from './setpieces.js';
import { flashScale, shakeScale } from './comfort.js';

function drawParts(bg) {
  const cam = WD.camX;
  let last = null;
  for (const q of WD.parts) {
    if (!!q.bg !== bg) continue;
    // particles come in runs of one colour; setting the style parses it
    if (q.c !== last) ctx.fillStyle = last = q.c;
    ctx.fillRect(Math.round(q.x - cam), Math.round(q.y), q.s, q.paper ? q.s * 0.7 : q.s);
  }
}

export function renderFight() {
  const st = WD.stage, cam = WD.camX;
  const shaking = WD.shake !== 0;
  ctx.save();
  if (shaking) {
    const amp = WD.shake * shakeScale();
    ctx.translate(Math.round(rnd(-amp, amp)), Math.round(rnd(-amp, amp)));
  }
  if (WD.bg) ctx.drawImage(WD.bg, Math.round(cam), 0, W, H, 0, 0, W, H);
  if (st.id === 'hell') guard(drawHellAnim);
  if (st.grass) guard(drawGrass);
  call('ANIM', 'draw', st.id, cam, { bg: WD.bg });
  guard(drawLamps);
  drawParts(true);
  let behind = 0;
  for (const e of WD.ents) {
    if (e.layer !== LAYER.backdrop) continue;
    e.draw();
    behind++;
  }
  // the clown's painted head sits in its tent until the clown is there to draw it himself
  if (!behind && st.id === 'funland') guard(drawClownHome);
  if (WD.bedShown && WD.player) {
    const p = WD.player;
    if (p.state === 'intro') {
      const f = introFrame() || INTRO[0][0];
      spr('bed_' + f, -cam, 0);
      if (G.costume && G.costume.on && FR['cbed_' + f]) spr('cbed_' + f, -cam, 0);
    } else spr('bed_empty', -cam, 0);
  }
  const order = behind ? WD.ents.filter((e) => e.layer !== LAYER.backdrop) : WD.ents.slice();
  order.sort((a, b) => a.y - b.y);
  for (const e of order) e.draw();
  for (const f of Array.isArray(st.fg) ? st.fg : []) {
    const im = f && IMG[f.img];
    if (im && Number.isFinite(f.x) && Number.isFinite(f.y)) ctx.drawImage(im, Math.round(f.x - cam), f.y);
  }
  guard(drawDarkness);
  guard(drawLampLight);
  call('ANIM', 'draw', st.id, cam, { bg: WD.bg, front: true });
  drawFx();
  drawParts(false);
  guard(drawRain);
  ctx.restore();
  if (WD.flashT > 0) {
    ctx.save();
    ctx.globalAlpha = clamp(WD.flashT / (WD.flashMax || 1), 0, 1) * flashScale();
    ctx.fillStyle = WD.flashC;
    ctx.fillRect(0, 0, W, H);
    ctx.restore();
  }
  drawVignette(WD.player);
  renderHUD();
}
