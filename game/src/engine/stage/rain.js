// The graveyard boss fight's rain: streaks in screen space, splashes on the floor, its own lightning
// and thunder. Its strength k also drives the rain noise and the grass.
import { call } from '../../shared/services.js';
import { H, W, rint, rnd } from '../core/frame.js';
import { WD } from '../core/state.js';
import { screenFlash } from '../actors/actors.js';

const FIRST_BOLT = [200, 400], NEXT_BOLT = [300, 620], THUNDER_AFTER = [20, 50];
const RISE_STEPS = 180;            // to full strength
const DROPS_A_STEP = 9;
const DROP_X = [-60, 1080], DROP_Y = [-60, 40], DROP_VY = [13, 17], DROP_VX = -3.2, DROP_LEN = [10, 18];
const LAND_Y = [395, 478];
const SPLASH_CHANCE = 0.5;
const SPLASH = { vx: [-1, 1], vy: [-1.6, -0.6], g: 0.2, life: [6, 10], c: 'rgba(200,210,235,0.7)', s: 3 };
const BOLT_FLASH = ['rgba(235,240,255,0.55)', 8];
const TINT = [10, 12, 26], TINT_MAX = 0.2;
const STREAK = 'rgba(205,215,240,0.55)', STREAK_W = 2;

export function startRain() {
  if (WD.rain) return;
  WD.rain = { k: 0, drops: [], bolt: rint(FIRST_BOLT[0], FIRST_BOLT[1]), thunder: -1 };
}

export function updateRain() {
  const r = WD.rain;
  if (!r) return;
  r.k = Math.min(1, r.k + 1 / RISE_STEPS);
  const born = Math.round(DROPS_A_STEP * r.k);
  for (let i = 0; i < born; i++) {
    r.drops.push({
      x: rnd(DROP_X[0], DROP_X[1]), y: rnd(DROP_Y[0], DROP_Y[1]), vy: rnd(DROP_VY[0], DROP_VY[1]), vx: DROP_VX,
      l: rint(DROP_LEN[0], DROP_LEN[1]), gy: rnd(LAND_Y[0], LAND_Y[1]),
    });
  }
  const d = r.drops;
  let n = 0;
  for (let i = 0; i < d.length; i++) {
    const p = d[i];
    p.x += p.vx;
    p.y += p.vy;
    if (p.y >= p.gy) {
      if (Math.random() < SPLASH_CHANCE) {
        WD.parts.push({
          x: p.x + WD.camX, y: p.gy, vx: rnd(SPLASH.vx[0], SPLASH.vx[1]), vy: rnd(SPLASH.vy[0], SPLASH.vy[1]),
          g: SPLASH.g, life: rint(SPLASH.life[0], SPLASH.life[1]), c: SPLASH.c, s: SPLASH.s,
        });
      }
      continue;
    }
    d[n++] = p;
  }
  d.length = n;
  if (--r.bolt <= 0) {
    r.bolt = rint(NEXT_BOLT[0], NEXT_BOLT[1]);
    screenFlash(BOLT_FLASH[0], BOLT_FLASH[1]);
    r.thunder = rint(THUNDER_AFTER[0], THUNDER_AFTER[1]);
  }
  if (r.thunder > 0 && --r.thunder === 0) {
    r.thunder = -1;
    call('SND', 'play', 'thunder');
  }
}

// Each streak trails back along its drop's path, from (x, y) up to (x - vx l / vy, y - l), 2 px wide.
// It is laid as a staircase of upright 2-px runs, one per pixel of slant: crisp like the rest of the
// pixel art, and square fills cost far less than stroking a path of ~270 smoothed lines.
export function drawRain(ctx) {
  const r = WD.rain;
  if (!r) return;
  ctx.fillStyle = 'rgba(' + TINT.join(',') + ',' + +(TINT_MAX * r.k).toFixed(3) + ')';
  ctx.fillRect(0, 0, W, H);
  if (!r.drops.length) return;
  ctx.fillStyle = STREAK;
  const half = STREAK_W / 2;
  for (const p of r.drops) {
    const x = Math.round(p.x), y = Math.round(p.y);
    const dx = Math.round(p.x - (p.vx * p.l) / p.vy) - x, l = Math.round(p.y) - Math.round(p.y - p.l);
    const n = Math.max(1, Math.abs(dx));
    let bottom = y;
    for (let i = 0; i < n; i++) {
      const top = y - Math.round((l * (i + 1)) / n);
      ctx.fillRect(x + Math.round((dx * i) / n) - half, top, STREAK_W, bottom - top);
      bottom = top;
    }
  }
}
