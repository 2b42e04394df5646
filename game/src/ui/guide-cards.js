// The how-to-play guide's ten animated cards, drawn with the game's own sprites on 160 x 120 canvases.
const CARD_W = 160, CARD_H = 120;
const FLOOR = 113;
const HERO_X = 80;
const HERO_K = 0.4;           // one scale-5 art pixel = 2 canvas pixels
const CLOWN_K = 0.22;
const WHITE = '#ffffff';

const HIT = [['zap0', 5], ['zap1', 11], ['burst0', 6], ['burst1', 12], ['sword0', 4], ['sword1', 5], ['sword2', 8], ['sword3', 10], ['idle', 24]];
const HAND_SWING = [['idle', 30], ['sword0', 4], ['sword1', 5], ['sword2', 8], ['sword3', 10], ['idle', 43]];
const CLOWN_HITS = [['idle', 40], ['zap0', 5], ['zap1', 11], ['burst0', 6], ['burst1', 12], ['idle', 46]];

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
  const page = f && pages()[f[0]];
  if (!page) return null;
  const s = f[5] * k;
  if (rot) {
    g.save();
    g.translate(x, y);
    g.rotate(rot);
    g.drawImage(page, f[1], f[2], f[3], f[4], Math.round(f[6] * k), Math.round(f[7] * k), f[3] * s, f[4] * s);
    g.restore();
  } else {
    g.drawImage(page, f[1], f[2], f[3], f[4], Math.round(x + f[6] * k), Math.round(y + f[7] * k), f[3] * s, f[4] * s);
  }
  return f;
}

function shadowFor(g, name, x, rx) {
  const f = frames()[name];
  const feet = f && f[8] != null ? f[8] * HERO_K : 0;
  g.fillStyle = 'rgba(0,0,0,0.45)';
  g.beginPath();
  g.ellipse(x + feet, FLOOR + 1, Math.max(1, rx == null ? 16 : rx), 2, 0, 0, Math.PI * 2);
  g.fill();
}

function hero(g, pose, x = HERO_X, lift = 0, rx) {
  const name = prefix() + pose;
  shadowFor(g, name, x, rx);
  frame(g, name, x, FLOOR - lift, HERO_K);
}

function floor(g, scroll) {
  const grad = g.createLinearGradient(0, 0, 0, CARD_H);
  grad.addColorStop(0, '#150f26');
  grad.addColorStop(1, '#0a0712');
  g.fillStyle = grad;
  g.fillRect(0, 0, CARD_W, CARD_H);
  g.fillStyle = '#241a3e';
  g.fillRect(0, FLOOR, CARD_W, 8);
  g.fillStyle = '#3b2d5c';
  g.fillRect(0, FLOOR, CARD_W, 2);
  if (scroll == null) return;
  g.fillStyle = '#4c3d72';
  for (let i = 0; i < 6; i++) {
    const m = (((i * 36 - scroll) % 216) + 216) % 216;
    g.fillRect(Math.round((m - 20) / 2) * 2, FLOOR + 4, 8, 2);
  }
}

function arc(g, cx, cy, r, a0, a1, alpha) {
  g.save();
  g.globalAlpha = alpha;
  g.strokeStyle = WHITE;
  g.lineWidth = 3;
  g.beginPath();
  g.arc(cx, cy, r, a0, a1);
  g.stroke();
  g.restore();
}

function sparks(g) {
  g.fillStyle = '#e2c8ff';
  g.fillRect(106, 61, 6, 6);
  g.fillRect(116, 63, 4, 4);
}

// The devil's hand rising from a lava slit, its top rows only while it rises.
export function drawGuideHand(g, x, rise, t) {
  const rows = (window.GAME && GAME.DEVIL_HAND) || [];
  const pal = (window.GAME && GAME.DEVIL_HAND_C) || {};
  const P = 2;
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
      if (ch === 'l' || ch === 'y') col = (r + Math.floor(t / 4)) % 5 < 3 ? '#ffd454' : '#ff8a1a';
      if (!col) continue;
      g.fillStyle = col;
      g.fillRect(x0 + c * P, y0 + r * P, P, P);
    }
  }
  g.fillStyle = '#1a0406';
  g.fillRect(Math.round(x - 18), FLOOR - 2, 36, 2);
  g.fillStyle = '#ff6a10';
  g.fillRect(Math.round(x - 22), FLOOR, 44, 2);
}

function star(g, x, y) {
  g.fillStyle = '#ffe070';
  g.fillRect(Math.round(x - 3), Math.round(y - 1), 6, 2);
  g.fillRect(Math.round(x - 1), Math.round(y - 3), 2, 6);
}

// id -> drawing at time t
export const CARDS = {
  move(g, t) {
    floor(g, 1.2 * t);
    hero(g, 'walk' + (Math.floor(t / 8) % 4));
  },
  run(g, t) {
    floor(g, 3.2 * t);
    g.fillStyle = 'rgba(200,190,240,0.5)';
    [40, 54, 68].forEach((y, i) => g.fillRect(Math.round(40 - ((5 * t + 40 * i) % 90) / 2), y, 14, 2));
    hero(g, 'walk' + (Math.floor(t / 4) % 4));
  },
  hit(g, t) {
    floor(g);
    const f = seqAt(HIT, t);
    hero(g, f, 58);
    if (f === 'sword2') arc(g, 68, 67, 40, -1.2, 0.9, 0.8);
    if (f === 'zap1' || f === 'burst1') sparks(g);
  },
  jump(g, t) {
    floor(g);
    const k = t % 70;
    if (k < 44) {
      const h = 24 * Math.sin((k / 44) * Math.PI);
      const v = Math.cos((k / 44) * Math.PI);
      const f = v > 0.5 ? 'jump1' : v > -0.2 ? 'jump2' : v > -0.7 ? 'jump4' : 'jump5';
      hero(g, f, HERO_X, h, 16 * (1 - h / 90));
    } else hero(g, k < 50 ? 'crouch0' : 'idle');
  },
  jslash(g, t) {
    floor(g);
    const k = t % 80;
    if (k < 48) {
      const h = 24 * Math.sin((k / 48) * Math.PI);
      const f = k < 16 ? 'jump1' : k >= 17 && k <= 33 ? 'sword1' : 'jump4';
      hero(g, f, 58, h, 16 * (1 - h / 90));
      if (k > 18 && k < 30) arc(g, 72, 63 - h, 38, -0.9, 1.1, 0.75);
    } else hero(g, 'idle', 58);
  },
  duck(g, t) {
    floor(g);
    const k = t % 90;
    hero(g, k >= 12 && k <= 14 ? 'crouch0' : k >= 15 && k <= 69 ? 'crouch1' : 'idle', 64);
    if (k >= 14) {
      const x = 170 - 5 * (k - 14);
      if (x > -20) {
        g.fillStyle = 'rgba(255,200,80,.4)';
        g.fillRect(x + 12, 52, 16, 1);
        g.fillStyle = '#ffe070';
        g.fillRect(x, 51, 12, 3);
      }
    }
  },
  blade(g, t) {
    floor(g);
    const k = t % 60;
    hero(g, k < 12 ? 'zap0' : 'idle', 44);
    const img = window.GAME && GAME.bladeImage;
    if (k >= 4) {
      const x = 60 + 3.4 * (k - 4);
      if (x < 180) {
        g.fillStyle = 'rgba(179,142,219,0.45)';
        g.fillRect(Math.round(x - 22), 62, 20, 2);
        if (img) {
          g.save();
          g.translate(Math.round(x), 63);
          g.rotate(0.5 * t);
          g.drawImage(img, -Math.round(img.width / 2), -Math.round(img.height / 2));
          g.restore();
        }
      }
    }
  },
  special(g, t) {
    floor(g);
    const k = t % 80;
    hero(g, k < 40 ? (Math.floor(k / 5) % 2 ? 'burst1' : 'burst0') : 'idle');
    if (k >= 4 && k <= 29) {
      const r = 3.2 * (k - 4);
      g.save();
      g.globalAlpha = Math.max(0, 1 - (k - 4) / 26);
      g.strokeStyle = '#b38edb';
      g.lineWidth = 4;
      g.beginPath();
      g.ellipse(80, 89, Math.max(0.1, 1.6 * r), Math.max(0.1, 0.45 * r), 0, 0, Math.PI * 2);
      g.stroke();
      g.restore();
    }
  },
  hand(g, t) {
    floor(g);
    const k = t % 100;
    const f = seqAt(HAND_SWING, k);
    if (k >= 6) drawGuideHand(g, 112, (k - 6) / 10, t);
    hero(g, f, 50);
    if (f === 'sword2') {
      arc(g, 62, 67, 38, -1.1, 0.9, 0.8);
      g.fillStyle = WHITE;
      g.fillRect(100, 73, 8, 8);
    }
  },
  clown(g, t) {
    floor(g);
    const k = t % 120;
    // the head stands on the given point (its frame is anchored at its centre)
    const f = frames().clown_f;
    const below = f ? (f[4] * f[5] + f[7]) * CLOWN_K : 0;
    frame(g, 'clown_f', 104, 109 - 4 * Math.min(1, k / 8) - below, CLOWN_K, 0.04 * Math.sin(0.35 * t));
    for (let i = 0; i < 3; i++) {
      const a = 0.12 * t + 2.1 * i;
      star(g, 104 + 18 * Math.cos(a), 33 + 5 * Math.sin(a));
    }
    hero(g, seqAt(CLOWN_HITS, k), 38);
  },
};

export const CARD_SIZE = { w: CARD_W, h: CARD_H };
