// The hospital: lightning in the windows (glass flash, bolt, floor light, thunder), the swaying
// curtain, the heart-monitor trace with its lights, and the water drips. Art pixel 2.
import { ANIM, clamp, data, env, guard, left, lightningScale, onScreen, pick, picture, playSound, rint, rnd, snap, snapUp } from './core.js';
import { alphaOf, artPixels, paintSheet, scratch } from './sheet.js';
import { stageById } from '../shared/stages.js';

const GRID = 2;
const PICS = { curtain: 'assets/anim_hosp_curtain.png', glass: 'assets/anim_hosp_glass.png' };
const CURTAIN = { frames: 16, steps: 10, pad: 8, band: 2, hang: 8, swing: 4.2, power: 1.5, wave: 0.022, margin: 10 };
const STRIKE = {
  first: [240, 520], every: [420, 900], thunder: [18, 55], decay: 0.8, least: 0.02,
  // two quick flashes over the nine steps after the strike
  seq: [0.9, 1, 0.35, 0.15, 0.8, 0.55, 0.3, 0.2, 0.12],
};
const BOLT = { inset: 10, sway: 9, edge: 2, drop: [8, 16], life: 8, shown: 6, colour: '#ffffff' };
// window light thrown on the floor: slanted, squashed and flipped
const PATCH = { slant: 0.45, squash: 0.3, floorY: 404, alpha: 0.2, margin: 80 };
const SKY = { colour: '#d8e4ff', alpha: 0.1 };
// trace value by position in the 26-sample beat (negative is up)
const BEAT = 26;
const TRACE = { 3: -1, 4: -1, 8: -2, 9: -8, 10: 3, 11: 1, 15: -2, 16: -2, 17: -2 };
const MONITOR = { gap: 3, newest: '#c8ffd0', rgb: '70,220,100', fade: [0.25, 0.75], jump: 2, led: 4, on: 0.95, off: 0.25, blink: 4 };
const DRIP = { speed: 0.035, gone: 1.15, falling: '#e8ffff', lying: 'rgba(200,250,255,0.5)' };

export const H = {
  sheet: null, fw: 0, fh: 0, top: 0, // curtain frames, stacked, in art pixels
  glass: null, patches: [],
  flash: 0, seq: [], next: rint(...STRIKE.first), thunder: -1, bolt: null,
  head: 0, samples: [],
  drips: [], counts: null,
};

function traceValue(i) { return TRACE[((i % BEAT) + BEAT) % BEAT] || 0; }

function hospitalBackdrop() {
  const st = stageById('hospital');
  return (st && picture(st.bg)) || picture('assets/bg_hospital.jpg');
}

// 16 frames of the curtain swaying in bands one art pixel high, kept one sheet pixel per art pixel
// and only from the first row that ever moves (above it the painting itself shows). Where the sway
// uncovers the curtain painted on the backdrop, the wall beside (or below) it is copied in, so no
// second curtain shows.
function buildCurtain() {
  H.sheet = null;
  const c = data('curtain'), pic = picture(PICS.curtain);
  if (!c || !pic) return;
  const w = Math.floor(Math.min(c.w, pic.width) / GRID), h = Math.floor(Math.min(c.h, pic.height) / GRID);
  const pad = CURTAIN.pad / GRID, fw = w + 2 * pad, F = CURTAIN.frames;
  // sideways offset in art pixels by frame and art row
  const offs = new Int8Array(F * h);
  let top = h;
  for (let k = 0; k < F; k++) {
    const ph = (k / F) * 2 * Math.PI;
    for (let r = 0; r < h; r++) {
      const y = r * GRID;
      const k1 = Math.max(0, (y - CURTAIN.hang) / (h * GRID - CURTAIN.hang));
      const amp = CURTAIN.swing * Math.pow(k1, CURTAIN.power);
      const off = Math.round((amp * Math.sin(ph - CURTAIN.wave * y)) / 2);
      offs[k * h + r] = off;
      if (off) top = Math.min(top, r);
    }
  }
  if (top >= h) return;
  const src = artPixels(pic, 0, 0, w, h, GRID);
  const bg = hospitalBackdrop();
  const wall = bg ? artPixels(bg, snap(c.x, GRID) - CURTAIN.pad, snap(c.y, GRID), fw, h + 1, GRID) : null;
  const rows = h - top;
  H.sheet = paintSheet(fw, rows * F, (out) => {
    for (let k = 0; k < F; k++) {
      for (let r = top; r < h; r++) {
        const off = offs[k * h + r], row = (k * rows + r - top) * fw;
        for (let x = 0; x < w; x++) {
          const v = src[r * w + x];
          if (alphaOf(v)) out[row + pad + off + x] = v;
        }
        if (!wall) continue;
        for (let x = 0; x < w; x++) {
          if (!alphaOf(src[r * w + x]) || alphaOf(out[row + pad + x])) continue;
          const from = x - off;
          // beside the curtain: the wall next to it, moving with the hem; a hole in the hem: the row below
          out[row + pad + x] = from < 0 || from >= w ? wall[r * fw + pad + from] : wall[h * fw + pad + x];
        }
      }
    }
  });
  H.fw = fw;
  H.fh = rows;
  H.top = top;
}

// The floor light of each window, drawn once at half size so it lands on the art grid.
function buildPatches() {
  H.patches = [];
  const g = data('glass');
  if (!H.glass || !g || !Array.isArray(g.wins)) return;
  for (const win of g.wins) {
    const [x, y, w, h] = win;
    const sw = Math.ceil((w + PATCH.slant * h) / GRID) + 1, sh = Math.ceil((PATCH.squash * h) / GRID) + 1;
    const cv = scratch(sw, sh);
    const p = cv.getContext('2d');
    p.imageSmoothingEnabled = true;
    p.setTransform(1 / GRID, 0, -PATCH.slant / GRID, -PATCH.squash / GRID, (PATCH.slant * h) / GRID, (PATCH.squash * h) / GRID);
    p.drawImage(H.glass, x, y - g.y, w, h, 0, 0, w, h);
    H.patches.push({ win, cv, x: snap(x - PATCH.slant * h, GRID), y: snap(PATCH.floorY, GRID) });
  }
}

export function buildHospital() {
  guard('curtain', buildCurtain);
  H.glass = picture(PICS.glass);
  guard('glass', buildPatches);
  H.counts = null;
  H.drips = [];
  H.samples = [];
  H.head = 0;
}

function makeBolt(win) {
  const [x, y, w, h] = win;
  const pts = [];
  let bx = x + rnd(BOLT.inset, w - BOLT.inset), by = y;
  while (by < y + h) {
    pts.push([Math.round(bx / 2) * 2, Math.round(by / 2) * 2]);
    bx = clamp(bx + rnd(-BOLT.sway, BOLT.sway), x + BOLT.edge, x + w - BOLT.edge);
    by += rnd(...BOLT.drop);
  }
  pts.push([Math.round(bx / 2) * 2, y + h]);
  return { win, pts, age: 0 };
}

function updateLightning(cam) {
  if (H.seq.length) H.flash = H.seq.shift();
  else {
    H.flash *= STRIKE.decay;
    if (H.flash < STRIKE.least) H.flash = 0;
  }
  if (--H.next <= 0) {
    H.next = rint(...STRIKE.every);
    H.seq = STRIKE.seq.slice();
    const g = data('glass');
    const wins = g && Array.isArray(g.wins) ? g.wins.filter((r) => onScreen(r[0], r[2], cam)) : [];
    H.bolt = wins.length ? makeBolt(pick(wins)) : null;
    H.thunder = rint(...STRIKE.thunder);
  }
  if (H.thunder > 0 && --H.thunder === 0) {
    H.thunder = -1;
    playSound('thunder');
  }
  if (H.bolt && ++H.bolt.age > BOLT.life) H.bolt = null;
}

function updateMonitor() {
  const m = data('monitor');
  if (!m || !(m.w >= 2) || ANIM.t % 2) return;
  H.head = (H.head + 2) % m.w;
  H.samples[H.head / 2] = traceValue(Math.floor(ANIM.t / 2));
}

function updateDrips() {
  const list = data('drips');
  if (!Array.isArray(list)) return;
  if (!H.counts || H.counts.length !== list.length) H.counts = list.map((d) => rint(0, d.every));
  for (const d of H.drips) d.k += DRIP.speed;
  H.drips = H.drips.filter((d) => d.k < DRIP.gone);
  list.forEach((src, i) => {
    if (++H.counts[i] >= src.every) {
      H.counts[i] = 0;
      if (Array.isArray(src.path) && src.path.length) H.drips.push({ path: src.path, k: 0 });
    }
  });
}

export function updateHospital(cam) {
  guard('lightning', () => updateLightning(cam));
  guard('monitor', updateMonitor);
  guard('drips', updateDrips);
}

// --- drawing ---

const AGE_STYLE = [];
function ageStyle(age, n) {
  const key = age * 100 + n;
  if (!AGE_STYLE[key]) {
    const a = Math.round((MONITOR.fade[0] + MONITOR.fade[1] * Math.max(0, 1 - age / n)) * 100) / 100;
    AGE_STYLE[key] = age === 0 ? MONITOR.newest : 'rgba(' + MONITOR.rgb + ',' + a + ')';
  }
  return AGE_STYLE[key];
}

function drawCurtain(g, cam, L) {
  const c = data('curtain');
  const x = c && snap(c.x, GRID) - CURTAIN.pad, w = H.fw * GRID;
  if (!H.sheet || !onScreen(x, w, cam, CURTAIN.margin)) return;
  const k = Math.floor(ANIM.t / CURTAIN.steps) % CURTAIN.frames;
  g.drawImage(H.sheet, 0, k * H.fh, H.fw, H.fh, x - L, snap(c.y, GRID) + H.top * GRID, w, H.fh * GRID);
}

function drawMonitor(g, cam, L) {
  const m = data('monitor');
  if (!m) return;
  const leds = Array.isArray(m.leds) ? m.leds : [];
  let right = m.x + m.w;
  for (const l of leds) right = Math.max(right, l[0] + MONITOR.led);
  if (!onScreen(m.x, right - m.x, cam)) return;
  const n = Math.floor(m.w / 2), x0 = snap(m.x, GRID) - L, head = H.head / 2;
  const row = (v) => Math.round((m.base + v) / GRID) * GRID;
  for (let i = 0; i < n; i++) {
    const v = H.samples[i];
    if (v === undefined) continue;
    const age = (head - i + n) % n;
    if (age > n - MONITOR.gap) continue;
    g.fillStyle = ageStyle(age, n);
    const y = row(v);
    g.fillRect(x0 + 2 * i, y, 2, 2);
    const pv = H.samples[i - 1];
    if (i > 0 && pv !== undefined && (head - i + 1 + n) % n <= n - MONITOR.gap && Math.abs(v - pv) > MONITOR.jump) {
      const py = row(pv);
      g.fillRect(x0 + 2 * i, Math.min(y, py), 2, Math.abs(y - py) + 2);
    }
  }
  const blink = ANIM.t >> MONITOR.blink;
  for (const [lx, ly, rgb] of leds) {
    const on = (blink + lx + ly) % 3 !== 0;
    g.fillStyle = 'rgba(' + rgb[0] + ',' + rgb[1] + ',' + rgb[2] + ',' + (on ? MONITOR.on : MONITOR.off) + ')';
    g.fillRect(snap(lx, GRID) - L, snap(ly, GRID), MONITOR.led, MONITOR.led);
  }
}

function dripPoint(path, k) {
  const segs = path.length - 1;
  if (segs < 1) return path[0];
  const f = Math.min(1, k) * segs;
  const i = Math.min(segs - 1, Math.floor(f)), u = f - i;
  const a = path[i], b = path[i + 1];
  return [a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u];
}

function drawDrips(g, cam, L) {
  for (const d of H.drips) {
    const [x, y] = dripPoint(d.path, d.k);
    if (!onScreen(x, 2, cam)) continue;
    g.fillStyle = d.k < 1 ? DRIP.falling : DRIP.lying;
    g.fillRect(snap(x, GRID) - L, snap(y, GRID), 2, 2);
  }
}

function drawLitWindows(g, cam, L) {
  const gl = data('glass');
  if (H.flash <= STRIKE.least || !H.glass || !gl || !Array.isArray(gl.wins)) return;
  const im = H.glass;
  g.save();
  g.imageSmoothingEnabled = false;
  // the glass as painted: whole art pixels inside each window on screen
  g.globalAlpha = Math.min(1, H.flash) * lightningScale();
  for (const [x, y, w, h] of gl.wins) {
    if (!onScreen(x, w, cam)) continue;
    const x0 = Math.max(snapUp(x, GRID), L, 0), x1 = Math.min(snap(x + w, GRID), L + 960, im.width);
    const y0 = Math.max(snapUp(y, GRID), gl.y), y1 = Math.min(snap(y + h, GRID), gl.y + im.height);
    if (x1 > x0 && y1 > y0) g.drawImage(im, x0, y0 - gl.y, x1 - x0, y1 - y0, x0 - L, y0, x1 - x0, y1 - y0);
  }
  g.globalCompositeOperation = 'lighter';
  g.globalAlpha = Math.min(1, PATCH.alpha * H.flash) * lightningScale();
  for (const p of H.patches) {
    if (!onScreen(p.win[0], p.win[2], cam, PATCH.margin)) continue;
    g.drawImage(p.cv, p.x - L, p.y, p.cv.width * GRID, p.cv.height * GRID);
  }
  g.restore();
}

function drawBolt(g, cam, L) {
  const b = H.bolt;
  if (!b || b.age >= BOLT.shown) return;
  const [wx, wy, ww, wh] = b.win;
  g.save();
  g.beginPath();
  const x0 = snap(wx, GRID), y0 = snap(wy, GRID);
  g.rect(x0 - L, y0, snapUp(wx + ww, GRID) - x0, snapUp(wy + wh, GRID) - y0);
  g.clip();
  g.fillStyle = BOLT.colour;
  let lx = NaN, ly = NaN;
  for (let s = 0; s + 1 < b.pts.length; s++) {
    const [ax, ay] = b.pts[s], [bx, by] = b.pts[s + 1];
    const n = Math.max(1, Math.ceil(Math.hypot(bx - ax, by - ay) / 2));
    for (let j = 0; j <= n; j++) {
      const x = Math.round((ax + ((bx - ax) * j) / n) / 2) * 2, y = Math.round((ay + ((by - ay) * j) / n) / 2) * 2;
      if (x === lx && y === ly) continue;
      lx = x;
      ly = y;
      g.fillRect(x - L, y, 2, 2);
    }
  }
  g.restore();
}

export function drawHospital(cam, front) {
  const g = env.ctx, L = left(cam);
  if (front) {
    if (H.flash > STRIKE.least) {
      g.save();
      g.globalAlpha = SKY.alpha * H.flash * lightningScale();
      g.fillStyle = SKY.colour;
      g.fillRect(0, 0, 960, 540);
      g.restore();
    }
    return;
  }
  guard('curtain', () => drawCurtain(g, cam, L));
  guard('monitor', () => drawMonitor(g, cam, L));
  guard('drips', () => drawDrips(g, cam, L));
  guard('glass', () => drawLitWindows(g, cam, L));
  guard('bolt', () => drawBolt(g, cam, L));
}
