// The keyboard: the remappable key map with its swap rule, key names, and the key listeners.
import {
  CODE_KEYS, KEYS_STORE, KEYS_STORE_P2, KEY_ACTIONS, KEY_DEFAULT, KEY_DEFAULT_P2, KEY_NAMES, MENUKEYS, MENU_ACTIONS,
} from './keys-tables.js';
import { I, pushCode } from './service.js';
import { callSvc, empty, fightOn, readStore, slowed, writeStore } from './store.js';
import { hasOwn } from '../shared/own.js';

const MENU_BY_CODE = Object.create(null);
for (const m of MENU_ACTIONS) for (const c of MENUKEYS[m]) MENU_BY_CODE[c] = m;

let KEYMAP = Object.create(null);

// The two key sets: the one-player map (player 1's) and player 2's, each with its own storage.
const SETS = {
  1: { map: () => I.keyMap, store: KEYS_STORE, defaults: KEY_DEFAULT },
  2: { map: () => I.keyMap2, store: KEYS_STORE_P2, defaults: KEY_DEFAULT_P2 },
};
const setOf = (player) => SETS[player === 2 ? 2 : 1];

export const keyMapOf = (player) => setOf(player).map();

function rebuildKeymap() {
  const m = Object.create(null);
  for (const a of KEY_ACTIONS) for (const c of I.keyMap[a] || []) m[c] = a;
  // Both shift keys duck by default; the right one follows the left only while free.
  if (m.ShiftLeft && !m.ShiftRight) m.ShiftRight = m.ShiftLeft;
  KEYMAP = m;
  I.KEYMAP = m;
  const m2 = Object.create(null);
  for (const a of KEY_ACTIONS) for (const c of I.keyMap2[a] || []) m2[c] = a;
  I.KEYMAP2 = m2;
}

function cleanKeys(list) {
  if (!Array.isArray(list)) return [];
  const out = [];
  for (const c of list) if (typeof c === 'string' && c && !out.includes(c)) out.push(c);
  return out.slice(0, 2);
}

function loadSet(set) {
  const s = readStore(set.store);
  const map = set.map();
  for (const a of KEY_ACTIONS) {
    const l = cleanKeys(hasOwn(s, a) ? s[a] : null);
    map[a] = l.length ? l : set.defaults[a].slice();
  }
}

export function loadKeys() {
  loadSet(SETS[1]);
  loadSet(SETS[2]);
  rebuildKeymap();
}

export function saveKeys(player) {
  const set = setOf(player), map = set.map();
  const o = {};
  for (const a of KEY_ACTIONS) o[a] = map[a].slice();
  writeStore(set.store, o);
  rebuildKeymap();
  // a key that just changed its action must not stay held under the old one
  empty(I.kb);
  empty(I.keysDown);
}

export function resetKeys(player) {
  const set = setOf(player), map = set.map();
  for (const a of KEY_ACTIONS) map[a] = set.defaults[a].slice();
  saveKeys(player);
}

function keyHeldByAny(map, code) {
  for (const a of KEY_ACTIONS) if ((map[a] || []).includes(code)) return true;
  return false;
}

// A key taken from another action is paid for with the key it replaces (inside one set; the other
// set keeps its keys, and sharing the keyboard gives player 2's set the key).
export function bindKey(action, code, slot, player) {
  if (!KEY_ACTIONS.includes(action) || typeof code !== 'string' || !code) return;
  const set = setOf(player), map = set.map();
  slot = slot === 1 ? 1 : 0;
  const mineNow = map[action] || [];
  const old = mineNow[slot];
  for (const a of KEY_ACTIONS) {
    if (a === action) continue;
    const l = map[a];
    const i = l.indexOf(code);
    if (i < 0) continue;
    if (old !== undefined && !l.includes(old)) l[i] = old;
    else l.splice(i, 1);
    if (!l.length) {
      const free = set.defaults[a].find((k) => !keyHeldByAny(map, k));
      l.push(free !== undefined ? free : set.defaults[a][0]);
    }
  }
  let mine = mineNow.filter((k) => k !== code);
  // player 2's actions start with one key each: a new key takes the chosen key's place, and the
  // replaced key is not pushed into the empty one (nor kept beside the action it paid)
  if (player === 2 && !mineNow.includes(code)) mine = mine.filter((k) => k !== old);
  if (slot === 0) map[action] = mine.length ? [code, mine[mine.length - 1]] : [code];
  else map[action] = mine.length ? [mine[0], code] : [code];
  saveKeys(player);
}

export function keyName(code) {
  if (!code) return '-';
  code = String(code);
  if (hasOwn(KEY_NAMES, code)) return KEY_NAMES[code];
  if (/^Key[A-Z]$/.test(code)) return code.charAt(3);
  if (/^Digit[0-9]$/.test(code)) return code.charAt(5);
  if (code.startsWith('Numpad')) return 'NUM ' + code.slice(6).toUpperCase();
  return code.toUpperCase();
}

export function onKeyDown(e) {
  const code = e.code || '';
  if (typeof I.keyListening === 'function') {
    e.preventDefault();
    if (e.repeat || !code) return;
    const fn = I.keyListening;
    I.keyListening = null;
    fn(code);
    return;
  }
  const act = KEYMAP[code], m = MENU_BY_CODE[code], act2 = I.KEYMAP2[code];
  if (act) I.kb[act] = true;
  if (m) I.menuKb[m] = true;
  I.keysDown[code] = true;
  // a slowed game's steps are far apart: a tap that ends before the next one still counts there
  if (!e.repeat && slowed()) {
    if (act) I.keyLatch[act] = true;
    if (m) I.menuLatch[m] = true;
    I.codeLatch[code] = true;
  }
  // player 2's start key, while one plays a fight, asks for a second player (player 1's own keys stay his)
  const join = act2 === 'start' && !act && I.players !== 2 && fightOn();
  if (join && !e.repeat) I.keyJoin = true;
  if (act || m || join || (act2 && I.keysShared)) e.preventDefault();
  if (!e.repeat) I.anyKey = true;
  if (CODE_KEYS[code]) pushCode(CODE_KEYS[code]);
  callSvc('SND', 'unlock');
}

export function onKeyUp(e) {
  const code = e.code || '';
  const act = KEYMAP[code], m = MENU_BY_CODE[code];
  if (act) { I.kb[act] = false; e.preventDefault(); }
  if (m) I.menuKb[m] = false;
  delete I.keysDown[code];
}
