// Shared pieces of the screens: device tests, timings, services of other scripts, small text helpers.
import { call, has, svc } from '../shared/services.js';

export const $ = (id) => document.getElementById(id);
export const ui = $('ui');

const nv = window.navigator || {};
const UA = String(nv.userAgent || '');
export const IS_ANDROID = /android/i.test(UA);
export const IS_IOS = /iphone|ipad|ipod/i.test(UA) || (nv.platform === 'MacIntel' && (nv.maxTouchPoints || 0) > 1);
export const IS_APP = IS_ANDROID && !!window.location && window.location.protocol === 'file:';
export const IS_MOBILE = IS_ANDROID || IS_IOS;

// ---- timings (wall clock, ms) and small tuning ----
export const STORY_LINE_MS = 1800;
export const CARD_MS = 2100;
export const COUNT_MS = 1000;
export const COUNT_FROM = 9;
export const OVER_MS = 2600;
export const TOAST_MS = 1800;
export const CLEAR_GUARD_MS = 700;
export const TAP_GAP_MS = 600;
export const TAPS_TO_UNLOCK = 7;
export const FULL_GRACE_MS = 1500;
export const ROW_TOL = 4;            // px: centres closer than this share a row / count as level
export const LOW_WINDOW = 520;       // px high: the main menu turns into two columns
export const TOUCH_MIN = 44;         // px: a finger's target is at least this wide and high
export const SECRET = 'LDRUDLRU';
export const SPEEDS = ['slow', 'normal', 'fast'];

export const HEART = ['.##.##.', '#o#####', '#######', '.#####.', '..###..', '...#...'];
export const HEART_PAL = { '#': '#ff4d6d', o: '#ffc2cd' };

// ---- services of other scripts, reached at run time ----
export { call, has, svc };
export const G = () => window.G || (window.GAME && window.GAME.G) || {};
// The game's mode is the engine's: the screens ask for a change, never set it.
export const setMode = (mode) => call('GAME', 'setMode', mode);
export const snd = (name) => call('SND', 'play', name);
export const esc = (s) => String(s == null ? '' : s).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
export const now = () => (window.performance && performance.now ? performance.now() : Date.now());
export const tr = (s) => (typeof window.T === 'function' ? window.T(s) : s);
// A bare number on a Persian screen: the translation leaves lone digits alone.
const FA_DIGITS = '۰۱۲۳۴۵۶۷۸۹';
export const digits = (v) => {
  const s = String(v);
  return svc('LANG') && LANG.cur === 'fa' ? s.replace(/[0-9]/g, (d) => FA_DIGITS[d]) : s;
};
