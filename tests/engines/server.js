'use strict';
// A small static server for the web build, as any web host would serve it. It can put one script
// first in the page's head (the engine suite's error recorder: WebKitWebDriver has no way to run a
// script before the page's own), served as a file of the site (/__first.js), so a host's policy
// that refuses inline script lets it run; it can send headers of its own with every file (a host's
// Content-Security-Policy); and it has an empty page at /__blank.
//   const s = await serve(dir, { first: 'script source', headers: {...} });  s.url, s.requests, s.missing (paths answered 404), await s.stop()
const fs = require('fs');
const http = require('http');
const path = require('path');

const FIRST = '/__first.js';
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.jpg': 'image/jpeg', '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2', '.mp3': 'audio/mpeg', '.ogg': 'audio/ogg', '.m4a': 'audio/mp4', '.txt': 'text/plain; charset=utf-8',
  '.ico': 'image/x-icon', '.css': 'text/css; charset=utf-8',
};

function serve(dir, opts = {}) {
  const root = path.resolve(dir);
  const requests = [];
  const missing = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    requests.push(url.pathname);
    const headers = opts.headers || {};
    // an empty page of the origin, to clear its storage before a visit
    if (url.pathname === '/__blank') {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      res.end('<!doctype html><link rel="icon" href="data:,"><title>blank</title>');
      return;
    }
    if (url.pathname === FIRST && opts.first) {
      res.writeHead(200, { ...headers, 'Content-Type': TYPES['.js'], 'Cache-Control': 'no-cache' });
      res.end(opts.first);
      return;
    }
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, rel);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      missing.push(url.pathname);
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
      return;
    }
    let body = fs.readFileSync(file);
    if (opts.first && rel === '/index.html') body = Buffer.from(String(body).replace(/<head>/i, (h) => `${h}<script src="${FIRST}"></script>`));
    res.writeHead(200, { ...headers, 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Content-Length': body.length, 'Cache-Control': 'no-cache' });
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        requests,
        missing,
        stop: () => new Promise((r) => { server.closeAllConnections(); server.close(() => r()); }),
      });
    });
  });
}

module.exports = { serve };
