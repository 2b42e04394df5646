// Zombies walk in on the player and lunge; the zombie boss also charges across the screen.
import { W, rint, rnd } from '../core/frame.js';
import { WD, sceneT } from '../core/state.js';
import { sprH } from '../gfx/sprites.js';
import { reachSpan, sfx } from '../core/kit.js';
import { registerKind } from '../actors/kinds.js';
import { drawBubble, fxDust, shake } from '../actors/actors.js';
import { drawStars } from '../things/items.js';
import { COIN, FOE, ZOMBIE } from './tables.js';
import { Enemy } from './enemy.js';

const ZW = ZOMBIE.walkPoses;
export class Zombie extends Enemy {
  static STATES = Object.freeze(['wind', 'lunge', 'cwind', 'charge', 'dizzy', 'recover']);
  constructor(type, x, y) {
    super(type, x, y);
    this.solid = true;
    this.hh = ZOMBIE.hh;
    this.h = ZOMBIE.h;
    this.pfx = (this.def.base || type) + (this.variant ? '_' + this.variant : '') + '_';
    this.chargeCd = ZOMBIE.charge.cd0;
    this.called = false;
    this.pair = 0;
  }
  update() {
    this.common();
    this.callHelp(ZOMBIE.help);
    this.act();
  }
  st_enter(p) { this.st_chase(p); }
  st_chase(p) {
    this.faceP();
    const m = this.mul;
    const spd = (this.def.spd || 1) * (this.variant === 'clown' ? ZOMBIE.clownSpeed : 1) * (this.state === 'enter' ? ZOMBIE.enterSpeed : 1);
    this.moveTo(this.pickX(p, (ZOMBIE.keep + this.slot) * m), p.y + this.yOff, spd);
    const E = ZOMBIE.embers;
    if (this.variant === 'burnt' && this.t % E.every === 0) {
      WD.parts.push({
        x: this.x + rnd(-E.dx, E.dx), y: this.y - rnd(E.up[0], E.up[1]), vx: rnd(E.vx[0], E.vx[1]), vy: rnd(E.vy[0], E.vy[1]), g: 0,
        life: rint(E.life[0], E.life[1]), c: Math.random() < COIN ? E.colours[0] : E.colours[1], s: E.size,
      });
    }
    if (this.state === 'enter' && this.onScreen(ZOMBIE.enterMargin)) this.set('chase');
    this.separate();
    this.stepWalk(ZOMBIE.walkEvery);
    const gx = Math.abs(p.x - this.x), gy = Math.abs(p.y - this.y);
    const C = ZOMBIE.charge;
    if (this.boss) {
      this.chargeCd--;
      // knocked past the edge it walks back (pickX is on screen) before it winds up
      if (!this.onScreen(FOE.bossView)) return;
      if (this.chargeCd <= 0 && gy < C.dy && p.state !== 'dead') {
        sfx('roar');
        this.say(C.line, C.lineSteps);
        this.chargeCd = rint(C.cd[0], C.cd[1]);
        this.set('cwind');
        this.vx = this.vy = 0;
        return;
      }
    }
    if (gx < ZOMBIE.near.x * m && gy < ZOMBIE.near.y && this.cd <= 0 && p.state !== 'dead') {
      this.pair = 0;
      this.set('wind');
      this.vx = this.vy = 0;
    }
  }
  st_wind() {
    this.vx = this.vy = 0;
    if (this.t >= (this.boss ? ZOMBIE.bossWind : ZOMBIE.wind)) this.set('lunge');
  }
  st_lunge() {
    const L = ZOMBIE.lunge;
    const k = this.boss ? L.boss : 1;
    this.vx = this.face * (this.t < L.fast ? L.speed : L.slow) * k;
    this.vy = 0;
    if (this.t > L.from && this.t < L.to) {
      const [x0, x1] = reachSpan(this, 0, L.reach * this.mul);
      this.hitPlayer({ x0, x1, y: this.y, dy: L.dy, z0: 0, z1: L.z1, dmg: this.def.dmg, kb: L.kb, stun: L.stun, knock: this.boss && this.pair === 1 });
    }
    if (this.t >= L.end) {
      if (this.boss && this.pair === 0) {
        this.pair = 1;
        this.set('wind');
      } else {
        this.pair = 0;
        this.set('recover');
      }
    }
  }
  st_recover() {
    const R = ZOMBIE.recover;
    this.vx *= R.drag;
    this.vy = 0;
    if (this.t >= R.steps) {
      this.cd = rint(R.cd[0], R.cd[1]) * (this.boss ? R.boss : 1);
      this.set('chase');
    }
  }
  st_cwind() {
    const C = ZOMBIE.charge;
    this.vx = this.vy = 0;
    this.faceP();
    if (this.t % C.flashEvery < C.flashFor) this.flash = C.flash;
    shake(C.windShake);
    if (this.t >= C.wind) this.set('charge');
  }
  st_charge() {
    const C = ZOMBIE.charge;
    this.vx = this.face * C.speed;
    this.vy = 0;
    this.hitPlayer({ x0: this.x - C.half, x1: this.x + C.half, y: this.y, dy: C.boxDy, z0: 0, z1: C.z1, dmg: C.dmg, kb: C.kb, knock: true });
    this.stepWalk(ZOMBIE.walkEvery, C.walkFaster);
    const edge = this.face > 0 ? this.x + this.vx >= WD.camX + W - C.edge : this.x + this.vx <= WD.camX + C.edge;
    if (edge || this.t > C.longest) {
      this.set('dizzy');
      shake(C.shake);
      sfx('heavy');
      fxDust(this.x, this.y, C.dust);
    }
  }
  st_dizzy() {
    this.vx *= ZOMBIE.dizzy.drag;
    this.vy = 0;
    if (this.t >= ZOMBIE.dizzy.steps) this.set('chase');
  }
  pose() {
    const s = this.state;
    if (s === 'wind' || s === 'lunge' || s === 'cwind') return 'walk2';
    return 'walk' + ZW[this.anim];
  }
  draw(ctx, view) {
    const d = view.at(this);
    const fname = this.pfx + this.pose();
    const flip = this.face < 0;
    // the charge wind-up flickers with short flashes that the usual hit-flash threshold would hide
    const whiteFrom = this.state === 'cwind' ? 0 : ZOMBIE.whiteFrom;
    if (!this.drawBody(ctx, d, fname, flip, this.mul, whiteFrom, this.pfx + 'walk0', true)) return;
    if (this.state === 'dizzy') drawStars(ctx, d.sx, d.y - d.z - sprH(fname, this.mul) - ZOMBIE.dizzy.starsUp, sceneT());
    drawBubble(ctx, this, d);
  }
}

registerKind('zombie', (type, x, y) => new Zombie(type, x, y));
