// The places of the run, the track's units and the speed table.
import { hasOwn } from '../shared/own.js';
import { svc } from '../shared/services.js';

// The signs and posters of a place's backdrop that the mirrored copies draw again the right way
// round: rectangles [x, y, w, h] of the art, kept with the living-backdrop placements
// (`ANIMDATA.texts`, loaded before this script); none when they are missing.
function signs(id) {
  const d = svc('ANIMDATA');
  const list = d && d.texts && d.texts[id];
  return Array.isArray(list) ? list.filter((r) => Array.isArray(r) && r.length === 4 && r.every(Number.isFinite)) : [];
}

// Places in order; after the last comes the first again.
export const ZONES = [
  {
    id: 'hospital', name: 'HOSPITAL', bg: 'assets/bg_hospital.jpg', gy: 452, outfit: 'green',
    low: ['bin', 'p_chair'], high: 'lamp', lamp: 'lamp_h', pit: 'hatch', foes: ['zA', 'zB', 'zC', 'zD'],
    zlook: '', hlook: '', amb: 'dust', texts: signs('hospital'),
  },
  {
    id: 'graveyard', name: 'GRAVEYARD', bg: 'assets/bg_graveyard.jpg', gy: 456, outfit: 'black',
    low: ['p_grave1t', 'p_grave2t', 'p_cross'], high: 'bats', pit: 'grave', foes: ['zA', 'zC', 'shade'],
    zlook: '', hlook: '', amb: 'ash', texts: signs('graveyard'),
  },
  {
    id: 'hell', name: 'HELL', bg: 'assets/bg_hell_nodemon.jpg', gy: 440, outfit: 'red',
    low: ['p_rock', 'hand'], high: 'fireball', pit: 'lava', foes: ['zA', 'zB', 'shade'],
    zlook: 'burnt', hlook: 'fire', amb: 'embers', texts: signs('hell'),
  },
  {
    id: 'funland', name: 'FUNLAND', bg: 'assets/bg_funland_nohead.jpg', gy: 458, outfit: 'pink',
    low: ['ducks', 'p_popcorn'], high: 'balloons', pit: 'pond', foes: ['zA', 'zD', 'shade'],
    zlook: 'clown', hlook: 'fun', amb: 'sparkle', texts: signs('funland'),
  },
  {
    id: 'corridor', name: 'CORRIDOR', bg: 'assets/bg_corridor.jpg', gy: 455, outfit: 'white',
    low: ['p_barrier', 'p_trash_t'], high: 'lamp', lamp: 'lamp_c', pit: 'hole', foes: ['sold', 'swat', 'sold'],
    zlook: '', hlook: '', amb: 'paper', texts: signs('corridor'),
  },
];

export const zoneAt = (i) => ZONES[((i % ZONES.length) + ZONES.length) % ZONES.length];

// Track
export const PX = 210;            // the runner's screen x
const SEGS = 3;            // normal, mirrored, normal
export const TRIM = 24;           // columns left out at both ends of a backdrop
const SEG_MISSING = 2832;  // segment width when the backdrop did not load
export const VIEW = 960;
export const METRE = 20;          // px per metre
export const DIFF_EVERY = 5000;   // px of distance per pattern difficulty level
export const BODY = 70;           // height of the runner's middle
export const HW = 14;             // the runner's half width
export const BODY_H = 180, DUCK_H = 80;
export const BLADES_START = 3, BLADES_MOST = 5, BLADES_PICK = 2;  // the runner's throwing blades
export const SP_FULL = 100;       // the special's charge when it can be used

export const segWidth = (img) => (img && img.width > 2 * TRIM ? img.width - 2 * TRIM : SEG_MISSING);
export const zoneEndOf = (segW) => SEGS * segW - VIEW;

export const SPEEDS = {
  slow: { v0: 5.0, vmax: 9.0, rate: 0.0020, gap: [60, 105], foes: false },
  normal: { v0: 6.0, vmax: 11.0, rate: 0.0025, gap: [54, 92], foes: false },
  fast: { v0: 7.0, vmax: 13.5, rate: 0.0032, gap: [50, 80], foes: true },
};
export const speedName = (s) => (hasOwn(SPEEDS, s) ? s : 'normal');

// Low things: w x h
export const LOW_SIZE = {
  bin: [52, 93], p_chair: [68, 108], p_grave1t: [58, 80], p_grave2t: [58, 87], p_cross: [58, 72],
  p_rock: [87, 57], hand: [56, 70], ducks: [100, 36], p_popcorn: [54, 66], p_barrier: [96, 60], p_trash_t: [44, 60],
};
// High things: w, z0, z1
export const HIGH_BAND = {
  lamp: [120, 110, 170], bats: [96, 106, 200], balloons: [70, 108, 240], fireball: [46, 104, 150],
};
export const FIREBALL_VX = -3.4;
export const LOWFLY_BAND = [8, 62];
