// Particles, popups, the flash and the shake of the run.
import { pick, rand, rint, rnd } from './random.js';
import { S } from './record.js';

const POPUP_LIFE = 50;
const SHAKE_FADE = 0.86, SHAKE_MIN = 0.4;
const BLOOD = ['#8b0f1a', '#c21f2c'];
// A pair [a, b] is a random draw between a and b (whole numbers for a life).
const BURST = { speed: 5, least: 1, g: 0.1, life: [14, 28], size: 5 };   // `speed`: the fastest when none is given
const BLEED = { n: 12, vx: [-3, 1], vy: [-5, -1], g: 0.35, life: [18, 30], size: 5 };
const DUST = { n: 5, spread: 20, vx: [-1.5, 0.5], vy: [-1.4, -0.3], g: 0.02, life: [12, 22], colour: 'rgba(200,200,210,0.6)', size: 5 };
// Ambient particles by place: the chance of one a step, then each field drawn from a pair (x from
// the camera), picked from a list of colours, or fixed.
const AMBIENT = {
  embers: { chance: 0.35, x: [0, 960], y: [300, 480], vx: [-0.3, 0.3], vy: [-1.4, -0.5], life: [60, 120], c: ['#ff9a20', '#ffd040'], s: 4 },
  ash: { chance: 0.18, x: [0, 1160], y: [60, 200], vx: [-1.2, -0.4], vy: [0.3, 0.8], life: [160, 260], c: 'rgba(220,220,230,0.5)', s: 4 },
  sparkle: { chance: 0.15, x: [0, 960], y: [70, 460], vx: 0, vy: [-0.3, 0.3], life: [30, 60], c: ['#d8b8ff', '#fff2a0'], s: 4 },
  dust: { chance: 0.08, x: [0, 960], y: [80, 440], vx: [-0.2, 0.2], vy: [-0.2, 0.2], life: [120, 200], c: 'rgba(160,170,220,0.35)', s: 4 },
  paper: { chance: 0.03, x: 980, y: [380, 470], vx: [-2.4, -1.2], vy: [-0.2, 0.2], life: 600, c: 'rgba(225,215,190,0.8)', s: 8, paper: true },
};
const AMB_BEHIND = 60;

export function burst(x, y, c, n, sp) {
  const B = BURST, top = sp || B.speed;
  for (let i = 0; i < n; i++) {
    const a = rnd(0, Math.PI * 2), s = rnd(B.least, top);
    S.R.parts.push({ x, y, vx: Math.cos(a) * s, vy: Math.sin(a) * s, g: B.g, life: rint(B.life[0], B.life[1]), c, s: B.size });
  }
}

export function blood(x, y) {
  const B = BLEED;
  for (let i = 0; i < B.n; i++) {
    S.R.parts.push({ x, y, vx: rnd(B.vx[0], B.vx[1]), vy: rnd(B.vy[0], B.vy[1]), g: B.g, life: rint(B.life[0], B.life[1]), c: pick(BLOOD), s: B.size });
  }
}

export function dust(x, y) {
  const D = DUST;
  for (let i = 0; i < D.n; i++) {
    S.R.parts.push({ x: x + rnd(-D.spread, D.spread), y, vx: rnd(D.vx[0], D.vx[1]), vy: rnd(D.vy[0], D.vy[1]), g: D.g, life: rint(D.life[0], D.life[1]), c: D.colour, s: D.size });
  }
}

export const popup = (x, y, s, c) => S.R.fx.push({ x, y, s, c, t: 0 });

export function flash(c, n) {
  S.R.flashC = c;
  S.R.flashT = n;
  S.R.flashMax = n;
}

export function shake(v) {
  if (S.R.shake < v) S.R.shake = v;
}

// Particles, popups, flash and shake, once per step.
export function stepFx() {
  const R = S.R;
  let n = 0;
  for (const q of R.parts) {
    q.x += q.vx;
    q.y += q.vy;
    q.vy += q.g || 0;
    q.life--;
    if (q.life > 0) R.parts[n++] = q;
  }
  R.parts.length = n;
  n = 0;
  for (const f of R.fx) if (++f.t < POPUP_LIFE) R.fx[n++] = f;
  R.fx.length = n;
  if (R.flashT > 0) R.flashT--;
  R.shake *= SHAKE_FADE;
  if (R.shake < SHAKE_MIN) R.shake = 0;
}

// one ambient particle, its fields drawn in order
function ambient(a, camX) {
  const draw = (v) => (Array.isArray(v) ? rnd(v[0], v[1]) : v);
  const q = { x: camX + draw(a.x), y: draw(a.y), vx: draw(a.vx), vy: draw(a.vy) };
  q.life = Array.isArray(a.life) ? rint(a.life[0], a.life[1]) : a.life;
  q.c = Array.isArray(a.c) ? pick(a.c) : a.c;
  q.s = a.s;
  if (a.paper) q.paper = true;
  return q;
}

export function stepAmbient() {
  const R = S.R;
  const a = AMBIENT[R.zone.amb];
  if (a && rand() < a.chance) R.amb.push(ambient(a, R.camX));
  let n = 0;
  for (const q of R.amb) {
    q.x += q.vx;
    q.y += q.vy;
    q.life--;
    if (q.life > 0 && q.x > R.camX - AMB_BEHIND) R.amb[n++] = q;
  }
  R.amb.length = n;
}
