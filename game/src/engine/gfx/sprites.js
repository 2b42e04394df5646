// Sprite drawing from the atlas: straight, mirrored, tinted copies, eye glow.
import { ATL, FR, clamp } from '../core/frame.js';
import { sceneT } from '../core/state.js';
import { newCanvas } from './pixels.js';
import { F_EYES_LEN, F_EYE_X, F_EYE_Y, F_H, F_OX, F_OY, F_SCALE, F_SHEET, F_W, F_X, F_Y } from '../../shared/atlas-frame.js';

const EFF_MAX = 600;
const effCache = new Map();
// A glowing eye: a red light `size` px across at its frame's eye point, throbbing (base + amp
// sin(rate t + across x), each eye in its own phase by its place).
const EYE = {
  size: 32, stops: [[0, 'rgba(255,60,40,0.85)'], [0.35, 'rgba(255,20,20,0.35)'], [1, 'rgba(255,0,0,0)']],
  base: 0.75, amp: 0.25, rate: 0.15, across: 0.01,
};
// a sprite squeezed sideways (a turn) is never drawn thinner than this: no scale of zero
const MIN_XS = 0.02;

const EYEGLOW = (() => {
  const { c, g } = newCanvas(EYE.size, EYE.size);
  const r = EYE.size / 2;
  const gr = g.createRadialGradient(r, r, 0, r, r, r);
  for (const [at, colour] of EYE.stops) gr.addColorStop(at, colour);
  g.fillStyle = gr;
  g.fillRect(0, 0, EYE.size, EYE.size);
  return c;
})();

export function effCanvas(name, colour) {
  const key = name + '|' + colour;
  const kept = effCache.get(key);
  if (kept) return kept;
  const f = FR[name];
  const sheet = f && ATL[f[F_SHEET]];
  if (!sheet) return null;
  const { c, g } = newCanvas(f[F_W], f[F_H], true);
  g.drawImage(sheet, f[F_X], f[F_Y], f[F_W], f[F_H], 0, 0, f[F_W], f[F_H]);
  g.globalCompositeOperation = 'source-atop';
  g.fillStyle = colour;
  g.fillRect(0, 0, f[F_W], f[F_H]);
  if (effCache.size > EFF_MAX) effCache.clear();
  effCache.set(key, c);
  return c;
}

// Frames drawn at their own size (every frame but a few drawn smaller or turned) come from copies
// made once at the drawn scale, mirrored where the actor faces left: the browser lays an unscaled,
// unturned copy several times faster than it scales or mirrors one from the sheet, and sprites are
// most of a busy frame. Each copy remembers the frame record and picture it came from, so a costume
// that changes a frame gets a new copy; the oldest copies go when there are too many.
const SIZED_MAX = 360;
const sized = new Map();

// A copy kept in `map` under `key`: used again it becomes the newest; made anew by `make` (giving
// { c, ... } or null) when the frame record or picture it came from changed; the oldest goes past `max`.
function keptCopy(map, max, key, f, src, make) {
  let e = map.get(key);
  if (!(e && e.f === f && e.src === src)) {
    e = make();
    if (!e) return null;
    Object.assign(e, { f, src });
  }
  map.delete(key);
  map.set(key, e);
  if (map.size > max) map.delete(map.keys().next().value);
  return e;
}

function sizedCopy(name, f, src, sx, sy, flip, effect) {
  const key = name + (flip ? '|<' : '|>') + (effect || '');
  const e = keptCopy(sized, SIZED_MAX, key, f, src, () => {
    const k = f[F_SCALE], dw = f[F_W] * k, dh = f[F_H] * k;
    if (!(dw > 0 && dh > 0)) return null;
    const { c, g } = newCanvas(dw, dh, true);
    if (flip) {
      g.translate(dw, 0);
      g.scale(-1, 1);
    }
    g.drawImage(src, sx, sy, f[F_W], f[F_H], 0, 0, dw, dh);
    return { c };
  });
  return e && e.c;
}

// a kept copy laid at (x, y), at the sprite's own opacity when it has one
function layCopy(ctx, c, x, y, alpha) {
  if (alpha != null) {
    ctx.save();
    ctx.globalAlpha = clamp(alpha, 0, 1);
  }
  ctx.drawImage(c, x, y);
  if (alpha != null) ctx.restore();
}

// A lying body is turned a quarter turn, and a turned draw costs several plain ones: that angle gets
// a copy turned once, as large as the turned frame's box. Laid at whole pixels on a canvas moved by
// whole pixels it holds the very pixels the turned draw samples. Slanted angles (a rising body,
// spinning, swinging) are turned as before: their smoothed edges, laid twice, could round otherwise.
const FIXED_TURNS = new Set([Math.PI / 2, -Math.PI / 2]);
const TURNED_MAX = 120;
const turned = new Map();
function turnedCopy(key, f, src, sx, sy, rot, flip, ox, oy, dw, dh) {
  return keptCopy(turned, TURNED_MAX, key, f, src, () => turnOnce(f, src, sx, sy, rot, flip, ox, oy, dw, dh));
}
function turnOnce(f, src, sx, sy, rot, flip, ox, oy, dw, dh) {
  const cs = Math.cos(rot), sn = Math.sin(rot), fx = flip ? -1 : 1;
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const u of [ox, ox + dw]) for (const v of [oy, oy + dh]) {
    const px = cs * fx * u - sn * v, py = sn * fx * u + cs * v;
    x0 = Math.min(x0, px);
    y0 = Math.min(y0, py);
    x1 = Math.max(x1, px);
    y1 = Math.max(y1, py);
  }
  // a pixel more each side for the smoothed edges
  const bx = Math.floor(x0) - 1, by = Math.floor(y0) - 1;
  const w = Math.ceil(x1) + 1 - bx, h = Math.ceil(y1) + 1 - by;
  if (!(w > 0 && h > 0)) return null;
  const { c, g } = newCanvas(w, h, true);
  g.translate(-bx, -by);
  g.rotate(rot);
  if (flip) g.scale(-1, 1);
  g.drawImage(src, sx, sy, f[F_W], f[F_H], ox, oy, dw, dh);
  return { c, bx, by };
}

// whether the canvas is moved by whole pixels only
function wholeMove(ctx) {
  const t = ctx.getTransform();
  return t.a === 1 && t.b === 0 && t.c === 0 && t.d === 1 && Number.isInteger(t.e) && Number.isInteger(t.f);
}

export function spr(ctx, name, x, y, o) {
  const f = FR[name];
  if (!f) return;
  let src = ATL[f[F_SHEET]];
  if (!src) return;
  const m = (o && o.mul) || 1;
  const k = f[F_SCALE] * m;
  let sx = f[F_X], sy = f[F_Y];
  const effect = o && (o.flash ? '#ffffff' : o.tint);
  if (effect) {
    src = effCanvas(name, effect);
    if (!src) return;
    sx = 0;
    sy = 0;
  }
  const ox = Math.round(f[F_OX] * m), oy = Math.round(f[F_OY] * m);
  const dw = f[F_W] * k, dh = f[F_H] * k;
  if (m === 1 && Number.isInteger(k) && !(o && (o.rot || o.xs != null))) {
    const flip = !!(o && o.flip);
    const c = sizedCopy(name, f, src, sx, sy, flip, effect);
    if (c) {
      // mirrored about the anchor: the copy's left edge lands where the turned drawing's right edge was
      layCopy(ctx, c, flip ? Math.round(x) - ox - dw : Math.round(x) + ox, Math.round(y) + oy, o && o.alpha);
      return;
    }
  }
  if (o && FIXED_TURNS.has(o.rot) && o.xs == null && wholeMove(ctx)) {
    const flip = !!o.flip;
    const key = name + (flip ? '|<' : '|>') + (effect || '') + '|' + m + '|' + o.rot;
    const e = turnedCopy(key, f, src, sx, sy, o.rot, flip, ox, oy, dw, dh);
    if (e) {
      layCopy(ctx, e.c, Math.round(x) + e.bx, Math.round(y) + e.by, o.alpha);
      return;
    }
  }
  if (!o || (o.alpha == null && !o.rot && o.xs == null && !o.flip)) {
    ctx.drawImage(src, sx, sy, f[F_W], f[F_H], Math.round(x) + ox, Math.round(y) + oy, dw, dh);
    return;
  }
  ctx.save();
  if (o.alpha != null) ctx.globalAlpha = clamp(o.alpha, 0, 1);
  ctx.translate(Math.round(x), Math.round(y));
  if (o.rot) ctx.rotate(o.rot);
  if (o.xs != null) ctx.scale(o.xs >= MIN_XS ? o.xs : MIN_XS, 1);
  if (o.flip) ctx.scale(-1, 1);
  ctx.drawImage(src, sx, sy, f[F_W], f[F_H], ox, oy, dw, dh);
  ctx.restore();
}

export function eyeGlow(ctx, name, x, y, flip, mul) {
  const f = FR[name];
  if (!f || f.length < F_EYES_LEN) return;
  const m = mul || 1;
  const ex = x + (flip ? -f[F_EYE_X] : f[F_EYE_X]) * m;
  const ey = y + f[F_EYE_Y] * m;
  ctx.save();
  ctx.globalCompositeOperation = 'lighter';
  ctx.globalAlpha = EYE.base + EYE.amp * Math.sin(sceneT() * EYE.rate + x * EYE.across);
  const r = EYE.size / 2;
  ctx.drawImage(EYEGLOW, Math.round(ex - r * m), Math.round(ey - r * m), EYE.size * m, EYE.size * m);
  ctx.restore();
}

export function sprH(name, mul) {
  const f = FR[name];
  return f ? f[F_H] * f[F_SCALE] * (mul || 1) : 0;
}

export function clearSpriteCache() {
  effCache.clear();
  sized.clear();
  turned.clear();
}
