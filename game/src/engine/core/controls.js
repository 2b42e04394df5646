// What a hero reads his input through: held and pressed actions, how far a stick is pushed, and the
// run a double tap starts. The hero is handed one such object and asks nothing else about input.
import { askOf, inp } from './kit.js';

// a stick nobody touches (also what a missing input service reads)
const STILL = Object.freeze({ x: 0, y: 0, m: 0, analog: false, dead: 0, top: 1, full: 2 });

// Controls over one input service's per-step state; every question answers "no" while the service
// (or the operation asked) is missing.
export function serviceControls(service) {
  return Object.freeze({
    held: (a) => askOf(service(), 'held', a),
    pressed: (a) => askOf(service(), 'pressed', a),
    stick() {
      const I = service();
      return (I && typeof I.moveAmt === 'function' && I.moveAmt()) || STILL;
    },
    runDir() {
      const I = service();
      const r = I && (typeof I.runDir === 'function' ? I.runDir() : I.runDir);
      return r || 0;
    },
  });
}

// One player's: keyboard, controllers and touch merged by the input service.
export const mergedControls = serviceControls(inp);

// With two players, each hero's own seat of the input service (its keys, its pads; touch is player 1's).
function seatOf(n) {
  const I = inp();
  return I && typeof I.seat === 'function' ? I.seat(n) : null;
}
const SEATS = { 1: serviceControls(() => seatOf(1)), 2: serviceControls(() => seatOf(2)) };
export const seatControls = (n) => SEATS[n === 2 ? 2 : 1];
