// The engine: frame (boot, loop, fit), game state and saved progress, sprite drawing.
(function () {
  'use strict';

  // ---- services of other scripts: present only once their script exists ----
  const has = (name) => typeof window[name] === 'object' && window[name] !== null;
  const call = (name, fn, ...args) => {
    const s = window[name];
    if (s && typeof s[fn] === 'function') return s[fn](...args);
    return undefined;
  };

  // ---- frame ----
  const W = 960, H = 540;
  const STEP_MS = 1000 / 60;
  const MAX_GAP_MS = 100;      // a longer frame gap counts as this much
  const MAX_STEPS = 5;         // per display frame
  const STEP_EPS = 1e-6;       // float slack so 30 Hz frames (33.33 ms) always make two steps
  const MAX_REPORTS = 5;
  const GLOW_EVERY = 4;        // frames between glow redraws
  const GLOW_ROOM = 16;        // px of black border before the glow is worth it
  const FIT_POLL_MS = 500;
  const TURN_REFITS = [120, 400, 900];
  const FULLSCREEN_REFIT = 250;
  // The glow's look. A style filter over the glow repaints on every game frame where the browser
  // draws without a GPU (about 10 frames/s here); when the page's style leaves the glow unfiltered,
  // the same look is drawn into the small canvas instead.
  const GLOW_BLUR_PX = 22;     // in page pixels
  const GLOW_TONE = 'brightness(0.78) saturate(1.45)';

  const $ = (id) => document.getElementById(id);
  const cv = $('c');
  const ctx = cv.getContext('2d');
  ctx.imageSmoothingEnabled = false;

  const IMG = {};
  const ATL = [];
  const FR = (has('ATLAS') && ATLAS.frames) || {};

  const rnd = (a, b) => a + Math.random() * (b - a);
  const rint = (a, b) => Math.floor(rnd(a, b + 1));
  const clamp = (v, a, b) => (v < a ? a : v > b ? b : v);
  const sign = (v) => (v < 0 ? -1 : 1);

  // ---- game state ----
  const DIFF = {
    veasy: { name: 'VERY EASY', dmg: 0.35, lives: 7, ehp: 0.6, cd: 1.8, pdmg: 1.4, credits: 9 },
    easy: { name: 'EASY', dmg: 0.5, lives: 5, ehp: 0.75, cd: 1.45, pdmg: 1.25, credits: 7 },
    normal: { name: 'NORMAL', dmg: 0.75, lives: 4, ehp: 0.9, cd: 1.2, pdmg: 1.1, credits: 5 },
    hard: { name: 'HARD', dmg: 1.15, lives: 3, ehp: 1.15, cd: 1.0, pdmg: 1.0, credits: 3 },
    vhard: { name: 'VERY HARD', dmg: 1.6, lives: 2, ehp: 1.4, cd: 0.78, pdmg: 0.9, credits: 2 },
  };

  const G = {
    mode: 'boot',
    diff: 'normal',
    score: 0,
    lives: 3,
    credits: 5,
    si: 0,
    unlocked: 1,
    best: 0,
    nextLife: 20000,
    hitstop: 0,
    t: 0,
    touchPref: 'auto',
    endless: 0,
    endlessSeen: 0,
    runBests: {},
    runCoins: 0,
    runSpeed: 'normal',
    costume: { on: 0, s: 0, p: 0, f: 0 },
    speed: 1,
    alpha: 0,
  };

  // The world of the stage being played; refilled at every stage start.
  const WD = {
    stage: null,
    bg: null,
    camX: 0,
    lock: false,
    waveIdx: 0,
    wave: null,
    pending: [],
    ents: [],
    fx: [],
    parts: [],
    player: null,
    boss: null,
    goT: 0,
    shake: 0,
    flashC: '#fff',
    flashT: 0,
    flashMax: 1,
    clearT: -1,
    lastEnemy: null,
    lastEnemyT: 0,
    stageT: 0,
    bedShown: false,
    introSeq: null,
    introI: 0,
    introF: 0,
    msg: null,
    lamps: [],
    dark: 0,
    darkT: 0,
    stripOff: 0,
    stripFlick: 0,
    rain: null,
  };

  // ---- saved progress ----
  const SAVE_KEY = 'voq_save';
  const SAVE_VERSION = 5;
  const COSTUME_COLORS = 13;
  const hasOwn = (o, k) => Object.prototype.hasOwnProperty.call(o, k);
  const isObj = (v) => typeof v === 'object' && v !== null && !Array.isArray(v);
  const num = (v, def) => (typeof v === 'number' && isFinite(v) && v >= 0 ? v : def);
  const text = (v, def) => (typeof v === 'string' && v ? v : def);
  const colourIndex = (v) => (typeof v === 'number' && v >= 0 && v <= COSTUME_COLORS - 1 ? Math.trunc(v) : 0);

  function scoreMap(v) {
    const out = {};
    if (!isObj(v)) return out;
    for (const k of Object.keys(v)) {
      if (k !== '__proto__' && typeof v[k] === 'number' && isFinite(v[k])) out[k] = v[k];
    }
    return out;
  }

  function resetProgress() {
    G.unlocked = 1;
    G.best = 0;
    G.endless = 0;
    G.endlessSeen = 0;
    G.runBests = {};
    G.runCoins = 0;
  }

  function loadSave() {
    try {
      const r = JSON.parse(localStorage.getItem(SAVE_KEY) || '{}');
      if (!isObj(r)) throw new Error('not a record');
      G.diff = r.v >= 2 && r.d ? text(r.d, 'normal') : 'normal';
      G.touchPref = text(r.t, 'auto');
      G.runSpeed = text(r.rs, 'normal');
      if (isObj(r.cs)) {
        G.costume = { on: r.cs.on ? 1 : 0, s: colourIndex(r.cs.s), p: colourIndex(r.cs.p), f: colourIndex(r.cs.f) };
      }
      if (r.v >= SAVE_VERSION) {
        const u = num(r.u, 0);
        G.unlocked = u >= 1 && u <= 5 ? Math.floor(u) : 1;
        G.best = num(r.b, 0);
        G.endless = r.e ? 1 : 0;
        G.endlessSeen = r.es ? 1 : 0;
        G.runBests = scoreMap(r.rb);
        G.runCoins = Math.floor(num(r.rc, 0));
      } else if (r.v) {
        // an older record keeps its settings; its progress starts over, once
        resetProgress();
        if (!hasOwn(DIFF, G.diff)) G.diff = 'normal';
        save();
      }
    } catch (e) {
      // unreadable storage or text: the defaults hold
    }
    if (!hasOwn(DIFF, G.diff)) G.diff = 'normal';
    if (!isObj(G.runBests)) G.runBests = {};
  }

  function save() {
    try {
      const c = G.costume || {};
      localStorage.setItem(SAVE_KEY, JSON.stringify({
        v: SAVE_VERSION,
        u: G.unlocked,
        b: G.best,
        d: G.diff,
        t: G.touchPref,
        e: G.endless,
        es: G.endlessSeen,
        rb: G.runBests,
        rc: G.runCoins,
        rs: G.runSpeed,
        cs: { on: c.on, s: c.s, p: c.p, f: c.f },
      }));
    } catch (e) {
      // storage full or refused: progress lives on for this visit
    }
  }

  function runBest(speed) {
    const k = speed || G.runSpeed || 'normal';
    const v = G.runBests && hasOwn(G.runBests, k) ? G.runBests[k] : 0;
    return v || 0;
  }

  // ---- sprites ----
  const EFF_MAX = 600;
  const effCache = new Map();

  const EYEGLOW = (() => {
    const c = document.createElement('canvas');
    c.width = c.height = 32;
    const g = c.getContext('2d');
    const gr = g.createRadialGradient(16, 16, 0, 16, 16, 16);
    gr.addColorStop(0, 'rgba(255,60,40,0.85)');
    gr.addColorStop(0.35, 'rgba(255,20,20,0.35)');
    gr.addColorStop(1, 'rgba(255,0,0,0)');
    g.fillStyle = gr;
    g.fillRect(0, 0, 32, 32);
    return c;
  })();

  function effCanvas(name, colour) {
    const key = name + '|' + colour;
    let c = effCache.get(key);
    if (c) return c;
    const f = FR[name];
    const sheet = f && ATL[f[0]];
    if (!sheet) return null;
    c = document.createElement('canvas');
    c.width = f[3];
    c.height = f[4];
    const g = c.getContext('2d');
    g.imageSmoothingEnabled = false;
    g.drawImage(sheet, f[1], f[2], f[3], f[4], 0, 0, f[3], f[4]);
    g.globalCompositeOperation = 'source-atop';
    g.fillStyle = colour;
    g.fillRect(0, 0, f[3], f[4]);
    if (effCache.size > EFF_MAX) effCache.clear();
    effCache.set(key, c);
    return c;
  }

  function spr(name, x, y, o) {
    const f = FR[name];
    if (!f) return;
    let src = ATL[f[0]];
    if (!src) return;
    const m = (o && o.mul) || 1;
    const k = f[5] * m;
    let sx = f[1], sy = f[2];
    if (o && (o.flash || o.tint)) {
      src = effCanvas(name, o.flash ? '#ffffff' : o.tint);
      sx = 0;
      sy = 0;
    }
    const ox = Math.round(f[6] * m), oy = Math.round(f[7] * m);
    const dw = f[3] * k, dh = f[4] * k;
    if (!o || (o.alpha == null && !o.rot && o.xs == null && !o.flip)) {
      // a straight copy needs no saved state
      ctx.drawImage(src, sx, sy, f[3], f[4], Math.round(x) + ox, Math.round(y) + oy, dw, dh);
      return;
    }
    ctx.save();
    if (o.alpha != null) ctx.globalAlpha = clamp(o.alpha, 0, 1);
    ctx.translate(Math.round(x), Math.round(y));
    if (o.rot) ctx.rotate(o.rot);
    if (o.xs != null) ctx.scale(o.xs >= 0.02 ? o.xs : 0.02, 1);
    if (o.flip) ctx.scale(-1, 1);
    ctx.drawImage(src, sx, sy, f[3], f[4], ox, oy, dw, dh);
    ctx.restore();
  }

  function eyeGlow(name, x, y, flip, mul) {
    const f = FR[name];
    if (!f || f.length < 12) return;
    const m = mul || 1;
    const ex = x + (flip ? -f[10] : f[10]) * m;
    const ey = y + f[11] * m;
    ctx.save();
    ctx.globalCompositeOperation = 'lighter';
    ctx.globalAlpha = 0.75 + 0.25 * Math.sin(G.t * 0.15 + x * 0.01);
    ctx.drawImage(EYEGLOW, Math.round(ex - 16 * m), Math.round(ey - 16 * m), 32 * m, 32 * m);
    ctx.restore();
  }

  function sprH(name, mul) {
    const f = FR[name];
    return f ? f[4] * f[5] * (mul || 1) : 0;
  }

  function clearSpriteCache() {
    effCache.clear();
  }

  // ---- pictures ----
  const EXTRA_PICTURES = [
    'assets/fg_arches.png', 'assets/hell_lava.png', 'assets/bg_hell_nodemon.jpg', 'assets/grave_grass.png',
    'assets/anim_hosp_curtain.png', 'assets/anim_hosp_glass.png', 'assets/anim_hell_falls.png',
    'assets/anim_fun_wheel.png', 'assets/anim_fun_fire.png',
  ];

  function pictureList() {
    const list = [];
    const pages = (has('ATLAS') && ATLAS.images) || [];
    pages.forEach((src, i) => list.push(['atl' + i, src]));
    for (const st of window.STAGES || []) list.push([st.bg, st.bg]);
    for (const p of EXTRA_PICTURES) list.push([p, p]);
    return list;
  }

  function loadAll() {
    const list = pictureList();
    const loading = $('loading');
    const barBox = loading && loading.querySelector('.bar');
    const bar = barBox && (barBox.querySelector('.bar > *') || barBox.firstElementChild);
    let done = 0;
    const settle = () => {
      done++;
      if (bar) bar.style.width = (done / list.length) * 100 + '%';
    };
    const one = ([key, src]) => new Promise((resolve) => {
      const im = new Image();
      im.onload = () => { IMG[key] = im; settle(); resolve(); };
      im.onerror = () => {
        console.warn('missing', src);
        IMG[key] = null;
        settle();
        resolve();
      };
      im.src = src;
    });
    return Promise.all(list.map(one)).then(() => {
      for (const k of Object.keys(IMG)) {
        const m = /^atl(\d+)$/.exec(k);
        if (m) ATL[+m[1]] = IMG[k];
      }
      // pictures made from the loaded ones (grass frames, dark strip and vignette join here)
      guard(() => call('ANIM', 'init', ctx, IMG));
    });
  }

  // ---- errors ----
  let reports = 0;
  function report(e) {
    if (reports < MAX_REPORTS) {
      reports++;
      console.error(e);
    }
  }
  function guard(fn) {
    try {
      return fn();
    } catch (e) {
      report(e);
      return undefined;
    }
  }

  // ---- step and drawing ----
  function step() {
    G.t++;
    call('Input', 'update');
    call('SND', 'setRain', G.mode === 'play' && WD.rain ? WD.rain.k : 0);
    const mode = G.mode;
    if (mode === 'run') {
      if (has('RUN')) RUN.step();
      return;
    }
    if (mode === 'title' || mode === 'menu') {
      call('UI', 'tick');
      call('ANIM', 'update', 'hospital', typeof TT === 'object' ? TT.x : 0, null);
      return;
    }
    if (mode !== 'play') {
      call('UI', 'tick');
      return;
    }
    if (typeof worldStep === 'function') worldStep();
  }

  function render() {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.imageSmoothingEnabled = false;
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = 'source-over';
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, W, H);
    const mode = G.mode;
    if (mode === 'title' || mode === 'menu' || mode === 'boot') {
      if (typeof renderTitle === 'function') renderTitle();
      return;
    }
    if ((mode === 'run' || mode === 'runmenu') && has('RUN')) {
      RUN.render();
      return;
    }
    if (mode === 'card' || mode === 'story' || !WD.stage || !WD.player) return;
    if (typeof renderFight === 'function') renderFight();
  }

  // ---- the loop ----
  let acc = 0;
  let last = performance.now();

  function loop(now) {
    requestAnimationFrame(loop);
    acc += clamp(now - last, 0, MAX_GAP_MS) * G.speed;
    last = now;
    let n = 0;
    while (acc >= STEP_MS - STEP_EPS && n < MAX_STEPS * G.speed) {
      acc -= STEP_MS;
      n++;
      try {
        step();
      } catch (e) {
        acc = 0;
        report(e);
      }
    }
    G.alpha = G.speed > 0 ? clamp(acc / STEP_MS, 0, 1) : 0;
    try {
      render();
    } catch (e) {
      report(e);
    }
    if (AMB.on) {
      AMB.n++;
      if (AMB.n % GLOW_EVERY === 0) AMB.draw();
    }
  }

  // ---- screen fit and the glow around the game ----
  const AMB = {
    cv: $('amb'),
    on: false,
    n: 0,
    filter: 'none',
    draw() {
      const a = AMB.cv && AMB.cv.getContext('2d');
      if (!a) return;
      a.imageSmoothingEnabled = true;
      a.imageSmoothingQuality = 'medium';
      a.filter = AMB.filter;
      a.clearRect(0, 0, AMB.cv.width, AMB.cv.height);
      a.drawImage(cv, 0, 0, W, H, 0, 0, AMB.cv.width, AMB.cv.height);
    },
    // the filter to draw with: none while the page's style filters the glow itself
    look() {
      const css = AMB.cv ? getComputedStyle(AMB.cv).filter : 'none';
      const shown = AMB.cv ? AMB.cv.getBoundingClientRect().width : 0;
      if ((css && css !== 'none') || !shown) {
        AMB.filter = 'none';
        return;
      }
      const blur = (GLOW_BLUR_PX * AMB.cv.width) / shown;
      AMB.filter = 'blur(' + blur.toFixed(2) + 'px) ' + GLOW_TONE;
    },
  };
  let fitKey = '';

  function fitNumbers() {
    const wrap = $('wrap');
    let w = wrap ? wrap.clientWidth : 0;
    let h = wrap ? wrap.clientHeight : 0;
    if (!w) w = window.innerWidth;
    if (!h) h = window.innerHeight;
    let pad = [0, 0, 0, 0];
    if (wrap) {
      const cs = getComputedStyle(wrap);
      pad = [cs.paddingLeft, cs.paddingRight, cs.paddingTop, cs.paddingBottom].map((v) => parseFloat(v) || 0);
    }
    return [w, h].concat(pad);
  }

  function isTouchDevice() {
    return document.body.classList.contains('touchdev') || 'ontouchstart' in window || navigator.maxTouchPoints > 0;
  }

  function fit() {
    const nums = fitNumbers();
    fitKey = nums.join(',');
    const [w, h, l, r, t, b] = nums;
    const aw = w - l - r, ah = h - t - b;
    const s = Math.max(0.05, Math.min(aw / W, ah / H));
    const st = $('stage');
    if (st) {
      st.style.width = Math.floor(W * s) + 'px';
      st.style.height = Math.floor(H * s) + 'px';
    }
    const room = (aw - W * s > GLOW_ROOM || ah - H * s > GLOW_ROOM) && !isTouchDevice();
    if (room) AMB.look();
    if (room !== AMB.on) {
      AMB.on = room;
      if (AMB.cv) AMB.cv.classList.toggle('on', room);
      if (room) AMB.draw();
    }
  }

  function refit() {
    fit();
    call('Input', 'layoutTouch');
  }

  function refitLater(delays) {
    refit();
    for (const d of delays) setTimeout(refit, d);
  }

  function watchScreen() {
    window.addEventListener('resize', fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', refit);
    window.addEventListener('orientationchange', () => refitLater(TURN_REFITS));
    for (const ev of ['fullscreenchange', 'webkitfullscreenchange']) {
      document.addEventListener(ev, () => refitLater([FULLSCREEN_REFIT]));
    }
    // some phones report a turn late or never
    setInterval(() => {
      if (fitNumbers().join(',') !== fitKey) refit();
    }, FIT_POLL_MS);
  }

  // ---- hiding and showing the page ----
  function onVisibility() {
    if (document.hidden) {
      call('SND', 'pauseMusic');
      if (G.mode === 'play' && WD.clearT < 0) call('UI', 'pause');
      else if (G.mode === 'run') call('UI', 'runPause');
    } else if (G.mode !== 'paused' && G.mode !== 'runmenu') {
      call('SND', 'resumeMusic');
    }
  }

  // ---- boot ----
  function documentLoaded() {
    if (document.readyState !== 'loading') return Promise.resolve();
    return new Promise((resolve) => {
      const done = () => {
        if (document.readyState === 'loading') return;
        document.removeEventListener('readystatechange', done);
        resolve();
      };
      document.addEventListener('readystatechange', done);
      document.addEventListener('DOMContentLoaded', () => { if (document.readyState === 'loading') resolve(); });
    });
  }

  async function boot() {
    guard(() => call('LANG', 'load'));
    loadSave();
    fit();
    watchScreen();
    document.addEventListener('visibilitychange', onVisibility);
    guard(() => call('SND', 'init'));
    guard(() => call('Input', 'init'));
    try {
      document.fonts.load('700 20px Vazirmatn').then(() => call('PFont', 'clear'), () => {});
    } catch (e) {
      // no font loading here: text keeps its fallback
    }
    await loadAll();
    guard(() => call('COSTUME', 'build'));
    await documentLoaded();
    const loading = $('loading');
    if (loading) loading.remove();
    G.mode = 'title';
    guard(() => call('UI', 'title'));
    requestAnimationFrame(loop);
  }

  const GAME = {
    G,
    WD,
    DIFF,
    STAGES: window.STAGES,
    save,
    loadSave,
    IMG,
    spr,
    sprH,
    ctx,
    W,
    H,
    FR,
    ATL,
    rnd,
    rint,
    clamp,
    runBest,
    clearSpriteCache,
    dbg: { step, render, eyeGlow, effCanvas },
  };

  window.G = G;
  window.WD = WD;
  window.GAME = GAME;

  boot().catch(report);
})();
