'use strict';
// Shared set-up of the touch tests: a page with sound and input only, Input started as the boot
// starts it, and pointer events as a finger makes them.
const { loadPage } = require('./harness');

function touchPage(opts = {}) {
  const page = loadPage({ scripts: ['js/audio.js', 'js/input.js'], ...opts });
  const I = page.win.Input;
  page.win.SND.init();
  I.init();
  const layer = page.el('touch');
  const $ = (sel) => layer.querySelector(sel);
  const btn = (a) => $(`.tb[data-b="${a}"]`);
  const half = (a) => $(`.rz[data-r="${a}"]`);
  // a pointer event on an element (bubbling up to the window, as in a browser) or on the window
  const ptr = (target, type, id, x = 0, y = 0) => {
    const ev = new page.win.Event(type, { pointerId: id, clientX: x, clientY: y, pointerType: 'touch', isPrimary: id === 1, bubbles: true, cancelable: true });
    (target === 'window' ? page.win : target).dispatchEvent(ev);
    return ev;
  };
  const down = (el, id, x, y) => ptr(el, 'pointerdown', id, x, y);
  const move = (el, id, x, y) => ptr(el, 'pointermove', id, x, y);
  const up = (el, id, x, y) => ptr(el, 'pointerup', id, x, y);
  const step = (n = 1) => { for (let i = 0; i < n; i++) I.update(); };
  const insets = (l, r, t, b) => { page.el('tsafe').box = { w: 0, h: 0, pad: [l, r, t, b] }; };
  return { page, I, layer, $, btn, half, ptr, down, move, up, step, insets };
}

// Objects made inside the page have the page's prototypes: compare plain copies.
const plain = (v) => JSON.parse(JSON.stringify(v));
const near = (a, b, eps = 1e-6) => Math.abs(a - b) <= eps;

module.exports = { touchPage, plain, near };
