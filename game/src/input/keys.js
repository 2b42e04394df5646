// The keyboard: the remappable key map with its swap rule, key names, and the key listeners.
import { CODE_KEYS, KEYS_STORE, KEY_ACTIONS, KEY_DEFAULT, KEY_NAMES, MENUKEYS, MENU_ACTIONS } from './keys-tables.js';
import { I, pushCode } from './service.js';
import { callSvc, empty, readStore, slowed, writeStore } from './store.js';
import { hasOwn } from '../shared/own.js';

const MENU_BY_CODE = Object.create(null);
for (const m of MENU_ACTIONS) for (const c of MENUKEYS[m]) MENU_BY_CODE[c] = m;

let KEYMAP = Object.create(null);

function rebuildKeymap() {
  const m = Object.create(null);
  for (const a of KEY_ACTIONS) for (const c of I.keyMap[a] || []) m[c] = a;
  // Both shift keys duck by default; the right one follows the left only while free.
  if (m.ShiftLeft && !m.ShiftRight) m.ShiftRight = m.ShiftLeft;
  KEYMAP = m;
  I.KEYMAP = m;
}

function cleanKeys(list) {
  if (!Array.isArray(list)) return [];
  const out = [];
  for (const c of list) if (typeof c === 'string' && c && !out.includes(c)) out.push(c);
  return out.slice(0, 2);
}

export function loadKeys() {
  const s = readStore(KEYS_STORE);
  for (const a of KEY_ACTIONS) {
    const l = cleanKeys(hasOwn(s, a) ? s[a] : null);
    I.keyMap[a] = l.length ? l : KEY_DEFAULT[a].slice();
  }
  rebuildKeymap();
}

export function saveKeys() {
  const o = {};
  for (const a of KEY_ACTIONS) o[a] = I.keyMap[a].slice();
  writeStore(KEYS_STORE, o);
  rebuildKeymap();
  // a key that just changed its action must not stay held under the old one
  empty(I.kb);
}

export function resetKeys() {
  for (const a of KEY_ACTIONS) I.keyMap[a] = KEY_DEFAULT[a].slice();
  saveKeys();
}

function keyHeldByAny(code) {
  for (const a of KEY_ACTIONS) if ((I.keyMap[a] || []).includes(code)) return true;
  return false;
}

// A key taken from another action is paid for with the key it replaces.
export function bindKey(action, code, slot) {
  if (!KEY_ACTIONS.includes(action) || typeof code !== 'string' || !code) return;
  slot = slot === 1 ? 1 : 0;
  const mineNow = I.keyMap[action] || [];
  const old = mineNow[slot];
  for (const a of KEY_ACTIONS) {
    if (a === action) continue;
    const l = I.keyMap[a];
    const i = l.indexOf(code);
    if (i < 0) continue;
    if (old !== undefined && !l.includes(old)) l[i] = old;
    else l.splice(i, 1);
    if (!l.length) {
      const free = KEY_DEFAULT[a].find((k) => !keyHeldByAny(k));
      l.push(free !== undefined ? free : KEY_DEFAULT[a][0]);
    }
  }
  const mine = mineNow.filter((k) => k !== code);
  if (slot === 0) I.keyMap[action] = mine.length ? [code, mine[mine.length - 1]] : [code];
  else I.keyMap[action] = mine.length ? [mine[0], code] : [code];
  saveKeys();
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
  const act = KEYMAP[code], m = MENU_BY_CODE[code];
  if (act) I.kb[act] = true;
  if (m) I.menuKb[m] = true;
  // a slowed game's steps are far apart: a tap that ends before the next one still counts there
  if (!e.repeat && slowed()) {
    if (act) I.keyLatch[act] = true;
    if (m) I.menuLatch[m] = true;
  }
  if (act || m) e.preventDefault();
  if (!e.repeat) I.anyKey = true;
  if (CODE_KEYS[code]) pushCode(CODE_KEYS[code]);
  callSvc('SND', 'unlock');
}

export function onKeyUp(e) {
  const code = e.code || '';
  const act = KEYMAP[code], m = MENU_BY_CODE[code];
  if (act) { I.kb[act] = false; e.preventDefault(); }
  if (m) I.menuKb[m] = false;
}
