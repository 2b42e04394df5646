// Common enemies (zombies, shades, soldiers) and the first two bosses built on them.
import { W, clamp, ctx, rint, rnd, sign } from '../core/frame.js';
import { G, WD, sceneT } from '../core/state.js';
import { eyeGlow, spr, sprH } from '../gfx/sprites.js';
import { addScore } from '../hero/score.js';
import { LAST_ENEMY_STEPS, clampY, diffRow, enemyTable, reachSpan, sfx } from '../core/kit.js';
import { registerKind, spawnEnemy } from '../actors/kinds.js';
import { Actor, boxHits, drawBubble, fxBlood, fxBurst, fxDust, fxSpark, hitDir, react, shadow, shake } from '../actors/actors.js';
import { Bullet, GUN_Z, Orb } from '../things/projectiles.js';
import { drawStars, spawnItem } from '../things/items.js';
import { rumble } from '../core/comfort.js';

// Tables first: every number an enemy plays by. Distances are px, durations steps; a pair [a, b]
// is a random draw between a and b (whole numbers where the code draws with rint).
const COIN = 0.5;   // an even chance: which way to step apart, which side to appear on, which colour

// What every enemy shares.
export const FOE = {
  w: 24,                      // body half-width when the enemy table gives none
  burntHp: 1.15,              // burnt zombies are this much tougher
  cd0: [40, 90],              // the first attack cool-down
  slot: [0, 40],              // its own extra distance from the player
  yOff: [-10, 10],            // its own offset from the player's depth line
  lane: [50, 910],            // where it may pick its spot, from the camera's left edge
  steer: { depth: 1.6, vy: 0.7, near: 3 },       // on its way, depth weighs `depth` times, goes at `vy`; there within `near`
  apart: { x: 40, y: 14, vx: 0.5, vy: 0.3 },     // crowding: how close, and how hard they push apart
  keep: [-80, 1040],          // once in the fight, the span it stays within, from the camera
  fall: { g: 0.7, air: 0.95, floor: 0.7, dust: 5 },
  hit: { flash: 8, points: 10, sparkBack: 12, sparkUp: 110, bloodUp: 120, blood: 8, knockBlood: 16, burstUp: 110, burst: ['#6a6a9a', 6, 3] },
  knockAway: { vz: 7, vx: 7 },
  death: { vz: 7, vx: 6 },
  drop: { med: 0.11, oneUp: 0.125 },              // one draw when a common enemy dies: a med-kit, else an extra life
  helpShare: 0.5,             // a boss below this share of its health calls its helpers, once
  bossView: 50,               // a boss strikes only from this far inside the screen (past its half width)
  hurtDrag: 0.82, downStay: 55, getUp: 12, upInvul: 20, deadStay: 70,
  lyingZ: 40, blinkEvery: 4, lyingLift: 22,       // on the floor: below this height, blinking out, drawn this high
};

// Zombies walk in on the player and lunge; the zombie boss lunges twice and charges across the screen.
export const ZOMBIE = {
  hh: 180, h: 200,
  help: { left: 'zA', right: 'zD', line: 'GET HIM!', steps: 70 },   // below half health, the boss calls these
  clownSpeed: 1.15, enterSpeed: 1.2,                                 // speed factors on the table's `spd`
  keep: 78,                   // px from the player (plus its slot), times its size
  enterMargin: 20,            // on screen by this much, it joins the fight
  walkEvery: 10, walkPoses: [0, 1, 2, 1],
  embers: { every: 9, dx: 14, up: [150, 190], vx: [-0.3, 0.3], vy: [-1.6, -0.6], life: [20, 40], colours: ['#ff9a20', '#ffd040'], size: 5 },
  near: { x: 105, y: 16 },    // it winds up when the player is this close (x times its size)
  wind: 14, bossWind: 10,
  lunge: { fast: 10, speed: 4.5, slow: 1, boss: 1.2, from: 2, to: 12, end: 16, reach: 90, dy: 18, z1: 200, kb: 3, stun: 16 },
  recover: { drag: 0.7, steps: 26, cd: [50, 110], boss: 0.6 },
  charge: {
    cd0: 300, cd: [300, 420], dy: 40, line: 'BRAINS!', lineSteps: 60,
    wind: 42, flashEvery: 6, flashFor: 3, flash: 2, windShake: 2,
    speed: 9, half: 60, boxDy: 24, z1: 220, dmg: 16, kb: 8, walkFaster: 3,
    edge: 70, longest: 120, shake: 6, dust: 10,
  },
  dizzy: { drag: 0.8, steps: 60, starsUp: 10 },
  whiteFrom: 5,               // the hit flash shows from this many steps left (the charge wind-up: always)
};
const ZW = ZOMBIE.walkPoses;

// Shades hover at a distance, cast orbs and fade from place to place; the gravedigger casts three
// at once and swipes when he appears. A blow never knocks a shade down.
export const SHADE = {
  hh: 180, h: 190,
  tele0: [240, 420], tele: [300, 520], bossTele: [200, 320],      // steps to the next fade
  bob: [0, 6], hover: { z: 10, amp: 6, phase: 30, period: 18 },   // its hover: z + amp * sin((t + phase * bob) / period)
  help: { left: 'shade', right: 'zC', line: 'RISE!', steps: 80 },
  keep: 240, bossKeep: 260, depthShare: 0.3, enterMargin: 30,
  cast: { dy: 14, bossDy: 40, near: 100, far: 520, shot: 30, bossShot: 24, end: 14, cd: [110, 190], bossCd: [70, 120] },
  orb: { ahead: 50, fireDmg: 2 },
  bossOrbs: { ahead: 60, rows: [-26, 0, 26], dmg: 13 },
  fade: 18, teleDist: [160, 260], teleLane: [60, 900], teleDy: [-14, 14],
  swipe: { from: 8, to: 22, speed: 5, half: 90, dy: 22, z1: 220, dmg: 14, kb: 7, end: 34, tilt: 0.25 },
  hurt: { drag: 0.85, stun: 14, knockStun: 28, vx: 3, knockVx: 7, flash: 8 },
  knockAway: { stun: 30, vx: 8 },
  dead: { drag: 0.9, stay: 42, shake: 10, burstUp: 150, burst: ['#3b3b6a', 40, 8] },
  castPose: 12, diePose: 14, lastDiePose: 2, shadow: 0.9, whiteFrom: 3, bossTint: 'rgba(170,40,90,0.35)',
};

// Soldiers keep their distance and shoot along the floor (after aiming, a burst of `burst` shots);
// close up they strike with the rifle butt, a blow a ducking player is under.
export const SOLDIER = {
  hh: 175, h: 195,
  keep: 300, slotShare: 2, depthShare: 0.4, enterMargin: 30,
  moving: 0.3, walkEvery: 9,  // its walk poses turn only while it moves faster than this
  butt: { x: 95, y: 16, from: 6, to: 14, speed: 4, half: 80, dy: 18, z0: 100, z1: 200, dmg: 8, kb: 4, stun: 16, end: 26, cd: 90 },
  aim: { dy: 12, near: 140, far: 600, margin: 20, steps: 34 },   // steps: when the enemy table gives no `aim`
  shoot: { burst: 1, every: 9, gun: 102, spark: 104, recoil: 1.5, drag: 0.8, end: 10, cd: [90, 150], pose: 6 },
  laser: { alpha: 0.35, pulse: 0.3, rate: 0.6, colour: '#ff3040', len: 520, h: 2 },
  whiteFrom: 3,
};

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
  get P() {
    return WD.player;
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
    if (!this.boss || this.called || this.dead || this.hp >= this.maxHp * FOE.helpShare) return;
    this.called = true;
    spawnEnemy(left, -1);
    spawnEnemy(right, 1);
    this.say(line, steps);
  }
  integrate() {
    this.x += this.vx;
    this.y += this.vy;
    this.y = clampY(this.x, this.y);
    if (this.state !== 'enter' && !this.dead) this.x = clamp(this.x, WD.camX + FOE.keep[0], WD.camX + FOE.keep[1]);
  }
  physicsDown() {
    this.z += this.vz;
    this.vz -= FOE.fall.g;
    this.vx *= FOE.fall.air;
    this.vy = 0;
    if (this.z <= 0) {
      this.z = 0;
      this.vz = 0;
      this.vx *= FOE.fall.floor;
      if (!this.landed) {
        this.landed = true;
        sfx('land');
        fxDust(this.x, this.y, FOE.fall.dust);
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
    const hit = FOE.hit;
    this.hp -= dmg;
    this.flash = hit.flash;
    WD.lastEnemy = this;
    WD.lastEnemyT = LAST_ENEMY_STEPS;
    const dir = hitDir(box, this, src);
    fxSpark(this.x - hit.sparkBack * dir, this.y - hit.sparkUp - this.z, !!box.knock);
    if (this.kind === 'zombie' || this.kind === 'soldier') fxBlood(this.x, this.y - hit.bloodUp - this.z, box.knock ? hit.knockBlood : hit.blood, dir);
    else fxBurst(this.x, this.y - hit.burstUp, hit.burst[0], hit.burst[1], hit.burst[2]);
    sfx(box.knock ? 'heavy' : 'hit');
    G.score += hit.points;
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
    addScore(this.def.score || 0);
    if (!this.boss) {
      const r = Math.random();
      if (r < FOE.drop.med) spawnItem(this.x, this.y, 'med');
      else if (r < FOE.drop.oneUp) spawnItem(this.x, this.y, 'oneup');
    }
  }
  // shared by zombies and soldiers
  st_hurt() {
    this.vx *= FOE.hurtDrag;
    this.vy = 0;
    if (this.t >= this.stun) this.set('chase');
  }
  st_down() {
    this.physicsDown();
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
    this.physicsDown();
    if (this.landed && this.t > FOE.deadStay) this.remove = true;
  }
  lying() {
    return (this.state === 'down' || this.state === 'dead') && (this.landed || this.z < FOE.lyingZ);
  }
  // a body on the floor, getting up, or standing (zombies and soldiers)
  drawBody(fname, flip, m, whiteFrom, shadowFrame, eyes) {
    if (this.dead && this.landed && Math.floor(this.t / FOE.blinkEvery) % 2 === 1) return false;
    const o = { flip, mul: m, flash: this.flash > whiteFrom };
    if (this.lying()) {
      shadow(this, 1, null, flip);
      spr(fname, this.sx, this.y - this.z - FOE.lyingLift * m, Object.assign(o, { rot: (-this.face * Math.PI) / 2 }));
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
    this.callHelp(ZOMBIE.help.left, ZOMBIE.help.right, ZOMBIE.help.line, ZOMBIE.help.steps);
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
    if (++this.animT >= ZOMBIE.walkEvery) {
      this.animT = 0;
      this.anim = (this.anim + 1) % 4;
    }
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
    this.animT += C.walkFaster;
    if (this.animT >= ZOMBIE.walkEvery) {
      this.animT = 0;
      this.anim = (this.anim + 1) % 4;
    }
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
  draw() {
    const fname = this.pfx + this.pose();
    const flip = this.face < 0;
    // the charge wind-up flickers with short flashes that the usual hit-flash threshold would hide
    const whiteFrom = this.state === 'cwind' ? 0 : ZOMBIE.whiteFrom;
    if (!this.drawBody(fname, flip, this.mul, whiteFrom, this.pfx + 'walk0', true)) return;
    if (this.state === 'dizzy') drawStars(this.sx, this.y - this.z - sprH(fname, this.mul) - ZOMBIE.dizzy.starsUp, sceneT());
    drawBubble(this);
  }
}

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
    this.callHelp(SHADE.help.left, SHADE.help.right, SHADE.help.line, SHADE.help.steps);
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
      this.alpha = 1;
      this.hittable = true;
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
    this.vx *= SHADE.hurt.drag;
    this.vy = 0;
    if (this.t >= this.stun) this.set('chase');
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
    this.hittable = true;
    this.alpha = 1;
  }
  knockAway(dir) {
    if (this.dead) return;
    this.set('hurt');
    this.stun = SHADE.knockAway.stun;
    this.vx = SHADE.knockAway.vx * dir;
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
  draw() {
    const flip = this.face > 0;
    const fname = this.pfx + '_' + this.pose();
    const S = SHADE.swipe;
    shadow(this, SHADE.shadow, this.pfx + '_idle', flip);
    const live = this.state === 'swipe' && this.t > S.from && this.t < S.to;
    spr(fname, this.sx, this.y - this.z, {
      flip, mul: this.mul, alpha: this.alpha, flash: this.flash > SHADE.whiteFrom,
      rot: live ? S.tilt * this.face : 0, tint: this.boss ? SHADE.bossTint : undefined,
    });
    drawBubble(this);
  }
}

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
    if (Math.hypot(this.vx, this.vy) > SOLDIER.moving && ++this.animT >= SOLDIER.walkEvery) {
      this.animT = 0;
      this.anim = (this.anim + 1) % 4;
    }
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
  draw() {
    const fname = this.pfx + this.pose();
    const flip = this.face < 0;
    if (!this.drawBody(fname, flip, 1, SOLDIER.whiteFrom, fname, false)) return;
    if (this.state === 'aim') {
      // the aiming line, from the muzzle along the floor
      const L = SOLDIER.laser;
      ctx.save();
      ctx.globalAlpha = clamp(L.alpha + L.pulse * Math.sin(L.rate * this.t), 0, 1);
      ctx.fillStyle = L.colour;
      const bx = this.sx + SOLDIER.shoot.spark * this.face, by = this.y - GUN_Z;
      ctx.fillRect(this.face > 0 ? bx : bx - L.len, by - L.h / 2, L.len, L.h);
      ctx.restore();
    }
    drawBubble(this);
  }
}

registerKind('zombie', (type, x, y) => new Zombie(type, x, y));
registerKind('shade', (type, x, y) => new Shade(type, x, y));
registerKind('soldier', (type, x, y) => new Soldier(type, x, y));
