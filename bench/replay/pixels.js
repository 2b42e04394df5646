#!/usr/bin/env node
'use strict';
// The replay's pictures as Chromium draws them: every stage, every boss fight, a slowed fight drawn
// between its steps and the run, played by the same kind of bot from fixed seeds in a real page, with
// a hash of the canvas's pixels every so many steps. Each scenario runs in one go inside the page
// (whose own loop never runs), so every scenario starts from the same clock and no frame of the
// page's own comes between two steps.
//
//   node bench/replay/pixels.js [--game DIR] [--out FILE] [--against FILE] [--shots DIR]
//     --game DIR      the served tree to play (default build/game)
//     --out FILE      write the hashes as JSON (default: print them)
//     --against FILE  compare with hashes written before; exits 1 on a difference
//     --shots DIR     also save each scenario's last frame as a PNG, to look at
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { serve } = require('../../tests/engines/server');
const { TEST_CHROMIUM, HEADLESS, seededRandom } = require('../../tests/browser/harness');

const REPO = path.resolve(__dirname, '..', '..');
const args = process.argv.slice(2);
const opt = (name) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : null;
};
const GAME_DIR = path.resolve(opt('--game') || path.join(REPO, 'build', 'game'));
const LIMIT_MS = 60000;

// [name, what the page plays]: stage, boss (from its wave, hero invincible), speed %, steps, a frame
// every `every` steps at each share of a step in `alphas`; or the run at a speed
const SCENARIOS = [
  ...[0, 1, 2, 3, 4].map((i) => ['stage-' + i, { stage: i, steps: 1200, every: 200, seed: 11 + i }]),
  ...[0, 1, 2, 3, 4].map((i) => ['boss-' + i, { stage: i, boss: true, steps: 1800, every: 300, seed: 21 + i }]),
  ['slow-2', { stage: 2, speed: 60, steps: 600, every: 60, alphas: [0, 0.37, 0.81], seed: 33 }],
  ['slowboss-3', { stage: 3, boss: true, speed: 60, steps: 900, every: 90, alphas: [0, 0.5], seed: 54 }],
  ['run-normal', { run: 'normal', steps: 1500, every: 250, seed: 41 }],
  ['run-fast', { run: 'fast', steps: 1500, every: 250, seed: 42 }],
];

// Runs in the page: plays one scenario and gives back the pixel hashes of its frames (FNV-1a over
// the canvas's bytes) and the last frame as a data URL.
function play(s) {
  const { G, WD, GAME, RUN, Input } = window;
  // the run's own seeded source (mulberry32), the one the unit tests' fights use too
  const mulberry = RUN.dbg.seeded;
  const ctx = GAME.ctx;
  const hash = () => {
    const d = ctx.getImageData(0, 0, ctx.canvas.width, ctx.canvas.height).data;
    let h = 0x811c9dc5;
    for (let i = 0; i < d.length; i++) h = Math.imul(h ^ d[i], 0x01000193);
    return (h >>> 0).toString(16);
  };
  const frame = (alphas) => alphas.map((a) => {
    G.alpha = a;
    GAME.dbg.render();
    return hash();
  }).join(' ');
  Math.random = mulberry(s.seed);
  const bot = mulberry(s.seed * 31 + 1);
  GAME.assist.set('speed', s.speed || 100);
  GAME.assist.set('invincible', !!(s.boss || s.run));
  const held = new Set();
  const press = (acts) => {
    for (const a of held) Input.kb[a] = false;
    held.clear();
    for (const a of acts) { Input.kb[a] = true; held.add(a); }
  };
  if (s.run) {
    G.runSpeed = s.run;
    RUN.dbg.setRandom(RUN.dbg.seeded(s.seed));
    RUN.start();
  } else {
    GAME.startStage(s.stage);
    if (s.boss) {
      const st = WD.stage, wi = st.waves.findIndex((v) => v.boss);
      WD.waveIdx = wi;
      WD.camX = Math.max(0, st.waves[wi].at - 40);
      const p = WD.player;
      p.set('idle');
      p.z = 0;
      p.x = WD.camX + 300;
    }
  }
  const frames = [];
  for (let i = 0; i < s.steps; i++) {
    const acts = [];
    const roll = bot();
    if (s.run) {
      if (roll < 0.05) acts.push('jump');
      else if (roll < 0.08) acts.push('crouch');
      else if (roll < 0.12) acts.push('attack');
    } else if (WD.player) {
      const p = WD.player;
      let near = null;
      for (const e of WD.ents) if (e.team === 'enemy' && !e.dead && !e.isProj && (!near || Math.abs(e.x - p.x) < Math.abs(near.x - p.x))) near = e;
      const dx = (near ? near.x : p.x + 400) - p.x, dy = (near ? near.y : p.y) - p.y;
      if (Math.abs(dx) > 90 || !near) acts.push(dx > 0 ? 'right' : 'left');
      if (Math.abs(dy) > 12) acts.push(dy > 0 ? 'down' : 'up');
      if (G.t % 2 === 0) {
        if (near && Math.abs(dx) < 160 && roll < 0.5) acts.push('attack');
        else if (roll < 0.53) acts.push('jump');
        else if (roll < 0.545) acts.push('blade');
      }
    }
    press(acts);
    GAME.dbg.step();
    if (i % s.every === 0) frames.push(frame(s.alphas || [0]));
    if (G.mode !== 'play' && G.mode !== 'run') break;
  }
  press([]);
  return { frames, shot: ctx.canvas.toDataURL('image/png') };
}

async function main() {
  const server = await serve(GAME_DIR);
  const browser = await chromium.launch({ executablePath: TEST_CHROMIUM, args: HEADLESS });
  const out = {};
  try {
    for (const [name, s] of SCENARIOS) {
      const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
      // the page's own loop never runs: the title's steps and frames would start each scenario from a
      // clock and living backdrops as far along as the machine's speed took them
      await context.addInitScript(() => { window.requestAnimationFrame = () => 0; });
      // the living backdrops' frames are made with random numbers while the page loads
      await context.addInitScript(seededRandom(7));
      const page = await context.newPage();
      page.setDefaultTimeout(LIMIT_MS);
      await page.goto(server.url);
      await page.waitForFunction(() => window.G && window.G.mode === 'title' && window.GAME.allStagesReady(), null, { polling: 50 });
      const r = await page.evaluate(play, s);
      out[name] = r.frames;
      if (opt('--shots')) {
        fs.mkdirSync(opt('--shots'), { recursive: true });
        fs.writeFileSync(path.join(opt('--shots'), name + '.png'), Buffer.from(r.shot.split(',')[1], 'base64'));
      }
      process.stderr.write(`${name}: ${r.frames.length} frames\n`);
      await context.close();
    }
  } finally {
    await browser.close();
    await server.stop();
  }
  const against = opt('--against');
  if (opt('--out')) fs.writeFileSync(opt('--out'), JSON.stringify(out, null, 1));
  else if (!against) console.log(JSON.stringify(out, null, 1));
  if (!against) return;
  const before = JSON.parse(fs.readFileSync(against, 'utf8'));
  let same = true;
  for (const [name, frames] of Object.entries(out)) {
    const was = before[name] || [];
    const at = frames.findIndex((f, i) => f !== was[i]);
    if (at < 0 && was.length === frames.length) console.log(`${name}: same pixels (${frames.length} frames)`);
    else {
      same = false;
      console.log(`${name}: DIFFERS from frame ${at < 0 ? frames.length : at}`);
    }
  }
  process.exitCode = same ? 0 : 1;
}

main().catch((e) => { console.error(e); process.exit(2); });
