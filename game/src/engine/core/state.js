// Game state (G), the difficulty table and the world record of the stage being played (WD).
export const DIFF = {
  veasy: { name: 'VERY EASY', dmg: 0.35, lives: 7, ehp: 0.6, cd: 1.8, pdmg: 1.4, credits: 9 },
  easy: { name: 'EASY', dmg: 0.5, lives: 5, ehp: 0.75, cd: 1.45, pdmg: 1.25, credits: 7 },
  normal: { name: 'NORMAL', dmg: 0.75, lives: 4, ehp: 0.9, cd: 1.2, pdmg: 1.1, credits: 5 },
  hard: { name: 'HARD', dmg: 1.15, lives: 3, ehp: 1.15, cd: 1.0, pdmg: 1.0, credits: 3 },
  vhard: { name: 'VERY HARD', dmg: 1.6, lives: 2, ehp: 1.4, cd: 0.78, pdmg: 0.9, credits: 2 },
};

// Two players: enemies have `hp` times their health (bosses `bossHp`), every `extraEvery`th order of
// a wave sends a second enemy of its kind `extraAfter` steps later from the other side, and a common
// enemy keeps the hero it chose for `keep` steps. Two heroes strike about twice as often, so a wave
// takes about as long as one hero's.
export const TWO = { hp: 1.6, bossHp: 2.0, extraEvery: 2, extraAfter: 40, keep: 90 };

export const G = {
  mode: 'boot',
  diff: 'normal',
  score: 0,
  lives: 3,
  credits: 5,
  si: 0,
  unlocked: 1,
  best: 0,
  nextLife: 20000,
  hitstop: 0,
  t: 0,
  touchPref: 'auto',
  endless: 0,
  endlessSeen: 0,
  runBests: {},
  runCoins: 0,
  runSpeed: 'normal',
  costume: { on: 0, s: 0, p: 0, f: 0 },
  // two players: the game's count (the run is always one player's), player 2's score record
  // { score, lives, nextLife, out } (player 1's is this record's own score, lives, nextLife and
  // `out`), the best of two-player games apart from `best`, and player 2's costume (none chosen:
  // the costume service's default for him)
  players: 1,
  p2: null,
  out: false,
  best2: 0,
  costume2: null,
  speed: 1,
  alpha: 0,
  stillT: 0,
};

// The clock of a stage's moving backdrop (grass, lava, glowing eyes): the page's steps less those
// spent behind a screen that holds the picture still, so nothing sways behind the pause.
export const sceneT = () => G.t - G.stillT;

// The score record of a hero's player (score, lives, nextLife): player 2's own, else the game's,
// so with one player everything counts where it always did.
export const bookOf = (hero) => (hero && hero.seat === 2 && G.p2) || G;

// The world of the stage being played; refilled at every stage start.
export const WD = {
  stage: null,
  bg: null,
  camX: 0,
  lock: false,
  waveIdx: 0,
  wave: null,
  pending: [],
  ents: [],
  fx: [],
  parts: [],
  player: null,
  // the heroes in play, in joining order (player 1 first while he plays), and player 2's hero
  players: [],
  player2: null,
  // the seat whose controller went while the fight waits for it (0: none)
  padLost: 0,
  // the two-player stage-clear tally has paid each player's health bonus
  bonusPaid: false,
  // the next stage start begins a game from nothing: a new game, a retry or a continue
  freshGame: true,
  boss: null,
  goT: 0,
  shake: 0,
  flashC: '#fff',
  flashT: 0,
  flashMax: 1,
  clearT: -1,
  lastEnemy: null,
  lastEnemyT: 0,
  stageT: 0,
  bedShown: false,
  introSeq: null,
  introI: 0,
  introF: 0,
  msg: null,
  lamps: [],
  dark: 0,
  darkT: 0,
  stripOff: 0,
  stripFlick: 0,
  rain: null,
};
