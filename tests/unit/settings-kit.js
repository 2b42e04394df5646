'use strict';
// A page booted to its title for the settings screens: keys, steps, what is on screen, what was saved.
const { loadPage } = require('./harness');

const DESKTOP = 'Mozilla/5.0 (X11; Linux x86_64) Chrome/120.0 Safari/537.36';
const PHONE = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Chrome/120.0 Mobile Safari/537.36';

async function settingsPage(opts = {}) {
  const page = loadPage({ images: {}, userAgent: DESKTOP, ...opts });
  await page.boot();
  const w = page.win;
  const sounds = [];
  const play = w.SND.play;
  w.SND.play = (name, ...a) => { sounds.push(name); return play.call(w.SND, name, ...a); };
  const key = (type, c, init) => page.fire('window', type, { code: c, key: c, bubbles: true, cancelable: true, ...init });
  // a key held across one step, then released across the next
  const press = (...codes) => { for (const c of codes) key('keydown', c); page.step(); for (const c of codes) key('keyup', c); page.step(); };
  const UI = w.UI;
  const ids = () => Array.from(UI.nav.btns, (b) => b.id);
  const texts = () => Array.from(UI.nav.btns, (b) => b.textContent);
  const selId = () => (UI.nav.btns[UI.nav.sel] || {}).id;
  const $ = (sel) => page.doc.querySelector(sel);
  const click = (sel) => { const e = $(sel); if (!e) throw new Error('no ' + sel); e.click(); };
  const stored = (k) => { const v = page.local.dump()[k]; return v === undefined ? undefined : JSON.parse(v); };
  const toast = () => { const t = page.el('toast'); return t ? t.textContent : ''; };
  // steps until cond holds, at most n
  const stepUntil = (cond, n = 1000) => { for (let i = 0; i < n && !cond(); i++) page.step(); return cond(); };
  return { page, w, G: w.G, UI, sounds, key, press, ids, texts, selId, $, click, stored, toast, stepUntil };
}

module.exports = { settingsPage, DESKTOP, PHONE };
