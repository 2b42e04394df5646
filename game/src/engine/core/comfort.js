// Comfort options of our own: controller rumble on heavy moments, and a calm screen (flashes and
// flickering lights at a quarter of their strength, shake halved, lightning softened). Kept under their own storage key,
// outside the versioned save record, so older and newer builds share saves.
import { G } from './state.js';

const KEY = 'voq_comfort';
const SOFT_FLASH = 0.25;
const SOFT_SHAKE = 0.5;
// strong, weak (0..1), duration in ms
const RUMBLE = {
  blow: [0.25, 0.45, 90],     // the hero's knock-down hits
  down: [0.35, 0.5, 160],     // the hero knocked down
  boss: [1, 0.8, 700],        // a boss dies
  crumble: [1, 1, 900],       // the devil's statue falls apart
};
const PLAY_MODES = ['play', 'run'];

export const COMFORT = { rumble: true, flashes: 'full' };

export function loadComfort() {
  let r;
  try { r = JSON.parse(localStorage.getItem(KEY)); } catch (e) { r = null; }
  COMFORT.rumble = !(r && r.rumble === false);
  COMFORT.flashes = r && r.flashes === 'soft' ? 'soft' : 'full';
}

function saveComfort() {
  try { localStorage.setItem(KEY, JSON.stringify({ rumble: COMFORT.rumble, flashes: COMFORT.flashes })); } catch (e) { /* kept for this visit */ }
}

// Settings rows change one option at a time; every change is kept at once.
export function setComfort(name, value) {
  if (name === 'rumble') COMFORT.rumble = !!value;
  else if (name === 'flashes') COMFORT.flashes = value === 'soft' ? 'soft' : 'full';
  else return;
  saveComfort();
}

const soft = () => COMFORT.flashes === 'soft';
// how strongly a full-screen flash or a lightning flash is drawn
export const flashScale = () => (soft() ? SOFT_FLASH : 1);
// How much of a flicker's swing is drawn: on the calm screen a flickering light only dims a little.
export const flickerScale = () => (soft() ? SOFT_FLASH : 1);
// A flickering level drawn as the calm screen wants it: only part of the way from its steady level.
export const calmLevel = (lvl, steady = 1) => steady + (lvl - steady) * flickerScale();
// how far the screen shakes
export const shakeScale = () => (soft() ? SOFT_SHAKE : 1);

// A rumble of one of the kinds above on the pad used last, or with two players on the pad of the
// seat given (a blow on a hero: his own); never in menus.
export function rumble(kind, seat) {
  const r = RUMBLE[kind];
  if (!r || !COMFORT.rumble || !PLAY_MODES.includes(G.mode)) return;
  const I = window.Input;
  if (!I || typeof I.rumble !== 'function') return;
  if (G.players === 2 && seat) I.rumble(r[0], r[1], r[2], seat);
  else I.rumble(r[0], r[1], r[2]);
}
