'use strict';
// Sound: nothing before the first gesture, every effect's exact layers on the audio clock,
// the music element's tracks, volumes and route, the rain, and the stored settings.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');
const { makeWebAudio, describeSources } = require('./fakes/webaudio');

// The page's audio element: plays unless refused (no gesture yet), may refuse volume changes.
function audioElement(el, state) {
  Object.assign(el, { paused: true, currentTime: 0, plays: 0, seeks: [] });
  let vol = 1;
  Object.defineProperty(el, 'volume', {
    get: () => vol,
    set: (v) => { if (state.fixedVolume) throw new Error('NotSupportedError'); vol = v; },
  });
  let src = '';
  Object.defineProperty(el, 'src', { get: () => src, set: (v) => { src = String(v); el.currentTime = 0; } });
  el.play = () => {
    el.plays++;
    if (state.refuse) return Promise.reject(new Error('NotAllowedError'));
    el.paused = false;
    return Promise.resolve();
  };
  el.pause = () => { el.paused = true; };
  const ct = Object.getOwnPropertyDescriptor(el, 'currentTime');
  let t = ct.value;
  Object.defineProperty(el, 'currentTime', {
    get: () => t,
    set: (v) => { if (state.seekFails && v > 0) throw new Error('seek refused'); t = v; el.seeks.push(v); },
  });
}

function soundPage({ webAudio = {}, noWebAudio = false, element = {}, ...opts } = {}) {
  const wa = makeWebAudio(webAudio);
  const globals = noWebAudio ? {} : { AudioContext: wa.AudioContext };
  const page = loadPage({ scripts: ['js/audio.js'], globals, ...opts });
  const state = { ...element };
  const made = page.doc.onCreate;
  page.doc.onCreate = (el) => { made(el); if (el.localName === 'audio') audioElement(el, state); };
  const SND = page.win.SND;
  SND.init();
  return { page, SND, wa, state, music: SND.music, ctx: () => wa.contexts[0] };
}

test('nothing sounds or is made before the first gesture', () => {
  const { SND, wa } = soundPage();
  SND.play('zap');
  SND.setRain(1);
  SND.tone(440, 440, 0.1);
  SND.noise(0.1);
  SND.setSfxVol(0.5);
  assert.equal(wa.contexts.length, 0);
  assert.equal(SND.ctx, null);
});

test('unlock builds the context, the effects bus, the noise buffer and, over HTTP, the music route', () => {
  const { SND, ctx, music } = soundPage({ storage: { voq_audio: '{"m":0.4,"s":0.6,"on":true}' } });
  SND.unlock();
  const c = ctx();
  assert.equal(SND.ctx, c);
  assert.equal(c.resumes, 1, 'a suspended context is resumed');
  assert.equal(SND.out.gain.value, 0.6);
  assert.deepEqual(SND.out.outs, [c.destination]);
  const buf = SND.noiseBuf;
  assert.deepEqual([buf.numberOfChannels, buf.length, buf.sampleRate], [1, c.sampleRate, c.sampleRate]);
  const d = buf.getChannelData(0);
  assert.ok(d.every((v) => v >= -1 && v < 1));
  assert.ok(new Set(d.slice(0, 100)).size > 90, 'white noise, not silence');
  const media = c.nodes.find((n) => n.kind === 'media');
  assert.equal(media.mediaElement, music);
  assert.deepEqual(media.outs, [SND.musicGain]);
  assert.deepEqual(SND.musicGain.outs, [c.destination]);
  assert.equal(SND.musicGain.gain.value, 0.4);
  assert.equal(music.volume, 1);

  const nodes = c.nodes.length;
  SND.unlock();
  assert.equal(c.nodes.length, nodes, 'later gestures build nothing');
  assert.equal(c.resumes, 1, 'a running context is left alone');
});

test('without HTTP, or when the route fails, the element carries the music volume itself', () => {
  for (const opts of [{ url: 'file:///game/index.html' }, { webAudio: { failRoute: true } }]) {
    const { SND, music } = soundPage(opts);
    SND.unlock();
    assert.equal(SND.musicGain, null);
    assert.equal(music.volume, 0.7);
    SND.setMusicVol(0.3);
    assert.equal(music.volume, 0.3);
  }
});

test('no Web Audio on the platform: effects and rain are silent, music still plays', () => {
  const { SND, music } = soundPage({ noWebAudio: true });
  assert.doesNotThrow(() => { SND.unlock(); SND.play('boom'); SND.setRain(1); });
  assert.equal(SND.ctx, null);
  SND.ensureMusic();
  assert.equal(music.paused, false);
});

// Each effect's layers: ['t', f0, f1, dur, wave, gain, delay] or ['n', dur, gain, filter, f0, f1, Q, delay].
const t = (f0, f1, dur, wave, vol, delay = 0) => ['t', f0, f1, dur, wave, vol, delay];
const n = (dur, vol, filter, f0, f1, q, delay = 0) => ['n', dur, vol, filter, f0, f1, q, delay];
const notes = (fs, dur, vol, step) => fs.map((f, i) => t(f, f, dur, 'square', vol, step * i));
const EFFECTS = {
  zap: [t(1100, 320, 0.13, 'square', 0.12), t(1700, 600, 0.10, 'sawtooth', 0.06)],
  burst: [n(0.32, 0.32, 'bandpass', 2400, 380, 1.5), t(260, 70, 0.30, 'sine', 0.35)],
  slash: [n(0.20, 0.35, 'highpass', 2200, 6000, 0.8), t(500, 1300, 0.12, 'triangle', 0.10)],
  hit: [n(0.09, 0.42, 'bandpass', 1300, 500, 1.2), t(150, 55, 0.09, 'square', 0.16)],
  heavy: [n(0.18, 0.50, 'lowpass', 1400, 300, 0.7), t(110, 38, 0.20, 'sine', 0.50)],
  jump: [t(280, 620, 0.11, 'square', 0.07)],
  land: [n(0.07, 0.22, 'lowpass', 500, null, 0.7)],
  hurt: [t(420, 140, 0.22, 'square', 0.16), n(0.15, 0.30, 'bandpass', 900, 300, 1)],
  die: [t(300, 50, 0.60, 'sawtooth', 0.18), n(0.50, 0.25, 'lowpass', 900, 120, 0.8)],
  edie: [t(330, 60, 0.32, 'square', 0.10), n(0.25, 0.20, 'bandpass', 700, 200, 1)],
  shoot: [n(0.13, 0.45, 'bandpass', 3200, 900, 0.9), t(160, 45, 0.12, 'square', 0.18)],
  orb: [t(260, 620, 0.28, 'sine', 0.18), t(390, 900, 0.28, 'triangle', 0.06, 0.03)],
  pickup: [t(660, 660, 0.07, 'triangle', 0.20), t(880, 880, 0.07, 'triangle', 0.20, 0.07), t(1320, 1320, 0.12, 'triangle', 0.20, 0.14)],
  oneup: notes([523, 659, 784, 1047, 1319], 0.09, 0.12, 0.08),
  select: [t(880, 880, 0.05, 'square', 0.10)],
  confirm: [t(660, 990, 0.10, 'square', 0.12)],
  go: [t(520, 520, 0.09, 'square', 0.13), t(780, 780, 0.12, 'square', 0.13, 0.12)],
  roar: [t(140, 50, 0.90, 'sawtooth', 0.26), n(0.90, 0.35, 'lowpass', 700, 120, 0.6)],
  boom: [n(0.60, 0.55, 'lowpass', 900, 80, 0.7), t(90, 28, 0.50, 'sine', 0.50)],
  pop: [n(0.08, 0.40, 'highpass', 1800, null, 0.7), t(900, 300, 0.06, 'square', 0.10)],
  tele: [t(1400, 200, 0.25, 'sine', 0.12), t(700, 100, 0.25, 'triangle', 0.08)],
  quack: [t(700, 500, 0.08, 'sawtooth', 0.08), t(650, 450, 0.08, 'sawtooth', 0.08, 0.10)],
  clear: notes([392, 523, 659, 784, 659, 784, 1047], 0.14, 0.12, 0.12),
  fire: [n(0.40, 0.30, 'bandpass', 600, 1800, 0.8)],
  throw: [n(0.12, 0.30, 'highpass', 2600, 7000, 0.7), t(900, 1500, 0.08, 'triangle', 0.06)],
  blade: [t(2400, 1800, 0.09, 'square', 0.07), n(0.07, 0.30, 'highpass', 3500, null, 1)],
  duck: [n(0.06, 0.18, 'lowpass', 700, 300, 0.7)],
  buzz: [t(118, 118, 0.16, 'sawtooth', 0.05), t(236, 236, 0.12, 'square', 0.025, 0.02)],
  spark: [n(0.05, 0.35, 'highpass', 4000, null, 0.9), n(0.04, 0.25, 'highpass', 5000, null, 0.9, 0.06), t(3000, 1200, 0.04, 'square', 0.05, 0.03)],
  glass: [n(0.35, 0.40, 'highpass', 3000, 8000, 0.9), t(3100, 2790, 0.12, 'triangle', 0.06, 0.03), t(4200, 3780, 0.12, 'triangle', 0.06, 0.07),
    t(2600, 2340, 0.12, 'triangle', 0.06, 0.11), t(5000, 4500, 0.12, 'triangle', 0.06, 0.15)],
  thunder: [n(1.60, 0.60, 'lowpass', 420, 60, 0.7), n(0.50, 0.35, 'lowpass', 1400, 200, 0.6, 0.05)],
  coin: [t(988, 988, 0.05, 'square', 0.09), t(1319, 1319, 0.12, 'square', 0.09, 0.05)],
  shield: [t(440, 880, 0.20, 'triangle', 0.15), t(660, 1320, 0.20, 'sine', 0.10, 0.05)],
  unlock: notes([523, 659, 784, 1047, 784, 1047, 1319, 1568], 0.12, 0.11, 0.09),
};

const near = (a, b) => Math.abs(a - b) < 1e-9;
function assertCalls(got, want, what) {
  assert.equal(got.length, want.length, `${what}: ${JSON.stringify(got)}`);
  want.forEach((w, i) => {
    assert.equal(got[i][0], w[0], what);
    for (let k = 1; k < w.length; k++) assert.ok(near(got[i][k], w[k]), `${what}: ${JSON.stringify(got[i])} is not ${JSON.stringify(w)}`);
  });
}

test('every effect schedules exactly its layers on the audio clock', () => {
  const { SND, ctx } = soundPage({ random: () => 0.5 });
  SND.unlock();
  const c = ctx();
  const now = 12.5;
  c.currentTime = now;
  for (const [name, layers] of Object.entries(EFFECTS)) {
    const from = c.nodes.length;
    SND.play(name);
    const got = describeSources(c, from);
    assert.equal(got.length, layers.length, `${name}: layer count`);
    layers.forEach((l, i) => {
      const g = got[i];
      const what = `${name} layer ${i}`;
      if (l[0] === 't') {
        const [, f0, f1, dur, wave, vol, delay] = l;
        const at = now + delay;
        assert.equal(g.kind, 'tone', what);
        assert.equal(g.wave, wave, what);
        assertCalls(g.freq, f1 === f0 ? [['set', f0, at]] : [['set', f0, at], ['exp', Math.max(20, f1), at + dur]], `${what} pitch`);
        assertCalls(g.gain, [['set', vol, at], ['exp', 0.001, at + dur]], `${what} envelope`);
        assert.deepEqual(g.path.map((p) => p.kind), ['gain', 'gain', 'destination'], `${what} through the effects bus`);
        assert.equal(g.path[1], SND.out);
        assert.ok(near(g.start.t, at) && near(g.stop, at + dur + 0.02), `${what} start/stop`);
      } else {
        const [, dur, vol, filter, f0, f1, q, delay] = l;
        const at = now + delay;
        assert.equal(g.kind, 'noise', what);
        assert.equal(g.src.buffer, SND.noiseBuf, what);
        assert.equal(g.filter.type, filter, what);
        assert.ok(near(g.filter.q, q), `${what} Q`);
        assertCalls(g.filter.freq, f1 ? [['set', f0, at], ['exp', f1, at + dur]] : [['set', f0, at]], `${what} filter`);
        assertCalls(g.gain, [['set', vol, at], ['exp', 0.001, at + dur]], `${what} envelope`);
        assert.deepEqual(g.path.map((p) => p.kind), ['biquad', 'gain', 'gain', 'destination'], what);
        assert.equal(g.path[2], SND.out);
        assert.ok(near(g.start.t, at) && near(g.start.offset, 0.25) && near(g.stop, at + dur + 0.02), `${what} start/stop`);
      }
    });
  }
  const from = c.nodes.length;
  SND.play('nothing');
  SND.play('constructor');
  assert.equal(c.nodes.length, from, 'unknown names play nothing');
});

test('tones raise end frequencies below 20 Hz; noise reads from a random offset under half a second', () => {
  let r = 0.999;
  const { SND, ctx } = soundPage({ random: () => r });
  SND.unlock();
  const c = ctx();
  SND.tone(200, 5, 0.3, 'sine', 0.2, 0.1);
  const [tone] = describeSources(c, c.nodes.length - 2);
  assertCalls(tone.freq, [['set', 200, 0.1], ['exp', 20, 0.4]], 'raised to 20 Hz');
  SND.noise(0.2);
  const [nz] = describeSources(c, c.nodes.length - 3);
  assert.ok(nz.start.offset < 0.5 && nz.start.offset > 0.49);
  assert.equal(nz.filter.type, 'bandpass');
  assertCalls(nz.filter.freq, [['set', 1200, 0]], 'default filter, fixed');
  assertCalls(nz.gain, [['set', 0.3, 0], ['exp', 0.001, 0.2]], 'default gain');
  r = 0;
  SND.tone(300, undefined, 0.1);
  const [steady] = describeSources(c, c.nodes.length - 2);
  assert.equal(steady.wave, 'square');
  assertCalls(steady.freq, [['set', 300, 0]], 'one frequency: steady');
  assertCalls(steady.gain, [['set', 0.25, 0], ['exp', 0.001, 0.1]], 'default gain');
});

test('effects volume reaches the bus, so sounding effects and the rain follow it', () => {
  const { page, SND } = soundPage();
  SND.unlock();
  SND.setSfxVol(0.25);
  assert.equal(SND.out.gain.value, 0.25);
  assert.deepEqual(JSON.parse(page.local.dump().voq_audio), { m: 0.7, s: 0.25, on: true });
});

test('rain: nothing built at level 0, one chain built once, gain glides only on real changes', () => {
  const { SND, ctx } = soundPage();
  SND.unlock();
  const c = ctx();
  const base = c.nodes.length;
  SND.setRain(0);
  assert.equal(c.nodes.length, base, 'setRain(0) before the chain builds nothing');
  c.currentTime = 2;
  SND.setRain(1);
  const chain = c.nodes.slice(base);
  assert.deepEqual(chain.map((x) => x.kind), ['buffer', 'biquad', 'biquad', 'gain']);
  const [src, hp, lp, g] = chain;
  assert.deepEqual([src.buffer === SND.noiseBuf, src.loop, !!src.started], [true, true, true]);
  assert.deepEqual([hp.type, hp.frequency.value, lp.type, lp.frequency.value], ['highpass', 900, 'lowpass', 6500]);
  assert.deepEqual([src.outs[0], hp.outs[0], lp.outs[0], g.outs[0]], [hp, lp, g, SND.out]);
  assertCalls(g.gain.calls, [['target', 0.16, 2, 0.25]], 'glide to 0.16');
  assert.equal(g.gain.value, 0, 'starts silent');

  const steps = [[1, 1], [0.99, 1], [0.988, 1], [0.98, 2], [0, 3], [0, 3], [0.01, 3], [0.02, 4]];
  for (const [k, calls] of steps) {
    SND.setRain(k);
    assert.equal(g.gain.calls.length, calls, `setRain(${k})`);
  }
  assert.ok(near(g.gain.calls[3][1], 0.0032));
  assert.equal(c.nodes.length, base + 4, 'the chain is never rebuilt');
});

test('tracks: the same one asked twice changes nothing; positions are remembered per track', () => {
  const { page, SND, music } = soundPage();
  assert.match(music.src, /assets\/music\.mp3$/);
  assert.deepEqual([music.loop, music.preload, music.paused], [true, 'auto', true]);
  SND.ensureMusic();
  music.currentTime = 40;
  assert.equal(SND.setTrack('music.mp3', true), false, 'already loaded, even from the top');
  assert.equal(music.currentTime, 40);

  SND.ensureMusic('music_2.mp3', true);
  assert.equal(SND.track, 'music_2.mp3');
  assert.match(music.src, /assets\/music_2\.mp3$/);
  assert.equal(SND.pos['music.mp3'], 40);
  music.currentTime = 15;
  music.seeks.length = 0;
  SND.ensureMusic();
  assert.equal(music.currentTime, 0, 'the seek waits for the metadata');
  page.fire(music, 'loadedmetadata');
  assert.equal(music.currentTime, 40, 'the menu track resumes where it was left');
  page.fire(music, 'loadedmetadata');
  assert.deepEqual(music.seeks.filter((s) => s > 0), [40], 'seeks once');

  music.currentTime = 55;
  SND.ensureMusic('music_2.mp3', true);
  page.fire(music, 'loadedmetadata');
  assert.equal(music.currentTime, 0, 'a stage start plays its track from the top');
  SND.ensureMusic();
  page.fire(music, 'loadedmetadata');
  assert.equal(music.currentTime, 55);
  SND.setTrack('music_3.mp3', false);
  assert.equal(music.currentTime, 0, 'a track never played starts at 0');
});

test('a pending seek is dropped when the track changes again; a failed seek is ignored', () => {
  const { page, SND, music, state } = soundPage();
  SND.ensureMusic('music_1.mp3', true);
  music.currentTime = 30;
  SND.ensureMusic();
  music.currentTime = 20;
  SND.ensureMusic('music_1.mp3'); // remembered 30, pending
  SND.ensureMusic('music_4.mp3', true);
  page.fire(music, 'loadedmetadata');
  assert.equal(music.currentTime, 0);
  state.seekFails = true;
  SND.ensureMusic('music_1.mp3');
  assert.doesNotThrow(() => page.fire(music, 'loadedmetadata'));
});

test('music volume 0 or the switch off mutes; switching on restores the stored volume', () => {
  for (const routed of [true, false]) {
    const { page, SND, music } = soundPage(routed ? {} : { url: 'file:///x/index.html' });
    SND.unlock();
    const level = () => (routed ? SND.musicGain.gain.value : music.volume);
    SND.setMusicVol(0);
    assert.deepEqual([music.muted, level()], [true, 0]);
    SND.setMusicVol(0.5);
    assert.deepEqual([music.muted, level()], [false, 0.5]);
    SND.setMusicOn(false);
    assert.deepEqual([music.muted, level(), SND.musicVol], [true, 0, 0.5]);
    SND.setMusicOn(true);
    assert.deepEqual([music.muted, level()], [false, 0.5]);
    assert.deepEqual(JSON.parse(page.local.dump().voq_audio), { m: 0.5, s: 0.8, on: true });
  }
  const { SND, music } = soundPage({ element: { fixedVolume: true } });
  assert.doesNotThrow(() => SND.setMusicVol(0));
  assert.equal(music.muted, true, 'muting works where the volume cannot be set');
});

test('stored settings: good members kept, bad ones default, never a throw', () => {
  const cases = [
    ['{"m":0.2,"s":0.3,"on":false}', [0.2, 0.3, false]],
    ['not json', [0.7, 0.8, true]],
    ['[0.1]', [0.7, 0.8, true]],
    ['{"m":"0.2","s":null,"on":"no"}', [0.7, 0.8, true]],
    ['{"m":1.5,"s":-0.1,"on":1}', [0.7, 0.8, true]],
    ['{"m":1e999,"s":0,"on":true}', [0.7, 0, true]],
    ['{"m":0,"s":1}', [0, 1, true]],
  ];
  for (const [text, want] of cases) {
    const { SND } = soundPage({ storage: { voq_audio: text } });
    assert.deepEqual([SND.musicVol, SND.sfxVol, SND.musicOn], want, text);
  }
  for (const mode of ['blocked', 'throw', 'full']) {
    const { SND } = soundPage({ storageMode: mode });
    assert.doesNotThrow(() => { SND.setMusicVol(0.1); SND.setMusicOn(false); }, mode);
    assert.equal(SND.musicVol, 0.1);
  }
});

test('music flow: refused starts are retried by the next gesture; pause screens keep it paused', async () => {
  const { page, SND, music, state, ctx } = soundPage({ element: { refuse: true } });
  SND.ensureMusic();
  await page.settle(2); // a refused start must not surface as an unhandled rejection
  assert.deepEqual([SND.wantMusic, music.paused], [true, true]);
  state.refuse = false;
  page.win.G = { mode: 'paused' };
  SND.unlock();
  assert.equal(music.paused, true, 'a gesture on a pause screen leaves the music paused');
  assert.equal(ctx().resumes, 1);
  page.win.G.mode = 'play';
  SND.unlock();
  assert.equal(music.paused, false);

  SND.pauseMusic();
  assert.deepEqual([SND.wantMusic, music.paused], [true, true]);
  SND.resumeMusic();
  assert.equal(music.paused, false);
  SND.stopMusic();
  assert.deepEqual([SND.wantMusic, music.paused], [false, true]);
  SND.resumeMusic();
  SND.unlock();
  assert.equal(music.paused, true, 'stopped music stays stopped');
});

test('a context that cannot be made leaves effects silent without errors', () => {
  const { SND } = soundPage({ webAudio: { failContext: true } });
  assert.doesNotThrow(() => { SND.unlock(); SND.play('hit'); SND.setRain(0.5); });
  assert.equal(SND.ctx, null);
});
