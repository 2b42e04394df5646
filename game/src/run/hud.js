// The run's HUD, in the fight's top and bottom bars.
import { BLADES_MOST, METRE, SPEEDS, SP_FULL } from './zones.js';
import { drawAssistTag, gcall, heroPrefix, svc, touchLayer } from './env.js';
import { heartIcon } from './art.js';
import { F_SHEET } from '../shared/atlas-frame.js';

const TIPS_T = 420, TIPS_FADE = 60;
const W = 960, H = 540, MID = W / 2;
// The heart count sits right-aligned at COUNT_RIGHT, moved right as it grows so that it never
// reaches back over the heart icon; the shield ring keeps this far left of the place label.
const ICON_X = 268, ICON_Y = 2, ICON_W = 34, COUNT_RIGHT = 322, COUNT_GAP = 4, COUNT_SIZE = 2;
const RING_X = 428, RING_Y = 44, RING_R = 6, RING_LINE = 2, RING_GAP = 4;
const LABEL_X = 480, LABEL_Y = 38;
const TOP_BAR = 54, BOTTOM_BAR = 58, BAR_COLOUR = '#000';
const TOP_ROW = 6;                  // the name, the heart count and HI SCORE
const PORTRAIT = { x: 10, y: 4, size: 46, bg: '#1d1530', hero: [18, 109, 0.6], frame: '#3b2d5c', line: 3 };
const NAME = { text: 'KESTRUN', x: 68, size: 2 };
const PROGRESS = { x: 68, y: 24, w: 252, h: 12, colour: '#ffd23a' };
// the purple bar (the special at FAST, the speed otherwise), blinking every `blink` steps when full
const POWER = { x: 68, y: 44, w: 252, h: 5, bg: '#1d1530', colour: '#9a62e0', full: '#e2c8ff', dim: '#6d5a92', blink: 8, labelX: 332, labelY: 40 };
const MIN_SPEED_SPAN = 0.1;         // against a speed row whose start and top are the same
const BLADE_ICONS = { x: 356, gap: 12, y: 44, turn: -0.45, size: 0.72, spent: 0.22 };
const SCORE = { digits: 7, y: 8, size: 3 };
const LABEL_COLOUR = '#9d93b8';
const BEST = { margin: 12, valueY: 28, size: 2, record: '#ffe070', value: '#c8bfe0' };
const START = { y: 176, h: 52, shade: 'rgba(0,0,0,0.55)', alpha: 0.6, pulse: 0.4, rate: 0.12, textY: 190, size: 4, colour: '#ffe070' };
const BANNER = { blink: 8, y: 200, size: 5, colour: '#ffe070' };
const TIPS = { y: 490, touchY: 66, bandY: 56, shade: 'rgba(0,0,0,0.5)', size: 2, below: 24, small: 1, colour: '#ffe070', rest: '#c8bfe0' };
const DISTANCE = { touchX: 20, y: 490, valueY: 504, readyY: 524, size: 2, ready: '#e2c8ff' };

const pad7 = (n) => String(Math.max(0, Math.floor(n) || 0)).padStart(SCORE.digits, '0');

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

// The portrait (its square, the hero cut to it, its frame) is the same every frame: laid from a
// picture made once per hero frame, instead of a clip, a scaled sprite and a frame each time. The
// picture holds the frame's box, from P.x - RIM on; it is made anew when the hero's frame record or
// atlas page changes (a costume), and not kept while the page is missing.
const RIM = 2;
let portrait = null;   // { name, f, sheet, c }
function portraitPicture(name) {
  const g = svc('GAME');
  const f = g && g.FR && g.FR[name];
  const sheet = f && g.ATL && g.ATL[f[F_SHEET]];
  if (!sheet || typeof document === 'undefined') return null;
  if (portrait && portrait.name === name && portrait.f === f && portrait.sheet === sheet) return portrait.c;
  const P = PORTRAIT, [hx, hy, mul] = P.hero, side = P.size + 2 * RIM;
  const c = document.createElement('canvas');
  c.width = c.height = side;
  const pg = c.getContext('2d');
  pg.imageSmoothingEnabled = false;
  pg.translate(RIM - P.x, RIM - P.y);
  paintPortrait(pg, name, hx, hy, mul);
  portrait = { name, f, sheet, c };
  return c;
}

function paintPortrait(ctx, name, hx, hy, mul) {
  const P = PORTRAIT;
  ctx.fillStyle = P.bg;
  ctx.fillRect(P.x, P.y, P.size, P.size);
  ctx.save();
  ctx.beginPath();
  ctx.rect(P.x, P.y, P.size, P.size);
  ctx.clip();
  gcall('spr', ctx, name, hx, hy, { mul });
  ctx.restore();
  ctx.strokeStyle = P.frame;
  ctx.lineWidth = P.line;
  // on the half pixel: the line lies on whole pixels round the picture
  ctx.strokeRect(P.x - 0.5, P.y - 0.5, P.size + 1, P.size + 1);
}

export function drawHud(ctx, R, view) {
  const font = svc('PFont');
  const I = svc('Input');
  const txt = (s, x, y, sc, c, al) => { if (font) font.draw(ctx, s, x, y, sc, c, al || 'left'); };
  const row = SPEEDS[R.speed], fast = row.foes, p = R.p;
  const touch = isTouchScreen();
  const label = R.zone.name + ' - ' + R.speed.toUpperCase();
  ctx.fillStyle = BAR_COLOUR;
  ctx.fillRect(0, 0, W, TOP_BAR);
  ctx.fillRect(0, H - BOTTOM_BAR, W, BOTTOM_BAR);
  const P = PORTRAIT, hero = heroPrefix(R.zone.outfit) + 'idle';
  const pic = portraitPicture(hero);
  if (pic) ctx.drawImage(pic, P.x - RIM, P.y - RIM);
  else paintPortrait(ctx, hero, ...P.hero);
  txt(NAME.text, NAME.x, TOP_ROW, NAME.size, '#fff');
  const hi = heartIcon();
  if (hi) ctx.drawImage(hi, ICON_X, ICON_Y);
  const coins = String(R.coins);
  // the drawn text is one size wider than its glyphs (the drop shadow)
  const countW = font ? font.width(coins, COUNT_SIZE) + COUNT_SIZE : 0;
  const countRight = Math.max(COUNT_RIGHT, ICON_X + ((hi && hi.width) || ICON_W) + COUNT_GAP + countW);
  txt(coins, countRight, TOP_ROW, COUNT_SIZE, '#ffe070', 'right');
  const B = PROGRESS, S = POWER, ic = BLADE_ICONS;
  gcall('bar', ctx, B.x, B.y, B.w, B.h, Math.max(0, Math.min(1, view.camX / R.zoneEnd)), B.colour);
  ctx.fillStyle = S.bg;
  ctx.fillRect(S.x, S.y, S.w, S.h);
  const full = fast && p.sp >= SP_FULL;
  const k = fast ? p.sp / SP_FULL : Math.max(0, Math.min(1, (R.v - row.v0) / Math.max(MIN_SPEED_SPAN, row.vmax - row.v0)));
  ctx.fillStyle = full && Math.floor(R.t / S.blink) % 2 ? S.full : S.colour;
  ctx.fillRect(S.x, S.y, Math.round(S.w * Math.max(0, Math.min(1, k))), S.h);
  txt(fast ? 'SP' : 'SPEED', S.labelX, S.labelY, 1, full ? S.full : S.dim);
  if (fast) {
    for (let i = 0; i < BLADES_MOST; i++) {
      ctx.globalAlpha = i >= p.blades ? ic.spent : 1;
      gcall('drawBlade', ctx, ic.x + ic.gap * i, ic.y, ic.turn, ic.size);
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
  txt(pad7(R.score), MID, SCORE.y, SCORE.size, '#fff', 'center');
  txt(label, LABEL_X, LABEL_Y, 1, LABEL_COLOUR, 'center');
  const right = Number(gcall('hudRight')) || W - BEST.margin;
  const rec = isRecord(R);
  txt(rec ? 'NEW RECORD!' : 'HI SCORE', right, TOP_ROW, BEST.size, rec ? BEST.record : '#fff', 'right');
  txt(pad7(R.assisted ? R.best : Math.max(R.best, R.score)), right, BEST.valueY, BEST.size, rec ? BEST.record : BEST.value, 'right');
  if (!R.go && !p.dead) {
    const T = START;
    ctx.fillStyle = T.shade;
    ctx.fillRect(0, T.y, W, T.h);
    ctx.save();
    ctx.globalAlpha = T.alpha + T.pulse * Math.sin(T.rate * R.t);
    txt(startText(touch, I), MID, T.textY, T.size, T.colour, 'center');
    ctx.restore();
  }
  if (R.banner && Math.floor(R.banner.t / BANNER.blink) % 2 === 0) txt(R.banner.s, MID, BANNER.y, BANNER.size, BANNER.colour, 'center');
  if (R.t < TIPS_T) {
    const T = TIPS;
    const [one, two] = tipLines(fast, touch, I);
    const y = touch ? T.touchY : T.y;
    ctx.save();
    ctx.globalAlpha = Math.min(1, (TIPS_T - R.t) / TIPS_FADE);
    // on a phone the small line would be a few pixels high: one tip a line, at the size of the first
    const rest = touch ? two.split(' - ') : [two];
    if (touch) {
      ctx.fillStyle = T.shade;
      ctx.fillRect(0, T.bandY, W, TIP_BAND_H + TIP_LINE_H * (rest.length - 1));
    }
    txt(one, MID, y, T.size, T.colour, 'center');
    rest.forEach((line, i) => txt(line, MID, y + T.below + TIP_LINE_H * i, touch ? T.size : T.small, T.rest, 'center'));
    ctx.restore();
  }
  if (touch || R.t >= TIPS_T) {
    const D = DISTANCE, x = touch ? D.touchX : MID, al = touch ? 'left' : 'center';
    txt('DISTANCE', x, D.y, 1, LABEL_COLOUR, al);
    txt(Math.floor(R.dist / METRE) + ' M', x, D.valueY, D.size, '#fff', al);
    if (full) txt('SP READY - SMASH EVERYTHING', x, D.readyY, 1, D.ready, al);
  }
  drawAssistTag(ctx);
}
