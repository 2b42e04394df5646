// What comes along the track: the things, the patterns and the spawner that places them ahead.
import { hasOwn } from '../shared/own.js';
import { BODY, DIFF_EVERY, FIREBALL_VX, HIGH_BAND, LOWFLY_BAND, LOW_SIZE, METRE, PX, SPEEDS, VIEW, segWidth, speedName, zoneAt, zoneEndOf } from './zones.js';
import { FULL, HIGHJ, TAP, clearable, clears } from './physics.js';
import { chance, pick, rint, rnd, weighted } from './random.js';
import { G, cleanBest, gcall, svc } from './env.js';
import { S } from './record.js';

export const FIRST_X = 1250;      // the run's first thing
export const ZONE_FIRST_X = 760;  // a later place's first thing
export const AHEAD = 700;         // spawn this far past the screen's right edge
export const END_CLEAR = 300;     // nothing in the last px before the runner's spot at a place's end
export const GAP_MIN = FULL.length + 4;  // a full jump plus four steps
export const GAP_PAD_SINGLE = 40, GAP_PAD_FAST = 60;
export const HEART_STEP = 44;
export const EARLY_DIST = 2600, PIT_DIST = 1200;
export const FOE_LEN = 60;
export const PIT_K = 0.42 * 36, PIT_MIN = 92, PIT_MAX = 230;
export const LOW2_SEP = 6, LOW2_SLACK = 12;
export const PICK_CHANCE = 0.25;
const ARC_TAP_SLACK = 3, ARC_SPACING = 46;

const tbl = () => window.ENEMY || {};

// Things of the item being built; committed only when the whole item fits in the place.
let buf = [];
let farEnd = 0;
const put = (t, end) => {
  buf.push(t);
  if (end > farEnd) farEnd = end;
  return t;
};

export function diff() {
  return S.R ? Math.floor(S.R.dist / DIFF_EVERY) : 0;
}

const speedRow = () => SPEEDS[S.R.speed];
const vNow = () => Math.max(S.R.v, speedRow().v0);

export function lowObstacle(x) {
  const sk = pick(S.R.zone.low);
  const [w, h] = LOW_SIZE[sk];
  const t = { kind: 'low', sk, x, w, h };
  if (sk === 'ducks') t.ph = 0;
  if (sk === 'hand') { t.rise = 0; t.roared = false; }
  return put(t, x + w);
}

export function highObstacle(x) {
  const R = S.R;
  const sk = R.zone.high;
  const [w, z0, z1] = HIGH_BAND[sk];
  const t = { kind: 'high', sk, x, w, z0, z1, ph: rnd(0, 6) };
  if (sk === 'balloons') t.cols = [rint(0, 3), rint(0, 3), rint(0, 3)];
  if (sk === 'fireball') {
    // it flies at the runner: start further out so it meets him where a still thing at x would
    const here = R.camX + PX, v = vNow();
    t.vx = FIREBALL_VX;
    t.x = here + (x - here) * (v - FIREBALL_VX) / v;
    t.at = x;
  }
  return put(t, x + w);
}

export function lowFlyer(x) {
  const t = highObstacle(x);
  t.z0 = LOWFLY_BAND[0];
  t.z1 = LOWFLY_BAND[1];
  t.low = true;
  return t;
}

export function pit(x) {
  const w = Math.max(PIT_MIN, Math.min(PIT_MAX, Math.round(PIT_K * vNow())));
  return put({ kind: 'pit', sk: S.R.zone.pit, x, w }, x + w);
}

export function foe(x, type) {
  const R = S.R;
  const ty = type || pick(R.zone.foes);
  const row = hasOwn(tbl(), ty) ? tbl()[ty] : {};
  const kind = row.kind || (ty === 'shade' ? 'shade' : ty === 'sold' || ty === 'swat' ? 'soldier' : 'zombie');
  const D = diff();
  const f = { kind: 'foe', type: ty, fk: kind, x, w: 30, h: 180, t: 0, fr: rint(0, 3), state: 'walk', vx: 0, z: 0, cd: 0, ct: 0, shots: 0 };
  if (kind === 'zombie') {
    f.look = 'zombie';
    f.base = row.base || ty;
    f.variant = R.zone.zlook;
    f.vx = D > 2 ? -3.4 : -2.6;
  } else if (kind === 'shade') {
    f.look = 'shade';
    f.variant = R.zone.hlook;
    f.z = 12;
    f.h = 170;
  } else {
    f.fk = 'soldier';
    f.look = 'soldier';
    f.pre = row.sprite || 'sold';
    f.burst = ty === 'swat' || D >= 4 ? 2 : 1;
  }
  return put(f, x);
}

export function coinLine(x, n, z) {
  for (let i = 0; i < n; i++) put({ kind: 'coin', x: x + i * HEART_STEP, z: z == null ? BODY : z, ph: 0.5 * i, pop: null }, x + i * HEART_STEP);
  return (n - 1) * HEART_STEP;
}

// Hearts along the best jump over a thing (ow = oh = 0: a jump in the open); returns [take-off, landing].
export function heartArc(ox, ow, oh) {
  const v = vNow();
  const pth = oh > 0 && !clears(TAP, ow, oh, v, ARC_TAP_SLACK) ? HIGHJ : TAP;
  const T = pth.length;
  const need = oh > 0 ? oh - 8 : 0;
  let a = -1, b = -1;
  for (let i = 0; i < T; i++) {
    if (pth[i] >= need) {
      if (a < 0) a = i;
      b = i;
    }
  }
  if (a < 0) { a = 0; b = T - 1; }
  const x0 = ox + ow / 2 - v * (a + b) / 2;
  const n = Math.max(4, Math.round(T / Math.max(1, Math.ceil(ARC_SPACING / v))));
  for (let j = 0; j <= n; j++) {
    const f = Math.round(j * T / n) - 1;
    const hx = x0 + v * f;
    put({ kind: 'coin', x: hx, z: (f < 0 ? 0 : pth[Math.min(f, T - 1)]) + BODY, ph: 0.5 * j, pop: null }, hx);
  }
  return [x0 - v, x0 + v * (T - 1)];
}

export function heartSet(x) {
  if (chance(0.4)) return coinLine(x, rint(4, 7));
  const v = vNow();
  const half = v * TAP.length / 2;
  let arc = heartArc(x + half, 0, 0);
  if (chance(0.35)) arc = heartArc(arc[1] + 6 * v + half, 0, 0);
  return arc[1] - x;
}

export function pickup(x) {
  const p = S.R.p;
  if (chance(0.07) && !p.shield) return put({ kind: 'pick', sk: 'shield', x, z: 48 }, x);
  if (p.blades < 5 && chance(p.blades < 2 ? 0.35 : 0.16)) return put({ kind: 'pick', sk: 'blades', x, z: 40 }, x);
  return null;
}

// SLOW and NORMAL put one thing at a time on the track: what may come next, with its weight, by
// metres run and place.
export function singleTable(m, zone) {
  return [
    ['low', 7], ['high', m > 40 ? 4 : 2], ['coins', 2],
    ...(m > 180 ? [['low2', 2]] : []),
    ...(m > 320 && (zone.high === 'bats' || zone.high === 'fireball') ? [['lowfly', 3]] : []),
  ];
}

// FAST by distance and difficulty: the first 130 m only teach jumping and ducking.
export function fastTable(dist, D) {
  return [
    ['low', 6], ['high', 4], ['coins', 2],
    ...(dist < EARLY_DIST ? [] : [['foe', 3 + Math.min(3, D)]]),
    ...(dist > PIT_DIST ? [['pit', 2 + Math.min(2, D)]] : []),
    ...(D >= 1 ? [['low_high', 2], ['foe_low', 2]] : []),
    ...(D >= 2 ? [['low_low', 2], ['pit_high', 2], ['foe_foe', 2]] : []),
    ...(D >= 3 ? [['high_low', 2], ['pit_foe', 2], ['low_foe_high', 1]] : []),
  ];
}

// SLOW and NORMAL: one thing at a time, then a gap.
export function spawnSingle(x) {
  const R = S.R, row = speedRow();
  const m = R.dist / METRE, v = vNow();
  const kind = weighted(singleTable(m, R.zone));
  let len;
  if (kind === 'low') {
    const t = lowObstacle(x);
    if (chance(0.5)) heartArc(x, t.w, t.h);
    len = t.w;
  } else if (kind === 'high') {
    const t = highObstacle(x);
    if (chance(0.5)) coinLine(x - 30, 3, 30);
    len = t.w;
  } else if (kind === 'coins') {
    len = heartSet(x);
  } else if (kind === 'low2') {
    const a = lowObstacle(x);
    const b = lowObstacle(x + a.w + LOW2_SEP);
    if (a.sk === 'bin' || b.sk === 'bin' || !clearable(a.w + LOW2_SEP + b.w, Math.max(a.h, b.h), v, LOW2_SLACK)) {
      buf.splice(buf.indexOf(b), 1);
      farEnd = x + a.w;
      len = a.w;
    } else {
      len = a.w + LOW2_SEP + b.w;
    }
  } else {
    len = lowFlyer(x).w;
  }
  const f = Math.max(0, 1 - m / 2500);
  return len + v * Math.max(GAP_MIN, rnd(row.gap[0], row.gap[1]) * (0.8 + 0.2 * f)) + GAP_PAD_SINGLE;
}

// FAST: patterns.
export function spawnFast(x) {
  const R = S.R, row = speedRow();
  const D = diff(), V = vNow();
  const s = V * rnd(44, 50);
  const kind = weighted(fastTable(R.dist, D));
  let len;
  switch (kind) {
    case 'low': { const t = lowObstacle(x); if (chance(0.6)) heartArc(x, t.w, t.h); len = t.w; break; }
    case 'high': { const t = highObstacle(x); if (chance(0.5)) coinLine(x - 40, 3, 30); len = t.w; break; }
    case 'coins': len = heartSet(x); break;
    case 'foe': foe(x); len = FOE_LEN; break;
    case 'pit': { const t = pit(x); if (chance(0.7)) heartArc(x, t.w, 0); len = t.w; break; }
    case 'low_high': { const a = lowObstacle(x); const b = highObstacle(x + a.w + s); len = a.w + s + b.w; break; }
    case 'foe_low': { foe(x); const b = lowObstacle(x + 1.6 * s); len = 1.6 * s + b.w; break; }
    case 'low_low': { const a = lowObstacle(x); const b = lowObstacle(x + a.w + 1.25 * s); len = a.w + 1.25 * s + b.w; break; }
    case 'pit_high': { const a = pit(x); const b = highObstacle(x + a.w + 1.1 * s); len = a.w + 1.1 * s + b.w; break; }
    case 'foe_foe': foe(x); foe(x + 1.5 * s); len = 1.5 * s + FOE_LEN; break;
    case 'high_low': { const a = highObstacle(x); const b = lowObstacle(x + a.w + s); len = a.w + s + b.w; break; }
    case 'pit_foe': { const a = pit(x); foe(x + a.w + 1.6 * s); len = a.w + 1.6 * s + FOE_LEN; break; }
    default: { const a = lowObstacle(x); foe(x + a.w + 1.5 * s); const b = highObstacle(x + a.w + 3.2 * s); len = a.w + 3.2 * s + b.w; }
  }
  if (chance(PICK_CHANCE)) pickup(x + len + 16 * V);
  return len + V * Math.max(GAP_MIN, rnd(row.gap[0], row.gap[1]) * (1 - Math.min(0.25, 0.04 * D))) + GAP_PAD_FAST;
}

// The furthest x at which anything may stand in this place.
export const placeLimit = (R) => R.zoneEnd + PX - END_CLEAR;

export function spawn() {
  const R = S.R;
  if (!R) return;
  const limit = placeLimit(R);
  const fast = SPEEDS[R.speed].foes;
  while (R.nextX < R.camX + VIEW + AHEAD && R.nextX < limit) {
    const x = R.nextX;
    buf = [];
    farEnd = x;
    const adv = fast ? spawnFast(x) : spawnSingle(x);
    if (farEnd > limit) {
      // the item would reach into the place's last stretch: leave that stretch empty
      R.nextX = limit;
      break;
    }
    R.items = (R.items || 0) + 1;
    for (const t of buf) {
      t.it = R.items;
      R.things.push(t);
    }
    R.nextX = x + adv;
  }
  buf = [];
}

export function setZone(i) {
  const R = S.R;
  R.zi = i;
  R.zone = zoneAt(i);
  R.camX = 0;
  R.pcam = null;
  R.things = [];
  R.shots = [];
  R.nextX = ZONE_FIRST_X;
  const g = svc('GAME');
  const img = g && g.IMG ? g.IMG[R.zone.bg] : null;
  R.bgImg = img && img.width > 0 ? img : null;
  R.segW = segWidth(R.bgImg);
  R.zoneEnd = zoneEndOf(R.segW);
}

export function newRunner() {
  return {
    z: 0, vz: 0, state: 'idle', t: 0, anim: 0, animT: 0, blades: 3, shield: 0, inv: 0, sp: 0, fast: false,
    vx: 0, sx: PX, dead: false, hold: 0, airAtk: 0, throwT: 0,
  };
}

export function newRun() {
  const speed = speedName(G().runSpeed);
  S.R = {
    t: 0, assisted: false, camX: 0, pcam: null, v: 0, zi: 0, zone: zoneAt(0), dist: 0, coins: 0, kills: 0, score: 0, speed,
    p: newRunner(), things: [], shots: [], parts: [], fx: [], amb: [], nextX: FIRST_X, trans: -1, banner: null,
    deathT: -1, go: false, startT: 0, best: cleanBest(gcall('runBest', speed)), recSaid: false,
    segW: 0, zoneEnd: 0, bgImg: null, flashC: '', flashT: 0, flashMax: 1, shake: 0, ended: false,
  };
  setZone(0);
  S.R.nextX = FIRST_X;
  return S.R;
}
