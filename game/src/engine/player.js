// The player fighter: attack table, combo chain, moves, blades, special, being hit, drawing.
import { FR, W, clamp, ctx, rint, sign } from './frame.js';
import { G, WD } from './state.js';
import { spr } from './sprites.js';
import { clampY, diffRow, enemiesList, held, inp, pressed, sfx } from './kit.js';
import { loseLife } from './score.js';
import { Actor, boxHits, drawBubble, ellipse, fxBlood, fxBurst, fxDust, fxSpark, fxText, hitDir, react, screenFlash, setHitstop, shadow, shake } from './actors.js';
import { PBlade } from './projectiles.js';
import { rumble } from './comfort.js';

export const BLADE_MAX = 5, BLADE_REGEN = 150;
export const COMBO = ['zap', 'burst', 'sword'];
// poses, steps per pose, active poses, reach [from, to], depth, damage, knock-back, stun, knock-down, sound, forward move
export const PATK = {
  zap: { poses: ['zap0', 'zap1'], st: [5, 11], act: [1], r: [0, 150], dy: 24, dmg: 7, kb: 2.6, stun: 18, knock: false, snd: 'zap', fwd: 0 },
  burst: { poses: ['burst0', 'burst1'], st: [6, 12], act: [0, 1], r: [0, 150], dy: 26, dmg: 9, kb: 3.6, stun: 20, knock: false, snd: 'burst', fwd: 0 },
  sword: { poses: ['sword0', 'sword1', 'sword2', 'sword3'], st: [4, 5, 8, 10], act: [1, 2], r: [0, 215], dy: 28, dmg: 15, kb: 8, knock: true, snd: 'slash', fwd: 0 },
  dash: { poses: ['sword1', 'sword2', 'sword3'], st: [7, 8, 10], act: [0, 1], r: [0, 215], dy: 28, dmg: 17, kb: 9, knock: true, snd: 'slash', fwd: 6 },
};
const SP_RATE = 100 / 600;
const CHAIN_STEPS = 26, BUFFER_STEPS = 8;
const JUMP_VZ = 13, JUMP_G = 0.72, JUMP_STEER = 1.5;
const RUN_SPEED = 5.4, WALK_MIN = 1.3, WALK_ADD = 1.8, DEPTH_SPEED = 2.0;
const DUCK_HH = 92, STAND_HH = 190;
const NO_HIT_STATES = ['dead', 'special', 'respawn', 'intro', 'victory'];
const HURT_TINT = 'rgba(255,70,70,0.55)';

export class Player extends Actor {
  constructor(x, y, outfit) {
    super(x, y);
    this.team = 'player';
    this.hp = 100;
    this.maxHp = 100;
    this.w = 26;
    this.h = 210;
    this.hh = STAND_HH;
    this.outfit = outfit;
    this.basePrefix = 'hero_' + outfit + '_';
    this.combo = 0;
    this.comboT = 0;
    this.buf = 0;
    this.atk = null;
    this.atkName = null;
    this.fi = 0;
    this.ft = 0;
    this.jumpAtk = false;
    this.jvx = 0;
    this.blinkT = rint(120, 300);
    this.sp = 100;
    this.blades = BLADE_MAX;
    this.bladeT = 0;
    this.throwCd = 0;
    this.airThrowT = 0;
    this.landed = false;
    this.moveSp = 0;
  }
  get prefix() {
    // costume frames that could not be built leave the stage outfit, never an invisible hero
    return G.costume && G.costume.on && FR.hero_custom_idle ? 'hero_custom_' : this.basePrefix;
  }
  frame(pose) {
    return this.prefix + pose;
  }
  get ducking() {
    return this.state === 'crouch' && this.t >= 2;
  }
  startAtk(name) {
    this.atk = PATK[name];
    this.atkName = name;
    this.fi = 0;
    this.ft = 0;
    this.set('attack');
    this.vx = 0;
    this.vy = 0;
    sfx(this.atk.snd);
  }
  chain() {
    const step = this.comboT > 0 ? this.combo : 0;
    this.combo = (step + 1) % 3;
    this.startAtk(COMBO[step]);
  }
  update() {
    this.t++;
    if (this.flash > 0) this.flash--;
    if (this.invul > 0) this.invul--;
    if (this.comboT > 0) this.comboT--;
    if (this.comboT === 0 && this.state !== 'attack') this.combo = 0;
    if (this.sp < 100 && this.state !== 'special') {
      this.sp += SP_RATE;
      if (this.sp >= 100 - 1e-9) {
        this.sp = 100;
        sfx('pickup');
        fxText(this.x, this.y - 240, 'SP READY', '#b38edb');
      }
    }
    this.tickBubble();
    if (this.blades < BLADE_MAX) {
      if (++this.bladeT >= BLADE_REGEN) {
        this.bladeT = 0;
        this.blades++;
      }
    } else this.bladeT = 0;
    if (this.throwCd > 0) this.throwCd--;
    if (this.airThrowT > 0) this.airThrowT--;

    const fnState = this['st_' + this.state];
    if (fnState) fnState.call(this);

    this.hh = this.ducking ? DUCK_HH : STAND_HH;
    this.x += this.vx;
    this.y += this.vy;
    const st = WD.stage;
    const right = Math.min(WD.camX + 926, (st ? st.width : W) - 34);
    this.x = clamp(this.x, WD.camX + 34, right);
    this.y = clampY(this.x, this.y);
    if (this.state === 'walk' || this.state === 'run') {
      this.animT += this.state === 'run' ? 2 : this.moveSp ? Math.max(0.45, Math.min(1, this.moveSp / 3.1)) : 1;
      if (this.animT >= 8) {
        this.animT = 0;
        this.anim = (this.anim + 1) % 4;
      }
    } else this.animT = 0;
    if (--this.blinkT <= 0) this.blinkT = rint(140, 320);
  }
  free() {
    const dx = (held('right') ? 1 : 0) - (held('left') ? 1 : 0);
    const dy = (held('down') ? 1 : 0) - (held('up') ? 1 : 0);
    const I = inp();
    const mv = (I && typeof I.moveAmt === 'function' && I.moveAmt()) || { x: 0, y: 0, m: 0, analog: false, dead: 0, top: 1, full: 2 };
    const analog = !!mv.analog && mv.m > 0 && (dx !== 0 || dy !== 0) &&
      (dx === 0 || Math.sign(mv.x) === dx) && (dy === 0 || Math.sign(mv.y) === dy);
    const f = analog ? clamp((mv.m - mv.dead) / (mv.top - mv.dead), 0, 1) : 1;
    const runDir = (I && I.runDir) || 0;
    const dashRun = runDir !== 0 && runDir === dx;
    const run = dashRun || (analog && dx !== 0 && mv.m >= mv.full);
    this.vx = dx * (run ? RUN_SPEED : WALK_MIN + WALK_ADD * f);
    this.vy = dy * DEPTH_SPEED * (0.45 + 0.55 * f);
    this.moveSp = Math.max(Math.abs(this.vx), 1.55 * Math.abs(this.vy));
    if (dx) this.face = dx;
    this.state = dx || dy ? (run ? 'run' : 'walk') : 'idle';
    if (pressed('jump')) {
      this.set('jump');
      this.vz = JUMP_VZ;
      this.jvx = 0.9 * this.vx;
      this.jumpAtk = false;
      sfx('jump');
      return;
    }
    if (pressed('special')) {
      this.special();
      return;
    }
    if (pressed('blade')) {
      this.throwBlade();
      if (this.state === 'throw') return;
    }
    if (held('crouch')) {
      this.set('crouch');
      this.vx = this.vy = 0;
      sfx('duck');
      return;
    }
    if (pressed('attack')) {
      if (dashRun) this.startAtk('dash');
      else this.chain();
    }
  }
  st_idle() { this.free(); }
  st_walk() { this.free(); }
  st_run() { this.free(); }
  st_attack() {
    const a = this.atk;
    this.ft++;
    if (pressed('attack')) this.buf = BUFFER_STEPS;
    if (this.buf > 0) this.buf--;
    if (a.fwd && this.fi < 2) this.vx = this.face * a.fwd * (1 - this.ft / 12);
    else this.vx *= 0.6;
    this.vy = 0;
    if (a.act.includes(this.fi)) {
      const x0 = this.face > 0 ? this.x + a.r[0] : this.x - a.r[1];
      const x1 = this.face > 0 ? this.x + a.r[1] : this.x - a.r[0];
      const box = { x0, x1, y: this.y, dy: a.dy, z0: this.z, z1: this.z + 150, dmg: a.dmg, kb: a.kb, stun: a.stun, knock: a.knock, dir: this.face };
      if (boxHits(this, box, WD.ents)) {
        setHitstop(a.knock ? 6 : 3);
        if (a.knock) rumble('blow');
      }
    }
    if (this.state !== 'attack') return;
    if (this.ft >= a.st[this.fi]) {
      this.fi++;
      this.ft = 0;
      if (this.fi >= a.poses.length) {
        this.comboT = CHAIN_STEPS;
        const name = this.atkName;
        if (this.buf > 0 && (name === 'zap' || name === 'burst')) {
          const step = this.combo;
          this.combo = (step + 1) % 3;
          this.startAtk(COMBO[step]);
        } else {
          this.set('idle');
          this.atk = null;
          if (name === 'sword' || name === 'dash') {
            this.combo = 0;
            this.comboT = 0;
          }
        }
      }
    }
  }
  st_crouch() {
    this.vx *= 0.5;
    this.vy = 0;
    if (held('left')) this.face = -1;
    else if (held('right')) this.face = 1;
    if (pressed('jump')) {
      this.set('jump');
      this.vz = JUMP_VZ;
      this.jvx = 0;
      this.jumpAtk = false;
      sfx('jump');
      return;
    }
    if (pressed('attack')) {
      this.combo = 1;
      this.comboT = 0;
      this.startAtk('zap');
      return;
    }
    if (pressed('blade')) this.throwBlade();
    if (!held('crouch') && this.t >= 4) this.set('uncrouch');
  }
  st_uncrouch() {
    this.vx = this.vy = 0;
    if (this.t >= 4) this.set('idle');
  }
  st_throw() {
    this.vx *= 0.6;
    this.vy = 0;
    if (this.t === 3) WD.ents.push(new PBlade(this.x + this.face * 70, this.y, 118, this.face));
    if (this.t >= 13) this.set('idle');
  }
  st_jump() {
    if (pressed('blade')) this.throwBlade();
    this.z += this.vz;
    this.vz -= JUMP_G;
    this.vx = this.jvx;
    this.vy = 0;
    if (this.jvx === 0) {
      if (held('left')) this.vx = -JUMP_STEER;
      else if (held('right')) this.vx = JUMP_STEER;
    }
    if (!this.jumpAtk && pressed('attack')) {
      this.jumpAtk = true;
      this.hitSet = new Set();
      sfx('slash');
    }
    if (this.jumpAtk) {
      const x0 = this.face > 0 ? this.x - 10 : this.x - 160;
      const x1 = this.face > 0 ? this.x + 160 : this.x + 10;
      const box = { x0, x1, y: this.y, dy: 28, z0: this.z - 10, z1: this.z + 170, dmg: 13, kb: 7, knock: true, dir: this.face };
      if (boxHits(this, box, WD.ents)) {
        setHitstop(5);
        rumble('blow');
      }
    }
    if (this.state === 'jump' && this.z <= 0 && this.vz < 0) {
      this.z = 0;
      this.vz = 0;
      this.set('land');
      sfx('land');
      fxDust(this.x, this.y, 4);
    }
  }
  st_land() {
    this.vx *= 0.5;
    this.vy = 0;
    if (this.t > 6) this.set('idle');
  }
  st_special() {
    this.invul = Math.max(this.invul, 2);
    this.vx = this.vy = 0;
    if (this.t === 8) {
      const box = { x0: this.x - 250, x1: this.x + 250, y: this.y, dy: 80, dmg: 20, kb: 9, knock: true, radial: this.x };
      boxHits(this, box, WD.ents);
      shake(10);
      screenFlash('rgba(150,80,230,0.5)', 14);
      sfx('burst');
      sfx('boom');
      fxBurst(this.x, this.y - 120, '#b38edb', 26, 9);
      fxBurst(this.x, this.y - 120, '#7b43b6', 18, 6);
    }
    if (this.t >= 38) this.set('idle');
  }
  st_hurt() {
    this.vx *= 0.82;
    this.vy = 0;
    if (this.t >= this.stun) this.set('idle');
  }
  fall(g, air, floor) {
    this.z += this.vz;
    this.vz -= g;
    this.vx *= air;
    this.vy = 0;
    if (this.z <= 0) {
      this.z = 0;
      this.vz = 0;
      this.vx *= floor;
      return true;
    }
    return false;
  }
  st_down() {
    if (this.fall(0.7, 0.96, 0.6) && !this.landed) {
      this.landed = true;
      sfx('land');
      fxDust(this.x, this.y, 6);
      shake(3);
    }
    if (this.landed && this.t > 60) {
      this.set('idle');
      this.invul = 70;
    }
  }
  st_dead() {
    this.fall(0.7, 0.94, 0.5);
    if (this.t === 130) loseLife();
  }
  st_respawn() {
    this.z += this.vz;
    this.vz -= 0.9;
    this.vx = this.vy = 0;
    this.invul = 150;
    if (this.z <= 0) {
      this.z = 0;
      this.vz = 0;
      this.set('idle');
      shake(6);
      fxDust(this.x, this.y, 10);
      sfx('heavy');
      for (const e of enemiesList()) {
        if (!e.dead && Math.abs(e.x - this.x) <= 260 && typeof e.knockAway === 'function') e.knockAway(sign(e.x - this.x));
      }
    }
  }
  st_intro() {
    this.vx = this.vy = 0;
  }
  st_victory() {
    this.vx = this.vy = 0;
    if (this.z > 0 || this.vz > 0) {
      this.z += this.vz;
      this.vz -= JUMP_G;
      if (this.z <= 0) {
        this.z = 0;
        this.vz = 0;
      }
    }
  }
  throwBlade() {
    if (this.throwCd > 0) return;
    if (this.blades <= 0) {
      this.throwCd = 24;
      sfx('select');
      fxText(this.x, this.y - 230, 'NO BLADES', '#9d93b8');
      return;
    }
    this.blades--;
    this.throwCd = 14;
    sfx('throw');
    if (this.state === 'crouch') {
      WD.ents.push(new PBlade(this.x + this.face * 48, this.y, 70, this.face));
    } else if (this.state === 'jump') {
      this.airThrowT = 10;
      WD.ents.push(new PBlade(this.x + this.face * 62, this.y, this.z + 118, this.face));
    } else {
      this.set('throw');
      this.vx = this.vy = 0;
    }
  }
  special() {
    if (this.sp < 100) {
      sfx('select');
      fxText(this.x, this.y - 240, 'SP ' + Math.floor(this.sp) + '%', '#9d93b8');
      return;
    }
    this.sp = 0;
    this.set('special');
    sfx('zap');
  }
  takeHit(box, src) {
    if (this.invul > 0 || NO_HIT_STATES.includes(this.state)) return;
    const dmg = Math.max(1, Math.round(box.dmg * diffRow().dmg));
    this.hp -= dmg;
    this.flash = 8;
    setHitstop(4);
    let knock = !!box.knock, kb = box.kb;
    if (this.z > 0 && !knock) {
      knock = true;
      kb = Math.min(kb != null ? kb : 3, 4);
    }
    const dir = hitDir(box, this, src);
    this.face = -dir;
    fxBlood(this.x, this.y - 130, 8, dir);
    fxSpark(this.x - 10 * dir, this.y - 120 - this.z, true);
    sfx('hurt');
    shake(4);
    this.atk = null;
    if (this.hp <= 0) {
      this.hp = 0;
      this.set('dead');
      this.vz = 6;
      this.vx = 4 * dir;
      sfx('die');
      this.combo = 0;
      rumble('down');
      return;
    }
    react(this, box, dir, knock, kb);
    if (knock) rumble('down');
  }
  currentFrame() {
    const s = this.state, t = this.t;
    switch (s) {
      case 'idle': case 'victory':
        return this.blinkT < 8 && FR[this.frame('blink')] ? 'blink' : 'idle';
      case 'walk': case 'run':
        return 'walk' + this.anim;
      case 'attack': {
        const a = this.atk;
        if (!a) return 'idle';
        return a.poses[Math.min(this.fi, a.poses.length - 1)];
      }
      case 'jump': case 'respawn':
        if (this.jumpAtk && s === 'jump') return 'sword1';
        if (this.airThrowT > 0) return 'zap0';
        return this.vz > 4 ? 'jump1' : this.vz > -4 ? 'jump2' : this.vz > -9 ? 'jump4' : 'jump5';
      case 'crouch': return t < 3 ? 'crouch0' : 'crouch1';
      case 'uncrouch': return 'crouch0';
      case 'throw': return t < 10 ? 'zap0' : 'idle';
      case 'land': return 'idle';
      case 'special': return t < 8 ? 'burst0' : Math.floor(t / 5) % 2 ? 'burst1' : 'burst0';
      case 'hurt': return 'hurt0';
      case 'down': return this.landed ? 'dead0' : 'hurt1';
      case 'dead': return t < 10 ? 'hurt0' : t < 20 ? 'hurt1' : t < 34 ? 'dead0' : 'dead1';
      default: return 'idle';
    }
  }
  draw() {
    if (this.state === 'intro') return;
    const hidden = this.invul > 0 && this.state !== 'respawn' && this.state !== 'special' && Math.floor(this.invul / 4) % 2 === 1;
    if (!hidden) {
      const pose = this.currentFrame();
      const flip = this.face < 0;
      if (pose === 'dead0' || pose === 'dead1') shadow(this, 1, this.frame(pose), flip, true);
      else if (this.state === 'down' || this.state === 'dead') shadow(this, 1, null, flip);
      else if (this.state === 'jump' || this.state === 'respawn' || this.state === 'hurt') shadow(this, 1, this.frame('idle'), flip);
      else shadow(this, 1, this.frame(pose), flip);
      spr(this.frame(pose), this.sx, this.y - this.z, { flip, tint: this.flash > 2 ? HURT_TINT : undefined });
      if (this.state === 'special' && this.t >= 6 && this.t < 26) {
        const r = 14 * (this.t - 6);
        ctx.save();
        ctx.globalAlpha = clamp(1 - (this.t - 6) / 20, 0, 1);
        ctx.strokeStyle = '#b38edb';
        ctx.lineWidth = 10;
        ellipse(this.sx, this.y - 60, 1.6 * r, 0.45 * r);
        ctx.stroke();
        ctx.restore();
      }
    }
    drawBubble(this);
  }
}
