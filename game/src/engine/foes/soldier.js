// Soldiers keep their distance and shoot along the floor; close up they strike with the rifle butt.
import { clamp, rint } from '../core/frame.js';
import { WD } from '../core/state.js';
import { sfx } from '../core/kit.js';
import { registerKind } from '../actors/kinds.js';
import { drawBubble, fxSpark } from '../actors/actors.js';
import { Bullet, GUN_Z } from '../things/projectiles.js';
import { SOLDIER } from './tables.js';
import { Enemy } from './enemy.js';

export class Soldier extends Enemy {
  static STATES = Object.freeze(['aim', 'shoot', 'butt']);
  constructor(type, x, y) {
    super(type, x, y);
    this.solid = true;
    this.hh = SOLDIER.hh;
    this.h = SOLDIER.h;
    this.cd2 = 0;
    this.pfx = (this.def.sprite || 'sold') + '_';
  }
  update() {
    this.common();
    if (this.cd2 > 0) this.cd2--;
    this.act();
  }
  st_enter(p) { this.st_chase(p); }
  st_chase(p) {
    this.faceP();
    this.moveTo(this.pickX(p, SOLDIER.keep + SOLDIER.slotShare * this.slot), p.y + SOLDIER.depthShare * this.yOff, this.def.spd || 1);
    if (this.state === 'enter' && this.onScreen(SOLDIER.enterMargin)) this.set('chase');
    this.separate();
    if (Math.hypot(this.vx, this.vy) > SOLDIER.moving) this.stepWalk(SOLDIER.walkEvery);
    const gx = Math.abs(p.x - this.x), gy = Math.abs(p.y - this.y);
    if (gx < SOLDIER.butt.x && gy < SOLDIER.butt.y && this.cd2 <= 0) {
      this.set('butt');
      this.vx = this.vy = 0;
      return;
    }
    const A = SOLDIER.aim;
    if (this.state === 'chase' && this.cd <= 0 && gy < A.dy && gx > A.near && gx < A.far && this.onScreen(A.margin)) {
      this.set('aim');
      this.vx = this.vy = 0;
    }
  }
  st_aim() {
    this.vx = this.vy = 0;
    this.faceP();
    if (this.t >= (this.def.aim || SOLDIER.aim.steps)) this.set('shoot');
  }
  st_shoot() {
    const S = SOLDIER.shoot;
    const burst = this.def.burst || S.burst;
    this.vx *= S.drag;
    this.vy = 0;
    if ((this.t - 1) % S.every === 0 && (this.t - 1) / S.every < burst) {
      sfx('shoot');
      WD.ents.push(new Bullet(this.x + S.gun * this.face, this.y, this.face, this.def.dmg));
      this.vx = -S.recoil * this.face;
      fxSpark(this.x + S.spark * this.face, this.y - GUN_Z, false);
    }
    if (this.t >= S.end + S.every * burst) {
      this.cd = rint(S.cd[0], S.cd[1]);
      this.set('chase');
    }
  }
  st_butt() {
    const B = SOLDIER.butt;
    this.vy = 0;
    if (this.t > B.from && this.t < B.to) {
      this.vx = this.face * B.speed;
      this.hitPlayer({ x0: this.x - B.half, x1: this.x + B.half, y: this.y, dy: B.dy, z0: B.z0, z1: B.z1, dmg: B.dmg, kb: B.kb, stun: B.stun });
    } else this.vx = 0;
    if (this.t >= B.end) {
      this.cd2 = B.cd;
      this.set('chase');
    }
  }
  pose() {
    const s = this.state;
    const B = SOLDIER.butt, S = SOLDIER.shoot;
    if (s === 'aim' || s === 'hurt') return 'idle';
    if (s === 'shoot') return (this.t - 1) % S.every < S.pose && this.t >= 1 ? 'shoot' : 'idle';
    if (s === 'butt') return this.t > B.from && this.t < B.to ? 'walk1' : 'idle';
    return ['walk0', 'idle', 'walk1', 'idle'][this.anim];
  }
  draw(ctx, view) {
    const d = view.at(this);
    const fname = this.pfx + this.pose();
    const flip = this.face < 0;
    if (!this.drawBody(ctx, d, fname, flip, 1, SOLDIER.whiteFrom, fname, false)) return;
    if (this.state === 'aim') {
      // the aiming line, from the muzzle along the floor
      const L = SOLDIER.laser;
      ctx.save();
      ctx.globalAlpha = clamp(L.alpha + L.pulse * Math.sin(L.rate * this.t), 0, 1);
      ctx.fillStyle = L.colour;
      const bx = d.sx + SOLDIER.shoot.spark * this.face, by = d.y - GUN_Z;
      ctx.fillRect(this.face > 0 ? bx : bx - L.len, by - L.h / 2, L.len, L.h);
      ctx.restore();
    }
    drawBubble(ctx, this, d);
  }
}

registerKind('soldier', (type, x, y) => new Soldier(type, x, y));
