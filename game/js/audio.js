// Sound: one streamed music track through a single audio element, and every effect synthesized
// on the spot from enveloped tones and filtered noise. Nothing makes a sound before a gesture.
(function () {
  'use strict';

  const STORE = 'voq_audio';
  const DEFAULT_TRACK = 'music.mp3';
  const MUSIC_DIR = 'assets/';
  const MIN_TONE_HZ = 20;
  const ENV_FLOOR = 0.001;      // exponential envelopes cannot reach 0
  const TAIL = 0.02;            // nodes stop this long after their envelope ends
  const NOISE_OFFSET = 0.5;     // random read offset into the noise buffer, so repeats differ
  const RAIN_HP = 900, RAIN_LP = 6500, RAIN_GAIN = 0.16, RAIN_STEP = 0.002, RAIN_GLIDE = 0.25;

  // Layers: ['t', f0, f1, dur, wave, gain, delay] and ['n', dur, gain, filter, f0, f1, q, delay];
  // f1 of a tone equal to f0 keeps the pitch, f1 0 of a noise keeps the filter fixed.
  const T = (f0, f1, dur, wave, vol, delay) => ['t', f0, f1, dur, wave, vol, delay || 0];
  const N = (dur, vol, ft, f0, f1, q, delay) => ['n', dur, vol, ft, f0, f1, q, delay || 0];
  const seq = (notes, dur, wave, vol, step) => notes.map((f, i) => T(f, f, dur, wave, vol, step * i));
  const SQ = 'square', SAW = 'sawtooth', TRI = 'triangle', SIN = 'sine';
  const BP = 'bandpass', HP = 'highpass', LP = 'lowpass';

  const FX = {
    zap: [T(1100, 320, 0.13, SQ, 0.12), T(1700, 600, 0.10, SAW, 0.06)],
    burst: [N(0.32, 0.32, BP, 2400, 380, 1.5), T(260, 70, 0.30, SIN, 0.35)],
    slash: [N(0.20, 0.35, HP, 2200, 6000, 0.8), T(500, 1300, 0.12, TRI, 0.10)],
    hit: [N(0.09, 0.42, BP, 1300, 500, 1.2), T(150, 55, 0.09, SQ, 0.16)],
    heavy: [N(0.18, 0.50, LP, 1400, 300, 0.7), T(110, 38, 0.20, SIN, 0.50)],
    jump: [T(280, 620, 0.11, SQ, 0.07)],
    land: [N(0.07, 0.22, LP, 500, 0, 0.7)],
    hurt: [T(420, 140, 0.22, SQ, 0.16), N(0.15, 0.30, BP, 900, 300, 1)],
    die: [T(300, 50, 0.60, SAW, 0.18), N(0.50, 0.25, LP, 900, 120, 0.8)],
    edie: [T(330, 60, 0.32, SQ, 0.10), N(0.25, 0.20, BP, 700, 200, 1)],
    shoot: [N(0.13, 0.45, BP, 3200, 900, 0.9), T(160, 45, 0.12, SQ, 0.18)],
    orb: [T(260, 620, 0.28, SIN, 0.18), T(390, 900, 0.28, TRI, 0.06, 0.03)],
    pickup: [T(660, 660, 0.07, TRI, 0.20), T(880, 880, 0.07, TRI, 0.20, 0.07), T(1320, 1320, 0.12, TRI, 0.20, 0.14)],
    oneup: seq([523, 659, 784, 1047, 1319], 0.09, SQ, 0.12, 0.08),
    select: [T(880, 880, 0.05, SQ, 0.10)],
    confirm: [T(660, 990, 0.10, SQ, 0.12)],
    go: [T(520, 520, 0.09, SQ, 0.13), T(780, 780, 0.12, SQ, 0.13, 0.12)],
    roar: [T(140, 50, 0.90, SAW, 0.26), N(0.90, 0.35, LP, 700, 120, 0.6)],
    boom: [N(0.60, 0.55, LP, 900, 80, 0.7), T(90, 28, 0.50, SIN, 0.50)],
    pop: [N(0.08, 0.40, HP, 1800, 0, 0.7), T(900, 300, 0.06, SQ, 0.10)],
    tele: [T(1400, 200, 0.25, SIN, 0.12), T(700, 100, 0.25, TRI, 0.08)],
    quack: [T(700, 500, 0.08, SAW, 0.08), T(650, 450, 0.08, SAW, 0.08, 0.10)],
    clear: seq([392, 523, 659, 784, 659, 784, 1047], 0.14, SQ, 0.12, 0.12),
    fire: [N(0.40, 0.30, BP, 600, 1800, 0.8)],
    throw: [N(0.12, 0.30, HP, 2600, 7000, 0.7), T(900, 1500, 0.08, TRI, 0.06)],
    blade: [T(2400, 1800, 0.09, SQ, 0.07), N(0.07, 0.30, HP, 3500, 0, 1)],
    duck: [N(0.06, 0.18, LP, 700, 300, 0.7)],
    buzz: [T(118, 118, 0.16, SAW, 0.05), T(236, 236, 0.12, SQ, 0.025, 0.02)],
    spark: [N(0.05, 0.35, HP, 4000, 0, 0.9), N(0.04, 0.25, HP, 5000, 0, 0.9, 0.06), T(3000, 1200, 0.04, SQ, 0.05, 0.03)],
    glass: [N(0.35, 0.40, HP, 3000, 8000, 0.9)].concat(
      [3100, 4200, 2600, 5000].map((f, i) => T(f, f * 0.9, 0.12, TRI, 0.06, 0.03 + 0.04 * i))),
    thunder: [N(1.60, 0.60, LP, 420, 60, 0.7), N(0.50, 0.35, LP, 1400, 200, 0.6, 0.05)],
    coin: [T(988, 988, 0.05, SQ, 0.09), T(1319, 1319, 0.12, SQ, 0.09, 0.05)],
    shield: [T(440, 880, 0.20, TRI, 0.15), T(660, 1320, 0.20, SIN, 0.10, 0.05)],
    unlock: seq([523, 659, 784, 1047, 784, 1047, 1319, 1568], 0.12, SQ, 0.11, 0.09),
  };

  const SND = {
    ctx: null, out: null, noiseBuf: null, music: null,
    musicVol: 0.7, sfxVol: 0.8, musicOn: true, wantMusic: false, musicGain: null,
    track: DEFAULT_TRACK, pos: {}, rainNode: null, rainGain: null, rainLvl: 0,
  };

  function unit(v) { return typeof v === 'number' && Number.isFinite(v) && v >= 0 && v <= 1; }
  function clamp01(v) { v = Number(v); return Number.isFinite(v) ? Math.min(1, Math.max(0, v)) : 0; }
  function quiet(p) { if (p && typeof p.catch === 'function') p.catch(() => {}); }

  function startMusic() {
    const m = SND.music;
    if (!m) return;
    try { quiet(m.play()); } catch (e) { /* no gesture yet: the next one tries again */ }
  }
  function pauseEl() {
    const m = SND.music;
    if (!m) return;
    try { m.pause(); } catch (e) { /* nothing to pause */ }
  }

  function save() {
    try {
      window.localStorage.setItem(STORE, JSON.stringify({ m: SND.musicVol, s: SND.sfxVol, on: SND.musicOn }));
    } catch (e) { /* settings stay for this session */ }
  }

  function applyMusicVol() {
    const m = SND.music;
    if (!m) return;
    const v = SND.musicOn ? SND.musicVol : 0;
    if (SND.musicGain) {
      try { m.volume = 1; } catch (e) { /* fixed-volume platforms */ }
      SND.musicGain.gain.value = v;
    } else {
      try { m.volume = v; } catch (e) { /* fixed-volume platforms: muting below still works */ }
    }
    m.muted = v === 0;
  }

  // opts.musicLater: the boot wants the title's pictures first, so the track waits for loadMusic
  // (or for the first play) before it starts coming in.
  function init(opts) {
    try {
      const o = JSON.parse(window.localStorage.getItem(STORE));
      if (o && typeof o === 'object') {
        if (unit(o.m)) SND.musicVol = o.m;
        if (unit(o.s)) SND.sfxVol = o.s;
        if (typeof o.on === 'boolean') SND.musicOn = o.on;
      }
    } catch (e) { /* defaults hold */ }
    if (!SND.music) {
      const m = document.createElement('audio');
      m.loop = true;
      m.preload = opts && opts.musicLater ? 'none' : 'auto';
      m.src = MUSIC_DIR + SND.track;
      SND.music = m;
      routeMusic();
    }
    applyMusicVol();
    if (SND.wantMusic && !pausedScreen()) startMusic();
  }

  // Over HTTP the element plays through a gain node: some platforms ignore the element's volume.
  // The element may come after the context (the boot makes it once the title is up).
  function routeMusic() {
    const ctx = SND.ctx;
    const proto = window.location && window.location.protocol;
    if (!ctx || !SND.music || SND.musicGain || (proto !== 'http:' && proto !== 'https:')) return;
    try {
      const g = ctx.createGain();
      const src = ctx.createMediaElementSource(SND.music);
      src.connect(g);
      g.connect(ctx.destination);
      SND.musicGain = g;
    } catch (e) {
      SND.musicGain = null;
    }
  }

  function pausedScreen() {
    const G = window.G;
    return !!G && (G.mode === 'paused' || G.mode === 'runmenu');
  }

  function unlock() {
    if (!SND.ctx) {
      const AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      let ctx;
      try { ctx = new AC(); } catch (e) { return; }
      SND.ctx = ctx;
      const out = ctx.createGain();
      out.gain.value = SND.sfxVol;
      out.connect(ctx.destination);
      SND.out = out;
      const buf = ctx.createBuffer(1, ctx.sampleRate, ctx.sampleRate);
      const d = buf.getChannelData(0);
      for (let i = 0; i < d.length; i++) d[i] = Math.random() * 2 - 1;
      SND.noiseBuf = buf;
      routeMusic();
      applyMusicVol();
    }
    const ctx = SND.ctx;
    if (ctx.state === 'suspended') {
      try { quiet(ctx.resume()); } catch (e) { /* the next gesture tries again */ }
    }
    if (SND.wantMusic && SND.music && SND.music.paused && !pausedScreen()) startMusic();
  }

  function tone(f0, f1, dur, type, vol, delay) {
    const ctx = SND.ctx;
    if (!ctx) return;
    if (f1 === undefined || f1 === null) f1 = f0;
    type = type || 'square';
    vol = vol === undefined ? 0.25 : vol;
    const t = ctx.currentTime + (delay || 0);
    const o = ctx.createOscillator();
    o.type = type;
    o.frequency.setValueAtTime(f0, t);
    if (f1 !== f0) o.frequency.exponentialRampToValueAtTime(Math.max(MIN_TONE_HZ, f1), t + dur);
    const g = ctx.createGain();
    g.gain.setValueAtTime(vol, t);
    g.gain.exponentialRampToValueAtTime(ENV_FLOOR, t + dur);
    o.connect(g);
    g.connect(SND.out);
    o.start(t);
    o.stop(t + dur + TAIL);
  }

  function noise(dur, vol, ftype, f0, f1, q, delay) {
    const ctx = SND.ctx;
    if (!ctx) return;
    vol = vol === undefined ? 0.3 : vol;
    ftype = ftype || 'bandpass';
    f0 = f0 === undefined ? 1200 : f0;
    q = q === undefined ? 1 : q;
    const t = ctx.currentTime + (delay || 0);
    const src = ctx.createBufferSource();
    src.buffer = SND.noiseBuf;
    const f = ctx.createBiquadFilter();
    f.type = ftype;
    f.frequency.setValueAtTime(f0, t);
    f.Q.value = q;
    if (f1) f.frequency.exponentialRampToValueAtTime(f1, t + dur);
    const g = ctx.createGain();
    g.gain.setValueAtTime(vol, t);
    g.gain.exponentialRampToValueAtTime(ENV_FLOOR, t + dur);
    src.connect(f);
    f.connect(g);
    g.connect(SND.out);
    src.start(t, Math.random() * NOISE_OFFSET);
    src.stop(t + dur + TAIL);
  }

  function play(name) {
    if (!SND.ctx) return;
    const layers = Object.prototype.hasOwnProperty.call(FX, name) ? FX[name] : null;
    if (!layers) return;
    try {
      for (const l of layers) {
        if (l[0] === 't') tone(l[1], l[2], l[3], l[4], l[5], l[6]);
        else noise(l[1], l[2], l[3], l[4], l[5], l[6], l[7]);
      }
    } catch (e) { /* a refused node only loses this effect */ }
  }

  function setTrack(name, fromStart) {
    name = name || DEFAULT_TRACK;
    if (name === SND.track) return false;
    const m = SND.music;
    let at;
    try { at = Number(m && m.currentTime) || 0; } catch (e) { at = 0; }
    SND.pos[SND.track] = at;
    SND.track = name;
    const start = fromStart ? 0 : SND.pos[name] || 0;
    if (!m) return true;
    m.src = MUSIC_DIR + name;
    if (start > 0) {
      const seek = () => {
        m.removeEventListener('loadedmetadata', seek);
        if (SND.track !== name) return;
        try { m.currentTime = start; } catch (e) { /* plays from where the element put it */ }
      };
      m.addEventListener('loadedmetadata', seek);
    }
    return true;
  }

  function ensureMusic(name, fromStart) {
    setTrack(name, fromStart);
    SND.wantMusic = true;
    applyMusicVol();
    if (SND.music && SND.music.paused) startMusic();
  }

  function loadMusic() {
    if (SND.music && SND.music.preload === 'none') SND.music.preload = 'auto';
  }

  function stopMusic() { SND.wantMusic = false; pauseEl(); }
  function pauseMusic() { pauseEl(); }
  function resumeMusic() { if (SND.wantMusic) startMusic(); }

  function setMusicVol(v) { SND.musicVol = clamp01(v); applyMusicVol(); save(); }
  function setMusicOn(on) { SND.musicOn = !!on; applyMusicVol(); save(); }
  function setSfxVol(v) {
    SND.sfxVol = clamp01(v);
    if (SND.out) SND.out.gain.value = SND.sfxVol;
    save();
  }

  function buildRain(ctx) {
    const src = ctx.createBufferSource();
    src.buffer = SND.noiseBuf;
    src.loop = true;
    const hp = ctx.createBiquadFilter();
    hp.type = 'highpass';
    hp.frequency.value = RAIN_HP;
    const lp = ctx.createBiquadFilter();
    lp.type = 'lowpass';
    lp.frequency.value = RAIN_LP;
    const g = ctx.createGain();
    g.gain.value = 0;
    src.connect(hp);
    hp.connect(lp);
    lp.connect(g);
    g.connect(SND.out);
    src.start();
    SND.rainNode = src;
    SND.rainGain = g;
  }

  // Called every step; the chain is built once and only left silent at level 0.
  function setRain(k) {
    const ctx = SND.ctx;
    if (!ctx) return;
    k = Number(k) || 0;
    if (k > 0 && !SND.rainGain) {
      try { buildRain(ctx); } catch (e) { return; }
    }
    if (!SND.rainGain) return;
    const lvl = RAIN_GAIN * k;
    if (Math.abs(lvl - SND.rainLvl) > RAIN_STEP) {
      SND.rainLvl = lvl;
      SND.rainGain.gain.setTargetAtTime(lvl, ctx.currentTime, RAIN_GLIDE);
    }
  }

  Object.assign(SND, {
    init, loadMusic, unlock, play, tone, noise, ensureMusic, setTrack, stopMusic, pauseMusic, resumeMusic,
    setMusicVol, setSfxVol, setMusicOn, setRain, applyMusicVol, save, FX,
  });
  window.SND = SND;
})();
