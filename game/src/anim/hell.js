// Hell: the lava falls flow (bright bands sliding down one art pixel every 3 steps) and splash.
import { ANIM, chance, clamp, data, env, guard, left, mod, onScreen, picture, rint, rnd, snap } from './core.js';
import { cutPieces, packRGB, paintSheet } from './sheet.js';
import { emit } from './particles.js';

const PIC = 'assets/anim_hell_falls.png';
const FRAMES = 12, STEPS = 3;
const LAVA = [[140, 26, 18], [214, 46, 28], [238, 78, 24], [248, 126, 30], [251, 178, 58], [253, 224, 120]];
// brightness level from the red channel of the shapes
const LEVEL = { base: 20, step: 50, lift: 1 };
// a bright run per column, sometimes with a dark cell further down
const RUN = { len: [2, 4], dark: 0.6, darkAt: [5, 7] };
const SPLASH = {
  chance: 0.25, margin: 40, x: [0.2, 0.8], vx: [-1.2, 1.2], vy: [-2.6, -0.8], g: 0.16, life: [12, 24],
  colours: ['#ffd040', '#ff8a1a'], size: 3,
};

export const HL = { sheet: null, grid: 3, pieces: [], fh: 0 };

function columnPattern() {
  const p = new Array(FRAMES).fill(0);
  const st = rint(0, FRAMES - 1), len = rint(...RUN.len);
  for (let i = 0; i < len; i++) p[(st + i) % FRAMES] = i === 1 ? 2 : 1;
  if (chance(RUN.dark)) p[(st + rint(...RUN.darkAt)) % FRAMES] = -1;
  return p;
}

// All falls' frames in one sheet, one sheet pixel per art pixel (drawn enlarged): each fall has
// its own columns, frame k at rows k * fh.
function buildFalls() {
  HL.sheet = null;
  const d = data('falls'), pic = picture(PIC);
  if (!d || !pic || !Array.isArray(d.list)) return;
  const G = d.grid || 3;
  HL.grid = G;
  HL.pieces = cutPieces(pic, d.list, G, (red) => Math.round((red - LEVEL.base) / LEVEL.step) + LEVEL.lift);
  const width = HL.pieces.reduce((a, p) => a + p.cw, 0);
  HL.fh = Math.max(1, ...HL.pieces.map((p) => p.ch));
  const pal = LAVA.map(([r, g, b]) => packRGB(r, g, b));
  HL.sheet = paintSheet(width, HL.fh * FRAMES, (out, sw) => {
    for (const p of HL.pieces) {
      for (let cx = 0; cx < p.cw; cx++) {
        const pat = columnPattern();
        for (let cy = 0; cy < p.ch; cy++) {
          const L = p.cells[cy * p.cw + cx], by = cy + p.y0;
          if (L < 0) continue;
          for (let k = 0; k < FRAMES; k++) out[(k * HL.fh + cy) * sw + p.ox + cx] = pal[clamp(L + pat[mod(by - k, FRAMES)], 0, 5)];
        }
      }
    }
  });
}

export function buildHell() { guard('falls', buildFalls); }

export function updateHell(cam, parts) {
  const d = data('falls');
  if (!parts || !d || !Array.isArray(d.list)) return;
  for (const f of d.list) {
    if (!onScreen(f.x, f.w, cam, SPLASH.margin) || !chance(SPLASH.chance)) continue;
    emit(parts, f.x + rnd(SPLASH.x[0] * f.w, SPLASH.x[1] * f.w), f.y + f.h - 2, rnd(...SPLASH.vx), rnd(...SPLASH.vy),
      SPLASH.g, rint(...SPLASH.life), chance(0.5) ? SPLASH.colours[0] : SPLASH.colours[1], SPLASH.size);
  }
}

export function drawHell(cam) {
  if (!HL.sheet) return;
  const g = env.ctx, L = left(cam), G = HL.grid;
  const k = Math.floor(ANIM.t / STEPS) % FRAMES;
  for (const p of HL.pieces) {
    const x = snap(p.f.x, G) + p.x0 * G;
    if (!onScreen(x, p.cw * G, cam)) continue;
    g.drawImage(HL.sheet, p.ox, k * HL.fh, p.cw, p.ch, x - L, snap(p.f.y, G) + p.y0 * G, p.cw * G, p.ch * G);
  }
}
