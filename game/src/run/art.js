// Pictures made once: the turning broken heart and the bat patterns.
const HEART_ROWS = [
  '..ooo.....ooo..', '.ohhho...orrdo.', 'ohhhhho.ohrrrdo', 'ohhhhrrcrrrrrdo', 'ohhhrrcrrrrrrdo',
  'orrrrrrcrrrrrdo', '.orrrrrrcrdddo.', '..orrrrcrrddo..', '...orrcrrrdo...', '....orrcrdo....',
  '.....orcdo.....', '......oco......', '.......o.......',
];
export const HEART_PAL = { o: '#2a0408', r: '#e8414f', h: '#ff9aa6', d: '#8b0f1a', c: '#16030a' };
const HEART_FRAMES = 8;
const HW = 15, HH = 13;
const HEART_BORDER = 1;             // cells of room round the heart
const HEART_CELL = 3, ICON_CELL = 2;  // px a cell: on the track, in the HUD
const EDGE_ON = 4;                  // narrower than this many cells, the heart is one colour

export const BAT_UP = ['#...........#', '##.........##', '###..###..###', '.####ooo####.', '..#########..', '....#.#.#....'];
export const BAT_DOWN = ['....#####....', '..#########..', '.####ooo####.', '###..###..###', '##.........##', '#...........#'];

function canvas(w, h) {
  if (typeof document === 'undefined') return null;
  const c = document.createElement('canvas');
  c.width = w;
  c.height = h;
  return c;
}

// A radial glow from colour c on the circle (x0, y0, r0) to clear on (x1, y1, r1), in a w x h picture: made once
// per look and laid where it is needed, since filling the gradient over its box each frame costs far
// more than a copy (a lava pit's glow is up to 500 x 350 px). The few looks of a run are kept.
const GLOWS_KEPT = 32;
const glows = new Map();
export function glowPicture(x0, y0, r0, x1, y1, r1, c, w, h) {
  const key = [x0, y0, r0, x1, y1, r1, c, w, h].join('|');
  let pic = glows.get(key);
  if (pic !== undefined) return pic;
  pic = canvas(w, h);
  const g = pic && pic.getContext('2d');
  if (g) {
    const gr = g.createRadialGradient(x0, y0, r0, x1, y1, r1);
    gr.addColorStop(0, c);
    gr.addColorStop(1, 'rgba(0,0,0,0)');
    g.fillStyle = gr;
    g.fillRect(0, 0, w, h);
  }
  if (glows.size >= GLOWS_KEPT) glows.delete(glows.keys().next().value);
  glows.set(key, pic);
  return pic;
}

// frame f seen turned by f/8 of a half turn; cells of P px with a one-cell border
export function heartFrame(f, P) {
  const c = canvas((HW + 2 * HEART_BORDER) * P, (HH + 2 * HEART_BORDER) * P);
  const g = c && c.getContext('2d');
  if (!g) return c;
  const cs = Math.cos(f / HEART_FRAMES * Math.PI);
  const nw = Math.max(1, Math.round(HW * Math.abs(cs)));
  const x0 = Math.round((HW - nw) / 2) + HEART_BORDER;
  for (let y = 0; y < HH; y++) {
    for (let xx = 0; xx < nw; xx++) {
      const sx = Math.min(HW - 1, Math.floor((xx + 0.5) / nw * HW));
      let ch = HEART_ROWS[y][sx];
      if (ch === '.') continue;
      if (nw < EDGE_ON && ch !== 'o') ch = cs >= 0 ? 'd' : 'r';
      g.fillStyle = HEART_PAL[ch];
      g.fillRect((x0 + xx) * P, (HEART_BORDER + y) * P, P, P);
    }
  }
  return c;
}

let track = null, icon = null;
export const heartFrames = () => track || (track = Array.from({ length: HEART_FRAMES }, (_, f) => heartFrame(f, HEART_CELL)));
export const heartIcon = () => icon || (icon = heartFrame(0, ICON_CELL));

export function drawPattern(ctx, rows, x, y, cell, cols) {
  for (let r = 0; r < rows.length; r++) {
    const row = rows[r];
    for (let i = 0; i < row.length; i++) {
      const col = cols[row[i]];
      if (!col) continue;
      ctx.fillStyle = col;
      ctx.fillRect(Math.round(x + i * cell), Math.round(y + r * cell), cell, cell);
    }
  }
}

// A pattern drawn once into a small canvas (cells of `cell` px), for drawing many times a frame.
const patCache = new Map();
export function patternCanvas(rows, cell, cols) {
  const key = rows.join('/') + '|' + cell + '|' + JSON.stringify(cols);
  let c = patCache.get(key);
  if (c !== undefined) return c;
  c = canvas(rows[0].length * cell, rows.length * cell);
  const g = c && c.getContext('2d');
  if (g) drawPattern(g, rows, 0, 0, cell, cols);
  patCache.set(key, c);
  return c;
}
