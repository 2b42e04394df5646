// The corridor: clouds drifting past the window panes, dust floating in the lamp light.
// Art pixel 5.
import { ANIM, chance, data, env, guard, hash, left, onScreen, picture, rint, rnd, snap, snapUp } from './core.js';
import { emit } from './particles.js';
import { artPixels } from './sheet.js';
import { stageById } from '../shared/stages.js';

const GRID = 5;
const CLOUDS = { count: 10, w: [10, 18], h: [3, 5], ragged: 0.35, squash: 1.4, x: [0, 2200], y: [172, 240], v: [0.05, 0.12], loop: 2400, lead: 120, reach: 4, margin: 40, colour: 'rgba(214,210,240,0.55)' };
// an art pixel of a pane is sky (clouds pass there) when it is the painted night blue, not a
// building or a lit window
const SKY = { blue: 34, red: 60 };
const DUST = { chance: 0.12, each: 0.5, reach: 80, x: [-90, 90], y: [10, 200], vx: [-0.15, 0.15], vy: [-0.12, 0.08], g: 0, life: [120, 220], colour: 'rgba(230,236,255,0.5)', size: 2 };

export const CR = { clouds: [], panes: [] };

function makeCloud(i) {
  const w = rint(...CLOUDS.w), h = rint(...CLOUDS.h);
  const cells = [];
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const cx = (x - w / 2) / (w / 2), cy = (y - h / 2) / (h / 2);
      if (cx * cx + CLOUDS.squash * cy * cy < 1 - CLOUDS.ragged * hash(x, y, i)) cells.push([x, y]);
    }
  }
  return { cells, w, h, x: rnd(...CLOUDS.x), y: rnd(...CLOUDS.y), v: rnd(...CLOUDS.v) };
}

// Each pane as painted (whole art pixels, grown outwards) with its sky cells; without the backdrop
// the whole pane counts as sky.
function paneSkies() {
  const panes = data('panes');
  if (!Array.isArray(panes)) return [];
  const st = stageById('corridor');
  const bg = st && picture(st.bg);
  return panes.map(([px, py, pw, ph]) => {
    const x0 = snap(px, GRID), y0 = snap(py, GRID);
    const cols = (snapUp(px + pw, GRID) - x0) / GRID, rows = (snapUp(py + ph, GRID) - y0) / GRID;
    const sky = new Uint8Array(cols * rows).fill(1);
    if (bg) {
      const art = artPixels(bg, x0, y0, cols, rows, GRID);
      for (let i = 0; i < art.length; i++) {
        const v = art[i], r = v & 255, b = (v >>> 16) & 255;
        sky[i] = b >= SKY.blue && r < SKY.red ? 1 : 0;
      }
    }
    return { x: px, w: pw, x0, y0, cols, rows, sky };
  });
}

export function buildCorridor() {
  CR.clouds = guard('clouds', () => Array.from({ length: CLOUDS.count }, (_, i) => makeCloud(i))) || [];
  CR.panes = guard('clouds', paneSkies) || [];
}

export function updateCorridor(cam, parts) {
  const lamps = data('lamps_c');
  if (!parts || !Array.isArray(lamps) || !chance(DUST.chance)) return;
  for (const [lx, ly] of lamps) {
    if (!onScreen(lx - DUST.reach, 2 * DUST.reach, cam) || !chance(DUST.each)) continue;
    emit(parts, lx + rnd(...DUST.x), ly + rnd(...DUST.y), rnd(...DUST.vx), rnd(...DUST.vy), DUST.g, rint(...DUST.life), DUST.colour, DUST.size);
  }
}

// Clouds show through the panes, cell by cell, only where the pane shows sky.
export function drawCorridor(cam) {
  if (!CR.clouds.length || !CR.panes.length) return;
  const g = env.ctx, L = left(cam), t = ANIM.t;
  g.beginPath();
  let any = false;
  for (const p of CR.panes) {
    if (!onScreen(p.x, p.w, cam)) continue;
    for (const c of CR.clouds) {
      const x = ((c.x + t * c.v) % CLOUDS.loop) - CLOUDS.lead;
      if (x + CLOUDS.reach * c.w < p.x - CLOUDS.margin || x > p.x + p.w + CLOUDS.margin) continue;
      const col0 = (Math.round(x / GRID) * GRID - p.x0) / GRID, row0 = (Math.round(c.y / GRID) * GRID - p.y0) / GRID;
      for (const [cx, cy] of c.cells) {
        const col = col0 + cx, row = row0 + cy;
        if (col < 0 || row < 0 || col >= p.cols || row >= p.rows || !p.sky[row * p.cols + col]) continue;
        g.rect(p.x0 + col * GRID - L, p.y0 + row * GRID, GRID, GRID);
        any = true;
      }
    }
  }
  if (any) {
    g.fillStyle = CLOUDS.colour;
    g.fill();
  }
}
