// The runner: input, jumps, ducks, slashes, blades, the special, hits and pits.
import { PX, SPEEDS, SP_FULL } from './zones.js';
import { FAST_BELOW, FAST_VZ, HOLD_T, JUMP_V, fallStep } from './physics.js';
import { bodyTop, overPit } from './hits.js';
import { held, invincible, pressed, sfx } from './env.js';
import { blood, burst, dust, flash, popup, shake } from './fx.js';
import { S } from './record.js';
import { rnd as rndIn } from './random.js';

export const KILL_POINTS = 50;  // the popup and the score agree

const SP_STEPS = 2400;
const SHIELD_INV = 60, SPECIAL_INV = 40;
const FREE_INV = 30;    // after a touch that cost nothing, long enough to get past what touched him
const AIR_ATK = 8, THROW_T = 10;
const ATK_CHAIN = 7, ATK_END = 14;
const SINK_MIN = 2, SINK_K = 0.6;
export const HURT_DRAG = 0.95;
const CYCLE_DIV = 5.4, CYCLE_LEN = 7;
const SPECIAL_REACH = 1000;
const PURPLE = '#b38edb';
const RUN_FRAMES = 4;
// A touch: its flash; the shield bursting; the final hit knocking him up and back.
const HURT = { flash: 'rgba(255,60,60,0.35)', flashFor: 12, vz: 7, vx: -3, shake: 8, bloodUp: 120 };
const SHIELD_POP = { up: 110, colour: '#8fe0ff', n: 22, speed: 7, flash: 'rgba(140,220,255,0.35)', flashFor: 10 };
// A thing smashed: by the special a purple burst, else a burst of its own colour from its middle.
const SMASH = { bigUp: 60, bigN: 12, bigSpeed: 6, n: 14, low: '#cccccc', high: '#ffe070', highBelow: 20 };
// A monster killed: it flies up, bleeds, and drops hearts that pop out and fall.
const KILL = { vz: 6, bloodUp: 110, sayUp: 200, colour: '#ffe070', hearts: 3, dx: [-20, 40], z: 40, zStep: 24, popVz: [4, 7], popVx: [0.5, 2] };
const THROW = { ahead: 50, z: 112, duckZ: 62, faster: 15 };
const SAY = { up: 230, colour: '#9d93b8' };         // NO BLADES, SP n%
const SPECIAL_FX = { flash: 'rgba(150,80,230,0.5)', flashFor: 16, shake: 10, up: 120, n: 26, speed: 9 };

export const px = () => S.R.camX + PX;
const duckHeld = () => held('crouch') || held('down');
const jumpPressed = () => pressed('jump') || pressed('up');
const jumpHeld = () => held('jump') || held('up');
export const isFast = () => SPEEDS[S.R.speed].foes;
export const pBot = () => S.R.p.z;
export const pTop = () => bodyTop(S.R.p.z, S.R.p.state === 'duck');

function setState(p, s) {
  p.state = s;
  p.t = 0;
}

export function jump(p) {
  setState(p, 'jump');
  p.vz = JUMP_V;
  p.hold = HOLD_T;
  p.fast = false;
  p.airAtk = 0;
  p.airUsed = false;
  sfx('jump');
}

export function die(p) {
  const R = S.R;
  p.dead = true;
  R.deathT = 0;
}

function fallIn(p) {
  die(p);
  setState(p, 'fall');
  p.vz = 0;
  p.hold = 0;
  sfx('die');
}

// A touch from a thing, monster or shot; true when it ended the run.
export function hitPlayer() {
  const R = S.R, p = R.p;
  if (p.dead || p.inv > 0) return false;
  const gy = R.zone.gy;
  // invincible: the touch keeps its sound and flash and costs nothing, not even the shield
  if (invincible()) {
    p.inv = FREE_INV;
    sfx('hurt');
    flash(HURT.flash, HURT.flashFor);
    return false;
  }
  if (p.shield) {
    p.shield = 0;
    p.inv = SHIELD_INV;
    sfx('pop');
    sfx('shield');
    burst(px(), gy - SHIELD_POP.up, SHIELD_POP.colour, SHIELD_POP.n, SHIELD_POP.speed);
    flash(SHIELD_POP.flash, SHIELD_POP.flashFor);
    return false;
  }
  die(p);
  setState(p, 'hurt');
  p.vz = HURT.vz;
  p.vx = HURT.vx;
  p.hold = 0;
  sfx('hurt');
  sfx('die');
  shake(HURT.shake);
  flash(HURT.flash, HURT.flashFor);
  blood(px(), gy - HURT.bloodUp - p.z);
  return true;
}

export function smash(t, big) {
  t.dead = true;
  const gy = S.R.zone.gy;
  const M = SMASH;
  if (big) burst(t.x + t.w / 2, gy - M.bigUp, PURPLE, M.bigN, M.bigSpeed);
  else if (t.kind === 'low') burst(t.x + t.w / 2, gy - t.h / 2, M.low, M.n);
  else burst(t.x + t.w / 2, gy - t.z0 - M.highBelow, M.high, M.n);
}

export function killFoe(f) {
  const R = S.R, gy = R.zone.gy, K = KILL;
  f.dead = true;
  f.t = 0;
  f.vz = K.vz;
  R.kills++;
  sfx('edie');
  blood(f.x, gy - K.bloodUp);
  popup(f.x, gy - K.sayUp, '+' + KILL_POINTS, K.colour);
  for (let i = 0; i < K.hearts; i++) {
    R.things.push({ kind: 'coin', x: f.x + rndIn(K.dx[0], K.dx[1]), z: K.z + K.zStep * i, ph: i, pop: { vz: rndIn(K.popVz[0], K.popVz[1]), vx: rndIn(K.popVx[0], K.popVx[1]) } });
  }
}

function throwBlade(p) {
  const R = S.R, gy = R.zone.gy;
  if (p.dead) return;
  if (p.blades <= 0) {
    sfx('select');
    popup(px(), gy - SAY.up, 'NO BLADES', SAY.colour);
    return;
  }
  p.blades--;
  sfx('throw');
  p.throwT = THROW_T;
  R.shots.push({ type: 'blade', x: px() + THROW.ahead, z: (p.state === 'duck' ? THROW.duckZ : THROW.z) + p.z, vx: R.v + THROW.faster, t: 0 });
}

function special(p) {
  const R = S.R, gy = R.zone.gy;
  if (p.sp < SP_FULL) {
    sfx('select');
    popup(px(), gy - SAY.up, 'SP ' + Math.floor(p.sp) + '%', SAY.colour);
    return;
  }
  p.sp = 0;
  p.inv = SPECIAL_INV;
  sfx('burst');
  sfx('boom');
  flash(SPECIAL_FX.flash, SPECIAL_FX.flashFor);
  shake(SPECIAL_FX.shake);
  const reach = R.camX + SPECIAL_REACH;
  for (const t of R.things) {
    if (t.gone || t.dead || t.x >= reach) continue;
    if (t.kind === 'foe') killFoe(t);
    else if (t.kind === 'low' || t.kind === 'high') smash(t, true);
  }
  for (const s of R.shots) if (s.type !== 'blade') s.gone = true;
  burst(px(), gy - SPECIAL_FX.up, PURPLE, SPECIAL_FX.n, SPECIAL_FX.speed);
}

function land(p) {
  const R = S.R;
  p.z = 0;
  p.vz = 0;
  if (R.things.some((t) => t.kind === 'pit' && !t.gone && overPit(t, px()))) {
    fallIn(p);
    return;
  }
  setState(p, duckHeld() ? 'duck' : 'run');
  p.airAtk = 0;
  sfx('land');
  dust(px(), R.zone.gy);
}

// One step of the runner; `started` is true in the step the run starts moving.
export function stepRunner(started) {
  const R = S.R, p = R.p;
  p.t++;
  if (p.inv > 0) p.inv--;
  if (p.throwT > 0) p.throwT--;
  p.sp = Math.min(SP_FULL, p.sp + SP_FULL / SP_STEPS);
  if (started && p.state === 'idle') jump(p);
  else if (!p.dead) inputStep(p);
  // a start by attack or crouch is a short hop
  if (started && p.state === 'jump' && !jumpHeld()) p.hold = 0;
  if (!p.dead && R.go && isFast()) {
    if (pressed('blade')) throwBlade(p);
    if (pressed('special')) special(p);
  }
  if (p.airAtk > 0) p.airAtk--;
  if (p.state === 'jump' || p.state === 'hurt' || p.z > 0 || p.vz > 0) {
    if (p.state !== 'fall') {
      fallStep(p);
      if (p.z <= 0) {
        if (p.state === 'hurt') { p.z = 0; p.vz = 0; }
        else if (p.state === 'jump') land(p);
        else { p.z = 0; p.vz = 0; }
      }
    }
  }
  if (p.state === 'fall') p.z -= Math.max(SINK_MIN, SINK_K * p.t);
  if (p.state === 'hurt') {
    p.sx += p.vx;
    p.vx *= HURT_DRAG;
  }
  if (!p.dead && p.state !== 'jump' && p.z <= 0 && R.go) {
    const x = px();
    if (R.things.some((t) => t.kind === 'pit' && !t.gone && overPit(t, x))) fallIn(p);
  }
  p.animT += R.v / CYCLE_DIV;
  if (p.animT >= CYCLE_LEN) {
    p.animT = 0;
    p.anim = (p.anim + 1) % RUN_FRAMES;
  }
}

function inputStep(p) {
  const fast = isFast();
  const st = p.state;
  if (st === 'run' || st === 'duck') {
    if (jumpPressed()) { jump(p); return; }
    if (duckHeld()) {
      if (st !== 'duck') { setState(p, 'duck'); sfx('duck'); }
    } else if (st === 'duck') setState(p, 'run');
    if (fast && pressed('attack')) { setState(p, 'atk'); sfx('slash'); }
  } else if (st === 'jump') {
    if (!jumpHeld()) p.hold = 0;
    if (duckHeld() && p.vz < FAST_BELOW && !p.fast) {
      p.fast = true;
      p.hold = 0;
      p.vz = Math.min(p.vz, FAST_VZ);
    }
    if (fast && pressed('attack') && !p.airUsed) {
      p.airAtk = AIR_ATK;
      p.airUsed = true;
      sfx('slash');
    }
  } else if (st === 'atk') {
    if (p.t >= ATK_CHAIN && jumpPressed()) { jump(p); return; }
    if (p.t >= ATK_END || (p.t >= ATK_CHAIN && duckHeld())) setState(p, duckHeld() ? 'duck' : 'run');
  }
}
