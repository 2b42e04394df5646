// SUPPORT THE GAME (through the launcher, the phone app or a new tab) with its link screen, and DOWNLOAD.
import { IS_APP, esc, setMode } from './env.js';
import { el, on, touchUI } from './frame.js';
import { toast } from './toast.js';
import { btn } from './markup.js';
import { UI } from './service.js';

const OPEN_ROUTE = '/__open?to=support';
const OPEN_TIMEOUT_MS = 2500;  // a launcher that does not answer in time counts as refused
const OPENING = 'OPENING THE SUPPORT PAGE...';

const site = () => window.SITE || {};
const supportUrl = () => String(site().support || '');
const back = () => UI.title();

// The launcher opens the page in the computer's browser; a refused or silent answer shows the link.
function viaLauncher() {
  let done = false;
  const fail = () => {
    if (done) return;
    done = true;
    supportLink();
  };
  const timer = setTimeout(fail, OPEN_TIMEOUT_MS);
  try {
    fetch(OPEN_ROUTE, { method: 'POST', cache: 'no-store', headers: { 'X-VOQ-Open': String(site().marker || '') } })
      .then((r) => {
        clearTimeout(timer);
        if (done) return;
        if (r && r.ok) {
          done = true;
          toast(OPENING);
        } else fail();
      }, () => { clearTimeout(timer); fail(); });
  } catch (e) {
    clearTimeout(timer);
    fail();
  }
}

function viaApp() {
  const app = window.VOQApp;
  if (app && typeof app.openSupport === 'function') {
    try {
      app.openSupport();
      toast(OPENING);
      return;
    } catch (e) {
      // fall through to the page's own ways
    }
  }
  const ua = navigator.userActivation;
  if (ua && ua.isActive === false) {
    supportLink();
    return;
  }
  toast(OPENING);
  try { window.location.href = supportUrl(); } catch (e) { supportLink(); }
}

function viaBrowser() {
  let w;
  try { w = window.open(supportUrl(), '_blank'); } catch (e) { w = null; }
  if (!w) {
    supportLink();
    return;
  }
  try { w.opener = null; } catch (e) { /* already cut */ }
}

export function support() {
  if (window.VOQ_EXE) viaLauncher();
  else if (IS_APP) viaApp();
  else viaBrowser();
}

// A link that looks like a button; it opens in a new tab with no way back to the game. Its look is
// the style sheet's (a strict page policy refuses style attributes).
function linkButton(id, href, text, { download = false, wide = false, nolang = false } = {}) {
  return '<a class="btn' + (nolang ? ' nolang' : '') + (wide ? ' full' : '') + '" id="' + id + '" href="' + esc(href) +
    '" target="_blank" rel="noopener noreferrer"' + (download ? ' download' : '') + '>' + text + '</a>';
}

// The release files, in the order offered, each only where the download links say it is (DL.offer).
const FILES = [['exe', 'b-exe', 'WINDOWS (.EXE)'], ['deb', 'b-deb', 'LINUX (.DEB)'], ['apk', 'b-apk', 'ANDROID (.APK)']];

export function supportLink() {
  setMode('menu');
  touchUI(false);
  const url = supportUrl();
  const shown = url.replace(/^[a-z]+:\/\//i, '').toUpperCase();
  el('<div class="screen dark"><div class="panel"><h2 class="nolang">SUPPORT THE GAME</h2><div>OPEN THIS LINK IN YOUR BROWSER</div>' +
    '<div class="menu">' + linkButton('b-link', url, esc(shown), { wide: true, nolang: true }) +
    btn('b-back', 'BACK') + '</div></div></div>');
  on('#b-back', back);
}

export function downloads() {
  setMode('menu');
  touchUI(false);
  const dl = window.DL || {};
  const offer = Array.isArray(dl.offer) ? dl.offer : [];
  const links = FILES.filter(([kind]) => offer.includes(kind) && dl[kind])
    .map(([kind, id, text]) => linkButton(id, dl[kind], text, { download: true }));
  el('<div class="screen dark"><div class="panel"><h2>DOWNLOAD</h2><div>PLAY OFFLINE ON YOUR PC OR PHONE</div><div class="menu">' +
    links.join('') + btn('b-back', 'BACK') + '</div></div></div>');
  on('#b-back', back);
}
