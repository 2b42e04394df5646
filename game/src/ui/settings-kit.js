// Pieces the settings screens share: their mode, the remap captures, selection by id.
import { G, setMode, svc } from './env.js';
import { nav } from './nav.js';
import { select } from './frame.js';
import { UI } from './service.js';

export const CAPTURE_STEPS = 360;      // 6 s of menu ticks for a key or button to arrive

// Opened from the pause menu the stage stays frozen behind; otherwise the title backdrop shows.
export function menuMode() {
  if (G().mode !== 'paused') setMode('menu');
}

// The remap captures: menu steps left while a key ('key') or a controller button ('pad') is
// awaited, 0 when idle. A screen starts one only after stopping any other, so one runs at a time.
const left = { key: 0, pad: 0 };
export const captureLeft = (kind) => left[kind];
export function startCapture(kind) {
  left[kind] = CAPTURE_STEPS;
}
export function endCapture(kind) {
  left[kind] = 0;
}
// One menu step of the capture's count; what is left after it.
export const countCapture = (kind) => --left[kind];

// Drops any key or button capture still waiting (a screen is replaced or rebuilt).
export function stopCaptures() {
  const I = svc('Input');
  if (I) {
    I.keyListening = null;
    I.listening = null;
  }
  endCapture('key');
  endCapture('pad');
}

export const indexOfId = (id) => nav.btns.findIndex((b) => b.id === id);

// Selects button `sel` (an index) of the screen just built; none keeps the first.
export function reselect(sel) {
  if (typeof sel === 'number' && sel > 0) select(sel);
}

// The back action a caller passed, or the title screen when it passed none.
export const backOr = (back) => (typeof back === 'function' ? back : () => UI.title());
