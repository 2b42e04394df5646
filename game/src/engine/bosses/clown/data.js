// The clown's numbers: where the head sits in the funland art, its fight heights, its timings, its colours.

// Head geometry in funland world pixels (screen y is world y).
export const CLOWN = {
  hx: 2740, hy: 216,   // where the torn-free head settles
  R: 106,              // head radius
  band: 97,            // the painted head is cut above this screen row while in the wall
  col: 2856,           // world x of the tent's front column (drawn again over the head)
  hoverY: 188,
  aimY: 150,
  stuck: 84,           // head centre above the target's floor line when stuck in the floor
};
export const CLOWN_OLD = { x: 2752, y: 216 };
// The painted balloons: world point and colour, popped in this order.
export const CLOWN_BALLOONS = [[2695, 288, '#f0a0c8'], [2719, 315, '#ffd85a'], [2805, 262, '#ffd85a']];
// Radii of a painted balloon's body, for cutting a popped one out of the picture.
export const PAINTED_BALLOON_R = [17, 20];

// Body for hits.
export const CLOWN_W = 88, CLOWN_HH = 190, CLOWN_DEPTH = 14;
export const Z_BELOW_CENTRE = 90;     // z = floor line - (cy + this)
export const START_CD = 60;

// Where it drifts: camX + these.
export const DRIFT_LO = 190, DRIFT_HI = 755, AIM_MARGIN = 70;

// State lengths and moments, in steps.
export const CT = {
  wakeHeavy: 9, wakeChip: 5, wakeTearFrom: 56, wakeReal: 70, wakeSettle: 16, wakeEnd: 88,
  wakeRoar: 2, wakeSayLen: 110, wakePops: [40, 46, 52], wakeSettleY: 204,
  leap: 46, leapArc: 70, leapTilt: 0.5, leapCd: 50, leapAhead: 170, leapNoPlayerX: 2500,
  hoverFlip: 220, hoverAhead: 150, hoverEase: 0.025, hoverYEase: 0.1, hoverBob: 10, hoverBobRate: 0.05,
  balloonsLen: 60, balloonAt: [12, 28], balloonLowAt: 44, balloonsCd: [70, 110],
  aimLen: 58, aimFollow: 38, aimEase: 0.08,
  dive: 16, diveSpin: 0.42, diveDmg: 12,
  stuckChainAt: 48, stuckLen: 135, stuckLowLen: 100, stuckWobbleFast: 30,
  hop: 24, hopRise: 190, hopSpin: 0.22, hopFollow: 16, hopEase: 0.12,
  pop: 30, popTurnAt: 6, popCd: [60, 100],
  die: 146, dieSwell: 46, dieFlight: 100, dieTurn: 9, diePuff: 3, dieZap: 14,
  turn: 16, sayAdds: 80, sayDie: 60,
};

// Waking in the wall: the wall shakes harder (base + t / per, at most max) and paint chips fall from
// the head; the painted balloons pop in bursts; the head tears loose (growing by `grow` over the tear,
// rising `rise` px a step), pops out `pop` bigger with a flash and confetti, and settles (closing
// 1 / settle of its way up each step).
export const WAKE = {
  line: 'LAUGH!', shake: { base: 1, per: 12, max: 5 },
  chips: { dx: 106, dy: [40, 106], vx: 0.5, vy: [0.5, 1.5], g: 0.25, life: [16, 28], size: 4 },
  popBurst: [14, 5], popShine: ['#fff', 5, 3],
  grow: 0.1, rise: 0.8, pop: 0.28, flash: ['#fff', 14], popShake: 14,
  confetti: { n: 10, spread: 80, burst: [12, 8] }, settle: 5,
};
// Every `every`th attack from the hover is a volley of balloons, thrown from a little lower (dip),
// bobbing `bob` px at `rate`, easing there by `ease` a step.
export const VOLLEY = { every: 3, dip: 6, bob: 3, rate: 0.5, ease: 0.2 };
// Stuck in the floor it wobbles at `rate`, by `fast` for the first CT.stuckWobbleFast steps, then `slow`.
export const WOBBLE = { rate: 0.35, fast: 0.06, slow: 0.025 };

// Slam hit tests.
export const CONTACT = { depth: 34, top: 185, bottom: 10, reach: 0.9 * 106 + 22, kb: 7 };
export const IMPACT = {
  side: 106 + 42, depth: 30, height: 40, dmg: 12, kb: 8, shake: 12, dust: 16,
  // the floor breaking: pieces thrown up across `dx` either side
  debris: { n: 12, dx: 115, up: 8, vx: 2.2, vy: [-5.5, -2], g: 0.3, life: [18, 30], size: 5 },
};

// What a blow that hurts it does: its flash, in steps, the points, a spark `back` px behind the head's
// centre and up to `dy` below it, and a puff of a party colour; a blow it shrugs off only sparks.
export const CLOWN_HIT = { flash: 8, points: 10, back: 40, dy: [-30, 50], puffDown: 20, puff: [5, 3] };
export const GLANCE = { back: 30, dy: [-20, 40] };
// Damage factor by whether it is stuck; states in which it can be hurt.
export const STUCK_MUL = 1.3, FLOAT_MUL = 0.6;
export const HURTABLE = ['hover', 'balloons', 'aim', 'stuck'];

// Reinforcements: health fraction, left and right types, its line.
export const ADDS = [[0.66, 'zD', 'zA', 'PARTY TIME!'], [0.33, 'zB', 'zC', 'HA HA HA!']];

export const COIN = 0.5;   // an even chance: which of two colours
export const CONFETTI = ['#f0a0d0', '#ffe070', '#80c0ff', '#b8f0a0', '#ffffff'];
export const HIT_PUFF = ['#f0a0d0', '#ffe070', '#80c0ff'];
export const CHIP_COLOURS = ['#3a2c52', '#7e6aa8'];
export const IMPACT_COLOURS = ['#ffe070', '#c8b8ff'];
// The cracks round the painted head's rim: `n` of them, `points` each on a `grid`, growing over `grow`
// steps to `len` of a turn, glowing (colours changing every `glowEvery` steps) past `glowFrom` of it.
export const CRACK = {
  n: 14, r: 108, len: 0.42, points: 9, grow: 34, glowFrom: 0.6, grid: 4, turn: 0.3, jag: 2,
  width: 4, dark: '#120a1c', glowWidth: 2, glow: ['#ffe070', '#ff8ad0'], glowEvery: 4,
};
export const TRAIL = 'rgba(230,220,255,0.6)';
export const DIE_BOX = { x0: 60, x1: 900, y0: 100, y1: 420 };
// Dying: it swells by `swell` over CT.dieSwell (wobbling, flashing and grunting), bursts in a flash
// and confetti, is kicked off, then flies shrinking from `size`, spinning, a new heading at a speed
// in `speed` every CT.dieTurn steps, leaving puffs `back` speeds behind; it ends in two bursts.
export const DIE = {
  line: 'NOT FUNNY!', swell: 0.14, wobble: 0.04, wobbleRate: 0.9, flashEvery: 4, flash: 4, gruntEvery: 10,
  burstFlash: ['#fff', 18], shake: 14, confetti: { n: 8, spread: 90, burst: [16, 8] },
  kick: { vx: [-7, 7], vy: [-7, -3] },
  size: 1.14, spin: 0.35, speed: [6, 10], puff: { back: 5, life: 16, size: 8 },
  end: [['#ffe070', 14, 5], ['#f0a0d0', 10, 4]],
};

// Balloons it throws.
export const BALLOON = {
  life: 330, w: 18, hh: 40, side: 1.3, depth: 0.5, rise: 0.02, above: 90,
  hitX: 36, hitY: 18, hitZ: 90, hitAbove: 100, dmg: 8, kb: 5, stun: 20, score: 20,
  colours: ['#f0a0c8', '#ffd85a', '#9ad0ff', '#c8a0ff'],
  startX: -40, startAbove: 40, minZ: 70,
};
// 5 x 7 art pixels at 5 px: b body, s shine, k knot.
export const BALLOON_ROWS = ['.bbb.', 'bbbbb', 'bbsbb', 'bbbbb', 'bbbbb', '.bbb.', '..k..'];
