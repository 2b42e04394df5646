// The graveyard's grass: 16 wind frames made once from the grass picture, one copy drawn a step.
import { IMG, clamp } from '../core/frame.js';
import { WD, sceneT } from '../core/state.js';
import { newCanvas } from '../gfx/pixels.js';
import { stageGrass } from './record.js';
import { stageList } from '../../shared/stages.js';

const GRASS_PICTURE = 'assets/grave_grass.png';
const FRAMES = 16;
const PAD = 8;                     // room on each side for the sway
const BLOCK_W = 32, BLOCK_H = 3;
const ROOTS_UP = 14;               // the roots line, rows above the picture's bottom
const TIP_ROWS = 8;                // rows at the top that sway fully
const WAVE = [[2.6, 1, 0.0105, 0], [1.1, 2, 0.023, 1.3]]; // [amplitude, phase factor, per column, shift]
const SWAY = 1.6;
const SHOWN = 976;                 // columns drawn: the screen and the pad on each side
const SPEED_CALM = 0.16, SPEED_RAIN = 0.34, RAIN_FAST = 0.2;
export const EXTRAS_SPEED = 0.2;

let frames = [];

// The wind at column cx in the frame of phase ph; a block's sideways offset is this times its row's lift.
function columnWind(ph, cx) {
  let s = 0;
  for (const [amp, pf, per, shift] of WAVE) s += amp * Math.sin(pf * ph + per * cx + shift);
  return s;
}

// How much of the wind row ry feels: none at the roots, all of it in the tips.
function rowLift(ry, gh) {
  const base = gh - ROOTS_UP;
  return clamp((base - ry) / (base - TIP_ROWS), 0, 1);
}

const swayOffset = (wind, lift) => Math.round(wind * lift * lift * SWAY);

export function buildGrass() {
  frames = [];
  const im = IMG[GRASS_PICTURE];
  if (!im || !im.width || !im.height) return;
  if (!stageList().some((s) => s && s.grass != null && stageGrass(s))) return;
  const gw = im.width, gh = im.height;
  // the wind is worked out once a column and the lift once a row (this runs on every boot)
  const lifts = [];
  for (let ry = 0; ry < gh; ry += BLOCK_H) lifts.push(rowLift(ry, gh));
  for (let f = 0; f < FRAMES; f++) {
    const ph = (f / FRAMES) * Math.PI * 2;
    const { c, g } = newCanvas(gw + 2 * PAD, gh, true);
    // blocks of a column that move alike are copied together
    for (let cx = 0; cx < gw; cx += BLOCK_W) {
      const bw = Math.min(BLOCK_W, gw - cx);
      const wind = columnWind(ph, cx);
      let runY = 0, runOff = swayOffset(wind, lifts[0]);
      for (let ry = BLOCK_H; ry <= gh; ry += BLOCK_H) {
        const off = ry < gh ? swayOffset(wind, lifts[ry / BLOCK_H]) : NaN;
        if (off === runOff) continue;
        const h = Math.min(ry, gh) - runY;
        g.drawImage(im, cx, runY, bw, h, cx + PAD + runOff, runY, bw, h);
        runY = ry;
        runOff = off;
      }
      if (runY < gh) g.drawImage(im, cx, runY, bw, gh - runY, cx + PAD + runOff, runY, bw, gh - runY);
    }
    c.grassFrame = f;
    frames.push(c);
  }
}

export const grassReady = () => frames.length === FRAMES;

export function grassFrame(speed) {
  return frames[Math.floor(sceneT() * speed) % FRAMES];
}

// One frame's columns from round(cam) on, from screen x -PAD, at screen row y. The run's segments
// ask for cameras partly off the picture: only the part that exists is drawn.
export function drawGrassFrame(ctx, frame, cam, y) {
  if (!frame) return;
  const cx = Math.round(cam);
  const x0 = Math.max(0, cx), x1 = Math.min(frame.width, cx + SHOWN);
  if (x1 <= x0) return;
  ctx.drawImage(frame, x0, 0, x1 - x0, frame.height, x0 - cx - PAD, y, x1 - x0, frame.height);
}

export function drawGrass(ctx, view) {
  const grass = stageGrass(WD.stage);
  if (!grass || !grassReady()) return;
  const speed = WD.rain && WD.rain.k > RAIN_FAST ? SPEED_RAIN : SPEED_CALM;
  drawGrassFrame(ctx, grassFrame(speed), view.camX, grass.y);
}
