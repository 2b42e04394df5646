// Local storage for the input records, and small object helpers shared by the input modules.
// A record that cannot be read counts as absent; a failed write leaves the setting in memory.
import { svc } from '../shared/services.js';

export function readStore(key) {
  try {
    const s = window.localStorage.getItem(key);
    if (s == null) return null;
    const v = JSON.parse(s);
    return v && typeof v === 'object' && !Array.isArray(v) ? v : null;
  } catch (e) {
    return null;
  }
}

export function writeStore(key, v) {
  try { window.localStorage.setItem(key, JSON.stringify(v)); } catch (e) { /* keeps working in memory */ }
}

export function empty(o) { for (const k of Object.keys(o)) delete o[k]; }
export function num(v) { v = Number(v); return Number.isFinite(v) ? v : 0; }

// A service of a later script, reached at run time only.
export { call as callSvc } from '../shared/services.js';

const FULL_SPEED = 100;
// The engine's GAME SPEED option below 100 % stretches the gap between steps.
export function slowed() {
  const g = svc('GAME');
  const s = g && g.assist && g.assist.state;
  return !!s && typeof s.speed === 'number' && s.speed < FULL_SPEED;
}

// A fight is being played (the only time a second player may join).
export function fightOn() {
  const g = svc('G');
  return !!g && g.mode === 'play';
}
