#!/usr/bin/env node
// Makes the web build: the served tree as a static site any web server can host.
//   node scripts/web.mjs [--from DIR] [--out DIR]      (defaults build/game -> build/web)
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

// Registering can fail (no service workers, a private window): the game plays online all the same.
const REGISTER = `<script>
// Offline play: a service worker keeps the whole game; failing that, the page works online.
(function () {
  try {
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('${WORKER}').catch(function () {});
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

self.addEventListener('install', (ev) => {
  ev.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (ev) => {
  ev.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('voq-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (ev) => {
  const req = ev.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  ev.respondWith(caches.open(CACHE).then((c) => c.match(req, { ignoreSearch: true }).then((hit) => hit || fetch(req))));
});
`;
}

export function makeWeb(from, out) {
  const html = fs.readFileSync(path.join(from, 'index.html'), 'utf8');
  if (!BRIDGE.test(html)) throw new Error('index.html has no launcher-bridge block');
  fs.rmSync(out, { recursive: true, force: true });
  fs.cpSync(from, out, { recursive: true });
  fs.writeFileSync(path.join(out, 'index.html'), html.replace(BRIDGE, REGISTER));
  const list = files(out).filter((f) => f !== WORKER);
  const hash = crypto.createHash('sha256');
  for (const f of list) hash.update(f).update(fs.readFileSync(path.join(out, f)));
  const id = hash.digest('hex').slice(0, 10);
  fs.writeFileSync(path.join(out, WORKER), worker('voq-' + id, list));
  return { id, files: list.length + 1 };
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const argv = process.argv.slice(2);
  const opt = (name, def) => (argv.includes(name) ? path.resolve(argv[argv.indexOf(name) + 1]) : def);
  try {
    const r = makeWeb(opt('--from', path.join(REPO, 'build', 'game')), opt('--out', path.join(REPO, 'build', 'web')));
    console.log(`web build ${r.id}: ${r.files} files`);
  } catch (e) {
    console.error('web build: ' + e.message);
    process.exit(1);
  }
}
