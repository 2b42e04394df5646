// The common enemies' tables: every number an enemy plays by. Distances are px, durations steps; a
// pair [a, b] is a random draw between a and b (whole numbers where the code draws with rint).
export const COIN = 0.5;   // an even chance: which way to step apart, which side to appear on, which colour

// What every enemy shares.
export const FOE = {
  w: 24,                      // body half-width when the enemy table gives none
  burntHp: 1.15,              // burnt zombies are this much tougher
  cd0: [40, 90],              // the first attack cool-down
  slot: [0, 40],              // its own extra distance from the player
  yOff: [-10, 10],            // its own offset from the player's depth line
  lane: [50, 910],            // where it may pick its spot, from the camera's left edge
  steer: { depth: 1.6, vy: 0.7, near: 3 },       // on its way, depth weighs `depth` times, goes at `vy`; there within `near`
  apart: { x: 40, y: 14, vx: 0.5, vy: 0.3 },     // crowding: how close, and how hard they push apart
  keep: [-80, 1040],          // once in the fight, the span it stays within, from the camera
  fall: { g: 0.7, air: 0.95, floor: 0.7, dust: 5 },
  hit: { flash: 8, points: 10, sparkBack: 12, sparkUp: 110, bloodUp: 120, blood: 8, knockBlood: 16, burstUp: 110, burst: ['#6a6a9a', 6, 3] },
  knockAway: { vz: 7, vx: 7 },
  death: { vz: 7, vx: 6 },
  drop: { med: 0.11, oneUp: 0.125 },              // one draw when a common enemy dies: a med-kit, else an extra life
  helpShare: 0.5,             // a boss below this share of its health calls its helpers, once
  bossView: 50,               // a boss strikes only from this far inside the screen (past its half width)
  hurtDrag: 0.82, downStay: 55, getUp: 12, upInvul: 20, deadStay: 70,
  lyingZ: 40, blinkEvery: 4, lyingLift: 22,       // on the floor: below this height, blinking out, drawn this high
};

// Zombies walk in on the player and lunge; the zombie boss lunges twice and charges across the screen.
export const ZOMBIE = {
  hh: 180, h: 200,
  help: { left: 'zA', right: 'zD', line: 'GET HIM!', steps: 70 },   // below half health, the boss calls these
  clownSpeed: 1.15, enterSpeed: 1.2,                                 // speed factors on the table's `spd`
  keep: 78,                   // px from the player (plus its slot), times its size
  enterMargin: 20,            // on screen by this much, it joins the fight
  walkEvery: 10, walkPoses: [0, 1, 2, 1],
  embers: { every: 9, dx: 14, up: [150, 190], vx: [-0.3, 0.3], vy: [-1.6, -0.6], life: [20, 40], colours: ['#ff9a20', '#ffd040'], size: 5 },
  near: { x: 105, y: 16 },    // it winds up when the player is this close (x times its size)
  wind: 14, bossWind: 10,
  lunge: { fast: 10, speed: 4.5, slow: 1, boss: 1.2, from: 2, to: 12, end: 16, reach: 90, dy: 18, z1: 200, kb: 3, stun: 16 },
  recover: { drag: 0.7, steps: 26, cd: [50, 110], boss: 0.6 },
  charge: {
    cd0: 300, cd: [300, 420], dy: 40, line: 'BRAINS!', lineSteps: 60,
    wind: 42, flashEvery: 6, flashFor: 3, flash: 2, windShake: 2,
    speed: 9, half: 60, boxDy: 24, z1: 220, dmg: 16, kb: 8, walkFaster: 3,
    edge: 70, longest: 120, shake: 6, dust: 10,
  },
  dizzy: { drag: 0.8, steps: 60, starsUp: 10 },
  whiteFrom: 5,               // the hit flash shows from this many steps left (the charge wind-up: always)
};

// Shades hover at a distance, cast orbs and fade from place to place; the gravedigger casts three
// at once and swipes when he appears. A blow never knocks a shade down.
export const SHADE = {
  hh: 180, h: 190,
  tele0: [240, 420], tele: [300, 520], bossTele: [200, 320],      // steps to the next fade
  bob: [0, 6], hover: { z: 10, amp: 6, phase: 30, period: 18 },   // its hover: z + amp * sin((t + phase * bob) / period)
  help: { left: 'shade', right: 'zC', line: 'RISE!', steps: 80 },
  keep: 240, bossKeep: 260, depthShare: 0.3, enterMargin: 30,
  cast: { dy: 14, bossDy: 40, near: 100, far: 520, shot: 30, bossShot: 24, end: 14, cd: [110, 190], bossCd: [70, 120] },
  orb: { ahead: 50, fireDmg: 2 },
  bossOrbs: { ahead: 60, rows: [-26, 0, 26], dmg: 13 },
  fade: 18, teleDist: [160, 260], teleLane: [60, 900], teleDy: [-14, 14],
  swipe: { from: 8, to: 22, speed: 5, half: 90, dy: 22, z1: 220, dmg: 14, kb: 7, end: 34, tilt: 0.25 },
  hurt: { drag: 0.85, stun: 14, knockStun: 28, vx: 3, knockVx: 7, flash: 8 },
  knockAway: { stun: 30, vx: 8 },
  dead: { drag: 0.9, stay: 42, shake: 10, burstUp: 150, burst: ['#3b3b6a', 40, 8] },
  castPose: 12, diePose: 14, lastDiePose: 2, shadow: 0.9, whiteFrom: 3, bossTint: 'rgba(170,40,90,0.35)',
};

// Soldiers keep their distance and shoot along the floor (after aiming, a burst of `burst` shots);
// close up they strike with the rifle butt, a blow a ducking player is under.
export const SOLDIER = {
  hh: 175, h: 195,
  keep: 300, slotShare: 2, depthShare: 0.4, enterMargin: 30,
  moving: 0.3, walkEvery: 9,  // its walk poses turn only while it moves faster than this
  butt: { x: 95, y: 16, from: 6, to: 14, speed: 4, half: 80, dy: 18, z0: 100, z1: 200, dmg: 8, kb: 4, stun: 16, end: 26, cd: 90 },
  aim: { dy: 12, near: 140, far: 600, margin: 20, steps: 34 },   // steps: when the enemy table gives no `aim`
  shoot: { burst: 1, every: 9, gun: 102, spark: 104, recoil: 1.5, drag: 0.8, end: 10, cd: [90, 150], pose: 6 },
  laser: { alpha: 0.35, pulse: 0.3, rate: 0.6, colour: '#ff3040', len: 520, h: 2 },
  whiteFrom: 3,
};
