// Pictures made in code: a fresh canvas, and pixel art written as rows of characters laid on one.

// A w x h canvas and its context; `crisp`: pictures it draws scaled keep hard pixel edges.
export function newCanvas(w, h, crisp) {
  const c = document.createElement('canvas');
  c.width = w;
  c.height = h;
  const g = c.getContext('2d');
  if (crisp) g.imageSmoothingEnabled = false;
  return { c, g };
}

// Each character is a `px` square at (left, top) + its place times px, in the colour `colour` gives
// it: a palette record, or a function of the character, its column and row (no colour: left clear).
// A row shorter than the widest is centred. With `runs`, neighbours in a row of one colour are laid
// as one rectangle: far fewer calls for art drawn every frame.
export function paintRows(g, rows, colour, { px = 1, left = 0, top = 0, runs = false } = {}) {
  const of = typeof colour === 'function' ? colour : (ch) => colour[ch];
  const cols = Math.max(...rows.map((row) => row.length));
  let last = null;
  rows.forEach((row, y) => {
    const off = Math.floor((cols - row.length) / 2);
    for (let x = 0; x < row.length;) {
      const c = of(row[x], x, y);
      let n = 1;
      if (runs) while (x + n < row.length && of(row[x + n], x + n, y) === c) n++;
      if (c) {
        // setting the style parses it: only when it changes
        if (c !== last) g.fillStyle = last = c;
        g.fillRect(left + (off + x) * px, top + y * px, n * px, px);
      }
      x += n;
    }
  });
}
