// The run's random numbers; a seeded source can be put in for tests and benchmarks.
let src = Math.random;

export const setRandom = (fn) => { src = typeof fn === 'function' ? fn : Math.random; };
export const rand = () => src();
export const rnd = (a, b) => a + src() * (b - a);
export const rint = (a, b) => Math.min(b, Math.floor(rnd(a, b + 1)));
export const chance = (p) => src() < p;
export const pick = (list) => list[Math.min(list.length - 1, Math.floor(src() * list.length))];

// Drawing's own randomness (shake, bubbles, trails): never the run's source, so a seeded run lays
// the same track whatever the display's frame rate.
export const drawRnd = (a, b) => a + Math.random() * (b - a);
export const drawRint = (a, b) => Math.min(b, Math.floor(drawRnd(a, b + 1)));
export const drawPick = (list) => list[Math.min(list.length - 1, Math.floor(Math.random() * list.length))];

// mulberry32: small, fast and good enough for repeatable runs
export function seeded(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Weighted draw: r in [0, total), walk the entries taking each weight off r.
export function weighted(entries) {
  let total = 0;
  for (const e of entries) total += e[1];
  let r = src() * total;
  for (const e of entries) {
    r -= e[1];
    if (r <= 0) return e[0];
  }
  return entries[entries.length - 1][0];
}
