// The devil's pixel drawings: its hand rising out of the ground and the flaming skull.
// The endless run and the guide draw them too, so they take screen positions and touch no actor.
import { rint, rnd } from '../../core/frame.js';
import { G, WD } from '../../core/state.js';
import { newCanvas, paintRows } from '../../gfx/pixels.js';

// 31 rows x 25 columns, fingertips and claws at the top, the wrist at the bottom
export const DEVIL_HAND = [
  '...........w.............',
  '..........kwk............',
  '..........kck.....w......',
  '.........kkckk...kwk.....',
  '.....w...khrdk...kck.....',
  '....kwk..khrdk..kkckk....',
  '....kck..khldk..khrdk.w..',
  '...kkckk.khrdk..khldk.kwk',
  '...khrdk.krrdk..khrdk.kck',
  '...khldk.khldk..krrdk.kck',
  '.w.khrdk.khrdk..khldkkkck',
  'kwkkrrdk.khldk..khrdkkrdk',
  'kckkhldk.khrdk..khldkhldk',
  'kckkhrdk.khldk..khrdkhrdk',
  'khk.khldkkhrdkkkhldkhldk.',
  'khrk.khrdkhldkhlhrdkhrdk.',
  '.khrkkhldkhrdkhrlldkhldk.',
  '.khrdkhrrhrlrrrrdrdkhrdk.',
  '..khrdhrrrrlrrrrrrlrrddk.',
  '..khrrdrrrrlrrrrrlrrrddk.',
  '...khrrrlrryrrrrlrrrddk..',
  '...khhrrrlrlrrrylrrrddk..',
  '....khhrrrllrrlrrrrddk...',
  '....khhrrrrlyllrrrrddk...',
  '.....khhrrrrylrrrrddk....',
  '......khhrrrlrrrrrddk....',
  '......khhrrrlyrrrrddk....',
  '......khhrrrrlrrrrddk....',
  '.....khhrrrrlyrrrrddk....',
  '.....khhrrrrrlrrrrrddk...',
  '.....khhrrrrrlrrrrrddk...',
];
export const DEVIL_HAND_C = { k: '#1a0406', d: '#5c0e14', r: '#921c1e', h: '#ce462e', c: '#e2d6c4', w: '#ffffff' };
const HAND_COLS = 25, HAND_ROWS = 31;
// the glow runs up the veins: colour by (row + t div VEIN_EVERY) mod 5
const VEIN = ['#fff2b0', '#ffd454', '#ffd454', '#ff8a1a', '#ff8a1a'];
const VEIN_EVERY = 4;
const HAND_PX = 4;            // art pixel, when the caller gives none
const RISING_SHAKE = 2;       // while rising it stands a pixel aside every other this many steps
// the hole the hand comes out of: row offset, half width (art pixels), colour, glowing rim
const HOLE = [[-2, 7, '#ff8a1a', false], [-1, 10, '#1a0406', true], [0, 11, '#1a0406', true], [1, 9, '#ff6a10', false], [2, 6, '#c42c08', false]];
const HOLE_RIM = '#ff9a2a';
const HAND_GLOW = { r0: 4, r1: 70, c0: 'rgba(255,110,20,0.55)', c1: 'rgba(255,30,0,0)', left: 70, up: 90, down: 20 };
const EMBER_EVERY = 6;
// embers from a risen hand, across its width, `up` art pixels above its foot
const EMBERS = { up: [20, 31], vx: 0.4, vy: [-1.6, -0.6], g: -0.01, life: [14, 26], colours: ['#ff9a20', '#ffd040'], size: 4 };
const COIN = 0.5;             // an even chance: which of two colours

// 12 rows x 11 columns; eye sockets by `e`
const SKULL = [
  '..#######..',
  '.#wwwwwww#.',
  '#wwwwwwwww#',
  '#wwwwwwwww#',
  '#wwwwwwwww#',
  '#wweewweew#',
  '#wweewweew#',
  '#www#w#www#',
  '.#www#www#.',
  '..#w#w#w#..',
  '..#wwwww#..',
  '...#####...',
];
const SKULL_C = { '#': '#1a0606', w: '#efe4cc', shade: '#c9bc9e', eyes: ['#ff3a1e', '#ffb040'] };
const SKULL_SHADE = { left: 3, below: 8 };   // bone left of this column or below this row is in shade
const SKULL_BOB = 8, SKULL_BLINK = 4;         // steps it bobs a pixel, and its eyes change
const SKULL_P = 4;
const SKULL_EYES = [[3.5, 6], [7.5, 6]];
const TAIL = 8;
// the flame's squares: the i-th `start` + `gap` i px behind the skull (flickering by up to `flicker`),
// wobbling sideways by `wobble` at `rate`, half `least` + `grow` px, shrinking to the tail's end
const FLAME = { start: 8, gap: 7, flicker: 4, shift: 3, wobble: 3, rate: 0.6, least: 5, grow: 14 };
const TAIL_C = (i) => (i < 2 ? '#fff2a0' : i < 4 ? '#ffd040' : i < 6 ? '#ff8a1a' : '#c4300c');
const SKULL_HALO = { r0: 4, r1: 42, c0: 'rgba(255,120,40,0.55)', c1: 'rgba(255,40,0,0)' };
const SKULL_EYE_GLOW = { r: 12, c0: 'rgba(255,60,30,0.9)', c1: 'rgba(255,60,30,0)' };

// a pixel picture at one canvas pixel per art pixel
function paint(rows, colour) {
  const { c, g } = newCanvas(rows[0].length, rows.length, true);
  paintRows(g, rows, colour);
  return c;
}

// a radial glow from r0 to r1 centred at (cx, cy) of a w x h picture
function glow(w, h, cx, cy, r0, r1, c0, c1) {
  const { c, g } = newCanvas(w, h, true);
  const gr = g.createRadialGradient(cx, cy, r0, cx, cy, r1);
  gr.addColorStop(0, c0);
  gr.addColorStop(1, c1);
  g.fillStyle = gr;
  g.fillRect(0, 0, w, h);
  return c;
}

const lazy = (make) => {
  let v = null;
  return () => v || (v = make());
};

// five vein phases plus the white flash, made once
const handPics = lazy(() => {
  const vein = (ph) => (ch, x, y) => (ch === 'l' || ch === 'y' ? VEIN[(y + ph) % VEIN.length] : DEVIL_HAND_C[ch]);
  const pics = VEIN.map((_, ph) => paint(DEVIL_HAND, vein(ph)));
  pics.push(paint(DEVIL_HAND, (ch) => (ch === '.' ? null : '#ffffff')));
  return pics;
});
const handGlow = lazy(() => {
  const q = HAND_GLOW;
  return glow(2 * q.left, q.up + q.down, q.left, q.up, q.r0, q.r1, q.c0, q.c1);
});

// The devil's hand at its foot (x, y) in screen pixels of the view, `rise` of it out of the ground.
// Embers fly only in a fight.
export function drawHand(ctx, view, x, y, rise, flash, P, t) {
  const p = P || HAND_PX, tt = t || 0;
  const r = Math.max(0, Math.min(1, rise || 0));
  const h = Math.round(HAND_ROWS * r);
  let x0 = Math.round(x - (HAND_COLS * p) / 2);
  if (r < 1 && Math.floor(tt / RISING_SHAKE) % 2 === 1) x0 += p;
  const y0 = Math.round(y - h * p);
  ctx.save();
  ctx.globalCompositeOperation = 'lighter';
  ctx.drawImage(handGlow(), Math.round(x - HAND_GLOW.left), Math.round(y - HAND_GLOW.up));
  ctx.restore();
  const gx = Math.round(x / p) * p, gy = Math.round(y / p) * p;
  for (const [off, half, col, rim] of HOLE) {
    ctx.fillStyle = col;
    ctx.fillRect(gx - half * p, gy + off * p, 2 * half * p, p);
    if (rim) {
      ctx.fillStyle = HOLE_RIM;
      ctx.fillRect(gx - (half + 1) * p, gy + off * p, p, p);
      ctx.fillRect(gx + half * p, gy + off * p, p, p);
    }
  }
  if (h > 0) {
    const pics = handPics();
    const pic = flash ? pics[VEIN.length] : pics[Math.floor(tt / VEIN_EVERY) % VEIN.length];
    ctx.drawImage(pic, 0, 0, HAND_COLS, h, x0, y0, HAND_COLS * p, h * p);
  }
  if (!flash && r >= 1 && tt % EMBER_EVERY === 0 && G.mode === 'play') {
    const E = EMBERS;
    WD.parts.push({
      x: x + (view.camX || 0) + rnd(-HAND_COLS * p / 2, HAND_COLS * p / 2), y: y - rnd(E.up[0], E.up[1]) * p,
      vx: rnd(-E.vx, E.vx), vy: rnd(E.vy[0], E.vy[1]), g: E.g, life: rint(E.life[0], E.life[1]),
      c: Math.random() < COIN ? E.colours[0] : E.colours[1], s: E.size,
    });
  }
}

const skullPics = lazy(() => SKULL_C.eyes.map((eye) => paint(SKULL, (ch, x, y) => {
  if (ch === '#') return SKULL_C['#'];
  if (ch === 'e') return eye;
  if (ch === 'w') return x < SKULL_SHADE.left || y > SKULL_SHADE.below ? SKULL_C.shade : SKULL_C.w;
  return null;
})));
const skullHalo = lazy(() => {
  const q = SKULL_HALO;
  return glow(2 * q.r1, 2 * q.r1, q.r1, q.r1, q.r0, q.r1, q.c0, q.c1);
});
const skullEyeGlow = lazy(() => {
  const q = SKULL_EYE_GLOW;
  return glow(2 * q.r, 2 * q.r, q.r, q.r, 0, q.r, q.c0, q.c1);
});

// The flaming skull centred on (x, y) in screen pixels, flying along (vx, vy).
export function drawSkull(ctx, x, y, t, vx, vy) {
  const tt = t || 0, P = SKULL_P;
  const L = Math.hypot(vx || 0, vy || 0);
  const ux = L ? -(vx || 0) / L : 0, uy = L ? -(vy || 0) / L : 0;
  for (let i = TAIL - 1; i >= 0; i--) {
    const F = FLAME;
    const d = F.start + F.gap * i + ((tt + F.shift * i) % F.flicker);
    const wob = F.wobble * Math.sin(F.rate * tt + i);
    const hs = (1 - i / (TAIL - 1)) * F.grow + F.least;
    const cx = x + ux * d - uy * wob, cy = y + uy * d + ux * wob;
    const s = Math.max(P, Math.round((2 * hs) / P) * P);
    ctx.fillStyle = TAIL_C(i);
    ctx.fillRect(Math.round((cx - hs) / P) * P, Math.round((cy - hs) / P) * P, s, s);
  }
  ctx.save();
  ctx.globalCompositeOperation = 'lighter';
  ctx.drawImage(skullHalo(), Math.round(x - SKULL_HALO.r1), Math.round(y - SKULL_HALO.r1));
  const w = SKULL[0].length * P, h = SKULL.length * P;
  const left = Math.round(x - w / 2);
  const top = Math.round(y - h / 2) + (Math.floor(tt / SKULL_BOB) % 2 === 1 ? 1 : 0);
  ctx.globalCompositeOperation = 'source-over';
  const pics = skullPics();
  ctx.drawImage(pics[Math.floor(tt / SKULL_BLINK) % pics.length], 0, 0, SKULL[0].length, SKULL.length, left, top, w, h);
  ctx.globalCompositeOperation = 'lighter';
  const r = SKULL_EYE_GLOW.r;
  for (const [ex, ey] of SKULL_EYES) ctx.drawImage(skullEyeGlow(), Math.round(left + (ex + 0.5) * P - r), Math.round(top + (ey + 0.5) * P - r));
  ctx.restore();
}
