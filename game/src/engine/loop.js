// One step, one drawing, and the loop that turns display frames into fixed steps.
import { call, has } from '../shared/services.js';
import { H, W, clamp, ctx } from './core/frame.js';
import { G, WD } from './core/state.js';
import { report } from './core/errors.js';
import { worldStep } from './world/world.js';
import { renderFight } from './screens/scene.js';
import { TT, renderTitle } from './screens/title.js';
import { AMB, GLOW_EVERY } from './core/fit.js';
import { noteFightStep, stepShare } from './core/assist.js';

const STEP_MS = 1000 / 60;
const MAX_GAP_MS = 100;      // a longer frame gap counts as this much
const MAX_STEPS = 5;         // per display frame
const STEP_EPS = 1e-6;       // float slack so 30 Hz frames (33.33 ms) always make two steps
// screens in front of a stage or the run that hold its picture still (their steps stop its clock)
const STILL_MODES = new Set(['paused', 'clear', 'over', 'runmenu']);
const TWEEN_JUMP = 120;      // a move longer than this in one step (a teleport, a respawn) is drawn where it ends

export function step() {
  G.t++;
  if (STILL_MODES.has(G.mode)) G.stillT++;
  call('Input', 'update');
  call('SND', 'setRain', G.mode === 'play' && WD.rain ? WD.rain.k : 0);
  const mode = G.mode;
  if (mode === 'run') {
    if (has('RUN')) RUN.step();
    return;
  }
  if (mode === 'title' || mode === 'menu') {
    call('UI', 'tick');
    call('ANIM', 'update', 'hospital', TT.x, null);
    return;
  }
  if (mode !== 'play') {
    call('UI', 'tick');
    return;
  }
  noteFightStep();
  keepFightPlaces();
  worldStep();
}

// ---- a slowed fight drawn between its steps ----
// With fewer steps than display frames, the camera, the actors and the particles are drawn part of the
// way from where the step before left them (G.alpha of the way), so motion stays smooth.
let before = null;
function keepFightPlaces() {
  if (stepShare('play') >= 1) {
    before = null;
    return;
  }
  const places = new Map();
  for (const e of WD.ents) places.set(e, [e.x, e.y, e.z]);
  for (const q of WD.parts) places.set(q, [q.x, q.y]);
  before = { cam: WD.camX, places };
}

const tween = (a, b, k) => (Math.abs(b - a) > TWEEN_JUMP ? b : a + (b - a) * k);

// Moves everything to its drawn place; gives back the way to put it all back.
function tweenFight() {
  if (!before || G.mode !== 'play' || stepShare('play') >= 1) return null;
  const k = 1 - G.alpha;
  if (k <= 0) return null;
  const undo = [];
  const move = (o, f, from) => {
    const v = o[f];
    if (typeof v !== 'number' || typeof from !== 'number') return;
    undo.push([o, f, v]);
    o[f] = tween(v, from, k);
  };
  move(WD, 'camX', before.cam);
  for (const [o, p] of before.places) {
    move(o, 'x', p[0]);
    move(o, 'y', p[1]);
    if (p.length > 2) move(o, 'z', p[2]);
  }
  return () => { for (let i = undo.length - 1; i >= 0; i--) undo[i][0][undo[i][1]] = undo[i][2]; };
}

export function render() {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.imageSmoothingEnabled = false;
  ctx.globalAlpha = 1;
  ctx.globalCompositeOperation = 'source-over';
  ctx.fillStyle = '#000';
  ctx.fillRect(0, 0, W, H);
  const mode = G.mode;
  if (mode === 'title' || mode === 'menu' || mode === 'boot') {
    renderTitle();
    return;
  }
  if ((mode === 'run' || mode === 'runmenu') && has('RUN')) {
    RUN.render();
    return;
  }
  if (mode === 'card' || mode === 'story' || !WD.stage || !WD.player) return;
  const undo = tweenFight();
  try {
    renderFight();
  } finally {
    if (undo) undo();
  }
}

// ---- the loop ----
let acc = 0;
let last = performance.now();

export function loop(now) {
  requestAnimationFrame(loop);
  // the game speed option thins out the fight's and the run's steps; menus keep the full rate
  const rate = G.speed * stepShare(G.mode);
  acc += clamp(now - last, 0, MAX_GAP_MS) * rate;
  last = now;
  let n = 0;
  while (acc >= STEP_MS - STEP_EPS && n < MAX_STEPS * rate) {
    acc -= STEP_MS;
    n++;
    try {
      step();
    } catch (e) {
      acc = 0;
      report(e);
    }
  }
  G.alpha = rate > 0 ? clamp(acc / STEP_MS, 0, 1) : 0;
  try {
    render();
  } catch (e) {
    report(e);
  }
  if (AMB.on) {
    AMB.n++;
    if (AMB.n % GLOW_EVERY === 0) AMB.draw();
  }
}
