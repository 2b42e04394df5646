// The costume screen: each player's own shirt, pants and shoes colours with a walking preview.
import { G, call, digits, esc, snd, svc, ui } from './env.js';
import { nav } from './nav.js';
import { el, nearest, on } from './frame.js';
import { btn } from './markup.js';
import { backOr, indexOfId, menuMode, reselect } from './settings-kit.js';

const GARMENT_NAME = { 1: 'SHIRT', 2: 'PANTS', 3: 'SHOES' };
const FIELD = { 1: 's', 2: 'p', 3: 'f' };
const COLOR_COUNT = 13;
const SEATS = [1, 2];

// ---- the preview (120 x 120 canvas pixels) ----
const PV = {
  size: 120, top: '#150f26', bottom: '#0a0712', floor: '#241a3e', edge: '#3b2d5c', floorY: 108, edgeH: 2,
  anchorX: 60, anchorY: 108, k: 0.4, shadowY: 109, shadowRy: 3, shadowMin: 8, shadowMax: 26, shadow: 'rgba(0,0,0,0.45)',
};
const OUTFITS = ['green', 'black', 'red', 'pink', 'white'];
const OUTFIT_FRAMES = 100;          // display frames per stage outfit while the colours are off
const CYCLE = 200;                  // one walk, stop, duck, stand
const WALK_END = 120, WALK_HOLD = 8, IDLE_END = 132, CROUCH_END = 150;
let previewT = 0;

export function previewPose(t) {
  const c = t % CYCLE;
  if (c < WALK_END) return 'walk' + (Math.floor(c / WALK_HOLD) % 4);
  if (c < IDLE_END) return 'idle';
  if (c < CROUCH_END) return 'crouch0';
  return 'idle';
}

export function previewFrame(t, mine, seat) {
  const own = seat === 2 ? 'hero_custom2_' : 'hero_custom_';
  const pre = mine ? own : 'hero_' + OUTFITS[Math.floor(t / OUTFIT_FRAMES) % OUTFITS.length] + '_';
  const FR = (window.GAME && GAME.FR) || {};
  const name = pre + previewPose(t);
  return FR[name] ? name : pre + 'idle';
}

function drawPreview(cv, t, seat) {
  const g = cv.getContext && cv.getContext('2d');
  if (!g) return;
  const gr = g.createLinearGradient(0, 0, 0, PV.size);
  gr.addColorStop(0, PV.top);
  gr.addColorStop(1, PV.bottom);
  g.fillStyle = gr;
  g.fillRect(0, 0, PV.size, PV.size);
  g.fillStyle = PV.floor;
  g.fillRect(0, PV.floorY, PV.size, PV.size - PV.floorY);
  g.fillStyle = PV.edge;
  g.fillRect(0, PV.floorY, PV.size, PV.edgeH);
  const FR = (window.GAME && GAME.FR) || {};
  const ATL = (window.GAME && GAME.ATL) || [];
  const cs = seat === 2 ? G().costume2 : G().costume;
  const f = FR[previewFrame(t, !!(cs && cs.on), seat)];
  const sheet = f && ATL[f[0]];
  if (!sheet) return;
  const feet = f[8] == null ? 0 : f[8], half = f[9] == null ? 24 : f[9];
  const rx = Math.max(PV.shadowMin, Math.min(PV.shadowMax, (half * 1.05 + 9) * PV.k));
  g.fillStyle = PV.shadow;
  g.beginPath();
  g.ellipse(PV.anchorX + feet * PV.k, PV.shadowY, rx, PV.shadowRy, 0, 0, Math.PI * 2);
  g.fill();
  g.imageSmoothingEnabled = false;
  const s = f[5] * PV.k;
  g.drawImage(sheet, f[1], f[2], f[3], f[4], Math.round(PV.anchorX + f[6] * PV.k), Math.round(PV.anchorY + f[7] * PV.k), f[3] * s, f[4] * s);
}

// Runs once per display frame while its canvas is on the page.
function runPreview(cv, seat) {
  const frame = () => {
    if (!cv.parentNode || !document.body.contains(cv)) return;
    try { drawPreview(cv, previewT, seat); } catch (e) { /* a broken frame leaves the last picture */ }
    previewT++;
    requestAnimationFrame(frame);
  };
  frame();
}

// ---- the screen ----
function costumeRecord(seat) {
  const g = G();
  if (seat === 2) {
    if (!g.costume2 || typeof g.costume2 !== 'object') {
      const C = svc('COSTUME');
      // his record starts from the costume service's default for him
      g.costume2 = C ? { ...C.SEAT2_DEFAULT } : { on: 0, s: 0, p: 0, f: 0 };
    }
    return g.costume2;
  }
  if (!g.costume || typeof g.costume !== 'object') g.costume = { on: 0, s: 0, p: 0, f: 0 };
  return g.costume;
}

// the costume service's answers for the seat shown (player 1's are the plain ones)
function seatView(seat) {
  const C = svc('COSTUME');
  if (!C) return null;
  if (seat === 1) return C;
  return typeof C.of === 'function' ? C.of(seat) : null;
}

function valueOf(gm, seat) {
  const C = seatView(seat);
  const name = C && typeof C.colorName === 'function' ? C.colorName(gm) : '';
  // left to right in every language (the style sheet), so the arrows stand where the arrow keys point
  return '<b class="cval"><span class="al nolang">&lt;</span><span class="sw"></span>' +
    '<span>' + esc(name) + '</span><span class="ar nolang">&gt;</span></b>';
}

// A press meant for the row's "<": on it, or for a finger, nearer to it than to ">" within 44 px.
function backArrow(ev) {
  const t = ev && ev.target;
  if (!t || !t.closest) return false;
  if (t.closest('.al')) return true;
  if (!ev.pointerType || ev.pointerType === 'mouse') return false;
  const row = t.closest('.btn');
  const al = row && row.querySelector('.al');
  return !!al && nearest([al, row.querySelector('.ar')], ev.clientX, ev.clientY) === al;
}

// The PLAYER row: whose colours the rows below show, with arrows like a colour's.
const seatRow = (seat) => btn('b-cseat', '<span>PLAYER</span><b class="cval"><span class="al nolang">&lt;</span>' +
  '<span>' + esc(digits(seat)) + '</span><span class="ar nolang">&gt;</span></b>', 'kv lr');

export function costume(back, selection, seat) {
  back = backOr(back);
  menuMode();
  seat = seat === 2 ? 2 : 1;
  const cs = costumeRecord(seat);
  const off = cs.on ? '' : ' off';
  const rows = [seatRow(seat), btn('b-cmode', '<span>OUTFIT</span><b>' + (cs.on ? 'MY COLORS' : 'STAGE OUTFITS') + '</b>', 'kv lr')];
  for (const gm of [1, 2, 3]) rows.push(btn('b-c' + gm, '<span>' + GARMENT_NAME[gm] + '</span>' + valueOf(gm, seat), 'kv lr' + off));
  rows.push(btn('b-back', 'BACK'));
  el('<div class="screen dark"><div class="panel cos"><h2>COSTUME</h2><div class="cosbox">' +
    '<canvas id="cprev" width="' + PV.size + '" height="' + PV.size + '"></canvas>' +
    '<div class="menu">' + rows.join('') + '</div></div></div></div>');
  reselect(selection);
  // colours set from script: a strict page policy refuses style attributes in markup
  const C = seatView(seat);
  for (const gm of [1, 2, 3]) {
    const sw = ui && ui.querySelector('#b-c' + gm + ' .sw');
    if (sw && C && typeof C.swatch === 'function') sw.style.background = String(C.swatch(gm) || '');
  }

  const changed = (id) => {
    snd('select');
    try { call('GAME', 'save'); } catch (e) { /* kept in memory */ }
    try { call('COSTUME', 'build', false, seat); } catch (e) { /* the stage outfits still draw */ }
    costume(back, indexOfId(id), seat);
  };
  // two players: either arrow goes to the other one
  const other = () => {
    snd('select');
    costume(back, indexOfId('b-cseat'), SEATS[SEATS.indexOf(seat) ^ 1]);
  };
  const toggle = () => {
    cs.on = cs.on ? 0 : 1;
    changed('b-cmode');
  };
  const step = (gm, dir) => {
    const k = FIELD[gm];
    const v = Number.isInteger(cs[k]) ? cs[k] : 0;
    cs[k] = (((v + dir) % COLOR_COUNT) + COLOR_COUNT) % COLOR_COUNT;
    cs.on = 1;
    changed('b-c' + gm);
  };
  nav.onLR = (b, dir) => {
    if (b.id === 'b-cseat') other();
    else if (b.id === 'b-cmode') toggle();
    else if (/^b-c[123]$/.test(b.id)) step(+b.id.slice(3), dir);
  };
  // a change plays its own sound, so these rows do not use the confirm of `on`
  const press = (id, fn) => {
    const e = ui && ui.querySelector('#' + id);
    if (e) e.addEventListener('click', (ev) => { call('SND', 'unlock'); fn(ev); });
  };
  press('b-cseat', other);
  press('b-cmode', toggle);
  for (const gm of [1, 2, 3]) {
    press('b-c' + gm, (ev) => step(gm, backArrow(ev) ? -1 : 1));
  }
  on('#b-back', () => back());
  // player 2's frames are made when first wanted: here, or at a two-player start
  if (seat === 2) {
    try { call('COSTUME', 'build', false, 2); } catch (e) { /* the preview shows the stage outfits */ }
  }
  const cv = ui && ui.querySelector('#cprev');
  if (cv) runPreview(cv, seat);
}
