// What every enemy is built on: the `Enemy` base (finding its place, crowding, hits, falling, dying,
// drawing a body standing, getting up or lying).
import { W, clamp, rint, rnd, sign } from '../core/frame.js';
import { G, TWO, WD } from '../core/state.js';
import { eyeGlow, spr } from '../gfx/sprites.js';
import { addScore } from '../hero/score.js';
import { clampY, diffRow, enemyTable, heroes, nearestHero, sfx } from '../core/kit.js';
import { spawnEnemy } from '../actors/kinds.js';
import { Actor, bookHit, boxHits, fxBlood, fxBurst, fxSpark, hitDir, react, shadow } from '../actors/actors.js';
import { spawnItem } from '../things/items.js';
import { rumble } from '../core/comfort.js';
import { COIN, FOE } from './tables.js';

export class Enemy extends Actor {
  static STATES = Object.freeze(['enter', 'chase', 'hurt', 'down', 'getup', 'dead']);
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
    if (this.variant === 'burnt') hp = Math.round(hp * FOE.burntHp);
    if (G.players === 2) hp = Math.round(hp * (this.boss ? TWO.bossHp : TWO.hp));
    this.hp = this.maxHp = hp;
    this.w = def.w != null ? def.w : FOE.w;
    this.mul = def.mul || 1;
    this.cd = rint(FOE.cd0[0], FOE.cd0[1]);
    this.slot = rnd(FOE.slot[0], FOE.slot[1]);
    this.yOff = rnd(FOE.yOff[0], FOE.yOff[1]);
    this.solid = false;
    this.landed = false;
    this.state = 'enter';
  }
  // The hero it goes for: the only one, or with two the nearest living one, kept for a while (a
  // boss turns to the other with each attack: aimNext).
  get P() {
    const hs = heroes();
    if (hs.length < 2) return hs[0] || null;
    const t = this.target;
    const keep = t && hs.includes(t) && !(t.dead && hs.some((h) => !h.dead));
    if (keep && this.boss && this.aimNext) {
      this.aimNext = false;
      const other = hs.find((h) => h !== t && !h.dead);
      if (other) this.target = other;
      return this.target;
    }
    if (keep && (this.boss || WD.stageT < this.targetUntil)) return t;
    this.target = nearestHero(this, true) || hs[0];
    this.targetUntil = WD.stageT + TWO.keep;
    this.aimNext = false;
    return this.target;
  }
  faceP() {
    const p = this.P;
    if (p) this.face = sign(p.x - this.x);
  }
  pickX(p, dist) {
    const lo = WD.camX + FOE.lane[0], hi = WD.camX + FOE.lane[1];
    const s = sign(this.x - p.x);
    let tx = p.x + s * dist;
    if (tx < lo || tx > hi) tx = p.x - s * dist;
    return clamp(tx, lo, hi);
  }
  moveTo(tx, ty, sp) {
    const dx = tx - this.x, dy = ty - this.y;
    const L = Math.hypot(dx, FOE.steer.depth * dy);
    if (L < FOE.steer.near) {
      this.vx = this.vy = 0;
      return true;
    }
    this.vx = (dx / L) * sp;
    this.vy = (dy / L) * sp * FOE.steer.vy;
    return false;
  }
  separate() {
    for (const o of WD.ents) {
      if (o === this || !o.solid || o.dead || o.team !== 'enemy') continue;
      const dx = this.x - o.x, dy = this.y - o.y;
      if (Math.abs(dx) >= FOE.apart.x || Math.abs(dy) >= FOE.apart.y) continue;
      this.vx += FOE.apart.vx * (dx ? Math.sign(dx) : Math.random() < COIN ? -1 : 1);
      this.vy += FOE.apart.vy * (dy ? Math.sign(dy) : Math.random() < COIN ? -1 : 1);
    }
  }
  common() {
    this.t++;
    if (this.flash > 0) this.flash--;
    if (this.invul > 0) this.invul--;
    this.tickBubble();
    // a cool-down set anew means an attack began: a boss aims the next one at the other hero
    if (this.boss && this.cd > this.cdWas) this.aimNext = true;
    if (this.cd > 0) this.cd -= 1 / diffRow().cd;
    this.cdWas = this.cd;
  }
  // Runs the current state's handler (standing still without one or without a player), then moves.
  act() {
    const p = this.P;
    const f = this['st_' + this.state];
    if (f && p) f.call(this, p);
    else this.vx = this.vy = 0;
    this.integrate();
  }
  // A boss below half health calls two helpers, once: help { left, right, line, steps }.
  callHelp(help) {
    if (!this.boss || this.called || this.dead || this.hp >= this.maxHp * FOE.helpShare) return;
    this.called = true;
    spawnEnemy(help.left, -1);
    spawnEnemy(help.right, 1);
    this.say(help.line, help.steps);
  }
  integrate() {
    this.x += this.vx;
    this.y += this.vy;
    this.y = clampY(this.x, this.y);
    if (this.state !== 'enter' && !this.dead) this.x = clamp(this.x, WD.camX + FOE.keep[0], WD.camX + FOE.keep[1]);
  }
  // Back from a fade (shades, the shadow boss): seen whole and hittable again.
  showUp() {
    this.alpha = 1;
    this.hittable = true;
  }
  onScreen(m) {
    return this.x >= WD.camX + m && this.x <= WD.camX + W - m;
  }
  // its blows land on any hero in reach, not only the one it goes for
  hitPlayer(box) {
    return boxHits(this, box, heroes());
  }
  takeHit(box, src) {
    if (this.dead) return;
    const dmg = box.dmg * (src && src.team === 'player' ? diffRow().pdmg : 1);
    const hit = FOE.hit;
    if (src && src.team === 'player') this.struckBy = src;
    bookHit(this, dmg, hit, src);
    const dir = hitDir(box, this, src);
    fxSpark(this.x - hit.sparkBack * dir, this.y - hit.sparkUp - this.z, !!box.knock);
    if (this.kind === 'zombie' || this.kind === 'soldier') fxBlood(this.x, this.y - hit.bloodUp - this.z, box.knock ? hit.knockBlood : hit.blood, dir);
    else fxBurst(this.x, this.y - hit.burstUp, hit.burst[0], hit.burst[1], hit.burst[2]);
    sfx(box.knock ? 'heavy' : 'hit');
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
    this.vz = FOE.knockAway.vz;
    this.vx = FOE.knockAway.vx * dir;
    this.landed = false;
    this.face = -dir;
  }
  die(dir) {
    this.dead = true;
    this.hp = 0;
    if (this.boss) rumble('boss');
    this.set('dead');
    this.vz = FOE.death.vz;
    this.vx = FOE.death.vx * dir;
    this.landed = false;
    this.face = -dir;
    sfx('edie');
    addScore(this.def.score || 0, this.struckBy);
    if (!this.boss) {
      const r = Math.random();
      if (r < FOE.drop.med) spawnItem(this.x, this.y, 'med');
      else if (r < FOE.drop.oneUp) spawnItem(this.x, this.y, 'oneup');
    }
  }
  // shared by zombies and soldiers
  st_hurt() {
    this.stagger(FOE.hurtDrag, 'chase');
  }
  st_down() {
    this.fallDown(FOE.fall);
    if (this.landed && this.t > FOE.downStay) this.set('getup');
  }
  st_getup() {
    this.vx = this.vy = 0;
    if (this.t >= FOE.getUp) {
      this.invul = FOE.upInvul;
      this.set('chase');
    }
  }
  st_dead() {
    this.fallDown(FOE.fall);
    if (this.landed && this.t > FOE.deadStay) this.remove = true;
  }
  lying() {
    return (this.state === 'down' || this.state === 'dead') && (this.landed || this.z < FOE.lyingZ);
  }
  // a body on the floor, getting up, or standing (zombies and soldiers), at its drawn place d
  drawBody(ctx, d, fname, flip, m, whiteFrom, shadowFrame, eyes) {
    if (this.dead && this.landed && Math.floor(this.t / FOE.blinkEvery) % 2 === 1) return false;
    const o = { flip, mul: m, flash: this.flash > whiteFrom };
    if (this.lying()) {
      shadow(ctx, this, d, 1, null, flip);
      spr(ctx, fname, d.sx, d.y - d.z - FOE.lyingLift * m, Object.assign(o, { rot: (-this.face * Math.PI) / 2 }));
    } else if (this.state === 'getup') {
      shadow(ctx, this, d, 1, shadowFrame, flip);
      spr(ctx, fname, d.sx, d.y, Object.assign(o, { rot: (-this.face * Math.PI) / 4 }));
    } else {
      shadow(ctx, this, d, 1, shadowFrame, flip);
      spr(ctx, fname, d.sx, d.y - d.z, o);
      if (eyes) eyeGlow(ctx, fname, d.sx, d.y - d.z, flip, m);
    }
    return true;
  }
}
