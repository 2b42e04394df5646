// The fight scene, drawn in its fixed layer order.
import { call, has } from '../../shared/services.js';
import { FR, H, IMG, W, clamp, rnd } from '../core/frame.js';
import { G, WD } from '../core/state.js';
import { spr } from '../gfx/sprites.js';
import { guard } from '../core/errors.js';
import { heroes } from '../core/kit.js';
import { CLEAR_SCREEN_AT, CLEAR_TEXT_FROM, INTRO, introFrame } from '../world/world.js';
import { LAYER, drawFx, holdBubbles, layBubbles } from '../actors/actors.js';
import { BANNERS, FONT_LINE, drawVignette, renderHUD } from './hud.js';
import { drawHellAnim } from '../bosses/devil/lava.js';
import { drawClownHome } from '../bosses/clown/draw.js';
import { drawDarkness, drawGrass, drawLampLight, drawLamps, drawRain } from '../world/setpieces.js';
import { flashScale, shakeScale } from '../core/comfort.js';

const PAPER_H = 0.7;   // a scrap of paper is this much as high as wide

// the hero the red beat of low health is for: with two, the one with the smaller share left
function lowestHero() {
  const hs = heroes();
  if (hs.length < 2) return WD.player;
  return hs.reduce((a, b) => (b.hp / b.maxHp < a.hp / a.maxHp ? b : a));
}

function drawParts(ctx, view, bg) {
  const cam = view.camX;
  let last = null;
  for (const q of WD.parts) {
    if (!!q.bg !== bg) continue;
    // particles come in runs of one colour; setting the style parses it
    if (q.c !== last) ctx.fillStyle = last = q.c;
    ctx.fillRect(Math.round(view.x(q) - cam), Math.round(view.y(q)), q.s, q.paper ? q.s * PAPER_H : q.s);
  }
}

// The devil and the clown (part of the backdrop), the bed, then everyone else by their feet.
function drawActors(ctx, view, st) {
  const cam = view.camX;
  let behind = 0;
  for (const e of WD.ents) {
    if (e.layer !== LAYER.backdrop) continue;
    e.draw(ctx, view);
    behind++;
  }
  // the clown's painted head sits in its tent until the clown is there to draw it himself
  if (!behind && st.id === 'funland') guard(() => drawClownHome(ctx, view));
  if (WD.bedShown && WD.player) {
    const p = WD.player;
    if (p.state === 'intro') {
      const f = introFrame() || INTRO[0][0];
      spr(ctx, 'bed_' + f, -cam, 0);
      if (G.costume && G.costume.on && FR['cbed_' + f]) spr(ctx, 'cbed_' + f, -cam, 0);
    } else spr(ctx, 'bed_empty', -cam, 0);
  }
  const order = behind ? WD.ents.filter((e) => e.layer !== LAYER.backdrop) : WD.ents.slice();
  order.sort((a, b) => view.y(a) - view.y(b));
  for (const e of order) e.draw(ctx, view);
}

// The HUD's big texts, where it writes them: the warning (which jitters a few pixels, less than
// BANNER_SLACK) and STAGE CLEAR. Speech bubbles keep off them.
const BANNER_SLACK = 4;
function bannerBoxes() {
  if (!has('PFont')) return [];
  const out = [];
  const B = BANNERS;
  const box = (text, y) => {
    const w = PFont.width(text, B.size) + B.size;
    const s = BANNER_SLACK;
    out.push({ x0: B.x - w / 2 - s, x1: B.x + w / 2 + s + B.size, y0: y - s, y1: y + FONT_LINE * B.size + s });
  };
  if (WD.msg && WD.msg.t > 0) box(WD.msg.text, B.warnY);
  if (WD.clearT > CLEAR_TEXT_FROM && WD.clearT < CLEAR_SCREEN_AT) box(B.clearText, B.clearY);
  return out;
}

// The shake's offset, new each frame of play; behind a screen (pause, clear, game over) the last one
// is held, so a frozen shake does not make the still picture tremble.
let held = [0, 0];
function shakeOffset() {
  if (G.mode !== 'play') return held;
  const amp = WD.shake * shakeScale();
  held = amp ? [Math.round(rnd(-amp, amp)), Math.round(rnd(-amp, amp))] : [0, 0];
  return held;
}

export function renderFight(ctx, view) {
  const st = WD.stage, cam = view.camX;
  ctx.save();
  if (WD.shake !== 0) {
    const [ox, oy] = shakeOffset();
    ctx.translate(ox, oy);
  } else held = [0, 0];
  if (WD.bg) ctx.drawImage(WD.bg, Math.round(cam), 0, W, H, 0, 0, W, H);
  if (st.id === 'hell') guard(() => drawHellAnim(ctx, view));
  if (st.grass) guard(() => drawGrass(ctx, view));
  call('ANIM', 'draw', st.id, cam, { bg: WD.bg });
  guard(() => drawLamps(ctx, view));
  drawParts(ctx, view, true);
  holdBubbles(bannerBoxes());
  try {
    drawActors(ctx, view, st);
  } finally {
    layBubbles(ctx);
  }
  for (const f of Array.isArray(st.fg) ? st.fg : []) {
    const im = f && IMG[f.img];
    if (im && Number.isFinite(f.x) && Number.isFinite(f.y)) ctx.drawImage(im, Math.round(f.x - cam), f.y);
  }
  guard(() => drawDarkness(ctx, view));
  guard(() => drawLampLight(ctx, view));
  call('ANIM', 'draw', st.id, cam, { bg: WD.bg, front: true });
  drawFx(ctx, view);
  drawParts(ctx, view, false);
  guard(() => drawRain(ctx));
  ctx.restore();
  if (WD.flashT > 0) {
    ctx.save();
    ctx.globalAlpha = clamp(WD.flashT / (WD.flashMax || 1), 0, 1) * flashScale();
    ctx.fillStyle = WD.flashC;
    ctx.fillRect(0, 0, W, H);
    ctx.restore();
  }
  drawVignette(ctx, lowestHero());
  renderHUD(ctx);
}
