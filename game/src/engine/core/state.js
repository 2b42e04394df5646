// Game state (G), the difficulty table and the world record of the stage being played (WD).
export const DIFF = {
  veasy: { name: 'VERY EASY', dmg: 0.35, lives: 7, ehp: 0.6, cd: 1.8, pdmg: 1.4, credits: 9 },
  easy: { name: 'EASY', dmg: 0.5, lives: 5, ehp: 0.75, cd: 1.45, pdmg: 1.25, credits: 7 },
  normal: { name: 'NORMAL', dmg: 0.75, lives: 4, ehp: 0.9, cd: 1.2, pdmg: 1.1, credits: 5 },
  hard: { name: 'HARD', dmg: 1.15, lives: 3, ehp: 1.15, cd: 1.0, pdmg: 1.0, credits: 3 },
  vhard: { name: 'VERY HARD', dmg: 1.6, lives: 2, ehp: 1.4, cd: 0.78, pdmg: 0.9, credits: 2 },
};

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
  speed: 1,
  alpha: 0,
  stillT: 0,
};

// The clock of a stage's moving backdrop (grass, lava, glowing eyes): the page's steps less those
// spent behind a screen that holds the picture still, so nothing sways behind the pause.
export const sceneT = () => G.t - G.stillT;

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
