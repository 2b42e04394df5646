// Projectiles: orbs, bullets and the player's thrown blades.
import { W, rnd } from '../core/frame.js';
import { WD } from '../core/state.js';
import { spr } from '../gfx/sprites.js';
import { newCanvas, paintRows } from '../gfx/pixels.js';
import { heroes, sfx } from '../core/kit.js';
import { Actor, DEFAULT_HH, floorEllipse, fxBurst, fxSpark, fxText, hitPoints, setHitstop } from '../actors/actors.js';

export const GUN_Z = 88;   // a soldier's gun barrel above his feet: where bullets fly
const SHADE_COLOUR = 'rgba(0,0,0,.25)';   // the floor shadow under an orb or a blade

// A ducking player lets a shot pass over him once: a DODGE text above him and a few points.
const DODGE = { up: 150, points: 25, colour: '#7ee08a' };

// The shade's orb: flies straight at `speed` (`fire` orbs faster); touches the player within
// reach x / depth y below `under` height; a blow pops it for points.
export const ORB = {
  z: 92, w: 20, hh: 60, speed: 4.6, fireSpeed: 5.6,
  reach: 30, depth: 16, under: 90, hit: { kb: 4, stun: 18 },
  out: 80, colour: '#4350a3', burst: [8, 4], popBurst: [10, 4], popPoints: 15,
  shade: [16, 5], spin: 0.25,
};

// The soldier's bullet: fast, cannot be struck, a muzzle flash for its first steps.
export const BULLET = {
  speed: 10, reach: 24, depth: 14, under: 130, hit: { kb: 3, stun: 14 }, out: 60,
  body: [16, 4], trail: { back: 28, len: 24, h: 2 }, muzzle: { steps: 3, w: 24, h: 20 },
};

// The player's thrown blade: a trail every other step, the first enemy in reach takes the blow.
export const BLADE = {
  speed: 15, trailEvery: 2, trailBack: 10, trailJitter: 3, trailVx: 0.6, trailLife: 8, trailSize: 4,
  trailColours: ['rgba(179,142,219,0.8)', 'rgba(240,240,255,0.7)'], trailMix: 0.5,
  depth: 24, reachW: 20, reach: 16, zPad: 12, hit: { dmg: 14, kb: 3.5, stun: 18 }, hitstop: 2, out: 60,
  shade: [10, 3], spin: 0.7, scale: 1.6,
};
// The blade's picture: 12 x 7 art pixels at 2 px: outline, face, shading, the slot, a purple mark at (4, 1)
const BLADE_ROWS = ['.oooooooooo.', 'offfppfffsso', 'offffffffsso', 'off......fso', 'offffffffsso', 'osssssssssso', '.oooooooooo.'];
const BLADE_PAL = { o: '#1b1424', f: '#eef0f6', s: '#9aa1b4', p: '#b38edb' };
const BLADE_PX = 2;

function dodged(shot, p) {
  if (shot.dodgedOnce) return;
  shot.dodgedOnce = true;
  fxText(p.x, p.y - DODGE.up, 'DODGE', DODGE.colour);
  hitPoints(DODGE.points, p);
}
// The first hero a shot reaches (reach, depth, under: how near it must be and below what height).
function heroReached(shot, reach, depth, under) {
  return heroes().find((p) => Math.abs(p.x - shot.x) < reach && Math.abs(p.y - shot.y) < depth && p.z < under);
}
const offScreen = (x, m) => x < WD.camX - m || x > WD.camX + W + m;

export class Orb extends Actor {
  static STATES = Object.freeze(['fly']);
  constructor(x, y, dir, dmg, variant) {
    super(x, y);
    this.team = 'enemy';
    this.isProj = true;
    this.dir = dir;
    this.face = dir;
    this.dmg = dmg;
    this.variant = variant || null;
    this.z = ORB.z;
    this.w = ORB.w;
    this.hh = ORB.hh;
    this.speed = variant === 'fire' ? ORB.fireSpeed : ORB.speed;
    this.state = 'fly';
  }
  update() {
    this.t++;
    this.x += this.dir * this.speed;
    const p = heroReached(this, ORB.reach, ORB.depth, ORB.under);
    if (p) {
      if (p.ducking) dodged(this, p);
      else {
        p.takeHit({ dmg: this.dmg, kb: ORB.hit.kb, stun: ORB.hit.stun, dir: this.dir }, this);
        this.remove = true;
        fxBurst(this.x, this.y - this.z, ORB.colour, ORB.burst[0], ORB.burst[1]);
        return;
      }
    }
    if (offScreen(this.x, ORB.out)) this.remove = true;
  }
  takeHit(box, src) {
    if (this.remove) return;
    this.remove = true;
    fxBurst(this.x, this.y - this.z, ORB.colour, ORB.popBurst[0], ORB.popBurst[1]);
    sfx('pop');
    hitPoints(ORB.popPoints, src);
  }
  draw(ctx, view) {
    const d = view.at(this);
    floorEllipse(ctx, d.sx, d.y, ORB.shade[0], ORB.shade[1], SHADE_COLOUR);
    const pic = this.variant === 'fire' ? 'orb_fire' : this.variant === 'fun' ? 'orb_fun' : 'orb';
    spr(ctx, pic, d.sx, d.y - d.z, { rot: ORB.spin * this.t * this.dir });
  }
}

export class Bullet extends Actor {
  static STATES = Object.freeze(['fly']);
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
    this.x += BULLET.speed * this.dir;
    const p = heroReached(this, BULLET.reach, BULLET.depth, BULLET.under);
    if (p) {
      if (p.ducking) dodged(this, p);
      else {
        p.takeHit({ dmg: this.dmg, kb: BULLET.hit.kb, stun: BULLET.hit.stun, dir: this.dir }, this);
        this.remove = true;
        return;
      }
    }
    if (offScreen(this.x, BULLET.out)) this.remove = true;
  }
  draw(ctx, view) {
    const px = view.sx(this), py = view.y(this) - GUN_Z;
    const [bw, bh] = BULLET.body, tr = BULLET.trail, mz = BULLET.muzzle;
    ctx.fillStyle = '#ffe070';
    ctx.fillRect(px - bw / 2, py - bh / 2, bw, bh);
    ctx.fillStyle = 'rgba(255,200,80,.35)';
    ctx.fillRect(px - tr.back * this.dir - bw / 2, py - tr.h / 2, tr.len, tr.h);
    if (this.t <= mz.steps) {
      ctx.fillStyle = '#fff';
      ctx.fillRect(px - mz.w / 2, py - mz.h / 2, mz.w, mz.h);
    }
  }
}

export class PBlade extends Actor {
  static STATES = Object.freeze(['fly']);
  // owner: the hero who threw it, who is credited with its blow
  constructor(x, y, z, dir, owner) {
    super(x, y);
    this.owner = owner || null;
    this.team = 'pproj';
    this.hittable = false;
    this.z = z;
    this.dir = dir;
    this.face = dir;
    this.state = 'fly';
  }
  update() {
    this.t++;
    this.x += BLADE.speed * this.dir;
    if (this.t % BLADE.trailEvery === 0) {
      WD.parts.push({
        x: this.x - BLADE.trailBack * this.dir, y: this.y - this.z + rnd(-BLADE.trailJitter, BLADE.trailJitter),
        vx: -BLADE.trailVx * this.dir, vy: 0, g: 0, life: BLADE.trailLife,
        c: Math.random() < BLADE.trailMix ? BLADE.trailColours[0] : BLADE.trailColours[1], s: BLADE.trailSize,
      });
    }
    for (const e of WD.ents) {
      if (e.team !== 'enemy' || e.dead || e.remove || !e.hittable || e.invul > 0) continue;
      const m = e.mul || 1;
      if (Math.abs(e.y - this.y) > BLADE.depth + (e.depth || 0)) continue;
      if (Math.abs(e.x - this.x) > (e.w != null ? e.w : BLADE.reachW) * m + BLADE.reach) continue;
      const hh = e.hh != null ? e.hh : DEFAULT_HH;
      if (this.z < e.z - BLADE.zPad || this.z > e.z + hh * m + BLADE.zPad) continue;
      e.takeHit({ dmg: BLADE.hit.dmg, kb: BLADE.hit.kb, stun: BLADE.hit.stun, dir: this.dir, blade: true }, this.owner || WD.player);
      this.remove = true;
      fxSpark(this.x, this.y - this.z, false);
      sfx('blade');
      setHitstop(BLADE.hitstop);
      return;
    }
    if (offScreen(this.x, BLADE.out)) this.remove = true;
  }
  draw(ctx, view) {
    const d = view.at(this);
    floorEllipse(ctx, d.sx, d.y, BLADE.shade[0], BLADE.shade[1], SHADE_COLOUR);
    drawBlade(ctx, d.sx, d.y - d.z, BLADE.spin * this.t * this.dir, BLADE.scale);
  }
}

export const bladeImage = (() => {
  const { c, g } = newCanvas(BLADE_ROWS[0].length * BLADE_PX, BLADE_ROWS.length * BLADE_PX);
  paintRows(g, BLADE_ROWS, BLADE_PAL, { px: BLADE_PX });
  return c;
})();

export function drawBlade(ctx, x, y, rot, sc) {
  const s = sc || 1;
  ctx.save();
  ctx.translate(Math.round(x), Math.round(y));
  if (rot) ctx.rotate(rot);
  if (s !== 1) ctx.scale(s, s);
  // about its middle
  ctx.drawImage(bladeImage, -bladeImage.width / 2, -bladeImage.height / 2);
  ctx.restore();
}
