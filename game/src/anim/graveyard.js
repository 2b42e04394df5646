// The graveyard: bats crossing the sky and distant sky flashes whose thunder comes 0.9 s later.
// Art pixel 3.
import { env, guard, left, lightningScale, playSound, rint, rnd, snap, snapUp } from './core.js';
import { scratch } from './sheet.js';

const GRID = 3;
const BATS = { first: 240, every: [300, 700], count: [1, 3], ahead: 40, apart: 40, y: [110, 230], speed: [2.2, 3.2], phase: [0, 6], bob: 0.8, beat: 0.12, gone: 60, wing: 4 };
const FLASH = { first: [900, 1600], every: [1100, 2000], level: 0.6, decay: 0.86, least: 0.02, thunderMs: 900, y: 96, h: 250, colour: '#eef0ff', alpha: 0.35 };
const INK = { '#': '#120c18', o: '#e8414f' };
const BAT_UP = ['#...........#', '##.........##', '###..###..###', '.####ooo####.', '..#########..', '....#.#.#....'];
const BAT_DOWN = ['....#####....', '..#########..', '.####ooo####.', '###..###..###', '##.........##', '#...........#'];

export const GV = { bats: [], nextBat: BATS.first, flash: 0, nextFlash: rint(...FLASH.first), frames: null };

function batFrame(rows) {
  const c = scratch(rows[0].length * GRID, rows.length * GRID);
  const g = c.getContext('2d');
  rows.forEach((row, y) => {
    for (let x = 0; x < row.length; x++) {
      const ink = INK[row[x]];
      if (!ink) continue;
      g.fillStyle = ink;
      g.fillRect(x * GRID, y * GRID, GRID, GRID);
    }
  });
  return c;
}

export function buildGraveyard() {
  GV.frames = guard('bats', () => [batFrame(BAT_UP), batFrame(BAT_DOWN)]) || null;
}

export function updateGraveyard(cam, parts, opts) {
  if (--GV.nextBat <= 0) {
    GV.nextBat = rint(...BATS.every);
    const n = rint(...BATS.count);
    for (let i = 0; i < n; i++) {
      GV.bats.push({ x: cam + 960 + BATS.ahead + BATS.apart * i, y: rnd(...BATS.y), vx: -rnd(...BATS.speed), phase: rnd(...BATS.phase), age: 0 });
    }
  }
  for (const b of GV.bats) {
    b.x += b.vx;
    b.age++;
    b.y += BATS.bob * Math.sin(BATS.beat * b.age + b.phase);
  }
  GV.bats = GV.bats.filter((b) => b.x > cam - BATS.gone);
  GV.flash *= FLASH.decay;
  if (GV.flash < FLASH.least) GV.flash = 0;
  // the boss rain brings its own lightning: the distant flashes wait
  if (!(opts && opts.stormy) && --GV.nextFlash <= 0) {
    GV.nextFlash = rint(...FLASH.every);
    GV.flash = FLASH.level;
    // wall-clock, so a pause in between does not hold it back
    setTimeout(() => playSound('thunder'), FLASH.thunderMs);
  }
}

export function drawGraveyard(cam) {
  const g = env.ctx, L = left(cam);
  if (GV.flash > 0) {
    g.save();
    g.globalAlpha = FLASH.alpha * GV.flash * lightningScale();
    g.fillStyle = FLASH.colour;
    const y0 = snap(FLASH.y, GRID);
    g.fillRect(0, y0, 960, snapUp(FLASH.y + FLASH.h, GRID) - y0);
    g.restore();
  }
  if (!GV.frames) return;
  for (const b of GV.bats) {
    const im = GV.frames[Math.floor(b.age / BATS.wing) % 2];
    const x = snap(b.x, GRID) - L, y = snap(b.y, GRID);
    if (x + im.width <= 0 || x >= 960) continue;
    g.drawImage(im, x, y);
  }
}
