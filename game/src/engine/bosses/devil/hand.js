// The devil's hands that erupt from the ground and its flaming skulls.
import { clamp, rint, rnd, sign } from '../../core/frame.js';
import { WD } from '../../core/state.js';
import { clampY, diffRow, sfx } from '../../core/kit.js';
import { Enemy } from '../../foes/enemy.js';
import { Actor, bookHit, ellipse, floorEllipse, fxBurst, fxSpark, setHitstop, shake } from '../../actors/actors.js';
import { drawHand, drawSkull } from './art.js';

const HAND = {
  name: 'DEVIL HAND', hp: 30, w: 34, hh: 110, depth: 16,
  warn: 46, upFor: 170, hurtFor: 8, hurtBackAt: 20, sinkFor: 10, riseIn: 8,
  eruptUntil: 10, amp: 2.2, hitstop: 3,
};
// a blow on a hand: its flash, in steps; the devil's bar shows, not the hand's, and the devil takes the points
const HAND_HIT = { flash: 8, bar: false };
// the eruption: a pillar of the hand's width that knocks the player down
const ERUPT = { half: 34, dy: 14, z1: 120, dmg: 12, kb: 5 };
const HAND_MARGIN = { lo: 60, hi: 900 };
const RAYS = [[-1, 0], [1, 0], [-0.7, 0.3], [0.7, 0.3], [-0.6, -0.25], [0.6, -0.25], [0, 0.3]];
const RAY = { len: 10, grow: 40, step: 4.8, grid: 4 };

export class Hand extends Enemy {
  static STATES = Object.freeze(['warn', 'up', 'sink']);
  constructor(demon, x, y) {
    super('zA', x, y);
    this.variant = null;
    this.name = HAND.name;
    this.hp = this.maxHp = HAND.hp;
    this.w = HAND.w;
    this.hh = HAND.hh;
    this.depth = HAND.depth;
    this.mul = 1;
    this.solid = false;
    this.canKnock = false;
    this.part = true;
    this.demon = demon;
    this.rise = 0;
    this.hittable = false;
    this.x = clamp(x, WD.camX + HAND_MARGIN.lo, WD.camX + HAND_MARGIN.hi);
    this.y = clampY(this.x, y);
    this.state = 'warn';
  }
  update() {
    this.common();
    const f = this['st_' + this.state];
    if (f) f.call(this);
  }
  st_warn() {
    this.hittable = false;
    if (this.t % 10 === 0) {
      WD.parts.push({ x: this.x + rnd(-20, 20), y: this.y, vx: 0, vy: rnd(-2, -1), g: 0, life: 16, c: '#ffb020', s: 5 });
    }
    if (this.t >= HAND.warn) {
      // hittable from this step: the player, updated first, strikes at it in the next one
      this.set('up');
      this.hittable = true;
      sfx('fire');
    }
  }
  st_up() {
    this.hittable = true;
    this.rise = Math.min(1, this.t / HAND.riseIn);
    if (this.t < HAND.eruptUntil) {
      this.hitPlayer({ x0: this.x - ERUPT.half, x1: this.x + ERUPT.half, y: this.y, dy: ERUPT.dy, z0: 0, z1: ERUPT.z1, dmg: ERUPT.dmg, kb: ERUPT.kb, knock: true });
    }
    if (this.t >= HAND.upFor) this.sink();
  }
  st_hurt() {
    if (this.t >= HAND.hurtFor) {
      this.set('up');
      this.t = HAND.hurtBackAt;
    }
  }
  st_sink() {
    this.hittable = false;
    this.rise = Math.max(0, 1 - this.t / HAND.sinkFor);
    if (this.t >= HAND.sinkFor) this.remove = true;
  }
  sink() {
    if (this.state === 'sink' || this.remove) return;
    this.set('sink');
    this.hittable = false;
  }
  onRemove() {
    if (this.demon && this.demon.hands > 0) this.demon.hands--;
  }
  takeHit(box) {
    if (!this.hittable || this.state === 'sink' || this.remove) return;
    const dmg = box && box.dmg ? box.dmg : 0;
    bookHit(this, dmg, HAND_HIT);
    fxSpark(this.x, this.y - 50, true);
    sfx('hit');
    setHitstop(HAND.hitstop);
    if (this.demon) this.demon.damage(Math.round(dmg * HAND.amp * diffRow().pdmg));
    if (this.hp <= 0) {
      this.sink();
      fxBurst(this.x, this.y - 40, '#ff8030', 12, 5);
      return;
    }
    this.set('hurt');
  }
  knockAway() {}
  draw(ctx, view) {
    const d = view.at(this);
    if (this.state === 'warn') {
      drawWarn(ctx, d.sx, d.y, this.t);
      return;
    }
    drawHand(ctx, view, d.sx, d.y, this.rise, this.flash > 3, 4, this.t + (this.state === 'up' ? 8 : 0));
  }
}

// the ground cracking open where a hand will rise
function drawWarn(ctx, x, y, t) {
  ctx.save();
  ctx.globalAlpha = clamp(0.45 + 0.3 * Math.sin(0.5 * t), 0, 1);
  floorEllipse(ctx, x, y, 36, 9, '#ff7a10');
  ctx.restore();
  const k = Math.min(1, t / RAY.grow);
  const L = Math.round(RAY.len * k);
  const g = RAY.grid;
  for (const [dx, dy] of RAYS) {
    for (let i = 1; i <= L; i++) {
      ctx.fillStyle = i > L - 2 ? '#ffd040' : '#2a0604';
      ctx.fillRect(Math.round((x + dx * i * RAY.step) / g) * g, Math.round((y + dy * i * RAY.step) / g) * g, g, g);
    }
  }
}

const SKULL_FLIGHT = 56;
const SKULL_ARC = 160;
// who is caught where the skull lands: sideways, depth, height
const BLAST = { dx: 62, dy: 26, z: 40, dmg: 12, kb: 6 };

export class Fireball extends Actor {
  static STATES = Object.freeze(['fly']);
  constructor(x0, y0, tx, ty) {
    super(x0, ty);
    this.team = 'hazard';
    this.hittable = false;
    this.x0 = x0;
    this.y0 = y0;
    this.tx = tx;
    this.ty = ty;
    this.T = SKULL_FLIGHT;
    this.z = ty - y0;
    this.pz = this.z;
    this.state = 'fly';
    this.trailT = -1;
  }
  place() {
    const k = this.t / this.T;
    this.x = this.x0 + (this.tx - this.x0) * k;
    this.y = this.ty;
    this.z = (1 - k) * (this.ty - this.y0) + SKULL_ARC * Math.sin(k * Math.PI);
  }
  update() {
    this.t++;
    this.place();
    if (this.t >= this.T) {
      this.remove = true;
      this.explode();
    }
  }
  explode() {
    const { tx, ty } = this;
    sfx('boom');
    sfx('fire');
    shake(8);
    fxBurst(tx, ty - 20, '#ff8020', 30, 8);
    fxBurst(tx, ty - 20, '#ffd040', 18, 5);
    fxBurst(tx, ty - 24, '#f0e6d0', 10, 6);
    WD.fx.push({ type: 'ring', x: tx, y: ty, t: 0, life: 18, c: '#ff7a1a' });
    for (let i = 0; i < 8; i++) {
      WD.parts.push({
        x: tx + rnd(-30, 30), y: ty - rnd(0, 10), vx: rnd(-0.6, 0.6), vy: rnd(-3.4, -1.6), g: -0.02,
        life: rint(24, 40), c: Math.random() < 0.5 ? '#ff9a20' : '#ffd040', s: 5,
      });
    }
    const p = WD.player;
    if (p && Math.abs(p.x - tx) < BLAST.dx && Math.abs(p.y - ty) < BLAST.dy && p.z < BLAST.z) {
      p.takeHit({ dmg: BLAST.dmg, kb: BLAST.kb, knock: true, dir: sign(p.x - tx) }, this);
    }
  }
  takeHit() {}
  // (the trail it leaves follows the drawn skull, once a step)
  draw(ctx, view) {
    const d = view.at(this);
    const k = this.t / this.T;
    const tx = this.tx - view.camX;
    ctx.save();
    ctx.globalAlpha = clamp(0.3 + 0.4 * k, 0, 1);
    floorEllipse(ctx, tx, this.ty, 40 * k + 10, 8, '#000');
    ctx.globalAlpha = clamp(0.25 + 0.35 * k * (0.6 + 0.4 * Math.sin(0.8 * this.t)), 0, 1);
    ctx.strokeStyle = '#ff5a1a';
    ctx.lineWidth = 3;
    ellipse(ctx, tx, this.ty, BLAST.dx, BLAST.dy / 2);
    ctx.stroke();
    ctx.restore();
    const vx = (this.tx - this.x0) / this.T, vy = -(d.z - this.pz);
    this.pz = d.z;
    const sy = d.y - d.z;
    drawSkull(ctx, d.sx, sy, this.t, vx, vy);
    if (this.trailT === this.t) return;
    // one trail per step, however often the step is drawn
    this.trailT = this.t;
    if (this.t % 2 === 0) {
      WD.parts.push({
        x: d.x - 3 * vx + rnd(-6, 6), y: sy - 3 * vy + rnd(-6, 6), vx: -0.3 * sign(vx), vy: rnd(-1.4, -0.3), g: -0.01,
        life: rint(12, 22), c: Math.random() < 0.5 ? '#ff7a1a' : '#ffd040', s: 4,
      });
    }
    if (this.t % 4 === 0) {
      WD.parts.push({ x: d.x - 5 * vx, y: sy - 5 * vy - 6, vx: 0, vy: rnd(-0.9, -0.4), g: 0, life: rint(24, 40), c: 'rgba(40,24,30,0.45)', s: 7 });
    }
  }
}
