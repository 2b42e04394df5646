// Common enemies (zombies, shades, soldiers) and the first two bosses built on them.
import { W, clamp, ctx, rint, rnd, sign } from './frame.js';
import { G, WD } from './state.js';
import { eyeGlow, spr, sprH } from './sprites.js';
import { addScore } from './score.js';
import { LAST_ENEMY_STEPS, clampY, diffRow, enemyTable, sfx } from './kit.js';
import { registerKind, spawnEnemy } from './kinds.js';
import { Actor, boxHits, drawBubble, fxBlood, fxBurst, fxDust, fxSpark, hitDir, react, shadow, shake } from './actors.js';
import { Bullet, GUN_Z, Orb } from './projectiles.js';
import { drawStars, spawnItem } from './items.js';
import { rumble } from './comfort.js';

const DROP_MED = 0.11, DROP_ONEUP = 0.125;

export class Enemy extends Actor {
  constructor(type, x, y) {
    super(x, y);
    const def = enemyTable()[type] || {};
    this.type = type;
    this.def = def;
    this.kind = def.kind;
    this.boss = !!def.boss;
    const st = WD.stage || {};
    this.variant = null;
    if (!this.boss) {
      if (def.kind === 'zombie' && st.zTheme) this.variant = st.zTheme;
      if (def.kind === 'shade' && st.sTheme) this.variant = st.sTheme;
    }
    this.name = (this.variant && def.names && def.names[this.variant]) || def.name;
    let hp = Math.round((def.hp || 1) * diffRow().ehp);
    if (this.variant === 'burnt') hp = Math.round(hp * 1.15);
    this.hp = this.maxHp = hp;
    this.w = def.w != null ? def.w : 24;
    this.mul = def.mul || 1;
    this.cd = rint(40, 90);
    this.slot = rnd(0, 40);
    this.yOff = rnd(-10, 10);
    this.solid = false;
    this.landed = false;
    this.state = 'enter';
  }
  get P() {
    return WD.player;
  }
  faceP() {
    const p = this.P;
    if (p) this.face = sign(p.x - this.x);
  }
  pickX(p, dist) {
    const lo = WD.camX + 50, hi = WD.camX + 910;
    const s = sign(this.x - p.x);
    let tx = p.x + s * dist;
    if (tx < lo || tx > hi) tx = p.x - s * dist;
    return clamp(tx, lo, hi);
  }
  moveTo(tx, ty, sp) {
    const dx = tx - this.x, dy = ty - this.y;
    const L = Math.hypot(dx, 1.6 * dy);
    if (L < 3) {
      this.vx = this.vy = 0;
      return true;
    }
    this.vx = (dx / L) * sp;
    this.vy = (dy / L) * sp * 0.7;
    return false;
  }
  separate() {
    for (const o of WD.ents) {
      if (o === this || !o.solid || o.dead || o.team !== 'enemy') continue;
      const dx = this.x - o.x, dy = this.y - o.y;
      if (Math.abs(dx) >= 40 || Math.abs(dy) >= 14) continue;
      this.vx += 0.5 * (dx ? Math.sign(dx) : Math.random() < 0.5 ? -1 : 1);
      this.vy += 0.3 * (dy ? Math.sign(dy) : Math.random() < 0.5 ? -1 : 1);
    }
  }
  common() {
    this.t++;
    if (this.flash > 0) this.flash--;
    if (this.invul > 0) this.invul--;
    this.tickBubble();
    if (this.cd > 0) this.cd -= 1 / diffRow().cd;
  }
  // Runs the current state's handler (standing still without one or without a player), then moves.
  act() {
    const p = this.P;
    const f = this['st_' + this.state];
    if (f && p) f.call(this, p);
    else this.vx = this.vy = 0;
    this.integrate();
  }
  // A boss below half health calls two helpers, once.
  callHelp(left, right, line, steps) {
    if (!this.boss || this.called || this.dead || this.hp >= this.maxHp / 2) return;
    this.called = true;
    spawnEnemy(left, -1);
    spawnEnemy(right, 1);
    this.say(line, steps);
  }
  integrate() {
    this.x += this.vx;
    this.y += this.vy;
    this.y = clampY(this.x, this.y);
    if (this.state !== 'enter' && !this.dead) this.x = clamp(this.x, WD.camX - 80, WD.camX + 1040);
  }
  physicsDown() {
    this.z += this.vz;
    this.vz -= 0.7;
    this.vx *= 0.95;
    this.vy = 0;
    if (this.z <= 0) {
      this.z = 0;
      this.vz = 0;
      this.vx *= 0.7;
      if (!this.landed) {
        this.landed = true;
        sfx('land');
        fxDust(this.x, this.y, 5);
      }
    }
  }
  onScreen(m) {
    return this.x >= WD.camX + m && this.x <= WD.camX + W - m;
  }
  hitPlayer(box) {
    const p = this.P;
    return p ? boxHits(this, box, [p]) : 0;
  }
  takeHit(box, src) {
    if (this.dead) return;
    const dmg = box.dmg * (src && src.team === 'player' ? diffRow().pdmg : 1);
    this.hp -= dmg;
    this.flash = 8;
    WD.lastEnemy = this;
    WD.lastEnemyT = LAST_ENEMY_STEPS;
    const dir = hitDir(box, this, src);
    fxSpark(this.x - 12 * dir, this.y - 110 - this.z, !!box.knock);
    if (this.kind === 'zombie' || this.kind === 'soldier') fxBlood(this.x, this.y - 120 - this.z, box.knock ? 16 : 8, dir);
    else fxBurst(this.x, this.y - 110, '#6a6a9a', 6, 3);
    sfx(box.knock ? 'heavy' : 'hit');
    G.score += 10;
    if (this.hp <= 0) {
      this.die(dir, box);
      return;
    }
    if (this.superArmor && !box.knock) return;
    this.onHurt(dir, box);
  }
  onHurt(dir, box) {
    react(this, box, dir, !!box.knock && this.canKnock !== false, box.kb);
  }
  knockAway(dir) {
    if (this.dead) return;
    this.set('down');
    this.vz = 7;
    this.vx = 7 * dir;
    this.landed = false;
    this.face = -dir;
  }
  die(dir) {
    this.dead = true;
    this.hp = 0;
    if (this.boss) rumble('boss');
    this.set('dead');
    this.vz = 7;
    this.vx = 6 * dir;
    this.landed = false;
    this.face = -dir;
    sfx('edie');
    addScore(this.def.score || 0);
    if (!this.boss) {
      const r = Math.random();
      if (r < DROP_MED) spawnItem(this.x, this.y, 'med');
      else if (r < DROP_ONEUP) spawnItem(this.x, this.y, 'oneup');
    }
  }
  // shared by zombies and soldiers
  st_hurt() {
    this.vx *= 0.82;
    this.vy = 0;
    if (this.t >= this.stun) this.set('chase');
  }
  st_down() {
    this.physicsDown();
    if (this.landed && this.t > 55) this.set('getup');
  }
  st_getup() {
    this.vx = this.vy = 0;
    if (this.t >= 12) {
      this.invul = 20;
      this.set('chase');
    }
  }
  st_dead() {
    this.physicsDown();
    if (this.landed && this.t > 70) this.remove = true;
  }
  lying() {
    return (this.state === 'down' || this.state === 'dead') && (this.landed || this.z < 40);
  }
  // a body on the floor, getting up, or standing (zombies and soldiers)
  drawBody(fname, flip, m, whiteFrom, shadowFrame, eyes) {
    if (this.dead && this.landed && Math.floor(this.t / 4) % 2 === 1) return false;
    const o = { flip, mul: m, flash: this.flash > whiteFrom };
    if (this.lying()) {
      shadow(this, 1, null, flip);
      spr(fname, this.sx, this.y - this.z - 22 * m, Object.assign(o, { rot: (-this.face * Math.PI) / 2 }));
    } else if (this.state === 'getup') {
      shadow(this, 1, shadowFrame, flip);
      spr(fname, this.sx, this.y, Object.assign(o, { rot: (-this.face * Math.PI) / 4 }));
    } else {
      shadow(this, 1, shadowFrame, flip);
      spr(fname, this.sx, this.y - this.z, o);
      if (eyes) eyeGlow(fname, this.sx, this.y - this.z, flip, m);
    }
    return true;
  }
}

const ZW = [0, 1, 2, 1];

export class Zombie extends Enemy {
  constructor(type, x, y) {
    super(type, x, y);
    this.solid = true;
    this.hh = 180;
    this.h = 200;
    this.pfx = (this.def.base || type) + (this.variant ? '_' + this.variant : '') + '_';
    this.chargeCd = 300;
    this.called = false;
    this.pair = 0;
  }
  update() {
    this.common();
    this.callHelp('zA', 'zD', 'GET HIM!', 70);
    this.act();
  }
  st_enter(p) { this.st_chase(p); }
  st_chase(p) {
    this.faceP();
    const m = this.mul;
    const spd = (this.def.spd || 1) * (this.variant === 'clown' ? 1.15 : 1) * (this.state === 'enter' ? 1.2 : 1);
    this.moveTo(this.pickX(p, (78 + this.slot) * m), p.y + this.yOff, spd);
    if (this.variant === 'burnt' && this.t % 9 === 0) {
      WD.parts.push({
        x: this.x + rnd(-14, 14), y: this.y - rnd(150, 190), vx: rnd(-0.3, 0.3), vy: rnd(-1.6, -0.6), g: 0,
        life: rint(20, 40), c: Math.random() < 0.5 ? '#ff9a20' : '#ffd040', s: 5,
      });
    }
    if (this.state === 'enter' && this.onScreen(20)) this.set('chase');
    this.separate();
    if (++this.animT >= 10) {
      this.animT = 0;
      this.anim = (this.anim + 1) % 4;
    }
    const gx = Math.abs(p.x - this.x), gy = Math.abs(p.y - this.y);
    if (this.boss) {
      this.chargeCd--;
      if (this.chargeCd <= 0 && gy < 40 && p.state !== 'dead') {
        sfx('roar');
        this.say('BRAINS!', 60);
        this.chargeCd = rint(300, 420);
        this.set('cwind');
        this.vx = this.vy = 0;
        return;
      }
    }
    if (gx < 105 * m && gy < 16 && this.cd <= 0 && p.state !== 'dead') {
      this.pair = 0;
      this.set('wind');
      this.vx = this.vy = 0;
    }
  }
  st_wind() {
    this.vx = this.vy = 0;
    if (this.t >= (this.boss ? 10 : 14)) this.set('lunge');
  }
  st_lunge() {
    const k = this.boss ? 1.2 : 1;
    this.vx = this.face * (this.t < 10 ? 4.5 : 1) * k;
    this.vy = 0;
    if (this.t > 2 && this.t < 12) {
      const reach = 90 * this.mul;
      const x0 = this.face > 0 ? this.x : this.x - reach;
      const x1 = this.face > 0 ? this.x + reach : this.x;
      this.hitPlayer({ x0, x1, y: this.y, dy: 18, z0: 0, z1: 200, dmg: this.def.dmg, kb: 3, stun: 16, knock: this.boss && this.pair === 1 });
    }
    if (this.t >= 16) {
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
    this.vx *= 0.7;
    this.vy = 0;
    if (this.t >= 26) {
      this.cd = rint(50, 110) * (this.boss ? 0.6 : 1);
      this.set('chase');
    }
  }
  st_cwind() {
    this.vx = this.vy = 0;
    this.faceP();
    if (this.t % 6 < 3) this.flash = 2;
    shake(2);
    if (this.t >= 42) this.set('charge');
  }
  st_charge() {
    this.vx = this.face * 9;
    this.vy = 0;
    this.hitPlayer({ x0: this.x - 60, x1: this.x + 60, y: this.y, dy: 24, z0: 0, z1: 220, dmg: 16, kb: 8, knock: true });
    this.animT += 3;
    if (this.animT >= 10) {
      this.animT = 0;
      this.anim = (this.anim + 1) % 4;
    }
    const edge = this.face > 0 ? this.x + this.vx >= WD.camX + W - 70 : this.x + this.vx <= WD.camX + 70;
    if (edge || this.t > 120) {
      this.set('dizzy');
      shake(6);
      sfx('heavy');
      fxDust(this.x, this.y, 10);
    }
  }
  st_dizzy() {
    this.vx *= 0.8;
    this.vy = 0;
    if (this.t >= 60) this.set('chase');
  }
  pose() {
    const s = this.state;
    if (s === 'wind' || s === 'lunge' || s === 'cwind') return 'walk2';
    return 'walk' + ZW[this.anim];
  }
  draw() {
    const fname = this.pfx + this.pose();
    const flip = this.face < 0;
    // the charge wind-up flickers with short flashes that the usual hit-flash threshold would hide
    const whiteFrom = this.state === 'cwind' ? 0 : 5;
    if (!this.drawBody(fname, flip, this.mul, whiteFrom, this.pfx + 'walk0', true)) return;
    if (this.state === 'dizzy') drawStars(this.sx, this.y - this.z - sprH(fname, this.mul) - 10, G.t);
    drawBubble(this);
  }
}

export class Shade extends Enemy {
  constructor(type, x, y) {
    super(type, x, y);
    this.solid = true;
    this.canKnock = false;
    this.hh = 180;
    this.h = 190;
    this.teleCd = rint(240, 420);
    this.bob = rnd(0, 6);
    this.alpha = 1;
    this.superArmor = this.boss;
    this.called = false;
    this.pfx = this.variant ? 'shade_' + this.variant : 'shade';
  }
  update() {
    this.common();
    this.z = 10 + 6 * Math.sin((this.t + 30 * this.bob) / 18);
    this.callHelp('shade', 'zC', 'RISE!', 80);
    this.act();
  }
  st_enter(p) { this.st_chase(p); }
  st_chase(p) {
    this.faceP();
    this.moveTo(this.pickX(p, this.boss ? 260 : 240 + this.slot), p.y + 0.3 * this.yOff, this.def.spd || 1);
    if (this.state === 'enter' && this.onScreen(30)) this.set('chase');
    this.separate();
    this.teleCd--;
    if (this.state !== 'chase') return;
    const gx = Math.abs(p.x - this.x), gy = Math.abs(p.y - this.y);
    if (this.cd <= 0 && gy < (this.boss ? 40 : 14) && gx > 100 && gx < 520) {
      this.set('cast');
      this.vx = this.vy = 0;
      return;
    }
    if (this.teleCd <= 0) {
      this.teleCd = this.boss ? rint(200, 320) : rint(300, 520);
      this.set('fadeout');
      this.vx = this.vy = 0;
    }
  }
  st_cast() {
    this.vx = this.vy = 0;
    const shot = this.boss ? 24 : 30;
    if (this.t === 1) sfx('orb');
    if (this.t === shot) {
      if (this.boss) {
        for (const off of [-26, 0, 26]) WD.ents.push(new Orb(this.x + 60 * this.mul * this.face, this.y + off, this.face, 13, null));
      } else {
        const dmg = (this.def.dmg || 0) + (this.variant === 'fire' ? 2 : 0);
        WD.ents.push(new Orb(this.x + 50 * this.face, this.y, this.face, dmg, this.variant));
      }
    }
    if (this.t >= shot + 14) {
      this.cd = this.boss ? rint(70, 120) : rint(110, 190);
      this.set('chase');
    }
  }
  st_fadeout(p) {
    this.vx = this.vy = 0;
    this.hittable = false;
    this.alpha = clamp(1 - this.t / 18, 0, 1);
    if (this.t === 1) sfx('tele');
    if (this.t >= 18) {
      const side = Math.random() < 0.5 ? -1 : 1;
      this.x = clamp(p.x + side * rnd(160, 260), WD.camX + 60, WD.camX + 900);
      this.y = clampY(this.x, p.y + rnd(-14, 14));
      this.set('fadein');
      this.alpha = 0;
    }
  }
  st_fadein() {
    this.vx = this.vy = 0;
    this.alpha = clamp(this.t / 18, 0, 1);
    if (this.t >= 18) {
      this.alpha = 1;
      this.hittable = true;
      this.set(this.boss ? 'swipe' : 'chase');
    }
  }
  st_swipe() {
    this.faceP();
    this.vy = 0;
    if (this.t > 8 && this.t < 22) {
      this.vx = this.face * 5;
      this.hitPlayer({ x0: this.x - 90, x1: this.x + 90, y: this.y, dy: 22, z0: 0, z1: 220, dmg: 14, kb: 7, knock: true });
    } else this.vx = 0;
    if (this.t >= 34) this.set('chase');
  }
  st_hurt() {
    this.vx *= 0.85;
    this.vy = 0;
    if (this.t >= this.stun) this.set('chase');
  }
  st_dead() {
    this.vx *= 0.9;
    this.vy = 0;
    if (this.t >= 42) this.remove = true;
  }
  onHurt(dir, box) {
    this.set('hurt');
    this.stun = box.knock ? 28 : 14;
    this.vx = (box.knock ? 7 : 3) * dir;
    this.flash = 8;
    this.hittable = true;
    this.alpha = 1;
  }
  knockAway(dir) {
    if (this.dead) return;
    this.set('hurt');
    this.stun = 30;
    this.vx = 8 * dir;
    // knocked out of a fade: as after any blow, it can be seen and hit again
    this.hittable = true;
    this.alpha = 1;
  }
  die(dir, box) {
    super.die(dir, box);
    this.vz = 0;
    this.alpha = 1;
    sfx('tele');
    if (this.boss) {
      shake(10);
      fxBurst(this.x, this.y - 150, '#3b3b6a', 40, 8);
    }
  }
  pose() {
    switch (this.state) {
      case 'cast': return this.t < 12 ? 'hurt1' : 'hurt0';
      case 'hurt': return 'hurt1';
      case 'dead': return 'die' + Math.min(2, Math.floor(this.t / 14));
      default: return 'idle';
    }
  }
  draw() {
    const flip = this.face > 0;
    const fname = this.pfx + '_' + this.pose();
    shadow(this, 0.9, this.pfx + '_idle', flip);
    const live = this.state === 'swipe' && this.t > 8 && this.t < 22;
    spr(fname, this.sx, this.y - this.z, {
      flip, mul: this.mul, alpha: this.alpha, flash: this.flash > 3,
      rot: live ? 0.25 * this.face : 0, tint: this.boss ? 'rgba(170,40,90,0.35)' : undefined,
    });
    drawBubble(this);
  }
}

export class Soldier extends Enemy {
  constructor(type, x, y) {
    super(type, x, y);
    this.solid = true;
    this.hh = 175;
    this.h = 195;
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
    this.moveTo(this.pickX(p, 300 + 2 * this.slot), p.y + 0.4 * this.yOff, this.def.spd || 1);
    if (this.state === 'enter' && this.onScreen(30)) this.set('chase');
    this.separate();
    if (Math.hypot(this.vx, this.vy) > 0.3 && ++this.animT >= 9) {
      this.animT = 0;
      this.anim = (this.anim + 1) % 4;
    }
    const gx = Math.abs(p.x - this.x), gy = Math.abs(p.y - this.y);
    if (gx < 95 && gy < 16 && this.cd2 <= 0) {
      this.set('butt');
      this.vx = this.vy = 0;
      return;
    }
    if (this.state === 'chase' && this.cd <= 0 && gy < 12 && gx > 140 && gx < 600 && this.onScreen(20)) {
      this.set('aim');
      this.vx = this.vy = 0;
    }
  }
  st_aim() {
    this.vx = this.vy = 0;
    this.faceP();
    if (this.t >= (this.def.aim || 34)) this.set('shoot');
  }
  st_shoot() {
    const burst = this.def.burst || 1;
    this.vx *= 0.8;
    this.vy = 0;
    if ((this.t - 1) % 9 === 0 && (this.t - 1) / 9 < burst) {
      sfx('shoot');
      WD.ents.push(new Bullet(this.x + 102 * this.face, this.y, this.face, this.def.dmg));
      this.vx = -1.5 * this.face;
      fxSpark(this.x + 104 * this.face, this.y - GUN_Z, false);
    }
    if (this.t >= 10 + 9 * burst) {
      this.cd = rint(90, 150);
      this.set('chase');
    }
  }
  st_butt() {
    this.vy = 0;
    if (this.t > 6 && this.t < 14) {
      this.vx = this.face * 4;
      this.hitPlayer({ x0: this.x - 80, x1: this.x + 80, y: this.y, dy: 18, z0: 100, z1: 200, dmg: 8, kb: 4, stun: 16 });
    } else this.vx = 0;
    if (this.t >= 26) {
      this.cd2 = 90;
      this.set('chase');
    }
  }
  pose() {
    const s = this.state;
    if (s === 'aim' || s === 'hurt') return 'idle';
    if (s === 'shoot') return (this.t - 1) % 9 < 6 && this.t >= 1 ? 'shoot' : 'idle';
    if (s === 'butt') return this.t > 6 && this.t < 14 ? 'walk1' : 'idle';
    return ['walk0', 'idle', 'walk1', 'idle'][this.anim];
  }
  draw() {
    const fname = this.pfx + this.pose();
    const flip = this.face < 0;
    if (!this.drawBody(fname, flip, 1, 3, fname, false)) return;
    if (this.state === 'aim') {
      ctx.save();
      ctx.globalAlpha = clamp(0.35 + 0.3 * Math.sin(0.6 * this.t), 0, 1);
      ctx.fillStyle = '#ff3040';
      const bx = this.sx + 104 * this.face, by = this.y - GUN_Z;
      ctx.fillRect(this.face > 0 ? bx : bx - 520, by - 1, 520, 2);
      ctx.restore();
    }
    drawBubble(this);
  }
}

registerKind('zombie', (type, x, y) => new Zombie(type, x, y));
registerKind('shade', (type, x, y) => new Shade(type, x, y));
registerKind('soldier', (type, x, y) => new Soldier(type, x, y));
