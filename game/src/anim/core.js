// What every living backdrop shares: the service record, randomness, the noise hash, the visibility
// test, grid snapping, the sound hook and failure guards.
const SCREEN_W = 960;

// The published service; its fields are the documented ones (ready, t, bg).
export const ANIM = { ready: false, t: 0, bg: null };

// The canvas context and picture table handed to init.
export const env = { ctx: null, img: null };

export function rnd(a, b) { return a + Math.random() * (b - a); }
export function rint(a, b) { return Math.floor(rnd(a, b + 1)); }
export function chance(p) { return Math.random() < p; }
export function pick(list) { return list[Math.floor(Math.random() * list.length)]; }
// The calm-screen option softens lightning like every flash (the engine's comfort setting).
export function lightningScale() {
  const c = window.GAME && GAME.comfort;
  return c && typeof c.flashScale === 'function' ? c.flashScale() : 1;
}
export function clamp(v, a, b) { return v < a ? a : v > b ? b : v; }
// remainder that is never negative
export function mod(a, n) { return ((a % n) + n) % n; }

// Deterministic noise in [0, 1) from whole numbers x, y and a seed.
export function hash(x, y, s) {
  let h = (Math.imul(x, 374761393) + Math.imul(y, 668265263) + Math.imul(s, 1442695041)) | 0;
  h = Math.imul(h ^ (h >>> 13), 1274126177);
  h ^= h >>> 16;
  return (h >>> 0) / 4294967296;
}

// A span [x, x + w) at camera cam is on screen with margin m.
export function onScreen(x, w, cam, m = 0) { return x + w > cam - m && x < cam + SCREEN_W + m; }

// The backdrop is drawn from round(cam); backdrop x maps to screen x - left(cam).
export function left(cam) { return Math.round(cam); }

// The art tools place pieces on the coarse grid by whole division, so pieces and moving details
// snap down to the painting's grid (and rectangles grow outwards to whole cells).
export function snap(v, g) { return Math.floor(v / g) * g; }
export function snapUp(v, g) { return Math.ceil(v / g) * g; }

// The data member `name` of ANIMDATA, or null.
export function data(name) {
  const d = typeof window !== 'undefined' && window.ANIMDATA;
  return d && typeof d === 'object' && d[name] != null ? d[name] : null;
}

export function picture(path) {
  const im = env.img && env.img[path];
  return im && im.width > 0 && im.height > 0 ? im : null;
}

export function playSound(name) {
  const s = typeof window !== 'undefined' && window.SND;
  if (s && typeof s.play === 'function') {
    try { s.play(name); } catch (e) { /* a sound that fails is skipped */ }
  }
}

// Runs fn; an error only leaves that effect out (reported once per name).
const told = new Set();
export function guard(name, fn) {
  try {
    return fn();
  } catch (e) {
    if (!told.has(name)) {
      told.add(name);
      console.warn('living backdrop: ' + name + ' left out:', e && e.message ? e.message : e);
    }
    return undefined;
  }
}
