// Actors, hit boxes and their resolution, effects and particles, shadows and speech bubbles.
import { has } from '../../shared/services.js';
import { FR, clamp, rint, rnd, sign } from '../core/frame.js';
import { G, WD } from '../core/state.js';
import { LAST_ENEMY_STEPS, sfx } from '../core/kit.js';
import { spr } from '../gfx/sprites.js';
import { F_FEET, F_FEET_HALF, F_H, F_OX, F_OY, F_SCALE, F_W } from '../../shared/atlas-frame.js';
import { TAU } from '../../shared/maths.js';
import { hasOwn } from '../../shared/own.js';

export const DEFAULT_HH = 170;
export const WALK_POSES = 4;   // a walk cycle's poses
// What the scene draws an actor with: 'floor' actors sort by their feet; 'backdrop' ones are part of
// the backdrop (the devil's statue, the clown's tent) and go first, behind everything on the floor.
export const LAYER = Object.freeze({ backdrop: 'backdrop', floor: 'floor' });

// Each class lists its own states once (static STATES) and may also take its ancestors'. Setting a
// state that none of them lists is a mistake, caught where it is made.
const statesByClass = new Map();   // class -> the Set of states it may take
function statesOf(cls) {
  let s = statesByClass.get(cls);
  if (!s) {
    s = new Set();
    for (let c = cls; c && c !== Function.prototype; c = Object.getPrototypeOf(c)) {
      if (hasOwn(c, 'STATES')) for (const name of c.STATES) s.add(name);
    }
    statesByClass.set(cls, s);
  }
  return s;
}

export class Actor {
  static STATES = Object.freeze(['idle']);
  constructor(x, y) {
    this.x = x;
    this.y = y;
    this.z = 0;
    this.vx = 0;
    this.vy = 0;
    this.vz = 0;
    this.face = 1;
    this.t = 0;
    this.state = 'idle';
    this.hp = 1;
    this.maxHp = 1;
    this.flash = 0;
    this.invul = 0;
    this.dead = false;
    this.remove = false;
    this.w = 24;
    this.h = 200;
    this.anim = 0;
    this.animT = 0;
    this.bubble = null;
    this.team = 'enemy';
    this.hittable = true;
    this.hitSet = new Set();
    this.stun = 0;
    this.mul = 1;
    this.layer = LAYER.floor;
  }
  get state() {
    return this._state;
  }
  set state(name) {
    if (!statesOf(this.constructor).has(name)) throw new Error(`${this.constructor.name}: unknown state ${name}`);
    this._state = name;
  }
  set(state) {
    this.state = state;
    this.t = 0;
    this.hitSet = new Set();
  }
  say(words, dur) {
    this.bubble = { text: words, t: dur == null ? 100 : dur };
  }
  tickBubble() {
    if (this.bubble && this.bubble.t > 0) this.bubble.t--;
  }
  // One step up or down: z moves by vz, and gravity g comes off vz.
  stepZ(g) {
    this.z += this.vz;
    this.vz -= g;
  }
  // Come down to the floor (z <= 0), it stops there; true then.
  floorStop() {
    if (!(this.z <= 0)) return false;
    this.z = 0;
    this.vz = 0;
    return true;
  }
  // A step of a body thrown through the air (gravity g): vx slows by `air` and, on the floor, also by
  // `floor`; no depth move. True while on the floor.
  fall(g, air, floor) {
    this.stepZ(g);
    this.vx *= air;
    this.vy = 0;
    if (!this.floorStop()) return false;
    this.vx *= floor;
    return true;
  }
  // A landing heard and seen: a thump and `dust` puffs at its feet.
  thud(dust) {
    sfx('land');
    fxDust(this.x, this.y, dust);
  }
  // A body knocked down falls by table F ({ g, air, floor, dust }); its first step on the floor sets
  // `landed`, with a thud. True on that step only.
  fallDown(F) {
    if (!this.fall(F.g, F.air, F.floor) || this.landed) return false;
    this.landed = true;
    this.thud(F.dust);
    return true;
  }
  // The walk cycle: the count gains `by` and, at `every`, starts over on the next pose.
  stepWalk(every, by = 1) {
    this.animT += by;
    if (this.animT >= every) {
      this.animT = 0;
      this.anim = (this.anim + 1) % WALK_POSES;
    }
  }
  update() {}
  // draw(ctx, view): drawn on ctx at the place the view gives it (view.at(this)), against its camera
  draw() {}
  takeHit() {}
}

export const setHitstop = (n) => {
  if (n > G.hitstop) G.hitstop = n;
};

// Points for a blow that lands or a shot let pass: straight onto the score (a kill's points go
// through addScore, which also counts them toward an extra life).
export function hitPoints(n) {
  G.score += n;
}

// A blow's bookkeeping on what it lands on: `dmg` off its health, its hit flash for `flash` steps,
// `points`, and (unless `bar` is false) its health on the HUD as the enemy struck last.
export function bookHit(e, dmg, { flash, points = 0, bar = true }) {
  e.hp -= dmg;
  e.flash = flash;
  if (bar) {
    WD.lastEnemy = e;
    WD.lastEnemyT = LAST_ENEMY_STEPS;
  }
  hitPoints(points);
}

export function hitDir(box, e, att) {
  if (box.radial != null) return sign(e.x - box.radial);
  if (box.dir === 1 || box.dir === -1) return box.dir;
  return att ? sign(e.x - att.x) : 1;
}

// The standard reaction to a hit: knocked down or hurt, facing the blow.
export function react(a, box, dir, knock, kb) {
  a.face = -dir;
  if (knock) {
    a.set('down');
    a.vz = 6.5;
    a.vx = dir * (kb != null ? kb : 6);
    a.landed = false;
  } else {
    a.set('hurt');
    a.stun = box.stun != null ? box.stun : 16;
    a.vx = dir * (kb != null ? kb : 3);
  }
  a.flash = 8;
}

export function boxHits(att, box, targets) {
  let n = 0;
  for (const e of targets) {
    if (e === att || e.dead || e.invul > 0 || !e.hittable) continue;
    if (att.hitSet.has(e)) continue;
    if (Math.abs(e.y - box.y) > box.dy + (e.depth || 0)) continue;
    const m = e.mul || 1;
    const ew = e.w * m;
    if (e.x + ew < box.x0 || e.x - ew > box.x1) continue;
    if (box.z0 != null) {
      const eh = (e.hh != null ? e.hh : DEFAULT_HH) * m;
      if (e.z > box.z1 || e.z + eh < box.z0) continue;
    }
    att.hitSet.add(e);
    e.takeHit(box, att);
    n++;
  }
  return n;
}

export function fxSpark(x, y, big) {
  WD.fx.push({ type: 'spark', x, y, t: 0, life: big ? 10 : 7, big: !!big });
}
export function fxBlood(x, y, n, dir) {
  const d = dir || 1;
  for (let i = 0; i < n; i++) {
    WD.parts.push({
      x, y, vx: rnd(-1.5, 3.5) * d, vy: rnd(-5, -1), g: 0.35, life: rint(18, 34),
      c: Math.random() < 0.5 ? '#8b0f1a' : '#c21f2c', s: 5,
    });
  }
}
export function fxDust(x, y, n) {
  for (let i = 0; i < n; i++) {
    WD.parts.push({
      x: x + rnd(-24, 24), y, vx: rnd(-1.5, 1.5), vy: rnd(-1.6, -0.3), g: 0.02, life: rint(14, 26),
      c: 'rgba(200,200,210,0.6)', s: 5,
    });
  }
}
export function fxBurst(x, y, col, n, spd) {
  const top = spd || 6;
  for (let i = 0; i < n; i++) {
    const a = rnd(0, TAU), v = rnd(1, top);
    WD.parts.push({ x, y, vx: Math.cos(a) * v, vy: Math.sin(a) * v, g: 0, life: rint(14, 30), c: col, s: 5 });
  }
}
export function fxText(x, y, words, col) {
  WD.fx.push({ type: 'text', x, y, t: 0, life: 50, text: words, col: col || '#fff' });
}
export function screenFlash(c, t) {
  WD.flashC = c;
  WD.flashT = t;
  WD.flashMax = t;
}
export function shake(v) {
  if (v > WD.shake) WD.shake = v;
}

export function ellipse(ctx, x, y, rx, ry) {
  ctx.beginPath();
  ctx.ellipse(x, y, Math.max(0, rx), Math.max(0, ry), 0, 0, TAU);
}

// A flat ellipse filled in one colour on the floor: a shadow, a target, a glow where something will rise.
export function floorEllipse(ctx, x, y, rx, ry, colour) {
  ctx.fillStyle = colour;
  ellipse(ctx, x, y, rx, ry);
  ctx.fill();
}

const SHADOW_COLOUR = 'rgba(0,0,0,0.35)';
// The shadow on the floor under actor a, drawn at its place d ({sx, y, z}: view.at(a)).
export function shadow(ctx, a, d, scale, fname, flip, lying) {
  const f = fname ? FR[fname] : null;
  const hz = clamp(1 - (d.z || 0) / 400, 0.4, 1);
  const m = a.mul || 1;
  const s = (scale || 1) * m * hz;
  const sx = d.sx;
  if (lying && f) {
    const wd = f[F_W] * f[F_SCALE] * m;
    const x0 = f[F_OX] * m;
    const bottom = d.y + f[F_OY] * m + f[F_H] * f[F_SCALE] * m;
    const cx = flip ? sx - (x0 + wd / 2) : sx + (x0 + wd / 2);
    floorEllipse(ctx, cx, Math.min(d.y + 1, bottom - 1), wd * 0.42 * hz, 7 * m, SHADOW_COLOUR);
  } else {
    const off = f && f[F_FEET] ? f[F_FEET] * m * (flip ? -1 : 1) : 0;
    const rx = f && f[F_FEET_HALF] != null ? clamp(f[F_FEET_HALF] * 1.05 + 9, 20, 64) * s : a.w * 1.25 * s + 6;
    floorEllipse(ctx, sx + off, Math.round(d.y) + 1, rx, 7 * s, SHADOW_COLOUR);
  }
}

// Speech bubbles: a box of the text's width + 28 and 30 high, cut corners 2 above and below, a tail
// 12 below. In a drawing of the fight they are laid out together once the actors are drawn: a
// boss's line stays where it is said, and the hero's bubble moves off it and off the banners.
const BUBBLE_H = 30, BUBBLE_PAD = 28, CORNER = 2, TAIL = 12, BUBBLE_GAP = 4;
const BUBBLE_AREA = { x0: 0, x1: 960, y0: 56, y1: 482 };   // between the HUD's bars
let laying = null;

const bubbleBox = (left, top, bw) => ({ x0: left, x1: left + bw, y0: top - CORNER, y1: top + BUBBLE_H + TAIL });
const boxesMeet = (a, b) => a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
const inArea = (b) => b.x0 >= BUBBLE_AREA.x0 && b.x1 <= BUBBLE_AREA.x1 && b.y0 >= BUBBLE_AREA.y0 && b.y1 <= BUBBLE_AREA.y1;

function paintBubble(ctx, words, left, top, bw) {
  const bh = BUBBLE_H;
  ctx.fillStyle = '#000';
  ctx.fillRect(left, top, bw, bh);
  ctx.fillRect(left + 2, top - 2, bw - 4, bh + 4);
  ctx.fillStyle = '#fff';
  ctx.fillRect(left + 2, top + 2, bw - 4, 2);
  ctx.fillStyle = '#000';
  ctx.beginPath();
  ctx.moveTo(left + 20, top + bh);
  ctx.lineTo(left + 34, top + bh);
  ctx.lineTo(left + 16, top + bh + 12);
  ctx.closePath();
  ctx.fill();
  PFont.draw(ctx, words, left + 14, top + 8, 2, '#fff', 'left', null);
}

// Actor a's speech bubble over its drawn place d.
export function drawBubble(ctx, a, d) {
  const b = a.bubble;
  if (!b || !(b.t > 0) || !has('PFont')) return;
  const bw = PFont.width(b.text, 2) + BUBBLE_PAD;
  const top = d.y - d.z - a.h * (a.mul || 1) - 48;
  const left = Math.round(d.sx - bw / 2);
  if (laying) laying.list.push({ words: b.text, left, top, bw, hero: a.team === 'player' });
  else paintBubble(ctx, b.text, left, top, bw);
}

// The nearest free spot for a bubble: its own, else one beside, above or below what is in the way
// (and one step further from there), inside the area between the HUD's bars.
function freeSpot(q, taken) {
  const free = (left, top) => {
    const b = bubbleBox(left, top, q.bw);
    return !taken.some((o) => boxesMeet(b, o));
  };
  if (free(q.left, q.top)) return [q.left, q.top];
  let tries = [[q.left, q.top]];
  for (let round = 0; round < 2; round++) {
    const next = [];
    for (const [left, top] of tries) {
      const b = bubbleBox(left, top, q.bw);
      for (const o of taken) {
        if (!boxesMeet(b, o)) continue;
        next.push([left, o.y0 - BUBBLE_GAP - (b.y1 - top)], [left, o.y1 + BUBBLE_GAP + (top - b.y0)],
          [o.x0 - BUBBLE_GAP - q.bw, top], [o.x1 + BUBBLE_GAP, top]);
      }
    }
    const fits = next.filter(([left, top]) => inArea(bubbleBox(left, top, q.bw)) && free(left, top));
    if (fits.length) {
      const far = ([left, top]) => Math.hypot(left - q.left, top - q.top);
      return fits.reduce((best, s) => (far(s) < far(best) ? s : best));
    }
    tries = next;
  }
  return [q.left, q.top];
}

// Bubbles of this drawing wait for layBubbles; keepOff: screen boxes they must leave free (banners).
export function holdBubbles(keepOff) {
  laying = { list: [], keepOff: Array.isArray(keepOff) ? keepOff : [] };
}
export function layBubbles(ctx) {
  const l = laying;
  laying = null;
  if (!l || !l.list.length || !has('PFont')) return;
  const taken = l.keepOff.slice();
  // everyone else's words first: the hero is the one who makes room
  for (const q of l.list.filter((b) => !b.hero).concat(l.list.filter((b) => b.hero))) {
    const [left, top] = freeSpot(q, taken);
    taken.push(bubbleBox(left, top, q.bw));
    paintBubble(ctx, q.words, left, top, q.bw);
  }
}

export function drawFx(ctx, view) {
  const cam = view.camX;
  for (const f of WD.fx) {
    const k = f.t / f.life;
    const x = f.x - cam;
    if (f.type === 'spark') {
      const s = (f.big ? 46 : 30) * (1 - k / 2);
      ctx.save();
      ctx.translate(x, f.y);
      ctx.fillStyle = k < 0.3 ? '#fff' : '#ffe070';
      for (let i = 1; i <= 4; i++) {
        ctx.save();
        ctx.rotate((i * Math.PI) / 4);
        ctx.fillRect(-s / 2, -3, s, 6);
        ctx.restore();
      }
      ctx.fillStyle = '#fff';
      ctx.fillRect(-7, -7, 14, 14);
      ctx.restore();
    } else if (f.type === 'text') {
      if (has('PFont')) PFont.draw(ctx, f.text, x, f.y - 0.8 * f.t, 3, f.col, 'center');
    } else if (f.type === 'ghost') {
      spr(ctx, f.frame, x, f.y, { flip: f.flip, alpha: 0.5 * (1 - k), tint: 'rgba(232,65,79,0.6)' });
    } else if (f.type === 'ring') {
      ctx.save();
      ctx.globalAlpha = clamp(1 - k, 0, 1);
      ctx.strokeStyle = f.c;
      ctx.lineWidth = 6 * (1 - k) + 2;
      ellipse(ctx, x, f.y, 20 + 110 * k, 5 + 24 * k);
      ctx.stroke();
      ctx.restore();
    }
  }
}
