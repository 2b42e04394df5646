// Where the runner's body is and what touches it; shared by the run and the fairness checks.
import { BODY_H, DUCK_H, HW } from './zones.js';
import { FEET_SLACK } from './physics.js';

export const LOW_INSET = 6, HIGH_INSET = 8, HIGH_TOP = 8, HIGH_BOTTOM = 6;
export const OVER_PIT = 14;

export const bodyTop = (z, ducking) => z + (ducking ? DUCK_H : BODY_H);

export function lowHits(t, px, pBot) {
  const f = t.sk === 'hand' ? t.rise || 0 : 1;
  return t.x + LOW_INSET < px + HW && t.x + t.w - LOW_INSET > px - HW && pBot < t.h * f - FEET_SLACK;
}

export function highHits(t, px, pBot, pTop) {
  return t.x + HIGH_INSET < px + HW && t.x + t.w - HIGH_INSET > px - HW && pTop > t.z0 + HIGH_TOP && pBot < t.z1 - HIGH_BOTTOM;
}

export const overPit = (t, px) => px > t.x + OVER_PIT && px < t.x + t.w - OVER_PIT;
