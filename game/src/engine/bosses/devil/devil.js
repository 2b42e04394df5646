// The hell boss: the devil statue in the backdrop. It cannot be hit; it raises hands and spits skulls,
// and only blows on its hands hurt it. Its drawings and the living lava live in the devil-* modules.
import { W, clamp, rint, rnd } from '../../core/frame.js';
import { WD, sceneT } from '../../core/state.js';
import { spr } from '../../gfx/sprites.js';
import { newCanvas } from '../../gfx/pixels.js';
import { guard } from '../../core/errors.js';
import { addScore } from '../../hero/score.js';
import { sfx } from '../../core/kit.js';
import { registerKind, spawnEnemy } from '../../actors/kinds.js';
import { Enemy } from '../../foes/enemy.js';
import { LAYER, bookHit, drawBubble, screenFlash, shake } from '../../actors/actors.js';
import { DEMON_EYES, MOUTH, STATUE, statueCells } from './data.js';
import { Fireball, Hand } from './hand.js';
import { crumble, drawDead, makeCracks } from './crumble.js';
import { rumble } from '../../core/comfort.js';

const DEVIL = {
  wake: 89, roarAt: 10, roarShake: 8, line: 'BURN!', lineFor: 80, roarEyes: 40,
  handCd: 60, handEvery: [60, 100], maxHands: 2, handAhead: [85, 125], handDepth: 4,
  shadeEvery: 720, shadeAt: 360, maxShades: 2,
  fireCd: 140, fireEvery: [110, 170], fireEyes: 26, aimSpread: 20,
  hitShake: 3, deathShake: 10, deathFlash: ['rgba(255,90,40,0.55)', 22],
};
// Struck (through a hand), the statue shows white-tinted from WHITE_FROM flash steps, shaking up to HIT_JIGGLE px.
const WHITE_FROM = 3, HIT_JIGGLE = 3;
const BUBBLE_UP = 40;   // its words start this far above the mouth
const COIN = 0.5;       // an even chance: which side a shade comes from
// a blow passed on from a hand: its flash, in steps (no points: the hand's blow has none)
const DEVIL_HIT = { flash: 10 };
const HIT_TINT = 'rgba(255,236,190,0.55)';
// The eyes: a glow of radius r0 + grow k, pulsing (base + amp sin(rate t)) unless flaring; the
// eye picture at `shown` + `lit` k; past glintFrom a glint (its alpha glintGain times
// the excess) of glintW x glintH px.
const EYE_GLOW = {
  r0: 10, grow: 8, rgb: '255,40,30', peak: 0.6, pulse: { base: 0.72, amp: 0.28, rate: 0.13 }, shown: 0.55, lit: 0.45,
  glint: '#ffd0c0', glintFrom: 0.85, glintGain: 4, glintW: 3, glintH: 2,
};

// one soft red light, drawn scaled for each eye
let eyeLight = null;
function eyeGlow() {
  if (eyeLight) return eyeLight;
  const R = EYE_GLOW.r0 + EYE_GLOW.grow;
  const { c, g } = newCanvas(2 * R, 2 * R);
  const gr = g.createRadialGradient(R, R, 0, R, R, R);
  gr.addColorStop(0, 'rgba(' + EYE_GLOW.rgb + ',' + EYE_GLOW.peak + ')');
  gr.addColorStop(1, 'rgba(' + EYE_GLOW.rgb + ',0)');
  g.fillStyle = gr;
  g.fillRect(0, 0, 2 * R, 2 * R);
  eyeLight = c;
  return c;
}

export class Demon extends Enemy {
  static STATES = Object.freeze(['wake', 'fight']);
  constructor(type) {
    super(type, MOUTH.x, STATUE.y1);
    this.hittable = false;
    this.layer = LAYER.backdrop;
    this.solid = false;
    this.canKnock = false;
    this.handCd = DEVIL.handCd;
    this.fireCd = DEVIL.fireCd;
    this.awake = 0;
    this.mx = MOUTH.x;
    this.my = MOUTH.y;
    this.hands = 0;
    this.eyeFlash = 0;
    this.cracks = null;
    this.chunks = null;
    this.cellSet = statueCells();
    this.state = 'wake';
  }
  update() {
    this.common();
    this.awake++;
    if (this.eyeFlash > 0) this.eyeFlash--;
    if (this.dead) {
      crumble(this);
      return;
    }
    if (this.awake === DEVIL.roarAt) {
      sfx('roar');
      shake(DEVIL.roarShake);
      this.say(DEVIL.line, DEVIL.lineFor);
      this.eyeFlash = DEVIL.roarEyes;
    }
    if (this.awake <= DEVIL.wake) return;
    if (this.state === 'wake') this.state = 'fight';
    const p = this.P;
    if (--this.handCd <= 0) {
      this.handCd = rint(DEVIL.handEvery[0], DEVIL.handEvery[1]);
      if (this.hands < DEVIL.maxHands && p) {
        this.raiseHand(p);
        this.aimNext = true;
      }
    }
    if (this.awake % DEVIL.shadeEvery === DEVIL.shadeAt && this.livingShades() < DEVIL.maxShades) {
      spawnEnemy('shade', Math.random() < COIN ? -1 : 1);
    }
    if (--this.fireCd <= 0) {
      this.fireCd = rint(DEVIL.fireEvery[0], DEVIL.fireEvery[1]);
      if (p) this.spit(p);
    }
  }
  raiseHand(p) {
    const f = p.face < 0 ? -1 : 1;
    const h = new Hand(this, p.x + f * rnd(DEVIL.handAhead[0], DEVIL.handAhead[1]), p.y + rnd(-DEVIL.handDepth, DEVIL.handDepth));
    this.hands++;
    WD.ents.push(h);
    return h;
  }
  spit(p) {
    this.eyeFlash = DEVIL.fireEyes;
    const b = new Fireball(this.mx, this.my, p.x + rnd(-DEVIL.aimSpread, DEVIL.aimSpread), p.y);
    WD.ents.push(b);
    sfx('fire');
    return b;
  }
  livingShades() {
    return WD.ents.filter((e) => e.kind === 'shade' && !e.dead && !e.remove).length;
  }
  // the only way the devil is hurt: blows on its hands, passed on
  // by: the hero whose blow it was
  damage(d, by) {
    if (this.dead) return;
    if (by && by.team === 'player') this.struckBy = by;
    bookHit(this, d, DEVIL_HIT, by);
    shake(DEVIL.hitShake);
    if (this.hp > 0) return;
    this.hp = 0;
    this.dead = true;
    this.set('dead');
    addScore(this.def.score || 0, this.struckBy);
    sfx('roar');
    screenFlash(DEVIL.deathFlash[0], DEVIL.deathFlash[1]);
    shake(DEVIL.deathShake);
    rumble('boss');
    for (const e of WD.ents) if (e instanceof Hand && e.demon === this) e.sink();
    this.cracks = makeCracks(this.cellSet);
  }
  takeHit() {}
  knockAway() {}
  drawStatue(ctx, view, ox, tint) {
    spr(ctx, 'demon', -view.camX + ox, 0, tint ? { tint } : undefined);
  }
  drawEyes(ctx, view, k, ox) {
    if (!(k > 0)) return;
    const P = EYE_GLOW.pulse;
    const pulse = this.eyeFlash > 0 ? 1 : P.base + P.amp * Math.sin(P.rate * sceneT());
    const a = k * pulse;
    const cam = view.camX;
    const R = EYE_GLOW.r0 + EYE_GLOW.grow * a;
    ctx.save();
    ctx.globalCompositeOperation = 'lighter';
    ctx.globalAlpha = clamp(a, 0, 1);
    for (const [x, y] of DEMON_EYES) ctx.drawImage(eyeGlow(), x - cam + ox - R, y - R, 2 * R, 2 * R);
    ctx.restore();
    const E = EYE_GLOW;
    spr(ctx, 'demon_eyes', -cam + ox, 0, { alpha: Math.min(1, E.shown + E.lit * a) });
    if (a > E.glintFrom) {
      ctx.save();
      ctx.globalAlpha = clamp(E.glintGain * (a - E.glintFrom), 0, 1);
      ctx.fillStyle = E.glint;
      for (const [x, y] of DEMON_EYES) ctx.fillRect(Math.round(x - cam + ox - 1), y - 1, E.glintW, E.glintH);
      ctx.restore();
    }
  }
  draw(ctx, view) {
    guard(() => {
      if (this.dead) drawDead(ctx, view, this, (ox) => this.drawStatue(ctx, view, ox), (k, ox) => this.drawEyes(ctx, view, k, ox));
      else {
        if (this.flash > WHITE_FROM) this.drawStatue(ctx, view, Math.round(rnd(-HIT_JIGGLE, HIT_JIGGLE)), HIT_TINT);
        this.drawEyes(ctx, view, 1, 0);
      }
      // the words come from the mouth
      const m = this.mx - view.camX;
      if (this.bubble && m > -W && m < 2 * W) drawBubble(ctx, { h: 0, mul: 1, bubble: this.bubble }, { sx: m, y: this.my - BUBBLE_UP, z: 0 });
    });
  }
}

registerKind('demon', (type, x, y) => new Demon(type, x, y));
