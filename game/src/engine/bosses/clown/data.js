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

// Slam hit tests.
export const CONTACT = { depth: 34, top: 185, bottom: 10, reach: 0.9 * 106 + 22, kb: 7 };
export const IMPACT = { side: 106 + 42, depth: 30, height: 40, dmg: 12, kb: 8 };

// What a blow that hurts it does: its flash, in steps, and the points.
export const CLOWN_HIT = { flash: 8, points: 10 };
// Damage factor by whether it is stuck; states in which it can be hurt.
export const STUCK_MUL = 1.3, FLOAT_MUL = 0.6;
export const HURTABLE = ['hover', 'balloons', 'aim', 'stuck'];

// Reinforcements: health fraction, left and right types, its line.
export const ADDS = [[0.66, 'zD', 'zA', 'PARTY TIME!'], [0.33, 'zB', 'zC', 'HA HA HA!']];

export const CONFETTI = ['#f0a0d0', '#ffe070', '#80c0ff', '#b8f0a0', '#ffffff'];
export const HIT_PUFF = ['#f0a0d0', '#ffe070', '#80c0ff'];
export const CHIP_COLOURS = ['#3a2c52', '#7e6aa8'];
export const IMPACT_COLOURS = ['#ffe070', '#c8b8ff'];
export const CRACK = { n: 14, r: 108, len: 0.42, points: 9, grow: 34, glowFrom: 0.6, dark: '#120a1c', glow: ['#ffe070', '#ff8ad0'] };
export const TRAIL = 'rgba(230,220,255,0.6)';
export const DIE_BOX = { x0: 60, x1: 900, y0: 100, y1: 420 };

// Balloons it throws.
export const BALLOON = {
  life: 330, w: 18, hh: 40, side: 1.3, depth: 0.5, rise: 0.02, above: 90,
  hitX: 36, hitY: 18, hitZ: 90, hitAbove: 100, dmg: 8, kb: 5, stun: 20, score: 20,
  colours: ['#f0a0c8', '#ffd85a', '#9ad0ff', '#c8a0ff'],
  startX: -40, startAbove: 40, minZ: 70,
};
// 5 x 7 art pixels at 5 px: b body, s shine, k knot.
export const BALLOON_ROWS = ['.bbb.', 'bbbbb', 'bbsbb', 'bbbbb', 'bbbbb', '.bbb.', '..k..'];
