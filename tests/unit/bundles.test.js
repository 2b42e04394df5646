'use strict';
// The served scripts bundled from game/src: each module in exactly one bundle, and a broken module
// stops the build with its file and line instead of shipping a page that boots to nothing.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { REPO } = require('./harness');

const META_DIR = path.join(REPO, 'build', 'bundle');
const BUNDLE = path.join(REPO, 'scripts', 'bundle.mjs');

// shared/ holds pure helpers that any script may bundle; every other module belongs to one folder.
const SHARED = 'game/src/shared/';

// esbuild's own helpers (the kept names of minified functions), in every bundle
const RUNTIME = '<runtime>';

test('every page module lands in exactly one served script, the one of its own folder', () => {
  const metas = fs.readdirSync(META_DIR).filter((f) => f.endsWith('.meta.json'));
  assert.ok(metas.includes('engine.meta.json') && metas.includes('ui.meta.json'), metas.join(','));
  const owner = {};
  for (const f of metas) {
    const folder = f.replace('.meta.json', '');
    const meta = JSON.parse(fs.readFileSync(path.join(META_DIR, f), 'utf8'));
    for (const [input, info] of Object.entries(meta.inputs)) {
      if (input === RUNTIME) continue;
      if (input.startsWith(SHARED)) {
        for (const imp of (info.imports || []).filter((i) => i.path !== RUNTIME)) {
          assert.ok(imp.path.startsWith(SHARED), `the shared module ${input} imports ${imp.path} from outside shared/`);
        }
        continue;
      }
      assert.ok(!owner[input], `${input} is bundled into both ${owner[input]} and ${folder}`);
      owner[input] = folder;
      assert.ok(input.startsWith(`game/src/${folder}/`), `${folder} bundles ${input} from another folder`);
    }
  }
});

test('a syntax error or a missing import fails the bundle with the file and line', () => {
  const cases = [
    ['missing import', "import { nothing } from './gone.js';\nwindow.X = nothing;\n", /index\.js:1:/],
    ['missing export', "import { nope } from './part.js';\nwindow.X = nope;\n", /index\.js:1:.*nope/],
    ['syntax error', 'const a = 1;\nconst = 2;\n', /index\.js:2:/],
  ];
  for (const [name, code, want] of cases) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-bundle-'));
    try {
      fs.mkdirSync(path.join(dir, 'src', 'engine'), { recursive: true });
      fs.writeFileSync(path.join(dir, 'src', 'engine', 'index.js'), code);
      fs.writeFileSync(path.join(dir, 'src', 'engine', 'part.js'), 'export const yes = 1;\n');
      const r = spawnSync(process.execPath, [BUNDLE, '--src', path.join(dir, 'src'), '--out', path.join(dir, 'out'), 'engine'],
        { encoding: 'utf8', cwd: REPO });
      assert.equal(r.status, 1, name);
      assert.match(r.stderr, want, name);
      assert.ok(!fs.existsSync(path.join(dir, 'out', 'js', 'game.js')), name + ': nothing written');
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
});
