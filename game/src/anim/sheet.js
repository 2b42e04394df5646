// Scratch canvases and pixel access for the frames built once at load.

// A canvas with image smoothing off, at least 1 x 1.
export function scratch(w, h) {
  const c = document.createElement('canvas');
  c.width = Math.max(1, Math.ceil(w));
  c.height = Math.max(1, Math.ceil(h));
  const g = c.getContext('2d');
  g.imageSmoothingEnabled = false;
  return c;
}

// RGBA pixels of the part (sx, sy, w, h) of a picture.
function readPixels(img, sx, sy, w, h) {
  const c = scratch(w, h);
  const g = c.getContext('2d');
  g.drawImage(img, sx, sy, w, h, 0, 0, w, h);
  return g.getImageData(0, 0, c.width, c.height);
}

// A w x h canvas whose pixels `paint` writes as one Uint32Array (one putImageData for a whole sheet).
export function paintSheet(w, h, paint) {
  const c = scratch(w, h);
  const g = c.getContext('2d');
  const px = g.createImageData(c.width, c.height);
  paint(words(px), c.width, c.height);
  g.putImageData(px, 0, 0);
  return c;
}

const LITTLE = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;

// One opaque pixel as a word of a Uint32Array view on RGBA bytes.
export function packRGB(r, g, b) {
  return (LITTLE ? (255 << 24) | (b << 16) | (g << 8) | r : (r << 24) | (g << 16) | (b << 8) | 255) >>> 0;
}

export function words(pixels) {
  const d = pixels.data;
  return new Uint32Array(d.buffer, d.byteOffset, d.length >> 2);
}

// Alpha of a word (packed as above).
export function alphaOf(w) { return LITTLE ? w >>> 24 : w & 255; }
function redOf(w) { return LITTLE ? w & 255 : w >>> 24; }

// The pieces of a shapes picture (falls, trees) cut into whole cells of g x g pixels, the way the
// art tools paint them onto the backdrop: a cell takes its last opaque pixel, and a piece whose size
// is not a whole number of cells is rounded up to one. `level(red)` turns brightness into a level;
// empty cells are -1. Only the cells from the first to the last opaque one are kept (x0, y0, cw, ch
// in cells of the piece); each piece gets its own columns of a frame sheet (one pixel a cell), from ox.
export function cutPieces(pic, list, g, level) {
  const W = pic.width, Hh = pic.height;
  const src = words(readPixels(pic, 0, 0, W, Hh));
  const out = [];
  let ox = 0;
  for (const f of list) {
    const w = Math.max(0, Math.min(f.w, W - f.sx)), h = Math.max(0, Math.min(f.h, Hh));
    const fw = Math.ceil(w / g), fh = Math.ceil(h / g);
    const all = new Int16Array(fw * fh).fill(-1);
    let x0 = fw, y0 = fh, x1 = -1, y1 = -1;
    for (let y = 0; y < h; y++) {
      for (let x = 0; x < w; x++) {
        const v = src[y * W + f.sx + x];
        if (alphaOf(v) < 128) continue;
        const cx = Math.floor(x / g), cy = Math.floor(y / g);
        all[cy * fw + cx] = level(redOf(v));
        x0 = Math.min(x0, cx); x1 = Math.max(x1, cx); y0 = Math.min(y0, cy); y1 = Math.max(y1, cy);
      }
    }
    if (x1 < 0) continue;
    const cw = x1 - x0 + 1, ch = y1 - y0 + 1;
    const cells = new Int16Array(cw * ch);
    for (let cy = 0; cy < ch; cy++) for (let cx = 0; cx < cw; cx++) cells[cy * cw + cx] = all[(cy + y0) * fw + cx + x0];
    out.push({ f, ox, x0, y0, cw, ch, cells });
    ox += cw;
  }
  return out;
}

// The art pixels of a picture part of w x h cells of g x g pixels (each cell's last pixel), as words.
export function artPixels(img, sx, sy, w, h, g) {
  const src = words(readPixels(img, sx, sy, w * g, h * g));
  const out = new Uint32Array(w * h);
  for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) out[y * w + x] = src[(y * g + g - 1) * w * g + x * g + g - 1];
  return out;
}
