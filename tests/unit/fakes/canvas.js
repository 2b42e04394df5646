'use strict';
// Canvas 2D fake. Every context records its calls in `ctx.calls` as
//   { op, args, alpha, comp, fill, m: [a, b, c, d, e, f], smooth }
// (state at the time of the call; property writes are not recorded, only their effect on later calls).
// With pixels on (page option `pixels: true`, or `new FakeCanvas(w, h, {pixels: true})`) the canvas
// also keeps real RGBA pixels: fillRect / clearRect / rect fills in solid colours and drawImage
// (nearest pixel, any affine transform) are rasterised with globalAlpha and the composite modes
// source-over, source-atop, lighter, copy, destination-out, destination-in. Gradients, paths other
// than rectangles, text and clipping are recorded only.

// Colours parsed once: fills name the same few colours all the time. Callers get their own copy.
const parsedColors = new Map();
function parseColor(s) {
  if (typeof s !== 'string') return null;
  if (!parsedColors.has(s)) parsedColors.set(s, readColor(s));
  const c = parsedColors.get(s);
  return c && c.slice();
}

function readColor(s) {
  s = s.trim().toLowerCase();
  const named = { black: [0, 0, 0, 1], white: [255, 255, 255, 1], red: [255, 0, 0, 1], transparent: [0, 0, 0, 0] };
  if (named[s]) return named[s].slice();
  let m = /^#([0-9a-f]{3,8})$/.exec(s);
  if (m) {
    let h = m[1];
    if (h.length === 3 || h.length === 4) h = h.split('').map((c) => c + c).join('');
    if (h.length !== 6 && h.length !== 8) return null;
    const n = (i) => parseInt(h.slice(i, i + 2), 16);
    return [n(0), n(2), n(4), h.length === 8 ? n(6) / 255 : 1];
  }
  m = /^rgba?\(([^)]*)\)$/.exec(s);
  if (m) {
    const p = m[1].split(/[\s,/]+/).filter(Boolean).map(parseFloat);
    if (p.length < 3 || p.some((v) => Number.isNaN(v))) return null;
    return [p[0], p[1], p[2], p.length > 3 ? Math.max(0, Math.min(1, p[3])) : 1];
  }
  return null;
}

function mul(m, n) {
  return [
    m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1],
    m[0] * n[2] + m[2] * n[3], m[1] * n[2] + m[3] * n[3],
    m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5],
  ];
}
function inv(m) {
  const det = m[0] * m[3] - m[1] * m[2];
  if (!det) return null;
  return [m[3] / det, -m[1] / det, -m[2] / det, m[0] / det,
    (m[2] * m[5] - m[3] * m[4]) / det, (m[1] * m[4] - m[0] * m[5]) / det];
}
function apply(m, x, y) { return [m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]]; }

const STATE_KEYS = ['fillStyle', 'strokeStyle', 'globalAlpha', 'globalCompositeOperation', 'lineWidth', 'lineCap', 'lineJoin',
  'font', 'textAlign', 'textBaseline', 'direction', 'imageSmoothingEnabled', 'imageSmoothingQuality', 'shadowColor',
  'shadowBlur', 'shadowOffsetX', 'shadowOffsetY', 'filter', 'letterSpacing', 'miterLimit', 'lineDashOffset'];

class Gradient {
  constructor(kind, args) { this.kind = kind; this.args = args; this.stops = []; }
  addColorStop(o, c) { this.stops.push([o, c]); }
}

class FakeContext {
  constructor(canvas, opts) {
    this.canvas = canvas;
    this.opts = opts || {};
    this.calls = [];
    this.fillStyle = '#000000';
    this.strokeStyle = '#000000';
    this.globalAlpha = 1;
    this.globalCompositeOperation = 'source-over';
    this.lineWidth = 1;
    this.lineCap = 'butt';
    this.lineJoin = 'miter';
    this.miterLimit = 10;
    this.lineDashOffset = 0;
    this.font = '10px sans-serif';
    this.textAlign = 'start';
    this.textBaseline = 'alphabetic';
    this.direction = 'inherit';
    this.imageSmoothingEnabled = true;
    this.imageSmoothingQuality = 'low';
    this.shadowColor = 'rgba(0, 0, 0, 0)';
    this.shadowBlur = 0;
    this.shadowOffsetX = 0;
    this.shadowOffsetY = 0;
    this.filter = 'none';
    this.letterSpacing = '0px';
    this.m = [1, 0, 0, 1, 0, 0];
    this.stack = [];
    this.path = [];
    this.dash = [];
  }
  _rec(op, args) {
    if (this.opts.record === false) return;
    this.calls.push({ op, args, alpha: this.globalAlpha, comp: this.globalCompositeOperation, fill: this.fillStyle,
      m: this.m.slice(), smooth: this.imageSmoothingEnabled });
  }
  // calls of one kind, e.g. ctx.ops('drawImage')
  ops(name) { return this.calls.filter((c) => c.op === name); }
  save() { this._rec('save', []); const s = {}; for (const k of STATE_KEYS) s[k] = this[k]; s.m = this.m.slice(); s.dash = this.dash.slice(); this.stack.push(s); }
  restore() {
    this._rec('restore', []);
    const s = this.stack.pop();
    if (!s) return;
    for (const k of STATE_KEYS) this[k] = s[k];
    this.m = s.m; this.dash = s.dash;
  }
  reset() { this._rec('reset', []); this.stack = []; this.setTransform(1, 0, 0, 1, 0, 0); this.globalAlpha = 1; this.globalCompositeOperation = 'source-over'; }
  translate(x, y) { this._rec('translate', [x, y]); this.m = mul(this.m, [1, 0, 0, 1, x, y]); }
  scale(x, y) { this._rec('scale', [x, y]); this.m = mul(this.m, [x, 0, 0, y, 0, 0]); }
  rotate(a) { this._rec('rotate', [a]); const c = Math.cos(a), s = Math.sin(a); this.m = mul(this.m, [c, s, -s, c, 0, 0]); }
  transform(a, b, c, d, e, f) { this._rec('transform', [a, b, c, d, e, f]); this.m = mul(this.m, [a, b, c, d, e, f]); }
  setTransform(a, b, c, d, e, f) {
    if (typeof a === 'object' && a) ({ a, b, c, d, e, f } = a);
    if (a === undefined) [a, b, c, d, e, f] = [1, 0, 0, 1, 0, 0];
    this._rec('setTransform', [a, b, c, d, e, f]);
    this.m = [a, b, c, d, e, f];
  }
  resetTransform() { this.setTransform(1, 0, 0, 1, 0, 0); }
  getTransform() { const [a, b, c, d, e, f] = this.m; return { a, b, c, d, e, f }; }
  setLineDash(d) { this.dash = d.slice(); }
  getLineDash() { return this.dash.slice(); }
  createLinearGradient(...a) { return new Gradient('linear', a); }
  createRadialGradient(...a) { return new Gradient('radial', a); }
  createPattern(img, rep) { return { pattern: img, rep }; }
  beginPath() { this._rec('beginPath', []); this.path = []; }
  closePath() { this._rec('closePath', []); }
  moveTo(x, y) { this._rec('moveTo', [x, y]); this.path.push(null); }
  lineTo(x, y) { this._rec('lineTo', [x, y]); this.path.push(null); }
  arc(...a) { this._rec('arc', a); this.path.push(null); }
  arcTo(...a) { this._rec('arcTo', a); this.path.push(null); }
  ellipse(...a) { this._rec('ellipse', a); this.path.push(null); }
  quadraticCurveTo(...a) { this._rec('quadraticCurveTo', a); this.path.push(null); }
  bezierCurveTo(...a) { this._rec('bezierCurveTo', a); this.path.push(null); }
  rect(x, y, w, h) { this._rec('rect', [x, y, w, h]); this.path.push({ x, y, w, h, m: this.m.slice() }); }
  roundRect(...a) { this._rec('roundRect', a); this.path.push(null); }
  fill(...a) {
    this._rec('fill', a);
    if (this.path.length && this.path.every(Boolean)) for (const r of this.path) this._fillRect(r.x, r.y, r.w, r.h, r.m, this.fillStyle);
  }
  stroke(...a) { this._rec('stroke', a); }
  clip(...a) { this._rec('clip', a); }
  isPointInPath() { return false; }
  fillRect(x, y, w, h) { this._rec('fillRect', [x, y, w, h]); this._fillRect(x, y, w, h, this.m, this.fillStyle); }
  strokeRect(...a) { this._rec('strokeRect', a); }
  clearRect(x, y, w, h) {
    this._rec('clearRect', [x, y, w, h]);
    const px = this.canvas._px();
    if (!px) return;
    this._eachPixel(x, y, w, h, this.m, (i) => { px[i] = px[i + 1] = px[i + 2] = px[i + 3] = 0; });
  }
  fillText(...a) { this._rec('fillText', a); }
  strokeText(...a) { this._rec('strokeText', a); }
  measureText(text) {
    const m = /(\d+(?:\.\d+)?)px/.exec(this.font);
    const px = m ? parseFloat(m[1]) : 10;
    const w = this.opts.measure ? this.opts.measure(String(text), this.font) : String(text).length * px * 0.6;
    return { width: w, actualBoundingBoxAscent: px * 0.8, actualBoundingBoxDescent: px * 0.2, actualBoundingBoxLeft: 0, actualBoundingBoxRight: w };
  }
  drawImage(img, ...a) {
    this._rec('drawImage', [img, ...a]);
    let sx, sy, sw, sh, dx, dy, dw, dh;
    const iw = img && (img.width || 0), ih = img && (img.height || 0);
    if (a.length === 2) { [dx, dy] = a; sx = sy = 0; sw = dw = iw; sh = dh = ih; }
    else if (a.length === 4) { [dx, dy, dw, dh] = a; sx = sy = 0; sw = iw; sh = ih; }
    else [sx, sy, sw, sh, dx, dy, dw, dh] = a;
    const dst = this.canvas._px();
    const src = img && (img._px ? img._px() : img.pixels && img.pixels.data);
    if (!dst || !src || !sw || !sh || !dw || !dh) return;
    if (sw < 0) { sx += sw; sw = -sw; }
    if (sh < 0) { sy += sh; sh = -sh; }
    if (dw < 0) { dx += dw; dw = -dw; }
    if (dh < 0) { dy += dh; dh = -dh; }
    const m = inv(this.m);
    if (!m) return;
    const W = this.canvas.width;
    this._eachPixel(dx, dy, dw, dh, this.m, (i, u, v) => {
      const tx = Math.floor(sx + ((u - dx) / dw) * sw), ty = Math.floor(sy + ((v - dy) / dh) * sh);
      if (tx < 0 || ty < 0 || tx >= iw || ty >= ih) return;
      const j = (ty * iw + tx) * 4;
      this._blend(dst, i, src[j], src[j + 1], src[j + 2], src[j + 3] / 255);
    }, W);
  }
  createImageData(w, h) { return { width: w, height: h, data: new Uint8ClampedArray(w * h * 4) }; }
  getImageData(x, y, w, h) {
    this._rec('getImageData', [x, y, w, h]);
    const out = this.createImageData(w, h);
    const px = this.canvas._px();
    if (!px) return out;
    const W = this.canvas.width, H = this.canvas.height;
    for (let r = 0; r < h; r++) for (let c = 0; c < w; c++) {
      const X = x + c, Y = y + r;
      if (X < 0 || Y < 0 || X >= W || Y >= H) continue;
      const i = (Y * W + X) * 4, o = (r * w + c) * 4;
      for (let k = 0; k < 4; k++) out.data[o + k] = px[i + k];
    }
    return out;
  }
  putImageData(d, x, y) {
    this._rec('putImageData', [d, x, y]);
    const px = this.canvas._px();
    if (!px) return;
    const W = this.canvas.width, H = this.canvas.height;
    for (let r = 0; r < d.height; r++) for (let c = 0; c < d.width; c++) {
      const X = x + c, Y = y + r;
      if (X < 0 || Y < 0 || X >= W || Y >= H) continue;
      const i = (Y * W + X) * 4, o = (r * d.width + c) * 4;
      for (let k = 0; k < 4; k++) px[i + k] = d.data[o + k];
    }
  }
  // Walks the device pixels whose centres fall inside the user-space rectangle under matrix m.
  _eachPixel(x, y, w, h, m, fn) {
    const W = this.canvas.width, H = this.canvas.height;
    if (w < 0) { x += w; w = -w; }
    if (h < 0) { y += h; h = -h; }
    const im = inv(m);
    if (!im) return;
    const cs = [apply(m, x, y), apply(m, x + w, y), apply(m, x, y + h), apply(m, x + w, y + h)];
    const x0 = Math.max(0, Math.floor(Math.min(...cs.map((p) => p[0])))), x1 = Math.min(W, Math.ceil(Math.max(...cs.map((p) => p[0]))));
    const y0 = Math.max(0, Math.floor(Math.min(...cs.map((p) => p[1])))), y1 = Math.min(H, Math.ceil(Math.max(...cs.map((p) => p[1]))));
    // apply(im, px + 0.5, py + 0.5) written out: an array a pixel kept the collector busy
    const [a, b, c, d, e, f] = im;
    for (let py = y0; py < y1; py++) {
      const cy = py + 0.5;
      for (let px = x0; px < x1; px++) {
        const cx = px + 0.5;
        const u = a * cx + c * cy + e, v = b * cx + d * cy + f;
        if (u < x || u >= x + w || v < y || v >= y + h) continue;
        fn((py * W + px) * 4, u, v);
      }
    }
  }
  _fillRect(x, y, w, h, m, style) {
    const px = this.canvas._px();
    const c = parseColor(style);
    if (!px || !c) return;
    this._eachPixel(x, y, w, h, m, (i) => this._blend(px, i, c[0], c[1], c[2], c[3]));
  }
  _blend(px, i, r, g, b, a) {
    const as = a * Math.max(0, Math.min(1, this.globalAlpha));
    const ad = px[i + 3] / 255;
    let ao, cr, cg, cb;
    switch (this.globalCompositeOperation) {
      case 'copy': ao = as; cr = r; cg = g; cb = b; break;
      case 'source-atop':
        ao = ad; if (!ad) return;
        cr = r * as + px[i] * (1 - as); cg = g * as + px[i + 1] * (1 - as); cb = b * as + px[i + 2] * (1 - as); break;
      case 'lighter':
        ao = Math.min(1, as + ad);
        if (!ao) return;
        cr = Math.min(255 * ao, r * as + px[i] * ad) / ao; cg = Math.min(255 * ao, g * as + px[i + 1] * ad) / ao;
        cb = Math.min(255 * ao, b * as + px[i + 2] * ad) / ao; break;
      case 'destination-out': px[i + 3] = Math.round(255 * ad * (1 - as)); return;
      case 'destination-in': px[i + 3] = Math.round(255 * ad * as); return;
      default:
        ao = as + ad * (1 - as);
        if (!ao) return;
        cr = (r * as + px[i] * ad * (1 - as)) / ao; cg = (g * as + px[i + 1] * ad * (1 - as)) / ao;
        cb = (b * as + px[i + 2] * ad * (1 - as)) / ao;
    }
    px[i] = Math.round(cr); px[i + 1] = Math.round(cg); px[i + 2] = Math.round(cb); px[i + 3] = Math.round(ao * 255);
  }
}

class FakeCanvas {
  constructor(w, h, opts) {
    this.opts = opts || {};
    this._w = w === undefined ? 300 : w;
    this._h = h === undefined ? 150 : h;
    this._ctx = null;
    this._buf = null;
  }
  get width() { return this._w; }
  set width(v) { this._w = Math.max(0, Math.floor(v) || 0); this._buf = null; if (this._ctx) this._ctx.stack = []; }
  get height() { return this._h; }
  set height(v) { this._h = Math.max(0, Math.floor(v) || 0); this._buf = null; if (this._ctx) this._ctx.stack = []; }
  getContext(kind) {
    if (kind !== '2d') return null;
    if (!this._ctx) this._ctx = new FakeContext(this, this.opts);
    return this._ctx;
  }
  _px() {
    if (!this.opts.pixels) return null;
    if (!this._buf) this._buf = new Uint8ClampedArray(this._w * this._h * 4);
    return this._buf;
  }
  // [r, g, b, a] at a pixel (pixels on only).
  pixel(x, y) { const p = this._px(); const i = (y * this._w + x) * 4; return p ? [p[i], p[i + 1], p[i + 2], p[i + 3]] : null; }
  toDataURL() { return 'data:image/png;base64,'; }
  toBlob(cb) { cb(null); }
}

// Gives a DOM element (tag canvas) the canvas behaviour; width and height default to its attributes.
function canvasElement(el, opts) {
  const cv = new FakeCanvas(undefined, undefined, opts);
  let sized = false;
  const size = () => {
    if (!sized) {
      sized = true;
      cv._w = parseInt(el.getAttribute('width'), 10) || 300;
      cv._h = parseInt(el.getAttribute('height'), 10) || 150;
    }
  };
  Object.defineProperties(el, {
    width: { get() { size(); return cv.width; }, set(v) { sized = true; cv.width = v; }, configurable: true },
    height: { get() { size(); return cv.height; }, set(v) { sized = true; cv.height = v; }, configurable: true },
  });
  el.getContext = (k) => { size(); const c = cv.getContext(k); if (c) c.canvas = el; return c; };
  el._px = () => { size(); return cv._px(); };
  el.pixel = (x, y) => { size(); return cv.pixel(x, y); };
  el.toDataURL = () => cv.toDataURL();
  el.toBlob = (cb) => cv.toBlob(cb);
  el._canvas = cv;
  // the context reads sizes and pixels through its canvas
  cv._el = el;
  return el;
}

module.exports = { FakeCanvas, FakeContext, parseColor, canvasElement };
