// What comes along the track: the things, the patterns and the spawner that places them ahead.
import { hasOwn } from '../shared/own.js';
import { BLADES_MOST, BLADES_START, BODY, DIFF_EVERY, FIREBALL_VX, HIGH_BAND, LOWFLY_BAND, LOW_SIZE, METRE, PX, SPEEDS, VIEW, segWidth, speedName, zoneAt, zoneEndOf } from './zones.js';
import { FEET_SLACK, FULL, HIGHJ, TAP, clearable, clears } from './physics.js';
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
export const FOE_WALK_FRAMES = 4;  // a zombie's walk cycle
export const SHOT_EVERY = 10;     // steps between a soldier's shots in a burst
export const SHADE_HOVER = { z: 12, bob: 6, period: 14 };   // a shade floats at z + bob * sin(t / period)
const ARC_TAP_SLACK = 3, ARC_SPACING = 46;

// A pair [a, b] is a random draw between a and b (whole numbers where drawn with rint); weights are
// shares of a weighted draw.
const HIGH_PHASE = [0, 6];          // a high thing's phase: its sway, flap or bob
const BALLOON_COLOUR = [0, 3];      // each balloon's colour, drawn once per balloon
const FOE_MADE = {
  w: 30, h: 180,
  zombieVx: -2.6, zombieFastVx: -3.4, zombieFastAbove: 2,   // zombies walk faster above this difficulty
  shadeH: 170,
  burst: 1, bigBurst: 2, bigBurstFrom: 4,                    // shots a burst; SWAT soldiers always fire the big one
};
const HEARTS = {
  turn: 0.5,                        // each heart turns this far behind the one before
  arcLeast: 4,                      // an arc has at least this many hearts after its first
  line: 0.4, lineN: [4, 7],         // a heart set: a line this often, of this many
  secondArc: 0.35, arcGap: 6,       // else an arc, and this often a second one this many steps after
  row: 3, rowZ: 30,                 // the row over a high thing: hearts, height
  rowBack: 30, fastRowBack: 40,     // how far before the thing the row starts (SLOW and NORMAL, FAST)
};
const PICK = {
  shield: 0.07, shieldZ: 48,        // a shield, while the runner has none
  blades: 0.16, fewBlades: 2, fewChance: 0.35, bladesZ: 40,   // blades: likelier below `fewBlades`
  after: 16,                        // steps after its pattern
};
// SLOW and NORMAL: weights, and the metres past which each comes or weighs more.
const SINGLE = {
  low: 7, high: 2, highMore: 4, highMoreAfter: 40, coins: 2,
  low2: 2, low2After: 180, lowfly: 3, lowflyAfter: 320,
};
const SINGLE_HEARTS = { low: 0.5, high: 0.5 };   // how often hearts come with a low or high thing
// FAST: weights (monsters and pits also gain one a difficulty level, up to `grow`), the pairs and
// triples from their difficulty, and each pattern's spacing in pattern units.
const FAST = { low: 6, high: 4, coins: 2, foe: 3, foeGrow: 3, pit: 2, pitGrow: 2 };
const FAST_PATTERNS = [
  [1, [['low_high', 2], ['foe_low', 2]]],
  [2, [['low_low', 2], ['pit_high', 2], ['foe_foe', 2]]],
  [3, [['high_low', 2], ['pit_foe', 2], ['low_foe_high', 1]]],
];
const FAST_HEARTS = { low: 0.6, high: 0.5, pit: 0.7 };
const PATTERN_UNIT = [44, 50];      // steps at the current speed
const SPACING = {
  low_high: 1, foe_low: 1.6, low_low: 1.25, pit_high: 1.1, foe_foe: 1.5, high_low: 1, pit_foe: 1.6,
  low_foe: 1.5, low_foe_high: 3.2,  // low_foe_high: its monster, then its high thing
};
// The gap after a thing: at SLOW and NORMAL it narrows to `base` of itself over the first `metres`;
// at FAST it loses `per` of itself a difficulty level, at most `most`.
const GAP_EASE = { metres: 2500, base: 0.8, early: 0.2 };
const FAST_GAP_CUT = { per: 0.04, most: 0.25 };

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
  const t = { kind: 'high', sk, x, w, z0, z1, ph: rnd(HIGH_PHASE[0], HIGH_PHASE[1]) };
  if (sk === 'balloons') {
    const colour = () => rint(BALLOON_COLOUR[0], BALLOON_COLOUR[1]);
    t.cols = [colour(), colour(), colour()];
  }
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
  const M = FOE_MADE;
  const f = { kind: 'foe', type: ty, fk: kind, x, w: M.w, h: M.h, t: 0, fr: rint(0, FOE_WALK_FRAMES - 1), state: 'walk', vx: 0, z: 0, cd: 0, ct: 0, shots: 0 };
  if (kind === 'zombie') {
    f.look = 'zombie';
    f.base = row.base || ty;
    f.variant = R.zone.zlook;
    f.vx = D > M.zombieFastAbove ? M.zombieFastVx : M.zombieVx;
  } else if (kind === 'shade') {
    f.look = 'shade';
    f.variant = R.zone.hlook;
    f.z = SHADE_HOVER.z;
    f.h = M.shadeH;
  } else {
    f.fk = 'soldier';
    f.look = 'soldier';
    f.pre = row.sprite || 'sold';
    f.burst = ty === 'swat' || D >= M.bigBurstFrom ? M.bigBurst : M.burst;
  }
  return put(f, x);
}

export function coinLine(x, n, z) {
  for (let i = 0; i < n; i++) put({ kind: 'coin', x: x + i * HEART_STEP, z: z == null ? BODY : z, ph: HEARTS.turn * i, pop: null }, x + i * HEART_STEP);
  return (n - 1) * HEART_STEP;
}

// Hearts along the best jump over a thing (ow = oh = 0: a jump in the open); returns [take-off, landing].
export function heartArc(ox, ow, oh) {
  const v = vNow();
  const pth = oh > 0 && !clears(TAP, ow, oh, v, ARC_TAP_SLACK) ? HIGHJ : TAP;
  const T = pth.length;
  const need = oh > 0 ? oh - FEET_SLACK : 0;
  let a = -1, b = -1;
  for (let i = 0; i < T; i++) {
    if (pth[i] >= need) {
      if (a < 0) a = i;
      b = i;
    }
  }
  if (a < 0) { a = 0; b = T - 1; }
  const x0 = ox + ow / 2 - v * (a + b) / 2;
  const n = Math.max(HEARTS.arcLeast, Math.round(T / Math.max(1, Math.ceil(ARC_SPACING / v))));
  for (let j = 0; j <= n; j++) {
    const f = Math.round(j * T / n) - 1;
    const hx = x0 + v * f;
    put({ kind: 'coin', x: hx, z: (f < 0 ? 0 : pth[Math.min(f, T - 1)]) + BODY, ph: HEARTS.turn * j, pop: null }, hx);
  }
  return [x0 - v, x0 + v * (T - 1)];
}

export function heartSet(x) {
  if (chance(HEARTS.line)) return coinLine(x, rint(HEARTS.lineN[0], HEARTS.lineN[1]));
  const v = vNow();
  const half = v * TAP.length / 2;
  let arc = heartArc(x + half, 0, 0);
  if (chance(HEARTS.secondArc)) arc = heartArc(arc[1] + HEARTS.arcGap * v + half, 0, 0);
  return arc[1] - x;
}

export function pickup(x) {
  const p = S.R.p;
  if (chance(PICK.shield) && !p.shield) return put({ kind: 'pick', sk: 'shield', x, z: PICK.shieldZ }, x);
  if (p.blades < BLADES_MOST && chance(p.blades < PICK.fewBlades ? PICK.fewChance : PICK.blades)) return put({ kind: 'pick', sk: 'blades', x, z: PICK.bladesZ }, x);
  return null;
}

// SLOW and NORMAL put one thing at a time on the track: what may come next, with its weight, by
// metres run and place.
export function singleTable(m, zone) {
  const W = SINGLE;
  return [
    ['low', W.low], ['high', m > W.highMoreAfter ? W.highMore : W.high], ['coins', W.coins],
    ...(m > W.low2After ? [['low2', W.low2]] : []),
    ...(m > W.lowflyAfter && (zone.high === 'bats' || zone.high === 'fireball') ? [['lowfly', W.lowfly]] : []),
  ];
}

// FAST by distance and difficulty: the first 130 m only teach jumping and ducking.
export function fastTable(dist, D) {
  const W = FAST;
  return [
    ['low', W.low], ['high', W.high], ['coins', W.coins],
    ...(dist < EARLY_DIST ? [] : [['foe', W.foe + Math.min(W.foeGrow, D)]]),
    ...(dist > PIT_DIST ? [['pit', W.pit + Math.min(W.pitGrow, D)]] : []),
    ...FAST_PATTERNS.flatMap(([from, list]) => (D >= from ? list.map(([k, w]) => [k, w]) : [])),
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
    if (chance(SINGLE_HEARTS.low)) heartArc(x, t.w, t.h);
    len = t.w;
  } else if (kind === 'high') {
    const t = highObstacle(x);
    if (chance(SINGLE_HEARTS.high)) coinLine(x - HEARTS.rowBack, HEARTS.row, HEARTS.rowZ);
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
  const f = Math.max(0, 1 - m / GAP_EASE.metres);
  return len + v * Math.max(GAP_MIN, rnd(row.gap[0], row.gap[1]) * (GAP_EASE.base + GAP_EASE.early * f)) + GAP_PAD_SINGLE;
}

// FAST: patterns.
export function spawnFast(x) {
  const R = S.R, row = speedRow();
  const D = diff(), V = vNow();
  const s = V * rnd(PATTERN_UNIT[0], PATTERN_UNIT[1]);
  const g = SPACING, H = FAST_HEARTS;
  const kind = weighted(fastTable(R.dist, D));
  let len;
  switch (kind) {
    case 'low': { const t = lowObstacle(x); if (chance(H.low)) heartArc(x, t.w, t.h); len = t.w; break; }
    case 'high': { const t = highObstacle(x); if (chance(H.high)) coinLine(x - HEARTS.fastRowBack, HEARTS.row, HEARTS.rowZ); len = t.w; break; }
    case 'coins': len = heartSet(x); break;
    case 'foe': foe(x); len = FOE_LEN; break;
    case 'pit': { const t = pit(x); if (chance(H.pit)) heartArc(x, t.w, 0); len = t.w; break; }
    case 'low_high': { const a = lowObstacle(x); const b = highObstacle(x + a.w + g.low_high * s); len = a.w + g.low_high * s + b.w; break; }
    case 'foe_low': { foe(x); const b = lowObstacle(x + g.foe_low * s); len = g.foe_low * s + b.w; break; }
    case 'low_low': { const a = lowObstacle(x); const b = lowObstacle(x + a.w + g.low_low * s); len = a.w + g.low_low * s + b.w; break; }
    case 'pit_high': { const a = pit(x); const b = highObstacle(x + a.w + g.pit_high * s); len = a.w + g.pit_high * s + b.w; break; }
    case 'foe_foe': foe(x); foe(x + g.foe_foe * s); len = g.foe_foe * s + FOE_LEN; break;
    case 'high_low': { const a = highObstacle(x); const b = lowObstacle(x + a.w + g.high_low * s); len = a.w + g.high_low * s + b.w; break; }
    case 'pit_foe': { const a = pit(x); foe(x + a.w + g.pit_foe * s); len = a.w + g.pit_foe * s + FOE_LEN; break; }
    default: { const a = lowObstacle(x); foe(x + a.w + g.low_foe * s); const b = highObstacle(x + a.w + g.low_foe_high * s); len = a.w + g.low_foe_high * s + b.w; }
  }
  if (chance(PICK_CHANCE)) pickup(x + len + PICK.after * V);
  return len + V * Math.max(GAP_MIN, rnd(row.gap[0], row.gap[1]) * (1 - Math.min(FAST_GAP_CUT.most, FAST_GAP_CUT.per * D))) + GAP_PAD_FAST;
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
    z: 0, vz: 0, state: 'idle', t: 0, anim: 0, animT: 0, blades: BLADES_START, shield: 0, inv: 0, sp: 0, fast: false,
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
