// Ceiling lamps: dying-tube flicker, the failure at the boss wave (stutter, break, dangle, sparks),
// the room going dark, the hospital's strip light, the light cones, and the endless run's own lamps.
import { H, IMG, W, rint, rnd } from '../core/frame.js';
import { G, WD } from '../core/state.js';
import { sfx } from '../core/kit.js';
import { screenFlash, shake } from '../actors/actors.js';
import { spr } from '../gfx/sprites.js';
import { newCanvas } from '../gfx/pixels.js';
import { stageLamps, stageStrip } from './record.js';
import { stageById, stageList } from '../../shared/stages.js';
import { calmLevel, flickerScale } from '../core/comfort.js';

// Flicker patterns: [chance, entries]; an entry is [on, steps] or [on, [min, max]] steps.
const PATTERNS = [
  [0.55, [[0, [2, 4]], [1, [2, 3]], [0, [3, 7]], [1, 0]]],
  [0.30, [[0, [2, 3]], [1, 2], [0, 2], [1, 3], [0, [4, 8]], [1, 0]]],
  // a long blackout with a stuttering restart
  [0.15, [[0, [26, 60]], [1, 2], [0, 3], [1, 2], [0, 6], [1, 3], [0, 2], [1, 0]]],
];
const FIRST_FLICKER = [40, 260];
const NEXT_FLICKER = [70, 320];
const FIRST_SPARK = [60, 200];
const NEXT_SPARK = [90, 260];
const SHIMMER_BASE = 0.88, SHIMMER = 0.12;
const BUZZ_MARGIN = 80, SPARK_MARGIN = 120, BREAK_MARGIN = 60, FAIL_MARGIN = 40;
const FAIL_GAP = 14;             // steps between visible lamps failing
const STUTTER_END = 44, BREAK_AT = 46, STUTTER_SPARK_EVERY = 6;
// stuttering, a lamp is out for the first STUTTER_STEP steps of every STUTTER_CYCLE of them
const STUTTER_STEP = 2, STUTTER_CYCLE = 3;
const OVER_BRIGHT = 1.25;
const SWING_PULL = 0.02, SWING_DAMP = 0.955, SWING_WOBBLE = 0.0006, WOBBLE_RATE = 0.03;
const REST_ANGLE = [0.32, 0.46];
const DIM_STEP = 0.02;
const STRIP_FLICK = 70, STRIP_SETTLE = 20;
const BREAK_FLASH = ['rgba(210,235,255,0.45)', 10], BREAK_SHAKE = 5;
const SHARDS = 16, SHARD_SPREAD = 55, SHARD_DROP = 48;
const SHARD_COLOURS = ['rgba(190,228,255,0.9)', '#ffffff'], SHARD_BLUE = 0.6;
const SHARD_FLY = { vx: 2.6, vy: [-3, 0.5], g: 0.34, life: [26, 46], sizes: [4, 3] };
const SPARK_SPREAD = 50, SPARK_DROP = 46, SPARK_JITTER = 4;
const SPARK_COLOURS = ['#fff6c8', '#ffd34a'];
const SPARK_FLY = { vx: 2.2, vy: [-2.5, 0.5], g: 0.28, life: [14, 28], size: 3 };
const COIN = 0.5;   // an even chance: a colour, a size, which way a broken lamp hangs
const STUTTER_SPARKS = 3, DANGLE_SPARKS = 4, BREAK_SPARKS = 14;
// what is drawn: screen-x windows of lamps, darkness and cones
const LAMP_SEEN = [-90, 1050], DARK_SEEN = [-300, 1260], CONE_SEEN = [-260, 1220];
const DIM_PER_LAMP = 0.16, DIM_DARK = 0.30, DIM_STRIP = 0.06, DIM_MAX = 0.5, DIM_MIN = 0.005;
const DARK_FILL = [4, 4, 18];
const CONE = { top: 52, r0: 4, bottom: 112, r1: 230, x: -260, y: 32, w: 520, h: 380 };
const CONE_STOPS = [[0, '170,215,255', 0.16], [0.5, '120,170,230', 0.06]];
const STRIP_LIT = 120, STRIP_RANGE = 135;
const STRIP_DULL = [[48, 30], [56, 34], [70, 40]]; // [base, gain] per channel
const STRIP_COVER = 'rgba(20,24,34,0.75)';

const a3 = (v) => +v.toFixed(3);
const within = (v, r) => v >= r[0] && v <= r[1];
const onScreen = (x, m) => x > WD.camX - m && x < WD.camX + W + m;
const pick = (v) => (Array.isArray(v) ? rint(v[0], v[1]) : v);

function drawPattern() {
  const r = Math.random();
  let acc = 0;
  let p = PATTERNS[PATTERNS.length - 1][1];
  for (const [chance, entries] of PATTERNS) {
    acc += chance;
    if (r < acc) { p = entries; break; }
  }
  return p.map(([on, n]) => [on, pick(n)]);
}

// The normal flicker: play the pattern, or wait for the next one. Gives true when a pattern starts.
function flicker(L) {
  let started = false;
  if (L.seq.length) {
    const e = L.seq[0];
    L.on = e[0];
    if (e[1] > 0) {
      e[1]--;
      if (e[1] === 0) L.seq.shift();
    } else L.seq.shift();
  } else if (--L.next <= 0) {
    L.seq = drawPattern();
    L.next = rint(NEXT_FLICKER[0], NEXT_FLICKER[1]);
    started = true;
  }
  L.lvl = L.on ? SHIMMER_BASE + SHIMMER * Math.random() : 0;
  return started;
}

export function makeLamps(st) {
  WD.dark = 0;
  WD.darkT = 0;
  WD.stripOff = 0;
  WD.stripFlick = 0;
  WD.rain = null;
  const def = stageLamps(st);
  WD.lamps = def ? def.at.map(([x, y]) => ({
    x, y, spr: def.spr, on: 1, lvl: 1, next: rint(FIRST_FLICKER[0], FIRST_FLICKER[1]), seq: [],
    ang: 0, va: 0, rest: 0, broken: false, breaking: false, brkWait: 0, brk: -1,
    spark: rint(FIRST_SPARK[0], FIRST_SPARK[1]),
  })) : [];
}

function sparkShower(L, n) {
  const F = SPARK_FLY;
  for (let i = 0; i < n; i++) {
    WD.parts.push({
      x: L.x + rnd(-SPARK_SPREAD, SPARK_SPREAD), y: L.y + SPARK_DROP + rnd(-SPARK_JITTER, SPARK_JITTER),
      vx: rnd(-F.vx, F.vx), vy: rnd(F.vy[0], F.vy[1]), g: F.g, life: rint(F.life[0], F.life[1]),
      c: Math.random() < COIN ? SPARK_COLOURS[0] : SPARK_COLOURS[1], s: F.size,
    });
  }
}

function breakLamp(L) {
  L.broken = true;
  L.on = 0;
  L.lvl = 0;
  const side = Math.random() < COIN ? -1 : 1;
  L.rest = side * rnd(REST_ANGLE[0], REST_ANGLE[1]);
  L.va = 0;
  if (onScreen(L.x, BREAK_MARGIN)) {
    sfx('glass');
    sfx('spark');
    screenFlash(BREAK_FLASH[0], BREAK_FLASH[1]);
    shake(BREAK_SHAKE);
  }
  const F = SHARD_FLY;
  for (let i = 0; i < SHARDS; i++) {
    WD.parts.push({
      x: L.x + rnd(-SHARD_SPREAD, SHARD_SPREAD), y: L.y + SHARD_DROP, vx: rnd(-F.vx, F.vx), vy: rnd(F.vy[0], F.vy[1]),
      g: F.g, life: rint(F.life[0], F.life[1]), c: Math.random() < SHARD_BLUE ? SHARD_COLOURS[0] : SHARD_COLOURS[1],
      s: Math.random() < COIN ? F.sizes[0] : F.sizes[1],
    });
  }
  sparkShower(L, BREAK_SPARKS);
}

function dangle(L) {
  L.va += -(L.ang - L.rest) * SWING_PULL;
  L.va *= SWING_DAMP;
  L.ang += L.va + SWING_WOBBLE * Math.sin(WOBBLE_RATE * G.t + L.x);
  if (--L.spark <= 0) {
    L.spark = rint(NEXT_SPARK[0], NEXT_SPARK[1]);
    sparkShower(L, DANGLE_SPARKS);
    if (onScreen(L.x, SPARK_MARGIN)) sfx('spark');
  }
}

function stutter(L) {
  L.brk++;
  const lit = L.brk >= STUTTER_END || Math.floor(L.brk / STUTTER_STEP) % STUTTER_CYCLE !== 0;
  L.on = lit ? 1 : 0;
  L.lvl = lit ? OVER_BRIGHT : 0;
  if (L.brk % STUTTER_SPARK_EVERY === 0) sparkShower(L, STUTTER_SPARKS);
  if (L.brk === BREAK_AT) breakLamp(L);
}

export function updateLamps() {
  for (const L of WD.lamps) {
    if (L.broken) {
      dangle(L);
      continue;
    }
    if (L.breaking && L.brk < 0 && --L.brkWait <= 0) L.brk = 0;
    if (L.brk >= 0) {
      stutter(L);
      continue;
    }
    if (flicker(L) && onScreen(L.x, BUZZ_MARGIN)) sfx('buzz');
  }
  if (WD.darkT > 0) WD.dark = Math.min(1, WD.dark + DIM_STEP);
  if (WD.stripFlick > 0) {
    WD.stripFlick--;
    WD.stripOff = WD.stripFlick > STRIP_SETTLE ? Math.floor(WD.stripFlick / 2) % 2 : 1;
  }
}

// The power dies: every lamp stutters and breaks, the visible ones one after another.
export function breakAllLamps() {
  const st = WD.stage;
  if (!stageLamps(st) || WD.darkT > 0) return;
  let k = 0;
  for (const L of WD.lamps) {
    if (L.broken || L.breaking) continue;
    L.breaking = true;
    L.seq = [];
    if (onScreen(L.x, FAIL_MARGIN)) L.brkWait = 1 + FAIL_GAP * k++;
    else L.brkWait = 1;
  }
  WD.darkT = 1;
  if (stageStrip(st)) WD.stripFlick = STRIP_FLICK;
  sfx('buzz');
}

// ---- drawing ----

let stripDark = null;

function drawLampSprites(ctx, list, cam) {
  for (const L of list) {
    const sx = L.x - cam;
    if (!within(sx, LAMP_SEEN)) continue;
    if (L.broken) spr(ctx, L.spr + '_off', sx, L.y, { rot: L.ang });
    else if (L.on) spr(ctx, L.spr, sx, L.y);
    else {
      // a flicker: the calm screen draws the dark tube only faintly over the lit one
      const dim = flickerScale();
      if (dim < 1) spr(ctx, L.spr, sx, L.y);
      spr(ctx, L.spr + '_off', sx, L.y, dim < 1 ? { alpha: dim } : undefined);
    }
  }
}

// The cone looks the same at every light level but for its strength (its stops scale with the
// level), so it is made once at the brightest level and laid with its share of that as its alpha: a
// gradient filled over the whole box every frame cost more than the rest of the stage. The picture
// is only the part of the box inside the outer circle (nothing shows past it).
const CONE_BOX = (() => {
  const x0 = Math.max(CONE.x, -CONE.r1), x1 = Math.min(CONE.x + CONE.w, CONE.r1);
  const y0 = Math.max(CONE.y, CONE.bottom - CONE.r1), y1 = Math.min(CONE.y + CONE.h, CONE.bottom + CONE.r1);
  return { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
})();
let cone = null;
function conePicture() {
  if (cone) return cone;
  const { c, g } = newCanvas(CONE_BOX.w, CONE_BOX.h);
  const cx = -CONE_BOX.x;
  const gr = g.createRadialGradient(cx, CONE.top - CONE_BOX.y, CONE.r0, cx, CONE.bottom - CONE_BOX.y, CONE.r1);
  for (const [at, rgb, a] of CONE_STOPS) gr.addColorStop(at, 'rgba(' + rgb + ',' + a * OVER_BRIGHT + ')');
  gr.addColorStop(1, 'rgba(0,0,0,0)');
  g.fillStyle = gr;
  g.fillRect(0, 0, CONE_BOX.w, CONE_BOX.h);
  cone = c;
  return c;
}

function drawCones(ctx, list, cam) {
  let open = false;
  for (const L of list) {
    const sx = L.x - cam;
    if (L.broken || !within(sx, CONE_SEEN)) continue;
    const lvl = calmLevel(L.on ? L.lvl : 0);
    if (!(lvl > 0)) continue;
    if (!open) {
      ctx.save();
      ctx.globalCompositeOperation = 'lighter';
      open = true;
    }
    ctx.globalAlpha = Math.min(1, lvl / OVER_BRIGHT);
    ctx.drawImage(conePicture(), Math.round(sx + CONE_BOX.x), L.y + CONE_BOX.y);
  }
  if (open) ctx.restore();
}

export function drawLamps(ctx, view) {
  const st = WD.stage, cam = view.camX;
  const strip = stageStrip(st);
  if (strip && WD.stripOff === 1 && stripDark) {
    const h = stripDark.height, cx = Math.round(cam);
    const w = Math.min(W, stripDark.width - cx);
    const k = stripFlicker();
    if (w > 0 && cx >= 0) {
      if (k < 1) {
        ctx.save();
        ctx.globalAlpha = k;
      }
      ctx.drawImage(stripDark, cx, 0, w, h, 0, strip.y0, w, h);
      if (k < 1) ctx.restore();
    }
  }
  drawLampSprites(ctx, WD.lamps, cam);
}

// How much of the strip light's dark look shows: softened while it flickers, whole once it is out.
const stripFlicker = () => (WD.stripFlick > STRIP_SETTLE ? flickerScale() : 1);

function dimness(cam) {
  let n = 0, off = 0;
  for (const L of WD.lamps) {
    if (!within(L.x - cam, DARK_SEEN)) continue;
    n++;
    // a broken lamp is out for good; one that flickers dims the room less on the calm screen
    if (L.broken) off++;
    else if (!L.on) off += flickerScale();
  }
  return (n ? (DIM_PER_LAMP * off) / n : 0) + DIM_DARK * WD.dark + (WD.stripOff ? DIM_STRIP * stripFlicker() : 0);
}

export function drawDarkness(ctx, view) {
  if (!stageLamps(WD.stage)) return;
  const a = dimness(view.camX);
  if (a <= DIM_MIN) return;
  ctx.fillStyle = 'rgba(' + DARK_FILL.join(',') + ',' + a3(Math.min(DIM_MAX, a)) + ')';
  ctx.fillRect(0, 0, W, H);
}

export function drawLampLight(ctx, view) {
  if (!WD.lamps.length) return;
  drawCones(ctx, WD.lamps, view.camX);
}

// The strip light as it looks with the power off, cut from the backdrop once.
export function buildStripOff() {
  stripDark = null;
  const st = stageList().find((s) => s && s.strip != null && stageStrip(s));
  const strip = st && stageStrip(st);
  const im = st && IMG[st.bg];
  if (!strip || !im || !im.width) return;
  const w = im.width, h = strip.y1 - strip.y0;
  const { c, g } = newCanvas(w, h, true);
  g.drawImage(im, 0, strip.y0, w, h, 0, 0, w, h);
  try {
    const d = g.getImageData(0, 0, w, h);
    const px = d.data;
    for (let i = 0; i < px.length; i += 4) {
      const mean = (px[i] + px[i + 1] + px[i + 2]) / 3;
      if (mean <= STRIP_LIT) continue;
      const k = (mean - STRIP_LIT) / STRIP_RANGE;
      for (let ch = 0; ch < 3; ch++) px[i + ch] = STRIP_DULL[ch][0] + STRIP_DULL[ch][1] * k;
    }
    g.putImageData(d, 0, 0);
  } catch (e) {
    // pixels we may not read: a translucent cover over the copy only
    g.globalCompositeOperation = 'source-atop';
    g.fillStyle = STRIP_COVER;
    g.fillRect(0, 0, w, h);
  }
  stripDark = c;
}

// ---- the endless run's lamps: they flicker, silently, and never fail ----

const runLamps = new Map();

function runLampList(id) {
  if (runLamps.has(id)) return runLamps.get(id);
  const def = stageLamps(stageById(id));
  if (!def) return null;
  const list = def.at.map(([x, y]) => ({ x, y, spr: def.spr, on: 1, lvl: 1, next: rint(FIRST_FLICKER[0], FIRST_FLICKER[1]), seq: [] }));
  runLamps.set(id, list);
  return list;
}

export function runLampsUpdate(id) {
  const list = runLampList(id);
  if (list) for (const L of list) flicker(L);
}

export function drawRunLamps(ctx, id, cam) {
  const list = runLampList(id);
  if (!list) return;
  drawLampSprites(ctx, list, cam);
  drawCones(ctx, list, cam);
}
