// Canvas text: the game's own 5x7 pixel font, and Persian through Vazirmatn.
(function () {
  'use strict';

  // Seven rows per glyph, top to bottom; bit 16 is the left column.
  // tools/font builds assets/voqpixel.ttf from this very table: keep it a plain
  // literal between the two marker lines (no comments, no expressions inside).
  // glyphs:begin
  const GLYPHS = [
    ['A', '0E 11 11 1F 11 11 11'], ['B', '1E 11 11 1E 11 11 1E'], ['C', '0F 10 10 10 10 10 0F'],
    ['D', '1E 11 11 11 11 11 1E'], ['E', '1F 10 10 1E 10 10 1F'], ['F', '1F 10 10 1E 10 10 10'],
    ['G', '0F 10 10 17 11 11 0F'], ['H', '11 11 11 1F 11 11 11'], ['I', '1F 04 04 04 04 04 1F'],
    ['J', '07 02 02 02 02 12 0C'], ['K', '11 12 14 18 14 12 11'], ['L', '10 10 10 10 10 10 1F'],
    ['M', '11 1B 15 15 11 11 11'], ['N', '11 19 15 13 11 11 11'], ['O', '0E 11 11 11 11 11 0E'],
    ['P', '1E 11 11 1E 10 10 10'], ['Q', '0E 11 11 11 15 12 0D'], ['R', '1E 11 11 1E 14 12 11'],
    ['S', '0F 10 10 0E 01 01 1E'], ['T', '1F 04 04 04 04 04 04'], ['U', '11 11 11 11 11 11 0E'],
    ['V', '11 11 11 11 11 0A 04'], ['W', '11 11 11 15 15 1B 11'], ['X', '11 11 0A 04 0A 11 11'],
    ['Y', '11 11 0A 04 04 04 04'], ['Z', '1F 01 02 04 08 10 1F'], ['0', '0E 11 13 15 19 11 0E'],
    ['1', '04 0C 04 04 04 04 0E'], ['2', '0E 11 01 02 04 08 1F'], ['3', '1E 01 01 0E 01 01 1E'],
    ['4', '02 06 0A 12 1F 02 02'], ['5', '1F 10 1E 01 01 11 0E'], ['6', '0E 10 10 1E 11 11 0E'],
    ['7', '1F 01 02 04 08 08 08'], ['8', '0E 11 11 0E 11 11 0E'], ['9', '0E 11 11 0F 01 01 0E'],
    [' ', '00 00 00 00 00 00 00'], ['!', '04 04 04 04 04 00 04'], ['?', '0E 11 01 02 04 00 04'],
    ['.', '00 00 00 00 00 00 04'], [',', '00 00 00 00 00 04 08'], [':', '00 04 00 00 00 04 00'],
    ['-', '00 00 00 0E 00 00 00'], ['+', '00 04 04 1F 04 04 00'], ['*', '00 11 0A 04 0A 11 00'],
    ['/', '01 01 02 04 08 10 10'], ["'", '04 04 00 00 00 00 00'], ['"', '0A 0A 00 00 00 00 00'],
    ['>', '08 04 02 01 02 04 08'], ['<', '02 04 08 10 08 04 02'], ['(', '02 04 08 08 08 04 02'],
    [')', '08 04 02 02 02 04 08'], ['%', '19 1A 02 04 08 0B 13'], ['=', '00 00 1F 00 1F 00 00'],
    ['$', '00 0A 1F 1F 0E 04 00'], ['_', '00 00 00 00 00 00 1F'], ['#', '0A 1F 0A 0A 0A 1F 0A'],
  ];
  // glyphs:end

  const ROWS = 7, COLS = 5, ADVANCE = 6;
  const CACHE_MAX = 400;
  const FA_FAMILY = 'Vazirmatn, Tahoma, sans-serif';
  const FA_RE = /[\u0600-\u06FF]/;

  const glyph = new Map();
  for (const [ch, rows] of GLYPHS) glyph.set(ch, rows.split(' ').map((h) => parseInt(h, 16)));
  const UNKNOWN = glyph.get('?');

  // One picture per distinct (text, scale, colour, shadow); emptied whole when full. The pixel
  // pictures' canvases of an emptied cache are painted again for the next texts of their size: a score
  // that changes every frame then costs a paint, not a new canvas (making one costs far more).
  const cache = new Map();
  const spare = new Map();   // 'w,h' -> canvases that no picture of the cache holds
  let measureCtx = null;

  function store(key, pic) {
    if (cache.size > CACHE_MAX) {
      for (const old of cache.values()) {
        if (!old.pixel) continue;
        const size = old.c.width + ',' + old.c.height;
        if (!spare.has(size)) spare.set(size, []);
        spare.get(size).push(old.c);
      }
      cache.clear();
    }
    cache.set(key, pic);
    return pic;
  }

  // a clear canvas of that size for a pixel picture: a spare one when there is one
  function pixelCanvas(w, h) {
    const list = spare.get(w + ',' + h);
    const c = list && list.pop();
    if (!c) return newCanvas(w, h);
    c.getContext('2d').clearRect(0, 0, w, h);
    return c;
  }

  function newCanvas(w, h) {
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c;
  }

  function chars(text) {
    return Array.from(text.toUpperCase());
  }

  function paintGlyphs(g, list, s, col, ox, oy) {
    g.fillStyle = col;
    const cell = ADVANCE * s;
    for (let i = 0; i < list.length; i++) {
      const rows = glyph.get(list[i]) || UNKNOWN;
      for (let r = 0; r < ROWS; r++) {
        const bits = rows[r];
        if (!bits) continue;
        for (let k = 0; k < COLS; k++) {
          if (bits & (16 >> k)) g.fillRect(ox + i * cell + k * s, oy + r * s, s, s);
        }
      }
    }
  }

  function pixelPicture(text, s, col, shadow) {
    const key = text + '|' + s + '|' + col + '|' + shadow;
    const hit = cache.get(key);
    if (hit) return hit;
    const list = chars(text);
    const sh = shadow ? s : 0;
    const w = Math.max(1, list.length * ADVANCE * s - s + sh);
    const h = ROWS * s + sh;
    const c = pixelCanvas(w, h);
    const g = c.getContext('2d');
    if (shadow) paintGlyphs(g, list, s, shadow, s, s);
    paintGlyphs(g, list, s, col, 0, 0);
    return store(key, { c, w, dy: 0, pixel: true });
  }

  function faFont(s) {
    const size = Math.round(s * 8.6 + 2);
    return { size, font: '700 ' + size + 'px ' + FA_FAMILY };
  }

  function faMeasure(text, font) {
    if (!measureCtx) measureCtx = newCanvas(1, 1).getContext('2d');
    measureCtx.font = font;
    return Math.ceil(measureCtx.measureText(text).width);
  }

  function faPicture(text, s, col, shadow) {
    const key = 'fa|' + text + '|' + s + '|' + col + '|' + shadow;
    const hit = cache.get(key);
    if (hit) return hit;
    const { size, font } = faFont(s);
    const tw = faMeasure(text, font);
    const sh = shadow ? Math.max(1, s) : 0;
    const w = Math.max(1, tw + 4 + sh);
    const h = Math.ceil(size * 1.55) + sh;
    const c = newCanvas(w, h);
    const g = c.getContext('2d');
    g.font = font;
    g.direction = 'rtl';
    g.textAlign = 'right';
    g.textBaseline = 'alphabetic';
    const base = Math.round(size * 1.05);
    if (shadow) {
      g.fillStyle = shadow;
      g.fillText(text, w - 2, base + sh);
    }
    g.fillStyle = col;
    g.fillText(text, w - 2 - sh, base);
    return store(key, { c, w, dy: -Math.round(size * 0.3) });
  }

  function draw(ctx, text, x, y, scale = 2, col = '#fff', align = 'left', shadow = '#000') {
    text = String(text);
    const pic = FA_RE.test(text) ? faPicture(text, scale, col, shadow) : pixelPicture(text, scale, col, shadow);
    let left = x;
    if (align === 'center') left = x - Math.floor(pic.w / 2);
    else if (align === 'right') left = x - pic.w;
    ctx.drawImage(pic.c, Math.round(left), Math.round(y + pic.dy));
    return pic.w;
  }

  function width(text, scale = 2) {
    text = String(text);
    if (FA_RE.test(text)) return faMeasure(text, faFont(scale).font);
    return Math.max(0, chars(text).length * ADVANCE * scale - scale);
  }

  function clear() {
    cache.clear();
    spare.clear();
  }

  window.PFont = { draw, width, clear };
})();
