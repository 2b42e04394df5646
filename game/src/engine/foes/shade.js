// Shades hover, cast orbs and fade from place to place; the gravedigger casts three at once and swipes.
import { clamp, rint, rnd } from '../core/frame.js';
import { WD } from '../core/state.js';
import { spr } from '../gfx/sprites.js';
import { clampY, sfx } from '../core/kit.js';
import { registerKind } from '../actors/kinds.js';
import { drawBubble, fxBurst, shadow, shake } from '../actors/actors.js';
import { Orb } from '../things/projectiles.js';
import { COIN, FOE, SHADE } from './tables.js';
import { Enemy } from './enemy.js';

export class Shade extends Enemy {
  static STATES = Object.freeze(['cast', 'swipe', 'fadeout', 'fadein']);
  constructor(type, x, y) {
    super(type, x, y);
    this.solid = true;
    this.canKnock = false;
    this.hh = SHADE.hh;
    this.h = SHADE.h;
    this.teleCd = rint(SHADE.tele0[0], SHADE.tele0[1]);
    this.bob = rnd(SHADE.bob[0], SHADE.bob[1]);
    this.alpha = 1;
    this.superArmor = this.boss;
    this.called = false;
    this.pfx = this.variant ? 'shade_' + this.variant : 'shade';
  }
  update() {
    this.common();
    const o = SHADE.hover;
    this.z = o.z + o.amp * Math.sin((this.t + o.phase * this.bob) / o.period);
    this.callHelp(SHADE.help);
    this.act();
  }
  st_enter(p) { this.st_chase(p); }
  st_chase(p) {
    this.faceP();
    this.moveTo(this.pickX(p, this.boss ? SHADE.bossKeep : SHADE.keep + this.slot), p.y + SHADE.depthShare * this.yOff, this.def.spd || 1);
    if (this.state === 'enter' && this.onScreen(SHADE.enterMargin)) this.set('chase');
    this.separate();
    this.teleCd--;
    if (this.state !== 'chase') return;
    const gx = Math.abs(p.x - this.x), gy = Math.abs(p.y - this.y);
    const C = SHADE.cast;
    // the boss casts only once back in view (it still fades from off screen)
    const inView = !this.boss || this.onScreen(FOE.bossView);
    if (this.cd <= 0 && gy < (this.boss ? C.bossDy : C.dy) && gx > C.near && gx < C.far && inView) {
      this.set('cast');
      this.vx = this.vy = 0;
      return;
    }
    if (this.teleCd <= 0) {
      this.teleCd = this.boss ? rint(SHADE.bossTele[0], SHADE.bossTele[1]) : rint(SHADE.tele[0], SHADE.tele[1]);
      this.set('fadeout');
      this.vx = this.vy = 0;
    }
  }
  st_cast() {
    this.vx = this.vy = 0;
    const C = SHADE.cast;
    const shot = this.boss ? C.bossShot : C.shot;
    if (this.t === 1) sfx('orb');
    if (this.t === shot) {
      if (this.boss) {
        const B = SHADE.bossOrbs;
        for (const off of B.rows) WD.ents.push(new Orb(this.x + B.ahead * this.mul * this.face, this.y + off, this.face, B.dmg, null));
      } else {
        const dmg = (this.def.dmg || 0) + (this.variant === 'fire' ? SHADE.orb.fireDmg : 0);
        WD.ents.push(new Orb(this.x + SHADE.orb.ahead * this.face, this.y, this.face, dmg, this.variant));
      }
    }
    if (this.t >= shot + C.end) {
      this.cd = this.boss ? rint(C.bossCd[0], C.bossCd[1]) : rint(C.cd[0], C.cd[1]);
      this.set('chase');
    }
  }
  st_fadeout(p) {
    this.vx = this.vy = 0;
    this.hittable = false;
    this.alpha = clamp(1 - this.t / SHADE.fade, 0, 1);
    if (this.t === 1) sfx('tele');
    if (this.t >= SHADE.fade) {
      const side = Math.random() < COIN ? -1 : 1;
      this.x = clamp(p.x + side * rnd(SHADE.teleDist[0], SHADE.teleDist[1]), WD.camX + SHADE.teleLane[0], WD.camX + SHADE.teleLane[1]);
      this.y = clampY(this.x, p.y + rnd(SHADE.teleDy[0], SHADE.teleDy[1]));
      this.set('fadein');
      this.alpha = 0;
    }
  }
  st_fadein() {
    this.vx = this.vy = 0;
    this.alpha = clamp(this.t / SHADE.fade, 0, 1);
    if (this.t >= SHADE.fade) {
      this.showUp();
      this.set(this.boss ? 'swipe' : 'chase');
    }
  }
  st_swipe() {
    const S = SHADE.swipe;
    this.faceP();
    this.vy = 0;
    if (this.t > S.from && this.t < S.to) {
      this.vx = this.face * S.speed;
      this.hitPlayer({ x0: this.x - S.half, x1: this.x + S.half, y: this.y, dy: S.dy, z0: 0, z1: S.z1, dmg: S.dmg, kb: S.kb, knock: true });
    } else this.vx = 0;
    if (this.t >= S.end) this.set('chase');
  }
  st_hurt() {
    this.stagger(SHADE.hurt.drag, 'chase');
  }
  st_dead() {
    this.vx *= SHADE.dead.drag;
    this.vy = 0;
    if (this.t >= SHADE.dead.stay) this.remove = true;
  }
  onHurt(dir, box) {
    const h = SHADE.hurt;
    this.set('hurt');
    this.stun = box.knock ? h.knockStun : h.stun;
    this.vx = (box.knock ? h.knockVx : h.vx) * dir;
    this.flash = h.flash;
    this.showUp();
  }
  knockAway(dir) {
    if (this.dead) return;
    this.set('hurt');
    this.stun = SHADE.knockAway.stun;
    this.vx = SHADE.knockAway.vx * dir;
    // knocked out of a fade: as after any blow, it can be seen and hit again
    this.showUp();
  }
  die(dir, box) {
    super.die(dir, box);
    this.vz = 0;
    this.alpha = 1;
    sfx('tele');
    if (this.boss) {
      const D = SHADE.dead;
      shake(D.shake);
      fxBurst(this.x, this.y - D.burstUp, D.burst[0], D.burst[1], D.burst[2]);
    }
  }
  pose() {
    switch (this.state) {
      case 'cast': return this.t < SHADE.castPose ? 'hurt1' : 'hurt0';
      case 'hurt': return 'hurt1';
      case 'dead': return 'die' + Math.min(SHADE.lastDiePose, Math.floor(this.t / SHADE.diePose));
      default: return 'idle';
    }
  }
  draw(ctx, view) {
    const d = view.at(this);
    const flip = this.face > 0;
    const fname = this.pfx + '_' + this.pose();
    const S = SHADE.swipe;
    shadow(ctx, this, d, SHADE.shadow, this.pfx + '_idle', flip);
    const live = this.state === 'swipe' && this.t > S.from && this.t < S.to;
    spr(ctx, fname, d.sx, d.y - d.z, {
      flip, mul: this.mul, alpha: this.alpha, flash: this.flash > SHADE.whiteFrom,
      rot: live ? S.tilt * this.face : 0, tint: this.boss ? SHADE.bossTint : undefined,
    });
    drawBubble(ctx, this, d);
  }
}

registerKind('shade', (type, x, y) => new Shade(type, x, y));
