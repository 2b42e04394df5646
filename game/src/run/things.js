// The things on the track, the monsters and the shots, one step at a time.
import { HW } from './zones.js';
import { highHits, lowHits } from './hits.js';
import { sfx } from './env.js';
import { burst, popup } from './fx.js';
import { rint } from './random.js';
import { diff } from './spawn.js';
import { hitPlayer, isFast, killFoe, pBot, pTop, px, smash } from './runner.js';
import { S } from './record.js';

export const BEHIND = 200;          // things this far behind the camera are gone
const HEART_REACH_X = 34, HEART_REACH_Z = 100;
const PICK_REACH_X = 40, PICK_REACH_Z = 110;
const HEART_REST = 22, POP_G = 0.5;
const HAND_AHEAD = 560, HAND_RISE = 0.12;
const FOE_DEAD_T = 50, FOE_DEAD_G = 0.6;
const ZOMBIE_FRAME_T = 9;
const SHADE_CAST = [160, 700], ORB_AT = 24, CAST_END = 36, SHADE_CD = [70, 110];
const SOLD_RANGE = [200, 760], SOLD_CD = [60, 90];
const CONTACT_X = 38, CONTACT_TOP = 30;
const SLASH_T = [3, 10], SLASH_X = [-20, 175], SLASH_Z = 150, SLASH_ORB_X = 170, SLASH_ORB_Z = 110;
const BLADE_HIT_X = 34, BLADE_ORB_X = 30, BLADE_ORB_Z = 40, BLADE_FAR = 1020;
const SHOT_HIT_X = 18, SHOT_PAD = 4, DODGE_BEHIND = 24, SHOT_BEHIND = 60;
const CASTING = 999;
const PURPLE = '#b38edb';

const foeLive = (t) => t.kind === 'foe' && !t.gone && !t.dead;

function collectHeart(t) {
  const R = S.R, p = R.p;
  if (p.dead || Math.abs(t.x - px()) >= HEART_REACH_X || Math.abs(t.z + 10 - (p.z + 90)) >= HEART_REACH_Z) return;
  t.gone = true;
  R.coins++;
  sfx('coin');
  R.parts.push({ x: t.x, y: R.zone.gy - t.z - 10, vx: 0, vy: -1.4, g: 0, life: 12, c: '#ffd0d8', s: 4 });
}

function collectPick(t) {
  const R = S.R, p = R.p, gy = R.zone.gy;
  if (p.dead || Math.abs(t.x - px()) >= PICK_REACH_X || Math.abs(t.z - (p.z + 70)) >= PICK_REACH_Z) return;
  t.gone = true;
  if (t.sk === 'blades') {
    p.blades = Math.min(5, p.blades + 2);
    sfx('pickup');
    popup(t.x, gy - 200, '+2 BLADES', '#d8c4ff');
  } else {
    p.shield = 1;
    sfx('shield');
    popup(t.x, gy - 200, 'SHIELD', '#8fe0ff');
  }
}

function stepLow(t) {
  const x = px();
  if (t.sk === 'ducks') t.ph = (t.ph || 0) + 1;
  // tested before it rises this step: a hand still under the floor cannot hit
  if (lowHits(t, x, pBot()) && !hitPlayer()) smash(t);
  if (t.sk === 'hand' && !t.dead && (t.rise > 0 || t.x + t.w / 2 - x < HAND_AHEAD)) {
    if (!t.roared) { t.roared = true; sfx('fire'); }
    t.rise = Math.min(1, t.rise + HAND_RISE);
  }
}

function stepHigh(t) {
  const R = S.R, p = R.p, x = px();
  if (highHits(t, x, pBot(), pTop()) && !hitPlayer()) smash(t);
  if (!t.passed && !p.dead && t.x + t.w < x - HW) {
    t.passed = true;
    if (p.state === 'duck' && !t.low) popup(x, R.zone.gy - 140, 'NICE', '#7ee08a');
  }
}

function stepFoe(f) {
  const R = S.R, p = R.p;
  f.t++;
  if (f.dead) {
    f.z = Math.max(0, f.z + f.vz);
    f.vz -= FOE_DEAD_G;
    if (f.t >= FOE_DEAD_T) f.gone = true;
    return;
  }
  const sd = f.x - px();
  if (f.fk === 'zombie') {
    if (f.t % ZOMBIE_FRAME_T === 0) f.fr = (f.fr + 1) % 4;
  } else if (f.fk === 'shade') {
    f.z = 12 + 6 * Math.sin(f.t / 14);
    if (f.state === 'cast') {
      f.ct++;
      if (f.ct === ORB_AT) R.shots.push({ type: 'orb', x: f.x - 40, z: 94, vx: -6.2, t: 0, variant: f.variant });
      if (f.ct > CAST_END) { f.state = 'walk'; f.cd = rint(SHADE_CD[0], SHADE_CD[1]); }
    } else if (f.cd <= 0 && sd > SHADE_CAST[0] && sd < SHADE_CAST[1]) {
      f.state = 'cast';
      f.ct = 0;
      f.cd = CASTING;
      sfx('orb');
    } else if (f.cd > 0 && f.cd < CASTING) f.cd--;
  } else {
    if (f.state === 'walk') f.state = 'stand';
    if (f.state === 'stand') {
      if (f.cd <= 0 && sd > SOLD_RANGE[0] && sd < SOLD_RANGE[1]) {
        f.state = 'aim';
        f.ct = 0;
      } else if (f.cd > 0) f.cd--;
    } else if (f.state === 'aim') {
      if (++f.ct >= Math.max(22, 38 - 2 * diff())) { f.state = 'shoot'; f.ct = 0; f.shots = 0; }
    } else if (f.state === 'shoot') {
      f.ct++;
      if (f.ct % 10 === 1 && f.shots < f.burst) {
        f.shots++;
        R.shots.push({ type: 'bullet', x: f.x - 100, z: 88, vx: -12, t: 0 });
        sfx('shoot');
      }
      if (f.ct > 10 * f.burst + 6) { f.state = 'stand'; f.cd = rint(SOLD_CD[0], SOLD_CD[1]); }
    }
  }
  if (!p.dead && Math.abs(f.x - px()) < CONTACT_X && p.z < f.z + f.h - CONTACT_TOP) hitPlayer();
}

export function stepThings() {
  const R = S.R;
  for (const t of R.things) {
    if (t.gone) continue;
    if (t.vx && !t.dead) t.x += t.vx;
    if (t.pop) {
      t.z += t.pop.vz;
      t.pop.vz -= POP_G;
      t.x += t.pop.vx;
      if (t.z <= HEART_REST) { t.z = HEART_REST; t.pop = null; }
    }
    if ((t.w != null ? t.x + t.w : t.x + 40) < R.camX - BEHIND) { t.gone = true; continue; }
    if (t.kind === 'coin') collectHeart(t);
    else if (t.kind === 'pick') collectPick(t);
    else if (t.kind === 'low') { if (!t.dead) stepLow(t); }
    else if (t.kind === 'high') { if (!t.dead) stepHigh(t); }
    else if (t.kind === 'foe') stepFoe(t);
  }
}

function slashing(p) {
  return (p.state === 'atk' && p.t >= SLASH_T[0] && p.t <= SLASH_T[1]) || p.airAtk > 0;
}

export function stepSlash() {
  const R = S.R, p = R.p;
  if (p.dead || !isFast() || !slashing(p)) return;
  const x = px();
  for (const t of R.things) {
    if (foeLive(t) && t.x > x + SLASH_X[0] && t.x < x + SLASH_X[1] && Math.abs(t.z - p.z) < SLASH_Z) killFoe(t);
  }
  for (const s of R.shots) {
    if (s.gone || s.type !== 'orb') continue;
    if (s.x > x + SLASH_X[0] && s.x < x + SLASH_ORB_X && Math.abs(s.z - (p.z + 100)) < SLASH_ORB_Z) {
      s.gone = true;
      burst(s.x, R.zone.gy - s.z, PURPLE, 10, 4);
      sfx('pop');
    }
  }
}

export function stepShots() {
  const R = S.R, p = R.p, gy = R.zone.gy;
  const x = px();
  for (const s of R.shots) {
    if (s.gone) continue;
    s.x += s.vx;
    s.t++;
    if (s.type === 'blade') {
      if (s.t % 2 === 0) {
        R.parts.push({ x: s.x - 10, y: gy - s.z + (s.t % 4 ? 3 : -3), vx: -0.6, vy: 0, g: 0, life: 8, c: s.t % 4 ? 'rgba(179,142,219,0.8)' : 'rgba(240,240,255,0.7)', s: 4 });
      }
      const f = R.things.find((t) => foeLive(t) && Math.abs(t.x - s.x) < BLADE_HIT_X && s.z > t.z - 10 && s.z < t.z + t.h);
      if (f) {
        killFoe(f);
        sfx('blade');
        s.gone = true;
      }
      for (const o of R.shots) {
        if (o.gone || o.type !== 'orb' || Math.abs(o.x - s.x) >= BLADE_ORB_X || Math.abs(o.z - s.z) >= BLADE_ORB_Z) continue;
        o.gone = true;
        s.gone = true;
        burst(o.x, gy - o.z, '#6a6aff', 10, 4);
        sfx('pop');
      }
      if (s.x > R.camX + BLADE_FAR) s.gone = true;
      continue;
    }
    if (!p.dead && Math.abs(s.x - x) < SHOT_HIT_X && s.z > pBot() + SHOT_PAD && s.z < pTop() - SHOT_PAD) {
      s.gone = true;
      hitPlayer();
      continue;
    }
    if (!s.dodged && s.x < x - DODGE_BEHIND && p.state === 'duck') {
      s.dodged = true;
      popup(x, gy - 150, 'DODGE', '#7ee08a');
    }
    if (s.x < R.camX - SHOT_BEHIND) s.gone = true;
  }
}

export function sweep() {
  const R = S.R;
  R.things = R.things.filter((t) => !t.gone);
  R.shots = R.shots.filter((s) => !s.gone);
}
