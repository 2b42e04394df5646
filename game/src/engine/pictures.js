// Loading the pictures: the title's own behind the loading bar, then each stage's in the order a
// player meets them, one stage at a time in the background. A stage is ready once its pictures have
// settled (loaded or failed: a missing picture only leaves its effect out) and the frames made from
// them are built; the stage card waits for that.
import { call, has } from '../shared/services.js';
import { stageList } from '../shared/stages.js';
import { $, ATL, IMG, ctx } from './core/frame.js';
import { guard } from './core/errors.js';
import { buildGrass } from './stage/grass.js';
import { buildStripOff } from './stage/lamps.js';

// The title drifts over the hospital with its living curtain and window glass.
const TITLE_PICTURES = ['assets/bg_hospital.jpg', 'assets/anim_hosp_curtain.png', 'assets/anim_hosp_glass.png'];
const TITLE_PLACE = 'hospital';
// Pictures a stage needs besides its backdrop and foreground pieces, and the frames made from them.
const STAGE_EXTRAS = {
  graveyard: { pictures: ['assets/grave_grass.png'], make: [buildGrass] },
  hell: { pictures: ['assets/hell_lava.png', 'assets/bg_hell_nodemon.jpg', 'assets/anim_hell_falls.png'] },
  funland: { pictures: ['assets/anim_fun_wheel.png', 'assets/anim_fun_fire.png'] },
  hospital: { make: [buildStripOff] },
};
// Background work yields to the page between pictures made; without idle callbacks, a short timer.
const IDLE_WAIT_MS = 50;
// A page told before its scripts run which stage ids to load after the title (a list on this
// window property) loads only those in the background, the rest when a card asks: a test that
// plays one stage does not make every stage's frames. A player's page loads them all.
const AFTER_TITLE = 'VOQ_LOAD_STAGES';

const requested = new Map();   // src -> promise of its settling
const ready = new Set();       // stage indexes whose pictures and frames are done
let queue = [];                // stage indexes still to load, next first
let busy = false;

function loadPicture(key, src) {
  if (requested.has(key)) return requested.get(key);
  const p = new Promise((resolve) => {
    const im = new Image();
    im.onload = () => { IMG[key] = im; settled.add(key); resolve(); };
    im.onerror = () => {
      console.warn('missing', src);
      IMG[key] = null;
      settled.add(key);
      resolve();
    };
    im.src = src;
  });
  requested.set(key, p);
  return p;
}

function stagePictures(st) {
  const list = [st.bg];
  for (const f of Array.isArray(st.fg) ? st.fg : []) if (f && f.img) list.push(f.img);
  const extra = STAGE_EXTRAS[st.id];
  return list.concat((extra && extra.pictures) || []).filter((p) => typeof p === 'string' && p);
}

const idle = () => new Promise((resolve) => {
  if (typeof window.requestIdleCallback === 'function') window.requestIdleCallback(() => resolve());
  else setTimeout(resolve, IDLE_WAIT_MS);
});

const settled = new Set();     // keys of pictures that loaded or failed
const progress = new Map();    // stage index -> share of its work done (pictures settled, frames built)

// A stage's work: its pictures to settle, then its frames to build, one piece per idle moment. The
// card's bar counts both, so it is not full while the frames are still being made.
async function loadStage(i) {
  const st = stageList()[i];
  if (!st) return;
  const list = stagePictures(st);
  const extra = STAGE_EXTRAS[st.id];
  const builds = [() => call('ANIM', 'build', st.id), ...((extra && extra.make) || [])];
  let built = 0;
  const count = () => progress.set(i, (list.filter((p) => settled.has(p)).length + built) / (list.length + builds.length));
  count();
  await Promise.all(list.map((p) => loadPicture(p, p).then(count)));
  // one piece of work per idle moment, so the page's timers (the heartbeat) are never held up long
  for (const build of builds) {
    await idle();
    guard(build);
    built++;
    count();
  }
}

async function work() {
  if (busy) return;
  busy = true;
  try {
    while (queue.length) {
      const i = queue.shift();
      if (ready.has(i)) continue;
      await loadStage(i);
      ready.add(i);
    }
  } finally {
    busy = false;
  }
}

// The pictures the title needs, as [key, path] (the page's head preloads the same paths).
export function titlePictures() {
  const pages = (has('ATLAS') && ATLAS.images) || [];
  return pages.map((src, i) => ['atl' + i, src]).concat(TITLE_PICTURES.map((p) => [p, p]));
}

// What the title shows, behind the loading bar; then the stages start loading in the background.
export function loadTitle() {
  const pages = (has('ATLAS') && ATLAS.images) || [];
  const list = titlePictures();
  const loading = $('loading');
  const barBox = loading && loading.querySelector('.bar');
  const bar = barBox && (barBox.querySelector('.bar > *') || barBox.firstElementChild);
  let done = 0;
  const settle = () => {
    done++;
    if (bar) bar.style.width = (done / list.length) * 100 + '%';
  };
  return Promise.all(list.map(([key, src]) => loadPicture(key, src).then(settle))).then(() => {
    pages.forEach((src, i) => { ATL[i] = IMG['atl' + i]; });
    guard(() => call('ANIM', 'init', ctx, IMG, [TITLE_PLACE]));
  });
}

// The stages loaded after the title, in play order: every one unless the page was told a list.
function afterTitle() {
  const only = window[AFTER_TITLE];
  const all = stageList().map((_, i) => i);
  return Array.isArray(only) ? all.filter((i) => only.includes((stageList()[i] || {}).id)) : all;
}

// Loads the stages after the title, in play order.
export function loadStages() {
  queue = afterTitle().filter((i) => !ready.has(i));
  return work();
}

// A stage the player is about to play goes first.
export function needStage(i) {
  if (ready.has(i) || !stageList()[i]) return;
  queue = [i, ...queue.filter((j) => j !== i)];
  work();
}

export const stageReady = (i) => ready.has(i) || !stageList()[i];
export const stageProgress = (i) => (stageReady(i) ? 1 : progress.get(i) || 0);
export const allStagesReady = () => stageList().every((_, i) => ready.has(i));
// whether the stages loaded after the title are in (all of them on a player's page)
export const loadedAfterTitle = () => afterTitle().every((i) => ready.has(i));
