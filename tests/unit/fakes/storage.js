'use strict';
// Web storage with the failure modes a browser shows:
//   'ok'      works
//   'blocked' the window's storage property itself throws (storage switched off)
//   'throw'   every method throws
//   'full'    reads work, writes throw (quota)
// `writes` records every successful setItem as [key, value].

class Storage {
  constructor(init, mode) {
    this.data = new Map(Object.entries(init || {}).map(([k, v]) => [k, String(v)]));
    this.mode = mode || 'ok';
    this.writes = [];
  }
  _check(write) {
    if (this.mode === 'throw' || this.mode === 'blocked' || (write && this.mode === 'full')) {
      const e = new Error(write && this.mode === 'full' ? 'QuotaExceededError' : 'SecurityError');
      e.name = write && this.mode === 'full' ? 'QuotaExceededError' : 'SecurityError';
      throw e;
    }
  }
  getItem(k) { this._check(false); k = String(k); return this.data.has(k) ? this.data.get(k) : null; }
  setItem(k, v) { this._check(true); this.data.set(String(k), String(v)); this.writes.push([String(k), String(v)]); }
  removeItem(k) { this._check(true); this.data.delete(String(k)); }
  clear() { this._check(true); this.data.clear(); }
  key(i) { this._check(false); return [...this.data.keys()][i] ?? null; }
  get length() { this._check(false); return this.data.size; }
  // Plain object view of the stored pairs, for assertions.
  dump() { return Object.fromEntries(this.data); }
}

module.exports = { Storage };
