// Assist options of our own: a slower game (the fight and the run take fewer steps a second) and an
// invincible hero. Kept under their own storage key, outside the versioned save record. A game played
// with either on still opens stages and the run, but writes no best score.
const KEY = 'voq_assist';
// GAME SPEED in percent, in the order each press steps through them
export const SPEEDS = [100, 90, 80, 70, 60];
const FULL = 100;
// the modes whose steps the game speed thins out; menus and screens keep their pace
const SLOWED = ['play', 'run'];

export const ASSIST = { speed: FULL, invincible: false };
// the fight being played since its score last started from nothing had an assist on at some step
const GAME_USED = { fight: false };

export function loadAssist() {
  let r;
  try { r = JSON.parse(localStorage.getItem(KEY)); } catch (e) { r = null; }
  const ok = r && typeof r === 'object' && !Array.isArray(r);
  ASSIST.speed = ok && SPEEDS.includes(r.speed) ? r.speed : FULL;
  ASSIST.invincible = !!ok && r.invincible === true;
}

function saveAssist() {
  try { localStorage.setItem(KEY, JSON.stringify({ speed: ASSIST.speed, invincible: ASSIST.invincible })); } catch (e) { /* kept for this visit */ }
}

// Settings rows change one option at a time; every change is kept at once.
export function setAssist(name, value) {
  if (name === 'speed') ASSIST.speed = SPEEDS.includes(value) ? value : FULL;
  else if (name === 'invincible') ASSIST.invincible = value === true;
  else return;
  saveAssist();
}

export const nextSpeed = (v) => SPEEDS[(SPEEDS.indexOf(v) + 1) % SPEEDS.length];
export const assistOn = () => ASSIST.speed !== FULL || ASSIST.invincible;
export const invincible = () => ASSIST.invincible;
// the share of the clock's steps a mode takes
export const stepShare = (mode) => (SLOWED.includes(mode) ? ASSIST.speed / FULL : 1);

// Every fight step with an assist on marks the game; a fresh game (its score from nothing) starts clean.
export function noteFightStep() {
  if (assistOn()) GAME_USED.fight = true;
}
export function freshFight() {
  GAME_USED.fight = false;
}
export const fightAssisted = () => GAME_USED.fight;
