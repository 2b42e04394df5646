// The fight HUD: bars, names, score, lives, the low-health vignette.
import { has } from '../../shared/services.js';
import { $, H, W, clamp, cv, rnd } from '../core/frame.js';
import { G, WD, sceneT } from '../core/state.js';
import { spr } from '../gfx/sprites.js';
import { paintRows } from '../gfx/pixels.js';
import { CLEAR_SCREEN_AT, CLEAR_TEXT_FROM } from '../world/world.js';
import { BLADE_MAX, BLADE_REGEN } from '../hero/player.js';
import { drawBlade } from '../things/projectiles.js';
import { assistOn } from '../core/assist.js';

let VIG = null;
export function buildVignette() {
  const c = document.createElement('canvas');
  c.width = W;
  c.height = H;
  const g = c.getContext('2d');
  const gr = g.createRadialGradient(480, 270, 540 * 0.38, 480, 270, 960 * 0.62);
  gr.addColorStop(0, 'rgba(0,0,0,0)');
  gr.addColorStop(0.7, 'rgba(40,0,4,0.28)');
  gr.addColorStop(1, 'rgba(30,0,2,0.62)');
  g.fillStyle = gr;
  g.fillRect(0, 0, W, H);
  VIG = c;
  return c;
}

const LOW_HP = 0.3;
export function drawVignette(ctx, p) {
  const v = VIG || buildVignette();
  ctx.drawImage(v, 0, 0);
  if (!p || !(p.hp > 0) || p.hp >= p.maxHp * LOW_HP || G.mode !== 'play') return;
  const beat = Math.pow(Math.max(0, Math.sin(sceneT() * 0.16)), 6);
  const a = (0.25 + 0.35 * beat) * (1 - (p.hp / (p.maxHp * LOW_HP)) * 0.5);
  ctx.save();
  ctx.globalAlpha = a;
  ctx.drawImage(v, 0, 0);
  ctx.globalCompositeOperation = 'lighter';
  ctx.globalAlpha = a * 0.5;
  ctx.fillStyle = '#600008';
  ctx.fillRect(0, 0, W, H);
  ctx.restore();
}

export function bar(ctx, x, y, w, h, v, colour, back) {
  ctx.fillStyle = '#000';
  ctx.fillRect(x - 3, y - 3, w + 6, h + 6);
  ctx.fillStyle = back || '#5a0f18';
  ctx.fillRect(x, y, w, h);
  const fw = Math.round(w * clamp(v, 0, 1));
  if (fw > 0) {
    ctx.fillStyle = colour;
    ctx.fillRect(x, y, fw, h);
    ctx.fillStyle = 'rgba(255,255,255,0.35)';
    ctx.fillRect(x, y, fw, Math.min(3, h));
  }
}

const HUD_R = W - 12;
let hudR = HUD_R, hudRT = -99;
export function hudRight() {
  if (G.t - hudRT < 30) return hudR;
  hudRT = G.t;
  hudR = HUD_R;
  try {
    const tl = $('touch');
    const pb = tl && tl.querySelector('.pause');
    if (tl && pb && tl.classList.contains('on') && !tl.classList.contains('edit') && getComputedStyle(pb).display !== 'none') {
      const b = pb.getBoundingClientRect(), c = cv.getBoundingClientRect();
      const s = c.width / W;
      if (s > 0 && b.width > 0 && b.top < c.top + 54 * s && b.bottom > c.top && b.right > c.left && b.left < c.right) {
        hudR = Math.min(HUD_R, Math.floor((b.left - c.left) / s) - 10);
      }
    }
  } catch (e) {
    // no page boxes to measure: the plain edge holds
  }
  return hudR;
}

const HEAD_ROWS = ['k.k.kk.k', 'kkkkkkkk', 'kgkkkgkk', 'kkwwwwkk', 'kwwwekwk', 'kwwwekwk', '.kwwwwk.', '..kcck..'];
const HEAD_PAL = { k: '#16121c', g: '#5a5670', w: '#f4dede', e: '#000000' };
const COLLAR = { green: '#3f9a55', black: '#55556a', red: '#c42a34', pink: '#e778aa', white: '#e8e8f2' };

// The little head beside the lives, laid once per collar colour on a picture of its own.
const heads = new Map();
function headPicture(collar) {
  let c = heads.get(collar);
  if (c) return c;
  c = document.createElement('canvas');
  c.width = c.height = 18;
  const g = c.getContext('2d');
  g.fillStyle = '#1d1530';
  g.fillRect(0, 0, 18, 18);
  paintRows(g, HEAD_ROWS, (ch) => (ch === 'c' ? collar : HEAD_PAL[ch]), { px: 2, left: 1, top: 1 });
  g.strokeStyle = '#3b2d5c';
  g.lineWidth = 1;
  g.strokeRect(0.5, 0.5, 17, 17);
  // a costume's colours are few, but a picture per colour is not kept without end
  if (heads.size > 16) heads.clear();
  heads.set(collar, c);
  return c;
}

function drawLifeHead(ctx, p, x, y) {
  let collar = COLLAR[p && p.outfit] || '#e8414f';
  if (G.costume && G.costume.on && has('COSTUME') && typeof COSTUME.lifeColor === 'function') collar = COSTUME.lifeColor() || collar;
  ctx.drawImage(headPicture(collar), x, y);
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
  ctx.fillRect(TAG.x, TAG.y, w + 2 * TAG.pad, 8 * TAG.size + 2 * TAG.pad);
  txt(ctx, TAG.text, TAG.x + TAG.pad, TAG.y + TAG.pad, TAG.size, TAG.colour);
}

export function renderHUD(ctx) {
  const p = WD.player;
  if (!p) return;
  ctx.fillStyle = '#000';
  ctx.fillRect(0, 0, W, 54);
  ctx.save();
  ctx.beginPath();
  ctx.rect(10, 4, 46, 46);
  ctx.clip();
  ctx.fillStyle = '#1d1530';
  ctx.fillRect(10, 4, 46, 46);
  spr(ctx, p.frame('idle'), 18, 109, { mul: 0.6 });
  ctx.restore();
  ctx.strokeStyle = '#3b2d5c';
  ctx.lineWidth = 3;
  ctx.strokeRect(9.5, 3.5, 47, 47);
  txt(ctx, 'KESTRUN', 68, 6, 2, '#fff');
  txt(ctx, 'CREDIT ' + G.credits, 164, 11, 1, G.credits > 0 ? '#9d93b8' : '#e8414f');
  drawLifeHead(ctx, p, 262, 3);
  txt(ctx, 'x' + G.lives, 285, 6, 2, '#ffe070');
  bar(ctx, 68, 24, 252, 12, p.hp / p.maxHp, '#ffd23a');
  const full = p.sp >= 100;
  bar(ctx, 68, 44, 252, 5, p.sp / 100, full && G.t & 8 ? '#e2c8ff' : '#9a62e0', '#1d1530');
  txt(ctx, 'SP', 332, 40, 1, full ? '#e2c8ff' : '#6d5a92');
  for (let i = 0; i < BLADE_MAX; i++) {
    ctx.save();
    ctx.globalAlpha = i < p.blades ? 1 : 0.22;
    drawBlade(ctx, 356 + 12 * i, 44, -0.45, 0.72);
    ctx.restore();
  }
  if (p.blades < BLADE_MAX) {
    ctx.fillStyle = '#7b43b6';
    ctx.fillRect(348, 51, Math.round((60 * p.bladeT) / BLADE_REGEN), 2);
  }
  txt(ctx, String(Math.max(0, Math.floor(G.score))).padStart(7, '0'), 480, 8, 3, '#fff', 'center');
  const st = WD.stage;
  if (st) txt(ctx, st.label + ' - ' + st.name, 480, 38, 1, '#9d93b8', 'center');
  const le = WD.lastEnemy;
  if (le && WD.lastEnemyT > 0 && !le.boss) {
    const xr = hudRight();
    txt(ctx, le.name || '', xr, 6, 2, '#fff', 'right');
    bar(ctx, xr - 252, 26, 252, 14, Math.max(0, le.hp) / le.maxHp, '#e8414f', '#2a0c10');
  }
  ctx.fillStyle = '#000';
  ctx.fillRect(0, 482, W, 58);
  const boss = WD.boss;
  if (boss && !boss.dead) {
    txt(ctx, boss.name || '', 480, 488, 2, '#e8414f', 'center');
    bar(ctx, 180, 512, 600, 16, Math.max(0, boss.hp) / boss.maxHp, '#e8414f', '#2a0c10');
  } else if (WD.goT > 0 && !(WD.goT & 16)) {
    txt(ctx, 'GO >>', 936, 240, 5, '#ffe070', 'right');
  }
  const msg = WD.msg;
  if (msg && msg.t > 0) {
    const k = msg.t;
    ctx.save();
    ctx.globalAlpha = 0.25 * (0.5 + 0.5 * Math.sin(0.35 * k));
    ctx.fillStyle = '#a00010';
    ctx.fillRect(0, 54, W, 10);
    ctx.fillRect(0, 472, W, 10);
    ctx.restore();
    if (!(k & 8)) {
      // the warning shakes only while the fight runs: a paused picture stands still
      const live = G.mode === 'play';
      const jx = live ? rnd(-3, 3) : 0, jy = live ? rnd(-2, 2) : 0;
      txt(ctx, msg.text, 484 + jx, 204 + jy, 6, '#200004', 'center');
      txt(ctx, msg.text, 480 + jx, 200 + jy, 6, '#ff2a3a', 'center');
    }
  }
  if (WD.clearT > CLEAR_TEXT_FROM && WD.clearT < CLEAR_SCREEN_AT) txt(ctx, 'STAGE CLEAR', 480, 210, 6, '#ffe070', 'center');
  drawAssistTag(ctx);
}
