'use strict';
// The page sources stay in layers: no import circle anywhere in game/src (read from the bundler's
// metafiles), and only the engine changes the game's mode.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { Linter } = require('eslint');
const { REPO } = require('./harness');

const META_DIR = path.join(REPO, 'build', 'bundle');
const SRC = path.join(REPO, 'game', 'src');

// module -> the modules it imports, over every served script's metafile
function importGraph(metas) {
  const graph = new Map();
  for (const meta of metas) {
    for (const [input, info] of Object.entries(meta.inputs)) {
      const to = graph.get(input) || new Set();
      for (const imp of info.imports || []) if (!imp.external) to.add(imp.path);
      graph.set(input, to);
    }
  }
  return graph;
}

// Every circle as a list of modules, the first repeated at the end (one per strongly connected group).
function circles(graph) {
  const index = new Map(), low = new Map(), onStack = new Set(), stack = [], found = [];
  let next = 0;
  const visit = (v) => {
    index.set(v, next);
    low.set(v, next++);
    stack.push(v);
    onStack.add(v);
    for (const w of graph.get(v) || []) {
      if (!index.has(w)) {
        visit(w);
        low.set(v, Math.min(low.get(v), low.get(w)));
      } else if (onStack.has(w)) low.set(v, Math.min(low.get(v), index.get(w)));
    }
    if (low.get(v) !== index.get(v)) return;
    const group = [];
    let w;
    do {
      w = stack.pop();
      onStack.delete(w);
      group.push(w);
    } while (w !== v);
    const self = (graph.get(v) || new Set()).has(v);
    if (group.length > 1 || self) found.push(shortestLoop(graph, new Set(group), v));
  };
  for (const v of [...graph.keys()].sort()) if (!index.has(v)) visit(v);
  return found;
}

// The shortest way from start back to start inside one group: the circle a reader can follow.
function shortestLoop(graph, group, start) {
  const prev = new Map([[start, null]]);
  const queue = [start];
  while (queue.length) {
    const v = queue.shift();
    for (const w of graph.get(v) || []) {
      if (!group.has(w)) continue;
      if (w === start) {
        const way = [v];
        for (let u = prev.get(v); u; u = prev.get(u)) way.unshift(u);
        return [...way, start];
      }
      if (!prev.has(w)) {
        prev.set(w, v);
        queue.push(w);
      }
    }
  }
  return [start, start];
}

test('the circle finder names a circle and passes a layered graph', () => {
  const g = (edges) => new Map(Object.entries(edges).map(([k, v]) => [k, new Set(v)]));
  assert.deepEqual(circles(g({ a: ['b'], b: ['c'], c: [] })), []);
  assert.deepEqual(circles(g({ a: ['b', 'c'], b: ['c'], c: ['a'], d: ['a'] })), [['a', 'c', 'a']]);
  assert.deepEqual(circles(g({ a: ['a'] })), [['a', 'a']]);
});

test('no module of game/src imports itself back through a circle', () => {
  const files = fs.readdirSync(META_DIR).filter((f) => f.endsWith('.meta.json'));
  assert.ok(files.includes('engine.meta.json') && files.includes('run.meta.json'), files.join(','));
  const graph = importGraph(files.map((f) => JSON.parse(fs.readFileSync(path.join(META_DIR, f), 'utf8'))));
  assert.ok(graph.size > 50, `only ${graph.size} modules in the metafiles`);
  const found = circles(graph);
  assert.deepEqual(found.map((c) => c.join(' -> ')), [], 'import circles:\n' + found.map((c) => c.join(' -> ')).join('\n'));
});

// The engine's folders from the top down: a module imports only from its own folder or one further
// down. Each boss keeps to its own folder: no boss imports another.
const ENGINE = 'game/src/engine/';
const ENGINE_FOLDERS = ['', 'screens', 'world', 'bosses', 'foes', 'hero', 'things', 'stage', 'actors', 'gfx', 'core'];

// [module, folder, boss] of an engine module's path, or null outside the engine
function engineFolder(file) {
  if (!file.startsWith(ENGINE)) return null;
  const parts = file.slice(ENGINE.length).split('/').slice(0, -1);
  return { folder: parts[0] || '', boss: parts[0] === 'bosses' ? parts[1] || '' : null };
}

// Imports between engine modules that point up the folder order, or from one boss to another.
function upwardImports(graph) {
  const bad = [];
  for (const [from, tos] of graph) {
    const a = engineFolder(from);
    if (!a) continue;
    for (const to of tos) {
      const b = engineFolder(to);
      if (!b) continue;
      const [ra, rb] = [ENGINE_FOLDERS.indexOf(a.folder), ENGINE_FOLDERS.indexOf(b.folder)];
      if (ra < 0 || rb < 0) bad.push(`${from} -> ${to}: a folder not in the order`);
      else if (rb < ra) bad.push(`${from} -> ${to}: up from ${a.folder} to ${b.folder || 'the top'}`);
      else if (a.boss !== null && b.boss !== null && a.boss !== b.boss) bad.push(`${from} -> ${to}: one boss to another`);
    }
  }
  return bad;
}

test('the folder check names imports that point up, into another boss or into an unlisted folder', () => {
  const g = (edges) => new Map(Object.entries(edges).map(([k, v]) => [ENGINE + k, new Set(v.map((t) => ENGINE + t))]));
  assert.deepEqual(upwardImports(g({ 'index.js': ['core/frame.js'], 'hero/player.js': ['actors/actors.js', 'hero/score.js'] })), []);
  assert.deepEqual(upwardImports(g({ 'core/kit.js': ['hero/player.js'] })), [`${ENGINE}core/kit.js -> ${ENGINE}hero/player.js: up from core to hero`]);
  assert.deepEqual(upwardImports(g({ 'bosses/clown/clown.js': ['bosses/devil/art.js', 'bosses/clown/draw.js'] })),
    [`${ENGINE}bosses/clown/clown.js -> ${ENGINE}bosses/devil/art.js: one boss to another`]);
  assert.equal(upwardImports(g({ 'misc/a.js': ['core/frame.js'] })).length, 1);
});

test('the engine imports only down its folders', () => {
  const graph = importGraph([JSON.parse(fs.readFileSync(path.join(META_DIR, 'engine.meta.json'), 'utf8'))]);
  const engineModules = [...graph.keys()].filter((f) => f.startsWith(ENGINE));
  assert.ok(engineModules.length > 30, `only ${engineModules.length} engine modules in the metafile`);
  const bad = upwardImports(graph);
  assert.deepEqual(bad, [], 'imports against the folder order:\n' + bad.join('\n'));
});

// `G.mode = ...`, `g.mode = ...`, `G().mode = ...`, `window.G.mode = ...`, `GAME.G.mode = ...`
const SETS_MODE = [
  "AssignmentExpression > MemberExpression.left[property.name='mode'][object.type='Identifier'][object.name=/^(G|g)$/]",
  "AssignmentExpression > MemberExpression.left[property.name='mode'][object.type='CallExpression'][object.callee.name='G']",
  "AssignmentExpression > MemberExpression.left[property.name='mode'][object.type='MemberExpression'][object.property.name='G']",
];
const MODE_RULE = { 'no-restricted-syntax': ['error', ...SETS_MODE.map((selector) => ({ selector, message: 'sets the mode' }))] };

const linter = new Linter();
function modeSetters(code) {
  const out = linter.verify(code, { languageOptions: { sourceType: 'module', ecmaVersion: 2022 }, rules: MODE_RULE });
  const broken = out.find((m) => m.fatal);
  if (broken) throw new Error(broken.message);
  return out.map((m) => m.line);
}

function sources(dir) {
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...sources(p));
    else if (e.name.endsWith('.js')) out.push(p);
  }
  return out;
}

test('the mode check sees every way a module writes the mode and nothing else', () => {
  const cases = [
    ['G.mode = "play";', [1]],
    ['const g = G();\ng.mode = "menu";', [2]],
    ['G().mode = "run";', [1]],
    ['window.G.mode = "title";', [1]],
    ['GAME.G.mode = "over";', [1]],
    ['I.mode = "fight";', []],
    ['if (G.mode === "play") GAME.setMode("paused");', []],
  ];
  for (const [code, lines] of cases) assert.deepEqual(modeSetters(code), lines, code);
});

test('only the engine sets the game mode; everything else asks GAME.setMode or GAME.newGame', () => {
  const engine = path.join(SRC, 'engine') + path.sep;
  const found = [];
  for (const file of sources(SRC)) {
    if (file.startsWith(engine)) continue;
    for (const line of modeSetters(fs.readFileSync(file, 'utf8'))) found.push(`${path.relative(REPO, file)}:${line}`);
  }
  assert.deepEqual(found, [], 'the mode set outside the engine:\n' + found.join('\n'));
});
