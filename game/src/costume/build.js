// Building the costume frames: the recoloured green hero poses on one sheet, the bed scene's
// clothes-only overlays on another, and the frames that point into them.
import { BED_PREFIX, BED_SHEET, CUSTOM_PREFIX, GAP, HERO_PREFIX, HERO_SHEET, OVERLAY_PREFIX } from './tables.js';
import { COLORS } from './tables.js';
import { mask, maskNames } from './masks.js';
import { keepClothes, rampOf, recolourRect } from './recolour.js';
import { costume } from './state.js';
import { F_FEET, F_FEET_HALF, F_H, F_OX, F_OY, F_SCALE, F_SHEET, F_W, F_X, F_Y } from '../shared/atlas-frame.js';

let builtKey = null;

function canvas(w, h) {
  const c = document.createElement('canvas');
  c.width = Math.max(1, w);
  c.height = Math.max(1, h);
  return c;
}

// Places side by side, GAP apart, top-aligned.
function pack(sizes) {
  let x = 0, h = 1;
  const at = sizes.map(([w, hh]) => {
    const left = x;
    x += w + GAP;
    h = Math.max(h, hh);
    return left;
  });
  return { at, w: Math.max(1, x - GAP), h };
}

function heroSheet(FR, ATL, names, ramps) {
  const { at, w, h } = pack(names.map((n) => [FR[n][3], FR[n][4]]));
  const c = canvas(w, h);
  const g = c.getContext('2d');
  names.forEach((n, i) => {
    const f = FR[n];
    g.drawImage(ATL[f[F_SHEET]], f[F_X], f[F_Y], f[F_W], f[F_H], at[i], 0, f[F_W], f[F_H]);
  });
  if (ramps[1] || ramps[2] || ramps[3]) {
    const img = g.getImageData(0, 0, c.width, c.height);
    const memo = new Map();
    names.forEach((n, i) => {
      const m = mask(n);
      if (m && m.w && m.h) recolourRect(img.data, c.width, at[i] + m.x, m.y, m, ramps, memo);
    });
    g.putImageData(img, 0, 0);
  }
  return { c, at };
}

function bedSheet(FR, ATL, names, ramps) {
  const boxes = names.map((n) => {
    const m = mask(n);
    return m && m.w && m.h ? m : null;
  });
  const { at, w, h } = pack(boxes.map((m) => (m ? [m.w, m.h] : [1, 1])));
  const c = canvas(w, h);
  const g = c.getContext('2d');
  names.forEach((n, i) => {
    const f = FR[n], m = boxes[i];
    if (m) g.drawImage(ATL[f[F_SHEET]], f[F_X] + m.x, f[F_Y] + m.y, m.w, m.h, at[i], 0, m.w, m.h);
  });
  const img = g.getImageData(0, 0, c.width, c.height);
  const memo = new Map();
  names.forEach((n, i) => {
    const m = boxes[i];
    if (m) recolourRect(img.data, c.width, at[i], 0, m, ramps, memo);
    keepClothes(img.data, c.width, at[i], m ? m.w : 1, m ? m.h : 1, m);
  });
  g.putImageData(img, 0, 0);
  return { c, at, boxes };
}

// Makes the costume frames for the current colours; does nothing when off or already made.
export function build(force) {
  const GAME = window.GAME;
  const FR = GAME && GAME.FR;
  const ATL = GAME && GAME.ATL;
  if (!FR || !ATL || !window.COSTUME_MASKS || typeof document === 'undefined') return false;
  const cs = costume();
  if (!cs.on) return false;
  const key = cs.s + ',' + cs.p + ',' + cs.f;
  if (key === builtKey && !force) return false;
  const ramps = [null, rampOf(COLORS[cs.s]), rampOf(COLORS[cs.p]), rampOf(COLORS[cs.f])];
  // a frame whose sheet did not load is left out (its picture would be empty)
  const usable = (n) => Array.isArray(FR[n]) && !!ATL[FR[n][0]];
  const names = maskNames();
  const heroes = names.filter((n) => n.startsWith(HERO_PREFIX) && usable(n));
  const beds = names.filter((n) => n.startsWith(BED_PREFIX) && usable(n));
  if (!heroes.length && !beds.length) return false;

  const hero = heroSheet(FR, ATL, heroes, ramps);
  const bed = bedSheet(FR, ATL, beds, ramps);
  ATL[HERO_SHEET] = hero.c;
  ATL[BED_SHEET] = bed.c;
  heroes.forEach((n, i) => {
    const f = FR[n];
    FR[CUSTOM_PREFIX + n.slice(HERO_PREFIX.length)] = [HERO_SHEET, hero.at[i], 0, f[F_W], f[F_H], ...f.slice(F_SCALE)];
  });
  beds.forEach((n, i) => {
    const f = FR[n], m = bed.boxes[i];
    if (!m) return;
    const k = f[F_SCALE];
    FR[OVERLAY_PREFIX + n.slice(BED_PREFIX.length)] = [BED_SHEET, bed.at[i], 0, m.w, m.h, k, f[F_OX] + m.x * k, f[F_OY] + m.y * k, f[F_FEET], f[F_FEET_HALF]];
  });
  builtKey = key;
  if (typeof GAME.clearSpriteCache === 'function') GAME.clearSpriteCache();
  return true;
}
