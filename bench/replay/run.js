#!/usr/bin/env node
'use strict';
// Same play, same pictures: a seeded replay of every stage from its start, every boss fight, a slowed
// fight drawn between its steps, and the run at each speed, played by a small bot in the unit tests'
// page (tests/unit/harness.js). Each step's world is written down (actors, camera, waves, score,
// sounds) and every so many steps a frame is drawn on the recording canvas, whose every call (with
// the context's state and the pictures it lays, followed into the canvases they were made on) is
// hashed. Two trees that give the same digests play and draw the same.
//
//   node bench/replay/run.js [--out FILE] [--against FILE] [--only NAME] [--dump DIR]
//     --out FILE      write the digests as JSON (default: print them)
//     --against FILE  compare with digests written before: names every scenario whose trace or
//                     frames differ, with the first step that differs, and exits 1 on a difference
//     --only NAME     scenarios whose name starts with NAME
//     --dump DIR      also write each scenario's step lines (DIR/<name>.txt), to diff two trees'
//   To prove a restructuring: --out before.json on the old tree (a worktree with the same served
//   assets: VOQ_GAME_DIR), then --against before.json on the new one.
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { loadPage } = require('../../tests/unit/harness');
const { FakeCanvas } = require('../../tests/unit/fakes/canvas');
const { seeded } = require('../../tests/unit/fight-kit');
const { fightBot, runBot } = require('./bot');

const args = process.argv.slice(2);
const opt = (name) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : null;
};

const STAGE_STEPS = 2400, BOSS_STEPS = 3600, SLOW_STEPS = 900, SLOW_BOSS_STEPS = 1800, RUN_STEPS = 3000;
const FRAME_EVERY = 120, SLOW_FRAME_EVERY = 20, RUN_FRAME_EVERY = 100;
const SLOW_SPEED = 60, SLOW_ALPHAS = [0, 0.37, 0.81];
const BOSS_CAM_BEFORE = 40;       // the camera starts this far before the boss wave's place
const SCRIPTS = ['js/lang.js', 'js/atlas.js', 'js/font.js', 'js/audio.js', 'js/input.js', 'js/stages.js', 'js/animdata.js',
  'js/anim.js', 'js/costume_masks.js', 'js/costume.js', 'js/game.js', 'js/runner.js'];

// ---- a frame as text: every call, its state, and the pictures it lays ----

// the state the recorder leaves out, noted with every call too
const EXTRA_STATE = ['font', 'strokeStyle', 'lineWidth', 'textAlign', 'textBaseline', 'filter', 'shadowColor', 'shadowBlur'];
const proto = Object.getPrototypeOf(new FakeCanvas(1, 1).getContext('2d'));
const rec = proto._rec;
proto._rec = function (op, list) {
  rec.call(this, op, list);
  const c = this.calls[this.calls.length - 1];
  if (c) for (const k of EXTRA_STATE) c[k] = this[k];
};

const canvasHashes = new WeakMap();   // canvas -> { calls, n, hash } (hashed as its calls grow)
function pictureName(im) {
  if (!im) return String(im);
  if (typeof im.getContext === 'function') {
    const ctx = im.getContext('2d');
    let h = canvasHashes.get(im);
    if (!h || h.calls !== ctx.calls || h.n > ctx.calls.length) h = { calls: ctx.calls, n: 0, hash: crypto.createHash('sha1') };
    for (; h.n < ctx.calls.length; h.n++) h.hash.update(callText(ctx.calls[h.n]));
    canvasHashes.set(im, h);
    return `canvas ${im.width}x${im.height} ${h.hash.copy().digest('hex').slice(0, 16)}`;
  }
  if (im.src) return 'picture ' + im.src;
  if (im.data && im.width) return `pixels ${im.width}x${im.height} ` + crypto.createHash('sha1').update(Buffer.from(im.data.buffer || im.data)).digest('hex');
  return 'object';
}
function valueText(v) {
  if (v === null || typeof v !== 'object') return typeof v === 'number' ? String(v) : JSON.stringify(v);
  if (Array.isArray(v)) return '[' + v.map(valueText).join(',') + ']';
  if (v.stops) return `${v.kind}(${v.args.join(',')};${v.stops.map((s) => s.join(' ')).join(',')})`;
  if (ArrayBuffer.isView(v)) return 'bytes ' + crypto.createHash('sha1').update(Buffer.from(v.buffer)).digest('hex');
  return pictureName(v);
}
function callText(c) {
  let s = c.op + '(' + c.args.map(valueText).join(',') + ')' + c.m.join(',') + '|' + c.alpha + '|' + c.comp + '|' +
    valueText(c.fill) + '|' + c.smooth;
  for (const k of EXTRA_STATE) if (k in c) s += '|' + valueText(c[k]);
  return s + '\n';
}
function frameHash(ctx) {
  const h = crypto.createHash('sha1');
  for (const c of ctx.calls) h.update(callText(c));
  return h.digest('hex').slice(0, 20);
}

// ---- a step as text ----

const r6 = (v) => (typeof v === 'number' ? Math.round(v * 1e6) / 1e6 : v);
const ACTOR_FIELDS = ['x', 'y', 'z', 'vx', 'vy', 'vz', 'hp', 'state', 't', 'face', 'dead', 'remove', 'team', 'type', 'invul', 'cd'];
function actorText(e) {
  const name = e.constructor && e.constructor.name;
  return name + '{' + ACTOR_FIELDS.filter((f) => e[f] !== undefined).map((f) => f + ':' + r6(e[f])).join(' ') + '}';
}
function fightLine(w, sounds) {
  const { G, WD } = w;
  const head = [G.mode, G.t, G.score, G.lives, G.hitstop, WD.camX, WD.waveIdx, WD.lock, WD.clearT, WD.stageT, r6(WD.shake),
    WD.flashT, WD.fx.length, WD.parts.length, WD.pending.length, WD.dark, WD.msg && WD.msg.t].map(r6).join(' ');
  const parts = WD.parts.slice(0, 8).map((q) => r6(q.x) + ',' + r6(q.y) + ',' + q.life).join(';');
  return head + ' | ' + WD.ents.map(actorText).join(' ') + ' | ' + parts + ' | ' + sounds.splice(0).join(',');
}
function runLine(w, sounds) {
  const R = w.RUN.R;
  if (!R) return w.G.mode + ' no run | ' + sounds.splice(0).join(',');
  const head = [w.G.mode, R.t, r6(R.camX), r6(R.dist), r6(R.v), R.zi, R.coins, R.kills, R.score, R.go, R.ended].map(r6).join(' ');
  const things = (R.things || []).map((o) => (o.kind || o.type) + '@' + r6(o.x) + ',' + r6(o.y)).join(';');
  return head + ' | ' + actorText(R.p) + ' | ' + things + ' | ' + sounds.splice(0).join(',');
}

// ---- the scenarios ----

async function openPage(seed) {
  const page = loadPage({ scripts: SCRIPTS, images: {}, random: seeded(seed), stages: 'all' });
  await page.boot();
  const w = page.win;
  const sounds = [];
  const play = w.SND.play;
  w.SND.play = (name) => { sounds.push(name); return play.call(w.SND, name); };
  return { page, w, sounds };
}

function bossWave(st) {
  return (st.waves || []).findIndex((v) => v.boss);
}

// A fight from a start the scenario sets, `steps` steps long or until the fight ends; a frame every
// `every` steps, drawn at each of `alphas` (the share of a step the drawing is ahead).
async function fight(name, { stage, boss = false, steps, every, speed = 100, alphas = [0], seed }) {
  const { page, w, sounds } = await openPage(seed);
  w.GAME.assist.set('speed', speed);
  w.GAME.assist.set('invincible', boss);
  w.GAME.startStage(stage);
  if (boss) {
    const st = w.WD.stage, wave = st.waves[bossWave(st)];
    w.WD.waveIdx = bossWave(st);
    w.WD.camX = Math.max(0, wave.at - BOSS_CAM_BEFORE);
    const p = w.WD.player;
    p.set('idle');
    p.z = 0;
    p.x = w.WD.camX + 300;
  }
  const bot = fightBot(seeded(seed * 31 + 1));
  const lines = [], frames = [];
  for (let i = 0; i < steps && w.G.mode === 'play'; i++) {
    bot(w);
    w.GAME.dbg.step();
    lines.push(fightLine(w, sounds));
    if (i % every === 0) frames.push(drawn(page, alphas));
  }
  return { name, lines, frames };
}

function drawn(page, alphas) {
  const w = page.win;
  return alphas.map((a) => {
    w.G.alpha = a;
    page.ctx.calls = [];
    w.GAME.dbg.render();
    return frameHash(page.ctx);
  }).join(' ');
}

async function run(name, { speed, seed }) {
  const { page, w, sounds } = await openPage(seed);
  // touches cost nothing: the run lasts its steps
  w.GAME.assist.set('invincible', true);
  w.G.runSpeed = speed;
  w.RUN.dbg.setRandom(w.RUN.dbg.seeded(seed));
  w.RUN.start();
  const bot = runBot(seeded(seed * 17 + 3));
  const lines = [], frames = [];
  for (let i = 0; i < RUN_STEPS && w.G.mode === 'run'; i++) {
    bot(w);
    w.GAME.dbg.step();
    lines.push(runLine(w, sounds));
    if (i % RUN_FRAME_EVERY === 0) frames.push(drawn(page, [0, 0.5]));
  }
  return { name, lines, frames };
}

async function title(name) {
  const { page, w } = await openPage(5);
  const frames = [];
  for (let i = 0; i < 300; i++) {
    w.GAME.dbg.step();
    if (i % 60 === 0) frames.push(drawn(page, [0]));
  }
  return { name, lines: [], frames };
}

const SCENARIOS = [
  ['title', () => title('title')],
  ...[0, 1, 2, 3, 4].map((i) => ['stage-' + i, () => fight('stage-' + i, { stage: i, steps: STAGE_STEPS, every: FRAME_EVERY, seed: 11 + i })]),
  ...[0, 1, 2, 3, 4].map((i) => ['boss-' + i, () => fight('boss-' + i, { stage: i, boss: true, steps: BOSS_STEPS, every: FRAME_EVERY, seed: 21 + i })]),
  ...[0, 1, 2, 3, 4].map((i) => ['slow-' + i, () => fight('slow-' + i, { stage: i, steps: SLOW_STEPS, every: SLOW_FRAME_EVERY, speed: SLOW_SPEED, alphas: SLOW_ALPHAS, seed: 31 + i })]),
  ...[0, 1, 2, 3, 4].map((i) => ['slowboss-' + i, () => fight('slowboss-' + i, { stage: i, boss: true, steps: SLOW_BOSS_STEPS, every: SLOW_FRAME_EVERY, speed: SLOW_SPEED, alphas: SLOW_ALPHAS, seed: 51 + i })]),
  ...['slow', 'normal', 'fast'].map((s) => ['run-' + s, () => run('run-' + s, { speed: s, seed: 41 })]),
];

async function main() {
  const only = opt('--only');
  const dump = opt('--dump');
  const out = {};
  for (const [name, make] of SCENARIOS) {
    if (only && !name.startsWith(only)) continue;
    const t0 = Date.now();
    const r = await make();
    const trace = crypto.createHash('sha1');
    for (const l of r.lines) trace.update(l + '\n');
    out[name] = { steps: r.lines.length, trace: trace.digest('hex').slice(0, 20), lineHashes: r.lines.map((l) => crypto.createHash('sha1').update(l).digest('hex').slice(0, 10)), frames: r.frames };
    if (dump) {
      fs.mkdirSync(dump, { recursive: true });
      fs.writeFileSync(path.join(dump, name + '.txt'), r.lines.join('\n') + '\n');
    }
    process.stderr.write(`${name}: ${r.lines.length} steps, ${r.frames.length} frames, ${Date.now() - t0} ms\n`);
  }
  const against = opt('--against');
  if (opt('--out')) fs.writeFileSync(opt('--out'), JSON.stringify(out));
  else if (!against) console.log(JSON.stringify(out, (k, v) => (k === 'lineHashes' ? undefined : v), 1));
  if (!against) return;
  const before = JSON.parse(fs.readFileSync(against, 'utf8'));
  let same = true;
  for (const [name, now] of Object.entries(out)) {
    const was = before[name];
    if (!was) { console.log(`${name}: not in ${against}`); same = false; continue; }
    const step = was.lineHashes.findIndex((h, i) => h !== now.lineHashes[i]);
    const frame = was.frames.findIndex((f, i) => f !== now.frames[i]);
    const lengths = was.steps === now.steps && was.frames.length === now.frames.length;
    if (step < 0 && frame < 0 && lengths) { console.log(`${name}: same (${now.steps} steps, ${now.frames.length} frames)`); continue; }
    same = false;
    console.log(`${name}: DIFFERS` + (step >= 0 ? `, trace from step ${step}` : '') + (frame >= 0 ? `, frame ${frame}` : '') +
      (lengths ? '' : `, ${was.steps} -> ${now.steps} steps`));
  }
  process.exitCode = same ? 0 : 1;
}

main().catch((e) => { console.error(e); process.exit(2); });
