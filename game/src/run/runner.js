// The runner: input, jumps, ducks, slashes, blades, the special, hits and pits.
import { PX, SPEEDS } from './zones.js';
import { FAST_BELOW, FAST_VZ, HOLD_T, JUMP_V, fallStep } from './physics.js';
import { bodyTop, overPit } from './hits.js';
import { held, invincible, pressed, sfx } from './env.js';
import { blood, burst, dust, flash, popup, shake } from './fx.js';
import { S } from './record.js';
import { rnd as rndIn } from './random.js';

export const KILL_POINTS = 50;  // the popup and the score agree

const SP_FULL = 100, SP_STEPS = 2400;
const SHIELD_INV = 60, SPECIAL_INV = 40;
const FREE_INV = 30;    // after a touch that cost nothing, long enough to get past what touched him
const AIR_ATK = 8, THROW_T = 10;
const ATK_CHAIN = 7, ATK_END = 14;
const SINK_MIN = 2, SINK_K = 0.6;
export const HURT_DRAG = 0.95;
const CYCLE_DIV = 5.4, CYCLE_LEN = 7;
const SPECIAL_REACH = 1000;
const PURPLE = '#b38edb';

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
    flash('rgba(255,60,60,0.35)', 12);
    return false;
  }
  if (p.shield) {
    p.shield = 0;
    p.inv = SHIELD_INV;
    sfx('pop');
    sfx('shield');
    burst(px(), gy - 110, '#8fe0ff', 22, 7);
    flash('rgba(140,220,255,0.35)', 10);
    return false;
  }
  die(p);
  setState(p, 'hurt');
  p.vz = 7;
  p.vx = -3;
  p.hold = 0;
  sfx('hurt');
  sfx('die');
  shake(8);
  flash('rgba(255,60,60,0.35)', 12);
  blood(px(), gy - 120 - p.z);
  return true;
}

export function smash(t, big) {
  t.dead = true;
  const gy = S.R.zone.gy;
  if (big) burst(t.x + t.w / 2, gy - 60, PURPLE, 12, 6);
  else if (t.kind === 'low') burst(t.x + t.w / 2, gy - t.h / 2, '#cccccc', 14);
  else burst(t.x + t.w / 2, gy - t.z0 - 20, '#ffe070', 14);
}

export function killFoe(f) {
  const R = S.R, gy = R.zone.gy;
  f.dead = true;
  f.t = 0;
  f.vz = 6;
  R.kills++;
  sfx('edie');
  blood(f.x, gy - 110);
  popup(f.x, gy - 200, '+' + KILL_POINTS, '#ffe070');
  for (let i = 0; i < 3; i++) {
    R.things.push({ kind: 'coin', x: f.x + rndIn(-20, 40), z: 40 + 24 * i, ph: i, pop: { vz: rndIn(4, 7), vx: rndIn(0.5, 2) } });
  }
}

function throwBlade(p) {
  const R = S.R, gy = R.zone.gy;
  if (p.dead) return;
  if (p.blades <= 0) {
    sfx('select');
    popup(px(), gy - 230, 'NO BLADES', '#9d93b8');
    return;
  }
  p.blades--;
  sfx('throw');
  p.throwT = THROW_T;
  R.shots.push({ type: 'blade', x: px() + 50, z: (p.state === 'duck' ? 62 : 112) + p.z, vx: R.v + 15, t: 0 });
}

function special(p) {
  const R = S.R, gy = R.zone.gy;
  if (p.sp < SP_FULL) {
    sfx('select');
    popup(px(), gy - 230, 'SP ' + Math.floor(p.sp) + '%', '#9d93b8');
    return;
  }
  p.sp = 0;
  p.inv = SPECIAL_INV;
  sfx('burst');
  sfx('boom');
  flash('rgba(150,80,230,0.5)', 16);
  shake(10);
  const reach = R.camX + SPECIAL_REACH;
  for (const t of R.things) {
    if (t.gone || t.dead || t.x >= reach) continue;
    if (t.kind === 'foe') killFoe(t);
    else if (t.kind === 'low' || t.kind === 'high') smash(t, true);
  }
  for (const s of R.shots) if (s.type !== 'blade') s.gone = true;
  burst(px(), gy - 120, PURPLE, 26, 9);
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
    p.anim = (p.anim + 1) % 4;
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
