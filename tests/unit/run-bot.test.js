'use strict';
// A bot that plays by the rules, looking only at the track: it jumps over low things (a tap when
// a tap clears them, else the held jump, timed so the high part of the jump is centred on the
// thing) and ducks under high things. At SLOW and NORMAL it must run 2,000 m on every seed: if the
// spawner made something no jump can clear, the bot dies there.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fullPage } = require('./run-kit');

const GOAL_M = 2000;
const SEEDS = 20;
const MAX_STEPS = 12000;
const TAP_SLACK = 4;

// the step window (from the next step on) in which the runner's body overlaps a thing
function window(t, px, v, pad) {
  const vx = t.vx && !t.dead ? t.vx : 0;
  const close = v - vx;
  const a = t.x - pad - 14 - px, b = t.x + t.w + pad + 14 - px;  // overlap while a < travelled < b
  return [Math.floor(a / close) + 1, Math.ceil(b / close) - 1];
}

// press delays d (0 = press in the next step; below 0: it would have been earlier) at which path P
// keeps the feet at or above H over [s, e]
function delays(P, s, e, H) {
  const ok = [];
  for (let d = s - P.length; d <= s; d++) {
    let good = true;
    for (let k = Math.max(s, 1); k <= e && good; k++) {
      const i = k - d - 1;
      if (i < 0 || i >= P.length - 1 || P[i] < H) good = false;
    }
    if (good) ok.push(d);
  }
  return ok;
}

function botInput(kit, mem) {
  const { R, D } = kit;
  const run = R();
  const p = run.p;
  const v = Math.max(run.v, D.SPEEDS[run.speed].v0);
  const px = run.camX + 210;
  const { TAP, HIGHJ } = D.physics;
  let jump = false, duck = false;
  const ahead = run.things.filter((t) => !t.dead && (t.kind === 'low' || t.kind === 'high') && t.x + t.w > px - 30).sort((a, b) => a.x - b.x);
  // lows 6 px apart are one thing to clear
  const groups = [];
  for (const t of ahead) {
    const jumpable = t.kind === 'low' || t.low;
    const H = t.kind === 'low' ? t.h - 8 : t.z1 - 6;
    const g = groups[groups.length - 1];
    if (g && g.jumpable && jumpable && t.x - (g.x + g.w) < 30 && !t.vx) {
      g.w = t.x + t.w - g.x;
      g.H = Math.max(g.H, H);
    } else groups.push({ x: t.x, w: t.w, vx: t.vx, jumpable, H, pad: t.kind === 'low' ? -6 : -8 });
  }
  if (p.state === 'jump') {
    jump = mem.holdLeft > 0;
    mem.holdLeft--;
  } else {
    for (const g of groups) {
      const [s, e] = window(g, px, v, g.pad);
      if (e < 0) continue;
      if (!g.jumpable) {
        if (s <= 3) duck = true;
        break;
      }
      // the tap only with a few steps of slack, as the heart arcs do; else the held jump
      let P = TAP, hold = 1;
      let ok = delays(TAP, s, e, g.H);
      if (ok.length < TAP_SLACK) { P = HIGHJ; hold = 16; ok = delays(HIGHJ, s, e, g.H); }
      // press when the middle of the timings that clear it comes; never after the last one
      if (ok.length && ok[ok.length - 1] >= 0 && ok[Math.floor(ok.length / 2)] <= 0) {
        jump = true;
        mem.holdLeft = hold - 1;
      }
      mem.path = P;
      break;
    }
  }
  return { jump, duck };
}

test('the bot runs 2,000 m at SLOW and NORMAL on 20 seeds', async () => {
  const kit = await fullPage();
  const { D, RUN, G } = kit;
  const results = [];
  for (const speed of ['slow', 'normal']) {
    for (let seed = 1; seed <= SEEDS; seed++) {
      D.setRandom(D.seeded(seed * 104729 + (speed === 'slow' ? 1 : 2)));
      G.runSpeed = speed;
      RUN.start();
      kit.step(13);
      kit.hold('jump');
      kit.step();
      kit.hold('jump', false);
      const mem = { holdLeft: 0 };
      let n = 0;
      while (G.mode === 'run' && RUN.R.dist < GOAL_M * 20 && n++ < MAX_STEPS) {
        const { jump, duck } = botInput(kit, mem);
        kit.hold('jump', jump);
        kit.hold('crouch', duck);
        kit.step();
      }
      const R = RUN.R;
      const m = Math.floor(R.dist / 20);
      let why = '';
      if (R.p.dead) {
        const px = R.camX + 210;
        why = R.things.filter((t) => Math.abs(t.x - px) < 300 && t.kind !== 'coin').map((t) => `${t.kind} ${t.sk} x-px ${Math.round(t.x - px)} w ${t.w}`).join('; ');
      }
      results.push({ speed, seed, m, why, zones: R.zi });
      kit.hold('jump', false);
      kit.hold('crouch', false);
    }
  }
  D.setRandom(null);
  const short = results.filter((r) => r.m < GOAL_M);
  assert.deepEqual(short, [], JSON.stringify(short, null, 1));
  assert.ok(results.every((r) => r.zones >= 4), 'the runs went through every place');
});
