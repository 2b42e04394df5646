// The engine: frame (boot, loop, fit), game state and saved progress, sprite drawing, and the fight
// (world and stage flow, actors and hits, the player, enemies, projectiles and items, the HUD).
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
      // pictures made from the loaded ones (the grass frames and the dark strip join here)
      guard(buildVignette);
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

  // =====================================================================================
  // ---- the fight: world, stage flow and camera ----
  const CAM_LEAD = 400;          // the camera keeps the player this far from the left edge
  const CAM_SPEED = 7;           // px per step, never backwards
  const SPAWN_OUT = 70;          // enemies enter this far beyond the screen edge
  const LIFE_EVERY = 20000;
  const GO_STEPS = 200;
  const CLEAR_SCREEN_AT = 170;
  const CLEAR_TEXT_FROM = 20;
  const INTRO_SKIP_AFTER = 20;
  const BOSS_DELAY = 30;
  const WARNING_STEPS = 120;
  const BOSS_LINES = { kalehpook: 'BRAINS... BRAINS!', ghabrkan: 'YOU BELONG HERE', sayeh: 'I AM YOU' };
  const BOSS_LINE_STEPS = 110;
  const INTRO_END = { x: 437, y: 443 };
  const RESPAWN_Z = 300, DROP_IN_Z = 260, DROP_IN_INVUL = 60;

  // input questions answer "no" while the input service (or one of its operations) is missing
  const inp = () => window.Input || null;
  const ask = (op, a) => {
    const I = inp();
    return !!(I && typeof I[op] === 'function' && I[op](a));
  };
  const held = (a) => ask('held', a);
  const pressed = (a) => ask('pressed', a);
  const sfx = (name) => call('SND', 'play', name);
  const enemyTable = () => window.ENEMY || {};
  const stageList = () => window.STAGES || [];
  const fn = (f) => typeof f === 'function';

  // The wake-up intro: [frame, steps]; 36 entries, 330 steps.
  const INTRO = (() => {
    const l = [];
    for (let k = 0; k < 2; k++) l.push(['sleep0', 16], ['sleep1', 16], ['sleep2', 16], ['sleep1', 16]);
    for (let i = 0; i < 4; i++) l.push(['stir' + i, 9]);
    l.push(['wake0', 22]);
    for (const n of [1, 2, 3, 2, 3]) l.push(['wake' + n, 6]);
    for (const n of ['wake4', 'wake5', 'sit0', 'sit1', 'sit2']) l.push([n, 7]);
    for (let i = 0; i < 5; i++) l.push(['stand' + i, 6]);
    for (let i = 0; i < 6; i++) l.push(['leap' + i, 5]);
    l.push(['land0', 7], ['land1', 12]);
    return l;
  })();

  function yTop(x) {
    const st = WD.stage;
    if (!st) return 0;
    const p = st.top;
    if (!p || !p.length) return st.yMin;
    if (x <= p[0][0]) return p[0][1];
    for (let i = 1; i < p.length; i++) {
      if (p[i][0] >= x) {
        const a = p[i - 1], b = p[i];
        return a[1] + ((b[1] - a[1]) * (x - a[0])) / (b[0] - a[0] || 1);
      }
    }
    return p[p.length - 1][1];
  }
  function yBot() {
    return WD.stage ? WD.stage.yMax : H;
  }
  function clampY(x, y) {
    return clamp(y, yTop(x), yBot(x));
  }

  function addScore(v) {
    G.score += v;
    if (G.score >= G.nextLife) {
      G.nextLife += LIFE_EVERY;
      G.lives += 1;
      sfx('oneup');
      const p = WD.player;
      if (p) fxText(p.x, p.y - 250, '1UP', '#ffe070');
    }
  }

  function enemiesList() {
    return WD.ents.filter((e) => e.team === 'enemy');
  }

  function spawnEnemy(type, side) {
    const def = enemyTable()[type];
    if (!def) return null;
    const cam = WD.camX;
    const x = side > 0 ? cam + W + SPAWN_OUT : cam - SPAWN_OUT;
    const ex = clamp(x, cam + 40, cam + 920);
    const y = rnd(yTop(ex) + 4, yBot(ex) - 4);
    let e = null;
    switch (def.kind) {
      case 'zombie': e = new Zombie(type, x, y); break;
      case 'shade': e = new Shade(type, x, y); break;
      case 'soldier': e = new Soldier(type, x, y); break;
      // the later bosses join when their classes exist
      case 'shadow': if (typeof ShadowBoss === 'function') e = new ShadowBoss(type, x, y); break;
      case 'clownboss': if (typeof Clown === 'function') e = new Clown(type, x, y); break;
      case 'demon': if (typeof Demon === 'function') e = new Demon(type, x, y); break;
      default: break;
    }
    if (!e) return null;
    e.face = side < 0 ? 1 : -1;
    WD.ents.push(e);
    return e;
  }

  function startStage(i) {
    const st = stageList()[i];
    if (!st) return;
    G.si = i;
    WD.stage = st;
    WD.bg = IMG[st.bg] || null;
    WD.camX = 0;
    WD.lock = false;
    WD.waveIdx = 0;
    WD.wave = null;
    WD.pending = [];
    WD.ents = [];
    WD.fx = [];
    WD.parts = [];
    WD.boss = null;
    WD.goT = 0;
    WD.clearT = -1;
    WD.stageT = 0;
    WD.lastEnemy = null;
    WD.lastEnemyT = 0;
    WD.msg = null;
    const old = WD.player;
    const carry = old && old.state !== 'dead' && !old.dead ? old.hp : 100;
    const p = new Player(st.start.x, st.start.y, st.outfit);
    p.hp = i === 0 ? 100 : Math.max(60, carry);
    WD.player = p;
    WD.ents.push(p);
    for (const it of st.items || []) {
      const item = spawnItem(it.x, it.y, it.type);
      item.bounce = false;
      item.vz = 0;
    }
    spawnDucks(st);
    WD.introSeq = null;
    WD.introI = 0;
    WD.introF = 0;
    if (st.intro === 'bed') {
      p.set('intro');
      WD.bedShown = true;
    } else {
      WD.bedShown = false;
      p.set('respawn');
      p.z = DROP_IN_Z;
      p.vz = 0;
      p.invul = DROP_IN_INVUL;
    }
    WD.lamps = [];
    WD.dark = 0;
    WD.darkT = 0;
    WD.stripOff = 0;
    WD.stripFlick = 0;
    WD.rain = null;
    if (typeof makeLamps === 'function') makeLamps(st);
    call('SND', 'ensureMusic', st.track || 'music.mp3', true);
    G.mode = 'play';
  }

  function introFrame() {
    const e = WD.introSeq && WD.introSeq[WD.introI];
    return e ? e[0] : null;
  }

  function updateIntro() {
    const p = WD.player;
    if (!p || p.state !== 'intro') return;
    if (!WD.introSeq) {
      WD.introSeq = INTRO;
      WD.introI = 0;
      WD.introF = 0;
    }
    const seq = WD.introSeq;
    WD.introF++;
    if (WD.stageT > INTRO_SKIP_AFTER && ask('anyPressed')) {
      WD.introI = seq.length;
    } else if (WD.introF >= seq[WD.introI][1]) {
      WD.introI++;
      WD.introF = 0;
      const next = seq[WD.introI];
      if (next && next[0] === 'wake0') sfx('select');
      if (next && next[0] === 'leap0') sfx('jump');
    }
    if (WD.introI >= seq.length) {
      p.set('idle');
      p.x = INTRO_END.x;
      p.y = INTRO_END.y;
      p.face = 1;
      WD.introSeq = null;
      p.say('VOQ', 70);
      sfx('land');
    }
  }

  function updateCamera() {
    const st = WD.stage, p = WD.player;
    const maxCam = st.width - W;
    if (!WD.lock && p) {
      const target = clamp(p.x - CAM_LEAD, 0, maxCam);
      if (target > WD.camX) WD.camX = Math.min(target, WD.camX + CAM_SPEED);
    }
    const wave = (st.waves || [])[WD.waveIdx];
    if (!WD.lock && wave && WD.camX >= wave.at - 0.5 && p && p.state !== 'intro') {
      WD.camX = Math.min(wave.at, maxCam);
      WD.lock = true;
      WD.wave = wave;
      WD.goT = 0;
      WD.pending = (wave.spawn || []).map((o) => ({ type: o[0], side: o[1], due: WD.stageT + (o[2] || 0), boss: false }));
      if (wave.boss) {
        WD.pending.unshift({ type: wave.boss, side: 1, due: WD.stageT + BOSS_DELAY, boss: true });
        sfx('roar');
        WD.msg = { text: 'WARNING', t: WARNING_STEPS };
        if (st.lamps && typeof breakAllLamps === 'function') breakAllLamps();
        if (st.rainBoss && typeof startRain === 'function') startRain();
      }
    }
  }

  function waveBeaten() {
    if (WD.pending.length) return false;
    return !WD.ents.some((e) => e.team === 'enemy' && !e.dead && !e.isProj && !e.part);
  }

  function updateWaves() {
    if (!WD.lock) return;
    for (let i = WD.pending.length - 1; i >= 0; i--) {
      const o = WD.pending[i];
      if (WD.stageT < o.due) continue;
      WD.pending.splice(i, 1);
      const e = spawnEnemy(o.type, o.side);
      if (o.boss && e) {
        WD.boss = e;
        const line = BOSS_LINES[o.type];
        if (line) e.say(line, BOSS_LINE_STEPS);
      }
    }
    if (!waveBeaten()) return;
    if (WD.wave && WD.wave.boss) {
      if (WD.clearT < 0) beginClear();
      return;
    }
    WD.lock = false;
    WD.waveIdx++;
    WD.wave = null;
    WD.goT = GO_STEPS;
    sfx('go');
  }

  function beginClear() {
    WD.clearT = 0;
    const p = WD.player;
    if (p) {
      p.set('victory');
      p.invul = 999;
      p.say('VOQ', 150);
    }
    sfx('clear');
    for (const e of WD.ents) if (e.team === 'enemy' && (e.isProj || e instanceof Bullet)) e.remove = true;
  }

  function loseLife() {
    G.lives -= 1;
    const p = WD.player;
    if (G.lives < 0) {
      G.lives = 0;
      G.mode = 'over';
      call('SND', 'stopMusic');
      call('UI', 'gameOver');
      return;
    }
    if (!p) return;
    p.hp = p.maxHp;
    p.sp = 100;
    p.dead = false;
    p.set('respawn');
    p.z = RESPAWN_Z;
    p.vz = 0;
    p.vx = p.vy = 0;
    p.x = clamp(p.x, WD.camX + 120, WD.camX + 840);
    p.face = 1;
  }

  // Ambient particles: [chance, x0, x span, y0, y1, vx0, vx1, vy0, vy1, life0, life1, colours, size, paper]
  const AMBIENT = {
    embers: [0.35, 0, 960, 300, 480, -0.3, 0.3, -1.4, -0.5, 60, 120, ['#ff9a20', '#ffd040'], 4],
    ash: [0.18, 0, 1160, 60, 200, -1.2, -0.4, 0.3, 0.8, 160, 260, ['rgba(220,220,230,0.5)'], 4],
    sparkle: [0.15, 0, 960, 70, 460, 0, 0, -0.3, 0.3, 30, 60, ['#d8b8ff', '#fff2a0'], 4],
    dust: [0.08, 0, 960, 80, 440, -0.2, 0.2, -0.2, 0.2, 120, 200, ['rgba(160,170,220,0.35)'], 4],
    paper: [0.03, 980, 0, 380, 470, -2.4, -1.2, -0.2, 0.2, 600, 600, ['rgba(225,215,190,0.8)'], 8, true],
  };

  function ambient() {
    const a = AMBIENT[WD.stage.ambient];
    const r = Math.random();
    if (!a || r >= a[0]) return;
    const x = WD.camX + a[1] + (a[2] ? rnd(0, a[2]) : 0);
    const y = rnd(a[3], a[4]);
    const vx = a[5] === a[6] ? a[5] : rnd(a[5], a[6]);
    const vy = rnd(a[7], a[8]);
    const life = a[9] === a[10] ? a[9] : rint(a[9], a[10]);
    const c = a[11].length > 1 ? (Math.random() < 0.5 ? a[11][0] : a[11][1]) : a[11][0];
    const pt = { x, y, vx, vy, g: 0, life, c, s: a[12], bg: true };
    if (a[13]) pt.paper = true;
    WD.parts.push(pt);
  }

  function worldStep() {
    if (ask('pausePressed') && WD.clearT < 0) {
      call('UI', 'pause');
      return;
    }
    if (G.hitstop > 0) {
      G.hitstop--;
      return;
    }
    if (!WD.stage) return;
    WD.stageT++;
    updateIntro();
    const ents = WD.ents;
    for (let i = 0; i < ents.length; i++) ents[i].update();
    let gone = false;
    for (const e of ents) {
      if (!e.remove) continue;
      gone = true;
      if (typeof e.onRemove === 'function') e.onRemove();
    }
    if (gone) WD.ents = ents.filter((e) => !e.remove);
    updateCamera();
    updateWaves();
    ambient();
    if (typeof updateLamps === 'function') updateLamps();
    if (typeof updateRain === 'function') updateRain();
    call('ANIM', 'update', WD.stage.id, WD.camX, WD.parts, { stormy: !!WD.rain });
    if (WD.fx.length) {
      for (const f of WD.fx) f.t++;
      WD.fx = WD.fx.filter((f) => f.t < f.life);
    }
    if (WD.parts.length) {
      for (const q of WD.parts) {
        q.x += q.vx;
        q.y += q.vy;
        q.vy += q.g;
        q.life -= 1;
      }
      WD.parts = WD.parts.filter((q) => q.life > 0);
    }
    WD.shake *= 0.86;
    if (WD.shake < 0.4) WD.shake = 0;
    if (WD.flashT > 0) WD.flashT--;
    if (WD.goT > 0) WD.goT--;
    if (WD.lastEnemyT > 0) WD.lastEnemyT--;
    if (WD.msg && WD.msg.t > 0) WD.msg.t--;
    if (WD.clearT >= 0) {
      WD.clearT++;
      if (WD.clearT === CLEAR_SCREEN_AT) call('UI', 'stageClear');
    }
  }

  // ---- game flow (called by the screens) ----
  function showCard(si) {
    const go = () => startStage(si);
    if (has('UI') && typeof UI.stageCard === 'function') UI.stageCard(si, go);
    else go();
  }
  function diffRow() {
    return DIFF[G.diff] || DIFF.normal;
  }
  function newGame(si) {
    const i = si || 0;
    G.score = 0;
    G.lives = diffRow().lives;
    G.credits = diffRow().credits;
    G.nextLife = LIFE_EVERY;
    WD.player = null;
    showCard(i);
  }
  function nextStage() {
    const n = G.si + 1;
    const all = stageList().length;
    if (n >= all) {
      G.unlocked = all;
      G.best = Math.max(G.best, G.score);
      if (!G.endless) {
        G.endless = 1;
        G.endlessSeen = 0;
      }
      save();
      call('UI', 'ending');
      return;
    }
    G.unlocked = Math.max(G.unlocked, n + 1);
    save();
    showCard(n);
  }
  function retryStage() {
    G.lives = diffRow().lives;
    G.score = 0;
    WD.player = null;
    showCard(G.si);
  }
  function continueStage() {
    G.credits = Math.max(0, G.credits - 1);
    G.lives = diffRow().lives;
    G.score = 0;
    WD.player = null;
    showCard(G.si);
  }
  function hpBonus() {
    return WD.player ? Math.round(WD.player.hp) * 20 : 0;
  }

  // ---- the fight scene ----
  function drawParts(bg) {
    const cam = WD.camX;
    let last = null;
    for (const q of WD.parts) {
      if (!!q.bg !== bg) continue;
      // particles come in runs of one colour; setting the style parses it
      if (q.c !== last) ctx.fillStyle = last = q.c;
      ctx.fillRect(Math.round(q.x - cam), Math.round(q.y), q.s, q.paper ? q.s * 0.7 : q.s);
    }
  }

  function renderFight() {
    const st = WD.stage, cam = WD.camX;
    const shaking = WD.shake !== 0;
    ctx.save();
    if (shaking) ctx.translate(Math.round(rnd(-WD.shake, WD.shake)), Math.round(rnd(-WD.shake, WD.shake)));
    if (WD.bg) ctx.drawImage(WD.bg, Math.round(cam), 0, W, H, 0, 0, W, H);
    if (st.id === 'hell' && typeof drawHellAnim === 'function') guard(drawHellAnim);
    if (st.grass && typeof drawGrass === 'function') guard(drawGrass);
    call('ANIM', 'draw', st.id, cam, { bg: WD.bg });
    if (typeof drawLamps === 'function') guard(drawLamps);
    drawParts(true);
    const isDevil = (e) => typeof Demon === 'function' && e instanceof Demon;
    const isClown = (e) => typeof Clown === 'function' && e instanceof Clown;
    const devil = WD.ents.find(isDevil);
    if (devil) devil.draw();
    const clown = WD.ents.find(isClown);
    if (clown) clown.draw();
    else if (st.id === 'funland' && typeof drawClownHome === 'function') guard(drawClownHome);
    if (WD.bedShown && WD.player) {
      const p = WD.player;
      if (p.state === 'intro') {
        const f = introFrame() || INTRO[0][0];
        spr('bed_' + f, -cam, 0);
        if (G.costume && G.costume.on && FR['cbed_' + f]) spr('cbed_' + f, -cam, 0);
      } else spr('bed_empty', -cam, 0);
    }
    const order = WD.ents.filter((e) => e !== devil && e !== clown);
    order.sort((a, b) => a.y - b.y);
    for (const e of order) e.draw();
    for (const f of st.fg || []) {
      const im = IMG[f.img];
      if (im) ctx.drawImage(im, Math.round(f.x - cam), f.y);
    }
    if (typeof drawDarkness === 'function') guard(drawDarkness);
    if (typeof drawLampLight === 'function') guard(drawLampLight);
    call('ANIM', 'draw', st.id, cam, { bg: WD.bg, front: true });
    drawFx();
    drawParts(false);
    if (typeof drawRain === 'function') guard(drawRain);
    ctx.restore();
    if (WD.flashT > 0) {
      ctx.save();
      ctx.globalAlpha = clamp(WD.flashT / (WD.flashMax || 1), 0, 1);
      ctx.fillStyle = WD.flashC;
      ctx.fillRect(0, 0, W, H);
      ctx.restore();
    }
    drawVignette(WD.player);
    renderHUD();
  }
  // ---- actors, hits and effects ----
  const DEFAULT_HH = 170;
  const TAU = Math.PI * 2;

  class Actor {
    constructor(x, y) {
      this.x = x;
      this.y = y;
      this.z = 0;
      this.vx = 0;
      this.vy = 0;
      this.vz = 0;
      this.face = 1;
      this.t = 0;
      this.state = 'idle';
      this.hp = 1;
      this.maxHp = 1;
      this.flash = 0;
      this.invul = 0;
      this.dead = false;
      this.remove = false;
      this.w = 24;
      this.h = 200;
      this.anim = 0;
      this.animT = 0;
      this.bubble = null;
      this.team = 'enemy';
      this.hittable = true;
      this.hitSet = new Set();
      this.stun = 0;
      this.mul = 1;
    }
    get sx() {
      return this.x - WD.camX;
    }
    set(state) {
      this.state = state;
      this.t = 0;
      this.hitSet = new Set();
    }
    say(words, dur) {
      this.bubble = { text: words, t: dur == null ? 100 : dur };
    }
    tickBubble() {
      if (this.bubble && this.bubble.t > 0) this.bubble.t--;
    }
    update() {}
    draw() {}
    takeHit() {}
  }

  const setHitstop = (n) => {
    if (n > G.hitstop) G.hitstop = n;
  };

  function hitDir(box, e, att) {
    if (box.radial != null) return sign(e.x - box.radial);
    if (box.dir === 1 || box.dir === -1) return box.dir;
    return att ? sign(e.x - att.x) : 1;
  }

  // The standard reaction to a hit: knocked down or hurt, facing the blow.
  function react(a, box, dir, knock, kb) {
    a.face = -dir;
    if (knock) {
      a.set('down');
      a.vz = 6.5;
      a.vx = dir * (kb != null ? kb : 6);
      a.landed = false;
    } else {
      a.set('hurt');
      a.stun = box.stun != null ? box.stun : 16;
      a.vx = dir * (kb != null ? kb : 3);
    }
    a.flash = 8;
  }

  function boxHits(att, box, targets) {
    let n = 0;
    for (const e of targets) {
      if (e === att || e.dead || e.invul > 0 || !e.hittable) continue;
      if (att.hitSet.has(e)) continue;
      if (Math.abs(e.y - box.y) > box.dy + (e.depth || 0)) continue;
      const m = e.mul || 1;
      const ew = e.w * m;
      if (e.x + ew < box.x0 || e.x - ew > box.x1) continue;
      if (box.z0 != null) {
        const eh = (e.hh != null ? e.hh : DEFAULT_HH) * m;
        if (e.z > box.z1 || e.z + eh < box.z0) continue;
      }
      att.hitSet.add(e);
      e.takeHit(box, att);
      n++;
    }
    return n;
  }

  function fxSpark(x, y, big) {
    WD.fx.push({ type: 'spark', x, y, t: 0, life: big ? 10 : 7, big: !!big });
  }
  function fxBlood(x, y, n, dir) {
    const d = dir || 1;
    for (let i = 0; i < n; i++) {
      WD.parts.push({
        x, y, vx: rnd(-1.5, 3.5) * d, vy: rnd(-5, -1), g: 0.35, life: rint(18, 34),
        c: Math.random() < 0.5 ? '#8b0f1a' : '#c21f2c', s: 5,
      });
    }
  }
  function fxDust(x, y, n) {
    for (let i = 0; i < n; i++) {
      WD.parts.push({
        x: x + rnd(-24, 24), y, vx: rnd(-1.5, 1.5), vy: rnd(-1.6, -0.3), g: 0.02, life: rint(14, 26),
        c: 'rgba(200,200,210,0.6)', s: 5,
      });
    }
  }
  function fxBurst(x, y, col, n, spd) {
    const top = spd || 6;
    for (let i = 0; i < n; i++) {
      const a = rnd(0, TAU), v = rnd(1, top);
      WD.parts.push({ x, y, vx: Math.cos(a) * v, vy: Math.sin(a) * v, g: 0, life: rint(14, 30), c: col, s: 5 });
    }
  }
  function fxText(x, y, words, col) {
    WD.fx.push({ type: 'text', x, y, t: 0, life: 50, text: words, col: col || '#fff' });
  }
  function screenFlash(c, t) {
    WD.flashC = c;
    WD.flashT = t;
    WD.flashMax = t;
  }
  function shake(v) {
    if (v > WD.shake) WD.shake = v;
  }

  function ellipse(x, y, rx, ry) {
    ctx.beginPath();
    ctx.ellipse(x, y, Math.max(0, rx), Math.max(0, ry), 0, 0, TAU);
  }

  function shadow(a, scale, fname, flip, lying) {
    const f = fname ? FR[fname] : null;
    const hz = clamp(1 - (a.z || 0) / 400, 0.4, 1);
    const m = a.mul || 1;
    const s = (scale || 1) * m * hz;
    const sx = a.sx;
    ctx.fillStyle = 'rgba(0,0,0,0.35)';
    if (lying && f) {
      const wd = f[3] * f[5] * m;
      const x0 = f[6] * m;
      const bottom = a.y + f[7] * m + f[4] * f[5] * m;
      const cx = flip ? sx - (x0 + wd / 2) : sx + (x0 + wd / 2);
      ellipse(cx, Math.min(a.y + 1, bottom - 1), wd * 0.42 * hz, 7 * m);
    } else {
      const off = f && f[8] ? f[8] * m * (flip ? -1 : 1) : 0;
      const rx = f && f[9] != null ? clamp(f[9] * 1.05 + 9, 20, 64) * s : a.w * 1.25 * s + 6;
      ellipse(sx + off, Math.round(a.y) + 1, rx, 7 * s);
    }
    ctx.fill();
  }

  function drawBubble(a) {
    const b = a.bubble;
    if (!b || !(b.t > 0) || !has('PFont')) return;
    const tw = PFont.width(b.text, 2);
    const bw = tw + 28, bh = 30;
    const top = a.y - a.z - a.h * (a.mul || 1) - 48;
    const left = Math.round(a.sx - bw / 2);
    ctx.fillStyle = '#000';
    ctx.fillRect(left, top, bw, bh);
    ctx.fillRect(left + 2, top - 2, bw - 4, bh + 4);
    ctx.fillStyle = '#fff';
    ctx.fillRect(left + 2, top + 2, bw - 4, 2);
    ctx.fillStyle = '#000';
    ctx.beginPath();
    ctx.moveTo(left + 20, top + bh);
    ctx.lineTo(left + 34, top + bh);
    ctx.lineTo(left + 16, top + bh + 12);
    ctx.closePath();
    ctx.fill();
    PFont.draw(ctx, b.text, left + 14, top + 8, 2, '#fff', 'left', null);
  }

  function drawFx() {
    const cam = WD.camX;
    for (const f of WD.fx) {
      const k = f.t / f.life;
      const x = f.x - cam;
      if (f.type === 'spark') {
        const s = (f.big ? 46 : 30) * (1 - k / 2);
        ctx.save();
        ctx.translate(x, f.y);
        ctx.fillStyle = k < 0.3 ? '#fff' : '#ffe070';
        for (let i = 1; i <= 4; i++) {
          ctx.save();
          ctx.rotate((i * Math.PI) / 4);
          ctx.fillRect(-s / 2, -3, s, 6);
          ctx.restore();
        }
        ctx.fillStyle = '#fff';
        ctx.fillRect(-7, -7, 14, 14);
        ctx.restore();
      } else if (f.type === 'text') {
        if (has('PFont')) PFont.draw(ctx, f.text, x, f.y - 0.8 * f.t, 3, f.col, 'center');
      } else if (f.type === 'ghost') {
        spr(f.frame, x, f.y, { flip: f.flip, alpha: 0.5 * (1 - k), tint: 'rgba(232,65,79,0.6)' });
      } else if (f.type === 'ring') {
        ctx.save();
        ctx.globalAlpha = clamp(1 - k, 0, 1);
        ctx.strokeStyle = f.c;
        ctx.lineWidth = 6 * (1 - k) + 2;
        ellipse(x, f.y, 20 + 110 * k, 5 + 24 * k);
        ctx.stroke();
        ctx.restore();
      }
    }
  }

  // ---- the player fighter ----
  const BLADE_MAX = 5, BLADE_REGEN = 150;
  const COMBO = ['zap', 'burst', 'sword'];
  // poses, steps per pose, active poses, reach [from, to], depth, damage, knock-back, stun, knock-down, sound, forward move
  const PATK = {
    zap: { poses: ['zap0', 'zap1'], st: [5, 11], act: [1], r: [0, 150], dy: 24, dmg: 7, kb: 2.6, stun: 18, knock: false, snd: 'zap', fwd: 0 },
    burst: { poses: ['burst0', 'burst1'], st: [6, 12], act: [0, 1], r: [0, 150], dy: 26, dmg: 9, kb: 3.6, stun: 20, knock: false, snd: 'burst', fwd: 0 },
    sword: { poses: ['sword0', 'sword1', 'sword2', 'sword3'], st: [4, 5, 8, 10], act: [1, 2], r: [0, 215], dy: 28, dmg: 15, kb: 8, knock: true, snd: 'slash', fwd: 0 },
    dash: { poses: ['sword1', 'sword2', 'sword3'], st: [7, 8, 10], act: [0, 1], r: [0, 215], dy: 28, dmg: 17, kb: 9, knock: true, snd: 'slash', fwd: 6 },
  };
  const SP_RATE = 100 / 600;
  const CHAIN_STEPS = 26, BUFFER_STEPS = 8;
  const JUMP_VZ = 13, JUMP_G = 0.72, JUMP_STEER = 1.5;
  const RUN_SPEED = 5.4, WALK_MIN = 1.3, WALK_ADD = 1.8, DEPTH_SPEED = 2.0;
  const DUCK_HH = 92, STAND_HH = 190;
  const NO_HIT_STATES = ['dead', 'special', 'respawn', 'intro', 'victory'];
  const HURT_TINT = 'rgba(255,70,70,0.55)';

  class Player extends Actor {
    constructor(x, y, outfit) {
      super(x, y);
      this.team = 'player';
      this.hp = 100;
      this.maxHp = 100;
      this.w = 26;
      this.h = 210;
      this.hh = STAND_HH;
      this.outfit = outfit;
      this.basePrefix = 'hero_' + outfit + '_';
      this.combo = 0;
      this.comboT = 0;
      this.buf = 0;
      this.atk = null;
      this.atkName = null;
      this.fi = 0;
      this.ft = 0;
      this.jumpAtk = false;
      this.jvx = 0;
      this.blinkT = rint(120, 300);
      this.sp = 100;
      this.blades = BLADE_MAX;
      this.bladeT = 0;
      this.throwCd = 0;
      this.airThrowT = 0;
      this.landed = false;
      this.moveSp = 0;
    }
    get prefix() {
      return G.costume && G.costume.on ? 'hero_custom_' : this.basePrefix;
    }
    frame(pose) {
      return this.prefix + pose;
    }
    get ducking() {
      return this.state === 'crouch' && this.t >= 2;
    }
    startAtk(name) {
      this.atk = PATK[name];
      this.atkName = name;
      this.fi = 0;
      this.ft = 0;
      this.set('attack');
      this.vx = 0;
      this.vy = 0;
      sfx(this.atk.snd);
    }
    chain() {
      const step = this.comboT > 0 ? this.combo : 0;
      this.combo = (step + 1) % 3;
      this.startAtk(COMBO[step]);
    }
    update() {
      this.t++;
      if (this.flash > 0) this.flash--;
      if (this.invul > 0) this.invul--;
      if (this.comboT > 0) this.comboT--;
      if (this.comboT === 0 && this.state !== 'attack') this.combo = 0;
      if (this.sp < 100 && this.state !== 'special') {
        this.sp += SP_RATE;
        if (this.sp >= 100 - 1e-9) {
          this.sp = 100;
          sfx('pickup');
          fxText(this.x, this.y - 240, 'SP READY', '#b38edb');
        }
      }
      this.tickBubble();
      if (this.blades < BLADE_MAX) {
        if (++this.bladeT >= BLADE_REGEN) {
          this.bladeT = 0;
          this.blades++;
        }
      } else this.bladeT = 0;
      if (this.throwCd > 0) this.throwCd--;
      if (this.airThrowT > 0) this.airThrowT--;

      const fnState = this['st_' + this.state];
      if (fnState) fnState.call(this);

      this.hh = this.ducking ? DUCK_HH : STAND_HH;
      this.x += this.vx;
      this.y += this.vy;
      const st = WD.stage;
      const right = Math.min(WD.camX + 926, (st ? st.width : W) - 34);
      this.x = clamp(this.x, WD.camX + 34, right);
      this.y = clampY(this.x, this.y);
      if (this.state === 'walk' || this.state === 'run') {
        this.animT += this.state === 'run' ? 2 : this.moveSp ? Math.max(0.45, Math.min(1, this.moveSp / 3.1)) : 1;
        if (this.animT >= 8) {
          this.animT = 0;
          this.anim = (this.anim + 1) % 4;
        }
      } else this.animT = 0;
      if (--this.blinkT <= 0) this.blinkT = rint(140, 320);
    }
    free() {
      const dx = (held('right') ? 1 : 0) - (held('left') ? 1 : 0);
      const dy = (held('down') ? 1 : 0) - (held('up') ? 1 : 0);
      const I = inp();
      const mv = (I && typeof I.moveAmt === 'function' && I.moveAmt()) || { x: 0, y: 0, m: 0, analog: false, dead: 0, top: 1, full: 2 };
      const analog = !!mv.analog && mv.m > 0 && (dx !== 0 || dy !== 0) &&
        (dx === 0 || Math.sign(mv.x) === dx) && (dy === 0 || Math.sign(mv.y) === dy);
      const f = analog ? clamp((mv.m - mv.dead) / (mv.top - mv.dead), 0, 1) : 1;
      const runDir = (I && I.runDir) || 0;
      const dashRun = runDir !== 0 && runDir === dx;
      const run = dashRun || (analog && dx !== 0 && mv.m >= mv.full);
      this.vx = dx * (run ? RUN_SPEED : WALK_MIN + WALK_ADD * f);
      this.vy = dy * DEPTH_SPEED * (0.45 + 0.55 * f);
      this.moveSp = Math.max(Math.abs(this.vx), 1.55 * Math.abs(this.vy));
      if (dx) this.face = dx;
      this.state = dx || dy ? (run ? 'run' : 'walk') : 'idle';
      if (pressed('jump')) {
        this.set('jump');
        this.vz = JUMP_VZ;
        this.jvx = 0.9 * this.vx;
        this.jumpAtk = false;
        sfx('jump');
        return;
      }
      if (pressed('special')) {
        this.special();
        return;
      }
      if (pressed('blade')) {
        this.throwBlade();
        if (this.state === 'throw') return;
      }
      if (held('crouch')) {
        this.set('crouch');
        this.vx = this.vy = 0;
        sfx('duck');
        return;
      }
      if (pressed('attack')) {
        if (dashRun) this.startAtk('dash');
        else this.chain();
      }
    }
    st_idle() { this.free(); }
    st_walk() { this.free(); }
    st_run() { this.free(); }
    st_attack() {
      const a = this.atk;
      this.ft++;
      if (pressed('attack')) this.buf = BUFFER_STEPS;
      if (this.buf > 0) this.buf--;
      if (a.fwd && this.fi < 2) this.vx = this.face * a.fwd * (1 - this.ft / 12);
      else this.vx *= 0.6;
      this.vy = 0;
      if (a.act.includes(this.fi)) {
        const x0 = this.face > 0 ? this.x + a.r[0] : this.x - a.r[1];
        const x1 = this.face > 0 ? this.x + a.r[1] : this.x - a.r[0];
        const box = { x0, x1, y: this.y, dy: a.dy, z0: this.z, z1: this.z + 150, dmg: a.dmg, kb: a.kb, stun: a.stun, knock: a.knock, dir: this.face };
        if (boxHits(this, box, WD.ents)) setHitstop(a.knock ? 6 : 3);
      }
      if (this.state !== 'attack') return;
      if (this.ft >= a.st[this.fi]) {
        this.fi++;
        this.ft = 0;
        if (this.fi >= a.poses.length) {
          this.comboT = CHAIN_STEPS;
          const name = this.atkName;
          if (this.buf > 0 && (name === 'zap' || name === 'burst')) {
            const step = this.combo;
            this.combo = (step + 1) % 3;
            this.startAtk(COMBO[step]);
          } else {
            this.set('idle');
            this.atk = null;
            if (name === 'sword' || name === 'dash') {
              this.combo = 0;
              this.comboT = 0;
            }
          }
        }
      }
    }
    st_crouch() {
      this.vx *= 0.5;
      this.vy = 0;
      if (held('left')) this.face = -1;
      else if (held('right')) this.face = 1;
      if (pressed('jump')) {
        this.set('jump');
        this.vz = JUMP_VZ;
        this.jvx = 0;
        this.jumpAtk = false;
        sfx('jump');
        return;
      }
      if (pressed('attack')) {
        this.combo = 1;
        this.comboT = 0;
        this.startAtk('zap');
        return;
      }
      if (pressed('blade')) this.throwBlade();
      if (!held('crouch') && this.t >= 4) this.set('uncrouch');
    }
    st_uncrouch() {
      this.vx = this.vy = 0;
      if (this.t >= 4) this.set('idle');
    }
    st_throw() {
      this.vx *= 0.6;
      this.vy = 0;
      if (this.t === 3) WD.ents.push(new PBlade(this.x + this.face * 70, this.y, 118, this.face));
      if (this.t >= 13) this.set('idle');
    }
    st_jump() {
      if (pressed('blade')) this.throwBlade();
      this.z += this.vz;
      this.vz -= JUMP_G;
      this.vx = this.jvx;
      this.vy = 0;
      if (this.jvx === 0) {
        if (held('left')) this.vx = -JUMP_STEER;
        else if (held('right')) this.vx = JUMP_STEER;
      }
      if (!this.jumpAtk && pressed('attack')) {
        this.jumpAtk = true;
        this.hitSet = new Set();
        sfx('slash');
      }
      if (this.jumpAtk) {
        const x0 = this.face > 0 ? this.x - 10 : this.x - 160;
        const x1 = this.face > 0 ? this.x + 160 : this.x + 10;
        const box = { x0, x1, y: this.y, dy: 28, z0: this.z - 10, z1: this.z + 170, dmg: 13, kb: 7, knock: true, dir: this.face };
        if (boxHits(this, box, WD.ents)) setHitstop(5);
      }
      if (this.state === 'jump' && this.z <= 0 && this.vz < 0) {
        this.z = 0;
        this.vz = 0;
        this.set('land');
        sfx('land');
        fxDust(this.x, this.y, 4);
      }
    }
    st_land() {
      this.vx *= 0.5;
      this.vy = 0;
      if (this.t > 6) this.set('idle');
    }
    st_special() {
      this.invul = Math.max(this.invul, 2);
      this.vx = this.vy = 0;
      if (this.t === 8) {
        const box = { x0: this.x - 250, x1: this.x + 250, y: this.y, dy: 80, dmg: 20, kb: 9, knock: true, radial: this.x };
        boxHits(this, box, WD.ents);
        shake(10);
        screenFlash('rgba(150,80,230,0.5)', 14);
        sfx('burst');
        sfx('boom');
        fxBurst(this.x, this.y - 120, '#b38edb', 26, 9);
        fxBurst(this.x, this.y - 120, '#7b43b6', 18, 6);
      }
      if (this.t >= 38) this.set('idle');
    }
    st_hurt() {
      this.vx *= 0.82;
      this.vy = 0;
      if (this.t >= this.stun) this.set('idle');
    }
    fall(g, air, floor) {
      this.z += this.vz;
      this.vz -= g;
      this.vx *= air;
      this.vy = 0;
      if (this.z <= 0) {
        this.z = 0;
        this.vz = 0;
        this.vx *= floor;
        return true;
      }
      return false;
    }
    st_down() {
      if (this.fall(0.7, 0.96, 0.6) && !this.landed) {
        this.landed = true;
        sfx('land');
        fxDust(this.x, this.y, 6);
        shake(3);
      }
      if (this.landed && this.t > 60) {
        this.set('idle');
        this.invul = 70;
      }
    }
    st_dead() {
      this.fall(0.7, 0.94, 0.5);
      if (this.t === 130) loseLife();
    }
    st_respawn() {
      this.z += this.vz;
      this.vz -= 0.9;
      this.vx = this.vy = 0;
      this.invul = 150;
      if (this.z <= 0) {
        this.z = 0;
        this.vz = 0;
        this.set('idle');
        shake(6);
        fxDust(this.x, this.y, 10);
        sfx('heavy');
        for (const e of enemiesList()) {
          if (!e.dead && Math.abs(e.x - this.x) <= 260 && typeof e.knockAway === 'function') e.knockAway(sign(e.x - this.x));
        }
      }
    }
    st_intro() {
      this.vx = this.vy = 0;
    }
    st_victory() {
      this.vx = this.vy = 0;
      if (this.z > 0 || this.vz > 0) {
        this.z += this.vz;
        this.vz -= JUMP_G;
        if (this.z <= 0) {
          this.z = 0;
          this.vz = 0;
        }
      }
    }
    throwBlade() {
      if (this.throwCd > 0) return;
      if (this.blades <= 0) {
        this.throwCd = 24;
        sfx('select');
        fxText(this.x, this.y - 230, 'NO BLADES', '#9d93b8');
        return;
      }
      this.blades--;
      this.throwCd = 14;
      sfx('throw');
      if (this.state === 'crouch') {
        WD.ents.push(new PBlade(this.x + this.face * 48, this.y, 70, this.face));
      } else if (this.state === 'jump') {
        this.airThrowT = 10;
        WD.ents.push(new PBlade(this.x + this.face * 62, this.y, this.z + 118, this.face));
      } else {
        this.set('throw');
        this.vx = this.vy = 0;
      }
    }
    special() {
      if (this.sp < 100) {
        sfx('select');
        fxText(this.x, this.y - 240, 'SP ' + Math.floor(this.sp) + '%', '#9d93b8');
        return;
      }
      this.sp = 0;
      this.set('special');
      sfx('zap');
    }
    takeHit(box, src) {
      if (this.invul > 0 || NO_HIT_STATES.includes(this.state)) return;
      const dmg = Math.max(1, Math.round(box.dmg * diffRow().dmg));
      this.hp -= dmg;
      this.flash = 8;
      setHitstop(4);
      let knock = !!box.knock, kb = box.kb;
      if (this.z > 0 && !knock) {
        knock = true;
        kb = Math.min(kb != null ? kb : 3, 4);
      }
      const dir = hitDir(box, this, src);
      this.face = -dir;
      fxBlood(this.x, this.y - 130, 8, dir);
      fxSpark(this.x - 10 * dir, this.y - 120 - this.z, true);
      sfx('hurt');
      shake(4);
      this.atk = null;
      if (this.hp <= 0) {
        this.hp = 0;
        this.set('dead');
        this.vz = 6;
        this.vx = 4 * dir;
        sfx('die');
        this.combo = 0;
        return;
      }
      react(this, box, dir, knock, kb);
    }
    currentFrame() {
      const s = this.state, t = this.t;
      switch (s) {
        case 'idle': case 'victory':
          return this.blinkT < 8 && FR[this.frame('blink')] ? 'blink' : 'idle';
        case 'walk': case 'run':
          return 'walk' + this.anim;
        case 'attack': {
          const a = this.atk;
          if (!a) return 'idle';
          return a.poses[Math.min(this.fi, a.poses.length - 1)];
        }
        case 'jump': case 'respawn':
          if (this.jumpAtk && s === 'jump') return 'sword1';
          if (this.airThrowT > 0) return 'zap0';
          return this.vz > 4 ? 'jump1' : this.vz > -4 ? 'jump2' : this.vz > -9 ? 'jump4' : 'jump5';
        case 'crouch': return t < 3 ? 'crouch0' : 'crouch1';
        case 'uncrouch': return 'crouch0';
        case 'throw': return t < 10 ? 'zap0' : 'idle';
        case 'land': return 'idle';
        case 'special': return t < 8 ? 'burst0' : Math.floor(t / 5) % 2 ? 'burst1' : 'burst0';
        case 'hurt': return 'hurt0';
        case 'down': return this.landed ? 'dead0' : 'hurt1';
        case 'dead': return t < 10 ? 'hurt0' : t < 20 ? 'hurt1' : t < 34 ? 'dead0' : 'dead1';
        default: return 'idle';
      }
    }
    draw() {
      if (this.state === 'intro') return;
      const hidden = this.invul > 0 && this.state !== 'respawn' && this.state !== 'special' && Math.floor(this.invul / 4) % 2 === 1;
      if (!hidden) {
        const pose = this.currentFrame();
        const flip = this.face < 0;
        if (pose === 'dead0' || pose === 'dead1') shadow(this, 1, this.frame(pose), flip, true);
        else if (this.state === 'down' || this.state === 'dead') shadow(this, 1, null, flip);
        else if (this.state === 'jump' || this.state === 'respawn' || this.state === 'hurt') shadow(this, 1, this.frame('idle'), flip);
        else shadow(this, 1, this.frame(pose), flip);
        spr(this.frame(pose), this.sx, this.y - this.z, { flip, tint: this.flash > 2 ? HURT_TINT : undefined });
        if (this.state === 'special' && this.t >= 6 && this.t < 26) {
          const r = 14 * (this.t - 6);
          ctx.save();
          ctx.globalAlpha = clamp(1 - (this.t - 6) / 20, 0, 1);
          ctx.strokeStyle = '#b38edb';
          ctx.lineWidth = 10;
          ellipse(this.sx, this.y - 60, 1.6 * r, 0.45 * r);
          ctx.stroke();
          ctx.restore();
        }
      }
      drawBubble(this);
    }
  }
  // ---- common enemies ----
  const LAST_ENEMY_STEPS = 200;
  const GUN_Z = 88;
  const DROP_MED = 0.11, DROP_ONEUP = 0.125;
  const FLASH_TINT = '#ffffff';

  class Enemy extends Actor {
    constructor(type, x, y) {
      super(x, y);
      const def = enemyTable()[type] || {};
      this.type = type;
      this.def = def;
      this.kind = def.kind;
      this.boss = !!def.boss;
      const st = WD.stage || {};
      this.variant = null;
      if (!this.boss) {
        if (def.kind === 'zombie' && st.zTheme) this.variant = st.zTheme;
        if (def.kind === 'shade' && st.sTheme) this.variant = st.sTheme;
      }
      this.name = (this.variant && def.names && def.names[this.variant]) || def.name;
      let hp = Math.round((def.hp || 1) * diffRow().ehp);
      if (this.variant === 'burnt') hp = Math.round(hp * 1.15);
      this.hp = this.maxHp = hp;
      this.w = def.w != null ? def.w : 24;
      this.mul = def.mul || 1;
      this.cd = rint(40, 90);
      this.slot = rnd(0, 40);
      this.yOff = rnd(-10, 10);
      this.solid = false;
      this.landed = false;
      this.state = 'enter';
    }
    get P() {
      return WD.player;
    }
    faceP() {
      const p = this.P;
      if (p) this.face = sign(p.x - this.x);
    }
    pickX(p, dist) {
      const lo = WD.camX + 50, hi = WD.camX + 910;
      const s = sign(this.x - p.x);
      let tx = p.x + s * dist;
      if (tx < lo || tx > hi) tx = p.x - s * dist;
      return clamp(tx, lo, hi);
    }
    moveTo(tx, ty, sp) {
      const dx = tx - this.x, dy = ty - this.y;
      const L = Math.hypot(dx, 1.6 * dy);
      if (L < 3) {
        this.vx = this.vy = 0;
        return true;
      }
      this.vx = (dx / L) * sp;
      this.vy = (dy / L) * sp * 0.7;
      return false;
    }
    separate() {
      for (const o of WD.ents) {
        if (o === this || !o.solid || o.dead || o.team !== 'enemy') continue;
        const dx = this.x - o.x, dy = this.y - o.y;
        if (Math.abs(dx) >= 40 || Math.abs(dy) >= 14) continue;
        this.vx += 0.5 * (dx ? Math.sign(dx) : Math.random() < 0.5 ? -1 : 1);
        this.vy += 0.3 * (dy ? Math.sign(dy) : Math.random() < 0.5 ? -1 : 1);
      }
    }
    common() {
      this.t++;
      if (this.flash > 0) this.flash--;
      if (this.invul > 0) this.invul--;
      this.tickBubble();
      if (this.cd > 0) this.cd -= 1 / diffRow().cd;
    }
    // Runs the current state's handler (standing still without one or without a player), then moves.
    act() {
      const p = this.P;
      const f = this['st_' + this.state];
      if (f && p) f.call(this, p);
      else this.vx = this.vy = 0;
      this.integrate();
    }
    // A boss below half health calls two helpers, once.
    callHelp(left, right, line, steps) {
      if (!this.boss || this.called || this.dead || this.hp >= this.maxHp / 2) return;
      this.called = true;
      spawnEnemy(left, -1);
      spawnEnemy(right, 1);
      this.say(line, steps);
    }
    integrate() {
      this.x += this.vx;
      this.y += this.vy;
      this.y = clampY(this.x, this.y);
      if (this.state !== 'enter' && !this.dead) this.x = clamp(this.x, WD.camX - 80, WD.camX + 1040);
    }
    physicsDown() {
      this.z += this.vz;
      this.vz -= 0.7;
      this.vx *= 0.95;
      this.vy = 0;
      if (this.z <= 0) {
        this.z = 0;
        this.vz = 0;
        this.vx *= 0.7;
        if (!this.landed) {
          this.landed = true;
          sfx('land');
          fxDust(this.x, this.y, 5);
        }
      }
    }
    onScreen(m) {
      return this.x >= WD.camX + m && this.x <= WD.camX + W - m;
    }
    hitPlayer(box) {
      const p = this.P;
      return p ? boxHits(this, box, [p]) : 0;
    }
    takeHit(box, src) {
      if (this.dead) return;
      const dmg = box.dmg * (src && src.team === 'player' ? diffRow().pdmg : 1);
      this.hp -= dmg;
      this.flash = 8;
      WD.lastEnemy = this;
      WD.lastEnemyT = LAST_ENEMY_STEPS;
      const dir = hitDir(box, this, src);
      fxSpark(this.x - 12 * dir, this.y - 110 - this.z, !!box.knock);
      if (this.kind === 'zombie' || this.kind === 'soldier') fxBlood(this.x, this.y - 120 - this.z, box.knock ? 16 : 8, dir);
      else fxBurst(this.x, this.y - 110, '#6a6a9a', 6, 3);
      sfx(box.knock ? 'heavy' : 'hit');
      G.score += 10;
      if (this.hp <= 0) {
        this.die(dir, box);
        return;
      }
      if (this.superArmor && !box.knock) return;
      this.onHurt(dir, box);
    }
    onHurt(dir, box) {
      react(this, box, dir, !!box.knock && this.canKnock !== false, box.kb);
    }
    knockAway(dir) {
      if (this.dead) return;
      this.set('down');
      this.vz = 7;
      this.vx = 7 * dir;
      this.landed = false;
      this.face = -dir;
    }
    die(dir) {
      this.dead = true;
      this.hp = 0;
      this.set('dead');
      this.vz = 7;
      this.vx = 6 * dir;
      this.landed = false;
      this.face = -dir;
      sfx('edie');
      addScore(this.def.score || 0);
      if (!this.boss) {
        const r = Math.random();
        if (r < DROP_MED) spawnItem(this.x, this.y, 'med');
        else if (r < DROP_ONEUP) spawnItem(this.x, this.y, 'oneup');
      }
    }
    // shared by zombies and soldiers
    st_hurt() {
      this.vx *= 0.82;
      this.vy = 0;
      if (this.t >= this.stun) this.set('chase');
    }
    st_down() {
      this.physicsDown();
      if (this.landed && this.t > 55) this.set('getup');
    }
    st_getup() {
      this.vx = this.vy = 0;
      if (this.t >= 12) {
        this.invul = 20;
        this.set('chase');
      }
    }
    st_dead() {
      this.physicsDown();
      if (this.landed && this.t > 70) this.remove = true;
    }
    lying() {
      return (this.state === 'down' || this.state === 'dead') && (this.landed || this.z < 40);
    }
    // a body on the floor, getting up, or standing (zombies and soldiers)
    drawBody(fname, flip, m, whiteFrom, shadowFrame, eyes) {
      if (this.dead && this.landed && Math.floor(this.t / 4) % 2 === 1) return false;
      const o = { flip, mul: m, flash: this.flash > whiteFrom };
      if (this.lying()) {
        shadow(this, 1, null, flip);
        spr(fname, this.sx, this.y - this.z - 22 * m, Object.assign(o, { rot: (-this.face * Math.PI) / 2 }));
      } else if (this.state === 'getup') {
        shadow(this, 1, shadowFrame, flip);
        spr(fname, this.sx, this.y, Object.assign(o, { rot: (-this.face * Math.PI) / 4 }));
      } else {
        shadow(this, 1, shadowFrame, flip);
        spr(fname, this.sx, this.y - this.z, o);
        if (eyes) eyeGlow(fname, this.sx, this.y - this.z, flip, m);
      }
      return true;
    }
  }

  const ZW = [0, 1, 2, 1];

  class Zombie extends Enemy {
    constructor(type, x, y) {
      super(type, x, y);
      this.solid = true;
      this.hh = 180;
      this.h = 200;
      this.pfx = (this.def.base || type) + (this.variant ? '_' + this.variant : '') + '_';
      this.chargeCd = 300;
      this.called = false;
      this.pair = 0;
    }
    update() {
      this.common();
      this.callHelp('zA', 'zD', 'GET HIM!', 70);
      this.act();
    }
    st_enter(p) { this.st_chase(p); }
    st_chase(p) {
      this.faceP();
      const m = this.mul;
      const spd = (this.def.spd || 1) * (this.variant === 'clown' ? 1.15 : 1) * (this.state === 'enter' ? 1.2 : 1);
      this.moveTo(this.pickX(p, (78 + this.slot) * m), p.y + this.yOff, spd);
      if (this.variant === 'burnt' && this.t % 9 === 0) {
        WD.parts.push({
          x: this.x + rnd(-14, 14), y: this.y - rnd(150, 190), vx: rnd(-0.3, 0.3), vy: rnd(-1.6, -0.6), g: 0,
          life: rint(20, 40), c: Math.random() < 0.5 ? '#ff9a20' : '#ffd040', s: 5,
        });
      }
      if (this.state === 'enter' && this.onScreen(20)) this.set('chase');
      this.separate();
      if (++this.animT >= 10) {
        this.animT = 0;
        this.anim = (this.anim + 1) % 4;
      }
      const gx = Math.abs(p.x - this.x), gy = Math.abs(p.y - this.y);
      if (this.boss) {
        this.chargeCd--;
        if (this.chargeCd <= 0 && gy < 40 && p.state !== 'dead') {
          sfx('roar');
          this.say('BRAINS!', 60);
          this.chargeCd = rint(300, 420);
          this.set('cwind');
          this.vx = this.vy = 0;
          return;
        }
      }
      if (gx < 105 * m && gy < 16 && this.cd <= 0 && p.state !== 'dead') {
        this.pair = 0;
        this.set('wind');
        this.vx = this.vy = 0;
      }
    }
    st_wind() {
      this.vx = this.vy = 0;
      if (this.t >= (this.boss ? 10 : 14)) this.set('lunge');
    }
    st_lunge() {
      const k = this.boss ? 1.2 : 1;
      this.vx = this.face * (this.t < 10 ? 4.5 : 1) * k;
      this.vy = 0;
      if (this.t > 2 && this.t < 12) {
        const reach = 90 * this.mul;
        const x0 = this.face > 0 ? this.x : this.x - reach;
        const x1 = this.face > 0 ? this.x + reach : this.x;
        this.hitPlayer({ x0, x1, y: this.y, dy: 18, z0: 0, z1: 200, dmg: this.def.dmg, kb: 3, stun: 16, knock: this.boss && this.pair === 1 });
      }
      if (this.t >= 16) {
        if (this.boss && this.pair === 0) {
          this.pair = 1;
          this.set('wind');
        } else {
          this.pair = 0;
          this.set('recover');
        }
      }
    }
    st_recover() {
      this.vx *= 0.7;
      this.vy = 0;
      if (this.t >= 26) {
        this.cd = rint(50, 110) * (this.boss ? 0.6 : 1);
        this.set('chase');
      }
    }
    st_cwind() {
      this.vx = this.vy = 0;
      this.faceP();
      if (this.t % 6 < 3) this.flash = 2;
      shake(2);
      if (this.t >= 42) this.set('charge');
    }
    st_charge() {
      this.vx = this.face * 9;
      this.vy = 0;
      this.hitPlayer({ x0: this.x - 60, x1: this.x + 60, y: this.y, dy: 24, z0: 0, z1: 220, dmg: 16, kb: 8, knock: true });
      this.animT += 3;
      if (this.animT >= 10) {
        this.animT = 0;
        this.anim = (this.anim + 1) % 4;
      }
      const edge = this.face > 0 ? this.x + this.vx >= WD.camX + W - 70 : this.x + this.vx <= WD.camX + 70;
      if (edge || this.t > 120) {
        this.set('dizzy');
        shake(6);
        sfx('heavy');
        fxDust(this.x, this.y, 10);
      }
    }
    st_dizzy() {
      this.vx *= 0.8;
      this.vy = 0;
      if (this.t >= 60) this.set('chase');
    }
    pose() {
      const s = this.state;
      if (s === 'wind' || s === 'lunge' || s === 'cwind') return 'walk2';
      return 'walk' + ZW[this.anim];
    }
    draw() {
      const fname = this.pfx + this.pose();
      const flip = this.face < 0;
      if (!this.drawBody(fname, flip, this.mul, 5, this.pfx + 'walk0', true)) return;
      if (this.state === 'dizzy') drawStars(this.sx, this.y - this.z - sprH(fname, this.mul) - 10, G.t);
      drawBubble(this);
    }
  }

  class Shade extends Enemy {
    constructor(type, x, y) {
      super(type, x, y);
      this.solid = true;
      this.canKnock = false;
      this.hh = 180;
      this.h = 190;
      this.teleCd = rint(240, 420);
      this.bob = rnd(0, 6);
      this.alpha = 1;
      this.superArmor = this.boss;
      this.called = false;
      this.pfx = this.variant ? 'shade_' + this.variant : 'shade';
    }
    update() {
      this.common();
      this.z = 10 + 6 * Math.sin((this.t + 30 * this.bob) / 18);
      this.callHelp('shade', 'zC', 'RISE!', 80);
      this.act();
    }
    st_enter(p) { this.st_chase(p); }
    st_chase(p) {
      this.faceP();
      this.moveTo(this.pickX(p, this.boss ? 260 : 240 + this.slot), p.y + 0.3 * this.yOff, this.def.spd || 1);
      if (this.state === 'enter' && this.onScreen(30)) this.set('chase');
      this.separate();
      this.teleCd--;
      if (this.state !== 'chase') return;
      const gx = Math.abs(p.x - this.x), gy = Math.abs(p.y - this.y);
      if (this.cd <= 0 && gy < (this.boss ? 40 : 14) && gx > 100 && gx < 520) {
        this.set('cast');
        this.vx = this.vy = 0;
        return;
      }
      if (this.teleCd <= 0) {
        this.teleCd = this.boss ? rint(200, 320) : rint(300, 520);
        this.set('fadeout');
        this.vx = this.vy = 0;
      }
    }
    st_cast() {
      this.vx = this.vy = 0;
      const shot = this.boss ? 24 : 30;
      if (this.t === 1) sfx('orb');
      if (this.t === shot) {
        if (this.boss) {
          for (const off of [-26, 0, 26]) WD.ents.push(new Orb(this.x + 60 * this.mul * this.face, this.y + off, this.face, 13, null));
        } else {
          const dmg = (this.def.dmg || 0) + (this.variant === 'fire' ? 2 : 0);
          WD.ents.push(new Orb(this.x + 50 * this.face, this.y, this.face, dmg, this.variant));
        }
      }
      if (this.t >= shot + 14) {
        this.cd = this.boss ? rint(70, 120) : rint(110, 190);
        this.set('chase');
      }
    }
    st_fadeout(p) {
      this.vx = this.vy = 0;
      this.hittable = false;
      this.alpha = clamp(1 - this.t / 18, 0, 1);
      if (this.t === 1) sfx('tele');
      if (this.t >= 18) {
        const side = Math.random() < 0.5 ? -1 : 1;
        this.x = clamp(p.x + side * rnd(160, 260), WD.camX + 60, WD.camX + 900);
        this.y = clampY(this.x, p.y + rnd(-14, 14));
        this.set('fadein');
        this.alpha = 0;
      }
    }
    st_fadein() {
      this.vx = this.vy = 0;
      this.alpha = clamp(this.t / 18, 0, 1);
      if (this.t >= 18) {
        this.alpha = 1;
        this.hittable = true;
        this.set(this.boss ? 'swipe' : 'chase');
      }
    }
    st_swipe() {
      this.faceP();
      this.vy = 0;
      if (this.t > 8 && this.t < 22) {
        this.vx = this.face * 5;
        this.hitPlayer({ x0: this.x - 90, x1: this.x + 90, y: this.y, dy: 22, z0: 0, z1: 220, dmg: 14, kb: 7, knock: true });
      } else this.vx = 0;
      if (this.t >= 34) this.set('chase');
    }
    st_hurt() {
      this.vx *= 0.85;
      this.vy = 0;
      if (this.t >= this.stun) this.set('chase');
    }
    st_dead() {
      this.vx *= 0.9;
      this.vy = 0;
      if (this.t >= 42) this.remove = true;
    }
    onHurt(dir, box) {
      this.set('hurt');
      this.stun = box.knock ? 28 : 14;
      this.vx = (box.knock ? 7 : 3) * dir;
      this.flash = 8;
      this.hittable = true;
      this.alpha = 1;
    }
    knockAway(dir) {
      if (this.dead) return;
      this.set('hurt');
      this.stun = 30;
      this.vx = 8 * dir;
    }
    die(dir, box) {
      super.die(dir, box);
      this.vz = 0;
      this.alpha = 1;
      sfx('tele');
      if (this.boss) {
        shake(10);
        fxBurst(this.x, this.y - 150, '#3b3b6a', 40, 8);
      }
    }
    pose() {
      switch (this.state) {
        case 'cast': return this.t < 12 ? 'hurt1' : 'hurt0';
        case 'hurt': return 'hurt1';
        case 'dead': return 'die' + Math.min(2, Math.floor(this.t / 14));
        default: return 'idle';
      }
    }
    draw() {
      const flip = this.face > 0;
      const fname = this.pfx + '_' + this.pose();
      shadow(this, 0.9, this.pfx + '_idle', flip);
      const live = this.state === 'swipe' && this.t > 8 && this.t < 22;
      spr(fname, this.sx, this.y - this.z, {
        flip, mul: this.mul, alpha: this.alpha, flash: this.flash > 3,
        rot: live ? 0.25 * this.face : 0, tint: this.boss ? 'rgba(170,40,90,0.35)' : undefined,
      });
      drawBubble(this);
    }
  }

  class Soldier extends Enemy {
    constructor(type, x, y) {
      super(type, x, y);
      this.solid = true;
      this.hh = 175;
      this.h = 195;
      this.cd2 = 0;
      this.pfx = (this.def.sprite || 'sold') + '_';
    }
    update() {
      this.common();
      if (this.cd2 > 0) this.cd2--;
      this.act();
    }
    st_enter(p) { this.st_chase(p); }
    st_chase(p) {
      this.faceP();
      this.moveTo(this.pickX(p, 300 + 2 * this.slot), p.y + 0.4 * this.yOff, this.def.spd || 1);
      if (this.state === 'enter' && this.onScreen(30)) this.set('chase');
      this.separate();
      if (Math.hypot(this.vx, this.vy) > 0.3 && ++this.animT >= 9) {
        this.animT = 0;
        this.anim = (this.anim + 1) % 4;
      }
      const gx = Math.abs(p.x - this.x), gy = Math.abs(p.y - this.y);
      if (gx < 95 && gy < 16 && this.cd2 <= 0) {
        this.set('butt');
        this.vx = this.vy = 0;
        return;
      }
      if (this.state === 'chase' && this.cd <= 0 && gy < 12 && gx > 140 && gx < 600 && this.onScreen(20)) {
        this.set('aim');
        this.vx = this.vy = 0;
      }
    }
    st_aim() {
      this.vx = this.vy = 0;
      this.faceP();
      if (this.t >= (this.def.aim || 34)) this.set('shoot');
    }
    st_shoot() {
      const burst = this.def.burst || 1;
      this.vx *= 0.8;
      this.vy = 0;
      if ((this.t - 1) % 9 === 0 && (this.t - 1) / 9 < burst) {
        sfx('shoot');
        WD.ents.push(new Bullet(this.x + 102 * this.face, this.y, this.face, this.def.dmg));
        this.vx = -1.5 * this.face;
        fxSpark(this.x + 104 * this.face, this.y - GUN_Z, false);
      }
      if (this.t >= 10 + 9 * burst) {
        this.cd = rint(90, 150);
        this.set('chase');
      }
    }
    st_butt() {
      this.vy = 0;
      if (this.t > 6 && this.t < 14) {
        this.vx = this.face * 4;
        this.hitPlayer({ x0: this.x - 80, x1: this.x + 80, y: this.y, dy: 18, z0: 100, z1: 200, dmg: 8, kb: 4, stun: 16 });
      } else this.vx = 0;
      if (this.t >= 26) {
        this.cd2 = 90;
        this.set('chase');
      }
    }
    pose() {
      const s = this.state;
      if (s === 'aim' || s === 'hurt') return 'idle';
      if (s === 'shoot') return (this.t - 1) % 9 < 6 && this.t >= 1 ? 'shoot' : 'idle';
      if (s === 'butt') return this.t > 6 && this.t < 14 ? 'walk1' : 'idle';
      return ['walk0', 'idle', 'walk1', 'idle'][this.anim];
    }
    draw() {
      const fname = this.pfx + this.pose();
      const flip = this.face < 0;
      if (!this.drawBody(fname, flip, 1, 3, fname, false)) return;
      if (this.state === 'aim') {
        ctx.save();
        ctx.globalAlpha = clamp(0.35 + 0.3 * Math.sin(0.6 * this.t), 0, 1);
        ctx.fillStyle = '#ff3040';
        const bx = this.sx + 104 * this.face, by = this.y - GUN_Z;
        ctx.fillRect(this.face > 0 ? bx : bx - 520, by - 1, 520, 2);
        ctx.restore();
      }
      drawBubble(this);
    }
  }

  // ---- projectiles, thrown blades, items and critters ----
  function dodged(shot, p) {
    if (shot.dodgedOnce) return;
    shot.dodgedOnce = true;
    fxText(p.x, p.y - 150, 'DODGE', '#7ee08a');
    G.score += 25;
  }
  const offScreen = (x, m) => x < WD.camX - m || x > WD.camX + W + m;

  class Orb extends Actor {
    constructor(x, y, dir, dmg, variant) {
      super(x, y);
      this.team = 'enemy';
      this.isProj = true;
      this.dir = dir;
      this.face = dir;
      this.dmg = dmg;
      this.variant = variant || null;
      this.z = 92;
      this.w = 20;
      this.hh = 60;
      this.speed = variant === 'fire' ? 5.6 : 4.6;
      this.state = 'fly';
    }
    update() {
      this.t++;
      this.x += this.dir * this.speed;
      const p = WD.player;
      if (p && Math.abs(p.x - this.x) < 30 && Math.abs(p.y - this.y) < 16 && p.z < 90) {
        if (p.ducking) dodged(this, p);
        else {
          p.takeHit({ dmg: this.dmg, kb: 4, stun: 18, dir: this.dir }, this);
          this.remove = true;
          fxBurst(this.x, this.y - this.z, '#4350a3', 8, 4);
          return;
        }
      }
      if (offScreen(this.x, 80)) this.remove = true;
    }
    takeHit() {
      if (this.remove) return;
      this.remove = true;
      fxBurst(this.x, this.y - this.z, '#4350a3', 10, 4);
      sfx('pop');
      G.score += 15;
    }
    draw() {
      ctx.fillStyle = 'rgba(0,0,0,.25)';
      ellipse(this.sx, this.y, 16, 5);
      ctx.fill();
      const pic = this.variant === 'fire' ? 'orb_fire' : this.variant === 'fun' ? 'orb_fun' : 'orb';
      spr(pic, this.sx, this.y - this.z, { rot: 0.25 * this.t * this.dir });
    }
  }

  class Bullet extends Actor {
    constructor(x, y, dir, dmg) {
      super(x, y);
      this.team = 'enemy';
      this.hittable = false;
      this.dir = dir;
      this.face = dir;
      this.dmg = dmg;
      this.z = GUN_Z;
      this.state = 'fly';
    }
    update() {
      this.t++;
      this.x += 10 * this.dir;
      const p = WD.player;
      if (p && Math.abs(p.x - this.x) < 24 && Math.abs(p.y - this.y) < 14 && p.z < 130) {
        if (p.ducking) dodged(this, p);
        else {
          p.takeHit({ dmg: this.dmg, kb: 3, stun: 14, dir: this.dir }, this);
          this.remove = true;
          return;
        }
      }
      if (offScreen(this.x, 60)) this.remove = true;
    }
    draw() {
      const px = this.x - WD.camX, py = this.y - GUN_Z;
      ctx.fillStyle = '#ffe070';
      ctx.fillRect(px - 8, py - 2, 16, 4);
      ctx.fillStyle = 'rgba(255,200,80,.35)';
      ctx.fillRect(px - 28 * this.dir - 8, py - 1, 24, 2);
      if (this.t <= 3) {
        ctx.fillStyle = '#fff';
        ctx.fillRect(px - 12, py - 10, 24, 20);
      }
    }
  }

  class PBlade extends Actor {
    constructor(x, y, z, dir) {
      super(x, y);
      this.team = 'pproj';
      this.hittable = false;
      this.z = z;
      this.dir = dir;
      this.face = dir;
      this.state = 'fly';
    }
    update() {
      this.t++;
      this.x += 15 * this.dir;
      if (this.t % 2 === 0) {
        WD.parts.push({
          x: this.x - 10 * this.dir, y: this.y - this.z + rnd(-3, 3), vx: -0.6 * this.dir, vy: 0, g: 0, life: 8,
          c: Math.random() < 0.5 ? 'rgba(179,142,219,0.8)' : 'rgba(240,240,255,0.7)', s: 4,
        });
      }
      for (const e of WD.ents) {
        if (e.team !== 'enemy' || e.dead || e.remove || !e.hittable || e.invul > 0) continue;
        const m = e.mul || 1;
        if (Math.abs(e.y - this.y) > 24 + (e.depth || 0)) continue;
        if (Math.abs(e.x - this.x) > (e.w != null ? e.w : 20) * m + 16) continue;
        const hh = e.hh != null ? e.hh : DEFAULT_HH;
        if (this.z < e.z - 12 || this.z > e.z + hh * m + 12) continue;
        e.takeHit({ dmg: 14, kb: 3.5, stun: 18, dir: this.dir, blade: true }, WD.player);
        this.remove = true;
        fxSpark(this.x, this.y - this.z, false);
        sfx('blade');
        setHitstop(2);
        return;
      }
      if (offScreen(this.x, 60)) this.remove = true;
    }
    draw() {
      ctx.fillStyle = 'rgba(0,0,0,.25)';
      ellipse(this.sx, this.y, 10, 3);
      ctx.fill();
      drawBlade(this.sx, this.y - this.z, 0.7 * this.t * this.dir, 1.6);
    }
  }

  // 12 x 7 art pixels at 2 px: outline, face, shading, the slot, a purple mark at (4, 1)
  const BLADE_ROWS = ['.oooooooooo.', 'offfppfffsso', 'offffffffsso', 'off......fso', 'offffffffsso', 'osssssssssso', '.oooooooooo.'];
  const BLADE_PAL = { o: '#1b1424', f: '#eef0f6', s: '#9aa1b4', p: '#b38edb' };
  const bladeImage = (() => {
    const c = document.createElement('canvas');
    c.width = 24;
    c.height = 14;
    const g = c.getContext('2d');
    BLADE_ROWS.forEach((row, y) => {
      for (let x = 0; x < row.length; x++) {
        const col = BLADE_PAL[row[x]];
        if (!col) continue;
        g.fillStyle = col;
        g.fillRect(x * 2, y * 2, 2, 2);
      }
    });
    return c;
  })();

  function drawBlade(x, y, rot, sc) {
    const s = sc || 1;
    ctx.save();
    ctx.translate(Math.round(x), Math.round(y));
    if (rot) ctx.rotate(rot);
    if (s !== 1) ctx.scale(s, s);
    ctx.drawImage(bladeImage, -12, -7);
    ctx.restore();
  }

  const ITEM_LIFE = 1500, ITEM_BLINK = 1350;

  class Item extends Actor {
    constructor(x, y, type) {
      super(x, y);
      this.team = 'item';
      this.hittable = false;
      this.type = type;
      this.vz = 4;
      this.bounce = true;
      this.state = 'lie';
    }
    update() {
      this.t++;
      if (this.bounce) {
        this.z += this.vz;
        this.vz -= 0.5;
        if (this.z <= 0) {
          this.z = 0;
          this.bounce = false;
        }
      }
      const p = WD.player;
      if (p && p.state !== 'dead' && Math.abs(p.x - this.x) < 40 && Math.abs(p.y - this.y) < 20 && p.z < 40) {
        this.remove = true;
        pickup(this.type, p);
        return;
      }
      if (this.t >= ITEM_LIFE) this.remove = true;
    }
    draw() {
      if (this.t > ITEM_BLINK && Math.floor(this.t / 8) % 2 === 1) return;
      drawItem(this.type, this.sx, this.y - this.z, this.t);
    }
  }

  function spawnItem(x, y, type) {
    const it = new Item(x, clampY(x, y), type);
    WD.ents.push(it);
    return it;
  }

  const ITEM_ART = {
    med: { rows: ['kkkkkkk', 'kwwkwwk', 'kwwkwwk', 'kkkkkkk', 'kwwkwwk', 'kwwkwwk', 'kkkkkkk'], w: '#e8e8e8', cross: true },
    bigmed: { rows: ['.kkkkkkk.', 'kwwwkwwwk', 'kwwwkwwwk', 'kwwwkwwwk', 'kkkkkkkkk', 'kwwwkwwwk', 'kwwwkwwwk', '.kkkkkkk.'], w: '#f4f4f4', cross: true },
    oneup: { rows: ['.kk.kk.', 'krrkrrk', 'krrrrrk', 'krrrrrk', '.krrrk.', '..krk..', '...k...'], w: '#fff', cross: false },
  };
  const ITEM_PX = 5;

  function drawItem(type, x, y, t) {
    const art = ITEM_ART[type];
    if (!art) return;
    const rows = art.rows;
    const cols = Math.max(...rows.map((r) => r.length));
    const pw = cols * ITEM_PX, ph = rows.length * ITEM_PX;
    ctx.fillStyle = 'rgba(0,0,0,.3)';
    ellipse(x, y + 2, pw / 2, 5);
    ctx.fill();
    const bob = 3 * Math.sin(0.12 * t);
    const top = Math.round(y - 6 - ph + bob);
    const left = Math.round(x - pw / 2);
    rows.forEach((row, r) => {
      const off = Math.floor((cols - row.length) / 2);
      for (let i = 0; i < row.length; i++) {
        const ch = row[i];
        let col = null;
        if (ch === 'k') {
          const inner = r > 0 && r < rows.length - 1 && i > 0 && i < row.length - 1;
          col = art.cross && inner ? '#e8414f' : '#000';
        } else if (ch === 'w') col = art.w;
        else if (ch === 'r') col = '#e8414f';
        if (!col) continue;
        ctx.fillStyle = col;
        ctx.fillRect(left + (off + i) * ITEM_PX, top + r * ITEM_PX, ITEM_PX, ITEM_PX);
      }
    });
    if (type === 'oneup' && has('PFont')) PFont.draw(ctx, '1UP', x, top - 18, 2, '#ffe070', 'center');
  }

  function pickup(type, p) {
    if (type === 'med') {
      p.hp = Math.min(p.maxHp, p.hp + 40);
      sfx('pickup');
      fxText(p.x, p.y - 240, '+40', '#7ee08a');
    } else if (type === 'bigmed') {
      p.hp = p.maxHp;
      sfx('pickup');
      fxText(p.x, p.y - 240, 'FULL HP', '#7ee08a');
    } else if (type === 'oneup') {
      G.lives += 1;
      sfx('oneup');
      fxText(p.x, p.y - 240, '1UP', '#ffe070');
    }
  }

  class Duck extends Actor {
    constructor(x, y, zone) {
      super(x, y);
      this.team = 'critter';
      this.hittable = false;
      this.zone = zone;
      this.flee = 0;
      this.pause = 0;
      this.ty = y;
      this.state = 'wander';
    }
    update() {
      this.t++;
      const p = WD.player;
      if (p && Math.abs(p.x - this.x) < 150 && Math.abs(p.y - this.y) < 40) {
        if (this.flee <= 0) sfx('quack');
        this.flee = 50;
        this.face = sign(this.x - p.x);
        this.pause = 0;
      }
      if (this.flee > 0) {
        this.flee--;
        this.vx = 2.6 * this.face;
      } else if (this.pause > 0) {
        this.pause--;
        this.vx = 0;
      } else {
        this.vx = 1.1 * this.face;
        this.y += (this.ty - this.y) * 0.05;
        if (Math.random() < 0.006) this.pause = rint(30, 90);
        if (Math.random() < 0.004) this.face = -this.face;
        if (Math.random() < 0.01) this.ty = rnd(yTop(this.x), yBot(this.x));
      }
      this.x += this.vx;
      if (this.x <= this.zone[0]) {
        this.x = this.zone[0];
        this.face = 1;
      }
      if (this.x >= this.zone[1]) {
        this.x = this.zone[1];
        this.face = -1;
      }
      this.y = clampY(this.x, this.y);
    }
    draw() {
      const pic = this.pause > 0 ? 'duck0' : 'duck' + (Math.floor(this.t / (this.flee > 0 ? 4 : 9)) % 3);
      spr(pic, this.sx, this.y, { flip: this.face < 0 });
    }
  }

  function spawnDucks(st) {
    for (const d of st.ducks || []) WD.ents.push(new Duck(d.x, clampY(d.x, d.y), d.zone));
  }

  function drawStars(x, y, t) {
    ctx.fillStyle = '#ffe070';
    for (let i = 0; i < 3; i++) {
      const a = 0.12 * t + 2.1 * i;
      const px = x + Math.cos(a) * 36, py = y + Math.sin(a) * 10;
      ctx.fillRect(px - 5, py - 1.5, 10, 3);
      ctx.fillRect(px - 1.5, py - 5, 3, 10);
    }
  }
  // ---- fight HUD and title backdrop ----
  let VIG = null;
  function buildVignette() {
    const c = document.createElement('canvas');
    c.width = W;
    c.height = H;
    const g = c.getContext('2d');
    const gr = g.createRadialGradient(480, 270, 540 * 0.38, 480, 270, 960 * 0.62);
    gr.addColorStop(0, 'rgba(0,0,0,0)');
    gr.addColorStop(0.7, 'rgba(40,0,4,0.28)');
    gr.addColorStop(1, 'rgba(30,0,2,0.62)');
    g.fillStyle = gr;
    g.fillRect(0, 0, W, H);
    VIG = c;
    return c;
  }

  const LOW_HP = 0.3;
  function drawVignette(p) {
    const v = VIG || buildVignette();
    ctx.drawImage(v, 0, 0);
    if (!p || !(p.hp > 0) || p.hp >= p.maxHp * LOW_HP || G.mode !== 'play') return;
    const beat = Math.pow(Math.max(0, Math.sin(G.t * 0.16)), 6);
    const a = (0.25 + 0.35 * beat) * (1 - (p.hp / (p.maxHp * LOW_HP)) * 0.5);
    ctx.save();
    ctx.globalAlpha = a;
    ctx.drawImage(v, 0, 0);
    ctx.globalCompositeOperation = 'lighter';
    ctx.globalAlpha = a * 0.5;
    ctx.fillStyle = '#600008';
    ctx.fillRect(0, 0, W, H);
    ctx.restore();
  }

  function bar(x, y, w, h, v, colour, back) {
    ctx.fillStyle = '#000';
    ctx.fillRect(x - 3, y - 3, w + 6, h + 6);
    ctx.fillStyle = back || '#5a0f18';
    ctx.fillRect(x, y, w, h);
    const fw = Math.round(w * clamp(v, 0, 1));
    if (fw > 0) {
      ctx.fillStyle = colour;
      ctx.fillRect(x, y, fw, h);
      ctx.fillStyle = 'rgba(255,255,255,0.35)';
      ctx.fillRect(x, y, fw, Math.min(3, h));
    }
  }

  const HUD_R = W - 12;
  let hudR = HUD_R, hudRT = -99;
  function hudRight() {
    if (G.t - hudRT < 30) return hudR;
    hudRT = G.t;
    hudR = HUD_R;
    try {
      const tl = $('touch');
      const pb = tl && tl.querySelector('.pause');
      if (tl && pb && tl.classList.contains('on') && !tl.classList.contains('edit') && getComputedStyle(pb).display !== 'none') {
        const b = pb.getBoundingClientRect(), c = cv.getBoundingClientRect();
        const s = c.width / W;
        if (s > 0 && b.width > 0 && b.top < c.top + 54 * s && b.bottom > c.top && b.right > c.left && b.left < c.right) {
          hudR = Math.min(HUD_R, Math.floor((b.left - c.left) / s) - 10);
        }
      }
    } catch (e) {
      // no page boxes to measure: the plain edge holds
    }
    return hudR;
  }

  const HEAD_ROWS = ['k.k.kk.k', 'kkkkkkkk', 'kgkkkgkk', 'kkwwwwkk', 'kwwwekwk', 'kwwwekwk', '.kwwwwk.', '..kcck..'];
  const HEAD_PAL = { k: '#16121c', g: '#5a5670', w: '#f4dede', e: '#000000' };
  const COLLAR = { green: '#3f9a55', black: '#55556a', red: '#c42a34', pink: '#e778aa', white: '#e8e8f2' };

  function drawLifeHead(p, x, y) {
    ctx.fillStyle = '#1d1530';
    ctx.fillRect(x, y, 18, 18);
    let collar = COLLAR[p && p.outfit] || '#e8414f';
    if (G.costume && G.costume.on && has('COSTUME') && typeof COSTUME.lifeColor === 'function') collar = COSTUME.lifeColor() || collar;
    HEAD_ROWS.forEach((row, r) => {
      for (let i = 0; i < 8; i++) {
        const ch = row[i];
        const col = ch === 'c' ? collar : HEAD_PAL[ch];
        if (!col) continue;
        ctx.fillStyle = col;
        ctx.fillRect(x + 1 + i * 2, y + 1 + r * 2, 2, 2);
      }
    });
    ctx.strokeStyle = '#3b2d5c';
    ctx.lineWidth = 1;
    ctx.strokeRect(x + 0.5, y + 0.5, 17, 17);
  }

  function txt(s, x, y, scale, col, align, shadowCol) {
    if (has('PFont')) PFont.draw(ctx, s, x, y, scale, col, align || 'left', shadowCol === undefined ? '#000' : shadowCol);
  }

  function renderHUD() {
    const p = WD.player;
    if (!p) return;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, W, 54);
    ctx.save();
    ctx.beginPath();
    ctx.rect(10, 4, 46, 46);
    ctx.clip();
    ctx.fillStyle = '#1d1530';
    ctx.fillRect(10, 4, 46, 46);
    spr(p.frame('idle'), 18, 109, { mul: 0.6 });
    ctx.restore();
    ctx.strokeStyle = '#3b2d5c';
    ctx.lineWidth = 3;
    ctx.strokeRect(9.5, 3.5, 47, 47);
    txt('KESTRUN', 68, 6, 2, '#fff');
    txt('CREDIT ' + G.credits, 164, 11, 1, G.credits > 0 ? '#9d93b8' : '#e8414f');
    drawLifeHead(p, 262, 3);
    txt('x' + G.lives, 285, 6, 2, '#ffe070');
    bar(68, 24, 252, 12, p.hp / p.maxHp, '#ffd23a');
    const full = p.sp >= 100;
    bar(68, 44, 252, 5, p.sp / 100, full && G.t & 8 ? '#e2c8ff' : '#9a62e0', '#1d1530');
    txt('SP', 332, 40, 1, full ? '#e2c8ff' : '#6d5a92');
    for (let i = 0; i < BLADE_MAX; i++) {
      ctx.save();
      ctx.globalAlpha = i < p.blades ? 1 : 0.22;
      drawBlade(356 + 12 * i, 44, -0.45, 0.72);
      ctx.restore();
    }
    if (p.blades < BLADE_MAX) {
      ctx.fillStyle = '#7b43b6';
      ctx.fillRect(348, 51, Math.round((60 * p.bladeT) / BLADE_REGEN), 2);
    }
    txt(String(Math.max(0, Math.floor(G.score))).padStart(7, '0'), 480, 8, 3, '#fff', 'center');
    const st = WD.stage;
    if (st) txt(st.label + ' - ' + st.name, 480, 38, 1, '#9d93b8', 'center');
    const le = WD.lastEnemy;
    if (le && WD.lastEnemyT > 0 && !le.boss) {
      const xr = hudRight();
      txt(le.name || '', xr, 6, 2, '#fff', 'right');
      bar(xr - 252, 26, 252, 14, Math.max(0, le.hp) / le.maxHp, '#e8414f', '#2a0c10');
    }
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 482, W, 58);
    const boss = WD.boss;
    if (boss && !boss.dead) {
      txt(boss.name || '', 480, 488, 2, '#e8414f', 'center');
      bar(180, 512, 600, 16, Math.max(0, boss.hp) / boss.maxHp, '#e8414f', '#2a0c10');
    } else if (WD.goT > 0 && !(WD.goT & 16)) {
      txt('GO >>', 936, 240, 5, '#ffe070', 'right');
    }
    const msg = WD.msg;
    if (msg && msg.t > 0) {
      const k = msg.t;
      ctx.save();
      ctx.globalAlpha = 0.25 * (0.5 + 0.5 * Math.sin(0.35 * k));
      ctx.fillStyle = '#a00010';
      ctx.fillRect(0, 54, W, 10);
      ctx.fillRect(0, 472, W, 10);
      ctx.restore();
      if (!(k & 8)) {
        const jx = rnd(-3, 3), jy = rnd(-2, 2);
        txt(msg.text, 484 + jx, 204 + jy, 6, '#200004', 'center');
        txt(msg.text, 480 + jx, 200 + jy, 6, '#ff2a3a', 'center');
      }
    }
    if (WD.clearT > CLEAR_TEXT_FROM && WD.clearT < CLEAR_SCREEN_AT) txt('STAGE CLEAR', 480, 210, 6, '#ffe070', 'center');
  }

  const TT = { x: 0, dir: 1 };
  const TITLE_BG = 'assets/bg_hospital.jpg';
  function renderTitle() {
    TT.x += 0.35 * TT.dir;
    if (TT.x > 2200 - W || TT.x < 0) TT.dir = -TT.dir;
    const cam = Math.round(TT.x);
    const bg = IMG[TITLE_BG];
    if (bg) ctx.drawImage(bg, cam, 0, W, H, 0, 0, W, H);
    call('ANIM', 'draw', 'hospital', TT.x, { bg });
    const st0 = stageList()[0];
    const lamps = (st0 && st0.lamps) || { spr: 'lamp_h', at: [] };
    const off = G.t % 420 > 400 && G.t & 2;
    for (const [x, y] of lamps.at) spr(off ? lamps.spr + '_off' : lamps.spr, x - cam, y);
    call('ANIM', 'draw', 'hospital', TT.x, { bg, front: true });
    ctx.fillStyle = 'rgba(0,0,0,0.45)';
    ctx.fillRect(0, 0, W, H);
    const pre = has('COSTUME') && typeof COSTUME.prefix === 'function' ? COSTUME.prefix('green') : 'hero_green_';
    spr(pre + 'idle', 210, 448);
    spr('shadow_idle', 760, 448, { flip: true, alpha: 0.85 });
    const y = 96 + 4 * Math.sin(0.04 * G.t);
    txt('VOQ', 490, y + 12, 16, '#2a1550', 'center', null);
    txt('VOQ', 485, y + 6, 16, '#7b43b6', 'center', null);
    txt('VOQ', 480, y, 16, '#f2eefc', 'center', null);
    txt('THE GAME', 480, y + 128, 3, '#b38edb', 'center');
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
    startStage,
    renderTitle,
    shadow,
    drawBlade,
    bladeImage,
    drawItem,
    drawStars,
    bar,
    hudRight,
    drawVignette,
    newGame,
    nextStage,
    retryStage,
    continueStage,
    hpBonus,
    dbg: { step, render, eyeGlow, effCanvas, spawnEnemy, yTop, yBot, clampY, addScore, boxHits, loseLife, beginClear, spawnItem, renderHUD, PATK, COMBO, Player, Zombie, Shade, Soldier, Orb, Bullet, PBlade, Item, Duck, INTRO },
  };

  window.G = G;
  window.WD = WD;
  window.GAME = GAME;

  boot().catch(report);
})();
