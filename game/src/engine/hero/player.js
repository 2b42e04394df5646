// The player fighter: attack table, combo chain, moves, blades, special, being hit, drawing.
import { has } from '../../shared/services.js';
import { FR, W, clamp, rint, sign } from '../core/frame.js';
import { G, WD } from '../core/state.js';
import { spr } from '../gfx/sprites.js';
import { clampY, diffRow, enemiesList, reachSpan, sfx } from '../core/kit.js';
import { loseLife } from './score.js';
import { Actor, boxHits, drawBubble, ellipse, fxBlood, fxBurst, fxDust, fxSpark, fxText, hitDir, react, screenFlash, setHitstop, shadow, shake } from '../actors/actors.js';
import { PBlade } from '../things/projectiles.js';
import { rumble } from '../core/comfort.js';
import { invincible } from '../core/assist.js';

// Tables first: every number the hero plays by. Distances are px, speeds px per step, durations steps;
// a pair [a, b] is a random whole number from a to b.

// Thrown blades: how many he carries, steps to grow one back, the cool-downs, and where each throw
// starts (ahead of him, and its height: standing, ducking, in the air above his jump height).
export const BLADES = {
  max: 5, regen: 150, cd: 14, emptyCd: 24, emptyUp: 230, emptyColour: '#9d93b8',
  stand: { at: 3, end: 13, pose: 10, ahead: 70, z: 118, drag: 0.6 },
  duck: { ahead: 48, z: 70 },
  air: { ahead: 62, z: 118, pose: 10 },
};
// the HUD's blade row reads these
export const BLADE_MAX = BLADES.max, BLADE_REGEN = BLADES.regen;
export const COMBO = ['zap', 'burst', 'sword'];
// poses, steps per pose, active poses, reach [from, to], depth, damage, knock-back, stun, knock-down, sound, forward move
export const PATK = {
  zap: { poses: ['zap0', 'zap1'], st: [5, 11], act: [1], r: [0, 150], dy: 24, dmg: 7, kb: 2.6, stun: 18, knock: false, snd: 'zap', fwd: 0 },
  burst: { poses: ['burst0', 'burst1'], st: [6, 12], act: [0, 1], r: [0, 150], dy: 26, dmg: 9, kb: 3.6, stun: 20, knock: false, snd: 'burst', fwd: 0 },
  sword: { poses: ['sword0', 'sword1', 'sword2', 'sword3'], st: [4, 5, 8, 10], act: [1, 2], r: [0, 215], dy: 28, dmg: 15, kb: 8, knock: true, snd: 'slash', fwd: 0 },
  dash: { poses: ['sword1', 'sword2', 'sword3'], st: [7, 8, 10], act: [0, 1], r: [0, 215], dy: 28, dmg: 17, kb: 9, knock: true, snd: 'slash', fwd: 6 },
};

// The body, walking and running, the combo's timings.
export const HERO = {
  hp: 100, w: 26, h: 210, standHh: 190, duckHh: 92,
  edge: 34, right: 926,       // he walks from the camera's left + edge to its left + right, and edge short of the stage's end
  // walking speed grows with the stick from walkMin by walkAdd; depth speed from depthMin of it by depthAdd
  run: 5.4, walkMin: 1.3, walkAdd: 1.8, depth: 2.0, depthMin: 0.45, depthAdd: 0.55,
  // the walk poses turn every walkEvery, twice as fast running, slower below animFull (not below animMin)
  walkEvery: 8, runAnim: 2, animMin: 0.45, animFull: 3.1, moveDepth: 1.55,
  blink: [120, 300], blinkAgain: [140, 320], blinkFor: 8,
  chain: 26, buffer: 8,       // steps left to chain the next blow; steps a press during a blow is kept
  // a blow with `fwd` moves him on during its first fwdPoses poses, slowing to nothing over fwdSteps
  atk: { drag: 0.6, fwdPoses: 2, fwdSteps: 12, z1: 150, hitstop: 3, knockHitstop: 6 },
  // shots pass over him from his `under`th step down; he stays down at least `stay` steps, takes `up` to rise
  duck: { drag: 0.5, under: 2, stay: 4, up: 4, pose: 3 },
  land: { drag: 0.5, steps: 6 },
};
// The jump and the jump slash (reaching `back` behind him to `reach` in front, from just below his feet).
export const JUMP = {
  vz: 13, g: 0.72, steer: 1.5, carry: 0.9, dust: 4,   // his run-up carries on at `carry`; from a stand, he steers at `steer`
  slash: { back: 10, reach: 160, dy: 28, below: 10, z1: 170, dmg: 13, kb: 7, hitstop: 5 },
  poses: [4, -4, -9],         // rising faster than this, about the top, falling, falling fast
};
// The special: a full bar (refilling over 600 steps) blasts everyone within `reach` on both sides.
export const SPECIAL = {
  full: 100, rate: 100 / 600, at: 8, end: 38, invul: 2, slack: 1e-9,
  textUp: 240, readyColour: '#b38edb', lowColour: '#9d93b8',
  box: { reach: 250, dy: 80, dmg: 20, kb: 9 }, shake: 10, flash: ['rgba(150,80,230,0.5)', 14],
  burstUp: 120, bursts: [['#b38edb', 26, 9], ['#7b43b6', 18, 6]],
  pose: 5,                    // it flickers between its two poses every `pose` steps
  ring: { from: 6, to: 26, grow: 14, fade: 20, colour: '#b38edb', width: 10, up: 60, w: 1.6, h: 0.45 },
};
// Being hit, knocked down, dying and coming back.
export const HURT = {
  least: 1, flash: 8, hitstop: 4, kb: 3, airKb: 4,   // every blow costs at least `least`; hit in the air, he is knocked down, no further than airKb
  bloodUp: 130, blood: 8, sparkBack: 10, sparkUp: 120, shake: 4, drag: 0.82, tintFrom: 2,
  down: { g: 0.7, air: 0.96, floor: 0.6, dust: 6, shake: 3, stay: 60, invul: 70 },
  dead: { vz: 6, vx: 4, g: 0.7, air: 0.94, floor: 0.5, lose: 130, poses: [10, 20, 34] },
  respawn: { g: 0.9, invul: 150, shake: 6, dust: 10, clear: 260 },   // he lands knocking away everyone within `clear`
  blinkEvery: 4,
};
const NO_HIT_STATES = ['dead', 'special', 'respawn', 'intro', 'victory'];
const HURT_TINT = 'rgba(255,70,70,0.55)';

export class Player extends Actor {
  static STATES = Object.freeze(['walk', 'run', 'jump', 'land', 'attack', 'crouch', 'uncrouch', 'throw', 'special', 'hurt', 'down', 'dead', 'respawn', 'intro', 'victory']);
  // controls: what he reads his input through (core/controls.js); seat: his player, 1 or 2
  constructor(x, y, outfit, controls, seat = 1) {
    super(x, y);
    this.ctl = controls;
    this.seat = seat;
    this.team = 'player';
    this.hp = HERO.hp;
    this.maxHp = HERO.hp;
    this.w = HERO.w;
    this.h = HERO.h;
    this.hh = HERO.standHh;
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
    this.blinkT = rint(HERO.blink[0], HERO.blink[1]);
    this.sp = SPECIAL.full;
    this.blades = BLADE_MAX;
    this.bladeT = 0;
    this.throwCd = 0;
    this.airThrowT = 0;
    this.landed = false;
    this.moveSp = 0;
  }
  get prefix() {
    // costume frames that could not be built leave the stage outfit, never an invisible hero
    if (this.seat === 2) return has('COSTUME') && typeof COSTUME.prefix === 'function' ? COSTUME.prefix(this.outfit, 2) : this.basePrefix;
    return G.costume && G.costume.on && FR.hero_custom_idle ? 'hero_custom_' : this.basePrefix;
  }
  frame(pose) {
    return this.prefix + pose;
  }
  get ducking() {
    return this.state === 'crouch' && this.t >= HERO.duck.under;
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
    this.combo = (step + 1) % COMBO.length;
    this.startAtk(COMBO[step]);
  }
  update() {
    this.t++;
    if (this.flash > 0) this.flash--;
    if (this.invul > 0) this.invul--;
    if (this.comboT > 0) this.comboT--;
    if (this.comboT === 0 && this.state !== 'attack') this.combo = 0;
    if (this.sp < SPECIAL.full && this.state !== 'special') {
      this.sp += SPECIAL.rate;
      // full within rounding (slack): the bar fills in whole steps
      if (this.sp >= SPECIAL.full - SPECIAL.slack) {
        this.sp = SPECIAL.full;
        sfx('pickup');
        fxText(this.x, this.y - SPECIAL.textUp, 'SP READY', SPECIAL.readyColour);
      }
    }
    this.tickBubble();
    if (this.blades < BLADES.max) {
      if (++this.bladeT >= BLADES.regen) {
        this.bladeT = 0;
        this.blades++;
      }
    } else this.bladeT = 0;
    if (this.throwCd > 0) this.throwCd--;
    if (this.airThrowT > 0) this.airThrowT--;

    const fnState = this['st_' + this.state];
    if (fnState) fnState.call(this);

    this.hh = this.ducking ? HERO.duckHh : HERO.standHh;
    this.x += this.vx;
    this.y += this.vy;
    const st = WD.stage;
    const right = Math.min(WD.camX + HERO.right, (st ? st.width : W) - HERO.edge);
    this.x = clamp(this.x, WD.camX + HERO.edge, right);
    this.y = clampY(this.x, this.y);
    if (this.state === 'walk' || this.state === 'run') {
      this.stepWalk(HERO.walkEvery, this.state === 'run' ? HERO.runAnim : this.moveSp ? Math.max(HERO.animMin, Math.min(1, this.moveSp / HERO.animFull)) : 1);
    } else this.animT = 0;
    if (--this.blinkT <= 0) this.blinkT = rint(HERO.blinkAgain[0], HERO.blinkAgain[1]);
  }
  free() {
    const dx = (this.ctl.held('right') ? 1 : 0) - (this.ctl.held('left') ? 1 : 0);
    const dy = (this.ctl.held('down') ? 1 : 0) - (this.ctl.held('up') ? 1 : 0);
    const mv = this.ctl.stick();
    const analog = !!mv.analog && mv.m > 0 && (dx !== 0 || dy !== 0) &&
      (dx === 0 || Math.sign(mv.x) === dx) && (dy === 0 || Math.sign(mv.y) === dy);
    const f = analog ? clamp((mv.m - mv.dead) / (mv.top - mv.dead), 0, 1) : 1;
    const runDir = this.ctl.runDir();
    const dashRun = runDir !== 0 && runDir === dx;
    const run = dashRun || (analog && dx !== 0 && mv.m >= mv.full);
    this.vx = dx * (run ? HERO.run : HERO.walkMin + HERO.walkAdd * f);
    this.vy = dy * HERO.depth * (HERO.depthMin + HERO.depthAdd * f);
    this.moveSp = Math.max(Math.abs(this.vx), HERO.moveDepth * Math.abs(this.vy));
    if (dx) this.face = dx;
    this.state = dx || dy ? (run ? 'run' : 'walk') : 'idle';
    if (this.ctl.pressed('jump')) {
      this.set('jump');
      this.vz = JUMP.vz;
      this.jvx = JUMP.carry * this.vx;
      this.jumpAtk = false;
      sfx('jump');
      return;
    }
    if (this.ctl.pressed('special')) {
      this.special();
      return;
    }
    if (this.ctl.pressed('blade')) {
      this.throwBlade();
      if (this.state === 'throw') return;
    }
    if (this.ctl.held('crouch')) {
      this.set('crouch');
      this.vx = this.vy = 0;
      sfx('duck');
      return;
    }
    if (this.ctl.pressed('attack')) {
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
    const A = HERO.atk;
    if (this.ctl.pressed('attack')) this.buf = HERO.buffer;
    if (this.buf > 0) this.buf--;
    if (a.fwd && this.fi < A.fwdPoses) this.vx = this.face * a.fwd * (1 - this.ft / A.fwdSteps);
    else this.vx *= A.drag;
    this.vy = 0;
    if (a.act.includes(this.fi)) {
      const [x0, x1] = reachSpan(this, a.r[0], a.r[1]);
      const box = { x0, x1, y: this.y, dy: a.dy, z0: this.z, z1: this.z + A.z1, dmg: a.dmg, kb: a.kb, stun: a.stun, knock: a.knock, dir: this.face };
      if (boxHits(this, box, WD.ents)) {
        setHitstop(a.knock ? A.knockHitstop : A.hitstop);
        if (a.knock) rumble('blow', this.seat);
      }
    }
    if (this.state !== 'attack') return;
    if (this.ft >= a.st[this.fi]) {
      this.fi++;
      this.ft = 0;
      if (this.fi >= a.poses.length) {
        this.comboT = HERO.chain;
        const name = this.atkName;
        if (this.buf > 0 && (name === 'zap' || name === 'burst')) {
          const step = this.combo;
          this.combo = (step + 1) % COMBO.length;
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
    this.vx *= HERO.duck.drag;
    this.vy = 0;
    if (this.ctl.held('left')) this.face = -1;
    else if (this.ctl.held('right')) this.face = 1;
    if (this.ctl.pressed('jump')) {
      this.set('jump');
      this.vz = JUMP.vz;
      this.jvx = 0;
      this.jumpAtk = false;
      sfx('jump');
      return;
    }
    if (this.ctl.pressed('attack')) {
      this.combo = 1;
      this.comboT = 0;
      this.startAtk('zap');
      return;
    }
    if (this.ctl.pressed('blade')) this.throwBlade();
    if (!this.ctl.held('crouch') && this.t >= HERO.duck.stay) this.set('uncrouch');
  }
  st_uncrouch() {
    this.vx = this.vy = 0;
    if (this.t >= HERO.duck.up) this.set('idle');
  }
  st_throw() {
    const B = BLADES.stand;
    this.vx *= B.drag;
    this.vy = 0;
    if (this.t === B.at) WD.ents.push(new PBlade(this.x + this.face * B.ahead, this.y, B.z, this.face, this));
    if (this.t >= B.end) this.set('idle');
  }
  st_jump() {
    if (this.ctl.pressed('blade')) this.throwBlade();
    this.stepZ(JUMP.g);
    this.vx = this.jvx;
    this.vy = 0;
    if (this.jvx === 0) {
      if (this.ctl.held('left')) this.vx = -JUMP.steer;
      else if (this.ctl.held('right')) this.vx = JUMP.steer;
    }
    if (!this.jumpAtk && this.ctl.pressed('attack')) {
      this.jumpAtk = true;
      this.hitSet = new Set();
      sfx('slash');
    }
    if (this.jumpAtk) {
      const S = JUMP.slash;
      const [x0, x1] = reachSpan(this, -S.back, S.reach);
      const box = { x0, x1, y: this.y, dy: S.dy, z0: this.z - S.below, z1: this.z + S.z1, dmg: S.dmg, kb: S.kb, knock: true, dir: this.face };
      if (boxHits(this, box, WD.ents)) {
        setHitstop(S.hitstop);
        rumble('blow', this.seat);
      }
    }
    if (this.state === 'jump' && this.vz < 0 && this.floorStop()) {
      this.set('land');
      this.thud(JUMP.dust);
    }
  }
  st_land() {
    this.vx *= HERO.land.drag;
    this.vy = 0;
    if (this.t > HERO.land.steps) this.set('idle');
  }
  st_special() {
    const S = SPECIAL;
    this.invul = Math.max(this.invul, S.invul);
    this.vx = this.vy = 0;
    if (this.t === S.at) {
      const box = { x0: this.x - S.box.reach, x1: this.x + S.box.reach, y: this.y, dy: S.box.dy, dmg: S.box.dmg, kb: S.box.kb, knock: true, radial: this.x };
      boxHits(this, box, WD.ents);
      shake(S.shake);
      screenFlash(S.flash[0], S.flash[1]);
      sfx('burst');
      sfx('boom');
      for (const [c, n, v] of S.bursts) fxBurst(this.x, this.y - S.burstUp, c, n, v);
    }
    if (this.t >= S.end) this.set('idle');
  }
  st_hurt() {
    this.stagger(HURT.drag, 'idle');
  }
  st_down() {
    const D = HURT.down;
    if (this.fallDown(D)) shake(D.shake);
    if (this.landed && this.t > D.stay) {
      this.set('idle');
      this.invul = D.invul;
    }
  }
  st_dead() {
    const D = HURT.dead;
    this.fall(D.g, D.air, D.floor);
    if (this.t === D.lose) loseLife(this);
  }
  st_respawn() {
    const R = HURT.respawn;
    this.stepZ(R.g);
    this.vx = this.vy = 0;
    this.invul = R.invul;
    if (this.floorStop()) {
      this.set('idle');
      shake(R.shake);
      fxDust(this.x, this.y, R.dust);
      sfx('heavy');
      for (const e of enemiesList()) {
        if (!e.dead && Math.abs(e.x - this.x) <= R.clear && typeof e.knockAway === 'function') e.knockAway(sign(e.x - this.x));
      }
    }
  }
  st_intro() {
    this.vx = this.vy = 0;
  }
  st_victory() {
    this.vx = this.vy = 0;
    if (this.z > 0 || this.vz > 0) {
      this.stepZ(JUMP.g);
      this.floorStop();
    }
  }
  throwBlade() {
    if (this.throwCd > 0) return;
    if (this.blades <= 0) {
      this.throwCd = BLADES.emptyCd;
      sfx('select');
      fxText(this.x, this.y - BLADES.emptyUp, 'NO BLADES', BLADES.emptyColour);
      return;
    }
    this.blades--;
    this.throwCd = BLADES.cd;
    sfx('throw');
    if (this.state === 'crouch') {
      WD.ents.push(new PBlade(this.x + this.face * BLADES.duck.ahead, this.y, BLADES.duck.z, this.face, this));
    } else if (this.state === 'jump') {
      this.airThrowT = BLADES.air.pose;
      WD.ents.push(new PBlade(this.x + this.face * BLADES.air.ahead, this.y, this.z + BLADES.air.z, this.face, this));
    } else {
      this.set('throw');
      this.vx = this.vy = 0;
    }
  }
  special() {
    if (this.sp < SPECIAL.full) {
      sfx('select');
      fxText(this.x, this.y - SPECIAL.textUp, 'SP ' + Math.floor(this.sp) + '%', SPECIAL.lowColour);
      return;
    }
    this.sp = 0;
    this.set('special');
    sfx('zap');
  }
  takeHit(box, src) {
    if (this.invul > 0 || NO_HIT_STATES.includes(this.state)) return;
    const dmg = Math.max(HURT.least, Math.round(box.dmg * diffRow().dmg));
    // invincible: the blow lands as ever (flash, knock-back, sounds) but costs no health
    if (!invincible()) this.hp -= dmg;
    this.flash = HURT.flash;
    setHitstop(HURT.hitstop);
    let knock = !!box.knock, kb = box.kb;
    if (this.z > 0 && !knock) {
      knock = true;
      kb = Math.min(kb != null ? kb : HURT.kb, HURT.airKb);
    }
    const dir = hitDir(box, this, src);
    this.face = -dir;
    fxBlood(this.x, this.y - HURT.bloodUp, HURT.blood, dir);
    fxSpark(this.x - HURT.sparkBack * dir, this.y - HURT.sparkUp - this.z, true);
    sfx('hurt');
    shake(HURT.shake);
    this.atk = null;
    if (this.hp <= 0) {
      this.hp = 0;
      this.set('dead');
      this.vz = HURT.dead.vz;
      this.vx = HURT.dead.vx * dir;
      sfx('die');
      this.combo = 0;
      rumble('down', this.seat);
      return;
    }
    react(this, box, dir, knock, kb);
    if (knock) rumble('down', this.seat);
  }
  currentFrame() {
    const s = this.state, t = this.t;
    switch (s) {
      case 'idle': case 'victory':
        return this.blinkT < HERO.blinkFor && FR[this.frame('blink')] ? 'blink' : 'idle';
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
        return this.vz > JUMP.poses[0] ? 'jump1' : this.vz > JUMP.poses[1] ? 'jump2' : this.vz > JUMP.poses[2] ? 'jump4' : 'jump5';
      case 'crouch': return t < HERO.duck.pose ? 'crouch0' : 'crouch1';
      case 'uncrouch': return 'crouch0';
      case 'throw': return t < BLADES.stand.pose ? 'zap0' : 'idle';
      case 'land': return 'idle';
      case 'special': return t < SPECIAL.at ? 'burst0' : Math.floor(t / SPECIAL.pose) % 2 ? 'burst1' : 'burst0';
      case 'hurt': return 'hurt0';
      case 'down': return this.landed ? 'dead0' : 'hurt1';
      case 'dead': {
        const at = HURT.dead.poses;
        return t < at[0] ? 'hurt0' : t < at[1] ? 'hurt1' : t < at[2] ? 'dead0' : 'dead1';
      }
      default: return 'idle';
    }
  }
  draw(ctx, view) {
    if (this.state === 'intro') return;
    const d = view.at(this);
    const hidden = this.invul > 0 && this.state !== 'respawn' && this.state !== 'special' && Math.floor(this.invul / HURT.blinkEvery) % 2 === 1;
    if (!hidden) {
      const pose = this.currentFrame();
      const flip = this.face < 0;
      if (pose === 'dead0' || pose === 'dead1') shadow(ctx, this, d, 1, this.frame(pose), flip, true);
      else if (this.state === 'down' || this.state === 'dead') shadow(ctx, this, d, 1, null, flip);
      else if (this.state === 'jump' || this.state === 'respawn' || this.state === 'hurt') shadow(ctx, this, d, 1, this.frame('idle'), flip);
      else shadow(ctx, this, d, 1, this.frame(pose), flip);
      spr(ctx, this.frame(pose), d.sx, d.y - d.z, { flip, tint: this.flash > HURT.tintFrom ? HURT_TINT : undefined });
      const R = SPECIAL.ring;
      if (this.state === 'special' && this.t >= R.from && this.t < R.to) {
        const r = R.grow * (this.t - R.from);
        ctx.save();
        ctx.globalAlpha = clamp(1 - (this.t - R.from) / R.fade, 0, 1);
        ctx.strokeStyle = R.colour;
        ctx.lineWidth = R.width;
        ellipse(ctx, d.sx, d.y - R.up, R.w * r, R.h * r);
        ctx.stroke();
        ctx.restore();
      }
    }
    drawBubble(ctx, this, d);
  }
}
