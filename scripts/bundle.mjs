#!/usr/bin/env node
// Bundles the page sources under game/src/ into the served scripts of the page.
//   node scripts/bundle.mjs [--src DIR] [--out DIR] [folder ...]
//   (defaults: every folder of game/src that has an index.js, into build/game)
// Each folder's index.js becomes one IIFE script that publishes only what index.js puts on window.
// Source maps and esbuild's metafile go beside the served tree (build/bundle/), never into it.
import * as esbuild from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

// source folder -> served script, in the page's order (the build and the unit harness read it too)
export const BUNDLES = JSON.parse(fs.readFileSync(path.join(REPO, 'scripts', 'bundles.json'), 'utf8'));

function parseArgs(argv) {
  let out = path.join(REPO, 'build', 'game');
  let src = path.join(REPO, 'game', 'src');
  const names = [];
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--out') out = path.resolve(argv[++i]);
    else if (argv[i] === '--src') src = path.resolve(argv[++i]);
    else names.push(argv[i]);
  }
  return { src, out, names };
}

function present(src) {
  return Object.keys(BUNDLES).filter((d) => fs.existsSync(path.join(src, d, 'index.js')));
}

export async function bundle(names, src, out) {
  const mapDir = path.join(out, '..', 'bundle');
  fs.mkdirSync(mapDir, { recursive: true });
  let failed = false;
  for (const name of names) {
    if (!BUNDLES[name]) throw new Error(`unknown source folder: ${name}`);
    const target = path.join(out, BUNDLES[name]);
    fs.mkdirSync(path.dirname(target), { recursive: true });
    try {
      const r = await esbuild.build({
        entryPoints: [path.join(src, name, 'index.js')],
        bundle: true,
        format: 'iife',
        target: 'es2020',
        charset: 'utf8',
        legalComments: 'none',
        // smaller scripts for a slow link; names kept, so errors and class names read as in the sources
        minify: true,
        keepNames: true,
        sourcemap: 'external',
        sourcesContent: true,
        metafile: true,
        write: false,
        outfile: target,
        logLevel: 'silent',
      });
      for (const f of r.outputFiles) {
        if (f.path.endsWith('.map')) fs.writeFileSync(path.join(mapDir, path.basename(f.path)), f.contents);
        else fs.writeFileSync(f.path, f.contents);
      }
      fs.writeFileSync(path.join(mapDir, name + '.meta.json'), JSON.stringify(r.metafile));
    } catch (e) {
      failed = true;
      for (const m of e.errors || [{ text: String(e) }]) {
        const at = m.location ? `${m.location.file}:${m.location.line}:${m.location.column + 1}: ` : '';
        console.error(`bundle ${name}: ${at}${m.text}`);
      }
    }
  }
  return !failed;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const { src, out, names } = parseArgs(process.argv.slice(2));
  const ok = await bundle(names.length ? names : present(src), src, out);
  process.exit(ok ? 0 : 1);
}
