// Actors, hit boxes and their resolution, effects and particles, shadows and speech bubbles.
import { has } from '../../shared/services.js';
import { FR, clamp, rint, rnd, sign } from '../core/frame.js';
import { G, WD, bookOf } from '../core/state.js';
import { LAST_ENEMY_STEPS, sfx } from '../core/kit.js';
import { spr } from '../gfx/sprites.js';
import { F_FEET, F_FEET_HALF, F_H, F_OX, F_OY, F_SCALE, F_W } from '../../shared/atlas-frame.js';
import { TAU } from '../../shared/maths.js';
import { hasOwn } from '../../shared/own.js';

// Tables first. An actor's body when its maker gives none: half-width, height, hit height.
const BODY = { w: 24, h: 200 };
export const DEFAULT_HH = 170;
const WALK_POSES = 4;   // a walk cycle's poses
const SAY_STEPS = 100;         // a line said with no time of its own
// The standard reaction to a blow: knocked down (thrown up at knockVz, back at knockKb) or hurt
// (stunned, pushed back at kb), with the hit flash; a blow's own kb and stun come first.
const REACT = { knockVz: 6.5, knockKb: 6, stun: 16, kb: 3, flash: 8 };

// Effects: sparks (steps each lasts), blood, dust, bursts, rising texts; an effect's colour from two by a coin.
const COIN = 0.5;
const SPARK = { life: 7, bigLife: 10, size: 30, bigSize: 46, white: 0.3, colours: ['#fff', '#ffe070'], bar: 6, core: 14 };
const BLOOD = { vx: [-1.5, 3.5], vy: [-5, -1], g: 0.35, life: [18, 34], colours: ['#8b0f1a', '#c21f2c'], size: 5 };
const DUST = { dx: 24, vx: 1.5, vy: [-1.6, -0.3], g: 0.02, life: [14, 26], colour: 'rgba(200,200,210,0.6)', size: 5 };
const BURST = { speed: [1, 6], life: [14, 30], size: 5 };
const TEXT = { life: 50, colour: '#fff', rise: 0.8, size: 3 };
const GHOST = { alpha: 0.5, tint: 'rgba(232,65,79,0.6)' };
// a ring on the floor widening from rx, ry by grow over its life, its line thinning from width + least
const RING = { rx: 20, ry: 5, growX: 110, growY: 24, width: 6, least: 2 };

// An actor's shadow: it fades to `least` of its size `fade` px up. Standing: as wide as its frame's
// feet (times feet, plus pad, within min..max) or its body (times body, plus pad); lying: `lying` of
// its frame's width. Always `ry` high, a pixel below the feet.
const SHADOW = { colour: 'rgba(0,0,0,0.35)', fade: 400, least: 0.4, lying: 0.42, ry: 7, feet: 1.05, feetPad: 9, min: 20, max: 64, body: 1.25, bodyPad: 6 };

// Speech bubbles: a box of the text's width + BUBBLE_PAD and BUBBLE_H high, `above` px over the
// head, cut corners CORNER above and below, a white line along the top, a tail TAIL below (its
// points `tail` px from the left); words at size 2, `textTop` down.
const BUBBLE_H = 30, BUBBLE_PAD = 28, CORNER = 2, TAIL = 12, BUBBLE_GAP = 4;
const BUBBLE = { above: 48, back: '#000', ink: '#fff', shine: 2, tail: [20, 34, 16], size: 2, textTop: 8 };
const BUBBLE_AREA = { x0: 0, x1: 960, y0: 56, y1: 482 };   // between the HUD's bars
const BUBBLE_MOVES = 2;   // a bubble in the way is stepped round at most this many times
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
    this.w = BODY.w;
    this.h = BODY.h;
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
    this.bubble = { text: words, t: dur == null ? SAY_STEPS : dur };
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
  // Reeling from a blow: it slides to a stop (vx slowed by `drag` a step), no depth move, and once
  // its stun is over goes on to `then`.
  stagger(drag, then) {
    this.vx *= drag;
    this.vy = 0;
    if (this.t >= this.stun) this.set(then);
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

// Points for a blow that lands or a shot let pass: straight onto the score of the hero's player
// (`by`; none: the game's), and a kill's points go through addScore, which also counts them toward
// an extra life.
export function hitPoints(n, by) {
  bookOf(by).score += n;
}

// A blow's bookkeeping on what it lands on: `dmg` off its health, its hit flash for `flash` steps,
// `points` for the hero `by`, and (unless `bar` is false) its health on the HUD as the enemy struck last.
export function bookHit(e, dmg, { flash, points = 0, bar = true }, by) {
  e.hp -= dmg;
  e.flash = flash;
  if (bar) {
    WD.lastEnemy = e;
    WD.lastEnemyT = LAST_ENEMY_STEPS;
  }
  hitPoints(points, by);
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
    a.vz = REACT.knockVz;
    a.vx = dir * (kb != null ? kb : REACT.knockKb);
    a.landed = false;
  } else {
    a.set('hurt');
    a.stun = box.stun != null ? box.stun : REACT.stun;
    a.vx = dir * (kb != null ? kb : REACT.kb);
  }
  a.flash = REACT.flash;
}

export function boxHits(att, box, targets) {
  let n = 0;
  for (const e of targets) {
    if (e === att || e.dead || e.invul > 0 || !e.hittable) continue;
    // heroes never hurt each other
    if (e.team === 'player' && att.team === 'player') continue;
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
  WD.fx.push({ type: 'spark', x, y, t: 0, life: big ? SPARK.bigLife : SPARK.life, big: !!big });
}
export function fxBlood(x, y, n, dir) {
  const d = dir || 1;
  for (let i = 0; i < n; i++) {
    const B = BLOOD;
    WD.parts.push({
      x, y, vx: rnd(B.vx[0], B.vx[1]) * d, vy: rnd(B.vy[0], B.vy[1]), g: B.g, life: rint(B.life[0], B.life[1]),
      c: Math.random() < COIN ? B.colours[0] : B.colours[1], s: B.size,
    });
  }
}
export function fxDust(x, y, n) {
  for (let i = 0; i < n; i++) {
    const D = DUST;
    WD.parts.push({
      x: x + rnd(-D.dx, D.dx), y, vx: rnd(-D.vx, D.vx), vy: rnd(D.vy[0], D.vy[1]), g: D.g, life: rint(D.life[0], D.life[1]),
      c: D.colour, s: D.size,
    });
  }
}
export function fxBurst(x, y, col, n, spd) {
  const top = spd || BURST.speed[1];
  for (let i = 0; i < n; i++) {
    const a = rnd(0, TAU), v = rnd(BURST.speed[0], top);
    WD.parts.push({ x, y, vx: Math.cos(a) * v, vy: Math.sin(a) * v, g: 0, life: rint(BURST.life[0], BURST.life[1]), c: col, s: BURST.size });
  }
}
export function fxText(x, y, words, col) {
  WD.fx.push({ type: 'text', x, y, t: 0, life: TEXT.life, text: words, col: col || TEXT.colour });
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

// The shadow on the floor under actor a, drawn at its place d ({sx, y, z}: view.at(a)).
export function shadow(ctx, a, d, scale, fname, flip, lying) {
  const S = SHADOW;
  const f = fname ? FR[fname] : null;
  const hz = clamp(1 - (d.z || 0) / S.fade, S.least, 1);
  const m = a.mul || 1;
  const s = (scale || 1) * m * hz;
  const sx = d.sx;
  if (lying && f) {
    const wd = f[F_W] * f[F_SCALE] * m;
    const x0 = f[F_OX] * m;
    const bottom = d.y + f[F_OY] * m + f[F_H] * f[F_SCALE] * m;
    const cx = flip ? sx - (x0 + wd / 2) : sx + (x0 + wd / 2);
    floorEllipse(ctx, cx, Math.min(d.y + 1, bottom - 1), wd * S.lying * hz, S.ry * m, S.colour);
  } else {
    const off = f && f[F_FEET] ? f[F_FEET] * m * (flip ? -1 : 1) : 0;
    const rx = f && f[F_FEET_HALF] != null ? clamp(f[F_FEET_HALF] * S.feet + S.feetPad, S.min, S.max) * s : a.w * S.body * s + S.bodyPad;
    floorEllipse(ctx, sx + off, Math.round(d.y) + 1, rx, S.ry * s, S.colour);
  }
}

// Speech bubbles are laid out together once the actors of a drawing are drawn: a boss's line stays
// where it is said, and the hero's bubble moves off it and off the banners.
let laying = null;

const bubbleBox = (left, top, bw) => ({ x0: left, x1: left + bw, y0: top - CORNER, y1: top + BUBBLE_H + TAIL });
const boxesMeet = (a, b) => a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
const inArea = (b) => b.x0 >= BUBBLE_AREA.x0 && b.x1 <= BUBBLE_AREA.x1 && b.y0 >= BUBBLE_AREA.y0 && b.y1 <= BUBBLE_AREA.y1;

function paintBubble(ctx, words, left, top, bw) {
  const bh = BUBBLE_H, B = BUBBLE;
  ctx.fillStyle = B.back;
  ctx.fillRect(left, top, bw, bh);
  ctx.fillRect(left + CORNER, top - CORNER, bw - 2 * CORNER, bh + 2 * CORNER);
  ctx.fillStyle = B.ink;
  ctx.fillRect(left + B.shine, top + B.shine, bw - 2 * B.shine, B.shine);
  ctx.fillStyle = B.back;
  ctx.beginPath();
  ctx.moveTo(left + B.tail[0], top + bh);
  ctx.lineTo(left + B.tail[1], top + bh);
  ctx.lineTo(left + B.tail[2], top + bh + TAIL);
  ctx.closePath();
  ctx.fill();
  PFont.draw(ctx, words, left + BUBBLE_PAD / 2, top + B.textTop, B.size, B.ink, 'left', null);
}

// Actor a's speech bubble over its drawn place d.
export function drawBubble(ctx, a, d) {
  const b = a.bubble;
  if (!b || !(b.t > 0) || !has('PFont')) return;
  const bw = PFont.width(b.text, BUBBLE.size) + BUBBLE_PAD;
  const top = d.y - d.z - a.h * (a.mul || 1) - BUBBLE.above;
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
  for (let round = 0; round < BUBBLE_MOVES; round++) {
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
      // four bars turned a quarter of a half turn apart, shrinking to half, round a white core
      const S = SPARK;
      const s = (f.big ? S.bigSize : S.size) * (1 - k / 2);
      ctx.save();
      ctx.translate(x, f.y);
      ctx.fillStyle = k < S.white ? S.colours[0] : S.colours[1];
      for (let i = 1; i <= 4; i++) {
        ctx.save();
        ctx.rotate((i * Math.PI) / 4);
        ctx.fillRect(-s / 2, -S.bar / 2, s, S.bar);
        ctx.restore();
      }
      ctx.fillStyle = S.colours[0];
      ctx.fillRect(-S.core / 2, -S.core / 2, S.core, S.core);
      ctx.restore();
    } else if (f.type === 'text') {
      if (has('PFont')) PFont.draw(ctx, f.text, x, f.y - TEXT.rise * f.t, TEXT.size, f.col, 'center');
    } else if (f.type === 'ghost') {
      spr(ctx, f.frame, x, f.y, { flip: f.flip, alpha: GHOST.alpha * (1 - k), tint: GHOST.tint });
    } else if (f.type === 'ring') {
      const R = RING;
      ctx.save();
      ctx.globalAlpha = clamp(1 - k, 0, 1);
      ctx.strokeStyle = f.c;
      ctx.lineWidth = R.width * (1 - k) + R.least;
      ellipse(ctx, x, f.y, R.rx + R.growX * k, R.ry + R.growY * k);
      ctx.stroke();
      ctx.restore();
    }
  }
}
