// The run's HUD, in the fight's top and bottom bars.
import { METRE, SPEEDS } from './zones.js';
import { drawAssistTag, gcall, heroPrefix, svc, touchLayer } from './env.js';
import { heartIcon } from './art.js';

const TIPS_T = 420, TIPS_FADE = 60;
const W = 960;
// The heart count sits right-aligned at COUNT_RIGHT, moved right as it grows so that it never
// reaches back over the heart icon; the shield ring keeps this far left of the place label.
const ICON_X = 268, ICON_Y = 2, ICON_W = 34, COUNT_RIGHT = 322, COUNT_GAP = 4, COUNT_SIZE = 2;
const RING_X = 428, RING_Y = 44, RING_R = 6, RING_LINE = 2, RING_GAP = 4;
const LABEL_X = 480, LABEL_Y = 38;

const pad7 = (n) => String(Math.max(0, Math.floor(n) || 0)).padStart(7, '0');

function isTouchScreen() {
  const I = svc('Input');
  const t = touchLayer();
  return !!(t && t.classList.contains('on')) && !(I && I.padConnected);
}

function keyName(I, a) {
  const code = I && I.keyMap && I.keyMap[a] && I.keyMap[a][0];
  if (!code) return '?';
  const n = typeof I.keyName === 'function' ? I.keyName(code) : code;
  return String(n || code).toUpperCase();
}
function buttonName(I, a) {
  const b = I && I.padMap && I.padMap[a] && I.padMap[a][0];
  if (b == null) return '?';
  const n = typeof I.buttonName === 'function' ? I.buttonName(b) : b;
  return String(n == null ? b : n).toUpperCase();
}

const TIP_BAND_H = 42;     // the phone's tip band for two lines; each further line adds one
const TIP_LINE_H = 20;

export function tipLines(fast, touch, I) {
  const pad = !!(I && I.padConnected);
  let one;
  if (pad) {
    one = 'JUMP: ' + buttonName(I, 'jump') + '   DUCK: ' + buttonName(I, 'crouch') +
      (fast ? '   HIT: ' + buttonName(I, 'attack') + '   BLADE: ' + buttonName(I, 'blade') : '   HOLD JUMP = HIGHER');
  } else if (touch) {
    one = 'RIGHT SIDE = JUMP (HOLD = HIGHER)   LEFT SIDE = DUCK' + (fast ? '   BUTTON = HIT' : '');
  } else {
    one = 'JUMP: ' + keyName(I, 'jump') + ' OR UP   DUCK: ' + keyName(I, 'crouch') + ' OR DOWN   HOLD JUMP = HIGHER';
  }
  const two = fast ? 'JUMP OVER LOW THINGS - DUCK UNDER HIGH THINGS - HIT OR THROW BLADES AT MONSTERS'
    : 'JUMP OVER LOW THINGS - DUCK UNDER THINGS THAT FLY';
  return [one, two];
}

function startText(touch, I) {
  if (touch) return 'TAP TO RUN';
  if (I && I.padConnected) return 'PRESS ' + buttonName(I, 'jump') + ' TO RUN';
  return 'PRESS JUMP TO RUN';
}

// Right-hand label: yellow once the score beats a stored best above 0.
// A run with an assist on sets no record.
export const isRecord = (R) => !R.assisted && R.best > 0 && R.score > R.best;

export function drawHud(ctx, R, view) {
  const font = svc('PFont');
  const I = svc('Input');
  const txt = (s, x, y, sc, c, al) => { if (font) font.draw(ctx, s, x, y, sc, c, al || 'left'); };
  const row = SPEEDS[R.speed], fast = row.foes, p = R.p;
  const touch = isTouchScreen();
  const label = R.zone.name + ' - ' + R.speed.toUpperCase();
  ctx.fillStyle = '#000';
  ctx.fillRect(0, 0, W, 54);
  ctx.fillRect(0, 540 - 58, W, 58);
  // portrait
  ctx.fillStyle = '#1d1530';
  ctx.fillRect(10, 4, 46, 46);
  ctx.save();
  ctx.beginPath();
  ctx.rect(10, 4, 46, 46);
  ctx.clip();
  gcall('spr', ctx, heroPrefix(R.zone.outfit) + 'idle', 18, 109, { mul: 0.6 });
  ctx.restore();
  ctx.strokeStyle = '#3b2d5c';
  ctx.lineWidth = 3;
  ctx.strokeRect(9.5, 3.5, 47, 47);
  txt('KESTRUN', 68, 6, 2, '#fff');
  const hi = heartIcon();
  if (hi) ctx.drawImage(hi, ICON_X, ICON_Y);
  const coins = String(R.coins);
  // the drawn text is one size wider than its glyphs (the drop shadow)
  const countW = font ? font.width(coins, COUNT_SIZE) + COUNT_SIZE : 0;
  const countRight = Math.max(COUNT_RIGHT, ICON_X + ((hi && hi.width) || ICON_W) + COUNT_GAP + countW);
  txt(coins, countRight, 6, COUNT_SIZE, '#ffe070', 'right');
  gcall('bar', ctx, 68, 24, 252, 12, Math.max(0, Math.min(1, view.camX / R.zoneEnd)), '#ffd23a');
  // purple bar: the special at FAST, the speed otherwise
  ctx.fillStyle = '#1d1530';
  ctx.fillRect(68, 44, 252, 5);
  const full = fast && p.sp >= 100;
  const k = fast ? p.sp / 100 : Math.max(0, Math.min(1, (R.v - row.v0) / Math.max(0.1, row.vmax - row.v0)));
  ctx.fillStyle = full && Math.floor(R.t / 8) % 2 ? '#e2c8ff' : '#9a62e0';
  ctx.fillRect(68, 44, Math.round(252 * Math.max(0, Math.min(1, k))), 5);
  txt(fast ? 'SP' : 'SPEED', 332, 40, 1, full ? '#e2c8ff' : '#6d5a92');
  if (fast) {
    for (let i = 0; i < 5; i++) {
      ctx.globalAlpha = i >= p.blades ? 0.22 : 1;
      gcall('drawBlade', ctx, 356 + 12 * i, 44, -0.45, 0.72);
    }
    ctx.globalAlpha = 1;
    if (p.shield) {
      const labelLeft = LABEL_X - Math.floor((font ? font.width(label, 1) + 1 : 0) / 2);
      const rx = Math.min(RING_X, labelLeft - RING_GAP - RING_R - RING_LINE / 2);
      ctx.strokeStyle = '#bff0ff';
      ctx.lineWidth = RING_LINE;
      ctx.beginPath();
      ctx.arc(rx, RING_Y, RING_R, 0, Math.PI * 2);
      ctx.stroke();
    }
  }
  txt(pad7(R.score), 480, 8, 3, '#fff', 'center');
  txt(label, LABEL_X, LABEL_Y, 1, '#9d93b8', 'center');
  const right = Number(gcall('hudRight')) || W - 12;
  const rec = isRecord(R);
  txt(rec ? 'NEW RECORD!' : 'HI SCORE', right, 6, 2, rec ? '#ffe070' : '#fff', 'right');
  txt(pad7(R.assisted ? R.best : Math.max(R.best, R.score)), right, 28, 2, rec ? '#ffe070' : '#c8bfe0', 'right');
  if (!R.go && !p.dead) {
    ctx.fillStyle = 'rgba(0,0,0,0.55)';
    ctx.fillRect(0, 176, W, 52);
    ctx.save();
    ctx.globalAlpha = 0.6 + 0.4 * Math.sin(0.12 * R.t);
    txt(startText(touch, I), 480, 190, 4, '#ffe070', 'center');
    ctx.restore();
  }
  if (R.banner && Math.floor(R.banner.t / 8) % 2 === 0) txt(R.banner.s, 480, 200, 5, '#ffe070', 'center');
  if (R.t < TIPS_T) {
    const [one, two] = tipLines(fast, touch, I);
    const y = touch ? 66 : 490;
    ctx.save();
    ctx.globalAlpha = Math.min(1, (TIPS_T - R.t) / TIPS_FADE);
    // on a phone the small line would be a few pixels high: one tip a line, at the size of the first
    const rest = touch ? two.split(' - ') : [two];
    if (touch) {
      ctx.fillStyle = 'rgba(0,0,0,0.5)';
      ctx.fillRect(0, 56, W, TIP_BAND_H + TIP_LINE_H * (rest.length - 1));
    }
    txt(one, 480, y, 2, '#ffe070', 'center');
    rest.forEach((line, i) => txt(line, 480, y + 24 + TIP_LINE_H * i, touch ? 2 : 1, '#c8bfe0', 'center'));
    ctx.restore();
  }
  if (touch || R.t >= TIPS_T) {
    const x = touch ? 20 : 480, al = touch ? 'left' : 'center';
    txt('DISTANCE', x, 490, 1, '#9d93b8', al);
    txt(Math.floor(R.dist / METRE) + ' M', x, 504, 2, '#fff', al);
    if (full) txt('SP READY - SMASH EVERYTHING', x, 524, 1, '#e2c8ff', al);
  }
  drawAssistTag(ctx);
}
