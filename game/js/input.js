// Input: keyboard, controllers and touch merged into one per-step state; key and button remapping;
// controller badges. The touch layer writes `touch`, `latch`, `stickVec` and `usingTouch`; the
// step reads them together with the keyboard and every connected controller.
(function () {
  'use strict';

  const ACTIONS = ['left', 'right', 'up', 'down', 'attack', 'jump', 'special', 'blade', 'crouch', 'start'];
  const KEY_ACTIONS = ['left', 'right', 'up', 'down', 'attack', 'jump', 'crouch', 'blade', 'special', 'start'];
  const PAD_ACTIONS = ['attack', 'jump', 'blade', 'special', 'crouch', 'start'];
  const MENU_ACTIONS = ['up', 'down', 'left', 'right', 'ok', 'back'];

  const KEY_DEFAULT = {
    left: ['ArrowLeft', 'KeyA'],
    right: ['ArrowRight', 'KeyD'],
    up: ['ArrowUp', 'KeyW'],
    down: ['ArrowDown', 'KeyS'],
    attack: ['KeyJ', 'KeyZ'],
    jump: ['KeyK', 'Space'],
    crouch: ['KeyI', 'ShiftLeft'],
    blade: ['KeyU', 'KeyV'],
    special: ['KeyL', 'KeyC'],
    start: ['Enter', 'Escape'],
  };
  const PAD_DEFAULT = {
    jump: [0],
    special: [1, 5],
    attack: [2],
    blade: [3, 4],
    crouch: [7, 6],
    start: [9, 8],
  };
  // Menus never use the remappable maps, so a bad mapping cannot lock the player out.
  const MENUKEYS = {
    up: ['ArrowUp', 'KeyW'],
    down: ['ArrowDown', 'KeyS'],
    left: ['ArrowLeft', 'KeyA'],
    right: ['ArrowRight', 'KeyD'],
    ok: ['Enter', 'Space', 'KeyJ', 'KeyZ', 'KeyK', 'KeyX'],
    back: ['Escape', 'Backspace'],
  };
  // The d-pad and the home button: never given to an action.
  const PAD_FIXED = [12, 13, 14, 15, 16];
  const BTN_UP = 12, BTN_DOWN = 13, BTN_LEFT = 14, BTN_RIGHT = 15;
  const BTN_CROSS = 0, BTN_CIRCLE = 1, BTN_OPTIONS = 9;
  const MAX_BUTTON = 63;        // stored button numbers above this are junk
  const FACE_BUTTONS = 12;      // buttons below this count for "any button"

  const KEYS_STORE = 'voq_keys';
  const PAD_STORE = 'voq_pad';

  const PAD_DOWN = 0.5;         // analog button value that counts as down
  const MENU_AXIS = 0.45;       // stick push that moves menus
  const DEAD = 0.3;             // controller stick dead zone
  const DOUBLE_TAP = 16;        // a second press fewer steps after the first starts a run
  const CODE_LEN = 12;
  const TOUCH_DEAD = 1 / 3, TOUCH_TOP = 0.8, STICK_FULL = 0.97;
  const PAD_TOP = 0.75, PAD_FULL = 0.92;

  const CODE_KEYS = {
    ArrowUp: 'U', KeyW: 'U', ArrowDown: 'D', KeyS: 'D', ArrowLeft: 'L', KeyA: 'L',
    ArrowRight: 'R', KeyD: 'R', KeyJ: 'B', KeyZ: 'B', KeyK: 'A', KeyX: 'A', Space: 'A', Enter: 'S',
  };
  const CODE_BUTTONS = { 12: 'U', 13: 'D', 14: 'L', 15: 'R', 0: 'A', 2: 'B', 9: 'S' };

  const MENU_BY_CODE = Object.create(null);
  for (const m of MENU_ACTIONS) for (const c of MENUKEYS[m]) MENU_BY_CODE[c] = m;

  let KEYMAP = Object.create(null);

  const I = {
    ACTIONS, KEY_ACTIONS, PAD_ACTIONS, KEY_DEFAULT, PAD_DEFAULT, MENUKEYS, PAD_FIXED,
    keyMap: {}, padMap: {},
    // raw sources, written by event handlers between steps
    kb: {}, menuKb: {}, touch: {}, latch: {}, stickVec: null, anyKey: false, usingTouch: false,
    // derived at each step
    frame: 0, pad: {}, padRaw: {}, padPrevRaw: {}, padVec: { x: 0, y: 0 },
    cur: {}, prev: {}, lastTap: { left: -99, right: -99 }, runDir: 0,
    menuCur: {}, menuPrev: {}, escNow: false, escPrev: false, anyKeyNow: false, anyKeyPrev: false,
    codeBuf: [], onCode: null,
    keyListening: null, listening: null,
    padConnected: false, padName: '', padKind: 'generic',
    // touch layer state (the layer itself fills these in)
    editing: false, mode: 'fight',
  };

  // ---- storage -------------------------------------------------------------------------------

  function readStore(key) {
    try {
      const s = window.localStorage.getItem(key);
      if (s == null) return null;
      const v = JSON.parse(s);
      return v && typeof v === 'object' && !Array.isArray(v) ? v : null;
    } catch (e) {
      return null;
    }
  }
  function writeStore(key, v) {
    try { window.localStorage.setItem(key, JSON.stringify(v)); } catch (e) { /* keeps working in memory */ }
  }
  function own(o, k) { return o != null && Object.prototype.hasOwnProperty.call(o, k); }
  function empty(o) { for (const k of Object.keys(o)) delete o[k]; }

  // ---- keys ----------------------------------------------------------------------------------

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

  function loadKeys() {
    const s = readStore(KEYS_STORE);
    for (const a of KEY_ACTIONS) {
      const l = cleanKeys(own(s, a) ? s[a] : null);
      I.keyMap[a] = l.length ? l : KEY_DEFAULT[a].slice();
    }
    rebuildKeymap();
  }

  function saveKeys() {
    const o = {};
    for (const a of KEY_ACTIONS) o[a] = I.keyMap[a].slice();
    writeStore(KEYS_STORE, o);
    rebuildKeymap();
    // a key that just changed its action must not stay held under the old one
    empty(I.kb);
  }

  function resetKeys() {
    for (const a of KEY_ACTIONS) I.keyMap[a] = KEY_DEFAULT[a].slice();
    saveKeys();
  }

  function keyHeldByAny(code) {
    for (const a of KEY_ACTIONS) if ((I.keyMap[a] || []).includes(code)) return true;
    return false;
  }

  // A key taken from another action is paid for with the key it replaces.
  function bindKey(action, code, slot) {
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

  const KEY_NAMES = {
    ArrowLeft: 'LEFT', ArrowRight: 'RIGHT', ArrowUp: 'UP', ArrowDown: 'DOWN',
    Space: 'SPACE', Enter: 'ENTER', Escape: 'ESC',
    ShiftLeft: 'SHIFT', ShiftRight: 'R SHIFT', ControlLeft: 'CTRL', ControlRight: 'R CTRL',
    AltLeft: 'ALT', AltRight: 'R ALT', Backspace: 'BACKSPACE', CapsLock: 'CAPS',
    Semicolon: ';', Quote: "'", Comma: ',', Period: '.', Slash: '/',
    BracketLeft: '[', BracketRight: ']', Backslash: '\\', Minus: '-', Equal: '=',
    Backquote: '`', Tab: 'TAB',
  };

  function keyName(code) {
    if (!code) return '-';
    code = String(code);
    if (own(KEY_NAMES, code)) return KEY_NAMES[code];
    if (/^Key[A-Z]$/.test(code)) return code.charAt(3);
    if (/^Digit[0-9]$/.test(code)) return code.charAt(5);
    if (code.startsWith('Numpad')) return 'NUM ' + code.slice(6).toUpperCase();
    return code.toUpperCase();
  }

  // ---- controller map ------------------------------------------------------------------------

  function cleanButtons(list) {
    if (!Array.isArray(list)) return [];
    const out = [];
    for (const b of list) {
      if (Number.isInteger(b) && b >= 0 && b <= MAX_BUTTON && !PAD_FIXED.includes(b) && !out.includes(b)) out.push(b);
    }
    return out;
  }

  function loadPad() {
    const s = readStore(PAD_STORE);
    for (const a of PAD_ACTIONS) {
      const l = cleanButtons(own(s, a) ? s[a] : null);
      I.padMap[a] = l.length ? l : PAD_DEFAULT[a].slice();
    }
  }

  function savePad() {
    const o = {};
    for (const a of PAD_ACTIONS) o[a] = I.padMap[a].slice();
    writeStore(PAD_STORE, o);
  }

  function resetPad() {
    for (const a of PAD_ACTIONS) I.padMap[a] = PAD_DEFAULT[a].slice();
    savePad();
  }

  // One button per action; the action that loses the button gets this one's old first button.
  function bindPad(action, btn) {
    if (!PAD_ACTIONS.includes(action) || !Number.isInteger(btn) || btn < 0 || PAD_FIXED.includes(btn)) return;
    const old = (I.padMap[action] || []).slice();
    for (const a of PAD_ACTIONS) {
      if (a === action) continue;
      const l = I.padMap[a];
      const i = l.indexOf(btn);
      if (i < 0) continue;
      if (old.length && old[0] !== btn && !l.includes(old[0])) l[i] = old[0];
      else l.splice(i, 1);
      if (!l.length) {
        const d = PAD_DEFAULT[a].find((b) => b !== btn);
        if (d !== undefined) l.push(d);
      }
    }
    I.padMap[action] = [btn];
    savePad();
  }

  const BUTTON_NAMES = ['CROSS', 'CIRCLE', 'SQUARE', 'TRIANGLE', 'L1', 'R1', 'L2', 'R2', 'CREATE', 'OPTIONS',
    'L3', 'R3', 'UP', 'DOWN', 'LEFT', 'RIGHT', 'PS', 'TOUCHPAD'];

  function buttonName(i) {
    return Number.isInteger(i) && i >= 0 && i < BUTTON_NAMES.length ? BUTTON_NAMES[i] : 'BUTTON ' + i;
  }

  // ---- controller badges ---------------------------------------------------------------------

  const GC = {
    ring: '#9a8cc4', face: '#1d1530', rim: '#2e2350', unlit: '#77738e', lit: '#f2eefc',
    outline: '#0d0812', cap: '#8a7fb0',
    cross: '#8db8ff', circle: '#ff6474', square: '#ff94dc', triangle: '#4be3ab',
  };
  const GLYPH = 17;
  const SYMBOLS = {
    cross: [
      'XX.....XX',
      '.XX...XX.',
      '..XX.XX..',
      '...XXX...',
      '....X....',
      '...XXX...',
      '..XX.XX..',
      '.XX...XX.',
      'XX.....XX',
    ],
    circle: [
      '..XXXXX..',
      '.XX...XX.',
      'XX.....XX',
      'X.......X',
      'X.......X',
      'X.......X',
      'XX.....XX',
      '.XX...XX.',
      '..XXXXX..',
    ],
    square: [
      '.........',
      '.XXXXXXX.',
      '.X.....X.',
      '.X.....X.',
      '.X.....X.',
      '.X.....X.',
      '.X.....X.',
      '.XXXXXXX.',
      '.........',
    ],
    triangle: [
      '....X....',
      '...XXX...',
      '...X.X...',
      '..XX.XX..',
      '..X...X..',
      '.XX...XX.',
      '.X.....X.',
      'XXXXXXXXX',
    ],
  };
  const STICK_LETTERS = {
    L: ['X..', 'X..', 'X..', 'X..', 'XXX'],
    R: ['XX.', 'X.X', 'XX.', 'X.X', 'X.X'],
  };
  const FACE_SYMBOL = ['cross', 'circle', 'square', 'triangle'];
  const DPAD_ARM = { 12: 'up', 13: 'down', 14: 'left', 15: 'right' };
  const DPAD_BOX = {
    up: [6, 1, 10, 6], down: [6, 10, 10, 15], left: [1, 6, 6, 10], right: [10, 6, 15, 10], centre: [6, 6, 10, 10],
  };

  function newGrid() { return Array.from({ length: GLYPH }, () => new Array(GLYPH).fill(null)); }

  function roundBody(g) {
    for (let y = 0; y < GLYPH; y++) {
      for (let x = 0; x < GLYPH; x++) {
        const d = Math.hypot(x - 8, y - 8);
        if (d <= 7.2) g[y][x] = d > 6.2 && x + y < 14 ? 'rim' : 'face';
        else if (d <= 8.4) g[y][x] = 'ring';
      }
    }
  }

  function stamp(g, rows, x0, y0, col) {
    rows.forEach((r, y) => {
      for (let x = 0; x < r.length; x++) if (r[x] === 'X') g[y0 + y][x0 + x] = col;
    });
  }

  function inBox(b, x, y) { return x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3]; }

  function dpad(g, litArm) {
    for (let y = 0; y < GLYPH; y++) {
      for (let x = 0; x < GLYPH; x++) {
        const arm = ['up', 'down', 'left', 'right'].find((a) => inBox(DPAD_BOX[a], x, y));
        if (!arm) {
          if (inBox(DPAD_BOX.centre, x, y)) g[y][x] = 'outline';
          continue;
        }
        const b = DPAD_BOX[arm];
        const vertical = arm === 'up' || arm === 'down';
        const far = arm === 'up' ? y === b[1] : arm === 'down' ? y === b[3] : arm === 'left' ? x === b[0] : x === b[2];
        const side = vertical ? x === b[0] || x === b[2] : y === b[1] || y === b[3];
        if (far || side) g[y][x] = 'outline';
        else g[y][x] = litArm === 'all' || litArm === arm ? 'lit' : 'unlit';
      }
    }
  }

  const LAYER_ORDER = ['ring', 'face', 'rim', 'unlit', 'lit', 'cap', 'cross', 'circle', 'square', 'triangle', 'outline'];

  function gridSVG(g, label) {
    const runs = {};
    for (let y = 0; y < GLYPH; y++) {
      let x = 0;
      while (x < GLYPH) {
        const c = g[y][x];
        if (!c) { x++; continue; }
        let n = 1;
        while (x + n < GLYPH && g[y][x + n] === c) n++;
        (runs[c] = runs[c] || []).push('M' + x + ' ' + y + 'h' + n + 'v1h-' + n + 'z');
        x += n;
      }
    }
    let paths = '';
    for (const c of LAYER_ORDER) if (runs[c]) paths += '<path fill="' + GC[c] + '" d="' + runs[c].join('') + '"/>';
    return '<svg class="psg" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 17 17" width="17" height="17" shape-rendering="crispEdges" role="img" aria-label="' +
      label + '">' + paths + '</svg>';
  }

  function textBadge(shape, text) {
    return '<span class="psb ' + shape + ' nolang">' + text + '</span>';
  }

  const glyphCache = Object.create(null);

  function makeGlyph(i) {
    if (i === 'dpad') { const g = newGrid(); dpad(g, 'all'); return gridSVG(g, 'D-PAD'); }
    if (i === 'ls' || i === 'rs') {
      const g = newGrid();
      roundBody(g);
      for (let y = 0; y < GLYPH; y++) for (let x = 0; x < GLYPH; x++) if (Math.hypot(x - 8, y - 8) <= 4.6) g[y][x] = 'cap';
      stamp(g, STICK_LETTERS[i === 'ls' ? 'L' : 'R'], 7, 6, 'outline');
      return gridSVG(g, i === 'ls' ? 'L STICK' : 'R STICK');
    }
    const n = Number(i);
    if (Number.isInteger(n) && n >= 0 && n <= 3) {
      const g = newGrid();
      roundBody(g);
      const s = FACE_SYMBOL[n];
      stamp(g, SYMBOLS[s], 4, s === 'triangle' ? 5 : 4, s);
      return gridSVG(g, buttonName(n));
    }
    if (DPAD_ARM[n]) { const g = newGrid(); dpad(g, DPAD_ARM[n]); return gridSVG(g, buttonName(n)); }
    if (n === 4 || n === 5) return textBadge('sh', buttonName(n));
    if (n === 6 || n === 7) return textBadge('tr', buttonName(n));
    if (n === 8 || n === 9 || n === 17) return textBadge('pill', buttonName(n));
    if (n === 10 || n === 11 || n === 16) return textBadge('st', buttonName(n));
    return textBadge('pill', String(i).replace(/[<>&"]/g, ''));
  }

  function padGlyph(i) {
    if (i === undefined || i === null || i === '') return '';
    const k = String(i);
    if (!(k in glyphCache)) glyphCache[k] = makeGlyph(typeof i === 'number' ? i : (/^\d+$/.test(k) ? Number(k) : k));
    return glyphCache[k];
  }

  const GLYPH_SCALE = { gkeys: 3, pskeys: 1.8 };
  const DEFAULT_FONT_PX = 12;

  // Badge unit: a whole multiple of 17 pixels, so every art pixel is a whole number of screen pixels.
  function fitGlyphs(root) {
    if (!root || !root.querySelectorAll) return;
    const els = Array.from(root.querySelectorAll('.gkeys, .pskeys'));
    if (root.classList && (root.classList.contains('gkeys') || root.classList.contains('pskeys'))) els.unshift(root);
    for (const el of els) {
      if (!el.querySelector || !el.querySelector('.psg, .psb')) continue;
      let fs = NaN;
      try { fs = parseFloat(window.getComputedStyle(el).fontSize); } catch (e) { /* unknown size */ }
      if (!(fs > 0)) fs = DEFAULT_FONT_PX;
      const f = el.classList.contains('gkeys') ? GLYPH_SCALE.gkeys : GLYPH_SCALE.pskeys;
      const k = Math.max(1, Math.round(fs * f / GLYPH));
      el.style.setProperty('--psz', GLYPH * k + 'px');
    }
  }

  // ---- controllers ---------------------------------------------------------------------------

  function gamepads() {
    let l;
    try { l = navigator.getGamepads ? navigator.getGamepads() : null; } catch (e) { l = null; }
    const out = [];
    if (!l) return out;
    for (let i = 0; i < l.length; i++) {
      const p = l[i];
      if (p && typeof p === 'object' && p.connected !== false) out.push(p);
    }
    return out;
  }

  function kindOf(id) {
    const s = String(id || '').toLowerCase();
    if (['sony', 'playstation', 'dualshock', 'dualsense', '054c', 'wireless controller'].some((w) => s.includes(w))) return 'ps';
    if (['xbox', 'xinput', '045e', 'microsoft'].some((w) => s.includes(w))) return 'xbox';
    return 'generic';
  }

  function onPad(gamepad, connected) {
    const l = gamepads();
    I.padConnected = l.length > 0;
    I.padName = l.length ? String(l[0].id || '') : '';
    I.padKind = kindOf(I.padName);
    const UI = window.UI;
    try {
      if (UI && UI.toast) UI.toast(connected ? 'CONTROLLER CONNECTED' : 'CONTROLLER DISCONNECTED');
      if (UI && UI.refreshTouch) UI.refreshTouch();
    } catch (e) { /* a screen problem must not stop the poll */ }
  }

  function num(v) { v = Number(v); return Number.isFinite(v) ? v : 0; }

  function buttonDown(b) {
    if (b == null) return false;
    if (typeof b === 'number') return b > PAD_DOWN;
    if (typeof b === 'boolean') return b;
    return b.pressed === true || Number(b.value) > PAD_DOWN;
  }

  function pollPad() {
    empty(I.pad);
    I.padPrevRaw = I.padRaw;
    const raw = {};
    I.padRaw = raw;
    let sx = 0, sy = 0, top = -1;
    const l = gamepads();
    for (const p of l) {
      const bs = p.buttons;
      const n = bs && typeof bs.length === 'number' ? Math.min(bs.length, MAX_BUTTON + 1) : 0;
      for (let i = 0; i < n; i++) {
        if (buttonDown(bs[i])) { raw[i] = true; if (i > top) top = i; }
      }
      const ax = p.axes || [];
      const x = num(ax[0]), y = num(ax[1]);
      if (x < -MENU_AXIS) raw.axL = true;
      if (x > MENU_AXIS) raw.axR = true;
      if (y < -MENU_AXIS) raw.axU = true;
      if (y > MENU_AXIS) raw.axD = true;
      if (Math.abs(x) > Math.abs(sx)) sx = x;
      if (Math.abs(y) > Math.abs(sy)) sy = y;
    }
    if ((l.length > 0) !== I.padConnected) onPad(null, l.length > 0);

    I.padVec = { x: Math.abs(sx) > DEAD ? sx : 0, y: Math.abs(sy) > DEAD ? sy : 0 };
    const pad = I.pad;
    if (sx < -DEAD || raw[BTN_LEFT]) pad.left = true;
    if (sx > DEAD || raw[BTN_RIGHT]) pad.right = true;
    if (sy < -DEAD || raw[BTN_UP]) pad.up = true;
    if (sy > DEAD || raw[BTN_DOWN]) pad.down = true;
    for (const a of PAD_ACTIONS) if ((I.padMap[a] || []).some((b) => raw[b])) pad[a] = true;

    const prev = I.padPrevRaw || {};
    const fresh = [];
    for (let i = 0; i <= top; i++) if (raw[i] && !prev[i]) fresh.push(i);
    if (typeof I.listening === 'function') {
      const b = fresh.find((i) => !PAD_FIXED.includes(i));
      if (b !== undefined) {
        const fn = I.listening;
        I.listening = null;
        fn(b);
      }
    }
    for (const i of fresh) if (CODE_BUTTONS[i]) pushCode(CODE_BUTTONS[i]);
  }

  // ---- per-step state ------------------------------------------------------------------------

  function update() {
    I.frame++;
    pollPad();

    I.prev = I.cur;
    const cur = {};
    for (const a of ACTIONS) cur[a] = !!(I.kb[a] || I.touch[a] || I.pad[a] || I.latch[a]);
    I.cur = cur;
    empty(I.latch);

    for (const d of ['left', 'right']) {
      if (!pressed(d)) continue;
      if (I.frame - I.lastTap[d] < DOUBLE_TAP) I.runDir = d === 'left' ? -1 : 1;
      I.lastTap[d] = I.frame;
    }
    if ((I.runDir < 0 && !cur.left) || (I.runDir > 0 && !cur.right)) I.runDir = 0;

    const raw = I.padRaw, mk = I.menuKb;
    I.menuPrev = I.menuCur;
    I.menuCur = {
      up: !!(mk.up || raw[BTN_UP] || raw.axU),
      down: !!(mk.down || raw[BTN_DOWN] || raw.axD),
      left: !!(mk.left || raw[BTN_LEFT] || raw.axL),
      right: !!(mk.right || raw[BTN_RIGHT] || raw.axR),
      ok: !!(mk.ok || raw[BTN_CROSS] || raw[BTN_OPTIONS]),
      back: !!(mk.back || raw[BTN_CIRCLE]),
    };
    I.escPrev = I.escNow;
    I.escNow = !!mk.back;

    let btn = false;
    for (let i = 0; i < FACE_BUTTONS; i++) if (raw[i]) { btn = true; break; }
    I.anyKeyPrev = I.anyKeyNow;
    I.anyKeyNow = !!(I.anyKey || btn);
    I.anyKey = false;
  }

  function held(a) { return !!I.cur[a]; }
  function pressed(a) { return !!I.cur[a] && !I.prev[a]; }
  function menuPressed(a) { return !!I.menuCur[a] && !I.menuPrev[a]; }
  function pausePressed() { return pressed('start') || (I.escNow && !I.escPrev); }
  function anyPressed() {
    return ['attack', 'jump', 'special', 'blade', 'start'].some(pressed) ||
      menuPressed('ok') || menuPressed('back') || (I.anyKeyNow && !I.anyKeyPrev);
  }

  // How far a stick is pushed: the stick pushed further wins, the touch stick on a tie.
  function moveAmt() {
    const s = I.stickVec, p = I.padVec;
    const sx = s ? num(s.x) : 0, sy = s ? num(s.y) : 0;
    const px = p ? num(p.x) : 0, py = p ? num(p.y) : 0;
    const ls = Math.hypot(sx, sy), lp = Math.hypot(px, py);
    if (!ls && !lp) return { x: 0, y: 0, m: 0, analog: false, dead: 0, top: 1, full: 2 };
    if (ls >= lp) return { x: sx, y: sy, m: Math.min(1, ls), analog: true, dead: TOUCH_DEAD, top: TOUCH_TOP, full: STICK_FULL };
    return { x: px, y: py, m: Math.min(1, lp), analog: true, dead: DEAD, top: PAD_TOP, full: PAD_FULL };
  }

  function clear() {
    empty(I.kb);
    empty(I.touch);
    empty(I.latch);
    empty(I.menuKb);
    I.cur = {};
    I.prev = {};
    I.stickVec = null;
  }

  function pushCode(letter) {
    let buf = I.codeBuf;
    if (!Array.isArray(buf)) buf = String(buf || '').split('');
    buf.push(String(letter));
    while (buf.length > CODE_LEN) buf.shift();
    I.codeBuf = buf;
    if (typeof I.onCode === 'function') I.onCode(buf.join(''));
  }

  // ---- page listeners ------------------------------------------------------------------------

  function onKeyDown(e) {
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
    if (act || m) e.preventDefault();
    if (!e.repeat) I.anyKey = true;
    if (CODE_KEYS[code]) pushCode(CODE_KEYS[code]);
    const snd = window.SND;
    if (snd && snd.unlock) snd.unlock();
  }

  function onKeyUp(e) {
    const code = e.code || '';
    const act = KEYMAP[code], m = MENU_BY_CODE[code];
    if (act) { I.kb[act] = false; e.preventDefault(); }
    if (m) I.menuKb[m] = false;
  }

  function onBlur() {
    empty(I.kb);
    empty(I.touch);
    empty(I.menuKb);
  }

  let started = false;
  function init() {
    loadKeys();
    loadPad();
    if (started) return;
    started = true;
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    window.addEventListener('blur', onBlur);
    window.addEventListener('gamepadconnected', (e) => onPad(e && e.gamepad, true));
    window.addEventListener('gamepaddisconnected', (e) => onPad(e && e.gamepad, false));
    try {
      if ('ontouchstart' in window || (navigator.maxTouchPoints || 0) > 0) document.body.classList.add('touchdev');
    } catch (e) { /* no body yet: the touch layer sets it */ }
    if (typeof I.initTouch === 'function') I.initTouch();
  }

  Object.assign(I, {
    init, update, held, pressed, menuPressed, pausePressed, anyPressed, moveAmt, clear, pushCode, pollPad,
    loadKeys, saveKeys, resetKeys, bindKey, keyName,
    loadPad, savePad, resetPad, bindPad, buttonName, padGlyph, fitGlyphs, onPad,
    // the touch layer replaces these
    layoutTouch() {}, showTouch() {},
  });
  loadKeys();
  loadPad();
  window.Input = I;
})();
