// Garment masks: each frame's rectangle of class bytes, decoded from its runs on first use and kept.
const decoded = new Map();

// [x, y, w, h, runs] -> { x, y, w, h, cls } or null when the entry is unusable.
function decode(entry) {
  if (!Array.isArray(entry) || entry.length < 4) return null;
  const [x, y, w, h] = entry.map((v) => Math.trunc(Number(v)));
  if (![x, y, w, h].every(Number.isFinite) || w < 0 || h < 0) return null;
  const cls = new Uint8Array(w * h);
  const runs = typeof entry[4] === 'string' ? entry[4] : '';
  let at = 0;
  for (const run of runs.split(',')) {
    if (run.length < 2 || at >= cls.length) continue;
    const k = run.charCodeAt(0) - 48;
    const n = parseInt(run.slice(1), 36);
    if (!(n > 0)) continue;
    const end = Math.min(cls.length, at + n);
    if (k >= 1 && k <= 3) cls.fill(k, at, end);
    at = end;
  }
  return { x, y, w, h, cls };
}

export function mask(name) {
  if (decoded.has(name)) return decoded.get(name);
  const table = window.COSTUME_MASKS;
  const m = table && typeof table === 'object' ? decode(table[name]) : null;
  decoded.set(name, m);
  return m;
}

export function maskNames() {
  const table = window.COSTUME_MASKS;
  return table && typeof table === 'object' ? Object.keys(table) : [];
}
