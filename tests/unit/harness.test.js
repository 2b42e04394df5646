'use strict';
// The page fakes behave like the browser where the page's scripts rely on them.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');
const { FakeCanvas } = require('./fakes/canvas');

test('the real page is parsed: its ids and its script order', () => {
  const page = loadPage({ scripts: [] });
  for (const id of ['wrap', 'amb', 'stage', 'c', 'ui', 'loading', 'touch', 'rotate']) assert.ok(page.el(id), id);
  assert.equal(page.el('c').width, 960);
  assert.equal(page.el('amb').height, 45);
  assert.deepEqual(page.scripts.slice(0, 3), ['js/lang.js', 'bridge', 'js/atlas.js']);
  assert.equal(page.scripts.length, 14);
});

test('markup and selectors', () => {
  const page = loadPage({ scripts: [] });
  const ui = page.el('ui');
  ui.innerHTML = '<div class="screen dark"><div class="menu"><button class="btn sel" id="b-a" data-x="1">A &amp; B</button>' +
    '<button class="btn" disabled>C</button></div><p>x<br>y</p><kbd class="nolang">Z</kbd></div>';
  assert.deepEqual(ui.querySelectorAll('.btn').map((b) => b.textContent), ['A & B', 'C']);
  assert.equal(ui.querySelector('.screen > .menu > .btn:not(.sel)').textContent, 'C');
  assert.equal(ui.querySelector('.screen .btn[data-x="1"]').id, 'b-a');
  assert.equal(ui.querySelector('.menu > p'), null);
  assert.equal(ui.querySelectorAll('button[disabled]').length, 1);
  assert.equal(page.doc.getElementById('b-a').dataset.x, '1');
  assert.equal(ui.querySelector('p').childNodes.length, 3);
  const b = page.el('b-a');
  b.classList.toggle('sel');
  b.classList.add('on', 'x');
  assert.equal(b.className, 'btn on x');
  assert.equal(b.closest('.screen').classList.contains('dark'), true);
  assert.match(ui.innerHTML, /<button class="btn on x" id="b-a" data-x="1">A &amp; B<\/button>/);
  b.remove();
  assert.equal(page.el('b-a'), null);
});

test('events bubble from elements through the document to the window', () => {
  const page = loadPage({ scripts: [] });
  const seen = [];
  page.el('ui').innerHTML = '<button id="x">x</button>';
  page.el('x').addEventListener('click', () => seen.push('button'));
  page.doc.addEventListener('click', () => seen.push('document'));
  page.win.addEventListener('click', () => seen.push('window'), { once: true });
  page.el('x').click();
  page.el('x').click();
  assert.deepEqual(seen, ['button', 'document', 'window', 'button', 'document']);
});

test('timers run in time order on the fake clock', () => {
  const page = loadPage({ scripts: [] });
  page.run(`window.log = [];
    setTimeout(() => log.push('t300'), 300);
    const iv = setInterval(() => { log.push('i' + performance.now()); if (log.length > 4) clearInterval(iv); }, 100);
    setTimeout(() => log.push('t0'));`);
  page.tick(1000);
  assert.deepEqual(page.val('log'), ['t0', 'i1100', 'i1200', 't300', 'i1300']);
  assert.equal(page.now(), 2000);
});

test('storage modes', () => {
  const blocked = loadPage({ scripts: [], storageMode: 'blocked' });
  assert.throws(() => blocked.run('localStorage'), /SecurityError/);
  const full = loadPage({ scripts: [], storage: { a: '1' }, storageMode: 'full' });
  assert.equal(full.run('localStorage.getItem("a")'), '1');
  assert.throws(() => full.run('localStorage.setItem("a", "2")'), /Quota/);
  const ok = loadPage({ scripts: [], session: { s: 'x' } });
  ok.run('localStorage.setItem("k", 5); sessionStorage.removeItem("s")');
  assert.deepEqual(ok.local.dump(), { k: '5' });
  assert.deepEqual(ok.local.writes, [['k', '5']]);
  assert.deepEqual(ok.session.dump(), {});
});

test('canvas pixels: transforms, alpha and the composite modes the game uses', () => {
  const c = new FakeCanvas(4, 1, { pixels: true });
  const g = c.getContext('2d');
  g.fillStyle = '#ff0000';
  g.fillRect(0, 0, 2, 1);
  g.globalCompositeOperation = 'source-atop';
  g.fillStyle = 'rgba(0,0,255,0.5)';
  g.fillRect(0, 0, 4, 1);
  assert.deepEqual(c.pixel(0, 0), [128, 0, 128, 255]);
  assert.deepEqual(c.pixel(3, 0), [0, 0, 0, 0], 'source-atop leaves empty pixels empty');
  g.globalCompositeOperation = 'lighter';
  g.globalAlpha = 0.5;
  g.fillStyle = '#00ff00';
  g.fillRect(1, 0, 1, 1);
  assert.deepEqual(c.pixel(1, 0), [128, 128, 128, 255]);
  const d = new FakeCanvas(4, 2, { pixels: true });
  const h = d.getContext('2d');
  h.translate(4, 0);
  h.scale(-1, 1);
  h.drawImage(c, 0, 0, 2, 1, 0, 0, 2, 2);
  assert.deepEqual([d.pixel(3, 1), d.pixel(2, 0), d.pixel(1, 0)], [[128, 0, 128, 255], [128, 128, 128, 255], [0, 0, 0, 0]]);
});
