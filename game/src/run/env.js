// The services of other scripts, reached at run time through their globals.
import { call, svc } from '../shared/services.js';

export { call, svc };
export const G = () => window.G || (window.GAME && window.GAME.G) || {};
export const game = () => svc('GAME');
export const gcall = (fn, ...args) => call('GAME', fn, ...args);
export const sfx = (name) => call('SND', 'play', name);
export const held = (a) => !!call('Input', 'held', a);
export const pressed = (a) => !!call('Input', 'pressed', a);
export const menuPressed = (a) => !!call('Input', 'menuPressed', a);
export const touchLayer = () => (typeof document !== 'undefined' ? document.getElementById('touch') : null);

// The calm-screen option (the engine's comfort setting) scales the run's flashes and shake.
const comfort = (fn) => {
  const c = game() && GAME.comfort;
  return c && typeof c[fn] === 'function' ? c[fn]() : 1;
};
export const flashScale = () => comfort('flashScale');
export const shakeScale = () => comfort('shakeScale');

// The assist options (the engine's): either on marks the run (no record); invincible makes a touch free.
const assist = (fn) => {
  const a = game() && GAME.assist;
  return !!(a && typeof a[fn] === 'function' && a[fn]());
};
export const assistOn = () => assist('on');
export const invincible = () => assist('invincible');
export function drawAssistTag(ctx) {
  const a = game() && GAME.assist;
  if (a && typeof a.drawTag === 'function') a.drawTag(ctx);
}

// A stored best reads as a whole number of points, or 0 when it is anything else.
export function cleanBest(v) {
  return typeof v === 'number' && isFinite(v) && v >= 0 && Math.floor(v) === v ? v : 0;
}

// The hero's frame prefix for an outfit (the player's own colours when worn).
export function heroPrefix(outfit) {
  const c = svc('COSTUME');
  const pre = c && typeof c.prefix === 'function' ? c.prefix(outfit) : null;
  return typeof pre === 'string' && pre ? pre : 'hero_' + outfit + '_';
}
