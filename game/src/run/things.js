// The things on the track, the monsters and the shots, one step at a time.
import { BLADES_MOST, BLADES_PICK, HW } from './zones.js';
import { highHits, lowHits } from './hits.js';
import { sfx } from './env.js';
import { burst, popup } from './fx.js';
import { rint } from './random.js';
import { FOE_WALK_FRAMES, SHADE_HOVER, SHOT_EVERY, diff } from './spawn.js';
import { hitPlayer, isFast, killFoe, pBot, pTop, px, smash } from './runner.js';
import { S } from './record.js';

export const BEHIND = 200;          // things this far behind the camera are gone
const HEART_REACH_X = 34, HEART_REACH_Z = 100;
const PICK_REACH_X = 40, PICK_REACH_Z = 110;
const HEART_MID = 10, BODY_MID = 90, PICK_BODY_MID = 70;   // heights measured from for reach
const TAKEN = { vy: -1.4, life: 12, colour: '#ffd0d8', size: 4 };   // the spark of a heart taken
const HEART_REST = 22, POP_G = 0.5;
const HAND_AHEAD = 560, HAND_RISE = 0.12;
const FOE_DEAD_T = 50, FOE_DEAD_G = 0.6;
const ZOMBIE_FRAME_T = 9;
const SHADE_CAST = [160, 700], ORB_AT = 24, CAST_END = 36, SHADE_CD = [70, 110];
const ORB = { ahead: 40, z: 94, vx: -6.2 };
const SOLD_RANGE = [200, 760], SOLD_CD = [60, 90];
const AIM = { most: 38, less: 2, least: 22 };   // steps: shorter by `less` a difficulty level
const BULLET = { at: 1, ahead: 100, z: 88, vx: -12, after: 6 };   // first on step `at` of a burst; `after` steps more
const CONTACT_X = 38, CONTACT_TOP = 30;
const SLASH_T = [3, 10], SLASH_X = [-20, 175], SLASH_Z = 150, SLASH_ORB_X = 170, SLASH_ORB_Z = 110;
const BLADE_HIT_X = 34, BLADE_ORB_X = 30, BLADE_ORB_Z = 40, BLADE_FAR = 1020;
const SHOT_HIT_X = 18, SHOT_PAD = 4, DODGE_BEHIND = 24, SHOT_BEHIND = 60;
const SLASH_ORB_UP = 100;       // an orb is slashed near this height on the runner
const BLADE_HIT_BELOW = 10;     // a blade hits a monster from this far below its feet
const BLADE_TRAIL = { every: 2, back: 10, dy: 3, vx: -0.6, life: 8, colours: ['rgba(240,240,255,0.7)', 'rgba(179,142,219,0.8)'], size: 4 };
const POP = { n: 10, speed: 4, blade: '#6a6aff' };   // an orb destroyed
const SAY = { pick: 200, nice: 140, dodge: 150 };    // popups this high
const THING_W = 40;             // the width of a thing that has none, for leaving the screen
const CASTING = 999;
const PURPLE = '#b38edb';

const foeLive = (t) => t.kind === 'foe' && !t.gone && !t.dead;

function collectHeart(t) {
  const R = S.R, p = R.p;
  if (p.dead || Math.abs(t.x - px()) >= HEART_REACH_X || Math.abs(t.z + HEART_MID - (p.z + BODY_MID)) >= HEART_REACH_Z) return;
  t.gone = true;
  R.coins++;
  sfx('coin');
  R.parts.push({ x: t.x, y: R.zone.gy - t.z - HEART_MID, vx: 0, vy: TAKEN.vy, g: 0, life: TAKEN.life, c: TAKEN.colour, s: TAKEN.size });
}

function collectPick(t) {
  const R = S.R, p = R.p, gy = R.zone.gy;
  if (p.dead || Math.abs(t.x - px()) >= PICK_REACH_X || Math.abs(t.z - (p.z + PICK_BODY_MID)) >= PICK_REACH_Z) return;
  t.gone = true;
  if (t.sk === 'blades') {
    p.blades = Math.min(BLADES_MOST, p.blades + BLADES_PICK);
    sfx('pickup');
    popup(t.x, gy - SAY.pick, '+' + BLADES_PICK + ' BLADES', '#d8c4ff');
  } else {
    p.shield = 1;
    sfx('shield');
    popup(t.x, gy - SAY.pick, 'SHIELD', '#8fe0ff');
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
    if (p.state === 'duck' && !t.low) popup(x, R.zone.gy - SAY.nice, 'NICE', '#7ee08a');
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
    if (f.t % ZOMBIE_FRAME_T === 0) f.fr = (f.fr + 1) % FOE_WALK_FRAMES;
  } else if (f.fk === 'shade') {
    f.z = SHADE_HOVER.z + SHADE_HOVER.bob * Math.sin(f.t / SHADE_HOVER.period);
    if (f.state === 'cast') {
      f.ct++;
      if (f.ct === ORB_AT) R.shots.push({ type: 'orb', x: f.x - ORB.ahead, z: ORB.z, vx: ORB.vx, t: 0, variant: f.variant });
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
      if (++f.ct >= Math.max(AIM.least, AIM.most - AIM.less * diff())) { f.state = 'shoot'; f.ct = 0; f.shots = 0; }
    } else if (f.state === 'shoot') {
      f.ct++;
      if (f.ct % SHOT_EVERY === BULLET.at && f.shots < f.burst) {
        f.shots++;
        R.shots.push({ type: 'bullet', x: f.x - BULLET.ahead, z: BULLET.z, vx: BULLET.vx, t: 0 });
        sfx('shoot');
      }
      if (f.ct > SHOT_EVERY * f.burst + BULLET.after) { f.state = 'stand'; f.cd = rint(SOLD_CD[0], SOLD_CD[1]); }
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
    if ((t.w != null ? t.x + t.w : t.x + THING_W) < R.camX - BEHIND) { t.gone = true; continue; }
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
    if (s.x > x + SLASH_X[0] && s.x < x + SLASH_ORB_X && Math.abs(s.z - (p.z + SLASH_ORB_UP)) < SLASH_ORB_Z) {
      s.gone = true;
      burst(s.x, R.zone.gy - s.z, PURPLE, POP.n, POP.speed);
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
      const T = BLADE_TRAIL;
      if (s.t % T.every === 0) {
        const odd = s.t % (2 * T.every);   // every other trail dot lower and purple
        R.parts.push({ x: s.x - T.back, y: gy - s.z + (odd ? T.dy : -T.dy), vx: T.vx, vy: 0, g: 0, life: T.life, c: odd ? T.colours[1] : T.colours[0], s: T.size });
      }
      const f = R.things.find((t) => foeLive(t) && Math.abs(t.x - s.x) < BLADE_HIT_X && s.z > t.z - BLADE_HIT_BELOW && s.z < t.z + t.h);
      if (f) {
        killFoe(f);
        sfx('blade');
        s.gone = true;
      }
      for (const o of R.shots) {
        if (o.gone || o.type !== 'orb' || Math.abs(o.x - s.x) >= BLADE_ORB_X || Math.abs(o.z - s.z) >= BLADE_ORB_Z) continue;
        o.gone = true;
        s.gone = true;
        burst(o.x, gy - o.z, POP.blade, POP.n, POP.speed);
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
      popup(x, gy - SAY.dodge, 'DODGE', '#7ee08a');
    }
    if (s.x < R.camX - SHOT_BEHIND) s.gone = true;
  }
}

export function sweep() {
  const R = S.R;
  R.things = R.things.filter((t) => !t.gone);
  R.shots = R.shots.filter((s) => !s.gone);
}
