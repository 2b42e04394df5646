#!/usr/bin/env node
'use strict';
// How long a stage takes to clear with one hero and with two: each stage from its start, played by
// the replay's bots (one per hero) with the invincible assist on so that nobody's lives end the
// count, over several seeds. Two players' enemy table (TWO in the engine's state) is tuned so that
// the two columns come out about the same.
//
//   node bench/duo/clear.js [--seeds N] [--stages 0,1,...]
//
// Output: a line per stage (median steps to STAGE CLEAR, one hero and two, their ratio), then JSON.
// Player 2's input is a record of held actions standing in for his seat of the input service.
const { loadPage } = require('../../tests/unit/harness');
const { seeded } = require('../../tests/unit/fight-kit');
const { fightBot } = require('../replay/bot');

const args = process.argv.slice(2);
const opt = (name, def) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : def;
};
const SEEDS = Number(opt('--seeds', 5));
const STAGES = String(opt('--stages', '0,1,2,3,4')).split(',').map(Number);
const LIMIT = 40000;   // steps: a stage not cleared by then counts as this
const SCRIPTS = ['js/font.js', 'js/audio.js', 'js/input.js', 'js/stages.js', 'js/game.js'];
const STILL = { x: 0, y: 0, m: 0, analog: false, dead: 0, top: 1, full: 2 };

// Seats over two records of held actions (player 1's is the keyboard's, as the one-hero game reads it).
function seatsOver(w) {
  const held = { 1: w.Input.kb, 2: {} }, prev = { 1: {}, 2: {} };
  w.Input.seat = (n) => ({
    held: (a) => !!held[n][a],
    pressed: (a) => !!held[n][a] && !prev[n][a],
    moveAmt: () => STILL,
    runDir: () => 0,
  });
  return { held, turn: () => { for (const n of [1, 2]) prev[n] = { ...held[n] }; } };
}

async function clearSteps(stage, players, seed) {
  const page = loadPage({ scripts: SCRIPTS, images: {}, random: seeded(seed), stages: 'all' });
  await page.boot();
  const w = page.win;
  w.GAME.assist.set('invincible', true);
  w.G.players = players;
  w.G.p2 = players === 2 ? { score: 0, lives: 3, nextLife: 20000, out: false } : null;
  const seats = players === 2 ? seatsOver(w) : null;
  w.GAME.startStage(stage);
  const bots = [fightBot(seeded(seed * 31 + 1))];
  if (seats) bots.push(fightBot(seeded(seed * 37 + 5), { hero: (x) => x.WD.player2, keys: () => seats.held[2] }));
  for (let i = 0; i < LIMIT; i++) {
    if (w.WD.clearT >= 0) return i;
    for (const bot of bots) bot(w);
    w.GAME.dbg.step();
    if (seats) seats.turn();
  }
  return LIMIT;
}

const median = (l) => {
  const s = l.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function main() {
  const out = [];
  for (const stage of STAGES) {
    const one = [], two = [];
    for (let k = 1; k <= SEEDS; k++) {
      one.push(await clearSteps(stage, 1, k));
      two.push(await clearSteps(stage, 2, k));
    }
    const row = { stage, one: median(one), two: median(two), ratio: +(median(two) / median(one)).toFixed(2), runs: { one, two } };
    out.push(row);
    console.log(`stage ${stage}: one hero ${row.one} steps, two ${row.two} (x${row.ratio})`);
  }
  console.log(JSON.stringify(out));
}

main().catch((e) => { console.error(e); process.exit(2); });
