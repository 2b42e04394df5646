// Projectiles: orbs, bullets and the player's thrown blades.
import { W, ctx, rnd } from './frame.js';
import { G, WD } from './state.js';
import { spr } from './sprites.js';
import { sfx } from './world.js';
import { Actor, DEFAULT_HH, ellipse, fxBurst, fxSpark, fxText, setHitstop } from './actors.js';
import { GUN_Z } from './enemies.js';

function dodged(shot, p) {
  if (shot.dodgedOnce) return;
  shot.dodgedOnce = true;
  fxText(p.x, p.y - 150, 'DODGE', '#7ee08a');
  G.score += 25;
}
const offScreen = (x, m) => x < WD.camX - m || x > WD.camX + W + m;

export class Orb extends Actor {
  constructor(x, y, dir, dmg, variant) {
    super(x, y);
    this.team = 'enemy';
    this.isProj = true;
    this.dir = dir;
    this.face = dir;
    this.dmg = dmg;
    this.variant = variant || null;
    this.z = 92;
    this.w = 20;
    this.hh = 60;
    this.speed = variant === 'fire' ? 5.6 : 4.6;
    this.state = 'fly';
  }
  update() {
    this.t++;
    this.x += this.dir * this.speed;
    const p = WD.player;
    if (p && Math.abs(p.x - this.x) < 30 && Math.abs(p.y - this.y) < 16 && p.z < 90) {
      if (p.ducking) dodged(this, p);
      else {
        p.takeHit({ dmg: this.dmg, kb: 4, stun: 18, dir: this.dir }, this);
        this.remove = true;
        fxBurst(this.x, this.y - this.z, '#4350a3', 8, 4);
        return;
      }
    }
    if (offScreen(this.x, 80)) this.remove = true;
  }
  takeHit() {
    if (this.remove) return;
    this.remove = true;
    fxBurst(this.x, this.y - this.z, '#4350a3', 10, 4);
    sfx('pop');
    G.score += 15;
  }
  draw() {
    ctx.fillStyle = 'rgba(0,0,0,.25)';
    ellipse(this.sx, this.y, 16, 5);
    ctx.fill();
    const pic = this.variant === 'fire' ? 'orb_fire' : this.variant === 'fun' ? 'orb_fun' : 'orb';
    spr(pic, this.sx, this.y - this.z, { rot: 0.25 * this.t * this.dir });
  }
}

export class Bullet extends Actor {
  constructor(x, y, dir, dmg) {
    super(x, y);
    this.team = 'enemy';
    this.hittable = false;
    this.dir = dir;
    this.face = dir;
    this.dmg = dmg;
    this.z = GUN_Z;
    this.state = 'fly';
  }
  update() {
    this.t++;
    this.x += 10 * this.dir;
    const p = WD.player;
    if (p && Math.abs(p.x - this.x) < 24 && Math.abs(p.y - this.y) < 14 && p.z < 130) {
      if (p.ducking) dodged(this, p);
      else {
        p.takeHit({ dmg: this.dmg, kb: 3, stun: 14, dir: this.dir }, this);
        this.remove = true;
        return;
      }
    }
    if (offScreen(this.x, 60)) this.remove = true;
  }
  draw() {
    const px = this.x - WD.camX, py = this.y - GUN_Z;
    ctx.fillStyle = '#ffe070';
    ctx.fillRect(px - 8, py - 2, 16, 4);
    ctx.fillStyle = 'rgba(255,200,80,.35)';
    ctx.fillRect(px - 28 * this.dir - 8, py - 1, 24, 2);
    if (this.t <= 3) {
      ctx.fillStyle = '#fff';
      ctx.fillRect(px - 12, py - 10, 24, 20);
    }
  }
}

export class PBlade extends Actor {
  constructor(x, y, z, dir) {
    super(x, y);
    this.team = 'pproj';
    this.hittable = false;
    this.z = z;
    this.dir = dir;
    this.face = dir;
    this.state = 'fly';
  }
  update() {
    this.t++;
    this.x += 15 * this.dir;
    if (this.t % 2 === 0) {
      WD.parts.push({
        x: this.x - 10 * this.dir, y: this.y - this.z + rnd(-3, 3), vx: -0.6 * this.dir, vy: 0, g: 0, life: 8,
        c: Math.random() < 0.5 ? 'rgba(179,142,219,0.8)' : 'rgba(240,240,255,0.7)', s: 4,
      });
    }
    for (const e of WD.ents) {
      if (e.team !== 'enemy' || e.dead || e.remove || !e.hittable || e.invul > 0) continue;
      const m = e.mul || 1;
      if (Math.abs(e.y - this.y) > 24 + (e.depth || 0)) continue;
      if (Math.abs(e.x - this.x) > (e.w != null ? e.w : 20) * m + 16) continue;
      const hh = e.hh != null ? e.hh : DEFAULT_HH;
      if (this.z < e.z - 12 || this.z > e.z + hh * m + 12) continue;
      e.takeHit({ dmg: 14, kb: 3.5, stun: 18, dir: this.dir, blade: true }, WD.player);
      this.remove = true;
      fxSpark(this.x, this.y - this.z, false);
      sfx('blade');
      setHitstop(2);
      return;
    }
    if (offScreen(this.x, 60)) this.remove = true;
  }
  draw() {
    ctx.fillStyle = 'rgba(0,0,0,.25)';
    ellipse(this.sx, this.y, 10, 3);
    ctx.fill();
    drawBlade(this.sx, this.y - this.z, 0.7 * this.t * this.dir, 1.6);
  }
}

// 12 x 7 art pixels at 2 px: outline, face, shading, the slot, a purple mark at (4, 1)
const BLADE_ROWS = ['.oooooooooo.', 'offfppfffsso', 'offffffffsso', 'off......fso', 'offffffffsso', 'osssssssssso', '.oooooooooo.'];
const BLADE_PAL = { o: '#1b1424', f: '#eef0f6', s: '#9aa1b4', p: '#b38edb' };
export const bladeImage = (() => {
  const c = document.createElement('canvas');
  c.width = 24;
  c.height = 14;
  const g = c.getContext('2d');
  BLADE_ROWS.forEach((row, y) => {
    for (let x = 0; x < row.length; x++) {
      const col = BLADE_PAL[row[x]];
      if (!col) continue;
      g.fillStyle = col;
      g.fillRect(x * 2, y * 2, 2, 2);
    }
  });
  return c;
})();

export function drawBlade(x, y, rot, sc) {
  const s = sc || 1;
  ctx.save();
  ctx.translate(Math.round(x), Math.round(y));
  if (rot) ctx.rotate(rot);
  if (s !== 1) ctx.scale(s, s);
  ctx.drawImage(bladeImage, -12, -7);
  ctx.restore();
}
