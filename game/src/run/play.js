// The run's step, its start, pause hand-over, place changes and its end.
import { METRE, SPEEDS } from './zones.js';
import { G, assistOn, call, gcall, menuPressed, pressed, sfx, svc, touchLayer } from './env.js';
import { newRun, setZone, spawn } from './spawn.js';
import { KILL_POINTS, stepRunner } from './runner.js';
import { stepShots, stepSlash, stepThings, sweep } from './things.js';
import { stepAmbient, stepFx } from './fx.js';
import { bgLeft } from './backdrop.js';
import { S } from './record.js';

const START_WAIT = 12;       // steps in which input cannot start the run
const SPEED_EASE = 0.02, DEATH_SLOW = 0.85;
const TRANS_SWAP = 20, TRANS_END = 40;
const BANNER_T = 130;
const END_AFTER = 55;
const HEART_POINTS = 5;

function setTouchClasses() {
  const t = touchLayer();
  if (!t) return;
  const R = S.R;
  t.classList.toggle('dino', !!R && !SPEEDS[R.speed].foes);
  t.classList.toggle('wait', !!R && !R.go);
}

export function start() {
  newRun();
  gcall('setMode', 'run');
  call('UI', 'clearUI');
  call('Input', 'clear');
  setTouchClasses();
  call('UI', 'touchUI', true, 'run');
  call('SND', 'ensureMusic');
  call('SND', 'setRain', 0);
}

export function resume() {
  if (!S.R) return;
  gcall('setMode', 'run');
  setTouchClasses();
  call('UI', 'touchUI', true, 'run');
}

export function stop() {
  S.R = null;
  const t = touchLayer();
  if (t) {
    t.classList.remove('dino');
    t.classList.remove('wait');
  }
  call('Input', 'showTouch', false, 'fight');
}

export const scoreOf = (R) => Math.floor(R.dist / METRE) + HEART_POINTS * R.coins + KILL_POINTS * R.kills;

function startPressed() {
  return pressed('jump') || pressed('up') || pressed('attack') || pressed('crouch') || menuPressed('ok');
}

function changePlace() {
  const R = S.R;
  if (R.trans < 0 && R.camX >= R.zoneEnd) R.trans = 0;
  if (R.trans < 0) return;
  R.trans++;
  if (R.trans < TRANS_SWAP) R.camX = R.zoneEnd;
  else if (R.trans === TRANS_SWAP) {
    setZone(R.zi + 1);
    R.banner = { s: R.zone.name, t: BANNER_T };
    sfx('go');
  } else if (R.trans >= TRANS_END) R.trans = -1;
}

function endRun() {
  const R = S.R, g = G();
  R.ended = true;
  // a run played with an assist on sets no record
  const newBest = !R.assisted && R.score > R.best;
  if (newBest) {
    if (!g.runBests || typeof g.runBests !== 'object') g.runBests = {};
    g.runBests[R.speed] = R.score;
  }
  g.runCoins = (Number.isFinite(g.runCoins) && g.runCoins > 0 ? Math.floor(g.runCoins) : 0) + R.coins;
  gcall('save');
  gcall('setMode', 'runmenu');
  call('UI', 'runOver', { dist: Math.floor(R.dist / METRE), coins: R.coins, score: R.score, newBest, speed: R.speed, assisted: !!R.assisted });
}

// END RUN on the pause screen (offered while INVINCIBLE is on, when touches cannot end a run):
// the run ends as a final hit would end it, with its figures and its hearts, and sets no record.
export function end() {
  const R = S.R;
  if (!R || R.ended) return;
  R.assisted = true;
  R.score = scoreOf(R);
  endRun();
}

export function step() {
  const R = S.R;
  if (!R || R.ended) return;
  R.pcam = R.camX;
  R.t++;
  if (assistOn()) R.assisted = true;
  if (!R.p.dead && call('Input', 'pausePressed')) {
    gcall('setMode', 'runmenu');
    call('UI', 'runPause');
    return;
  }
  if (R.banner && --R.banner.t <= 0) R.banner = null;
  let started = false;
  if (!R.go) {
    R.startT++;
    if (R.startT > START_WAIT && startPressed()) {
      R.go = true;
      started = true;
      R.v = SPEEDS[R.speed].v0;
      sfx('go');
      setTouchClasses();
    }
  }
  const row = SPEEDS[R.speed];
  if (R.go && !R.p.dead) R.v += (Math.min(row.vmax, row.v0 + (R.dist / METRE) * row.rate) - R.v) * SPEED_EASE;
  else if (R.p.dead) R.v *= DEATH_SLOW;
  R.camX += R.v;
  R.dist += R.v;
  changePlace();
  spawn();
  stepRunner(started);
  stepThings();
  stepSlash();
  stepShots();
  sweep();
  stepFx();
  R.score = scoreOf(R);
  if (!R.recSaid && !R.assisted && R.best > 0 && R.score > R.best) {
    R.recSaid = true;
    sfx('oneup');
  }
  stepAmbient();
  const id = R.zone.id;
  if (svc('ANIM')) call('ANIM', 'update', id, bgLeft(R.camX, R.segW), null);
  gcall('runLampsUpdate', id);
  if (R.deathT >= 0 && ++R.deathT >= END_AFTER) endRun();
}

