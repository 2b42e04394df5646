// The set-piece fields of a stage record, checked before use: a malformed field is left out of the
// stage (one console warning each), so bad stage data never breaks the loop.
import { H } from '../core/frame.js';

const warned = new Set();

function warnOnce(st, field) {
  const key = String(st && st.id) + '.' + field;
  if (warned.has(key)) return;
  warned.add(key);
  try {
    console.warn('stage ' + String(st && st.id) + ': malformed ' + field + ' ignored');
  } catch (e) {}
}

const num = (v) => typeof v === 'number' && Number.isFinite(v);
const point = (p) => Array.isArray(p) && p.length >= 2 && num(p[0]) && num(p[1]);

const CHECKS = {
  lamps: (v) => v && typeof v === 'object' && typeof v.spr === 'string' && v.spr !== '' && Array.isArray(v.at) && v.at.every(point),
  strip: (v) => v && typeof v === 'object' && Number.isInteger(v.y0) && Number.isInteger(v.y1) && v.y0 >= 0 && v.y0 < v.y1 && v.y1 <= H,
  grass: (v) => v && typeof v === 'object' && num(v.y),
};

// The field when it is present and well formed, else null.
function field(st, name) {
  if (!st || typeof st !== 'object' || st[name] == null) return null;
  const v = st[name];
  if (CHECKS[name](v)) return v;
  warnOnce(st, name);
  return null;
}

export const stageLamps = (st) => field(st, 'lamps');
export const stageStrip = (st) => field(st, 'strip');
export const stageGrass = (st) => field(st, 'grass');
