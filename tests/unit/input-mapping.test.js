'use strict';
// Key and button remapping (swap rules, storage, bad stored records), key and button names,
// and the controller badges with their sizing.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');

const plain = (v) => JSON.parse(JSON.stringify(v));

function inputPage(opts = {}) {
  const page = loadPage({ scripts: ['js/audio.js', 'js/input.js'], ...opts });
  const I = page.win.Input;
  I.init();
  return { page, I, keys: () => plain(I.keyMap), pad: () => plain(I.padMap) };
}

const KEYS = {
  left: ['ArrowLeft', 'KeyA'], right: ['ArrowRight', 'KeyD'], up: ['ArrowUp', 'KeyW'], down: ['ArrowDown', 'KeyS'],
  attack: ['KeyJ', 'KeyZ'], jump: ['KeyK', 'Space'], crouch: ['KeyI', 'ShiftLeft'], blade: ['KeyU', 'KeyV'],
  special: ['KeyL', 'KeyC'], start: ['Enter', 'Escape'],
};
const PAD = { attack: [2], jump: [0], blade: [3, 4], special: [1, 5], crouch: [7, 6], start: [9, 8] };

test('key swap rule', () => {
  const cases = [
    ['a key of another action is paid for with the replaced key',
      null, [['attack', 'Space', 0]], { attack: ['Space', 'KeyZ'], jump: ['KeyK', 'KeyJ'] }],
    ['an own second key as main key exchanges the two',
      null, [['attack', 'KeyZ', 0]], { attack: ['KeyZ', 'KeyJ'] }],
    ['a free key as second key frees the old one',
      null, [['jump', 'KeyX', 1]], { jump: ['KeyK', 'KeyX'] }],
    ['the other action already holds the replaced key: it only loses the taken one',
      { jump: ['KeyK', 'KeyJ'] }, [['attack', 'KeyK', 0]], { attack: ['KeyK', 'KeyZ'], jump: ['KeyJ'] }],
    ['an emptied list gets the first of its default keys that nobody holds',
      { attack: ['KeyJ'], jump: ['Space'] }, [['attack', 'Space', 1]], { attack: ['KeyJ', 'Space'], jump: ['KeyK'] }],
    ['an emptied list gets its first default key when all are taken',
      { attack: ['KeyJ'], jump: ['KeyQ'], up: ['KeyK', 'Space'] }, [['attack', 'KeyQ', 1]],
      { attack: ['KeyJ', 'KeyQ'], jump: ['KeyK'], up: ['KeyK', 'Space'] }],
    ['slot 1 of an action with one key appends', { blade: ['KeyU'] }, [['blade', 'KeyB', 1]], { blade: ['KeyU', 'KeyB'] }],
    ['slot 0 keeps the last other key', null, [['left', 'KeyQ', 0]], { left: ['KeyQ', 'KeyA'] }],
  ];
  for (const [name, stored, binds, changed] of cases) {
    const storage = stored ? { voq_keys: JSON.stringify({ ...KEYS, ...stored }) } : {};
    const { page, I, keys } = inputPage({ storage });
    for (const [a, code, slot] of binds) I.bindKey(a, code, slot);
    const want = { ...KEYS, ...(stored || {}), ...changed };
    assert.deepEqual(keys(), want, name);
    assert.deepEqual(JSON.parse(page.local.dump().voq_keys), want, `${name}: stored at once`);
  }
});

test('a rebound key drives its new action; Space is free after jump gives it up', () => {
  const { page, I } = inputPage();
  const press = (code) => { page.fire('window', 'keydown', { code }); I.update(); const h = I.ACTIONS.filter(I.held); page.fire('window', 'keyup', { code }); I.update(); return h; };
  I.bindKey('attack', 'Space', 0);
  assert.deepEqual(plain(press('Space')), ['attack']);
  assert.deepEqual(plain(press('KeyJ')), ['jump']);
  I.resetKeys();
  I.bindKey('jump', 'KeyX', 1);
  assert.deepEqual(plain(press('Space')), []);
  assert.deepEqual(plain(press('KeyX')), ['jump']);
});

test('ShiftRight ducks like ShiftLeft only while it is not mapped itself', () => {
  const { page, I } = inputPage();
  const held = (code) => { page.fire('window', 'keydown', { code }); I.update(); const h = plain(I.ACTIONS.filter(I.held)); page.fire('window', 'keyup', { code }); I.update(); return h; };
  assert.deepEqual(held('ShiftRight'), ['crouch']);
  I.bindKey('blade', 'ShiftRight', 1);
  assert.deepEqual(held('ShiftRight'), ['blade']);
  assert.deepEqual(held('ShiftLeft'), ['crouch']);
  I.resetKeys();
  I.bindKey('crouch', 'KeyQ', 1); // ShiftLeft no longer mapped: neither shift does anything
  assert.deepEqual(held('ShiftRight'), []);
  assert.deepEqual(held('ShiftLeft'), []);
});

test('binding a key forgets the keys held at that moment', () => {
  const { page, I } = inputPage();
  page.fire('window', 'keydown', { code: 'KeyJ' });
  I.update();
  I.bindKey('attack', 'KeyQ', 0);
  I.update();
  assert.equal(I.held('attack'), false);
});

test('button swap rule', () => {
  const cases = [
    ['a button of another action is paid for with the first button', null, ['attack', 0], { attack: [0], jump: [2] }],
    ['a second button taken: the old first goes in its place', null, ['special', 4], { special: [4], blade: [3, 1] }],
    ['an action with two buttons keeps only the new one', null, ['crouch', 5], { crouch: [5], special: [1, 7] }],
    ['an emptied list gets its first default button that is not the new one',
      { crouch: [3] }, ['blade', 3], { blade: [3], crouch: [7] }],
    ['an emptied list with no other default stays empty', { attack: [0] }, ['attack', 0], { attack: [0], jump: [] }],
    ['a free button', null, ['start', 11], { start: [11] }],
  ];
  for (const [name, stored, [a, b], changed] of cases) {
    const storage = stored ? { voq_pad: JSON.stringify({ ...PAD, ...stored }) } : {};
    const { page, I, pad } = inputPage({ storage });
    I.bindPad(a, b);
    const want = { ...PAD, ...(stored || {}), ...changed };
    assert.deepEqual(pad(), want, name);
    assert.deepEqual(JSON.parse(page.local.dump().voq_pad), want, `${name}: stored at once`);
  }
  const { I, pad } = inputPage();
  I.bindPad('attack', 12);
  I.bindPad('attack', 16);
  assert.deepEqual(pad(), PAD, 'the d-pad and the home button are never given to an action');
  I.bindPad('attack', 0);
  I.resetPad();
  assert.deepEqual(pad(), PAD);
});

test('bad stored records give the defaults for what is bad and keep what is good', () => {
  const keyCases = [
    ['not json', '{attack:', {}],
    ['a list instead of an object', '["KeyQ"]', {}],
    ['null', 'null', {}],
    ['wrong types, empty lists, unknown actions',
      JSON.stringify({ attack: 'KeyQ', jump: [], left: ['KeyQ', 'KeyE', 'KeyR'], up: [5, null, 'KeyE', ''], bogus: ['KeyP'], special: {} }),
      { left: ['KeyQ', 'KeyE'], up: ['KeyE'] }],
  ];
  for (const [name, text, good] of keyCases) {
    const { keys } = inputPage({ storage: { voq_keys: text } });
    assert.deepEqual(keys(), { ...KEYS, ...good }, name);
  }
  const padCases = [
    ['not json', 'nope', {}],
    ['numbers out of range, fixed buttons, fractions, texts',
      JSON.stringify({ attack: [13, 99, -1, 1.5, '3', null], jump: [4], blade: 'x', special: [], crouch: [10, 10, 11], bogus: [1] }),
      { jump: [4], crouch: [10, 11] }],
  ];
  for (const [name, text, good] of padCases) {
    const { pad } = inputPage({ storage: { voq_pad: text } });
    assert.deepEqual(pad(), { ...PAD, ...good }, name);
  }
  for (const mode of ['blocked', 'throw', 'full']) {
    const { I, keys, pad } = inputPage({ storageMode: mode, storage: { voq_keys: JSON.stringify({ attack: ['KeyQ', 'KeyE'] }) } });
    assert.doesNotThrow(() => { I.bindKey('jump', 'KeyX', 1); I.bindPad('attack', 0); }, mode);
    assert.deepEqual(keys().jump, ['KeyK', 'KeyX'], `${mode}: the mapping holds in memory`);
    assert.deepEqual(pad().attack, [0]);
  }
});

test('key names', () => {
  const { I } = inputPage();
  const cases = [
    [undefined, '-'], ['', '-'], ['ArrowLeft', 'LEFT'], ['ArrowDown', 'DOWN'], ['Space', 'SPACE'], ['Escape', 'ESC'],
    ['ShiftLeft', 'SHIFT'], ['ShiftRight', 'R SHIFT'], ['ControlRight', 'R CTRL'], ['AltLeft', 'ALT'],
    ['Backspace', 'BACKSPACE'], ['CapsLock', 'CAPS'], ['Semicolon', ';'], ['Quote', "'"], ['Backslash', '\\'],
    ['Backquote', '`'], ['BracketRight', ']'], ['Equal', '='], ['Tab', 'TAB'],
    ['KeyJ', 'J'], ['Digit7', '7'], ['Numpad5', 'NUM 5'], ['NumpadEnter', 'NUM ENTER'], ['NumpadAdd', 'NUM ADD'],
    ['F5', 'F5'], ['MetaLeft', 'METALEFT'], ['IntlBackslash', 'INTLBACKSLASH'],
  ];
  for (const [code, name] of cases) assert.equal(I.keyName(code), name, String(code));
});

test('button names', () => {
  const { I } = inputPage();
  const names = ['CROSS', 'CIRCLE', 'SQUARE', 'TRIANGLE', 'L1', 'R1', 'L2', 'R2', 'CREATE', 'OPTIONS', 'L3', 'R3',
    'UP', 'DOWN', 'LEFT', 'RIGHT', 'PS', 'TOUCHPAD'];
  names.forEach((n, i) => assert.equal(I.buttonName(i), n, `button ${i}`));
  assert.equal(I.buttonName(18), 'BUTTON 18');
  assert.equal(I.buttonName(23), 'BUTTON 23');
});

// A badge drawing as 17 rows of colour names ('' for empty), read back from its paths.
const COLOURS = {
  '#9a8cc4': 'ring', '#1d1530': 'face', '#2e2350': 'rim', '#77738e': 'unlit', '#f2eefc': 'lit', '#0d0812': 'outline',
  '#8a7fb0': 'cap', '#8db8ff': 'cross', '#ff6474': 'circle', '#ff94dc': 'square', '#4be3ab': 'triangle',
};
function grid(svg) {
  const g = Array.from({ length: 17 }, () => Array(17).fill(''));
  const seen = [];
  for (const [, fill, d] of svg.matchAll(/<path fill="([^"]+)" d="([^"]+)"\/>/g)) {
    assert.ok(COLOURS[fill], `known colour ${fill}`);
    assert.ok(!seen.includes(fill), 'one path per colour');
    seen.push(fill);
    // every sub-path is a rectangle: M x y h w v h h -w z
    const rest = d.replace(/M(\d+) (\d+)h(\d+)v(\d+)h-\3z/g, (m, x, y, w, h) => {
      for (let r = +y; r < +y + +h; r++) for (let c = +x; c < +x + +w; c++) {
        assert.equal(g[r][c], '', `pixel ${c},${r} painted once`);
        g[r][c] = COLOURS[fill];
      }
      return '';
    });
    assert.equal(rest, '', 'only pixel rectangles');
  }
  return g;
}
const dist = (x, y) => Math.hypot(x - 8, y - 8);
function bodyAt(x, y) {
  const d = dist(x, y);
  if (d <= 7.2) return d > 6.2 && x + y < 14 ? 'rim' : 'face';
  return d <= 8.4 ? 'ring' : '';
}

test('face button and stick badges follow the round body and symbol rules', () => {
  const { I } = inputPage();
  const symbols = [[0, 'cross', 4, 4, 9, 9], [1, 'circle', 4, 4, 9, 9], [2, 'square', 4, 4, 9, 9], [3, 'triangle', 4, 5, 9, 8]];
  for (const [b, sym, x0, y0, w, h] of symbols) {
    const svg = I.padGlyph(b);
    assert.match(svg, /^<svg class="psg" [^>]*viewBox="0 0 17 17"[^>]*shape-rendering="crispEdges"/);
    const g = grid(svg);
    let n = 0;
    for (let y = 0; y < 17; y++) for (let x = 0; x < 17; x++) {
      if (g[y][x] === sym) {
        n++;
        assert.ok(x >= x0 && x < x0 + w && y >= y0 && y < y0 + h, `${sym} pixel ${x},${y} inside its box`);
      } else assert.equal(g[y][x], bodyAt(x, y), `${sym} body at ${x},${y}`);
    }
    assert.ok(n >= 8, `${sym} drawn`);
  }
  for (const [s, letter] of [['ls', 'L'], ['rs', 'R']]) {
    const g = grid(I.padGlyph(s));
    const ink = [];
    for (let y = 0; y < 17; y++) for (let x = 0; x < 17; x++) {
      if (g[y][x] === 'outline') { ink.push([x, y]); assert.ok(x >= 7 && x < 10 && y >= 6 && y < 11, `${letter} inside 3 x 5 at (7, 6)`); }
      else if (dist(x, y) <= 4.6) assert.equal(g[y][x], 'cap', `cap at ${x},${y}`);
      else assert.equal(g[y][x], bodyAt(x, y));
    }
    assert.ok(ink.length >= 7, `letter ${letter}`);
  }
  assert.notEqual(I.padGlyph('ls'), I.padGlyph('rs'));
});

test('d-pad badges: arms, outlines and the lit arm follow the box rules', () => {
  const { I } = inputPage();
  const BOX = { up: [6, 1, 10, 6], down: [6, 10, 10, 15], left: [1, 6, 6, 10], right: [10, 6, 15, 10] };
  const inside = ([x0, y0, x1, y1], x, y) => x >= x0 && x <= x1 && y >= y0 && y <= y1;
  const edge = { up: (x, y) => x === 6 || x === 10 || y === 1, down: (x, y) => x === 6 || x === 10 || y === 15,
    left: (x, y) => y === 6 || y === 10 || x === 1, right: (x, y) => y === 6 || y === 10 || x === 15 };
  for (const [which, lit] of [['dpad', 'all'], [12, 'up'], [13, 'down'], [14, 'left'], [15, 'right']]) {
    const g = grid(I.padGlyph(which));
    for (let y = 0; y < 17; y++) for (let x = 0; x < 17; x++) {
      const arm = ['up', 'down', 'left', 'right'].find((a) => inside(BOX[a], x, y));
      let want = '';
      if (arm) want = edge[arm](x, y) ? 'outline' : lit === 'all' || lit === arm ? 'lit' : 'unlit';
      else if (inside([6, 6, 10, 10], x, y)) want = 'outline';
      assert.equal(g[y][x], want, `${which} at ${x},${y}`);
    }
  }
});

test('text badges: shape classes, names and no translation', () => {
  const { I } = inputPage();
  const cases = [
    [4, 'sh', 'L1'], [5, 'sh', 'R1'], [6, 'tr', 'L2'], [7, 'tr', 'R2'], [8, 'pill', 'CREATE'], [9, 'pill', 'OPTIONS'],
    [10, 'st', 'L3'], [11, 'st', 'R3'], [16, 'st', 'PS'], [17, 'pill', 'TOUCHPAD'], [21, 'pill', '21'],
  ];
  for (const [b, shape, text] of cases) {
    assert.equal(I.padGlyph(b), `<span class="psb ${shape} nolang">${text}</span>`, `button ${b}`);
  }
  assert.equal(I.padGlyph(undefined), '');
  assert.equal(I.padGlyph(null), '');
});

test('fitGlyphs gives badge holders a unit of 17 k pixels from their font size', () => {
  const { page, I } = inputPage();
  const root = page.doc.createElement('div');
  const cases = [
    ['gkeys', '20px', '68px'],   // round(20 x 3 / 17) = 4
    ['gkeys', '13px', '34px'],   // round(2.29) = 2
    ['pskeys', '12px', '17px'],  // round(1.27) = 1
    ['pskeys', '30px', '51px'],  // round(3.18) = 3
    ['pskeys', '4px', '17px'],   // at least 1
    ['pskeys', '', '17px'],      // unknown: 12 px
    ['gkeys', '', '34px'],
  ];
  const els = cases.map(([cls, fs]) => {
    const el = page.doc.createElement('div');
    el.className = cls;
    if (fs) el.style.fontSize = fs;
    el.innerHTML = 'MOVE ' + I.padGlyph(0) + ' OR ' + I.padGlyph(5);
    root.appendChild(el);
    return el;
  });
  const bare = page.doc.createElement('div');
  bare.className = 'pskeys';
  bare.innerHTML = 'NO BADGE';
  root.appendChild(bare);
  I.fitGlyphs(root);
  cases.forEach(([cls, fs, want], i) => assert.equal(els[i].style.getPropertyValue('--psz'), want, `${cls} at ${fs || 'unknown'}`));
  assert.equal(bare.style.getPropertyValue('--psz') || '', '', 'no badge, no unit');
  assert.doesNotThrow(() => I.fitGlyphs(null));
});
