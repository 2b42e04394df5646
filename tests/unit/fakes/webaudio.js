'use strict';
// A recording Web Audio: contexts, nodes and parameters that remember every call, and throw
// where a browser throws (exponential ramps to 0 or below, non-finite values, starting twice).
//
//   const wa = makeWebAudio({ sampleRate: 48000 });
//   win.AudioContext = wa.AudioContext;       // or leave it out to model a platform without it
//   ... wa.contexts[0].nodes                  // every node made, in order
//   describeSources(ctx)                      // each tone/noise source with its chain to the output

class FakeParam {
  constructor(value) { this.value = value; this.calls = []; }
  _t(v, t) {
    if (!Number.isFinite(v) || !Number.isFinite(t)) throw new TypeError('non-finite value');
  }
  setValueAtTime(v, t) { this._t(v, t); this.calls.push(['set', v, t]); return this; }
  linearRampToValueAtTime(v, t) { this._t(v, t); this.calls.push(['lin', v, t]); return this; }
  exponentialRampToValueAtTime(v, t) {
    this._t(v, t);
    if (!(v > 0)) throw new RangeError('exponential ramp to ' + v);
    this.calls.push(['exp', v, t]);
    return this;
  }
  setTargetAtTime(v, t, tc) { this._t(v, t); this.calls.push(['target', v, t, tc]); return this; }
  cancelScheduledValues(t) { this.calls.push(['cancel', t]); return this; }
}

class FakeNode {
  constructor(ctx, kind) {
    this.context = ctx;
    this.kind = kind;
    this.outs = [];
    ctx.nodes.push(this);
  }
  connect(dest) {
    if (!dest || !(dest instanceof FakeNode)) throw new TypeError('connect needs a node');
    this.outs.push(dest);
    return dest;
  }
  disconnect() { this.outs = []; }
}

class FakeSource extends FakeNode {
  constructor(ctx, kind) { super(ctx, kind); this.started = null; this.stopped = null; }
  start(t, offset) {
    if (this.started) throw new Error('InvalidStateError: started twice');
    this.started = { t: t === undefined ? 0 : t, offset };
  }
  stop(t) {
    if (!this.started) throw new Error('InvalidStateError: stop before start');
    this.stopped = t === undefined ? 0 : t;
  }
}

class FakeBuffer {
  constructor(channels, length, sampleRate) {
    if (!(length > 0) || !(sampleRate > 0)) throw new RangeError('bad buffer');
    this.numberOfChannels = channels;
    this.length = length;
    this.sampleRate = sampleRate;
    this.duration = length / sampleRate;
    this._data = Array.from({ length: channels }, () => new Float32Array(length));
  }
  getChannelData(i) { return this._data[i]; }
}

function makeWebAudio(opts) {
  const o = Object.assign({ sampleRate: 48000, state: 'suspended', failRoute: false, failContext: false }, opts);
  const contexts = [];
  class AudioContext {
    constructor() {
      if (o.failContext) throw new Error('NotAllowedError');
      this.nodes = [];
      this.currentTime = 0;
      this.sampleRate = o.sampleRate;
      this.state = o.state;
      this.resumes = 0;
      this.destination = new FakeNode(this, 'destination');
      contexts.push(this);
    }
    createGain() { const n = new FakeNode(this, 'gain'); n.gain = new FakeParam(1); return n; }
    createOscillator() {
      const n = new FakeSource(this, 'osc');
      n.type = 'sine';
      n.frequency = new FakeParam(440);
      return n;
    }
    createBufferSource() {
      const n = new FakeSource(this, 'buffer');
      n.buffer = null;
      n.loop = false;
      return n;
    }
    createBiquadFilter() {
      const n = new FakeNode(this, 'biquad');
      n.type = 'lowpass';
      n.frequency = new FakeParam(350);
      n.Q = new FakeParam(1);
      n.gain = new FakeParam(0);
      return n;
    }
    createBuffer(ch, len, rate) { return new FakeBuffer(ch, len, rate); }
    createMediaElementSource(el) {
      if (o.failRoute) throw new Error('InvalidStateError: element already routed');
      const n = new FakeNode(this, 'media');
      n.mediaElement = el;
      return n;
    }
    resume() { this.resumes++; this.state = 'running'; return Promise.resolve(); }
  }
  return { AudioContext, contexts };
}

// The chain from a node to the output: the nodes passed through, stopping at the destination.
function chainOf(node) {
  const path = [];
  let n = node;
  while (n && n.outs.length) {
    n = n.outs[0];
    path.push(n);
    if (n.kind === 'destination') break;
  }
  return path;
}

// One record per tone or noise source made after `from` nodes: what a listener would hear.
function describeSources(ctx, from) {
  return ctx.nodes.slice(from || 0).filter((n) => n.kind === 'osc' || n.kind === 'buffer').map((src) => {
    const path = chainOf(src);
    const filter = path.find((n) => n.kind === 'biquad');
    const gain = path.find((n) => n.kind === 'gain');
    return {
      src,
      kind: src.kind === 'osc' ? 'tone' : 'noise',
      wave: src.kind === 'osc' ? src.type : undefined,
      freq: src.kind === 'osc' ? src.frequency.calls : undefined,
      filter: filter ? { type: filter.type, freq: filter.frequency.calls, q: filter.Q.value } : undefined,
      gain: gain ? gain.gain.calls : undefined,
      path,
      start: src.started,
      stop: src.stopped,
    };
  });
}

module.exports = { makeWebAudio, describeSources, chainOf, FakeParam };
