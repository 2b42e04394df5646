// Building the costume frames: the recoloured green hero poses on one sheet per player, the bed
// scene's clothes-only overlays (player 1's: he is the one who wakes there) on another, and the
// frames that point into them.
import { BED_PREFIX, BED_SHEET, CUSTOM_PREFIX, CUSTOM_PREFIX2, GAP, HERO_PREFIX, HERO_SHEET, HERO_SHEET2, OVERLAY_PREFIX } from './tables.js';
import { COLORS } from './tables.js';
import { mask, maskNames } from './masks.js';
import { keepClothes, rampOf, recolourRect } from './recolour.js';
import { costume, seatOf } from './state.js';
import { F_FEET, F_FEET_HALF, F_H, F_OX, F_OY, F_SCALE, F_SHEET, F_W, F_X, F_Y } from '../shared/atlas-frame.js';

// per seat: where its frames go, whether it has bed overlays
const SEATS = {
  1: { prefix: CUSTOM_PREFIX, sheet: HERO_SHEET, beds: true },
  2: { prefix: CUSTOM_PREFIX2, sheet: HERO_SHEET2, beds: false },
};
const builtKey = { 1: null, 2: null };

export const customPrefix = (seat) => SEATS[seatOf(seat)].prefix;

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

// Makes a player's costume frames (player 1's without a seat) for his current colours; does nothing
// when off or already made.
export function build(force, seat) {
  const GAME = window.GAME;
  const FR = GAME && GAME.FR;
  const ATL = GAME && GAME.ATL;
  if (!FR || !ATL || !window.COSTUME_MASKS || typeof document === 'undefined') return false;
  const who = seatOf(seat), to = SEATS[who];
  const cs = costume(who);
  if (!cs.on) return false;
  const key = cs.s + ',' + cs.p + ',' + cs.f;
  if (key === builtKey[who] && !force) return false;
  const ramps = [null, rampOf(COLORS[cs.s]), rampOf(COLORS[cs.p]), rampOf(COLORS[cs.f])];
  // a frame whose sheet did not load is left out (its picture would be empty)
  const usable = (n) => Array.isArray(FR[n]) && !!ATL[FR[n][0]];
  const names = maskNames();
  const heroes = names.filter((n) => n.startsWith(HERO_PREFIX) && usable(n));
  const beds = to.beds ? names.filter((n) => n.startsWith(BED_PREFIX) && usable(n)) : [];
  if (!heroes.length && !beds.length) return false;

  const hero = heroSheet(FR, ATL, heroes, ramps);
  ATL[to.sheet] = hero.c;
  heroes.forEach((n, i) => {
    const f = FR[n];
    FR[to.prefix + n.slice(HERO_PREFIX.length)] = [to.sheet, hero.at[i], 0, f[F_W], f[F_H], ...f.slice(F_SCALE)];
  });
  if (to.beds) bedFrames(FR, ATL, beds, ramps);
  builtKey[who] = key;
  if (typeof GAME.clearSpriteCache === 'function') GAME.clearSpriteCache();
  return true;
}

function bedFrames(FR, ATL, beds, ramps) {
  const bed = bedSheet(FR, ATL, beds, ramps);
  ATL[BED_SHEET] = bed.c;
  beds.forEach((n, i) => {
    const f = FR[n], m = bed.boxes[i];
    if (!m) return;
    const k = f[F_SCALE];
    FR[OVERLAY_PREFIX + n.slice(BED_PREFIX.length)] = [BED_SHEET, bed.at[i], 0, m.w, m.h, k, f[F_OX] + m.x * k, f[F_OY] + m.y * k, f[F_FEET], f[F_FEET_HALF]];
  });
}
