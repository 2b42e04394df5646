// The players' colour choices as the game state holds them, read defensively.
import { COLORS, FIELD, SEAT2_DEFAULT } from './tables.js';

const index = (v) => (Number.isInteger(v) && v >= 0 && v < COLORS.length ? v : 0);
const isRecord = (v) => !!v && typeof v === 'object';

// Seat 2 is player 2; anything else is player 1.
export const seatOf = (seat) => (seat === 2 ? 2 : 1);

// { on, s, p, f }: player 1's reads all zeros without a game state, player 2's his default without
// a record of his own; an index out of range reads as ORIGINAL.
export function costume(seat) {
  const G = window.G || (window.GAME && window.GAME.G);
  const two = seatOf(seat) === 2;
  const own = G && (two ? G.costume2 : G.costume);
  const c = isRecord(own) ? own : two ? SEAT2_DEFAULT : {};
  return { on: c.on ? 1 : 0, s: index(c.s), p: index(c.p), f: index(c.f) };
}

export function colourOf(garment, seat) {
  const field = FIELD[garment];
  return field ? COLORS[costume(seat)[field]] : null;
}
