#!/usr/bin/env node
// Makes the web build: the served tree as a static site any web server can host.
//   node scripts/web.mjs [--from DIR] [--out DIR] [--site URL] [--exe FILE [--deb FILE] [--apk FILE]]
//   node scripts/web.mjs --site-of [URL]     prints the site address a build would use, or fails
// (defaults build/game -> build/web). --exe puts the Windows installer in downloads/, --deb the
// Debian package and --apk the Android package; the DOWNLOAD screen offers what the build carries,
// from its own downloads/ on any host. --site is the makers' site (default: the page's own, a
// placeholder): the support page and the link previews' address and picture are on it.
// The page loses the launcher bridge (no launcher flag, no heartbeat) and gains its own script,
// js/web.js: what the release is, and a service worker that caches the whole tree under the
// build's identifier, so a home-screen game plays offline and a new deploy replaces the old cache
// on the next visit.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const BRIDGE = /<!-- launcher-bridge[^>]*-->[\s\S]*?<!-- \/launcher-bridge -->\n?/;
const WORKER = 'sw.js';
// no inline script: the page's policy allows only its own files
const PAGE_SCRIPT = 'js/web.js';
const STAGES = path.join(REPO, 'game', 'js', 'stages.js');

// Files the page offers for download. They are never part of the offline copy (a 30 MB installer
// has no place in a phone's cache); the worker leaves their requests to the network.
export const DOWNLOADS = 'downloads/';
const DL_FILES = { exe: 'VOQ_TheGame_Setup.exe', deb: 'voq-the-game_amd64.deb', apk: 'VOQ_TheGame.apk' };

// The makers' site the page names when none is given: its own default (js/stages.js).
export function defaultSite() {
  const m = /^ {4}home: '([^']*)',$/m.exec(fs.readFileSync(STAGES, 'utf8'));
  if (!m) throw new Error(path.relative(REPO, STAGES) + ' has no SITE home line');
  return m[1];
}

// A site address as the page and the packages use it: http(s), no query, ending in a slash.
export function siteOf(given) {
  const text = given || defaultSite();
  let u = null;
  try { u = new URL(text); } catch (e) { /* below */ }
  if (!u || !/^https?:$/.test(u.protocol) || u.username || u.password || u.search || u.hash || /[\s'"<>\\]/.test(text)) {
    throw new Error(`site address '${text}' is not a plain http(s) address (like https://games.example.org/voq/)`);
  }
  return u.origin + u.pathname.replace(/\/?$/, '/');
}

// Names under the reserved .example and .invalid never resolve: such a site is a placeholder, and
// nothing links to it.
export const isPlaceholder = (site) => /(^|\.)(example|invalid)$/.test(new URL(site).hostname);

// Registering can fail (no service workers, a private window): the game plays online all the same.
// The worker fills its copy only when the page says so, once the title is up and the page has had an
// idle moment, so the pictures the title and stage 1 need are never queued behind 10 MB of copy.
// VOQ_WEB tells the page its site and which files its downloads/ holds (js/stages.js reads it).
const pageScript = (release) => `// The web build's own script (made by scripts/web.mjs): what this release is, and offline play.
window.VOQ_WEB = ${JSON.stringify(release)};
// Offline play: a service worker keeps the whole game; failing that, the page works online.
(function () {
  try {
    if (!('serviceWorker' in navigator)) return;
    var sw = navigator.serviceWorker, up = false, asking = [];
    var allow = function (w) { try { w.postMessage('voq-fill'); } catch (e) { /* gone */ } };
    sw.addEventListener('message', function (e) {
      if (e.data !== 'voq-may-fill?' || !e.source) return;
      if (up) allow(e.source); else if (asking.indexOf(e.source) < 0) asking.push(e.source);
    });
    if (sw.startMessages) sw.startMessages();
    var idle = window.requestIdleCallback || function (f) { setTimeout(f, 1); };
    var start = function () {
      up = true;
      asking.splice(0).forEach(allow);
      navigator.serviceWorker.register('${WORKER}').catch(function () {});
    };
    var wait = setInterval(function () {
      if (!window.G || !window.G.mode || window.G.mode === 'boot') return;
      clearInterval(wait);
      idle(start, { timeout: 3000 });
    }, 250);
  } catch (e) { /* online only */ }
})();
`;

function files(dir, base = dir) {
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...files(p, base));
    else out.push(path.relative(base, p).split(path.sep).join('/'));
  }
  return out.sort();
}

function worker(cacheName, list) {
  return `// The game's files, kept for offline play. One cache per build; older ones are dropped.
'use strict';
const CACHE = ${JSON.stringify(cacheName)};
const FILES = ${JSON.stringify(['./', ...list.filter((f) => f !== 'index.html')])};
const SCOPE = new URL('./', self.location).href;
const DOWNLOADS = SCOPE + ${JSON.stringify(DOWNLOADS)};
// a page of an older build never answers: fill the copy anyway after this long
const ASK_MS = 60000;
// the pages are asked again this often: a page that was leaving (a reload) or not yet listening
// when asked never saw the question
const ASK_AGAIN_MS = 1000;

let allowed;
const mayFill = new Promise((resolve) => { allowed = resolve; });
self.addEventListener('message', (ev) => { if (ev.data === 'voq-fill') allowed(); });

// Wait for the page's word that its title is up; with no page open (a background update) go at once.
async function askPages() {
  const end = Date.now() + ASK_MS;
  for (;;) {
    const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    if (!pages.length) return;
    for (const p of pages) p.postMessage('voq-may-fill?');
    const wait = Math.min(ASK_AGAIN_MS, end - Date.now());
    if (wait <= 0) return;
    const told = await Promise.race([mayFill.then(() => true), new Promise((r) => setTimeout(() => r(false), wait))]);
    if (told) return;
  }
}

// One file at a time at low priority, past the HTTP cache: a new build's copy must hold the new
// files, never what the browser kept of the old ones.
async function fill() {
  await askPages();
  const cache = await caches.open(CACHE);
  for (const f of FILES) {
    const res = await fetch(new Request(f, { cache: 'reload', priority: 'low' }));
    if (!res.ok) throw new Error(f + ': ' + res.status);
    await cache.put(f, res);
  }
}

// A new build waits until no page of the old one is open, so a running game never mixes two builds.
self.addEventListener('install', (ev) => {
  ev.waitUntil(fill().catch((e) => caches.delete(CACHE).then(() => { throw e; })));
});

self.addEventListener('activate', (ev) => {
  ev.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('voq-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (ev) => {
  const req = ev.request;
  if (req.method !== 'GET' || !req.url.startsWith(SCOPE) || req.url.startsWith(DOWNLOADS)) return;
  // the folder's address, index.html and either with a query string are all the page
  const rest = req.url.slice(SCOPE.length).replace(/[?#].*$/, '');
  const key = rest === '' || rest === 'index.html' ? SCOPE : req;
  ev.respondWith(caches.open(CACHE).then((c) => c.match(key, { ignoreSearch: true })).then((hit) => hit || fetch(req)));
});
`;
}

// Copies the files offered for download into downloads/, after checking each is what it claims to be:
// a web build must not link to a file that is missing or broken. Returns the kinds it carries.
function copyDownloads(out, dl) {
  const want = [['exe', dl.exe, isWindowsProgram, 'a Windows program', 'build it first (scripts/package does)']];
  if (dl.deb) want.push(['deb', dl.deb, isDeb, 'a Debian package', 'build it first (scripts/package does)']);
  if (dl.apk) want.push(['apk', dl.apk, isZip, 'an Android package (a zip)', 'check the path given (VOQ_APK for scripts/package)']);
  const dir = path.join(out, DOWNLOADS);
  fs.mkdirSync(dir, { recursive: true });
  for (const [kind, from, check, what, hint] of want) {
    const name = DOWNLOADS + DL_FILES[kind];
    if (!from) throw new Error(`${name}: no file given`);
    let data;
    try {
      data = fs.readFileSync(from);
    } catch (e) {
      throw new Error(`${name}: ${from} is missing (${e.code || e.message}); ${hint}`, { cause: e });
    }
    if (!check(data)) throw new Error(`${name}: ${from} is not ${what} (${data.length} bytes)`);
    fs.writeFileSync(path.join(out, name), data);
  }
  return want.map(([kind]) => kind);
}

function isWindowsProgram(b) {
  if (b.length < 0x40 || b.toString('latin1', 0, 2) !== 'MZ') return false;
  const pe = b.readUInt32LE(0x3c);
  return pe + 4 <= b.length && b.toString('latin1', pe, pe + 4) === 'PE\0\0';
}

const isZip = (b) => b.length > 22 && b.toString('latin1', 0, 4) === 'PK\x03\x04';
// an ar archive whose first member is debian-binary
const isDeb = (b) => b.length > 68 && b.toString('latin1', 0, 21) === '!<arch>\ndebian-binary';

// Link previews want absolute addresses: the site's, or none for a placeholder site.
function previews(html, site) {
  const tag = (prop) => new RegExp(`<meta property="${prop}" content="[^"]*">\\n?`);
  for (const [prop, value] of [['og:url', site], ['og:image', site + 'preview.png']]) {
    if (!tag(prop).test(html)) throw new Error(`index.html has no ${prop} line`);
    html = html.replace(tag(prop), () => (isPlaceholder(site) ? '' : `<meta property="${prop}" content="${value}">\n`));
  }
  return html;
}

// downloads: { exe, deb, apk } paths of the files to offer, or none for a build without downloads/
// (the development build; the release build is scripts/package's). site: the makers' site
// (default: the page's own).
export function makeWeb(from, out, downloads = null, { site } = {}) {
  const html = fs.readFileSync(path.join(from, 'index.html'), 'utf8');
  const bridge = BRIDGE.exec(html);
  if (!bridge) throw new Error('index.html has no launcher-bridge block');
  const home = siteOf(site);
  fs.rmSync(out, { recursive: true, force: true });
  fs.cpSync(from, out, { recursive: true });
  fs.rmSync(path.join(out, DOWNLOADS), { recursive: true, force: true });
  // the bridge's own files go with it
  for (const m of bridge[0].matchAll(/<script src="([^"]+)"/g)) fs.rmSync(path.join(out, m[1]), { force: true });
  const carried = downloads ? copyDownloads(out, downloads) : [];
  fs.writeFileSync(path.join(out, PAGE_SCRIPT), pageScript({ site: home, downloads: carried }));
  fs.writeFileSync(path.join(out, 'index.html'), previews(html, home).replace(BRIDGE, `<script src="${PAGE_SCRIPT}"></script>\n`));
  const list = files(out).filter((f) => f !== WORKER && !f.startsWith(DOWNLOADS));
  const hash = crypto.createHash('sha256');
  for (const f of list) hash.update(f).update(fs.readFileSync(path.join(out, f)));
  const id = hash.digest('hex').slice(0, 10);
  fs.writeFileSync(path.join(out, WORKER), worker('voq-' + id, list));
  return { id, files: list.length + 1 };
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const argv = process.argv.slice(2);
  const opt = (name, def) => (argv.includes(name) ? path.resolve(argv[argv.indexOf(name) + 1] || '') : def);
  const exe = opt('--exe', null);
  const deb = opt('--deb', null);
  const apk = opt('--apk', null);
  const site = argv.includes('--site') ? argv[argv.indexOf('--site') + 1] || '' : undefined;
  try {
    if (argv[0] === '--site-of') {
      console.log(siteOf(argv[1]));
      process.exit(0);
    }
    if ((apk || deb) && !exe) throw new Error('--apk and --deb need --exe');
    if (site === '') throw new Error('--site needs an address');
    const dl = exe ? { exe, deb, apk } : null;
    const r = makeWeb(opt('--from', path.join(REPO, 'build', 'game')), opt('--out', path.join(REPO, 'build', 'web')), dl, { site });
    console.log(`web build ${r.id}: ${r.files} files`);
  } catch (e) {
    console.error('web build: ' + e.message);
    process.exit(1);
  }
}
