// Full screen: the phone rules, the desktop's one-time chance, never in the launcher window.
import { FULL_GRACE_MS, IS_APP, IS_IOS, IS_MOBILE, now } from './env.js';

const fsElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
function askFull() {
  const d = document.documentElement;
  const req = d && (d.requestFullscreen || d.webkitRequestFullscreen);
  if (!req) return false;
  try {
    const p = req.call(d, { navigationUI: 'hide' });
    if (p && p.catch) p.catch(() => {});
  } catch (e) { /* refused */ }
  return true;
}
function lockLandscape() {
  try {
    const o = window.screen && screen.orientation;
    const p = o && o.lock && o.lock('landscape');
    if (p && p.catch) p.catch(() => {});
  } catch (e) { /* refused */ }
}
function leaveFull() {
  try {
    const f = document.exitFullscreen || document.webkitExitFullscreen;
    const p = f && f.call(document);
    if (p && p.catch) p.catch(() => {});
  } catch (e) { /* refused */ }
}

// Phones in the browser go back to full screen on every tap.
export function autoFull() {
  if (!IS_MOBILE || IS_APP || IS_IOS || fsElement()) return;
  askFull();
  lockLandscape();
}

// A computer in the browser gets one chance: the first mouse press or key (not Esc / F11).
let fullChance = true;
let fullAskedAt = -Infinity;
export function desktopFull(e) {
  if (!fullChance || !e) return;
  if (e.type === 'keydown') {
    const k = e.code || e.key;
    if (k === 'Escape' || k === 'F11' || e.key === 'Escape' || e.key === 'F11') return;
  } else if (e.pointerType !== 'mouse') return;
  fullChance = false;
  if (IS_MOBILE || IS_APP || window.VOQ_EXE || document.body.classList.contains('touchdev') || fsElement()) return;
  const d = document.documentElement;
  if (!d || !(d.requestFullscreen || d.webkitRequestFullscreen)) return;
  fullAskedAt = now();
  askFull();
}

export function fullscreen() {
  if (now() - fullAskedAt < FULL_GRACE_MS) return;
  if (!fsElement()) {
    askFull();
    lockLandscape();
  } else leaveFull();
}
