// Phone helpers: the iPhone and iPad page that explains adding the game to the home screen, and the
// Android app's back button.
import { G, IS_APP, IS_IOS, esc, svc } from './env.js';
import { toast } from './toast.js';
import { UI, open } from './service.js';

const SEEN_KEY = 'voq_a2hs';
const ICON = 'icons/apple-touch-icon.png';

const TEXTS = {
  en: {
    title: 'ADD VOQ TO YOUR HOME SCREEN',
    sub: 'THEN IT OPENS FULL SCREEN, LIKE AN APP',
    step1Other: 'TAP IT IN THE ADDRESS BAR OR THE MENU OF YOUR BROWSER',
    step1Pad: 'TAP IT AT THE TOP OF SAFARI',
    step1Phone: 'TAP IT IN THE BOTTOM BAR OF SAFARI, OR IN ITS ... MENU',
    step2: 'PICK IT IN THE MENU THAT OPENS (SCROLL IF IT IS NOT THERE)',
    step3: 'TAP IT AT THE TOP OF THE SCREEN',
    close: 'PLAY IN THE BROWSER FOR NOW',
  },
  fa: {
    title: 'بازی VOQ رو به صفحهی اصلی گوشیت اضافه کن',
    sub: 'اونوقت مثل یه اپ، تمامصفحه باز میشه',
    step1Other: 'اینو از نوار آدرس یا منوی مرورگرت بزن',
    step1Pad: 'اینو از بالای صفحهی سافاری بزن',
    step1Phone: 'اینو از نوار پایین سافاری بزن (یا از منوی سهنقطه)',
    step2: 'اینو از منویی که باز میشه انتخاب کن (اگه نبود یه کم اسکرول کن)',
    step3: 'اینو بالای صفحه بزن',
    close: 'فعلاً تو مرورگر بازی میکنم',
  },
};

// The iOS menu items' own names, in the system's typeface and mixed case. The page's look is in the
// style sheet (#a2hs).
const STEP_NAMES = ['Share', 'Add to Home Screen', 'Add'];
const SHARE_ICON = '<svg viewBox="0 0 24 24" width="26" height="26" aria-hidden="true"><path d="M12 3v12M7.5 7.5 12 3l4.5 4.5M6 11H5v10h14V11h-1" fill="none" stroke="#4da3ff" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/></svg>';
const PLUS_ICON = '<svg viewBox="0 0 24 24" width="26" height="26" aria-hidden="true"><rect x="3.5" y="3.5" width="17" height="17" rx="4" fill="none" stroke="#f2eefc" stroke-width="2"/><path d="M12 8v8M8 12h8" stroke="#f2eefc" stroke-width="2" stroke-linecap="round"/></svg>';

let dismissed = false;

function storedSeen() {
  try { return !!window.sessionStorage.getItem(SEEN_KEY); } catch (e) { return false; }
}

function standalone() {
  if (navigator.standalone) return true;
  try { return !!(window.matchMedia && window.matchMedia('(display-mode: standalone)').matches); } catch (e) { return false; }
}

function isPad() {
  return /iPad/.test(navigator.userAgent || '') || (navigator.platform === 'MacIntel' && (navigator.maxTouchPoints || 0) > 1);
}

// Browsers that can add a page to the home screen; in-app browsers cannot.
function canAdd(ua) {
  return /Safari\//.test(ua) || /CriOS|FxiOS|EdgiOS/.test(ua);
}

export function installWanted() {
  const ua = String(navigator.userAgent || '');
  const web = !!window.location && /^https?:$/.test(window.location.protocol);
  return IS_IOS && !IS_APP && web && !standalone() && !dismissed && !storedSeen() && !document.getElementById('a2hs') && canAdd(ua);
}

function close() {
  dismissed = true;
  try { window.sessionStorage.setItem(SEEN_KEY, '1'); } catch (e) { /* it shows again next visit */ }
  const p = document.getElementById('a2hs');
  if (p) p.remove();
}

export function installGuide() {
  if (!installWanted() || !document.body) return;
  const fa = svc('LANG') && LANG.cur === 'fa';
  const tx = TEXTS[fa ? 'fa' : 'en'];
  const ua = String(navigator.userAgent || '');
  const step1 = /CriOS|FxiOS|EdgiOS/.test(ua) ? tx.step1Other : isPad() ? tx.step1Pad : tx.step1Phone;
  const icons = [SHARE_ICON, PLUS_ICON, '<img src="' + ICON + '" alt="">'];
  const steps = [step1, tx.step2, tx.step3].map((s, i) => '<li><span class="ic">' + icons[i] + '</span><span class="st"><b>' +
    esc(STEP_NAMES[i]) + '</b><small>' + esc(s) + '</small></span></li>').join('');
  const page = document.createElement('div');
  page.id = 'a2hs';
  if (fa) page.className = 'fa';
  page.innerHTML = '<div class="body"><div class="hd"><img src="' + ICON + '" alt="">' +
    '<div class="nm">VOQ<small>THE GAME</small></div><h1>' + esc(tx.title) + '</h1><div class="sub">' + esc(tx.sub) + '</div></div>' +
    '<ol>' + steps + '</ol></div><button class="close" data-close type="button">' + esc(tx.close) + '</button>';
  page.querySelector('[data-close]').addEventListener('click', close);
  document.body.appendChild(page);
}

// The Android app's back button: leave the layout editor, or pause, and say how to leave.
export function onAndroidBack() {
  if (svc('Input') && Input.editing && typeof UI._editDone === 'function') {
    UI._editDone();
    return;
  }
  const g = G();
  const W = window.WD || (window.GAME && GAME.WD);
  if (g.mode === 'play' && W && W.clearT < 0) open('pause');
  else if (g.mode === 'run') open('runPause');
  toast('PRESS BACK AGAIN TO EXIT');
}
