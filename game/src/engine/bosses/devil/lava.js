// The hell backdrop's living lava: wobbling strips, glow bands, glints and the swaying lava hands.
import { ATL, FR, IMG, W } from '../../core/frame.js';
import { sceneT } from '../../core/state.js';
import { newCanvas } from '../../gfx/pixels.js';
import { LAVA_PIC, LAVA_TOP, hellData } from './data.js';
import { F_H, F_OX, F_OY, F_SCALE, F_SHEET, F_W, F_X, F_Y } from '../../../shared/atlas-frame.js';

const LAVA = { top: LAVA_TOP, rows: 190, strip: 3 };
const BAND = { w: 40, base: 0.05, amp: 0.07, speed: 0.035, across: 0.011, least: 0.015 };
// A strip's sideways shift: two waves, each amp sin(rate t +- across r), the second running the other way.
const SHIFT = { amp: [1.6, 1.1], rate: [0.045, 0.027], across: [0.21, 0.06] };
// A glint lights for `lit` of every `cycle` steps, its moment scattered by its place (x, y times
// `scatter`); its alpha kept to two decimals; a w x h dot, `dx`, `dy` from its point.
const GLINT = { cycle: 150, lit: 26, scatter: [7, 13], w: 4, h: 3, dx: 2, dy: 1, rgb: '255,244,196' };
// A lava hand sways (two waves of its angle) and sinks up to `bob` px, each hand in its own phase (x times `phase`).
const HANDS = {
  near: 50, bob: 4, phase: 0.031,
  sway: { amp: 0.13, rate: 0.05 }, shiver: { amp: 0.035, rate: 0.13, phase: 2.1 }, sink: { rate: 0.04, phase: 1.3 },
};

// the sideways shift of lava strip r at step t
const stripShift = (t, r) => Math.round(SHIFT.amp[0] * Math.sin(SHIFT.rate[0] * t + SHIFT.across[0] * r) + SHIFT.amp[1] * Math.sin(SHIFT.rate[1] * t - SHIFT.across[1] * r));

// opacity of a glint at (x, y) at step t, or 0 while it rests
function glintAlpha(t, x, y) {
  const ph = (((t + GLINT.scatter[0] * x + GLINT.scatter[1] * y) % GLINT.cycle) + GLINT.cycle) % GLINT.cycle;
  return ph < GLINT.lit ? Math.round(Math.sin((ph / GLINT.lit) * Math.PI) * 100) / 100 : 0;
}

// sway angle and sinking bob of a lava hand standing at world x
function lavaHandPose(t, x) {
  const H = HANDS, S = H.sway, V = H.shiver;
  const ph = H.phase * x;
  return {
    rot: S.amp * Math.sin(S.rate * t + ph) + V.amp * Math.sin(V.rate * t + V.phase * ph),
    bob: Math.round((0.5 * Math.sin(H.sink.rate * t + H.sink.phase * ph) + 0.5) * H.bob),
  };
}

// Where the lava picture shows anything: for each column its first and last shown rows, and for each
// strip the columns where any of its rows shows. A clear pixel changes nothing under 'source-over'
// or 'lighter', so the strips and bands leave those out; drawing them cost most of the lava's time.
// Read once per picture; null when it cannot be read (or reads all clear): then all is drawn.
let seenLava = null, lavaShape = null;
function lavaShapeOf(lava) {
  if (lava === seenLava) return lavaShape;
  seenLava = lava;
  lavaShape = readShape(lava);
  return lavaShape;
}

function readShape(lava) {
  const lw = lava.width, rows = Math.min(LAVA.rows, lava.height);
  let px;
  try {
    const { g } = newCanvas(lw, rows);
    g.drawImage(lava, 0, 0);
    px = g.getImageData(0, 0, lw, rows).data;
  } catch (e) {
    return null;
  }
  const top = new Int16Array(lw).fill(-1), bottom = new Int16Array(lw).fill(-1);
  const strips = [];
  let any = false;
  for (let r = 0; r < rows; r += LAVA.strip) {
    const shown = new Uint8Array(lw);
    for (let y = r; y < Math.min(rows, r + LAVA.strip); y++) {
      for (let x = 0; x < lw; x++) {
        if (!px[(y * lw + x) * 4 + 3]) continue;
        shown[x] = 1;
        if (top[x] < 0) top[x] = y;
        bottom[x] = y;
        any = true;
      }
    }
    strips.push(spans(shown));
  }
  return any ? { top, bottom, strips } : null;
}

// the runs of set entries as [from, to) pairs
function spans(set) {
  const out = [];
  for (let x = 0; x < set.length; x++) {
    if (!set[x]) continue;
    const from = x;
    while (x < set.length && set[x]) x++;
    out.push([from, x]);
  }
  return out;
}

// the part [a, b) of the columns sx .. sx + w that any span touches, or null
function shownIn(list, sx, w) {
  let a = Infinity, b = -Infinity;
  for (const [from, to] of list) {
    if (to <= sx || from >= sx + w) continue;
    a = Math.min(a, Math.max(from, sx));
    b = Math.max(b, Math.min(to, sx + w));
  }
  return a < b ? [a, b] : null;
}

// The strips, each shifted sideways; neighbours with the same shift go as one picture.
function drawStrips(ctx, lava, shape, cam, t) {
  const lw = lava.width;
  const rows = Math.min(LAVA.rows, lava.height);
  let run = null;   // { s, r0, r1, a, b }: strips r0 .. r1 - 1 shifted by s, columns a .. b - 1
  const lay = () => {
    if (!run) return;
    let sx = cam - run.s, dx = 0;
    if (sx < 0) {
      dx = -sx;
      sx = 0;
    }
    const a = Math.max(run.a, sx), b = Math.min(run.b, sx + Math.min(W - dx, lw - sx));
    if (b > a) ctx.drawImage(lava, a, run.r0, b - a, run.r1 - run.r0, dx + a - sx, LAVA.top + run.r0, b - a, run.r1 - run.r0);
    run = null;
  };
  for (let r = 0; r < rows; r += LAVA.strip) {
    const s = stripShift(t, r);
    const h = Math.min(LAVA.strip, rows - r);
    const sx = Math.max(0, cam - s), w = Math.min(W - Math.max(0, s - cam), lw - sx);
    const part = !s || w <= 0 ? null : shape ? shownIn(shape.strips[r / LAVA.strip], sx, w) : [sx, sx + w];
    if (run && (!part || run.s !== s)) lay();
    if (!part) continue;
    if (run) {
      run.r1 = r + h;
      run.a = Math.min(run.a, part[0]);
      run.b = Math.max(run.b, part[1]);
    } else run = { s, r0: r, r1: r + h, a: part[0], b: part[1] };
  }
  lay();
}

// the rows [y0, y1) that show in the columns x .. x + w - 1, or null
function bandRows(shape, x, w, rows) {
  if (!shape) return [0, rows];
  let y0 = Infinity, y1 = -1;
  for (let c = x; c < x + w; c++) {
    if (c < 0 || shape.top[c] < 0) continue;
    y0 = Math.min(y0, shape.top[c]);
    y1 = Math.max(y1, shape.bottom[c] + 1);
  }
  return y1 > y0 ? [y0, y1] : null;
}

function drawLava(ctx, lava, cam, t) {
  const lw = lava.width;
  const rows = Math.min(LAVA.rows, lava.height);
  const shape = lavaShapeOf(lava);
  drawStrips(ctx, lava, shape, cam, t);
  ctx.save();
  ctx.globalCompositeOperation = 'lighter';
  for (let x = 0; x <= W - BAND.w; x += BAND.w) {
    const a = BAND.base + BAND.amp * Math.sin(BAND.speed * t - BAND.across * (x + cam));
    if (a <= BAND.least || cam + x + BAND.w > lw) continue;
    const ys = bandRows(shape, cam + x, BAND.w, rows);
    if (!ys) continue;
    ctx.globalAlpha = a;
    ctx.drawImage(lava, cam + x, ys[0], BAND.w, ys[1] - ys[0], x, LAVA.top + ys[0], BAND.w, ys[1] - ys[0]);
  }
  ctx.restore();
}

function drawGlints(ctx, list, cam, t) {
  ctx.save();
  ctx.fillStyle = 'rgb(' + GLINT.rgb + ')';
  for (const [x, y] of list) {
    const sx = x - cam;
    if (sx < -GLINT.w || sx > W + GLINT.w) continue;
    const a = glintAlpha(t, x, y);
    if (a <= 0) continue;
    ctx.globalAlpha = a;
    ctx.fillRect(sx - GLINT.dx, y - GLINT.dy, GLINT.w, GLINT.h);
  }
  ctx.restore();
}

// Each lava hand cut once out of the sheet: turned copies from the big sheet cost ten times more.
const handPics = new Map();
function handPic(frame) {
  let c = handPics.get(frame);
  if (c !== undefined) return c;
  const f = FR['lhand' + frame];
  const sheet = f && ATL[f[F_SHEET]];
  c = null;
  if (sheet) {
    const made = newCanvas(f[F_W], f[F_H]);
    c = made.c;
    made.g.drawImage(sheet, f[F_X], f[F_Y], f[F_W], f[F_H], 0, 0, f[F_W], f[F_H]);
    c.f = f;
  }
  // a missing sheet is asked again later (it may still be loading)
  if (c) handPics.set(frame, c);
  return c;
}

// A clip per hand costs far more than the drawing, so the rows that would show below y + 1 are
// left out of the source instead (the same cut, measured along the swaying hand).
function drawLavaHands(ctx, list, cam, t) {
  ctx.save();
  for (const [frame, x, y] of list) {
    const sx = x - cam;
    if (sx < -HANDS.near || sx > W + HANDS.near) continue;
    const pic = handPic(frame);
    if (!pic) continue;
    const f = pic.f, k = f[F_SCALE];
    const { rot, bob } = lavaHandPose(t, x);
    const rows = Math.min(f[F_H], Math.max(0, Math.floor((1 - bob - f[F_OY]) / k)));
    if (!rows) continue;
    ctx.translate(sx, y + bob);
    ctx.rotate(rot);
    ctx.drawImage(pic, 0, 0, f[F_W], rows, f[F_OX], f[F_OY], f[F_W] * k, rows * k);
    ctx.rotate(-rot);
    ctx.translate(-sx, -(y + bob));
  }
  ctx.restore();
}

// Drawn right after the hell backdrop, every frame of the hell stage.
export function drawHellAnim(ctx, view) {
  const cam = Math.round(view.camX), t = sceneT();
  const lava = IMG[LAVA_PIC];
  if (lava && lava.width) drawLava(ctx, lava, cam, t);
  const d = hellData();
  drawGlints(ctx, d.glints, cam, t);
  drawLavaHands(ctx, d.hands, cam, t);
}
