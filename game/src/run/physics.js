// Jump physics, the jump paths and the fairness test built on them.

export const JUMP_V = 11.5;   // take-off speed
export const GRAV = 0.62;
export const HOLD_G = 0.30;   // gravity while the jump is held and rising
export const HOLD_T = 16;     // the most steps the hold can last
export const FAST_K = 2.2;    // fast fall multiplies the fall
export const FAST_VZ = -9;    // fast fall starts at least this fast
export const FAST_BELOW = 8;  // fast fall only once rising slower than this
export const PATH_MAX = 200;
export const FEET_SLACK = 8;  // the feet must stay above h - 8
export const OVERLAP = 16;    // a thing of width w overlaps the body over w + 16 px

// One step of vertical motion; shared by the run and the fairness checks.
export function fallStep(p) {
  p.z += p.vz;
  const boost = p.hold > 0 && p.vz > 0;
  if (p.hold > 0) p.hold--;
  p.vz -= (boost ? HOLD_G : GRAV) * (p.fast ? FAST_K : 1);
}

function path(hold, keepNegative) {
  const p = { z: 0, vz: JUMP_V, hold, fast: false };
  const out = [];
  do {
    fallStep(p);
    out.push(keepNegative || p.z > 0 ? p.z : 0);
  } while (p.z > 0 && out.length < PATH_MAX);
  return out;
}

export const jumpPath = (hold) => path(hold, false);
export const FULL = path(HOLD_T, true);
export const TAP = jumpPath(1);
export const HIGHJ = jumpPath(HOLD_T);

// Steps of the path at or above the thing's hit height, less the steps of overlap, against the slack.
export function clears(pth, w, h, v, margin) {
  let n = 0;
  for (const z of pth) if (z >= h - FEET_SLACK) n++;
  return n - (w + OVERLAP) / v >= margin;
}

export const clearable = (w, h, v, margin) => clears(FULL, w, h, v, margin);
