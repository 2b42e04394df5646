#!/usr/bin/env node
// Makes the web build: the served tree as a static site any web server can host.
//   node scripts/web.mjs [--from DIR] [--out DIR] [--exe FILE [--apk FILE]]
// (defaults build/game -> build/web). --exe puts the Windows installer in downloads/ (and --apk the
// Android package, which also switches the DOWNLOAD screen's ANDROID link on).
// The page loses the launcher bridge (no launcher flag, no heartbeat) and gains a service worker
// that caches the whole tree under the build's identifier, so a home-screen game plays offline
// and a new deploy replaces the old cache on the next visit.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const BRIDGE = /<!-- launcher-bridge[^>]*-->[\s\S]*?<!-- \/launcher-bridge -->\n?/;
const WORKER = 'sw.js';

// Files the page offers for download. They are never part of the offline copy (a 30 MB installer
// has no place in a phone's cache); the worker leaves their requests to the network.
export const DOWNLOADS = 'downloads/';
const DL_FILES = { exe: 'VOQ_TheGame_Setup.exe', apk: 'VOQ_TheGame.apk' };

// Registering can fail (no service workers, a private window): the game plays online all the same.
// The worker fills its copy only when the page says so, once the title is up and the page has had an
// idle moment, so the pictures the title and stage 1 need are never queued behind 10 MB of copy.
// VOQ_APK tells the DOWNLOAD screen whether this build ships the Android package.
const register = (apk) => `<script>
window.VOQ_APK = ${apk ? 1 : 0};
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
</script>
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
// a web build must not link to a file that is missing or broken.
function copyDownloads(out, dl) {
  const want = [['exe', dl.exe, isWindowsProgram, 'a Windows program', 'build it first (scripts/package does)']];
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
}

function isWindowsProgram(b) {
  if (b.length < 0x40 || b.toString('latin1', 0, 2) !== 'MZ') return false;
  const pe = b.readUInt32LE(0x3c);
  return pe + 4 <= b.length && b.toString('latin1', pe, pe + 4) === 'PE\0\0';
}

const isZip = (b) => b.length > 22 && b.toString('latin1', 0, 4) === 'PK\x03\x04';

// downloads: { exe, apk } paths of the files to offer, or none for a build without downloads/
// (the development build; the release build is scripts/package's).
export function makeWeb(from, out, downloads = null) {
  const html = fs.readFileSync(path.join(from, 'index.html'), 'utf8');
  if (!BRIDGE.test(html)) throw new Error('index.html has no launcher-bridge block');
  fs.rmSync(out, { recursive: true, force: true });
  fs.cpSync(from, out, { recursive: true });
  fs.rmSync(path.join(out, DOWNLOADS), { recursive: true, force: true });
  if (downloads) copyDownloads(out, downloads);
  fs.writeFileSync(path.join(out, 'index.html'), html.replace(BRIDGE, register(downloads && downloads.apk)));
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
  const apk = opt('--apk', null);
  try {
    if (apk && !exe) throw new Error('--apk needs --exe');
    const dl = exe ? { exe, apk } : null;
    const r = makeWeb(opt('--from', path.join(REPO, 'build', 'game')), opt('--out', path.join(REPO, 'build', 'web')), dl);
    console.log(`web build ${r.id}: ${r.files} files`);
  } catch (e) {
    console.error('web build: ' + e.message);
    process.exit(1);
  }
}
