// The devil's hands that erupt from the ground and its flaming skulls.
import { clamp, rint, rnd, sign } from '../../core/frame.js';
import { WD } from '../../core/state.js';
import { clampY, diffRow, heroes, sfx } from '../../core/kit.js';
import { Enemy } from '../../foes/enemy.js';
import { Actor, bookHit, ellipse, floorEllipse, fxBurst, fxSpark, setHitstop, shake } from '../../actors/actors.js';
import { drawHand, drawSkull } from './art.js';

// `base`: the enemy table's row it is built on; `amp`: a blow on it hurts the devil this many times over.
const HAND = {
  name: 'DEVIL HAND', base: 'zA', hp: 30, w: 34, hh: 110, depth: 16,
  warn: 46, upFor: 170, hurtFor: 8, hurtBackAt: 20, sinkFor: 10, riseIn: 8,
  eruptUntil: 10, amp: 2.2, hitstop: 3,
  sparkUp: 50, burstUp: 40, burst: ['#ff8030', 12, 5],   // struck, and broken
  px: 4, whiteFrom: 3, upPhase: 8,   // drawn: art pixel, hit flash shown from, the veins' step on once up
};
// a blow on a hand: its flash, in steps; the devil's bar shows, not the hand's, and the devil takes the points
const HAND_HIT = { flash: 8, bar: false };
// the eruption: a pillar of the hand's width that knocks the player down
const ERUPT = { half: 34, dy: 14, z1: 120, dmg: 12, kb: 5 };
const HAND_MARGIN = { lo: 60, hi: 900 };
const RAYS = [[-1, 0], [1, 0], [-0.7, 0.3], [0.7, 0.3], [-0.6, -0.25], [0.6, -0.25], [0, 0.3]];
const RAY = { len: 10, grow: 40, step: 4.8, grid: 4, colour: '#2a0604', tip: '#ffd040', tipLen: 2 };
// Before it rises, the ground glows (alpha base + pulse sin(rate t)) and sparks rise from it every `every` steps.
const GLOW = { base: 0.45, pulse: 0.3, rate: 0.5, rx: 36, ry: 9, colour: '#ff7a10' };
const SPARKS = { every: 10, dx: 20, vy: [-2, -1], life: 16, colour: '#ffb020', size: 5 };

// The skull: its flight in steps and the height of its arc.
const SKULL_FLIGHT = 56;
const SKULL_ARC = 160;
// who is caught where the skull lands: sideways, depth, height
const BLAST = { dx: 62, dy: 26, z: 40, dmg: 12, kb: 6 };
// Where it lands: a shake, bursts [up, colour, pieces, speed], a ring, embers rising.
const EXPLODE = {
  shake: 8, bursts: [[20, '#ff8020', 30, 8], [20, '#ffd040', 18, 5], [24, '#f0e6d0', 10, 6]],
  ring: { life: 18, colour: '#ff7a1a' },
  embers: { n: 8, dx: 30, up: 10, vx: 0.6, vy: [-3.4, -1.6], g: -0.02, life: [24, 40], colours: ['#ff9a20', '#ffd040'], size: 5 },
};
// The landing spot: a shadow growing (rx grow k + rx, alpha base + gain k over the flight's share k)
// and the blast's reach ringed, pulsing.
const SPOT = {
  shadow: { base: 0.3, gain: 0.4, grow: 40, rx: 10, ry: 8, colour: '#000' },
  ring: { base: 0.25, gain: 0.35, steady: 0.6, pulse: 0.4, rate: 0.8, colour: '#ff5a1a', width: 3 },
};
// Its trail: sparks every `every` steps `back` speeds behind it, smoke further back.
const TRAIL = {
  sparks: { every: 2, back: 3, jitter: 6, vx: 0.3, vy: [-1.4, -0.3], g: -0.01, life: [12, 22], colours: ['#ff7a1a', '#ffd040'], size: 4 },
  smoke: { every: 4, back: 5, up: 6, vy: [-0.9, -0.4], life: [24, 40], colour: 'rgba(40,24,30,0.45)', size: 7 },
};
const COIN = 0.5;   // an even chance: which of two colours

export class Hand extends Enemy {
  static STATES = Object.freeze(['warn', 'up', 'sink']);
  constructor(demon, x, y) {
    super(HAND.base, x, y);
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
    if (this.t % SPARKS.every === 0) {
      const S = SPARKS;
      WD.parts.push({ x: this.x + rnd(-S.dx, S.dx), y: this.y, vx: 0, vy: rnd(S.vy[0], S.vy[1]), g: 0, life: S.life, c: S.colour, s: S.size });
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
  takeHit(box, src) {
    if (!this.hittable || this.state === 'sink' || this.remove) return;
    const dmg = box && box.dmg ? box.dmg : 0;
    bookHit(this, dmg, HAND_HIT, src);
    fxSpark(this.x, this.y - HAND.sparkUp, true);
    sfx('hit');
    setHitstop(HAND.hitstop);
    if (this.demon) this.demon.damage(Math.round(dmg * HAND.amp * diffRow().pdmg), src);
    if (this.hp <= 0) {
      this.sink();
      fxBurst(this.x, this.y - HAND.burstUp, HAND.burst[0], HAND.burst[1], HAND.burst[2]);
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
    drawHand(ctx, view, d.sx, d.y, this.rise, this.flash > HAND.whiteFrom, HAND.px, this.t + (this.state === 'up' ? HAND.upPhase : 0));
  }
}

// the ground cracking open where a hand will rise
function drawWarn(ctx, x, y, t) {
  ctx.save();
  ctx.globalAlpha = clamp(GLOW.base + GLOW.pulse * Math.sin(GLOW.rate * t), 0, 1);
  floorEllipse(ctx, x, y, GLOW.rx, GLOW.ry, GLOW.colour);
  ctx.restore();
  const k = Math.min(1, t / RAY.grow);
  const L = Math.round(RAY.len * k);
  const g = RAY.grid;
  for (const [dx, dy] of RAYS) {
    for (let i = 1; i <= L; i++) {
      ctx.fillStyle = i > L - RAY.tipLen ? RAY.tip : RAY.colour;
      ctx.fillRect(Math.round((x + dx * i * RAY.step) / g) * g, Math.round((y + dy * i * RAY.step) / g) * g, g, g);
    }
  }
}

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
    shake(EXPLODE.shake);
    for (const [up, c, n, v] of EXPLODE.bursts) fxBurst(tx, ty - up, c, n, v);
    WD.fx.push({ type: 'ring', x: tx, y: ty, t: 0, life: EXPLODE.ring.life, c: EXPLODE.ring.colour });
    const E = EXPLODE.embers;
    for (let i = 0; i < E.n; i++) {
      WD.parts.push({
        x: tx + rnd(-E.dx, E.dx), y: ty - rnd(0, E.up), vx: rnd(-E.vx, E.vx), vy: rnd(E.vy[0], E.vy[1]), g: E.g,
        life: rint(E.life[0], E.life[1]), c: Math.random() < COIN ? E.colours[0] : E.colours[1], s: E.size,
      });
    }
    for (const p of heroes()) {
      if (Math.abs(p.x - tx) < BLAST.dx && Math.abs(p.y - ty) < BLAST.dy && p.z < BLAST.z) {
        p.takeHit({ dmg: BLAST.dmg, kb: BLAST.kb, knock: true, dir: sign(p.x - tx) }, this);
      }
    }
  }
  takeHit() {}
  // (the trail it leaves follows the drawn skull, once a step)
  draw(ctx, view) {
    const d = view.at(this);
    const k = this.t / this.T;
    const tx = this.tx - view.camX;
    const S = SPOT.shadow, R = SPOT.ring;
    ctx.save();
    ctx.globalAlpha = clamp(S.base + S.gain * k, 0, 1);
    floorEllipse(ctx, tx, this.ty, S.grow * k + S.rx, S.ry, S.colour);
    ctx.globalAlpha = clamp(R.base + R.gain * k * (R.steady + R.pulse * Math.sin(R.rate * this.t)), 0, 1);
    ctx.strokeStyle = R.colour;
    ctx.lineWidth = R.width;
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
    const P = TRAIL.sparks, M = TRAIL.smoke;
    if (this.t % P.every === 0) {
      WD.parts.push({
        x: d.x - P.back * vx + rnd(-P.jitter, P.jitter), y: sy - P.back * vy + rnd(-P.jitter, P.jitter), vx: -P.vx * sign(vx), vy: rnd(P.vy[0], P.vy[1]), g: P.g,
        life: rint(P.life[0], P.life[1]), c: Math.random() < COIN ? P.colours[0] : P.colours[1], s: P.size,
      });
    }
    if (this.t % M.every === 0) {
      WD.parts.push({ x: d.x - M.back * vx, y: sy - M.back * vy - M.up, vx: 0, vy: rnd(M.vy[0], M.vy[1]), g: 0, life: rint(M.life[0], M.life[1]), c: M.colour, s: M.size });
    }
  }
}
