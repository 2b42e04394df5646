'use strict';
/*
 * Page loader for unit tests: runs the real page scripts, in the page's order, inside a Node `vm`
 * context whose global is a fake window.
 *
 *   const { loadPage } = require('./harness');
 *   const page = loadPage({ upTo: 'js/game.js', storage: { voq_save: '{"v":5,"u":3}' } });
 *   await page.boot();                 // waits until G.mode is "title" (engine boot done)
 *   page.frame();                      // one display frame 1000/60 ms later (timers, then animation frames)
 *   page.run('G.mode')                 // evaluate in the page; page.val(expr) returns a plain JSON copy
 *   page.win.G, page.win.GAME          // the page's globals
 *
 * Where the scripts come from: the served tree (env VOQ_GAME_DIR, default <repo>/build/game); a
 * hand-written script (one that exists in <repo>/game) is read from <repo>/game, so an edit is
 * tested without rebuilding the tree. Scripts bundled from game/src/ are read as the build wrote
 * them; one older than its sources stops the test (run `node scripts/bundle.mjs` or scripts/build). Scripts that exist in neither are skipped (page.skipped).
 * The order and the launcher bridge (js/bridge.js, named 'bridge') come from the page's index.html;
 * when it has no scripts yet, the fixed order below is used (and there is no bridge).
 *
 * loadPage(options), all optional:
 *   scripts: [names]   load only these (paths like 'js/lang.js', or 'bridge' for the launcher bridge);
 *                      they still run in page order
 *   upTo: name         load every script up to and including this one
 *   skip: [names]      leave these out
 *   storage, session   initial local / session storage contents {key: text}
 *   storageMode, sessionMode   'ok' | 'blocked' (the window property throws) | 'throw' (methods throw)
 *                      | 'full' (writes throw); see fakes/storage.js
 *   width, height      window inner size (default 1280 x 720); wrap's box follows it
 *   pad: [l, r, t, b]  wrap's padding (safe-area insets), default none
 *   touch: true        a touch device: ontouchstart on window and maxTouchPoints 5
 *   url                page address (default 'http://127.0.0.1:47321/')
 *   readyState         document.readyState at start ('complete'); page.setReady() finishes it later
 *   images: {path: false | true | {width, height}}   override a picture: false fails, true or a size
 *                      loads; other pictures load when the file exists in the tree, else fail
 *   pixels: true       canvases keep real pixels (fakes/canvas.js); PNG pictures are decoded
 *   measure(text, font) text width for measureText (default 0.6 x font px per character)
 *   fetch(url, opts)   answer for fetch (default: an empty 200 answer); every call is in page.fetches
 *   random             a function used as Math.random in the page
 *   stages: [ids]      the stages the page loads after its title (default none: a stage loads when
 *                      its card asks); 'all': every one, as a player's page does
 *   globals: {}        extra window properties (e.g. an AudioContext fake), set before any script
 *   echo: true         also print the page's console output
 *
 * The page object:
 *   win, doc           the fake window and document; el(id) = doc.getElementById(id)
 *   ctx                the game canvas's 2D context (recording; see fakes/canvas.js)
 *   local, session     the storage fakes (.dump(), .writes, .mode can be changed)
 *   console            {log, info, warn, error}: arrays of argument lists; page.logs(kind) = texts
 *   fetches            [[url, opts], ...]
 *   now()              the page's clock (performance.now), starts at 1000 ms
 *   tick(ms)           advance the clock, running due timers in order (no animation frames)
 *   frame(dt)          advance by dt (default 1000/60) and run the queued animation frames at the new time
 *   frameAt(ts)        run the queued animation frames with timestamp ts (the clock moves to ts if later)
 *   frames(n, dt)      n frames
 *   step(n = 1)        run n engine steps directly (GAME.dbg.step), whatever the clock says
 *   rafCount()         animation-frame callbacks waiting
 *   settle(rounds)     let promises and picture loads finish (real macrotasks; the clock does not move)
 *   boot()             settle until G.mode is "title" and the stages it loads after it are in (throws after a while otherwise)
 *   fire(target, type, init)   dispatch an event; target 'window' | 'document' | 'viewport' | an element
 *   key(type, code, init)      a keyboard event ('keydown' / 'keyup') with that physical code, sent to the
 *                      focused element (else body) and bubbling up to the window
 *   resize(w, h, pad)  new window size (and wrap box), then a window resize event
 *   setHidden(bool)    page visibility change with its event
 *   setReady()         document.readyState 'complete' with readystatechange and window load
 *   loaded, skipped    script names run and left out
 *   pictures           every picture path the page asked for, in order
 */
const fs = require('fs');
const path = require('path');
const vm = require('vm');
const { Document, Event, EventTarget } = require('./fakes/dom');
const { canvasElement, FakeCanvas } = require('./fakes/canvas');
const { Storage } = require('./fakes/storage');
const { imageSize, decodePNG } = require('./fakes/png');

const REPO = path.resolve(__dirname, '..', '..');
const SRC_DIR = path.join(REPO, 'game');
const GAME_DIR = process.env.VOQ_GAME_DIR ? path.resolve(process.env.VOQ_GAME_DIR) : path.join(REPO, 'build', 'game');

const SCRIPTS = ['js/lang.js', 'bridge', 'js/atlas.js', 'js/font.js', 'js/audio.js', 'js/input.js', 'js/stages.js',
  'js/animdata.js', 'js/anim.js', 'js/costume_masks.js', 'js/costume.js', 'js/game.js', 'js/runner.js', 'js/ui.js'];

// Ids the engine looks up; added when the page file does not have them (yet).
const SKELETON = '<div id="wrap"><canvas id="amb" width="80" height="45"></canvas><div id="stage">' +
  '<canvas id="c" width="960" height="540"></canvas><div id="ui"></div>' +
  '<div id="loading"><div>LOADING...</div><div class="bar"><i></i></div></div></div></div>' +
  '<div id="touch"></div><div id="rotate">TURN YOUR PHONE<br>SIDEWAYS</div>';

// served bundle -> its source folder under game/src
const BUNDLED = Object.fromEntries(Object.entries(JSON.parse(fs.readFileSync(path.join(REPO, 'scripts', 'bundles.json'), 'utf8')))
  .map(([folder, served]) => [served, folder]));

function newestSource(dir) {
  let t = 0;
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    t = Math.max(t, e.isDirectory() ? newestSource(p) : fs.statSync(p).mtimeMs);
  }
  return t;
}

// The newest helper of game/src/shared that the folder's last bundle took in (from its metafile).
function newestShared(folder) {
  let meta;
  try {
    meta = JSON.parse(fs.readFileSync(path.join(REPO, 'build', 'bundle', folder + '.meta.json'), 'utf8'));
  } catch (e) {
    return 0;
  }
  let t = 0;
  for (const input of Object.keys(meta.inputs || {})) {
    if (!input.startsWith('game/src/shared/')) continue;
    try { t = Math.max(t, fs.statSync(path.join(REPO, input)).mtimeMs); } catch (e) { /* gone: the folder's own check catches it */ }
  }
  return t;
}

// A bundle older than its sources would test yesterday's code. Checked once per test process
// and bundle (walking the sources for every page cost more than some tests).
const checked = new Set();
function checkBundle(rel, file) {
  if (checked.has(file)) return;
  const src = BUNDLED[rel] && path.join(SRC_DIR, 'src', BUNDLED[rel]);
  if (!src || !fs.existsSync(path.join(src, 'index.js'))) return;
  if (Math.max(newestSource(src), newestShared(BUNDLED[rel])) > fs.statSync(file).mtimeMs) {
    throw new Error(`${file} is older than game/src/${BUNDLED[rel]}: run node scripts/bundle.mjs`);
  }
  checked.add(file);
}

// In a vm context every global name the page looks up goes through the context's interceptor,
// about half a microsecond each time (2 million Math.round calls: 1,028 ms with Math a global,
// 13 ms with it an argument). A bundle keeps its names inside its own function, so it
// can take the globals it uses most, which the page never replaces, as arguments instead (on
// the same line: the bundle's line numbers stay).
const FAST_GLOBALS = 'Math, Object, Array, Number, String, JSON, Map, Set, Promise, window, document';
const fastGlobals = (code) => `(function (${FAST_GLOBALS}) {${code}\n})(${FAST_GLOBALS});`;

// A picture file's size and decoded pixels, kept for the test process: its pages load the same
// sheets again and again, and decoding one cost more than most tests. Pictures are only read.
const pictureFiles = new Map();
function pictureFile(file) {
  const st = fs.statSync(file);
  const kept = pictureFiles.get(file);
  if (kept && kept.mtimeMs === st.mtimeMs && kept.bytes === st.size) return kept;
  const buf = fs.readFileSync(file);
  let decoded;
  const pic = {
    mtimeMs: st.mtimeMs, bytes: st.size, size: imageSize(buf) || { width: 1, height: 1 },
    pixels: () => (decoded === undefined ? (decoded = decodePNG(buf)) : decoded),
  };
  pictureFiles.set(file, pic);
  return pic;
}

// A file of the served tree: hand-written copy first, then the tree.
function treeFile(rel) {
  for (const dir of [SRC_DIR, GAME_DIR]) {
    const p = path.join(dir, rel);
    if (fs.existsSync(p) && fs.statSync(p).isFile()) {
      if (dir === GAME_DIR) checkBundle(rel, p);
      return p;
    }
  }
  return null;
}

function pageHTML() {
  const p = treeFile('index.html');
  return p ? fs.readFileSync(p, 'utf8') : '<!doctype html><html><head></head><body></body></html>';
}

// The page's scripts in order: [{name, src?, code?}]
const BRIDGE_FILE = 'js/bridge.js';
function pageScripts(doc) {
  const els = doc.querySelectorAll('script');
  const list = [];
  for (const s of els) {
    const src = s.getAttribute('src');
    const name = src && src.replace(/^\.?\//, '').split('?')[0];
    if (src) list.push(name === BRIDGE_FILE ? { name: 'bridge', src: name } : { name });
    else if (s.textContent.trim() && !/json/.test(s.getAttribute('type') || '')) list.push({ name: 'bridge', code: s.textContent });
  }
  return list.length ? list : SCRIPTS.filter((n) => n !== 'bridge').map((name) => ({ name }));
}

function loadPage(opts = {}) {
  const page = {};
  const clock = { now: 1000, timers: [], seq: 1 };
  const rafQ = [];
  const con = { log: [], info: [], warn: [], error: [], debug: [] };
  const fetches = [];
  const local = new Storage(opts.storage, opts.storageMode);
  const session = new Storage(opts.session, opts.sessionMode);
  const doc = new Document();
  const pixels = !!opts.pixels;

  doc.onCreate = (el) => { if (el.localName === 'canvas') canvasElement(el, { pixels, measure: opts.measure }); };
  doc.loadHTML(pageHTML());
  const scripts = pageScripts(doc);
  if (!doc.getElementById('c') || !doc.getElementById('wrap')) doc.body.insertAdjacentHTML('afterbegin', SKELETON);
  doc.readyState = opts.readyState || 'complete';

  const win = new EventTarget();
  const W = opts.width || 1280, H = opts.height || 720;
  const setBox = (w, h, pad) => {
    const wrap = doc.getElementById('wrap');
    if (wrap) wrap.box = { w, h, x: 0, y: 0, pad: pad || [0, 0, 0, 0] };
  };
  setBox(W, H, opts.pad);

  // timers on the fake clock
  const addTimer = (fn, ms, args, every) => {
    const id = clock.seq++;
    const d = Math.max(0, Number(ms) || 0);
    clock.timers.push({ id, fn, at: clock.now + d, every: every ? Math.max(1, d) : 0, args });
    return id;
  };
  const clearTimer = (id) => { clock.timers = clock.timers.filter((t) => t.id !== id); };
  const tick = (ms) => {
    const end = clock.now + Math.max(0, ms);
    for (;;) {
      let next = null;
      for (const t of clock.timers) if (t.at <= end && (!next || t.at < next.at || (t.at === next.at && t.id < next.id))) next = t;
      if (!next) break;
      clock.now = Math.max(clock.now, next.at);
      if (next.every) next.at += next.every; else clearTimer(next.id);
      if (typeof next.fn === 'function') next.fn(...(next.args || []));
    }
    clock.now = end;
  };

  const pictures = [];   // every picture path asked for, in order
  class FakeImage extends EventTarget {
    constructor(w, h) { super(); this.width = w || 0; this.height = h || 0; this.naturalWidth = 0; this.naturalHeight = 0; this.complete = false; this._src = ''; this.onload = null; this.onerror = null; }
    get src() { return this._src; }
    set src(v) {
      this._src = String(v);
      const rel = decodeURI(this._src.replace(/^[a-z]+:\/\/[^/]+\//i, '').replace(/^\.?\//, '').split('?')[0]);
      pictures.push(rel);
      const over = opts.images && Object.prototype.hasOwnProperty.call(opts.images, rel) ? opts.images[rel] : undefined;
      let size = null;
      if (over === false) size = null;
      else if (over === true) size = { width: 1, height: 1 };
      else if (over && typeof over === 'object') size = over;
      else {
        const f = treeFile(rel);
        if (f) {
          const pic = pictureFile(f);
          size = pic.size;
          if (pixels && /\.png$/i.test(rel)) this.pixels = pic.pixels();
        }
      }
      if (over && over.data) this.pixels = over;
      setImmediate(() => {
        this.complete = true;
        if (size) {
          this.width = this.naturalWidth = size.width;
          this.height = this.naturalHeight = size.height;
          this.dispatchEvent(new Event('load'));
        } else this.dispatchEvent(new Event('error'));
      });
    }
    decode() { return new Promise((res, rej) => { this.addEventListener('load', () => res()); this.addEventListener('error', () => rej(new Error('decode'))); }); }
    _px() { return this.pixels ? this.pixels.data : null; }
  }

  const capture = (kind) => (...a) => {
    con[kind].push(a);
    if (opts.echo) console[kind === 'debug' ? 'log' : kind]('[page]', ...a);
  };
  const viewport = new EventTarget();
  Object.assign(viewport, { width: W, height: H, scale: 1, offsetLeft: 0, offsetTop: 0 });
  const orientation = new EventTarget();
  Object.assign(orientation, { type: W >= H ? 'landscape-primary' : 'portrait-primary', angle: 0, lock: () => Promise.reject(new Error('no lock')), unlock() {} });
  const loc = new URL(opts.url || 'http://127.0.0.1:47321/');

  const props = {
    document: doc,
    console: { log: capture('log'), info: capture('info'), warn: capture('warn'), error: capture('error'), debug: capture('debug') },
    navigator: {
      userAgent: opts.userAgent || 'Mozilla/5.0 (X11; Linux x86_64) Chrome/120.0 Safari/537.36',
      platform: 'Linux x86_64', language: 'en-US', languages: ['en-US'],
      maxTouchPoints: opts.touch ? 5 : 0,
      getGamepads: () => [],
      userActivation: { isActive: false, hasBeenActive: false },
      vibrate: () => false,
    },
    location: { href: loc.href, protocol: loc.protocol, host: loc.host, hostname: loc.hostname, port: loc.port, pathname: loc.pathname, search: loc.search, hash: loc.hash, origin: loc.origin, reload() {}, assign() {}, replace() {} },
    history: { length: 1, state: null, pushState() {}, replaceState() {}, back() {} },
    screen: { width: W, height: H, availWidth: W, availHeight: H, orientation },
    visualViewport: viewport,
    innerWidth: W, innerHeight: H, outerWidth: W, outerHeight: H, devicePixelRatio: 1,
    performance: { now: () => clock.now, timeOrigin: 0, mark() {}, measure() {} },
    setTimeout: (fn, ms, ...a) => addTimer(fn, ms, a, false),
    setInterval: (fn, ms, ...a) => addTimer(fn, ms, a, true),
    clearTimeout: clearTimer,
    clearInterval: clearTimer,
    // the page is idle whenever the test lets Node's own queue run (settle)
    requestIdleCallback: (fn) => setImmediate(() => fn({ didTimeout: false, timeRemaining: () => 50 })),
    requestAnimationFrame: (cb) => { const id = clock.seq++; rafQ.push({ id, cb }); return id; },
    cancelAnimationFrame: (id) => { const i = rafQ.findIndex((r) => r.id === id); if (i >= 0) rafQ.splice(i, 1); },
    queueMicrotask, structuredClone, setImmediate, URL, URLSearchParams, TextEncoder, TextDecoder, AbortController,
    fetch: (url, o) => {
      fetches.push([String(url), o]);
      if (opts.fetch) return Promise.resolve(opts.fetch(String(url), o));
      return Promise.resolve({ ok: true, status: 200, headers: { get: () => null }, text: () => Promise.resolve(''), json: () => Promise.resolve({}) });
    },
    Image: FakeImage,
    Event, CustomEvent: Event, KeyboardEvent: Event, PointerEvent: Event, MouseEvent: Event, TouchEvent: Event, FocusEvent: Event,
    OffscreenCanvas: FakeCanvas,
    getComputedStyle: (el) => {
      const pad = (el && el.box && el.box.pad) || [0, 0, 0, 0];
      const px = (v) => v + 'px';
      const vals = { 'padding-left': px(pad[0]), 'padding-right': px(pad[1]), 'padding-top': px(pad[2]), 'padding-bottom': px(pad[3]) };
      return new Proxy({ getPropertyValue: (k) => vals[k] ?? (el.style.getPropertyValue(k) || '') }, {
        get(t, p) {
          if (p in t) return t[p];
          if (typeof p !== 'string') return undefined;
          const k = p.replace(/[A-Z]/g, (m) => '-' + m.toLowerCase());
          return vals[k] ?? (el.style[p] || '');
        },
      });
    },
    matchMedia: (q) => ({ matches: false, media: q, addEventListener() {}, removeEventListener() {}, addListener() {}, removeListener() {} }),
    open: (...a) => { (page.opened = page.opened || []).push(a); return null; },
    alert() {}, confirm: () => false, focus() {}, blur() {}, scrollTo() {},
  };
  if (opts.touch) props.ontouchstart = null;
  for (const [k, v] of Object.entries(props)) win[k] = v;
  for (const [k, s] of [['localStorage', local], ['sessionStorage', session]]) {
    Object.defineProperty(win, k, {
      configurable: true, enumerable: true,
      get() { if (s.mode === 'blocked') { const e = new Error('SecurityError: storage is disabled'); e.name = 'SecurityError'; throw e; } return s; },
    });
  }
  for (const k of ['addEventListener', 'removeEventListener', 'dispatchEvent']) win[k] = EventTarget.prototype[k].bind(win);
  doc.defaultView = win;
  win.window = win; win.self = win; win.globalThis = win; win.top = win; win.parent = win;
  // building every stage's frames would be half of a page's boot
  if (opts.stages !== 'all') win.VOQ_LOAD_STAGES = opts.stages || [];
  Object.assign(win, opts.globals || {});
  vm.createContext(win);
  if (opts.random) vm.runInContext('Math', win).random = opts.random;

  // which scripts run
  const names = scripts.map((s) => s.name);
  let want = names;
  if (opts.scripts) want = names.filter((n) => opts.scripts.includes(n));
  if (opts.upTo) { const i = names.indexOf(opts.upTo); want = want.filter((n) => names.indexOf(n) <= (i < 0 ? names.length : i)); }
  if (opts.skip) want = want.filter((n) => !opts.skip.includes(n));
  const loaded = [], skipped = [];
  for (const s of scripts) {
    if (!want.includes(s.name)) continue;
    let code = s.code, file = s.name;
    if (code === undefined) {
      const f = treeFile(s.src || s.name);
      if (!f) { skipped.push(s.name); continue; }
      code = fs.readFileSync(f, 'utf8');
      file = f;
    }
    vm.runInContext(BUNDLED[s.name] ? fastGlobals(code) : code, win, { filename: file });
    loaded.push(s.name);
  }

  const settle = async (rounds = 20) => { for (let i = 0; i < rounds; i++) await new Promise((r) => setImmediate(r)); };
  const runFrames = (ts) => {
    const q = rafQ.splice(0, rafQ.length);
    for (const r of q) r.cb(ts);
  };

  Object.assign(page, {
    win, doc, local, session, console: con, fetches, loaded, skipped, scripts: names, pictures,
    el: (id) => doc.getElementById(id),
    get ctx() { const c = doc.getElementById('c'); return c && c.getContext('2d'); },
    run: (code) => vm.runInContext(code, win),
    val: (code) => { const v = vm.runInContext(code, win); return v === undefined ? undefined : JSON.parse(JSON.stringify(v)); },
    logs: (kind) => con[kind].map((a) => a.map((x) => (x instanceof Error || (x && x.stack) ? String(x.message) : String(x))).join(' ')),
    now: () => clock.now,
    tick,
    frame: (dt = 1000 / 60) => { tick(dt); runFrames(clock.now); },
    frameAt: (ts) => { if (ts > clock.now) tick(ts - clock.now); runFrames(ts); },
    frames: (n, dt = 1000 / 60) => { for (let i = 0; i < n; i++) page.frame(dt); },
    rafCount: () => rafQ.length,
    step: (n = 1) => { for (let i = 0; i < n; i++) win.GAME.dbg.step(); },
    settle,
    // the title, and then the stages it loads in the background
    boot: async () => {
      const stagesIn = (G = win.GAME) => !G || (typeof G.loadedAfterTitle === 'function' ? G.loadedAfterTitle()
        : typeof G.allStagesReady !== 'function' || G.allStagesReady());
      for (let i = 0; i < 400; i++) {
        if (win.G && win.G.mode === 'title' && stagesIn()) return page;
        await settle(1);
      }
      throw new Error('page did not reach mode "title" with its stages loaded; errors: ' + page.logs('error').join(' | '));
    },
    fire: (target, type, init) => {
      const t = target === 'window' ? win : target === 'document' ? doc : target === 'viewport' ? viewport : target;
      return t.dispatchEvent(new Event(type, init));
    },
    key: (type, code, init) => {
      const t = doc.activeElement || doc.body;
      return t.dispatchEvent(new Event(type, { code, key: code, repeat: false, bubbles: true, cancelable: true, ...init }));
    },
    resize: (w, h, pad) => {
      win.innerWidth = w; win.innerHeight = h; viewport.width = w; viewport.height = h;
      setBox(w, h, pad);
      page.fire('window', 'resize');
    },
    setHidden: (hidden) => {
      doc.hidden = hidden; doc.visibilityState = hidden ? 'hidden' : 'visible';
      page.fire('document', 'visibilitychange');
    },
    setReady: () => {
      doc.readyState = 'complete';
      page.fire('document', 'readystatechange');
      page.fire('window', 'load');
    },
  });
  return page;
}

module.exports = { loadPage, SCRIPTS, REPO, GAME_DIR, SRC_DIR, treeFile };
