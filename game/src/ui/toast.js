// Short messages over the game.
import { TOAST_MS, svc, tr } from './env.js';

let toastEl = null, toastT = 0;
export function toast(text) {
  if (!document.body) return;
  if (!toastEl || !toastEl.parentNode) {
    toastEl = document.createElement('div');
    toastEl.id = 'toast';
    toastEl.style.cssText = 'position:fixed;left:50%;bottom:12%;transform:translate(-50%,50%);' +
      'background:rgba(10,8,18,.94);border:3px solid #3b2d5c;color:#f2eefc;padding:.6em 1.2em;font-size:14px;' +
      'z-index:20;pointer-events:none;white-space:nowrap;opacity:0;transition:opacity .3s';
    document.body.appendChild(toastEl);
  }
  const fa = svc('LANG') && LANG.cur === 'fa';
  toastEl.style.fontFamily = fa ? 'Vazirmatn,VOQPixel,Tahoma,sans-serif' : 'VOQPixel,monospace';
  toastEl.style.direction = fa ? 'rtl' : 'ltr';
  toastEl.textContent = tr(String(text));
  toastEl.style.opacity = '1';
  clearTimeout(toastT);
  toastT = setTimeout(() => { if (toastEl) toastEl.style.opacity = '0'; }, TOAST_MS);
}
