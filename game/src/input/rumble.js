// Controller rumble through the standard Gamepad API: on the pad that was used last, or on a seat's
// own pad. A browser or pad without a vibration actuator does nothing and throws nothing.
import { padsOf } from './owners.js';
import { I } from './service.js';

const EFFECT = 'dual-rumble';

function listed() {
  try { return navigator.getGamepads ? navigator.getGamepads() : null; } catch (e) { return null; }
}

// The first connected pad of that seat, found by its key as the poll gives it.
function seatPad(seat) {
  const keys = padsOf(seat);
  const l = listed();
  if (!keys.length || !l) return null;
  for (let i = 0; i < l.length; i++) {
    const p = l[i];
    if (p && typeof p === 'object' && keys.includes(Number.isInteger(p.index) && p.index >= 0 ? p.index : i)) return p;
  }
  return null;
}

function padNow() {
  const last = I.lastPad;
  if (!last) return null;
  let l;
  try { l = navigator.getGamepads ? navigator.getGamepads() : null; } catch (e) { l = null; }
  if (!l) return null;
  const byIndex = l[last.index];
  if (byIndex && byIndex.id === last.id) return byIndex;
  for (let i = 0; i < l.length; i++) if (l[i] && l[i].id === last.id) return l[i];
  return null;
}

// strong and weak: 0..1; ms: duration; seat, while two play: that seat's pad (none: no rumble).
// Otherwise the pad used last, as for one player (player 2 has none then). True when an effect was
// asked for.
export function rumble(strong, weak, ms, seat) {
  let p;
  if (I.players === 2 && (seat === 1 || seat === 2)) p = seatPad(seat);
  else p = seat === 2 ? null : padNow();
  const act = p && p.vibrationActuator;
  if (!act || typeof act.playEffect !== 'function') return false;
  try {
    const r = act.playEffect(EFFECT, { startDelay: 0, duration: ms, strongMagnitude: strong, weakMagnitude: weak });
    if (r && typeof r.catch === 'function') r.catch(() => {});
    return true;
  } catch (e) {
    return false;
  }
}
