// The final boss: the shadow at the end of the corridor, the hero's dark twin fighting with his moves.
import { clamp, rint, sign } from '../../core/frame.js';
import { WD } from '../../core/state.js';
import { spr } from '../../gfx/sprites.js';
import { clampY, reachSpan, sfx } from '../../core/kit.js';
import { registerKind, spawnEnemy } from '../../actors/kinds.js';
import { Enemy } from '../../foes/enemy.js';
import { FOE } from '../../foes/tables.js';
import { PATK } from '../../hero/player.js';
import { drawBubble, fxBurst, react, screenFlash, shadow, shake } from '../../actors/actors.js';

// The player's attack rows, each pose this many steps longer and the damage scaled down.
const ATK_SLOWER = 2, ATK_WEAKER = 0.8;
// Attack strings; at its cool-down one draw picks the combo (below 0.62), a jump (below 0.82) or the dash.
const STRINGS = { combo: ['zap', 'burst', 'sword'], dash: ['dash'], appear: ['sword'] };
const COMBO_BELOW = 0.62, JUMP_BELOW = 0.82;
// Zap and burst start this high: a ducking player is under them.
const HIGH_ATKS = ['zap', 'burst'];
const HIGH_Z0 = 100, ATK_Z1 = 200, ATK_DY_LESS = 4;
// a blow that carries it forward does so through its first ATK_FWD_POSES poses
const ATK_FWD_POSES = 2;
// Reinforcements: [health share below which, right type, left type, line].
const CALLS = [[0.66, 'sold', 'sold', 'SOLDIERS!'], [0.33, 'elite', 'swat', 'NOT YET!']];
const CALL_LINE_STEPS = 70;

const HH = 185, HEIGHT = 210;
const KEEP_AWAY = 120;                 // px from the player it walks to
const ENTER_MARGIN = 40;               // on screen by this much, it starts the fight
const VIEW_MARGIN = 40;                // and strikes only from this far inside the screen
const WALK_EVERY = 8, MOVING = 0.3;
const ATK_DX = 170, ATK_DY = 14;
const SPEC_HP = 0.45, SPEC_DX = 200, SPEC_DY = 50;
const SPEC_CD0 = 300, SPEC_CD = [420, 600];
const TELE_CD0 = 360, TELE_CD = [300, 460];
const HIT_WINDOW = 90, HITS_TO_TELE = 4;
const CD_AFTER_STRING = [40, 80], CD_AFTER_JUMP = [30, 60];
const JUMP_VZ = 12, JUMP_G = 0.72, JUMP_SLASH_VZ = 2, JUMP_GAP_DIV = 30, JUMP_VX = [2, 6], JUMP_DUST = 5;
const JUMP_BOX = { back: 10, reach: 160, dy: 26, z1: 200, dmg: 12, kb: 7 };
const SPEC_AT = 10, SPEC_END = 40;
const SPEC_BOX = { reach: 240, dy: 80, z1: 300, dmg: 18, kb: 9 };
const SPEC_FLASH = ['rgba(200,30,40,0.45)', 14], SPEC_SHAKE = 10;
const RED = '#e8414f', BURST_UP = 120, SPEC_BURST = 30, DEATH_BURST = 40, BURST_SPEED = 9;
const TELE_STEPS = 16, GHOST_EVERY = 3, GHOST_LIFE = 18, BEHIND = 130, TELE_EDGE = [60, 900];
const APPEAR_STEPS = 10;
const HURT_DRAG = 0.8, DOWN_VZ = 5, DOWN_STAY = 40, UP_INVUL = 30, AIR_KB = 4;
const DEATH_SHAKE = 14, DEATH_FLASH = ['#fff', 30];
const PREFIX = 'shadow_';
const WHITE_FROM = 3, AIR_SHADOW_Z = 4, SPEC_POSE_EVERY = 4, SPEC_INVUL = 2;
// the dying poses and the step each one gives way to the next
const DEATH_POSES = [['hurt0', 10], ['hurt1', 20], ['dead0', 34], ['dead1', Infinity]];

// Its own rows, made from the player's table the first time they are needed.
let rows = null;
function shadowAtk(name) {
  if (!rows) {
    rows = {};
    for (const [k, a] of Object.entries(PATK)) {
      rows[k] = Object.assign({}, a, { st: a.st.map((n) => n + ATK_SLOWER), dmg: Math.round(a.dmg * ATK_WEAKER) });
    }
  }
  return rows[name] || null;
}

export class ShadowBoss extends Enemy {
  static STATES = Object.freeze(['appear', 'attack', 'jump', 'special', 'tele']);
  constructor(type, x, y) {
    super(type, x, y);
    this.solid = true;
    this.hh = HH;
    this.h = HEIGHT;
    this.prefix = PREFIX;
    this.atk = null;
    this.atkName = null;
    this.fi = 0;
    this.ft = 0;
    this.seq = [];
    this.alpha = 1;
    this.adds = 0;
    this.specCd = SPEC_CD0;
    this.teleCd = TELE_CD0;
    this.hitsTaken = 0;
    this.hitWin = 0;
    this.vxj = 0;
    this.moveSp = 0;
  }
  update() {
    this.common();
    if (this.hitWin > 0) this.hitWin--;
    if (this.hitWin === 0) this.hitsTaken = 0;
    if (this.specCd > 0) this.specCd--;
    if (this.teleCd > 0) this.teleCd--;
    this.callSoldiers();
    this.act();
  }
  callSoldiers() {
    const c = CALLS[this.adds];
    if (!c || this.dead || this.hp >= c[0] * this.maxHp) return;
    this.adds++;
    // a helper that cannot be made (unknown type, no room) is simply missing
    for (const [type, side] of [[c[1], 1], [c[2], -1]]) {
      try {
        spawnEnemy(type, side);
      } catch (e) {
        // the fight goes on without it
      }
    }
    this.say(c[3], CALL_LINE_STEPS);
  }
  stand() {
    this.vx = this.vy = 0;
    this.moveSp = 0;
  }
  st_enter(p) { this.st_chase(p); }
  st_chase(p) {
    this.faceP();
    this.moveTo(this.pickX(p, KEEP_AWAY), p.y, this.def.spd || 1);
    if (this.state === 'enter' && this.onScreen(ENTER_MARGIN)) this.set('chase');
    const gx = Math.abs(p.x - this.x), gy = Math.abs(p.y - this.y);
    if (this.teleCd <= 0 || this.hitsTaken >= HITS_TO_TELE) {
      this.teleCd = rint(TELE_CD[0], TELE_CD[1]);
      this.hitsTaken = 0;
      this.stand();
      this.set('tele');
      return;
    }
    // knocked past the edge it walks back (pickX is on screen) before it strikes
    if (!this.onScreen(VIEW_MARGIN)) {
      this.walkCycle();
      return;
    }
    if (this.specCd <= 0 && this.hp < SPEC_HP * this.maxHp && gx < SPEC_DX && gy < SPEC_DY) {
      this.specCd = rint(SPEC_CD[0], SPEC_CD[1]);
      this.stand();
      this.set('special');
      sfx('zap');
      return;
    }
    if (this.cd <= 0 && gy < ATK_DY && gx < ATK_DX) {
      const r = Math.random();
      this.stand();
      if (r < COMBO_BELOW) this.startString(STRINGS.combo);
      else if (r < JUMP_BELOW) {
        this.set('jump');
        this.vz = JUMP_VZ;
        this.vxj = this.face * clamp(gx / JUMP_GAP_DIV, JUMP_VX[0], JUMP_VX[1]);
        sfx('jump');
      } else this.startString(STRINGS.dash);
      return;
    }
    this.walkCycle();
  }
  walkCycle() {
    this.moveSp = Math.hypot(this.vx, this.vy);
    if (this.moveSp > MOVING) this.stepWalk(WALK_EVERY);
  }
  startString(names) {
    this.seq = names.slice();
    this.nextAtk();
  }
  nextAtk() {
    const name = this.seq.shift();
    const a = shadowAtk(name);
    if (!a) {
      this.endString();
      return;
    }
    this.atk = a;
    this.atkName = name;
    this.fi = 0;
    this.ft = 0;
    this.set('attack');
    sfx(a.snd);
  }
  dropString() {
    this.atk = null;
    this.seq = [];
  }
  endString() {
    this.dropString();
    this.cd = rint(CD_AFTER_STRING[0], CD_AFTER_STRING[1]);
    this.set('chase');
  }
  st_attack() {
    const a = this.atk;
    if (!a) {
      this.endString();
      return;
    }
    this.ft++;
    this.vx = a.fwd && this.fi < ATK_FWD_POSES ? this.face * a.fwd : 0;
    this.vy = 0;
    if (a.act.includes(this.fi)) {
      const [x0, x1] = reachSpan(this, a.r[0], a.r[1]);
      const z0 = HIGH_ATKS.includes(this.atkName) ? HIGH_Z0 : 0;
      this.hitPlayer({
        x0, x1, y: this.y, dy: a.dy - ATK_DY_LESS, z0, z1: ATK_Z1,
        dmg: a.dmg, kb: a.kb, stun: a.stun, knock: a.knock, dir: this.face,
      });
    }
    if (this.state !== 'attack' || this.ft < a.st[this.fi]) return;
    this.fi++;
    this.ft = 0;
    if (this.fi < a.poses.length) return;
    if (this.seq.length) this.nextAtk();
    else this.endString();
  }
  st_jump() {
    this.stepZ(JUMP_G);
    this.vx = this.vxj;
    this.vy = 0;
    if (this.vz < JUMP_SLASH_VZ) {
      const b = JUMP_BOX;
      const [x0, x1] = reachSpan(this, -b.back, b.reach);
      this.hitPlayer({ x0, x1, y: this.y, dy: b.dy, z0: 0, z1: b.z1, dmg: b.dmg, kb: b.kb, knock: true });
    }
    if (this.vz < 0 && this.floorStop()) {
      this.cd = rint(CD_AFTER_JUMP[0], CD_AFTER_JUMP[1]);
      this.set('chase');
      this.thud(JUMP_DUST);
    }
  }
  st_special() {
    this.stand();
    this.invul = SPEC_INVUL;
    if (this.t === SPEC_AT) {
      const b = SPEC_BOX;
      this.hitPlayer({ x0: this.x - b.reach, x1: this.x + b.reach, y: this.y, dy: b.dy, z0: 0, z1: b.z1, dmg: b.dmg, kb: b.kb, knock: true, radial: this.x });
      shake(SPEC_SHAKE);
      screenFlash(SPEC_FLASH[0], SPEC_FLASH[1]);
      sfx('burst');
      sfx('boom');
      fxBurst(this.x, this.y - BURST_UP, RED, SPEC_BURST, BURST_SPEED);
    }
    if (this.t >= SPEC_END) this.set('chase');
  }
  st_tele(p) {
    this.stand();
    this.hittable = false;
    this.alpha = clamp(1 - this.t / TELE_STEPS, 0, 1);
    if (this.t === 1) sfx('tele');
    if (this.t % GHOST_EVERY === 0) {
      WD.fx.push({ type: 'ghost', x: this.x, y: this.y - this.z, t: 0, life: GHOST_LIFE, frame: PREFIX + 'idle', flip: this.face < 0 });
    }
    if (this.t < TELE_STEPS) return;
    // behind the player's back, unless the screen edge holds it in
    const s = -sign(p.face);
    this.x = clamp(p.x + BEHIND * s, WD.camX + TELE_EDGE[0], WD.camX + TELE_EDGE[1]);
    this.y = clampY(this.x, p.y);
    this.faceP();
    this.alpha = 0;
    this.set('appear');
  }
  st_appear() {
    this.stand();
    this.hittable = false;
    this.alpha = clamp(this.t / APPEAR_STEPS, 0, 1);
    if (this.t < APPEAR_STEPS) return;
    this.showUp();
    this.startString(STRINGS.appear);
  }
  st_hurt() {
    this.stagger(HURT_DRAG, 'chase');
  }
  st_down() {
    this.fallDown(FOE.fall);
    if (this.landed && this.t > DOWN_STAY) {
      this.invul = UP_INVUL;
      this.set('chase');
    }
  }
  st_dead() {
    this.fallDown(FOE.fall);
  }
  onHurt(dir, box) {
    this.hitsTaken++;
    this.hitWin = HIT_WINDOW;
    // its strings carry on through light blows
    if (this.state === 'attack' && !box.knock) return;
    this.dropString();
    this.showUp();
    // like the hero, a blow in mid-air brings it down
    const air = this.z > 0 && !box.knock;
    const knock = !!box.knock || air;
    const kb = air ? Math.min(box.kb != null ? box.kb : AIR_KB, AIR_KB) : box.kb;
    react(this, box, dir, knock, kb);
    if (knock) this.vz = DOWN_VZ;
  }
  knockAway(dir) {
    // between vanishing and showing again there is nobody to push
    if (this.state === 'tele' || this.state === 'appear') return;
    this.dropString();
    super.knockAway(dir);
  }
  die(dir, box) {
    this.dropString();
    this.showUp();
    super.die(dir, box);
    shake(DEATH_SHAKE);
    screenFlash(DEATH_FLASH[0], DEATH_FLASH[1]);
    sfx('boom');
    fxBurst(this.x, this.y - BURST_UP, RED, DEATH_BURST, BURST_SPEED);
  }
  pose() {
    const t = this.t;
    switch (this.state) {
      case 'enter': case 'chase':
        return this.moveSp > MOVING ? 'walk' + this.anim : 'idle';
      case 'attack': {
        const a = this.atk;
        return a ? a.poses[Math.min(this.fi, a.poses.length - 1)] : 'idle';
      }
      case 'jump': return this.vz > JUMP_SLASH_VZ ? 'jump1' : 'sword1';
      case 'special': return Math.floor(t / SPEC_POSE_EVERY) % 2 ? 'burst1' : 'burst0';
      case 'hurt': return 'hurt0';
      case 'down': return this.landed ? 'dead0' : 'hurt1';
      case 'dead': return DEATH_POSES.find((d) => t < d[1])[0];
      default: return 'idle';
    }
  }
  draw(ctx, view) {
    const d = view.at(this);
    const pose = this.pose();
    const fname = PREFIX + pose;
    const flip = this.face < 0;
    const alpha = clamp(this.alpha, 0, 1);
    // the shadow under the feet fades with the body while it teleports
    ctx.save();
    ctx.globalAlpha = alpha;
    if (pose === 'dead0' || pose === 'dead1') shadow(ctx, this, d, 1, fname, flip, true);
    else if (this.state === 'down' || this.state === 'dead') shadow(ctx, this, d, 1, null, flip);
    else if (this.state === 'jump' || d.z > AIR_SHADOW_Z) shadow(ctx, this, d, 1, PREFIX + 'idle', flip);
    else shadow(ctx, this, d, 1, fname, flip);
    ctx.restore();
    spr(ctx, fname, d.sx, d.y - d.z, { flip, flash: this.flash > WHITE_FROM, alpha });
    drawBubble(ctx, this, d);
  }
}

registerKind('shadow', (type, x, y) => new ShadowBoss(type, x, y));
