// The funland boss: the clown head that tears out of the tent, floats, slams and throws balloons.
import { Enemy } from '../../foes/enemy.js';
import { clamp, rint, rnd, sign } from '../../core/frame.js';
import { WD, sceneT } from '../../core/state.js';
import { addScore } from '../../hero/score.js';
import { diffRow, sfx, yBot } from '../../core/kit.js';
import { registerKind, spawnEnemy } from '../../actors/kinds.js';
import { LAYER, bookHit, fxBurst, fxDust, fxSpark, screenFlash, shake } from '../../actors/actors.js';
import { Balloon } from './balloon.js';
import { drawClown } from './draw.js';
import { rumble } from '../../core/comfort.js';
import {
  ADDS, BALLOON, CHIP_COLOURS, CLOWN, CLOWN_BALLOONS, CLOWN_HIT, CLOWN_DEPTH, CLOWN_HH, CLOWN_OLD, CLOWN_W, COIN, CONFETTI,
  CONTACT, CT, DIE, DIE_BOX, DRIFT_HI, DRIFT_LO, AIM_MARGIN, FLOAT_MUL, GLANCE, HIT_PUFF, HURTABLE, IMPACT, IMPACT_COLOURS,
  START_CD, STUCK_MUL, TRAIL, VOLLEY, WAKE, WOBBLE, Z_BELOW_CENTRE,
} from './data.js';
import { TAU } from '../../../shared/maths.js';

const ease3 = (k) => k * k * (3 - 2 * k);

export class Clown extends Enemy {
  static STATES = Object.freeze(['wake', 'leap', 'hover', 'balloons', 'aim', 'dive', 'stuck', 'hop', 'pop', 'die', 'gone']);
  constructor(type, x, y) {
    super(type, x, y);
    this.solid = false;
    this.layer = LAYER.backdrop;
    this.canKnock = false;
    this.w = CLOWN_W;
    this.hh = CLOWN_HH;
    this.depth = CLOWN_DEPTH;
    this.h = 0;
    this.cx = CLOWN_OLD.x;
    this.cy = CLOWN_OLD.y;
    this.rot = 0;
    this.xs = 1;
    this.sc = 1;
    this.side = 'f';
    this.turn = null;
    this.home = true;
    this.balloons = CLOWN_BALLOONS.length;
    this.painted = true;
    this.torn = false;
    this.cd = START_CD;
    this.cycle = 0;
    this.adds = 0;
    this.chain = 0;
    this.tx = CLOWN.hx;
    this.ty = yBot();
    this.gone = false;
    this.hoverSide = -1;
    this.lx = this.ly = this.hx = 0;
    this.dx0 = this.dy0 = 0;
    this.py0 = 0;
    this.diveHit = false;
    this.dvx = this.dvy = 0;
    const p = WD.player;
    this.y = p ? p.y : yBot();
    this.x = this.cx;
    this.set('wake');
    this.settle();
  }
  get lo() { return WD.camX + DRIFT_LO; }
  get hi() { return WD.camX + DRIFT_HI; }
  get low() { return this.hp < this.maxHp / 2; }
  // dying, it swells, bursts and flies round the screen: the stage clears once it is gone
  get leaving() { return this.dead && !this.gone; }
  // x and height of the body for hits follow the head
  settle() {
    this.x = this.cx;
    this.z = Math.max(0, this.y - (this.cy + Z_BELOW_CENTRE));
  }

  turnTo(side, steps) {
    if (this.side === side && !this.turn) return;
    this.turn = { to: side, n: 0, len: steps || CT.turn };
    sfx('tele');
  }
  stepTurn() {
    const tr = this.turn;
    if (!tr) return;
    tr.n++;
    const k = tr.n / tr.len;
    this.xs = Math.abs(Math.cos(Math.min(1, k) * Math.PI));
    if (k >= 0.5) this.side = tr.to;
    if (k >= 1) {
      this.xs = 1;
      this.turn = null;
    }
  }
  callAdds() {
    while (this.adds < ADDS.length && this.hp < this.maxHp * ADDS[this.adds][0]) {
      const [, left, right, line] = ADDS[this.adds];
      this.adds++;
      spawnEnemy(left, -1);
      spawnEnemy(right, 1);
      this.say(line, CT.sayAdds);
    }
  }

  update() {
    if (this.state === 'gone') return;
    this.common();
    this.stepTurn();
    if (!this.dead) this.callAdds();
    const f = this['st_' + this.state];
    if (f) f.call(this, this.P);
    this.vx = this.vy = 0;
    this.settle();
  }

  // ---- in the wall ----
  st_wake(p) {
    const t = this.t;
    if (t === CT.wakeRoar) {
      sfx('roar');
      this.say(WAKE.line, CT.wakeSayLen);
    }
    if (t < CT.wakeTearFrom) {
      shake(Math.min(WAKE.shake.max, WAKE.shake.base + t / WAKE.shake.per));
      if (t % CT.wakeChip === 0) {
        const K = WAKE.chips;
        WD.parts.push({
          x: this.cx + rnd(-K.dx, K.dx), y: this.cy + rnd(K.dy[0], K.dy[1]), vx: rnd(-K.vx, K.vx), vy: rnd(K.vy[0], K.vy[1]), g: K.g,
          life: rint(K.life[0], K.life[1]), c: CHIP_COLOURS[Math.random() < COIN ? 0 : 1], s: K.size,
        });
      }
      if (t % CT.wakeHeavy === 0) sfx('heavy');
    }
    const popAt = CT.wakePops.indexOf(t);
    if (popAt >= 0) {
      const [bx, by, col] = CLOWN_BALLOONS[popAt];
      fxBurst(bx, by, col, WAKE.popBurst[0], WAKE.popBurst[1]);
      fxBurst(bx, by, WAKE.popShine[0], WAKE.popShine[1], WAKE.popShine[2]);
      sfx('pop');
      this.balloons = CLOWN_BALLOONS.length - 1 - popAt;
    }
    if (t >= CT.wakeTearFrom && t < CT.wakeReal) {
      this.torn = true;
      this.sc = 1 + (WAKE.grow * (t - CT.wakeTearFrom)) / (CT.wakeReal - CT.wakeTearFrom);
      this.cy = CLOWN_OLD.y - WAKE.rise * (t - CT.wakeTearFrom);
    }
    if (t === CT.wakeReal) {
      this.painted = false;
      this.sc = 1 + WAKE.pop;
      screenFlash(WAKE.flash[0], WAKE.flash[1]);
      shake(WAKE.popShake);
      sfx('boom');
      sfx('roar');
      const F = WAKE.confetti;
      for (let i = 0; i < F.n; i++) {
        fxBurst(this.cx + rnd(-F.spread, F.spread), this.cy + rnd(-F.spread, F.spread), CONFETTI[i % CONFETTI.length], F.burst[0], F.burst[1]);
      }
    } else if (t > CT.wakeReal) {
      const k = Math.min(1, (t - CT.wakeReal) / CT.wakeSettle);
      this.sc = 1 + WAKE.pop * (1 - k) * (1 - k);
      this.cx = CLOWN_OLD.x + (CLOWN.hx - CLOWN_OLD.x) * k;
      this.cy += (CT.wakeSettleY - this.cy) / WAKE.settle;
    }
    if (t >= CT.wakeEnd) {
      this.home = false;
      this.painted = false;
      this.torn = true;
      this.balloons = 0;
      this.sc = 1;
      const to = p ? p.x + CT.leapAhead : CT.leapNoPlayerX;
      this.startLeap(clamp(to, this.lo, this.hi));
    }
  }
  startLeap(x) {
    this.lx = this.cx;
    this.ly = this.cy;
    this.hx = x;
    sfx('jump');
    this.set('leap');
  }
  st_leap() {
    const k = Math.min(1, this.t / CT.leap), e = ease3(k), arc = Math.sin(k * Math.PI);
    this.cx = this.lx + (this.hx - this.lx) * e;
    this.cy = this.ly + (CLOWN.hoverY - this.ly) * e - CT.leapArc * arc;
    this.rot = -CT.leapTilt * arc;
    if (this.t >= CT.leap) {
      this.rot = 0;
      this.cd = CT.leapCd;
      this.set('hover');
    }
  }

  // ---- floating ----
  st_hover(p) {
    if (p) {
      this.y = p.y;
      const to = clamp(p.x + CT.hoverAhead * this.hoverSide, this.lo, this.hi);
      this.cx += (to - this.cx) * CT.hoverEase;
    }
    const bob = CLOWN.hoverY + CT.hoverBob * Math.sin(CT.hoverBobRate * sceneT());
    this.cy += (bob - this.cy) * CT.hoverYEase;
    if (this.t % CT.hoverFlip === CT.hoverFlip - 1) this.hoverSide = -this.hoverSide;
    if (this.cd > 0 || !p || p.state === 'dead' || p.state === 'respawn' || p.dead) return;
    this.cycle++;
    if (this.cycle % VOLLEY.every === 0) this.set('balloons');
    else {
      sfx('select');
      this.set('aim');
    }
  }
  st_balloons(p) {
    if (p) this.y = p.y;
    const to = CLOWN.hoverY - VOLLEY.dip + VOLLEY.bob * Math.sin(VOLLEY.rate * this.t);
    this.cy += (to - this.cy) * VOLLEY.ease;
    const t = this.t;
    if (CT.balloonAt.includes(t) || (t === CT.balloonLowAt && this.low)) this.throwBalloon(p);
    if (t >= CT.balloonsLen) {
      this.cd = rint(CT.balloonsCd[0], CT.balloonsCd[1]);
      this.set('hover');
    }
  }
  throwBalloon(p) {
    const y = p ? p.y : this.y;
    const z = Math.max(BALLOON.minZ, y - (this.cy + BALLOON.startAbove));
    WD.ents.push(new Balloon(this.cx + BALLOON.startX, y, z));
    sfx('pop');
  }
  // the slam's target follows the player, within reach of the screen
  follow(p) {
    if (!p) return;
    this.tx = clamp(p.x, this.lo - AIM_MARGIN, this.hi + AIM_MARGIN);
    this.ty = p.y;
  }
  st_aim(p) {
    if (this.t < CT.aimFollow) this.follow(p);
    const tx = clamp(this.tx, this.lo - AIM_MARGIN, this.hi + AIM_MARGIN);
    this.cx += (tx - this.cx) * CT.aimEase;
    this.cy += (CLOWN.aimY - this.cy) * CT.aimEase;
    this.y = this.ty;
    if (this.t === CT.aimFollow) this.turnTo('b', CT.turn);
    if (this.t >= CT.aimLen) this.startDive();
  }

  // ---- the slam ----
  startDive() {
    this.dx0 = this.cx;
    this.dy0 = this.cy;
    this.diveHit = false;
    sfx('slash');
    this.set('dive');
  }
  st_dive(p) {
    const k = Math.min(1, this.t / CT.dive);
    const gy = this.ty - CLOWN.stuck;
    this.y = this.ty;
    this.cx = this.dx0 + (this.tx - this.dx0) * k;
    this.cy = this.dy0 + (gy - this.dy0) * k * k;
    this.rot += CT.diveSpin;
    this.contact(p, CT.diveDmg);
    if (this.t >= CT.dive) {
      this.cx = this.tx;
      this.cy = gy;
      this.rot = 0;
      this.impact(p);
      this.set('stuck');
    }
  }
  // the head against the player's body, a segment above the feet
  contact(p, dmg) {
    if (this.diveHit || !p || p.invul > 0 || p.state === 'dead' || p.dead) return;
    if (Math.abs(p.y - this.y) > CONTACT.depth) return;
    const feet = p.y - p.z;
    const ny = clamp(this.cy, feet - CONTACT.top, feet - CONTACT.bottom);
    if (Math.hypot(this.cx - p.x, this.cy - ny) >= CONTACT.reach) return;
    this.diveHit = true;
    p.takeHit({ dmg, kb: CONTACT.kb, knock: true, dir: sign(p.x - this.cx) }, this);
  }
  impact(p) {
    shake(IMPACT.shake);
    sfx('heavy');
    sfx('boom');
    fxDust(this.tx, this.ty, IMPACT.dust);
    const B = IMPACT.debris;
    for (let i = 0; i < B.n; i++) {
      WD.parts.push({
        x: this.tx + rnd(-B.dx, B.dx), y: this.ty - rnd(0, B.up), vx: rnd(-B.vx, B.vx), vy: rnd(B.vy[0], B.vy[1]), g: B.g,
        life: rint(B.life[0], B.life[1]), c: IMPACT_COLOURS[i % IMPACT_COLOURS.length], s: B.size,
      });
    }
    if (!p || this.diveHit || p.state === 'dead' || p.dead) return;
    if (Math.abs(p.x - this.tx) < IMPACT.side && Math.abs(p.y - this.ty) < IMPACT.depth && p.z < IMPACT.height) {
      this.diveHit = true;
      p.takeHit({ dmg: IMPACT.dmg, kb: IMPACT.kb, knock: true, dir: sign(p.x - this.tx) }, this);
    }
  }
  st_stuck() {
    this.y = this.ty;
    this.rot = Math.sin(WOBBLE.rate * this.t) * (this.t < CT.stuckWobbleFast ? WOBBLE.fast : WOBBLE.slow);
    if (this.low && !this.chain && this.t === CT.stuckChainAt) {
      this.chain = 1;
      this.py0 = this.cy;
      this.set('hop');
      return;
    }
    if (this.t >= (this.low ? CT.stuckLowLen : CT.stuckLen)) {
      this.chain = 0;
      this.py0 = this.cy;
      sfx('jump');
      this.set('pop');
    }
  }
  st_hop(p) {
    const k = Math.min(1, this.t / CT.hop);
    if (this.t === 1) sfx('jump');
    this.cy = this.py0 - CT.hopRise * Math.sin((k * Math.PI) / 2);
    this.rot += CT.hopSpin;
    if (this.t < CT.hopFollow) this.follow(p);
    this.cx += (this.tx - this.cx) * CT.hopEase;
    this.y = this.ty;
    if (this.t >= CT.hop) this.startDive();
  }
  st_pop() {
    const k = Math.min(1, this.t / CT.pop);
    this.cy = this.py0 + (CLOWN.hoverY - this.py0) * (1 - Math.pow(1 - k, 3));
    this.rot = 0;
    if (this.t === CT.popTurnAt) this.turnTo('f', CT.turn);
    if (this.t >= CT.pop) {
      this.cd = rint(CT.popCd[0], CT.popCd[1]);
      this.set('hover');
    }
  }

  // ---- being hit ----
  takeHit(box, src) {
    if (this.dead) return;
    const dir = box.dir === 1 || box.dir === -1 ? box.dir : 1;
    if (!HURTABLE.includes(this.state)) {
      fxSpark(this.cx - GLANCE.back * dir, this.cy + rnd(GLANCE.dy[0], GLANCE.dy[1]), false);
      sfx('hit');
      return;
    }
    const dmg = box.dmg * (src && src.team === 'player' ? diffRow().pdmg : 1) * (this.state === 'stuck' ? STUCK_MUL : FLOAT_MUL);
    if (src && src.team === 'player') this.struckBy = src;
    bookHit(this, dmg, CLOWN_HIT, src);
    const H = CLOWN_HIT;
    fxSpark(this.cx - H.back * dir, this.cy + rnd(H.dy[0], H.dy[1]), !!box.knock);
    fxBurst(this.cx, this.cy + H.puffDown, HIT_PUFF[Math.floor(Math.random() * HIT_PUFF.length)], H.puff[0], H.puff[1]);
    sfx(box.knock ? 'heavy' : 'hit');
    if (this.hp <= 0) this.die();
  }
  // it never flinches, and a player dropping back in does not push it
  onHurt() {}
  knockAway() {}
  die() {
    if (this.dead) return;
    this.dead = true;
    this.hp = 0;
    this.turn = null;
    this.xs = 1;
    this.set('die');
    addScore(this.def.score || 0, this.struckBy);
    sfx('roar');
    rumble('boss');
    this.say(DIE.line, CT.sayDie);
    for (const e of WD.ents) if (e instanceof Balloon) e.pop();
  }
  st_die() {
    const t = this.t;
    if (t < CT.dieSwell) {
      this.sc = 1 + (DIE.swell * t) / CT.dieSwell;
      this.rot = DIE.wobble * Math.sin(DIE.wobbleRate * t);
      if (t % DIE.flashEvery === 0) this.flash = DIE.flash;
      if (t % DIE.gruntEvery === 0) sfx('hit');
      return;
    }
    if (t === CT.dieSwell) {
      sfx('boom');
      sfx('pop');
      screenFlash(DIE.burstFlash[0], DIE.burstFlash[1]);
      shake(DIE.shake);
      const F = DIE.confetti;
      for (let i = 0; i < F.n; i++) {
        fxBurst(this.cx + rnd(-F.spread, F.spread), this.cy + rnd(-F.spread, F.spread), CONFETTI[i % CONFETTI.length], F.burst[0], F.burst[1]);
      }
      this.dvx = rnd(DIE.kick.vx[0], DIE.kick.vx[1]);
      this.dvy = rnd(DIE.kick.vy[0], DIE.kick.vy[1]);
      return;
    }
    const k = (t - CT.dieSwell) / CT.dieFlight;
    this.sc = Math.max(0, DIE.size * (1 - k));
    this.rot += DIE.spin;
    if (t % CT.dieTurn === 0) {
      const a = rnd(0, TAU), v = rnd(DIE.speed[0], DIE.speed[1]);
      this.dvx = Math.cos(a) * v;
      this.dvy = Math.sin(a) * v;
    }
    this.cx += this.dvx;
    this.cy += this.dvy;
    const x0 = WD.camX + DIE_BOX.x0, x1 = WD.camX + DIE_BOX.x1;
    if (this.cx < x0 || this.cx > x1) {
      this.cx = clamp(this.cx, x0, x1);
      this.dvx = -this.dvx;
    }
    if (this.cy < DIE_BOX.y0 || this.cy > DIE_BOX.y1) {
      this.cy = clamp(this.cy, DIE_BOX.y0, DIE_BOX.y1);
      this.dvy = -this.dvy;
    }
    if (t % CT.diePuff === 0) {
      const P = DIE.puff;
      WD.parts.push({ x: this.cx - P.back * this.dvx, y: this.cy - P.back * this.dvy, vx: 0, vy: 0, g: 0, life: P.life, c: TRAIL, s: P.size });
    }
    if (t % CT.dieZap === 0) sfx('zap');
    if (t >= CT.die) {
      for (const [c, n, v] of DIE.end) fxBurst(this.cx, this.cy, c, n, v);
      sfx('pop');
      this.gone = true;
      this.sc = 0;
      this.set('gone');
    }
  }

  draw(ctx, view) {
    drawClown(ctx, view, this);
  }
}

registerKind('clownboss', (type, x, y) => new Clown(type, x, y));
