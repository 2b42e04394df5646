// Where the devil lives on the hell backdrop, and the stage's HELLDATA read safely.

// the statue's box in world pixels (the `demon` picture covers exactly this)
export const STATUE = { x0: 1585, y0: 146, x1: 1741, y1: 330 };
export const CELL = 12;
export const MOUTH = { x: 1661, y: 285 };
export const DEMON_EYES = [[1641, 249], [1687, 249]];
export const STATUE_MID_X = 1662;
export const NODEMON_BG = 'assets/bg_hell_nodemon.jpg';
export const LAVA_PIC = 'assets/hell_lava.png';
// the lava picture's first row lies on this world row (its columns are world columns)
export const LAVA_TOP = 250;
// The lava round the plinth as drawn, for when the lava picture cannot be read: up to the left shore,
// and from the right shore to where the ground comes in, down to the lowest row of lava.
export const PLINTH_LAVA = { left: 1562, right: 1764, rightEnd: 1786, bottom: 362 };

const finite = (v) => typeof v === 'number' && Number.isFinite(v);
const tuple = (n) => (e) => Array.isArray(e) && e.length >= n && e.slice(0, n).every(finite);

let seen = null, cache = null;

// HELLDATA with every list present and every entry well formed; entries that are not are dropped.
export function hellData() {
  const src = window.HELLDATA;
  if (src === seen && cache) return cache;
  const d = src && typeof src === 'object' ? src : {};
  const list = (k, n) => (Array.isArray(d[k]) ? d[k].filter(tuple(n)) : []);
  cache = { cells: list('cells', 2), hands: list('hands', 3), glints: list('glints', 2) };
  seen = src;
  return cache;
}

const cellKey = (x, y) => x + ',' + y;

// the set of statue cells, keyed by their top-left corner
export function statueCells() {
  const s = new Set();
  for (const [x, y] of hellData().cells) s.add(cellKey(x, y));
  return s;
}

// A point is inside the statue when the 12-pixel cell holding it is one of the statue's cells.
export function inStatue(set, x, y) {
  const cx = STATUE.x0 + Math.floor((x - STATUE.x0) / CELL) * CELL;
  const cy = STATUE.y0 + Math.floor((y - STATUE.y0) / CELL) * CELL;
  return set.has(cellKey(cx, cy));
}
