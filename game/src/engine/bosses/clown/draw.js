// Drawing the clown: the painted head in the tent, its painted balloons, the cracks, the tent column,
// and the living head with its shadow, target marker and stars.
import { H, IMG, W, clamp, rnd } from '../../core/frame.js';
import { WD } from '../../core/state.js';
import { spr } from '../../gfx/sprites.js';
import { stageList } from '../../../shared/stages.js';
import { drawBubble, floorEllipse } from '../../actors/actors.js';
import { drawStars } from '../../things/items.js';
import { CLOWN, CLOWN_BALLOONS, CLOWN_OLD, CRACK, CT, PAINTED_BALLOON_R } from './data.js';
import { TAU } from '../../../shared/maths.js';

const SHADOW = { c: 'rgba(0,0,0,0.3)', rx: 100, ry: 12, fade: 420, min: 0.35, dy: 2 };
const MARKER = { c: '#ff4fa0', rx: 112, ry: 14, dy: 2, from: 10, base: 0.35, pulse: 0.3, rate: 0.6 };
const STARS_ABOVE = 26;
const BUBBLE = { dx: -30, dy: -66 };
const MIN_SCALE = 0.04;
const WHITE_FROM = 3;          // the hit flash shows from this many steps left
// The head shakes by up to `px` while it wakes (growing with t / grow, up to `most` times) and while it swells to die.
const JITTER = { px: 2, grow: 30, most: 2.5 };
const COLUMN_W = 24;           // the tent column's width when the stage gives none

// The funland backdrop, whatever stage the world shows (the endless run draws the home too).
function funlandBg() {
  const st = stageList().find((s) => s && s.id === 'funland');
  const im = st && IMG[st.bg];
  if (im) return im;
  return WD.stage && WD.stage.id === 'funland' ? WD.bg : null;
}
function funlandWidth() {
  const st = stageList().find((s) => s && s.id === 'funland');
  return (st && st.width) || CLOWN.col + COLUMN_W;
}

// The tent's front column: the backdrop strip drawn again at its place, over the head.
function drawColumnFront(ctx, cam) {
  const bg = funlandBg();
  const x = CLOWN.col - cam;
  const w = funlandWidth() - CLOWN.col;
  if (!bg || w <= 0 || x >= W || x + w <= 0) return;
  ctx.drawImage(bg, CLOWN.col, 0, w, H, x, 0, w, H);
}

// Everything above the band row is tent roof: the head in the wall never shows there.
function clipBelowBand(ctx) {
  ctx.beginPath();
  ctx.rect(-W, CLOWN.band, 3 * W, 2 * H);
  ctx.clip();
}

// The painted balloons; popped ones (the first `gone` of them) are cut out of the picture.
function drawPaintedBalloons(ctx, cam, gone) {
  if (gone >= CLOWN_BALLOONS.length) return;
  if (gone <= 0) {
    spr(ctx, 'clown_bal', -cam, 0);
    return;
  }
  ctx.save();
  ctx.beginPath();
  ctx.rect(-W, -H, 3 * W, 3 * H);
  for (let i = 0; i < gone; i++) {
    const b = CLOWN_BALLOONS[i];
    ctx.moveTo(b[0] - cam + PAINTED_BALLOON_R[0], b[1]);
    ctx.ellipse(b[0] - cam, b[1], PAINTED_BALLOON_R[0], PAINTED_BALLOON_R[1], 0, 0, TAU);
  }
  ctx.clip('evenodd');
  spr(ctx, 'clown_bal', -cam, 0);
  ctx.restore();
}

// Before the fight: the head as painted, its balloons, and the column in front.
export function drawClownHome(ctx, view) {
  const cam = Math.round(view.camX);
  ctx.save();
  clipBelowBand(ctx);
  spr(ctx, 'clown_old', CLOWN_OLD.x - cam, CLOWN_OLD.y);
  ctx.restore();
  drawPaintedBalloons(ctx, cam, 0);
  drawColumnFront(ctx, cam);
}

// Cracks running round the rim of the painted head as it works loose (sx: its screen x).
function clownCracks(ctx, t, sx, cy) {
  const n = Math.min(1, t / CRACK.grow);
  if (n <= 0) return;
  const snap = (v) => Math.round(v / CRACK.grid) * CRACK.grid;
  const glow = n > CRACK.glowFrom;
  const paths = [];
  for (let k = 0; k < CRACK.n; k++) {
    const a0 = (TAU * k) / CRACK.n + CRACK.turn;
    const pts = [];
    for (let i = 0; i < CRACK.points; i++) {
      const a = a0 + (CRACK.len * n * i) / (CRACK.points - 1);
      // in and out of the rim by up to 2 jags, in a fixed pattern
      const r = CRACK.r + CRACK.jag * (((7 * k + 3 * i) % 5) - 2);
      pts.push([snap(sx + r * Math.cos(a)), snap(cy + r * Math.sin(a))]);
    }
    paths.push(pts);
  }
  ctx.save();
  ctx.lineCap = 'square';
  ctx.lineJoin = 'miter';
  const stroke = (list, width, colour) => {
    ctx.lineWidth = width;
    ctx.strokeStyle = colour;
    ctx.beginPath();
    for (const pts of list) {
      ctx.moveTo(pts[0][0], pts[0][1]);
      for (let i = 1; i < pts.length; i++) ctx.lineTo(pts[i][0], pts[i][1]);
    }
    ctx.stroke();
  };
  stroke(paths, CRACK.width, CRACK.dark);
  if (glow) {
    const phase = Math.floor(t / CRACK.glowEvery) % CRACK.glow.length;
    stroke(paths, CRACK.glowWidth, CRACK.glow[phase]);
  }
  ctx.restore();
}

function headFrame(c) {
  if (c.painted) return 'clown_old';
  return c.side === 'b' ? 'clown_b' : 'clown_f';
}

function jitter(c) {
  if (c.state === 'wake' && c.t < CT.wakeEnd) return rnd(-JITTER.px, JITTER.px) * Math.min(JITTER.most, 1 + c.t / JITTER.grow);
  if (c.state === 'die' && c.t < CT.dieSwell) return rnd(-JITTER.px, JITTER.px);
  return 0;
}

// The living head and everything drawn with it.
// (its floor line c.y at the view's drawn place; the head's own centre cx, cy as it is)
export function drawClown(ctx, view, c) {
  if (c.gone || c.state === 'gone') return;
  const cam = Math.round(view.camX);
  const sx = c.cx - cam;
  if (!c.home && c.state !== 'die') {
    const y = view.y(c);
    const h = Math.max(0, y - (c.cy + CLOWN.R));
    const s = clamp(1 - h / SHADOW.fade, SHADOW.min, 1);
    floorEllipse(ctx, sx, y + SHADOW.dy, SHADOW.rx * s, SHADOW.ry * s, SHADOW.c);
  }
  if ((c.state === 'aim' && c.t >= MARKER.from) || c.state === 'hop') {
    ctx.save();
    ctx.globalAlpha = clamp(MARKER.base + MARKER.pulse * Math.sin(MARKER.rate * c.t), 0, 1);
    floorEllipse(ctx, c.tx - cam, c.ty + MARKER.dy, MARKER.rx, MARKER.ry, MARKER.c);
    ctx.restore();
  }
  if (c.sc >= MIN_SCALE) {
    const clip = c.home && !c.torn;
    if (clip) {
      ctx.save();
      clipBelowBand(ctx);
    }
    const o = { flash: c.flash > WHITE_FROM };
    if (c.rot) o.rot = c.rot;
    if (c.xs !== 1) o.xs = c.xs;
    if (c.sc !== 1) o.mul = c.sc;
    spr(ctx, headFrame(c), sx + jitter(c), c.cy, o);
    if (clip) ctx.restore();
  }
  if (c.home && c.balloons > 0) drawPaintedBalloons(ctx, cam, CLOWN_BALLOONS.length - c.balloons);
  if (c.state === 'wake' && c.t < CT.wakeReal) clownCracks(ctx, c.t, sx, c.cy);
  if (c.state === 'stuck') drawStars(ctx, sx, c.cy - CLOWN.R * c.sc - STARS_ABOVE, c.t);
  drawColumnFront(ctx, cam);
  // the words come from the head, not from the floor line
  if (c.bubble && c.bubble.t > 0) drawBubble(ctx, { h: 0, mul: 1, bubble: c.bubble }, { sx: sx + BUBBLE.dx, y: c.cy + BUBBLE.dy, z: 0 });
}
