// Controller badges: 17 x 17 pixel drawings as vector markup, text badges, and their sizing.
import { buttonName } from './pad.js';

const GC = {
  ring: '#9a8cc4', face: '#1d1530', rim: '#2e2350', unlit: '#77738e', lit: '#f2eefc',
  outline: '#0d0812', cap: '#8a7fb0',
  cross: '#8db8ff', circle: '#ff6474', square: '#ff94dc', triangle: '#4be3ab',
};
const GLYPH = 17;
const SYMBOLS = {
  cross: [
    'XX.....XX',
    '.XX...XX.',
    '..XX.XX..',
    '...XXX...',
    '....X....',
    '...XXX...',
    '..XX.XX..',
    '.XX...XX.',
    'XX.....XX',
  ],
  circle: [
    '..XXXXX..',
    '.XX...XX.',
    'XX.....XX',
    'X.......X',
    'X.......X',
    'X.......X',
    'XX.....XX',
    '.XX...XX.',
    '..XXXXX..',
  ],
  square: [
    '.........',
    '.XXXXXXX.',
    '.X.....X.',
    '.X.....X.',
    '.X.....X.',
    '.X.....X.',
    '.X.....X.',
    '.XXXXXXX.',
    '.........',
  ],
  triangle: [
    '....X....',
    '...XXX...',
    '...X.X...',
    '..XX.XX..',
    '..X...X..',
    '.XX...XX.',
    '.X.....X.',
    'XXXXXXXXX',
  ],
};
const STICK_LETTERS = {
  L: ['X..', 'X..', 'X..', 'X..', 'XXX'],
  R: ['XX.', 'X.X', 'XX.', 'X.X', 'X.X'],
};
const FACE_SYMBOL = ['cross', 'circle', 'square', 'triangle'];
const DPAD_ARM = { 12: 'up', 13: 'down', 14: 'left', 15: 'right' };
const DPAD_BOX = {
  up: [6, 1, 10, 6], down: [6, 10, 10, 15], left: [1, 6, 6, 10], right: [10, 6, 15, 10], centre: [6, 6, 10, 10],
};
const LAYER_ORDER = ['ring', 'face', 'rim', 'unlit', 'lit', 'cap', 'cross', 'circle', 'square', 'triangle', 'outline'];
const GLYPH_SCALE = { gkeys: 3, pskeys: 1.8 };
const DEFAULT_FONT_PX = 12;
const FACE_R = 7.2, RIM_R = 6.2, RING_R = 8.4, CAP_R = 4.6;

function newGrid() { return Array.from({ length: GLYPH }, () => new Array(GLYPH).fill(null)); }

function roundBody(g) {
  for (let y = 0; y < GLYPH; y++) {
    for (let x = 0; x < GLYPH; x++) {
      const d = Math.hypot(x - 8, y - 8);
      if (d <= FACE_R) g[y][x] = d > RIM_R && x + y < 14 ? 'rim' : 'face';
      else if (d <= RING_R) g[y][x] = 'ring';
    }
  }
}

function stamp(g, rows, x0, y0, col) {
  rows.forEach((r, y) => {
    for (let x = 0; x < r.length; x++) if (r[x] === 'X') g[y0 + y][x0 + x] = col;
  });
}

function inBox(b, x, y) { return x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3]; }

function dpad(g, litArm) {
  for (let y = 0; y < GLYPH; y++) {
    for (let x = 0; x < GLYPH; x++) {
      const arm = ['up', 'down', 'left', 'right'].find((a) => inBox(DPAD_BOX[a], x, y));
      if (!arm) {
        if (inBox(DPAD_BOX.centre, x, y)) g[y][x] = 'outline';
        continue;
      }
      const b = DPAD_BOX[arm];
      const vertical = arm === 'up' || arm === 'down';
      const far = arm === 'up' ? y === b[1] : arm === 'down' ? y === b[3] : arm === 'left' ? x === b[0] : x === b[2];
      const side = vertical ? x === b[0] || x === b[2] : y === b[1] || y === b[3];
      if (far || side) g[y][x] = 'outline';
      else g[y][x] = litArm === 'all' || litArm === arm ? 'lit' : 'unlit';
    }
  }
}

function gridSVG(g, label) {
  const runs = {};
  for (let y = 0; y < GLYPH; y++) {
    let x = 0;
    while (x < GLYPH) {
      const c = g[y][x];
      if (!c) { x++; continue; }
      let n = 1;
      while (x + n < GLYPH && g[y][x + n] === c) n++;
      (runs[c] = runs[c] || []).push('M' + x + ' ' + y + 'h' + n + 'v1h-' + n + 'z');
      x += n;
    }
  }
  let paths = '';
  for (const c of LAYER_ORDER) if (runs[c]) paths += '<path fill="' + GC[c] + '" d="' + runs[c].join('') + '"/>';
  return '<svg class="psg" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 17 17" width="17" height="17" shape-rendering="crispEdges" role="img" aria-label="' +
    label + '">' + paths + '</svg>';
}

function textBadge(shape, text) {
  return '<span class="psb ' + shape + ' nolang">' + text + '</span>';
}

const glyphCache = Object.create(null);

function makeGlyph(i) {
  if (i === 'dpad') { const g = newGrid(); dpad(g, 'all'); return gridSVG(g, 'D-PAD'); }
  if (i === 'ls' || i === 'rs') {
    const g = newGrid();
    roundBody(g);
    for (let y = 0; y < GLYPH; y++) for (let x = 0; x < GLYPH; x++) if (Math.hypot(x - 8, y - 8) <= CAP_R) g[y][x] = 'cap';
    stamp(g, STICK_LETTERS[i === 'ls' ? 'L' : 'R'], 7, 6, 'outline');
    return gridSVG(g, i === 'ls' ? 'L STICK' : 'R STICK');
  }
  const n = Number(i);
  if (Number.isInteger(n) && n >= 0 && n <= 3) {
    const g = newGrid();
    roundBody(g);
    const s = FACE_SYMBOL[n];
    stamp(g, SYMBOLS[s], 4, s === 'triangle' ? 5 : 4, s);
    return gridSVG(g, buttonName(n));
  }
  if (DPAD_ARM[n]) { const g = newGrid(); dpad(g, DPAD_ARM[n]); return gridSVG(g, buttonName(n)); }
  if (n === 4 || n === 5) return textBadge('sh', buttonName(n));
  if (n === 6 || n === 7) return textBadge('tr', buttonName(n));
  if (n === 8 || n === 9 || n === 17) return textBadge('pill', buttonName(n));
  if (n === 10 || n === 11 || n === 16) return textBadge('st', buttonName(n));
  return textBadge('pill', String(i).replace(/[<>&"]/g, ''));
}

export function padGlyph(i) {
  if (i === undefined || i === null || i === '') return '';
  const k = String(i);
  if (!(k in glyphCache)) glyphCache[k] = makeGlyph(typeof i === 'number' ? i : (/^\d+$/.test(k) ? Number(k) : k));
  return glyphCache[k];
}

// Badge unit: a whole multiple of 17 pixels, so every art pixel is a whole number of screen pixels.
export function fitGlyphs(root) {
  if (!root || !root.querySelectorAll) return;
  const els = Array.from(root.querySelectorAll('.gkeys, .pskeys'));
  if (root.classList && (root.classList.contains('gkeys') || root.classList.contains('pskeys'))) els.unshift(root);
  for (const el of els) {
    if (!el.querySelector || !el.querySelector('.psg, .psb')) continue;
    let fs = NaN;
    try { fs = parseFloat(window.getComputedStyle(el).fontSize); } catch (e) { /* unknown size */ }
    if (!(fs > 0)) fs = DEFAULT_FONT_PX;
    const f = el.classList.contains('gkeys') ? GLYPH_SCALE.gkeys : GLYPH_SCALE.pskeys;
    const k = Math.max(1, Math.round(fs * f / GLYPH));
    el.style.setProperty('--psz', GLYPH * k + 'px');
  }
}
