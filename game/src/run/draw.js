// Drawing the run: backdrop, track, runner, shots, effects; a fraction of a step ahead (an AheadView
// handed to every drawing, with the camera and each moving thing that share of a step along).
import { G, flashScale, gcall, heroPrefix, shakeScale, svc } from './env.js';
import { BAT_DOWN, BAT_UP, glowPicture, heartFrames, patternCanvas } from './art.js';
import { drawBackdrop, drawFront } from './backdrop.js';
import { drawHud } from './hud.js';
import { drawPick as pick, drawRint as rint, drawRnd as rnd } from './random.js';
import { S } from './record.js';
import { TAU } from '../shared/maths.js';
import { AheadView } from '../shared/view.js';

const AHEAD_MAX = 64;
const TRANS_HALF = 20;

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
const quarter = (v) => Math.round(v * 4) / 4;
function glow(ctx, x, y, r0, r1, c, bx, by, bw, bh, x1 = x, y1 = y) {
  const pic = glowPicture(quarter(x - bx), quarter(y - by), quarter(r0), quarter(x1 - bx), quarter(y1 - by), quarter(r1), c,
    Math.ceil(bw), Math.ceil(bh));
  if (!pic) return;
  ctx.save();
  ctx.globalCompositeOperation = 'lighter';
  ctx.drawImage(pic, Math.round(bx), Math.round(by));
  ctx.restore();
}
// trail and bubble particles are added at most once per step, whatever the frame rate
function oncePerStep(t, every) {
  if (R.t % every !== 0 || t.fxT === R.t) return false;
  t.fxT = R.t;
  return true;
}

function drawPit(ctx, view, t) {
  const gy = R.zone.gy, w = t.w, sx = view.sx(t), x0 = Math.round(sx), top = gy - 12;
  const [rim, lip, inside, deep] = PIT_COLS[t.sk] || PIT_OTHER;
  PIT_INSET.forEach((n, i) => rect(ctx, x0 + n - 4, top - 4 + 3 * i, w - 2 * (n - 4), 3, rim));
  for (let i = 1; i <= 12; i++) rect(ctx, x0 + PIT_INSET[i] + 2, top - 4 + 3 * i, w - 2 * (PIT_INSET[i] + 2), 3, i <= 3 ? deep : inside);
  rect(ctx, x0 + 8, top - 4, w - 16, 3, lip);
  if (t.sk === 'lava') {
    for (let i = 6; i < w - 6; i += 10) {
      const a = (0.35 + 0.5 * (0.5 + 0.5 * Math.sin(0.15 * R.t + 0.4 * i))).toFixed(2);
      rect(ctx, x0 + i, top + 8 + ((7 * i) % 14), 6, 4, 'rgba(255,226,96,' + a + ')');
    }
    glow(ctx, sx + w / 2, top + 10, 4, 0.9 * w, 'rgba(255,120,30,0.4)', sx - w / 2, top - w, 2 * w, 1.4 * w);
    if (oncePerStep(t, 5)) {
      R.parts.push({ x: t.x + rnd(8, w - 8), y: top + 6, vx: rnd(-0.3, 0.3), vy: rnd(-1.6, -0.6), g: 0, life: rint(14, 24), c: pick(FIRE), s: 4 });
    }
  } else if (t.sk === 'pond') {
    for (let i = 10; i < w - 10; i += 18) rect(ctx, Math.round(sx + i + 3 * Math.sin(0.08 * R.t + i)), top + 8 + 6 * (i % 3), 8, 2, 'rgba(220,240,255,0.55)');
  } else if (t.sk === 'grave') {
    rect(ctx, sx - 14, top - 10, 20, 8, rim);
    rect(ctx, sx + w - 6, top - 10, 20, 8, rim);
    rect(ctx, sx - 10, top - 12, 12, 4, lip);
    rect(ctx, sx + w - 2, top - 12, 12, 4, lip);
  } else {
    rect(ctx, sx + 6, top - 8, 10, 4, lip);
    rect(ctx, sx + w - 20, top - 7, 12, 4, lip);
    rect(ctx, sx + w / 2, top - 9, 8, 3, rim);
  }
  const ink = '#14101c';
  rect(ctx, sx - 34, gy - 38, 4, 40, ink);
  rect(ctx, sx - 46, gy - 50, 28, 16, ink);
  rect(ctx, sx - 44, gy - 48, 24, 12, '#ffd23a');
  rect(ctx, sx - 33, gy - 46, 2, 6, ink);
  rect(ctx, sx - 33, gy - 38, 2, 2, ink);
}

function drawLow(ctx, view, t) {
  const gy = R.zone.gy, sx = view.sx(t);
  if (t.sk === 'hand') {
    const k = Math.max(0, Math.min(1, t.rise || 0));
    ctx.save();
    ctx.beginPath();
    ctx.rect(Math.round(sx - 30), gy - 120, t.w + 60, 120);
    ctx.clip();
    spr(ctx, 'lhand26', sx + 16, gy + 80 * (1 - k), { mul: 1.9 });
    spr(ctx, 'lhand1', sx + 42, gy + 4 + 80 * (1 - k), { mul: 1.6, flip: true });
    ctx.fillStyle = 'rgba(255,140,40,0.55)';
    ctx.beginPath();
    ctx.ellipse(sx + t.w / 2, gy, t.w / 2 + 8, 6, 0, 0, TAU);
    ctx.fill();
    ctx.restore();
  } else if (t.sk === 'ducks') {
    for (let i = 0; i < 2; i++) spr(ctx, 'duck' + (Math.floor((t.ph || 0) / 6 + i) % 3), sx + 25 + 52 * i, gy, { flip: true });
  } else {
    spr(ctx, PROP_SPRITE[t.sk] || t.sk, sx + t.w / 2, gy);
  }
}

function drawHigh(ctx, view, t) {
  const gy = R.zone.gy, sx = view.sx(t), cx = sx + t.w / 2, bot = gy - t.z0, rt = R.t;
  if (t.sk === 'lamp') {
    const s = 0.08 * Math.sin(0.05 * rt + t.ph);
    const lx = cx + 40 * Math.sin(s), ly = bot - 50;
    ctx.strokeStyle = '#14101c';
    ctx.lineWidth = 3;
    ctx.beginPath();
    ctx.moveTo(cx, 60);
    ctx.lineTo(lx, ly + 2);
    ctx.stroke();
    spr(ctx, R.zone.lamp || 'lamp_c', lx, ly, { rot: s });
    if ((rt + 10 * t.ph) % 40 < 20) {
      glow(ctx, cx, bot + 4, 2, 120, 'rgba(170,215,255,0.22)', cx - 130, bot - 20, 260, 200, cx, bot + 30);
    }
  } else if (t.sk === 'bats') {
    for (let i = 0; i < 3; i++) {
      const bx = sx + 30 * i - 4;
      const by = bot - 34 - 26 * (i % 2) + 5 * Math.sin(0.15 * rt + t.ph + 2 * i);
      const rows = (Math.floor(rt / 4) + i) % 2 ? BAT_UP : BAT_DOWN;
      const back = patternCanvas(rows, 5, BAT_BACK), front = patternCanvas(rows, 4, BAT_FRONT);
      if (back) ctx.drawImage(back, Math.round(bx - 1), Math.round(by - 1));
      if (front) ctx.drawImage(front, Math.round(bx + 1), Math.round(by + 1));
    }
  } else if (t.sk === 'balloons') {
    for (let i = 0; i < 3; i++) {
      spr(ctx, BALLOONS[((t.cols && t.cols[i]) || 0) % 3], cx - 26 + 26 * i, bot + 8 - 18 * (i % 2) + 3 * Math.sin(0.06 * rt + t.ph + i));
    }
  } else if (t.sk === 'fireball') {
    gcall('drawSkull', ctx, cx, bot - 24, rt, -1, 0);
    if (oncePerStep(t, 3)) {
      R.parts.push({ x: t.x + t.w, y: bot - 24 + rnd(-6, 6), vx: rnd(0.5, 1.5), vy: rnd(-0.8, 0.2), g: 0, life: rint(10, 18), c: pick(FIRE), s: 5 });
    }
  }
}

function drawHeart(ctx, view, t) {
  const fr = heartFrames();
  const f = fr[((Math.floor(R.t / 5 + 3 * t.ph) % 8) + 8) % 8];
  const sx = view.sx(t), y = R.zone.gy - t.z - 30;
  if (f) ctx.drawImage(f, Math.round(sx - f.width / 2), Math.round(y));
  if ((R.t + 40 * t.ph) % 70 < 6) {
    rect(ctx, Math.round(sx - 6) - 1.5, Math.round(y + 4) - 4.5, 3, 9, '#fff');
    rect(ctx, Math.round(sx - 6) - 4.5, Math.round(y + 4) - 1.5, 9, 3, '#fff');
  }
}

function drawPick(ctx, view, t) {
  const sx = view.sx(t), y = R.zone.gy - t.z - 40 + 4 * Math.sin(0.1 * R.t);
  const shield = t.sk === 'shield';
  glow(ctx, sx, y, 2, 34, shield ? 'rgba(120,220,255,0.45)' : 'rgba(180,140,240,0.45)', sx - 36, y - 36, 72, 72);
  if (!shield) {
    gcall('drawBlade', ctx, sx - 6, y - 4, 0.6, 1.4);
    gcall('drawBlade', ctx, sx + 6, y + 4, -0.6, 1.4);
    return;
  }
  ctx.beginPath();
  ctx.arc(sx, y, 16, 0, TAU);
  ctx.fillStyle = 'rgba(140,220,255,0.35)';
  ctx.fill();
  ctx.lineWidth = 4;
  ctx.strokeStyle = '#bff0ff';
  ctx.stroke();
  rect(ctx, sx - 7, y - 10, 5, 5, '#fff');
}

function drawFoe(ctx, view, f) {
  const gy = R.zone.gy, sx = view.sx(f), age = f.t;
  ctx.fillStyle = 'rgba(0,0,0,0.35)';
  ctx.beginPath();
  ctx.ellipse(sx, gy + 1, 34, 7, 0, 0, TAU);
  ctx.fill();
  if (f.dead && Math.floor(age / 4) % 2 === 1) return;
  const fall = f.dead && f.fk !== 'shade' ? (Math.PI / 2) * Math.min(1, age / ZOMBIE_LOOK_T) : 0;
  const y = (f.dead && f.fk !== 'shade' ? gy - 22 : gy) - f.z;
  if (f.fk === 'zombie') {
    spr(ctx, f.base + (f.variant ? '_' + f.variant : '') + '_walk' + WALK[f.fr & 3], sx, y, { flip: true, rot: fall || undefined });
  } else if (f.fk === 'shade') {
    const pre = 'shade' + (f.variant ? '_' + f.variant : '');
    let pose = '_idle';
    if (f.dead) pose = '_die' + Math.min(2, Math.floor(age / 12));
    else if (f.state === 'cast') pose = f.ct < CAST_FLASH ? '_hurt1' : '_hurt0';
    spr(ctx, pre + pose, sx, gy - f.z, f.dead ? { alpha: 1 - age / SHADE_FADE } : undefined);
  } else {
    const shooting = f.state === 'shoot' && f.ct % 10 < 6;
    spr(ctx, f.pre + (shooting && !f.dead ? '_shoot' : '_idle'), sx, y, { flip: true, rot: fall || undefined });
    if (!f.dead && f.state === 'aim') {
      ctx.save();
      ctx.globalAlpha = Math.max(0, Math.min(1, 0.35 + 0.3 * Math.sin(0.6 * f.ct)));
      rect(ctx, 0, gy - 88, Math.max(0, sx - 104), 2, '#ff3040');
      ctx.restore();
    }
  }
}

function runnerPose(p) {
  switch (p.state) {
    case 'hurt': return p.t < 10 ? 'hurt0' : p.t < 22 ? 'hurt1' : 'dead0';
    case 'fall': return 'hurt1';
    default:
  }
  if (p.throwT > 0) return p.state === 'duck' ? 'crouch1' : 'zap0';
  if (p.state === 'atk') return p.t < 4 ? 'sword1' : p.t < 8 ? 'sword2' : 'sword3';
  if (p.state === 'jump') {
    if (p.airAtk > 0) return 'sword1';
    return p.vz > 4 ? 'jump1' : p.vz > -4 ? 'jump2' : p.vz > -9 ? 'jump4' : 'jump5';
  }
  if (p.state === 'duck') return p.t < 3 ? 'crouch0' : 'crouch1';
  if (p.state === 'idle') return 'idle';
  return 'walk' + (p.anim & 3);
}


function drawRunner(ctx) {
  const p = R.p, gy = R.zone.gy;
  if (p.inv > 0 && Math.floor(p.inv / 4) % 2 === 1) return;
  const pre = heroPrefix(R.zone.outfit);
  const name = pre + runnerPose(p);
  const sx = p.sx;
  if (p.state !== 'fall') gcall('shadow', ctx, { w: 26 }, { sx, y: gy, z: p.z }, 1, p.z > 0 ? pre + 'idle' : name);
  if (p.state === 'fall') {
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, 0, 960, gy + 24);
    ctx.clip();
    spr(ctx, name, sx, gy - p.z);
    ctx.restore();
  } else spr(ctx, name, sx, gy - p.z);
  if (p.shield) {
    ctx.save();
    ctx.globalAlpha = 0.45 + 0.15 * Math.sin(0.2 * R.t);
    ctx.strokeStyle = '#bff0ff';
    ctx.lineWidth = 3;
    ctx.beginPath();
    ctx.ellipse(sx + 20, gy - p.z - 100, 84, 118, 0, 0, TAU);
    ctx.stroke();
    ctx.restore();
  }
}

function drawShot(ctx, view, s) {
  const gy = R.zone.gy, sx = view.sx(s);
  if (s.type === 'blade') gcall('drawBlade', ctx, sx, gy - s.z, 0.7 * s.t, 1.6);
  else if (s.type === 'bullet') {
    rect(ctx, sx - 8, gy - s.z - 2, 16, 4, '#ffe070');
    rect(ctx, Math.round(sx + 8), gy - s.z - 1, 26, 2, 'rgba(255,200,80,.35)');
  } else spr(ctx, s.variant ? 'orb_' + s.variant : 'orb', sx, gy - s.z, { rot: -0.25 * s.t });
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
  for (const q of R.amb) rect(ctx, view.sx(q), q.y, q.s, q.paper ? q.s * 0.7 : q.s, q.c);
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
  if (font) for (const f of R.fx) font.draw(ctx, f.s, f.x - view.camX, f.y - 0.8 * f.t, 3, f.c, 'center');
  drawFront(view);
  ctx.restore();
}

function veil(ctx, c, a) {
  ctx.save();
  ctx.globalAlpha = Math.max(0, Math.min(1, a));
  ctx.fillStyle = c;
  ctx.fillRect(0, 0, 960, 540);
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
