// Recolouring clothes pixels into a ramp while keeping the art's light and shade.
import { PALETTE, luminance, rgb } from './tables.js';

// Ramp colours as channel triples, per colour index.
const rampCache = new Map();
export function rampOf(color) {
  if (!color || !color.ramp) return null;
  let r = rampCache.get(color);
  if (!r) {
    r = color.ramp.map(rgb);
    rampCache.set(color, r);
  }
  return r;
}

function nearest(k, r, g, b) {
  const pal = PALETTE[k];
  let best = pal[0], bd = Infinity;
  for (const e of pal) {
    const d = (e.r - r) ** 2 + (e.g - g) ** 2 + (e.b - b) ** 2;
    if (d < bd) { bd = d; best = e; }
  }
  return best;
}

// The new colour of one opaque-enough art pixel of garment k, as [r, g, b].
function recolourPixel(k, ramp, r, g, b) {
  const e = nearest(k, r, g, b);
  const shade = Math.min(1, luminance(r, g, b) / e.l);
  const c = ramp[e.step];
  return [Math.round(c[0] * shade), Math.round(c[1] * shade), Math.round(c[2] * shade)];
}

// Recolours the masked rectangle of a picture in `data` (an RGBA array `stride` px wide) whose mask
// starts at (ox, oy). `ramps[k]` is the ramp of garment k or null. `memo` maps pixels already seen.
export function recolourRect(data, stride, ox, oy, m, ramps, memo) {
  for (let y = 0; y < m.h; y++) {
    let i = ((oy + y) * stride + ox) * 4;
    let j = y * m.w;
    for (let x = 0; x < m.w; x++, i += 4, j++) {
      const k = m.cls[j];
      if (!k || !ramps[k] || data[i + 3] === 0) continue;
      const key = (k << 24) | (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
      let c = memo.get(key);
      if (!c) {
        c = recolourPixel(k, ramps[k], data[i], data[i + 1], data[i + 2]);
        memo.set(key, c);
      }
      data[i] = c[0];
      data[i + 1] = c[1];
      data[i + 2] = c[2];
    }
  }
}

// Makes everything of a packed overlay that is not clothing fully transparent.
export function keepClothes(data, stride, ox, w, h, m) {
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const cls = m && x < m.w && y < m.h ? m.cls[y * m.w + x] : 0;
      if (!cls) data[((y * stride) + ox + x) * 4 + 3] = 0;
    }
  }
}
