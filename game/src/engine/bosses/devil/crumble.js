// The dead devil: cracks run over the statue, it shakes, breaks into its cells and they tumble into the
// lava; those that come down on the plinth or the ground crumble to dust there.
import { ATL, FR, IMG, rint, rnd } from '../../core/frame.js';
import { WD } from '../../core/state.js';
import { sfx } from '../../core/kit.js';
import { screenFlash, shake } from '../../actors/actors.js';
import { newCanvas } from '../../gfx/pixels.js';
import { CELL, LAVA_PIC, LAVA_TOP, NODEMON_BG, PLINTH_LAVA, STATUE, STATUE_MID_X, hellData, inStatue } from './data.js';
import { rumble as padRumble } from '../../core/comfort.js';
import { F_H, F_SHEET, F_W, F_X, F_Y } from '../../../shared/atlas-frame.js';

const CRACK_FROM = [[1662, 200], [1630, 262], [1700, 262], [1662, 300], [1610, 215], [1716, 215]];
const CRACK = { each: 2, tries: 16, turn: 0.8, stepMin: 5, stepMax: 9, blocked: 0.6 * Math.PI, startMax: 24, grow: 2 };
// a crack is drawn dark and wide with a hot line in it, its colour changing every `hotEvery` steps
const CRACK_LINE = { dark: '#140406', width: 4, hot: ['#ffb030', '#ff7a14'], hotWidth: 2, hotEvery: 4 };
const BREAK_AT = 60;
const BREAK = { shake: 12, flash: ['rgba(255,120,40,0.45)', 16] };
const LAST_SHAKE_AT = 112, LAST_SHAKE = 9;
// Before it breaks the statue rumbles (a sound and a shake of shake + t / shakeGrow every `every`
// steps), stones fall from it and embers rise.
const RUMBLE = { every: 9, heavyUntil: 40, stoneEvery: 4, sparkEvery: 6, shake: 2, shakeGrow: 14 };
const STONES = { x: [1600, 1725], y: [170, 320], vx: 0.6, vy: [0.5, 2], g: 0.25, life: [14, 24], colours: ['#3a2430', '#5a3a48'], size: 5 };
const EMBERS = { x: [1610, 1715], y: [190, 300], vy: [-1.2, -0.4], life: [12, 20], colour: '#ff9a20', size: 4 };
// the cracking statue shakes by up to px (1 + t / grow) and its eyes die out over `eyesOut` steps
const DYING = { px: 1, grow: 30, eyesOut: 40 };
const COIN = 0.5;   // an even chance: which of two colours
const PIECE = { spread: 44, late: 12, floorMin: 330, floorMax: 372, g: 0.3, out: 0.03, jitter: 0.9, vyMin: -2.6, vyMax: -0.4, spin: 0.16 };
// a piece coming down on lava: orange drops where it sinks (`drop` below its floor line), a sound every `every` steps
const SPLASH = { n: 4, every: 5, drop: 8, jitter: 4, vx: 1.4, vy: [-3.4, -1.2], g: 0.22, life: [14, 26], colours: ['#ff8a1a', '#ffd34a'], size: 4 };
// a piece coming down on stone lies there fading, with a small puff of grey dust
const REST = { fade: 24, dust: 1, dx: 5, vx: 0.6, vy: [-0.9, -0.4], g: 0.04, life: [8, 14], colours: ['#6e6068', '#8e8088'], size: 3 };
// the part of the lava picture read at the break: every spot a piece can come down on (`out` past the
// statue on either side), lava where a pixel is at least `solid` opaque
const MASK = { out: 240, solid: 128 };
// where a piece is: at rest, flying, down (in the lava, or on stone while its `fade` lasts)
const ST = { rest: 0, fly: 1, down: 2 };
const lying = (c) => c.st === ST.down && c.fade > 0;

// Twelve crack lines from six points; each wanders inside the statue.
export function makeCracks(cells) {
  const out = [];
  for (const [sx, sy] of CRACK_FROM) {
    for (let k = 0; k < CRACK.each; k++) {
      const pts = [[sx, sy]];
      let x = sx, y = sy, a = rnd(0, Math.PI * 2);
      for (let i = 0; i < CRACK.tries; i++) {
        a += rnd(-CRACK.turn, CRACK.turn);
        const nx = x + Math.cos(a) * rnd(CRACK.stepMin, CRACK.stepMax);
        const ny = y + Math.sin(a) * rnd(CRACK.stepMin, CRACK.stepMax);
        if (!inStatue(cells, nx, ny)) {
          a += CRACK.blocked;
          continue;
        }
        x = nx;
        y = ny;
        pts.push([x, y]);
      }
      out.push({ pts, start: rint(0, CRACK.startMax) });
    }
  }
  return out;
}

// One piece per statue cell, cut at the picture's edge, at rest until its release step.
function makeChunks() {
  const out = [];
  hellData().cells.forEach(([x, y], i) => {
    const w = Math.min(CELL, STATUE.x1 - x), h = Math.min(CELL, STATUE.y1 - y);
    if (w <= 0 || h <= 0 || x < STATUE.x0 || y < STATUE.y0) return;
    out.push({
      i, x, y, w, h, cx: x, cy: y,
      rel: BREAK_AT + Math.round(((y - STATUE.y0) / (STATUE.y1 - STATUE.y0 - 1)) * PIECE.spread) + rint(0, PIECE.late),
      floor: rnd(PIECE.floorMin, PIECE.floorMax), st: ST.rest, vx: 0, vy: 0, spin: 0, a: 0,
    });
  });
  return out;
}

function rumble(t) {
  if (t % RUMBLE.every === 0) {
    sfx(t < RUMBLE.heavyUntil ? 'heavy' : 'boom');
    shake(RUMBLE.shake + t / RUMBLE.shakeGrow);
  }
  if (t % RUMBLE.stoneEvery === 0) {
    const S = STONES;
    WD.parts.push({
      x: rnd(S.x[0], S.x[1]), y: rnd(S.y[0], S.y[1]), vx: rnd(-S.vx, S.vx), vy: rnd(S.vy[0], S.vy[1]), g: S.g, life: rint(S.life[0], S.life[1]),
      c: Math.random() < COIN ? S.colours[0] : S.colours[1], s: S.size,
    });
  }
  if (t % RUMBLE.sparkEvery === 0) {
    const E = EMBERS;
    WD.parts.push({ x: rnd(E.x[0], E.x[1]), y: rnd(E.y[0], E.y[1]), vx: 0, vy: rnd(E.vy[0], E.vy[1]), g: 0, life: rint(E.life[0], E.life[1]), c: E.colour, s: E.size });
  }
}

function breakUp(d) {
  d.chunks = makeChunks();
  d.lava = readLava();
  const bare = IMG[NODEMON_BG];
  if (bare) WD.bg = bare;
  sfx('boom');
  shake(BREAK.shake);
  screenFlash(BREAK.flash[0], BREAK.flash[1]);
  padRumble('crumble');
}

// Which spots near the statue show lava, read once from the lava picture; null when it cannot be
// read (not loaded, or a picture the page may not look into), and the drawn shores stand in.
function readLava() {
  const pic = IMG[LAVA_PIC];
  const x0 = STATUE.x0 - MASK.out, y0 = PIECE.floorMin + SPLASH.drop;
  const w = STATUE.x1 + MASK.out - x0, h = Math.ceil(PIECE.floorMax) + SPLASH.drop + 1 - y0;
  if (!pic || !pic.width) return null;
  try {
    const { g } = newCanvas(w, h);
    g.drawImage(pic, x0, y0 - LAVA_TOP, w, h, 0, 0, w, h);
    const px = g.getImageData(0, 0, w, h).data;
    const bits = new Uint8Array(w * h);
    let any = false;
    for (let i = 0; i < bits.length; i++) {
      if (px[i * 4 + 3] < MASK.solid) continue;
      bits[i] = 1;
      any = true;
    }
    // a picture read as all clear was not really read: the lava is always round the plinth
    return any ? { x0, y0, w, h, bits } : null;
  } catch (e) {
    return null;
  }
}

// lava at world (x, y): from the read picture where it covers the spot, else from the drawn shores
function lavaAt(m, x, y) {
  const c = Math.floor(x) - (m ? m.x0 : 0), r = Math.floor(y) - (m ? m.y0 : 0);
  if (m && c >= 0 && r >= 0 && c < m.w && r < m.h) return m.bits[r * m.w + c] === 1;
  const S = PLINTH_LAVA;
  return y >= LAVA_TOP && y <= S.bottom && (x <= S.left || (x >= S.right && x <= S.rightEnd));
}

function splash(m, x, y) {
  const S = SPLASH;
  for (let i = 0; i < S.n; i++) {
    const sx = x + rnd(-S.jitter, S.jitter);
    WD.parts.push({
      x: lavaAt(m, sx, y) ? sx : x, y, vx: rnd(-S.vx, S.vx), vy: rnd(S.vy[0], S.vy[1]), g: S.g,
      life: rint(S.life[0], S.life[1]), c: Math.random() < COIN ? S.colours[0] : S.colours[1], s: S.size,
    });
  }
}

function dust(x, y) {
  const R = REST;
  for (let i = 0; i < R.dust; i++) {
    WD.parts.push({
      x: x + rnd(-R.dx, R.dx), y, vx: rnd(-R.vx, R.vx), vy: rnd(R.vy[0], R.vy[1]), g: R.g,
      life: rint(R.life[0], R.life[1]), c: Math.random() < COIN ? R.colours[0] : R.colours[1], s: R.size,
    });
  }
}

function tumble(d, t) {
  let splashed = false, landed = false;
  for (const c of d.chunks) {
    if (lying(c)) {
      c.fade--;
      continue;
    }
    if (c.st === ST.rest && t >= c.rel) {
      c.st = ST.fly;
      c.vx = (c.x + CELL / 2 - STATUE_MID_X) * PIECE.out + rnd(-PIECE.jitter, PIECE.jitter);
      c.vy = rnd(PIECE.vyMin, PIECE.vyMax);
      c.spin = rnd(-PIECE.spin, PIECE.spin);
    }
    if (c.st !== ST.fly) continue;
    c.vy += PIECE.g;
    c.x += c.vx;
    c.y += c.vy;
    c.a += c.spin;
    if (c.y <= c.floor) continue;
    const x = c.x + CELL / 2, y = c.floor + SPLASH.drop;
    c.st = ST.down;
    if (lavaAt(d.lava, x, y)) {
      splashed = true;
      splash(d.lava, x, y);
    } else {
      c.y = c.floor;
      c.fade = REST.fade;
      landed = true;
      dust(x, y);
    }
  }
  if ((splashed || landed) && t % SPLASH.every === 0) sfx(splashed && Math.random() < COIN ? 'fire' : 'land');
  // the turned copies are no longer needed once the last piece is down and faded
  if (d.turns && d.chunks.every((c) => c.st === ST.down && !lying(c))) d.turns = null;
}

// One step of the crumbling, t steps after death.
export function crumble(d) {
  const t = d.t;
  if (t < BREAK_AT) {
    rumble(t);
    buildTurns(d, t);
  }
  if (t === BREAK_AT) breakUp(d);
  if (t >= BREAK_AT && d.chunks) tumble(d, t);
  if (t === LAST_SHAKE_AT) {
    shake(LAST_SHAKE);
    sfx('boom');
  }
}

function drawCracks(ctx, d, ox) {
  const t = d.t;
  ctx.save();
  ctx.lineCap = 'square';
  ctx.lineJoin = 'miter';
  const L = CRACK_LINE;
  const hot = L.hot[Math.floor(t / L.hotEvery) % L.hot.length];
  for (const c of d.cracks || []) {
    const n = Math.min(c.pts.length, Math.max(0, Math.floor((t - c.start) / CRACK.grow)));
    if (n < 2) continue;
    ctx.beginPath();
    for (let i = 0; i < n; i++) {
      const [x, y] = c.pts[i];
      if (i) ctx.lineTo(x + ox, y);
      else ctx.moveTo(x + ox, y);
    }
    ctx.strokeStyle = L.dark;
    ctx.lineWidth = L.width;
    ctx.stroke();
    ctx.strokeStyle = hot;
    ctx.lineWidth = L.hotWidth;
    ctx.stroke();
  }
  ctx.restore();
}

// The statue cut once out of the sheet: turned copies from the big sheet cost ten times more.
let statue = null;
function statuePic() {
  const f = FR.demon;
  const sheet = f && ATL[f[F_SHEET]];
  if (!sheet) return null;
  if (statue && statue.sheet === sheet && statue.f === f) return statue.c;
  const { c, g } = newCanvas(f[F_W], f[F_H]);
  g.drawImage(sheet, f[F_X], f[F_Y], f[F_W], f[F_H], 0, 0, f[F_W], f[F_H]);
  statue = { sheet, f, c };
  return c;
}

// Every piece turned through TURNS angles, drawn while the statue only shakes: the flying pieces
// are then straight copies (a turned copy costs several times more, and there are 136 of them).
const TURNS = 32, TURN_BOX = 18;
function buildTurns(d, t) {
  const pic = statuePic();
  const cells = hellData().cells;
  if (!pic || !cells.length) return;
  if (!d.turns) {
    const { c, g } = newCanvas(TURNS * TURN_BOX, cells.length * TURN_BOX);
    d.turns = { c, g, ready: [] };
  }
  const per = Math.ceil(cells.length / (BREAK_AT - 1));
  const { g, ready } = d.turns;
  g.imageSmoothingEnabled = false;
  for (let i = (t - 1) * per; i < Math.min(cells.length, t * per); i++) {
    if (i < 0) continue;
    const [x, y] = cells[i];
    const w = Math.min(CELL, STATUE.x1 - x), h = Math.min(CELL, STATUE.y1 - y);
    for (let k = 0; k < TURNS; k++) {
      const a = (k / TURNS) * Math.PI * 2, cos = Math.cos(a), sin = Math.sin(a);
      g.setTransform(cos, sin, -sin, cos, k * TURN_BOX + TURN_BOX / 2, i * TURN_BOX + TURN_BOX / 2);
      if (w > 0 && h > 0) g.drawImage(pic, x - STATUE.x0, y - STATUE.y0, w, h, -CELL / 2, -CELL / 2, w, h);
    }
    ready[i] = true;
  }
  g.setTransform(1, 0, 0, 1, 0, 0);
}

function drawChunks(ctx, view, d) {
  const pic = statuePic();
  if (!pic) return;
  const cam = view.camX;
  const base = ctx.getTransform();
  const turns = d.turns;
  const half = TURN_BOX / 2, step = (Math.PI * 2) / TURNS;
  ctx.save();
  for (const c of d.chunks) {
    if (c.st === ST.down && !lying(c)) continue;
    ctx.globalAlpha = lying(c) ? c.fade / REST.fade : 1;
    const sx = c.cx - STATUE.x0, sy = c.cy - STATUE.y0;
    if (!c.a) {
      ctx.drawImage(pic, sx, sy, c.w, c.h, Math.round(c.x - cam), Math.round(c.y), c.w, c.h);
      continue;
    }
    const mx = c.x + CELL / 2 - cam, my = c.y + CELL / 2;
    if (turns && turns.ready[c.i]) {
      const k = ((Math.round(c.a / step) % TURNS) + TURNS) % TURNS;
      ctx.drawImage(turns.c, k * TURN_BOX, c.i * TURN_BOX, TURN_BOX, TURN_BOX, Math.round(mx - half), Math.round(my - half), TURN_BOX, TURN_BOX);
      continue;
    }
    // not turned beforehand: turned here about the cell's middle
    const cos = Math.cos(c.a), sin = Math.sin(c.a);
    ctx.setTransform(base.a * cos + base.c * sin, base.b * cos + base.d * sin, base.c * cos - base.a * sin, base.d * cos - base.b * sin,
      base.a * mx + base.c * my + base.e, base.b * mx + base.d * my + base.f);
    ctx.drawImage(pic, sx, sy, c.w, c.h, -CELL / 2, -CELL / 2, c.w, c.h);
    ctx.setTransform(base.a, base.b, base.c, base.d, base.e, base.f);
  }
  ctx.restore();
}

// The dead devil's picture: the shaking, cracking statue, then its pieces.
export function drawDead(ctx, view, d, drawStatue, drawEyes) {
  if (d.chunks) {
    drawChunks(ctx, view, d);
    return;
  }
  const t = d.t;
  const ox = Math.round(rnd(-DYING.px, DYING.px) * (1 + t / DYING.grow));
  drawStatue(ox);
  drawCracks(ctx, d, ox - view.camX);
  drawEyes(Math.max(0, 1 - t / DYING.eyesOut), ox);
}
