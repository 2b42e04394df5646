// Controller rumble through the standard Gamepad API, on the pad that was used last only. A browser
// or pad without a vibration actuator does nothing and throws nothing.
import { I } from './service.js';

const EFFECT = 'dual-rumble';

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

// strong and weak: 0..1; ms: duration. True when an effect was asked for.
export function rumble(strong, weak, ms) {
  const p = padNow();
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
