// One step, one drawing, and the loop that turns display frames into fixed steps.
import { call, has } from '../shared/services.js';
import { H, W, clamp, ctx } from './core/frame.js';
import { G, WD } from './core/state.js';
import { report } from './core/errors.js';
import { padBack, worldStep } from './world/world.js';
import { renderFight } from './screens/scene.js';
import { TT, renderTitle } from './screens/title.js';
import { AMB, GLOW_EVERY } from './core/fit.js';
import { noteFightStep, stepShare } from './core/assist.js';
import { BehindView, View, keepPlaces } from '../shared/view.js';

const STEP_MS = 1000 / 60;
const MAX_GAP_MS = 100;      // a longer frame gap counts as this much
const MAX_STEPS = 5;         // per display frame
const STEP_EPS = 1e-6;       // float slack so 30 Hz frames (33.33 ms) always make two steps
// screens in front of a stage or the run that hold its picture still (their steps stop its clock)
const STILL_MODES = new Set(['paused', 'clear', 'over', 'runmenu']);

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
    if (mode === 'paused') padBack();
    return;
  }
  noteFightStep();
  keepFightPlaces();
  worldStep();
}

// ---- a slowed fight drawn between its steps ----
// With fewer steps than display frames, each step starts by noting where the actors and particles
// are; the frames after it draw everything that share of a step back toward those places (1 - G.alpha),
// so motion stays smooth. Nothing in the world is moved for a picture.
let kept = null;   // { step, camX } of the last step that noted places
function keepFightPlaces() {
  if (stepShare('play') >= 1) {
    kept = null;
    return;
  }
  keepPlaces(WD.ents, G.t);
  keepPlaces(WD.parts, G.t);
  kept = { step: G.t, camX: WD.camX };
}

function fightView() {
  const back = kept && G.mode === 'play' && stepShare('play') < 1 ? 1 - G.alpha : 0;
  return back > 0 ? new BehindView(WD.camX, kept.camX, back, kept.step) : new View(WD.camX);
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
    renderTitle(ctx);
    return;
  }
  if ((mode === 'run' || mode === 'runmenu') && has('RUN')) {
    RUN.render(ctx);
    return;
  }
  if (mode === 'card' || mode === 'story' || !WD.stage || !WD.player) return;
  renderFight(ctx, fightView());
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
