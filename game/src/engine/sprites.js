// Sprite drawing from the atlas: straight, mirrored, tinted copies, eye glow.
import { ATL, FR, clamp, ctx } from './frame.js';
import { G } from './state.js';

const EFF_MAX = 600;
const effCache = new Map();

const EYEGLOW = (() => {
  const c = document.createElement('canvas');
  c.width = c.height = 32;
  const g = c.getContext('2d');
  const gr = g.createRadialGradient(16, 16, 0, 16, 16, 16);
  gr.addColorStop(0, 'rgba(255,60,40,0.85)');
  gr.addColorStop(0.35, 'rgba(255,20,20,0.35)');
  gr.addColorStop(1, 'rgba(255,0,0,0)');
  g.fillStyle = gr;
  g.fillRect(0, 0, 32, 32);
  return c;
})();

export function effCanvas(name, colour) {
  const key = name + '|' + colour;
  let c = effCache.get(key);
  if (c) return c;
  const f = FR[name];
  const sheet = f && ATL[f[0]];
  if (!sheet) return null;
  c = document.createElement('canvas');
  c.width = f[3];
  c.height = f[4];
  const g = c.getContext('2d');
  g.imageSmoothingEnabled = false;
  g.drawImage(sheet, f[1], f[2], f[3], f[4], 0, 0, f[3], f[4]);
  g.globalCompositeOperation = 'source-atop';
  g.fillStyle = colour;
  g.fillRect(0, 0, f[3], f[4]);
  if (effCache.size > EFF_MAX) effCache.clear();
  effCache.set(key, c);
  return c;
}

export function spr(name, x, y, o) {
  const f = FR[name];
  if (!f) return;
  let src = ATL[f[0]];
  if (!src) return;
  const m = (o && o.mul) || 1;
  const k = f[5] * m;
  let sx = f[1], sy = f[2];
  if (o && (o.flash || o.tint)) {
    src = effCanvas(name, o.flash ? '#ffffff' : o.tint);
    sx = 0;
    sy = 0;
  }
  const ox = Math.round(f[6] * m), oy = Math.round(f[7] * m);
  const dw = f[3] * k, dh = f[4] * k;
  if (!o || (o.alpha == null && !o.rot && o.xs == null && !o.flip)) {
    // a straight copy needs no saved state
    ctx.drawImage(src, sx, sy, f[3], f[4], Math.round(x) + ox, Math.round(y) + oy, dw, dh);
    return;
  }
  ctx.save();
  if (o.alpha != null) ctx.globalAlpha = clamp(o.alpha, 0, 1);
  ctx.translate(Math.round(x), Math.round(y));
  if (o.rot) ctx.rotate(o.rot);
  if (o.xs != null) ctx.scale(o.xs >= 0.02 ? o.xs : 0.02, 1);
  if (o.flip) ctx.scale(-1, 1);
  ctx.drawImage(src, sx, sy, f[3], f[4], ox, oy, dw, dh);
  ctx.restore();
}

export function eyeGlow(name, x, y, flip, mul) {
  const f = FR[name];
  if (!f || f.length < 12) return;
  const m = mul || 1;
  const ex = x + (flip ? -f[10] : f[10]) * m;
  const ey = y + f[11] * m;
  ctx.save();
  ctx.globalCompositeOperation = 'lighter';
  ctx.globalAlpha = 0.75 + 0.25 * Math.sin(G.t * 0.15 + x * 0.01);
  ctx.drawImage(EYEGLOW, Math.round(ex - 16 * m), Math.round(ey - 16 * m), 32 * m, 32 * m);
  ctx.restore();
}

export function sprH(name, mul) {
  const f = FR[name];
  return f ? f[4] * f[5] * (mul || 1) : 0;
}

export function clearSpriteCache() {
  effCache.clear();
}
