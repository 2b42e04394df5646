// Funland: the burning trees flicker (16 frames each) and throw embers and smoke, the lake's
// reflection shimmers with glints, the popcorn machine pops. Art pixel 3.
import { ANIM, chance, clamp, data, env, guard, hash, left, mod, onScreen, picture, rint, rnd, snap } from './core.js';
import { cutPieces, packRGB, paintSheet } from './sheet.js';
import { emit } from './particles.js';

const PIC = 'assets/anim_fun_fire.png';
const FRAMES = 16, STEPS = 5;
const WHITE_HOT = [255, 246, 206];
const LEVEL = { base: 20, step: 60 };
// flicker: a fine layer climbing one cell per frame, a coarse one at half speed
const FLICKER = { seed1: 7, up: 0.78, down: 0.18, seed2: 3, coarse: 0.85, period2: 8 };
const LAKE = { band: 3, a1: 0.9, f1: 0.045, k1: 0.31, a2: 0.5, f2: 0.021, k2: -0.13 };
const GLINT = { count: 14, dx: 317, move: 131, every: 90, dy: 53, top: 6, room: 10, phase: 37, shown: 24, alpha: 0.85, rgb: '255,248,255' };
const EMBER = { chance: 0.3, margin: 30, x: [0.15, 0.85], y0: 5, y1: 0.5, vx: [-0.4, 0.4], vy: [-1.4, -0.5], g: -0.005, life: [30, 60], colours: ['#ffd27a', '#ff8a3a'], size: 3 };
const SMOKE = { chance: 0.06, x: [0.2, 0.8], y: [0, 20], vx: [-0.2, 0.3], vy: [-0.7, -0.3], g: 0, life: [60, 110], colour: 'rgba(60,50,70,0.35)', size: 6 };
const POPCORN = { chance: 0.05, margin: 20, vx: [-0.8, 0.8], vy: [-2.6, -1.4], g: 0.12, life: [16, 26], colours: ['#fff6e0', '#ffe38a'], size: 3 };

export const FL = { sheet: null, grid: 3, pieces: [], fh: 0 };

function buildFire() {
  FL.sheet = null;
  const d = data('fire'), pic = picture(PIC);
  if (!d || !pic || !Array.isArray(d.list) || !Array.isArray(d.pal)) return;
  const G = d.grid || 3;
  FL.grid = G;
  FL.pieces = cutPieces(pic, d.list, G, (red) => Math.round((red - LEVEL.base) / LEVEL.step));
  const width = FL.pieces.reduce((a, p) => a + p.cw, 0);
  FL.fh = Math.max(1, ...FL.pieces.map((p) => p.ch));
  const pal = [...d.pal.slice(0, 4), WHITE_HOT].map(([r, g, b]) => packRGB(r, g, b));
  const top = pal.length - 1, P2 = FLICKER.period2;
  FL.sheet = paintSheet(width, FL.fh * FRAMES, (out, sw) => {
    for (const p of FL.pieces) {
      for (let cx = 0; cx < p.cw; cx++) {
        // the two noise layers of this column by (climbing) cell row
        const bx = cx + p.x0, fine = [], coarse = [];
        for (let m = 0; m < FRAMES; m++) {
          const h1 = hash(bx, m, FLICKER.seed1);
          fine.push(h1 > FLICKER.up ? 1 : h1 < FLICKER.down ? -1 : 0);
        }
        for (let m = 0; m < P2; m++) coarse.push(hash(bx >> 1, m, FLICKER.seed2) > FLICKER.coarse ? 1 : 0);
        for (let cy = 0; cy < p.ch; cy++) {
          const L = p.cells[cy * p.cw + cx], by = cy + p.y0;
          if (L < 0) continue;
          for (let k = 0; k < FRAMES; k++) {
            const s = fine[mod(by + k, FRAMES)] + coarse[mod((by >> 1) + (k >> 1), P2)];
            out[(k * FL.fh + cy) * sw + p.ox + cx] = pal[clamp(L + s, 0, top)];
          }
        }
      }
    }
  });
}

export function buildFunland() { guard('fire', buildFire); }

export function updateFunland(cam, parts) {
  if (!parts) return;
  const d = data('fire');
  if (d && Array.isArray(d.list)) {
    for (const f of d.list) {
      if (!onScreen(f.x, f.w, cam, EMBER.margin)) continue;
      if (chance(EMBER.chance)) {
        emit(parts, f.x + rnd(EMBER.x[0] * f.w, EMBER.x[1] * f.w), f.y + rnd(EMBER.y0, EMBER.y1 * f.h), rnd(...EMBER.vx), rnd(...EMBER.vy),
          EMBER.g, rint(...EMBER.life), chance(0.5) ? EMBER.colours[0] : EMBER.colours[1], EMBER.size);
      }
      if (chance(SMOKE.chance)) {
        emit(parts, f.x + rnd(SMOKE.x[0] * f.w, SMOKE.x[1] * f.w), f.y + rnd(...SMOKE.y), rnd(...SMOKE.vx), rnd(...SMOKE.vy),
          SMOKE.g, rint(...SMOKE.life), SMOKE.colour, SMOKE.size);
      }
    }
  }
  const p = data('popcorn');
  if (p && onScreen(p.x, p.w, cam, POPCORN.margin) && chance(POPCORN.chance)) {
    emit(parts, p.x + rnd(0, p.w), p.y, rnd(...POPCORN.vx), rnd(...POPCORN.vy), POPCORN.g, rint(...POPCORN.life),
      chance(0.5) ? POPCORN.colours[0] : POPCORN.colours[1], POPCORN.size);
  }
}

// Each 3-row band of the lake copies the backdrop shifted a whole art pixel left or right now and then.
function drawLake(g, cam, L) {
  const lk = data('lake'), bg = ANIM.bg;
  if (!lk || !bg || !onScreen(lk.x0, lk.x1 - lk.x0, cam)) return;
  const G = FL.grid, t = ANIM.t;
  const x0 = Math.max(lk.x0, L), x1 = Math.min(lk.x1, L + 960);
  for (let y = snap(lk.y0, G); y < lk.y1; y += LAKE.band) {
    const off = Math.round(LAKE.a1 * Math.sin(LAKE.f1 * t + LAKE.k1 * y) + LAKE.a2 * Math.sin(LAKE.f2 * t + LAKE.k2 * y)) * G;
    if (!off) continue;
    // only water is copied: at the lake's ends the band keeps its own edge
    let sx = x0 + off, dx = x0, w = x1 - x0;
    if (sx < lk.x0) { dx += lk.x0 - sx; w -= lk.x0 - sx; sx = lk.x0; }
    if (sx + w > lk.x1) w = lk.x1 - sx;
    if (w > 0) g.drawImage(bg, sx, y, w, LAKE.band, dx - L, y, w, LAKE.band);
  }
  // glints
  const span = lk.x1 - lk.x0, rows = lk.y1 - lk.y0 - GLINT.room;
  if (span <= 0 || rows <= 0) return;
  const shift = GLINT.move * Math.floor(t / GLINT.every);
  for (let i = 0; i < GLINT.count; i++) {
    const ph = (t + GLINT.phase * i) % GLINT.every;
    if (ph >= GLINT.shown) continue;
    const x = lk.x0 + ((GLINT.dx * i + shift) % span), y = lk.y0 + GLINT.top + ((GLINT.dy * i) % rows);
    if (!onScreen(x, G, cam)) continue;
    const a = Math.round(GLINT.alpha * Math.sin((ph / GLINT.shown) * Math.PI) * 100) / 100;
    if (a <= 0) continue;
    g.fillStyle = 'rgba(' + GLINT.rgb + ',' + a + ')';
    g.fillRect(snap(x, G) - L, snap(y, G), G, G);
  }
}

function drawFires(g, cam, L) {
  if (!FL.sheet) return;
  const G = FL.grid;
  const k = Math.floor(ANIM.t / STEPS) % FRAMES;
  for (const p of FL.pieces) {
    const x = snap(p.f.x, G) + p.x0 * G;
    if (!onScreen(x, p.cw * G, cam)) continue;
    g.drawImage(FL.sheet, p.ox, k * FL.fh, p.cw, p.ch, x - L, snap(p.f.y, G) + p.y0 * G, p.cw * G, p.ch * G);
  }
}

export function drawFunland(cam) {
  const g = env.ctx, L = left(cam);
  guard('lake', () => drawLake(g, cam, L));
  guard('fire', () => drawFires(g, cam, L));
}
