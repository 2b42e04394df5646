// Pixel pictures as SVG markup.
import { hasOwn } from '../shared/own.js';

export function pixelSVG(rows, palette, cls) {
  const w = rows.reduce((m, r) => Math.max(m, r.length), 0), h = rows.length;
  const d = {};
  rows.forEach((r, y) => {
    for (let x = 0; x < r.length; x++) {
      const ch = r[x];
      if (hasOwn(palette, ch)) d[ch] = (d[ch] || '') + 'M' + x + ' ' + y + 'h1v1h-1z';
    }
  });
  const paths = Object.keys(d).map((ch) => '<path fill="' + palette[ch] + '" d="' + d[ch] + '"/>').join('');
  return '<svg class="' + (cls || '') + '" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ' + w + ' ' + h +
    '" shape-rendering="crispEdges" aria-hidden="true">' + paths + '</svg>';
}
