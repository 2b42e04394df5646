// The world's small helpers every actor uses: sound, the world's own input questions (pause, skip),
// the floor band, the enemy table, the difficulty row and the reach of a blow. Below the actors:
// imports only the frame and the state.
import { call } from '../../shared/services.js';
import { H, clamp } from './frame.js';
import { DIFF, G, WD } from './state.js';

// input questions answer "no" while the input service (or one of its operations) is missing
export const inp = () => window.Input || null;
export const askOf = (I, op, a) => !!(I && typeof I[op] === 'function' && I[op](a));
export const ask = (op, a) => askOf(inp(), op, a);
export const sfx = (name) => call('SND', 'play', name);
export const enemyTable = () => window.ENEMY || {};
// how long the HUD keeps the bar of the enemy struck last
export const LAST_ENEMY_STEPS = 200;
export const diffRow = () => DIFF[G.diff] || DIFF.normal;

// The heroes in the fight: with two players, those in play in joining order; with one, the hero.
export function heroes() {
  if (G.players === 2) return WD.players;
  return WD.player ? [WD.player] : [];
}

// the hero nearest to a thing, or the nearest living one (none: null)
export function nearestHero(a, living) {
  let near = null, nd = Infinity;
  for (const h of heroes()) {
    if (living && h.dead) continue;
    const d = Math.abs(h.x - a.x) + Math.abs(h.y - a.y);
    if (d < nd) {
      near = h;
      nd = d;
    }
  }
  return near;
}

export function enemiesList() {
  return WD.ents.filter((e) => e.team === 'enemy');
}

// The floor band: the top edge follows the stage's `top` points, the bottom is the stage's yMax.
export function yTop(x) {
  const st = WD.stage;
  if (!st) return 0;
  const p = st.top;
  if (!p || !p.length) return st.yMin;
  if (x <= p[0][0]) return p[0][1];
  for (let i = 1; i < p.length; i++) {
    if (p[i][0] >= x) {
      const a = p[i - 1], b = p[i];
      return a[1] + ((b[1] - a[1]) * (x - a[0])) / (b[0] - a[0] || 1);
    }
  }
  return p[p.length - 1][1];
}
export function yBot() {
  return WD.stage ? WD.stage.yMax : H;
}
export function clampY(x, y) {
  return clamp(y, yTop(x), yBot(x));
}

// The x span of a blow that reaches from `near` to `far` px in front of an actor (a negative `near`
// starts behind it), whichever way it faces: [x0, x1] with x0 <= x1.
export function reachSpan(a, near, far) {
  return a.face > 0 ? [a.x + near, a.x + far] : [a.x - far, a.x - near];
}
