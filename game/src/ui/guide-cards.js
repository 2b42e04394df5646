// The how-to-play guide's ten animated cards, drawn with the game's own sprites on 160 x 120 canvases.
import { F_FEET, F_H, F_OX, F_OY, F_SCALE, F_SHEET, F_W, F_X, F_Y } from '../shared/atlas-frame.js';

const CARD_W = 160, CARD_H = 120;
const FLOOR = 113;
const HERO_X = 80;
const HERO_K = 0.4;           // one scale-5 art pixel = 2 canvas pixels
const CLOWN_K = 0.22;
const WHITE = '#ffffff';

const HIT = [['zap0', 5], ['zap1', 11], ['burst0', 6], ['burst1', 12], ['sword0', 4], ['sword1', 5], ['sword2', 8], ['sword3', 10], ['idle', 24]];
const HAND_SWING = [['idle', 30], ['sword0', 4], ['sword1', 5], ['sword2', 8], ['sword3', 10], ['idle', 43]];
const CLOWN_HITS = [['idle', 40], ['zap0', 5], ['zap1', 11], ['burst0', 6], ['burst1', 12], ['idle', 46]];
const WALK_FRAMES = 4;

// The hero's floor shadow: its half width (narrower as he rises, gone at `fade` px up) and height.
const SHADOW = { rx: 16, ry: 2, dy: 1, least: 1, fade: 90, colour: 'rgba(0,0,0,0.45)' };
// The floor under a sky; its dashes, `gap` apart on a loop of `loop`, scroll by at even pixels.
const GROUND = {
  sky: ['#150f26', '#0a0712'], band: '#241a3e', bandH: 8, edge: '#3b2d5c', edgeH: 2,
  dash: { n: 6, gap: 36, loop: 216, back: 20, snap: 2, dy: 4, w: 8, h: 2, colour: '#4c3d72' },
};
const SWING_LINE = 3;
const SPARKS = { colour: '#e2c8ff', dots: [[106, 61, 6], [116, 63, 4]] };   // [x, y, size]
const STAR = { long: 6, thick: 2, colour: '#ffe070' };
// The devil's hand in cells of `cell` px; its lava rows glow hot `on` rows of every `period`,
// the glow moving a row every `every` steps; the slit it rises from and the lava line under it.
const GUIDE_HAND = {
  cell: 2, every: 4, period: 5, on: 3, hot: '#ffd454', warm: '#ff8a1a',
  slit: { half: 18, h: 2, colour: '#1a0406' }, lava: { half: 22, h: 2, colour: '#ff6a10' },
};

// The cards, each on a loop of `loop` steps; a swing is [x, y, r, from, to, alpha].
const MOVE_CARD = { scroll: 1.2, every: 8 };
const RUN_CARD = { scroll: 3.2, every: 4, streaks: { ys: [40, 54, 68], x: 40, speed: 5, spread: 40, loop: 90, w: 14, h: 2, colour: 'rgba(200,190,240,0.5)' } };
const HIT_CARD = { x: 58, swing: [68, 67, 40, -1.2, 0.9, 0.8] };
// [while the rise is above this share of its speed, pose]
const JUMP_CARD = { loop: 70, air: 44, height: 24, land: 50, poses: [[0.5, 'jump1'], [-0.2, 'jump2'], [-0.7, 'jump4']] };
const JSLASH_CARD = { loop: 80, air: 48, height: 24, x: 58, rise: 16, slash: [17, 33], swingFrom: 18, swingTo: 30, swing: [72, 63, 38, -0.9, 1.1, 0.75] };
const DUCK_CARD = {
  loop: 90, x: 64, down: [12, 14], low: [15, 69],
  shot: { from: 14, x: 170, speed: 5, gone: -20, y: 51, w: 12, h: 3, colour: '#ffe070' },
  trail: { dx: 12, y: 52, w: 16, h: 1, colour: 'rgba(255,200,80,.4)' },
};
const BLADE_CARD = { loop: 60, x: 44, throwFor: 12, from: 4, x0: 60, speed: 3.4, gone: 180, y: 63, spin: 0.5, trail: { back: 22, y: 62, w: 20, h: 2, colour: 'rgba(179,142,219,0.45)' } };
const SPECIAL_CARD = {
  loop: 80, burstFor: 40, flick: 5,
  ring: { from: 4, to: 29, grow: 3.2, fade: 26, y: 89, wide: 1.6, high: 0.45, least: 0.1, line: 4, colour: '#b38edb' },
};
const HAND_CARD = { loop: 100, x: 50, handX: 112, from: 6, rise: 10, swing: [62, 67, 38, -1.1, 0.9, 0.8], hit: [100, 73, 8] };
const CLOWN_CARD = {
  loop: 120, x: 104, y: 109, drop: 4, dropFor: 8, sway: 0.04, swayRate: 0.35, hero: 38,
  stars: { n: 3, rate: 0.12, spread: 2.1, y: 33, rx: 18, ry: 5 },
};

// the entry of a timed sequence at time t (it loops)
export function seqAt(seq, t) {
  const total = seq.reduce((s, e) => s + e[1], 0);
  let k = ((t % total) + total) % total;
  for (const [f, d] of seq) {
    if (k < d) return f;
    k -= d;
  }
  return seq[seq.length - 1][0];
}

const prefix = () => (window.COSTUME && typeof COSTUME.prefix === 'function' ? COSTUME.prefix('green') : 'hero_green_');
const frames = () => (window.GAME && GAME.FR) || {};
const pages = () => (window.GAME && GAME.ATL) || [];

// an atlas frame at its anchor, scaled by k, optionally turned about the anchor
function frame(g, name, x, y, k, rot) {
  const f = frames()[name];
  const page = f && pages()[f[F_SHEET]];
  if (!page) return null;
  const s = f[F_SCALE] * k;
  if (rot) {
    g.save();
    g.translate(x, y);
    g.rotate(rot);
    g.drawImage(page, f[F_X], f[F_Y], f[F_W], f[F_H], Math.round(f[F_OX] * k), Math.round(f[F_OY] * k), f[F_W] * s, f[F_H] * s);
    g.restore();
  } else {
    g.drawImage(page, f[F_X], f[F_Y], f[F_W], f[F_H], Math.round(x + f[F_OX] * k), Math.round(y + f[F_OY] * k), f[F_W] * s, f[F_H] * s);
  }
  return f;
}

function shadowFor(g, name, x, rx) {
  const f = frames()[name];
  const feet = f && f[F_FEET] != null ? f[F_FEET] * HERO_K : 0;
  g.fillStyle = SHADOW.colour;
  g.beginPath();
  g.ellipse(x + feet, FLOOR + SHADOW.dy, Math.max(SHADOW.least, rx == null ? SHADOW.rx : rx), SHADOW.ry, 0, 0, Math.PI * 2);
  g.fill();
}
// the shadow's half width with the hero `h` px up
const shadowAt = (h) => SHADOW.rx * (1 - h / SHADOW.fade);

function hero(g, pose, x = HERO_X, lift = 0, rx) {
  const name = prefix() + pose;
  shadowFor(g, name, x, rx);
  frame(g, name, x, FLOOR - lift, HERO_K);
}

function floor(g, scroll) {
  const G = GROUND, d = G.dash;
  const grad = g.createLinearGradient(0, 0, 0, CARD_H);
  grad.addColorStop(0, G.sky[0]);
  grad.addColorStop(1, G.sky[1]);
  g.fillStyle = grad;
  g.fillRect(0, 0, CARD_W, CARD_H);
  g.fillStyle = G.band;
  g.fillRect(0, FLOOR, CARD_W, G.bandH);
  g.fillStyle = G.edge;
  g.fillRect(0, FLOOR, CARD_W, G.edgeH);
  if (scroll == null) return;
  g.fillStyle = d.colour;
  for (let i = 0; i < d.n; i++) {
    const m = (((i * d.gap - scroll) % d.loop) + d.loop) % d.loop;
    g.fillRect(Math.round((m - d.back) / d.snap) * d.snap, FLOOR + d.dy, d.w, d.h);
  }
}

function arc(g, cx, cy, r, a0, a1, alpha) {
  g.save();
  g.globalAlpha = alpha;
  g.strokeStyle = WHITE;
  g.lineWidth = SWING_LINE;
  g.beginPath();
  g.arc(cx, cy, r, a0, a1);
  g.stroke();
  g.restore();
}

function sparks(g) {
  g.fillStyle = SPARKS.colour;
  for (const [x, y, size] of SPARKS.dots) g.fillRect(x, y, size, size);
}

// The devil's hand rising from a lava slit, its top rows only while it rises.
export function drawGuideHand(g, x, rise, t) {
  const rows = (window.GAME && GAME.DEVIL_HAND) || [];
  const pal = (window.GAME && GAME.DEVIL_HAND_C) || {};
  const H = GUIDE_HAND, P = H.cell;
  const h = Math.round(rows.length * Math.max(0, Math.min(1, rise)));
  const w = rows.length ? rows[0].length : 0;
  const x0 = Math.round(x - (w * P) / 2);
  const y0 = FLOOR - h * P;
  for (let r = 0; r < h; r++) {
    const row = rows[r];
    for (let c = 0; c < row.length; c++) {
      const ch = row[c];
      if (ch === '.') continue;
      let col = pal[ch];
      if (ch === 'l' || ch === 'y') col = (r + Math.floor(t / H.every)) % H.period < H.on ? H.hot : H.warm;
      if (!col) continue;
      g.fillStyle = col;
      g.fillRect(x0 + c * P, y0 + r * P, P, P);
    }
  }
  g.fillStyle = H.slit.colour;
  g.fillRect(Math.round(x - H.slit.half), FLOOR - H.slit.h, 2 * H.slit.half, H.slit.h);
  g.fillStyle = H.lava.colour;
  g.fillRect(Math.round(x - H.lava.half), FLOOR, 2 * H.lava.half, H.lava.h);
}

function star(g, x, y) {
  g.fillStyle = STAR.colour;
  g.fillRect(Math.round(x - STAR.long / 2), Math.round(y - STAR.thick / 2), STAR.long, STAR.thick);
  g.fillRect(Math.round(x - STAR.thick / 2), Math.round(y - STAR.long / 2), STAR.thick, STAR.long);
}

// id -> drawing at time t
export const CARDS = {
  move(g, t) {
    floor(g, MOVE_CARD.scroll * t);
    hero(g, 'walk' + (Math.floor(t / MOVE_CARD.every) % WALK_FRAMES));
  },
  run(g, t) {
    const C = RUN_CARD, S = C.streaks;
    floor(g, C.scroll * t);
    g.fillStyle = S.colour;
    S.ys.forEach((y, i) => g.fillRect(Math.round(S.x - ((S.speed * t + S.spread * i) % S.loop) / 2), y, S.w, S.h));
    hero(g, 'walk' + (Math.floor(t / C.every) % WALK_FRAMES));
  },
  hit(g, t) {
    floor(g);
    const f = seqAt(HIT, t);
    hero(g, f, HIT_CARD.x);
    if (f === 'sword2') arc(g, ...HIT_CARD.swing);
    if (f === 'zap1' || f === 'burst1') sparks(g);
  },
  jump(g, t) {
    floor(g);
    const C = JUMP_CARD;
    const k = t % C.loop;
    if (k < C.air) {
      const h = C.height * Math.sin((k / C.air) * Math.PI);
      const v = Math.cos((k / C.air) * Math.PI);
      let f = 'jump5';
      for (const [above, pose] of C.poses) {
        if (v > above) {
          f = pose;
          break;
        }
      }
      hero(g, f, HERO_X, h, shadowAt(h));
    } else hero(g, k < C.land ? 'crouch0' : 'idle');
  },
  jslash(g, t) {
    floor(g);
    const C = JSLASH_CARD;
    const k = t % C.loop;
    if (k < C.air) {
      const h = C.height * Math.sin((k / C.air) * Math.PI);
      const f = k < C.rise ? 'jump1' : k >= C.slash[0] && k <= C.slash[1] ? 'sword1' : 'jump4';
      hero(g, f, C.x, h, shadowAt(h));
      const [x, y, r, a0, a1, alpha] = C.swing;
      if (k > C.swingFrom && k < C.swingTo) arc(g, x, y - h, r, a0, a1, alpha);
    } else hero(g, 'idle', C.x);
  },
  duck(g, t) {
    floor(g);
    const C = DUCK_CARD, S = C.shot, T = C.trail;
    const k = t % C.loop;
    hero(g, k >= C.down[0] && k <= C.down[1] ? 'crouch0' : k >= C.low[0] && k <= C.low[1] ? 'crouch1' : 'idle', C.x);
    if (k >= S.from) {
      const x = S.x - S.speed * (k - S.from);
      if (x > S.gone) {
        g.fillStyle = T.colour;
        g.fillRect(x + T.dx, T.y, T.w, T.h);
        g.fillStyle = S.colour;
        g.fillRect(x, S.y, S.w, S.h);
      }
    }
  },
  blade(g, t) {
    floor(g);
    const C = BLADE_CARD, T = C.trail;
    const k = t % C.loop;
    hero(g, k < C.throwFor ? 'zap0' : 'idle', C.x);
    const img = window.GAME && GAME.bladeImage;
    if (k >= C.from) {
      const x = C.x0 + C.speed * (k - C.from);
      if (x < C.gone) {
        g.fillStyle = T.colour;
        g.fillRect(Math.round(x - T.back), T.y, T.w, T.h);
        if (img) {
          g.save();
          g.translate(Math.round(x), C.y);
          g.rotate(C.spin * t);
          g.drawImage(img, -Math.round(img.width / 2), -Math.round(img.height / 2));
          g.restore();
        }
      }
    }
  },
  special(g, t) {
    floor(g);
    const C = SPECIAL_CARD, R = C.ring;
    const k = t % C.loop;
    hero(g, k < C.burstFor ? (Math.floor(k / C.flick) % 2 ? 'burst1' : 'burst0') : 'idle');
    if (k >= R.from && k <= R.to) {
      const r = R.grow * (k - R.from);
      g.save();
      g.globalAlpha = Math.max(0, 1 - (k - R.from) / R.fade);
      g.strokeStyle = R.colour;
      g.lineWidth = R.line;
      g.beginPath();
      g.ellipse(HERO_X, R.y, Math.max(R.least, R.wide * r), Math.max(R.least, R.high * r), 0, 0, Math.PI * 2);
      g.stroke();
      g.restore();
    }
  },
  hand(g, t) {
    floor(g);
    const C = HAND_CARD;
    const k = t % C.loop;
    const f = seqAt(HAND_SWING, k);
    if (k >= C.from) drawGuideHand(g, C.handX, (k - C.from) / C.rise, t);
    hero(g, f, C.x);
    if (f === 'sword2') {
      arc(g, ...C.swing);
      const [x, y, size] = C.hit;
      g.fillStyle = WHITE;
      g.fillRect(x, y, size, size);
    }
  },
  clown(g, t) {
    floor(g);
    const C = CLOWN_CARD, S = C.stars;
    const k = t % C.loop;
    // the head stands on the given point (its frame is anchored at its centre)
    const f = frames().clown_f;
    const below = f ? (f[F_H] * f[F_SCALE] + f[F_OY]) * CLOWN_K : 0;
    frame(g, 'clown_f', C.x, C.y - C.drop * Math.min(1, k / C.dropFor) - below, CLOWN_K, C.sway * Math.sin(C.swayRate * t));
    for (let i = 0; i < S.n; i++) {
      const a = S.rate * t + S.spread * i;
      star(g, C.x + S.rx * Math.cos(a), S.y + S.ry * Math.sin(a));
    }
    hero(g, seqAt(CLOWN_HITS, k), C.hero);
  },
};

export const CARD_SIZE = { w: CARD_W, h: CARD_H };
