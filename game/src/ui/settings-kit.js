// Pieces the settings screens share: their mode, the remap captures, selection by id.
import { G, svc } from './env.js';
import { nav } from './nav.js';
import { select } from './frame.js';
import { UI } from './index.js';

export const CAPTURE_STEPS = 360;      // 6 s of menu ticks for a key or button to arrive

// Opened from the pause menu the stage stays frozen behind; otherwise the title backdrop shows.
export function menuMode() {
  const g = G();
  if (g.mode !== 'paused') g.mode = 'menu';
}

// Drops any key or button capture still waiting (a screen is replaced or rebuilt).
export function stopCaptures() {
  const I = svc('Input');
  if (I) {
    I.keyListening = null;
    I.listening = null;
  }
  UI.keyListenT = 0;
  UI.listenT = 0;
}

export const indexOfId = (id) => nav.btns.findIndex((b) => b.id === id);

// Selects button `sel` (an index) of the screen just built; none keeps the first.
export function reselect(sel) {
  if (typeof sel === 'number' && sel > 0) select(sel);
}

// The back action a caller passed, or the title screen when it passed none.
export const backOr = (back) => (typeof back === 'function' ? back : () => UI.title());
