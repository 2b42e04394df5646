// Saved progress: the versioned record in local storage and the run's best scores.
import { DIFF, G } from './state.js';
import { hasOwn } from '../../shared/own.js';
import { fightAssisted } from './assist.js';

const SAVE_KEY = 'voq_save';
// our two-player additions keep to a record of their own, so the saved record stays as it is
const DUO_KEY = 'voq_duo';
const SAVE_VERSION = 5;
const COSTUME_COLORS = 13;
const STAGE_COUNT = 5;
const isObj = (v) => typeof v === 'object' && v !== null && !Array.isArray(v);
const num = (v, def) => (typeof v === 'number' && isFinite(v) && v >= 0 ? v : def);
const text = (v, def) => (typeof v === 'string' && v ? v : def);
const colourIndex = (v) => (typeof v === 'number' && v >= 0 && v <= COSTUME_COLORS - 1 ? Math.trunc(v) : 0);

function scoreMap(v) {
  const out = {};
  if (!isObj(v)) return out;
  for (const k of Object.keys(v)) {
    // a best is a whole distance: anything else (negative, fractional, text) reads as none
    if (k !== '__proto__' && Number.isInteger(v[k]) && v[k] >= 0) out[k] = v[k];
  }
  return out;
}

// The best score as last written from a game without assists: a game played with an assist on may
// raise G.best, but saving puts it back, so it is neither written nor shown.
let cleanBest = 0, cleanBest2 = 0;
const costumeOf = (c) => ({ on: c.on ? 1 : 0, s: colourIndex(c.s), p: colourIndex(c.p), f: colourIndex(c.f) });

// player 2's costume and the best of two-player games
function loadDuo() {
  try {
    const r = JSON.parse(localStorage.getItem(DUO_KEY) || '{}');
    if (!isObj(r)) return;
    G.best2 = num(r.b2, 0);
    if (isObj(r.cs2)) G.costume2 = costumeOf(r.cs2);
  } catch (e) {
    // unreadable: the defaults hold
  }
}
function saveDuo() {
  const c = G.costume2;
  const r = { b2: G.best2 };
  if (isObj(c)) r.cs2 = { on: c.on, s: c.s, p: c.p, f: c.f };
  try {
    localStorage.setItem(DUO_KEY, JSON.stringify(r));
  } catch (e) {
    // storage full or refused: kept for this visit
  }
}

function resetProgress() {
  G.unlocked = 1;
  G.best = 0;
  G.best2 = 0;
  G.endless = 0;
  G.endlessSeen = 0;
  G.runBests = {};
  G.runCoins = 0;
}

export function loadSave() {
  try {
    const r = JSON.parse(localStorage.getItem(SAVE_KEY) || '{}');
    if (!isObj(r)) throw new Error('not a record');
    G.diff = r.v >= 2 && r.d ? text(r.d, 'normal') : 'normal';
    G.touchPref = text(r.t, 'auto');
    G.runSpeed = text(r.rs, 'normal');
    if (isObj(r.cs)) {
      G.costume = costumeOf(r.cs);
    }
    if (r.v >= SAVE_VERSION) {
      const u = num(r.u, 0);
      // more open stages than exist (a damaged or newer record) never takes progress away
      G.unlocked = u >= 1 ? Math.min(STAGE_COUNT, Math.floor(u)) : 1;
      G.best = num(r.b, 0);
      G.endless = r.e ? 1 : 0;
      G.endlessSeen = r.es ? 1 : 0;
      G.runBests = scoreMap(r.rb);
      G.runCoins = Math.floor(num(r.rc, 0));
    } else if (r.v) {
      // an older record keeps its settings; its progress starts over, once
      resetProgress();
      if (!hasOwn(DIFF, G.diff)) G.diff = 'normal';
      save();
    }
  } catch (e) {
    // unreadable storage or text: the defaults hold
  }
  if (!hasOwn(DIFF, G.diff)) G.diff = 'normal';
  if (!isObj(G.runBests)) G.runBests = {};
  loadDuo();
  cleanBest = G.best;
  cleanBest2 = G.best2;
}

export function save() {
  if (fightAssisted()) {
    G.best = cleanBest;
    G.best2 = cleanBest2;
  } else {
    cleanBest = G.best;
    cleanBest2 = G.best2;
  }
  saveDuo();
  try {
    const c = G.costume || {};
    localStorage.setItem(SAVE_KEY, JSON.stringify({
      v: SAVE_VERSION,
      u: G.unlocked,
      b: G.best,
      d: G.diff,
      t: G.touchPref,
      e: G.endless,
      es: G.endlessSeen,
      rb: G.runBests,
      rc: G.runCoins,
      rs: G.runSpeed,
      cs: { on: c.on, s: c.s, p: c.p, f: c.f },
    }));
  } catch (e) {
    // storage full or refused: progress lives on for this visit
  }
}

export function runBest(speed) {
  const k = speed || G.runSpeed || 'normal';
  const v = G.runBests && hasOwn(G.runBests, k) ? G.runBests[k] : 0;
  return Number.isInteger(v) && v >= 0 ? v : 0;
}
