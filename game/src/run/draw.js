// Drawing the run: backdrop, track, runner, shots, effects; a fraction of a step ahead (an AheadView
// handed to every drawing, with the camera and each moving thing that share of a step along).
import { G, flashScale, gcall, heroPrefix, shakeScale, svc } from './env.js';
import { BAT_DOWN, BAT_UP, glowPicture, heartFrames, patternCanvas } from './art.js';
import { drawBackdrop, drawFront } from './backdrop.js';
import { drawHud } from './hud.js';
import { drawPick as pick, drawRint as rint, drawRnd as rnd } from './random.js';
import { S } from './record.js';
import { SHOT_EVERY } from './spawn.js';
import { VIEW } from './zones.js';
import { TAU } from '../shared/maths.js';
import { AheadView } from '../shared/view.js';

const AHEAD_MAX = 64;
const TRANS_HALF = 20;
const SCREEN_H = 540;
const GLOW_SNAP = 4;    // a glow's place and radii at quarter pixels: few pictures to keep
const INK = '#14101c', SHIELD_LINE = '#bff0ff';

const PIT_COLS = {
  hatch: ['#2a303c', '#8a95a8', '#050508', '#12161e'],
  grave: ['#2e2018', '#6a5040', '#070406', '#1a100c'],
  lava: ['#5a1408', '#ff9a3a', '#ff6a10', '#c42c08'],
  pond: ['#2a2448', '#c8b8ff', '#1a3f6a', '#2a5a8a'],
  hole: ['#2a2e3a', '#9aa1b4', '#040406', '#14161e'],
};
const PIT_OTHER = ['#222', '#888', '#050505', '#111'];
const PIT_INSET = [10, 6, 3, 1, 0, 0, 0, 0, 0, 0, 1, 3, 6, 10];
const PROP_SPRITE = { bin: 'rbin_red' };
const BALLOONS = ['p_bal_r', 'p_bal_y', 'p_bal_b'];
const FIRE = ['#ff9a20', '#ffd040'];
const WALK = [0, 1, 2, 1];
const BAT_BACK = { '#': '#0c0810', o: '#e8414f' }, BAT_FRONT = { '#': '#4a3a62', o: '#ff5060' };
const ZOMBIE_LOOK_T = 10, SHADE_FADE = 40, CAST_FLASH = 12;

// A pit: rows of `row` px from `up` above its top (`top` above the floor), the rim reaching `out`
// past each row's inset, the inside `inner` within it (its first `deep` rows darker), the lip `lip`
// in from either end.
const PIT = { top: 12, up: 4, row: 3, out: 4, inner: 2, deep: 3, lip: 8 };
// Lava: glints from `from` px in, every `every` px, their depth (scatter * x) mod band below `y`,
// pulsing; the glow over it (radius a share of its width); the sparks rising from it.
const LAVA = {
  glint: { from: 6, every: 10, y: 8, scatter: 7, band: 14, w: 6, h: 4, alpha: 0.35, pulse: 0.5, rate: 0.15, spread: 0.4, colour: 'rgba(255,226,96,' },
  glow: { y: 10, r0: 4, r1: 0.9, h: 1.4, colour: 'rgba(255,120,30,0.4)' },
  sparks: { every: 5, in: 8, y: 6, vx: [-0.3, 0.3], vy: [-1.6, -0.6], life: [14, 24], size: 4 },
};
const POND = { from: 10, every: 18, sway: 3, rate: 0.08, y: 8, rows: 3, rowH: 6, w: 8, h: 2, colour: 'rgba(220,240,255,0.55)' };
// Pieces by a pit: [share of its width, dx, dy from its top, w, h, RIM or LIP].
const RIM = 0, LIP = 1;
const GRAVE_MOUNDS = [[0, -14, -10, 20, 8, RIM], [1, -6, -10, 20, 8, RIM], [0, -10, -12, 12, 4, LIP], [1, -2, -12, 12, 4, LIP]];
const DEBRIS = [[0, 6, -8, 10, 4, LIP], [1, -20, -7, 12, 4, LIP], [0.5, 0, -9, 8, 3, RIM]];
// The warning sign before a pit: [dx, dy from the floor, w, h, colour].
const PIT_SIGN = [[-34, -38, 4, 40, INK], [-46, -50, 28, 16, INK], [-44, -48, 24, 12, '#ffd23a'], [-33, -46, 2, 6, INK], [-33, -38, 2, 2, INK]];
// The devil's hand: two hands rising `sink` px through a clip round the thing, over a glow.
const HAND = {
  clipOut: 30, clipH: 120, sink: 80,
  big: { name: 'lhand26', dx: 16, mul: 1.9 }, small: { name: 'lhand1', dx: 42, dy: 4, mul: 1.6 },
  glow: 'rgba(255,140,40,0.55)', glowOut: 8, glowH: 6,
};
const DUCKS = { n: 2, every: 6, frames: 3, dx: 25, gap: 52 };
// A lamp swings on its cord from the ceiling and flickers (lit `lit` steps of every `period`).
const LAMP = {
  sway: 0.08, rate: 0.05, cord: 40, hang: 50, cordEnd: 2, ceiling: 60, line: 3, blink: 10, period: 40, lit: 20,
  glow: { y: 4, r0: 2, r1: 120, left: 130, up: 20, w: 260, h: 200, toY: 30, colour: 'rgba(170,215,255,0.22)' },
};
const BATS = { n: 3, gap: 30, left: 4, y: 34, stagger: 26, bob: 5, rate: 0.15, spread: 2, flap: 4, back: 5, front: 4, shift: 1 };
const BALLOON = { n: 3, left: 26, gap: 26, y: 8, stagger: 18, bob: 3, rate: 0.06 };
const SKULL = { y: 24, way: [-1, 0], every: 3, dy: [-6, 6], vx: [0.5, 1.5], vy: [-0.8, 0.2], life: [10, 18], size: 5 };
// A heart turns (one frame every `every` steps) and now and then twinkles: a cross at (dx, dy).
const HEART = { y: 30, every: 5, spread: 3, twinkle: { spread: 40, period: 70, on: 6, dx: -6, dy: 4, long: 9, thick: 3 } };
const PICKUP = {
  y: 40, bob: 4, rate: 0.1,
  glow: { r0: 2, r1: 34, half: 36, shield: 'rgba(120,220,255,0.45)', blades: 'rgba(180,140,240,0.45)' },
  blades: [[-6, -4, 0.6], [6, 4, -0.6]], bladeSize: 1.4,     // [dx, dy, turn]
  shield: { r: 16, fill: 'rgba(140,220,255,0.35)', line: 4, shine: [-7, -10, 5] },
};
// Monsters: a floor shadow, blinking out when dead, lying this high, the die and shoot poses, the aim line.
const FOE_LOOK = {
  shadow: { dy: 1, rx: 34, ry: 7, colour: 'rgba(0,0,0,0.35)' },
  blink: 4, lying: 22, diePose: 12, lastDiePose: 2, shootPose: 6,
  laser: { alpha: 0.35, pulse: 0.3, rate: 0.6, dy: 88, back: 104, h: 2, colour: '#ff3040' },
};
// The runner's poses: [until this step of the state, pose]; in a jump [while rising faster than this, pose].
const HURT_POSES = [[10, 'hurt0'], [22, 'hurt1']];
const ATK_POSES = [[4, 'sword1'], [8, 'sword2']];
const DUCK_POSES = [[3, 'crouch0']];
const JUMP_POSES = [[4, 'jump1'], [-4, 'jump2'], [-9, 'jump4']];
const RUNNER_LOOK = {
  blink: 4, shadowW: 26, fallClip: 24,        // a fall is cut off this far below the floor
  shield: { alpha: 0.45, pulse: 0.15, rate: 0.2, line: 3, dx: 20, dy: 100, rx: 84, ry: 118 },
};
const SHOT_LOOK = {
  bladeSpin: 0.7, bladeSize: 1.6, orbSpin: -0.25,
  bullet: { w: 16, h: 4, colour: '#ffe070', trail: 26, trailH: 2, trailColour: 'rgba(255,200,80,.35)' },
};
const PAPER_H = 0.7;                    // a scrap of paper is this share as high as wide
const POPUP = { rise: 0.8, size: 3 };

let R = null;
let drawnCam = null;  // the camera of the last frame drawn (for tests)
export const lastDrawnCam = () => drawnCam;

const spr = (ctx, name, x, y, o) => gcall('spr', ctx, name, x, y, o);
const rect = (ctx, x, y, w, h, c) => {
  ctx.fillStyle = c;
  ctx.fillRect(Math.round(x), Math.round(y), Math.round(w), Math.round(h));
};
// A glow from (x, y, r0) to (x1, y1, r1) over the box (bx, by, bw, bh), laid from its picture at whole
// pixels (added to what is there, as light is).
const quarter = (v) => Math.round(v * GLOW_SNAP) / GLOW_SNAP;
function glow(ctx, x, y, r0, r1, c, bx, by, bw, bh, x1 = x, y1 = y) {
  const pic = glowPicture(quarter(x - bx), quarter(y - by), quarter(r0), quarter(x1 - bx), quarter(y1 - by), quarter(r1), c,
    Math.ceil(bw), Math.ceil(bh));
  if (!pic) return;
  ctx.save();
  ctx.globalCompositeOperation = 'lighter';
  ctx.drawImage(pic, Math.round(bx), Math.round(by));
  ctx.restore();
}
// 0 .. 1 along a sine
const wave = (a) => 0.5 + 0.5 * Math.sin(a);
const between = (range) => rnd(range[0], range[1]);
// the first pose of the list whose limit v is below, else the last
function poseBefore(list, v, last) {
  for (const [to, pose] of list) if (v < to) return pose;
  return last;
}

// trail and bubble particles are added at most once per step, whatever the frame rate
function oncePerStep(t, every) {
  if (R.t % every !== 0 || t.fxT === R.t) return false;
  t.fxT = R.t;
  return true;
}

function drawPit(ctx, view, t) {
  const gy = R.zone.gy, w = t.w, sx = view.sx(t), x0 = Math.round(sx), top = gy - PIT.top;
  const [rim, lip, inside, deep] = PIT_COLS[t.sk] || PIT_OTHER;
  PIT_INSET.forEach((n, i) => rect(ctx, x0 + n - PIT.out, top - PIT.up + PIT.row * i, w - 2 * (n - PIT.out), PIT.row, rim));
  for (let i = 1; i < PIT_INSET.length - 1; i++) {
    rect(ctx, x0 + PIT_INSET[i] + PIT.inner, top - PIT.up + PIT.row * i, w - 2 * (PIT_INSET[i] + PIT.inner), PIT.row, i <= PIT.deep ? deep : inside);
  }
  rect(ctx, x0 + PIT.lip, top - PIT.up, w - 2 * PIT.lip, PIT.row, lip);
  if (t.sk === 'lava') {
    const gl = LAVA.glint, lg = LAVA.glow, K = LAVA.sparks;
    for (let i = gl.from; i < w - gl.from; i += gl.every) {
      const a = (gl.alpha + gl.pulse * wave(gl.rate * R.t + gl.spread * i)).toFixed(2);
      rect(ctx, x0 + i, top + gl.y + ((gl.scatter * i) % gl.band), gl.w, gl.h, gl.colour + a + ')');
    }
    glow(ctx, sx + w / 2, top + lg.y, lg.r0, lg.r1 * w, lg.colour, sx - w / 2, top - w, 2 * w, lg.h * w);
    if (oncePerStep(t, K.every)) {
      R.parts.push({ x: t.x + rnd(K.in, w - K.in), y: top + K.y, vx: between(K.vx), vy: between(K.vy), g: 0, life: rint(K.life[0], K.life[1]), c: pick(FIRE), s: K.size });
    }
  } else if (t.sk === 'pond') {
    const P = POND;
    for (let i = P.from; i < w - P.from; i += P.every) rect(ctx, Math.round(sx + i + P.sway * Math.sin(P.rate * R.t + i)), top + P.y + P.rowH * (i % P.rows), P.w, P.h, P.colour);
  } else {
    for (const [at, dx, dy, pw, ph, c] of t.sk === 'grave' ? GRAVE_MOUNDS : DEBRIS) rect(ctx, sx + w * at + dx, top + dy, pw, ph, c === LIP ? lip : rim);
  }
  for (const [dx, dy, pw, ph, c] of PIT_SIGN) rect(ctx, sx + dx, gy + dy, pw, ph, c);
}

function drawLow(ctx, view, t) {
  const gy = R.zone.gy, sx = view.sx(t);
  if (t.sk === 'hand') {
    const k = Math.max(0, Math.min(1, t.rise || 0));
    const H = HAND, a = H.big, b = H.small;
    ctx.save();
    ctx.beginPath();
    ctx.rect(Math.round(sx - H.clipOut), gy - H.clipH, t.w + 2 * H.clipOut, H.clipH);
    ctx.clip();
    spr(ctx, a.name, sx + a.dx, gy + H.sink * (1 - k), { mul: a.mul });
    spr(ctx, b.name, sx + b.dx, gy + b.dy + H.sink * (1 - k), { mul: b.mul, flip: true });
    ctx.fillStyle = H.glow;
    ctx.beginPath();
    ctx.ellipse(sx + t.w / 2, gy, t.w / 2 + H.glowOut, H.glowH, 0, 0, TAU);
    ctx.fill();
    ctx.restore();
  } else if (t.sk === 'ducks') {
    const D = DUCKS;
    for (let i = 0; i < D.n; i++) spr(ctx, 'duck' + (Math.floor((t.ph || 0) / D.every + i) % D.frames), sx + D.dx + D.gap * i, gy, { flip: true });
  } else {
    spr(ctx, PROP_SPRITE[t.sk] || t.sk, sx + t.w / 2, gy);
  }
}

function drawHigh(ctx, view, t) {
  const gy = R.zone.gy, sx = view.sx(t), cx = sx + t.w / 2, bot = gy - t.z0, rt = R.t;
  if (t.sk === 'lamp') {
    const L = LAMP, lg = L.glow;
    const s = L.sway * Math.sin(L.rate * rt + t.ph);
    const lx = cx + L.cord * Math.sin(s), ly = bot - L.hang;
    ctx.strokeStyle = INK;
    ctx.lineWidth = L.line;
    ctx.beginPath();
    ctx.moveTo(cx, L.ceiling);
    ctx.lineTo(lx, ly + L.cordEnd);
    ctx.stroke();
    spr(ctx, R.zone.lamp || 'lamp_c', lx, ly, { rot: s });
    if ((rt + L.blink * t.ph) % L.period < L.lit) {
      glow(ctx, cx, bot + lg.y, lg.r0, lg.r1, lg.colour, cx - lg.left, bot - lg.up, lg.w, lg.h, cx, bot + lg.toY);
    }
  } else if (t.sk === 'bats') {
    const B = BATS;
    for (let i = 0; i < B.n; i++) {
      const bx = sx + B.gap * i - B.left;
      const by = bot - B.y - B.stagger * (i % 2) + B.bob * Math.sin(B.rate * rt + t.ph + B.spread * i);
      const rows = (Math.floor(rt / B.flap) + i) % 2 ? BAT_UP : BAT_DOWN;
      const back = patternCanvas(rows, B.back, BAT_BACK), front = patternCanvas(rows, B.front, BAT_FRONT);
      if (back) ctx.drawImage(back, Math.round(bx - B.shift), Math.round(by - B.shift));
      if (front) ctx.drawImage(front, Math.round(bx + B.shift), Math.round(by + B.shift));
    }
  } else if (t.sk === 'balloons') {
    const B = BALLOON;
    for (let i = 0; i < B.n; i++) {
      spr(ctx, BALLOONS[((t.cols && t.cols[i]) || 0) % BALLOONS.length], cx - B.left + B.gap * i, bot + B.y - B.stagger * (i % 2) + B.bob * Math.sin(B.rate * rt + t.ph + i));
    }
  } else if (t.sk === 'fireball') {
    const K = SKULL;
    gcall('drawSkull', ctx, cx, bot - K.y, rt, K.way[0], K.way[1]);
    if (oncePerStep(t, K.every)) {
      R.parts.push({ x: t.x + t.w, y: bot - K.y + between(K.dy), vx: between(K.vx), vy: between(K.vy), g: 0, life: rint(K.life[0], K.life[1]), c: pick(FIRE), s: K.size });
    }
  }
}

function drawHeart(ctx, view, t) {
  const fr = heartFrames(), n = fr.length, T = HEART.twinkle;
  const f = fr[((Math.floor(R.t / HEART.every + HEART.spread * t.ph) % n) + n) % n];
  const sx = view.sx(t), y = R.zone.gy - t.z - HEART.y;
  if (f) ctx.drawImage(f, Math.round(sx - f.width / 2), Math.round(y));
  if ((R.t + T.spread * t.ph) % T.period < T.on) {
    rect(ctx, Math.round(sx + T.dx) - T.thick / 2, Math.round(y + T.dy) - T.long / 2, T.thick, T.long, '#fff');
    rect(ctx, Math.round(sx + T.dx) - T.long / 2, Math.round(y + T.dy) - T.thick / 2, T.long, T.thick, '#fff');
  }
}

function drawPick(ctx, view, t) {
  const P = PICKUP, pg = P.glow, ps = P.shield;
  const sx = view.sx(t), y = R.zone.gy - t.z - P.y + P.bob * Math.sin(P.rate * R.t);
  const shield = t.sk === 'shield';
  glow(ctx, sx, y, pg.r0, pg.r1, shield ? pg.shield : pg.blades, sx - pg.half, y - pg.half, 2 * pg.half, 2 * pg.half);
  if (!shield) {
    for (const [dx, dy, turn] of P.blades) gcall('drawBlade', ctx, sx + dx, y + dy, turn, P.bladeSize);
    return;
  }
  ctx.beginPath();
  ctx.arc(sx, y, ps.r, 0, TAU);
  ctx.fillStyle = ps.fill;
  ctx.fill();
  ctx.lineWidth = ps.line;
  ctx.strokeStyle = SHIELD_LINE;
  ctx.stroke();
  const [dx, dy, size] = ps.shine;
  rect(ctx, sx + dx, y + dy, size, size, '#fff');
}

function drawFoe(ctx, view, f) {
  const gy = R.zone.gy, sx = view.sx(f), age = f.t, L = FOE_LOOK, sh = L.shadow;
  ctx.fillStyle = sh.colour;
  ctx.beginPath();
  ctx.ellipse(sx, gy + sh.dy, sh.rx, sh.ry, 0, 0, TAU);
  ctx.fill();
  if (f.dead && Math.floor(age / L.blink) % 2 === 1) return;
  const fall = f.dead && f.fk !== 'shade' ? (Math.PI / 2) * Math.min(1, age / ZOMBIE_LOOK_T) : 0;
  const y = (f.dead && f.fk !== 'shade' ? gy - L.lying : gy) - f.z;
  if (f.fk === 'zombie') {
    spr(ctx, f.base + (f.variant ? '_' + f.variant : '') + '_walk' + WALK[f.fr & 3], sx, y, { flip: true, rot: fall || undefined });
  } else if (f.fk === 'shade') {
    const pre = 'shade' + (f.variant ? '_' + f.variant : '');
    let pose = '_idle';
    if (f.dead) pose = '_die' + Math.min(L.lastDiePose, Math.floor(age / L.diePose));
    else if (f.state === 'cast') pose = f.ct < CAST_FLASH ? '_hurt1' : '_hurt0';
    spr(ctx, pre + pose, sx, gy - f.z, f.dead ? { alpha: 1 - age / SHADE_FADE } : undefined);
  } else {
    const shooting = f.state === 'shoot' && f.ct % SHOT_EVERY < L.shootPose;
    spr(ctx, f.pre + (shooting && !f.dead ? '_shoot' : '_idle'), sx, y, { flip: true, rot: fall || undefined });
    if (!f.dead && f.state === 'aim') {
      ctx.save();
      const A = L.laser;
      ctx.globalAlpha = Math.max(0, Math.min(1, A.alpha + A.pulse * Math.sin(A.rate * f.ct)));
      rect(ctx, 0, gy - A.dy, Math.max(0, sx - A.back), A.h, A.colour);
      ctx.restore();
    }
  }
}

function runnerPose(p) {
  switch (p.state) {
    case 'hurt': return poseBefore(HURT_POSES, p.t, 'dead0');
    case 'fall': return 'hurt1';
    default:
  }
  if (p.throwT > 0) return p.state === 'duck' ? 'crouch1' : 'zap0';
  if (p.state === 'atk') return poseBefore(ATK_POSES, p.t, 'sword3');
  if (p.state === 'jump') {
    if (p.airAtk > 0) return 'sword1';
    for (const [v, pose] of JUMP_POSES) if (p.vz > v) return pose;
    return 'jump5';
  }
  if (p.state === 'duck') return poseBefore(DUCK_POSES, p.t, 'crouch1');
  if (p.state === 'idle') return 'idle';
  return 'walk' + (p.anim & 3);
}


function drawRunner(ctx) {
  const p = R.p, gy = R.zone.gy, L = RUNNER_LOOK;
  if (p.inv > 0 && Math.floor(p.inv / L.blink) % 2 === 1) return;
  const pre = heroPrefix(R.zone.outfit);
  const name = pre + runnerPose(p);
  const sx = p.sx;
  if (p.state !== 'fall') gcall('shadow', ctx, { w: L.shadowW }, { sx, y: gy, z: p.z }, 1, p.z > 0 ? pre + 'idle' : name);
  if (p.state === 'fall') {
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, 0, VIEW, gy + L.fallClip);
    ctx.clip();
    spr(ctx, name, sx, gy - p.z);
    ctx.restore();
  } else spr(ctx, name, sx, gy - p.z);
  if (p.shield) {
    const sh = L.shield;
    ctx.save();
    ctx.globalAlpha = sh.alpha + sh.pulse * Math.sin(sh.rate * R.t);
    ctx.strokeStyle = SHIELD_LINE;
    ctx.lineWidth = sh.line;
    ctx.beginPath();
    ctx.ellipse(sx + sh.dx, gy - p.z - sh.dy, sh.rx, sh.ry, 0, 0, TAU);
    ctx.stroke();
    ctx.restore();
  }
}

function drawShot(ctx, view, s) {
  const gy = R.zone.gy, sx = view.sx(s), L = SHOT_LOOK, B = L.bullet;
  if (s.type === 'blade') gcall('drawBlade', ctx, sx, gy - s.z, L.bladeSpin * s.t, L.bladeSize);
  else if (s.type === 'bullet') {
    rect(ctx, sx - B.w / 2, gy - s.z - B.h / 2, B.w, B.h, B.colour);
    rect(ctx, Math.round(sx + B.w / 2), gy - s.z - B.trailH / 2, B.trail, B.trailH, B.trailColour);
  } else spr(ctx, s.variant ? 'orb_' + s.variant : 'orb', sx, gy - s.z, { rot: L.orbSpin * s.t });
}

// The shake's offset: new each frame of the run, held behind its pause and end screens so the
// still picture does not tremble.
let held = [0, 0];
function shakeOffset(live) {
  if (!live) return held;
  const amp = R.shake * shakeScale();
  held = amp > 0 ? [Math.round(rnd(-amp, amp)), Math.round(rnd(-amp, amp))] : [0, 0];
  return held;
}

function drawWorld(ctx, view, live) {
  const [ox, oy] = shakeOffset(live);
  ctx.save();
  if (R.shake > 0) ctx.translate(ox, oy);
  drawBackdrop(ctx, view);
  for (const q of R.amb) rect(ctx, view.sx(q), q.y, q.s, q.paper ? q.s * PAPER_H : q.s, q.c);
  const th = R.things;
  for (const t of th) if (t.kind === 'pit') drawPit(ctx, view, t);
  for (const t of th) if (t.kind === 'low' && !t.dead) drawLow(ctx, view, t);
  for (const t of th) if (t.kind === 'coin') drawHeart(ctx, view, t);
  for (const t of th) if (t.kind === 'pick') drawPick(ctx, view, t);
  for (const t of th) if (t.kind === 'foe') drawFoe(ctx, view, t);
  drawRunner(ctx);
  for (const t of th) if (t.kind === 'high' && !t.dead) drawHigh(ctx, view, t);
  for (const s of R.shots) drawShot(ctx, view, s);
  for (const q of R.parts) rect(ctx, view.sx(q), q.y, q.s, q.s, q.c);
  const font = svc('PFont');
  if (font) for (const f of R.fx) font.draw(ctx, f.s, f.x - view.camX, f.y - POPUP.rise * f.t, POPUP.size, f.c, 'center');
  drawFront(view);
  ctx.restore();
}

function veil(ctx, c, a) {
  ctx.save();
  ctx.globalAlpha = Math.max(0, Math.min(1, a));
  ctx.fillStyle = c;
  ctx.fillRect(0, 0, VIEW, SCREEN_H);
  ctx.restore();
}

// How far ahead this frame is drawn: none during a change of place or after a jump of the camera.
export function aheadFraction(run, alpha) {
  const d = run.pcam == null ? 0 : run.camX - run.pcam;
  if (run.trans >= 0 || !(d > 0 && d < AHEAD_MAX)) return [0, 0];
  const a = Math.max(0, Math.min(1, Number(alpha) || 0));
  return [a, d];
}

export function render(ctx) {
  R = S.R;
  if (!R || !ctx) return;
  // behind the pause and end screens the run stands still: nothing is drawn ahead
  const g = G();
  const [a, d] = g.mode === 'run' ? aheadFraction(R, g.alpha) : [0, 0];
  const view = new AheadView(R.camX + d * a, a);
  drawnCam = view.camX;
  drawWorld(ctx, view, g.mode === 'run');
  if (R.flashT > 0) veil(ctx, R.flashC, (R.flashT / R.flashMax) * flashScale());
  if (R.trans >= 0) veil(ctx, '#000', R.trans < TRANS_HALF ? R.trans / TRANS_HALF : 1 - (R.trans - TRANS_HALF) / TRANS_HALF);
  gcall('drawVignette', ctx, null);
  drawHud(ctx, R, view);
}
