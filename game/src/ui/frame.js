// The screen frame: building markup, selection, keyboard / controller / pointer navigation, touch visibility, the menu tick.
import { $, G, LOW_WINDOW, ROW_TOL, TOUCH_MIN, call, snd, svc, ui } from './env.js';
import { dropTimers, isDisabled, nav } from './nav.js';
import { UI } from './service.js';

export function el(markup) {
  dropTimers();
  if (!ui) return;
  ui.innerHTML = markup;
  try { call('LANG', 'dom', ui); } catch (e) { /* an untranslated screen still works */ }
  try { call('Input', 'fitGlyphs', ui); } catch (e) { /* badges keep their default size */ }
  nav.btns = Array.from(ui.querySelectorAll('.btn'));
  nav.sel = 0;
  nav.onAny = null;
  nav.onLR = null;
  mark(false);
  bindHover();
}

// Back to play: no screen, nothing to navigate.
export function clearUI() {
  dropTimers();
  if (ui) ui.innerHTML = '';
  nav.btns = [];
  nav.sel = 0;
  nav.onAny = null;
  nav.onLR = null;
}

export function mark(scroll) {
  nav.btns.forEach((b, i) => b.classList.toggle('sel', i === nav.sel));
  const b = nav.btns[nav.sel];
  if (scroll && b && b.scrollIntoView) {
    try { b.scrollIntoView({ block: 'nearest', inline: 'nearest' }); } catch (e) { /* no scrolling here */ }
  }
}

export function bindHover() {
  nav.btns.forEach((b, i) => {
    b.addEventListener('pointerenter', () => {
      if (nav.btns[i] !== b || isDisabled(b)) return;
      nav.sel = i;
      mark(false);
    });
  });
}

export function on(selector, action) {
  const e = ui && ui.querySelector(selector);
  if (!e) return;
  e.addEventListener('click', (ev) => {
    if (isDisabled(e)) return;
    call('SND', 'unlock');
    snd('confirm');
    action(ev);
  });
}

// The element a finger at (x, y) means: each one's target is its box grown to at least TOUCH_MIN
// each way; where targets meet, the nearest box wins. Null when the point is in none.
export function nearest(list, x, y) {
  let best = null, bestD = Infinity;
  for (const e of list) {
    if (!e || isDisabled(e)) continue;
    const r = e.getBoundingClientRect();
    const gx = Math.max(0, (TOUCH_MIN - r.width) / 2), gy = Math.max(0, (TOUCH_MIN - r.height) / 2);
    if (x < r.left - gx || x > r.right + gx || y < r.top - gy || y > r.bottom + gy) continue;
    const d = Math.hypot(Math.max(r.left - x, 0, x - r.right), Math.max(r.top - y, 0, y - r.bottom));
    if (d < bestD) { best = e; bestD = d; }
  }
  return best;
}

// A finger just beside a small button presses it (the look stays; the target grows).
const OWN_TAPS = '.btn, a, input, [data-op], .tlogo';
if (ui) {
  ui.addEventListener('click', (ev) => {
    if (!ev.pointerType || ev.pointerType === 'mouse') return;
    if (ev.target && ev.target.closest && ev.target.closest(OWN_TAPS)) return;
    const b = nearest(nav.btns.filter((e) => ui.contains(e)), ev.clientX, ev.clientY);
    if (!b) return;
    let again = null;
    try {
      again = new PointerEvent('click', { bubbles: true, cancelable: true, clientX: ev.clientX, clientY: ev.clientY, pointerType: ev.pointerType });
    } catch (e) { /* no pointer events to make: a plain click */ }
    if (again) b.dispatchEvent(again);
    else b.click();
  });
}

export function select(i) {
  if (!nav.btns.length) return;
  nav.sel = Math.max(0, Math.min(nav.btns.length - 1, i | 0));
  mark(true);
}

function centre(b) {
  const r = b.getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
}

function laidOutAsGrid(menu) {
  let d;
  try { d = window.getComputedStyle(menu).display || ''; } catch (e) { d = ''; }
  if (d) return d === 'grid' || d === 'inline-grid';
  return menu.classList.contains('two') || document.body.classList.contains('low') || window.innerHeight <= LOW_WINDOW;
}

// One step in the two-column main menu; -1 when the menu is a plain list.
export function gridMove(dx, dy) {
  const cur = nav.btns[nav.sel];
  if (!cur) return -1;
  const menu = cur.parentElement;
  if (!menu || !menu.classList.contains('tmenu') || !laidOutAsGrid(menu)) return -1;
  const c = centre(cur);
  const cands = [];
  nav.btns.forEach((b, i) => { if (i !== nav.sel) cands.push({ i, ...centre(b) }); });
  if (dx) {
    const row = cands.filter((o) => Math.abs(o.y - c.y) < ROW_TOL);
    if (!row.length) return nav.sel;
    const ahead = row.filter((o) => (o.x - c.x) * dx > ROW_TOL);
    if (ahead.length) {
      ahead.sort((a, b) => Math.abs(a.x - c.x) - Math.abs(b.x - c.x));
      return ahead[0].i;
    }
    row.sort((a, b) => Math.abs(b.x - c.x) - Math.abs(a.x - c.x));
    return row[0].i;
  }
  let pool = cands.filter((o) => (o.y - c.y) * dy > ROW_TOL);
  if (!pool.length) pool = cands;
  if (!pool.length) return -1;
  let near = Infinity;
  for (const o of pool) near = Math.min(near, o.y * dy);
  const row = pool.filter((o) => Math.abs(o.y * dy - near) < ROW_TOL);
  let best = row[0];
  for (const o of row) if (Math.abs(o.x - c.x) < Math.abs(best.x - c.x)) best = o;
  return best.i;
}

export function touchWanted() {
  const p = G().touchPref;
  if (p === 'on') return true;
  if (p !== 'auto') return false;
  const I = svc('Input');
  return document.body.classList.contains('touchdev') || !!(I && I.usingTouch);
}

export function touchUI(play, mode) {
  call('Input', 'showTouch', !!play && touchWanted(), mode || 'fight');
  UI.refreshTouch();
}

export function refreshTouch() {
  const t = $('touch');
  const I = svc('Input');
  if (t) t.classList.toggle('pad', !!(I && I.padConnected && !I.editing));
}

const menuPressed = (a) => !!call('Input', 'menuPressed', a);
const clickId = (id) => {
  const e = ui && ui.querySelector('#' + id);
  if (!e || isDisabled(e)) return false;
  e.click();
  return true;
};

// A screen waiting for input of its own (a remap capture) may take whole steps: the hook answers
// true for a step it took. The frame keeps no state of it.
let stepHook = null;
export function setStepHook(fn) {
  stepHook = typeof fn === 'function' ? fn : null;
}

// The once-per-step menu input.
export function tick() {
  const I = svc('Input');
  if (!I) return;
  if (stepHook && stepHook(I)) return;
  const a2 = $('a2hs');
  if (a2) {
    if (menuPressed('ok') || menuPressed('back')) {
      const x = a2.querySelector('[data-close], .close, button, .btn');
      if (x) x.click();
    }
    return;
  }
  // the touch layout editor has no list to move through, but the back keys leave it as DONE does
  if (typeof UI._editDone === 'function') {
    if (menuPressed('back')) UI._editDone();
    return;
  }
  if (nav.onAny && I.anyPressed()) {
    const fn = nav.onAny;
    nav.onAny = null;
    fn();
    return;
  }
  if (nav.btns.length && !(ui && ui.contains(nav.btns[0]))) nav.btns = [];
  if (!nav.btns.length) return;
  if (nav.sel >= nav.btns.length) nav.sel = nav.btns.length - 1;
  const cur = nav.btns[nav.sel];
  const l = menuPressed('left'), r = menuPressed('right');
  if (cur && nav.onLR && cur.classList.contains('lr')) {
    if (r) { nav.onLR(cur, 1); return; }
    if (l) { nav.onLR(cur, -1); return; }
  }
  const dn = menuPressed('down'), up = menuPressed('up');
  const dy = (dn ? 1 : 0) - (up ? 1 : 0);
  const dx = (r ? 1 : 0) - (l ? 1 : 0);
  if (dy || dx) {
    const to = dy ? gridMove(0, dy) : gridMove(dx, 0);
    if (to >= 0) {
      if (to !== nav.sel) {
        select(to);
        snd('select');
      }
    } else {
      const n = nav.btns.length;
      select((nav.sel + ((dy || dx) > 0 ? 1 : n - 1)) % n);
      snd('select');
    }
  }
  if (menuPressed('back') && (clickId('b-back') || clickId('b-res'))) return;
  if (menuPressed('ok')) {
    const b = nav.btns[nav.sel];
    if (b && !isDisabled(b) && ui.contains(b)) b.click();
  }
}
