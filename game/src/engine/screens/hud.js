// The fight HUD: bars, names, score, lives, the low-health vignette.
import { has } from '../../shared/services.js';
import { $, ATL, FR, H, W, clamp, cv, rnd } from '../core/frame.js';
import { F_SHEET } from '../../shared/atlas-frame.js';
import { G, WD, bookOf, sceneT } from '../core/state.js';
import { spr } from '../gfx/sprites.js';
import { newCanvas, paintRows } from '../gfx/pixels.js';
import { CLEAR_SCREEN_AT, CLEAR_TEXT_FROM } from '../world/world.js';
import { BLADE_MAX, BLADE_REGEN, SPECIAL } from '../hero/player.js';
import { drawBlade } from '../things/projectiles.js';
import { assistOn } from '../core/assist.js';

// Tables first: the HUD's look, in screen pixels, steps and colours.

// The dark rim round the fight, and its red beat while the hero's health is low (below `share` of it):
// a pulse sin(rate t) sharpened to the power `sharp`, the rim laid again at `base` + `beat` of the
// pulse (less as health is lower, by up to `fade`) and red over it at `red` of that.
const VIGNETTE = {
  inner: 0.38, outer: 0.62,   // its clear middle and its edge, shares of the screen's height and width
  stops: [[0, 'rgba(0,0,0,0)'], [0.7, 'rgba(40,0,4,0.28)'], [1, 'rgba(30,0,2,0.62)']],
};
const LOW_HP = { share: 0.3, rate: 0.16, sharp: 6, base: 0.25, beat: 0.35, fade: 0.5, red: 0.5, colour: '#600008' };
// A bar: its black edge, the empty part's colour, the light along its top.
const BAR = { edge: 3, edgeColour: '#000', back: '#5a0f18', sheen: 'rgba(255,255,255,0.35)', sheenH: 3 };
// The HUD keeps this far from the right edge, and left of the touch pause button when that sits
// beside the top bar (measured again every `every` steps), `gap` short of it.
const RIGHT = { margin: 12, every: 30, gap: 10 };
// The pixel font's line: its letters are this many of their pixels high.
export const FONT_LINE = 8;

// The top bar: the hero's portrait, name, credits, lives, health, SP, blades, score and stage; the
// bar of the enemy struck last on the right.
const TOP = { h: 54, colour: '#000' };
const PORTRAIT = { x: 10, y: 4, size: 46, back: '#1d1530', at: [18, 109], mul: 0.6, edge: '#3b2d5c', edgeW: 3 };
const NAME = { text: 'KESTRUN', x: 68, y: 6, size: 2, colour: '#fff' };
const CREDITS = { x: 164, y: 11, size: 1, colour: '#9d93b8', none: '#e8414f' };
const LIVES = { headX: 262, headY: 3, x: 285, y: 6, size: 2, colour: '#ffe070' };
const HP_BAR = { x: 68, y: 24, w: 252, h: 12, colour: '#ffd23a' };
// the SP bar, lit every other `blink` steps when full, with its label
const SP_BAR = { x: 68, y: 44, w: 252, h: 5, colour: '#9a62e0', full: '#e2c8ff', back: '#1d1530', blink: 8 };
const SP_LABEL = { text: 'SP', x: 332, y: 40, size: 1, colour: '#6d5a92', full: '#e2c8ff' };
// the blades, `dx` apart, turned and small, those thrown faint; under them the next one growing back
const BLADE_ROW = { x: 356, dx: 12, y: 44, rot: -0.45, scale: 0.72, gone: 0.22 };
const REGEN_BAR = { x: 348, y: 51, w: 60, h: 2, colour: '#7b43b6' };
const SCORE = { x: 480, y: 8, size: 3, colour: '#fff', digits: 7 };
const STAGE_NAME = { x: 480, y: 38, size: 1, colour: '#9d93b8' };
const ENEMY = { y: 6, size: 2, colour: '#fff', barY: 26, w: 252, h: 14, bar: '#e8414f', back: '#2a0c10' };
// Two players: player 2's panel mirrors player 1's on the right; both scores and the stage name share
// the middle; the last enemy's bar drops below the top bar, between the panels; a player out of lives
// has his panel say how to come back (blinking every other `blink` steps) or that he is out.
const DUO = {
  score1: { y: 4, size: 2, colour: '#fff' }, score2: { y: 22, size: 2, colour: '#79aaff' },
  stage: { y: 42 },
  enemy: { y: 60, size: 1, barY: 72, w: 200, h: 8 },
  out: { x: 68, y: 24, size: 2, colour: '#ffe070', none: '#9d93b8', blink: 16, comeBack: 'PRESS START', gone: 'OUT' },
};
// The bottom bar: the boss's name and health, or GO >> blinking (every other `blink` steps) once a wave is beaten.
const BOTTOM = { y: 482, h: 58, colour: '#000' };
const BOSS = { x: 480, y: 488, size: 2, colour: '#e8414f', barX: 180, barY: 512, w: 600, h: 16, back: '#2a0c10' };
const GO = { text: 'GO >>', x: 936, y: 240, size: 5, colour: '#ffe070', blink: 16 };
// The big texts, centred: the warning (with red bands under the top bar and over the bottom one,
// pulsing, and the words blinking every other `blink` steps and shaking up to `jx`, `jy` while the
// fight runs) and STAGE CLEAR. Speech bubbles keep off them (the scene reads this).
export const BANNERS = { x: 480, size: 6, warnY: 200, clearY: 210, clearText: 'STAGE CLEAR' };
const WARNING = {
  colour: '#ff2a3a', shadow: '#200004', shadowOff: 4, blink: 8, jx: 3, jy: 2,
  band: { colour: '#a00010', h: 10, alpha: 0.25, rate: 0.35 },
};
const CLEAR_COLOUR = '#ffe070';

// The little head beside the lives: 8 x 8 art pixels at 2 px on its own 18-px square.
const HEAD_ROWS = ['k.k.kk.k', 'kkkkkkkk', 'kgkkkgkk', 'kkwwwwkk', 'kwwwekwk', 'kwwwekwk', '.kwwwwk.', '..kcck..'];
const HEAD_PAL = { k: '#16121c', g: '#5a5670', w: '#f4dede', e: '#000000' };
const HEAD = { size: 18, px: 2, at: 1, back: '#1d1530', edge: '#3b2d5c', keep: 16 };
// its collar takes the outfit's colour
const COLLAR = { green: '#3f9a55', black: '#55556a', red: '#c42a34', pink: '#e778aa', white: '#e8e8f2' };
const COLLAR_ELSE = '#e8414f';

let VIG = null;
function buildVignette() {
  const { c, g } = newCanvas(W, H);
  const gr = g.createRadialGradient(W / 2, H / 2, H * VIGNETTE.inner, W / 2, H / 2, W * VIGNETTE.outer);
  for (const [at, colour] of VIGNETTE.stops) gr.addColorStop(at, colour);
  g.fillStyle = gr;
  g.fillRect(0, 0, W, H);
  VIG = c;
  return c;
}

export function drawVignette(ctx, p) {
  const v = VIG || buildVignette();
  ctx.drawImage(v, 0, 0);
  const L = LOW_HP;
  if (!p || !(p.hp > 0) || p.hp >= p.maxHp * L.share || G.mode !== 'play') return;
  const beat = Math.pow(Math.max(0, Math.sin(sceneT() * L.rate)), L.sharp);
  const a = (L.base + L.beat * beat) * (1 - (p.hp / (p.maxHp * L.share)) * L.fade);
  ctx.save();
  ctx.globalAlpha = a;
  ctx.drawImage(v, 0, 0);
  ctx.globalCompositeOperation = 'lighter';
  ctx.globalAlpha = a * L.red;
  ctx.fillStyle = L.colour;
  ctx.fillRect(0, 0, W, H);
  ctx.restore();
}

// fromRight: the bar fills from its right end (a mirrored panel's)
export function bar(ctx, x, y, w, h, v, colour, back, fromRight) {
  const e = BAR.edge;
  ctx.fillStyle = BAR.edgeColour;
  ctx.fillRect(x - e, y - e, w + 2 * e, h + 2 * e);
  ctx.fillStyle = back || BAR.back;
  ctx.fillRect(x, y, w, h);
  const fw = Math.round(w * clamp(v, 0, 1));
  if (fw > 0) {
    const fx = fromRight ? x + w - fw : x;
    ctx.fillStyle = colour;
    ctx.fillRect(fx, y, fw, h);
    ctx.fillStyle = BAR.sheen;
    ctx.fillRect(fx, y, fw, Math.min(BAR.sheenH, h));
  }
}

const HUD_R = W - RIGHT.margin;
let hudR = HUD_R, hudRT = -Infinity;
export function hudRight() {
  if (G.t - hudRT < RIGHT.every) return hudR;
  hudRT = G.t;
  hudR = HUD_R;
  try {
    const tl = $('touch');
    const pb = tl && tl.querySelector('.pause');
    if (tl && pb && tl.classList.contains('on') && !tl.classList.contains('edit') && getComputedStyle(pb).display !== 'none') {
      const b = pb.getBoundingClientRect(), c = cv.getBoundingClientRect();
      const s = c.width / W;
      if (s > 0 && b.width > 0 && b.top < c.top + TOP.h * s && b.bottom > c.top && b.right > c.left && b.left < c.right) {
        hudR = Math.min(HUD_R, Math.floor((b.left - c.left) / s) - RIGHT.gap);
      }
    }
  } catch (e) {
    // no page boxes to measure: the plain edge holds
  }
  return hudR;
}

// The little head, laid once per collar colour on a picture of its own.
const heads = new Map();
function headPicture(collar) {
  let c = heads.get(collar);
  if (c) return c;
  const made = newCanvas(HEAD.size, HEAD.size);
  c = made.c;
  const g = made.g;
  g.fillStyle = HEAD.back;
  g.fillRect(0, 0, HEAD.size, HEAD.size);
  paintRows(g, HEAD_ROWS, (ch) => (ch === 'c' ? collar : HEAD_PAL[ch]), { px: HEAD.px, left: HEAD.at, top: HEAD.at });
  g.strokeStyle = HEAD.edge;
  g.lineWidth = 1;
  g.strokeRect(0.5, 0.5, HEAD.size - 1, HEAD.size - 1);
  // a costume's colours are few, but a picture per colour is not kept without end
  if (heads.size > HEAD.keep) heads.clear();
  heads.set(collar, c);
  return c;
}

function lifeColour(p) {
  const collar = COLLAR[p && p.outfit] || COLLAR_ELSE;
  if (p && p.seat === 2) {
    const c2 = has('COSTUME') && typeof COSTUME.on === 'function' && COSTUME.on(2) ? COSTUME.lifeColor(2) : '';
    return c2 || collar;
  }
  if (G.costume && G.costume.on && has('COSTUME') && typeof COSTUME.lifeColor === 'function') return COSTUME.lifeColor() || collar;
  return collar;
}

function drawLifeHead(ctx, p, x, y) {
  ctx.drawImage(headPicture(lifeColour(p)), x, y);
}

export function txt(ctx, s, x, y, scale, col, align, shadowCol) {
  if (has('PFont')) PFont.draw(ctx, s, x, y, scale, col, align || 'left', shadowCol === undefined ? '#000' : shadowCol);
}

// The small tag under the top bar while an assist option is on (the run's HUD draws it too).
const TAG = { text: 'ASSIST', x: 10, y: 60, pad: 3, size: 1, colour: '#7ee08a', back: 'rgba(0,0,0,0.6)' };
export function drawAssistTag(ctx) {
  if (!assistOn() || !has('PFont')) return;
  const w = PFont.width(TAG.text, TAG.size) + TAG.size;
  ctx.fillStyle = TAG.back;
  ctx.fillRect(TAG.x, TAG.y, w + 2 * TAG.pad, FONT_LINE * TAG.size + 2 * TAG.pad);
  txt(ctx, TAG.text, TAG.x + TAG.pad, TAG.y + TAG.pad, TAG.size, TAG.colour);
}

// A panel's places: player 1's as laid out above, player 2's mirrored against the right edge `r`.
function side(mirror, r) {
  return {
    x: (x, w = 0) => (mirror ? r - x - w : x),
    align: (a) => (!mirror ? a : a === 'right' ? 'left' : 'right'),
    mirror,
  };
}
const LEFT_SIDE = side(false, W);

function drawPortrait(ctx, p, sd) {
  const P = PORTRAIT;
  const x = sd.x(P.x, P.size);
  ctx.save();
  ctx.beginPath();
  ctx.rect(x, P.y, P.size, P.size);
  ctx.clip();
  ctx.fillStyle = P.back;
  ctx.fillRect(x, P.y, P.size, P.size);
  spr(ctx, p.frame('idle'), sd.x(P.at[0]), P.at[1], sd.mirror ? { mul: P.mul, flip: true } : { mul: P.mul });
  ctx.restore();
  ctx.strokeStyle = P.edge;
  ctx.lineWidth = P.edgeW;
  // the edge's middle line half a pixel outside the picture
  ctx.strokeRect(x - 0.5, P.y - 0.5, P.size + 1, P.size + 1);
}

// The bars' values change on few frames: each bar is kept as a picture with every value it shows,
// drawn again only when one of them differs, and laid each frame (the bars are opaque: the same pixels).
function keptBar(y, h) {
  return { y, h, c: null, g: null, key: [] };
}
function layBar(ctx, pic, key, draw) {
  const was = pic.key;
  if (!pic.c || was.length !== key.length || key.some((v, i) => v !== was[i])) {
    if (!pic.c) ({ c: pic.c, g: pic.g } = newCanvas(W, pic.h, true));
    pic.g.setTransform(1, 0, 0, 1, 0, -pic.y);
    pic.g.clearRect(0, pic.y, W, pic.h);
    draw(pic.g);
    pic.key = key;
  }
  ctx.drawImage(pic.c, 0, pic.y);
}
const topPic = keptBar(0, TOP.h);
const bottomPic = keptBar(BOTTOM.y, BOTTOM.h);

const scoreText = (book) => String(Math.max(0, Math.floor(book.score))).padStart(SCORE.digits, '0');
// the enemy struck last, while its bar shows (a boss has its own at the bottom)
function shownEnemy() {
  const le = WD.lastEnemy;
  return le && WD.lastEnemyT > 0 && !le.boss ? le : null;
}
// with two players, a player out of lives (not one waiting for the wake-up to end)
const sitsOut = (p) => G.players === 2 && !!bookOf(p).out;

function panelKey(p, book) {
  const idle = p.frame('idle'), f = FR[idle];
  const full = p.sp >= SPECIAL.full;
  return [
    idle, f, f && ATL[f[F_SHEET]], lifeColour(p), book.lives, p.hp, p.maxHp, p.sp,
    full && !!(G.t & SP_BAR.blink), p.blades, p.blades < BLADE_MAX ? p.bladeT : 0,
    sitsOut(p) && G.credits > 0 && !(G.t & DUO.out.blink),
  ];
}

function topKey(p) {
  const st = WD.stage, le = shownEnemy(), p2 = G.players === 2 ? WD.player2 : null;
  return [
    has('PFont') && PFont, G.credits, Math.max(0, Math.floor(G.score)), st && st.label, st && st.name,
    le && !p2 ? hudRight() : null, le && !p2 ? le.name : null, le && !p2 ? le.hp : null, le && !p2 ? le.maxHp : null,
    ...panelKey(p, G),
    ...(p2 && G.p2 ? [hudRight(), Math.max(0, Math.floor(G.p2.score)), ...panelKey(p2, G.p2)] : []),
  ];
}

// One player's panel: portrait, name, (player 1's) credits, lives, health, SP and blades; out of
// lives, what brings him back.
function drawPanel(ctx, p, book, sd) {
  drawPortrait(ctx, p, sd);
  txt(ctx, NAME.text, sd.x(NAME.x), NAME.y, NAME.size, NAME.colour, sd.align('left'));
  if (!sd.mirror) txt(ctx, 'CREDIT ' + G.credits, CREDITS.x, CREDITS.y, CREDITS.size, G.credits > 0 ? CREDITS.colour : CREDITS.none);
  drawLifeHead(ctx, p, sd.x(LIVES.headX, HEAD.size), LIVES.headY);
  txt(ctx, 'x' + book.lives, sd.x(LIVES.x), LIVES.y, LIVES.size, LIVES.colour, sd.align('left'));
  if (sitsOut(p)) {
    const O = DUO.out, back = G.credits > 0;
    if (!back || !(G.t & O.blink)) txt(ctx, back ? O.comeBack : O.gone, sd.x(O.x), O.y, O.size, back ? O.colour : O.none, sd.align('left'));
    return;
  }
  bar(ctx, sd.x(HP_BAR.x, HP_BAR.w), HP_BAR.y, HP_BAR.w, HP_BAR.h, p.hp / p.maxHp, HP_BAR.colour, undefined, sd.mirror);
  const full = p.sp >= SPECIAL.full;
  const S = SP_BAR;
  bar(ctx, sd.x(S.x, S.w), S.y, S.w, S.h, p.sp / SPECIAL.full, full && G.t & S.blink ? S.full : S.colour, S.back, sd.mirror);
  txt(ctx, SP_LABEL.text, sd.x(SP_LABEL.x), SP_LABEL.y, SP_LABEL.size, full ? SP_LABEL.full : SP_LABEL.colour, sd.align('left'));
  const B = BLADE_ROW;
  for (let i = 0; i < BLADE_MAX; i++) {
    ctx.save();
    ctx.globalAlpha = i < p.blades ? 1 : B.gone;
    drawBlade(ctx, sd.x(B.x + B.dx * i), B.y, sd.mirror ? -B.rot : B.rot, B.scale);
    ctx.restore();
  }
  if (p.blades < BLADE_MAX) {
    const R = REGEN_BAR, w = Math.round((R.w * p.bladeT) / BLADE_REGEN);
    ctx.fillStyle = R.colour;
    ctx.fillRect(sd.x(R.x, w), R.y, w, R.h);
  }
}

function drawTopBar(ctx, p) {
  ctx.fillStyle = TOP.colour;
  ctx.fillRect(0, 0, W, TOP.h);
  drawPanel(ctx, p, G, LEFT_SIDE);
  const st = WD.stage, p2 = G.players === 2 ? WD.player2 : null;
  if (p2 && G.p2) {
    drawPanel(ctx, p2, G.p2, side(true, hudRight() + RIGHT.margin));
    const D = DUO;
    txt(ctx, scoreText(G), SCORE.x, D.score1.y, D.score1.size, D.score1.colour, 'center');
    txt(ctx, scoreText(G.p2), SCORE.x, D.score2.y, D.score2.size, D.score2.colour, 'center');
    if (st) txt(ctx, st.label + ' - ' + st.name, STAGE_NAME.x, D.stage.y, STAGE_NAME.size, STAGE_NAME.colour, 'center');
    return;
  }
  txt(ctx, scoreText(G), SCORE.x, SCORE.y, SCORE.size, SCORE.colour, 'center');
  if (st) txt(ctx, st.label + ' - ' + st.name, STAGE_NAME.x, STAGE_NAME.y, STAGE_NAME.size, STAGE_NAME.colour, 'center');
  const le = shownEnemy();
  if (le) {
    const xr = hudRight();
    txt(ctx, le.name || '', xr, ENEMY.y, ENEMY.size, ENEMY.colour, 'right');
    bar(ctx, xr - ENEMY.w, ENEMY.barY, ENEMY.w, ENEMY.h, Math.max(0, le.hp) / le.maxHp, ENEMY.bar, ENEMY.back);
  }
}

// Two players: the last enemy's name and bar between the panels, just under the top bar.
function drawDuoEnemy(ctx) {
  const le = shownEnemy();
  if (!le) return;
  const E = DUO.enemy;
  txt(ctx, le.name || '', SCORE.x, E.y, E.size, ENEMY.colour, 'center');
  bar(ctx, SCORE.x - E.w / 2, E.barY, E.w, E.h, Math.max(0, le.hp) / le.maxHp, ENEMY.bar, ENEMY.back);
}

function drawBossBar(ctx, boss) {
  ctx.fillStyle = BOTTOM.colour;
  ctx.fillRect(0, BOTTOM.y, W, BOTTOM.h);
  if (boss) {
    txt(ctx, boss.name || '', BOSS.x, BOSS.y, BOSS.size, BOSS.colour, 'center');
    bar(ctx, BOSS.barX, BOSS.barY, BOSS.w, BOSS.h, Math.max(0, boss.hp) / boss.maxHp, BOSS.colour, BOSS.back);
  }
}

function drawBottomBar(ctx) {
  const boss = WD.boss && !WD.boss.dead ? WD.boss : null;
  const key = [has('PFont') && PFont, boss && boss.name, boss && boss.hp, boss && boss.maxHp];
  layBar(ctx, bottomPic, key, (g) => drawBossBar(g, boss));
  // GO >> stands in the fight, above the bar
  if (!boss && WD.goT > 0 && !(WD.goT & GO.blink)) {
    txt(ctx, GO.text, GO.x, GO.y, GO.size, GO.colour, 'right');
  }
}

function drawWarning(ctx, msg) {
  const k = msg.t, M = WARNING, band = M.band;
  ctx.save();
  ctx.globalAlpha = band.alpha * (0.5 + 0.5 * Math.sin(band.rate * k));
  ctx.fillStyle = band.colour;
  ctx.fillRect(0, TOP.h, W, band.h);
  ctx.fillRect(0, BOTTOM.y - band.h, W, band.h);
  ctx.restore();
  if (k & M.blink) return;
  // the warning shakes only while the fight runs: a paused picture stands still
  const live = G.mode === 'play';
  const jx = live ? rnd(-M.jx, M.jx) : 0, jy = live ? rnd(-M.jy, M.jy) : 0;
  const B = BANNERS;
  txt(ctx, msg.text, B.x + M.shadowOff + jx, B.warnY + M.shadowOff + jy, B.size, M.shadow, 'center');
  txt(ctx, msg.text, B.x + jx, B.warnY + jy, B.size, M.colour, 'center');
}

export function renderHUD(ctx) {
  const p = WD.player;
  if (!p) return;
  layBar(ctx, topPic, topKey(p), (g) => drawTopBar(g, p));
  if (G.players === 2 && WD.player2) drawDuoEnemy(ctx);
  drawBottomBar(ctx);
  const msg = WD.msg;
  if (msg && msg.t > 0) drawWarning(ctx, msg);
  if (WD.clearT > CLEAR_TEXT_FROM && WD.clearT < CLEAR_SCREEN_AT) txt(ctx, BANNERS.clearText, BANNERS.x, BANNERS.clearY, BANNERS.size, CLEAR_COLOUR, 'center');
  drawAssistTag(ctx);
}
