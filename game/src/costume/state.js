// The player's colour choice as the game state holds it, read defensively.
import { COLORS, FIELD } from './tables.js';

const index = (v) => (Number.isInteger(v) && v >= 0 && v < COLORS.length ? v : 0);

// { on, s, p, f }: all zeros without a game state; an index out of range reads as ORIGINAL.
export function costume() {
  const G = window.G || (window.GAME && window.GAME.G);
  const c = G && G.costume && typeof G.costume === 'object' ? G.costume : {};
  return { on: c.on ? 1 : 0, s: index(c.s), p: index(c.p), f: index(c.f) };
}

export function colourOf(garment) {
  const field = FIELD[garment];
  return field ? COLORS[costume()[field]] : null;
}
