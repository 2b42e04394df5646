// The title screen's backdrop: the hospital drifting behind the menus.
import { call, has } from '../../shared/services.js';
import { H, IMG, W } from '../core/frame.js';
import { G } from '../core/state.js';
import { spr } from '../gfx/sprites.js';
import { stageList } from '../../shared/stages.js';
import { txt } from './hud.js';
import { flickerScale } from '../core/comfort.js';

export const TT = { x: 0, dir: 1 };
// The hospital drifts `drift` px a step, turning back at its picture's ends, under a dark veil.
const TITLE_BG = 'assets/bg_hospital.jpg';
const DRIFT = { speed: 0.35, width: 2200, veil: 'rgba(0,0,0,0.45)' };
// its lamps go out, flickering every other `blink` steps, from `from` in every `every` steps
const LAMP_FLICKER = { every: 420, from: 400, blink: 2 };
// the hero and his shadow face each other on the floor
const HERO_AT = [210, 448], SHADOW = { at: [760, 448], alpha: 0.85 };
// The name, bobbing `bob` px at `rate`, laid in three layers [dx, dy, colour], the line under it `dy` lower.
const LOGO = {
  text: 'VOQ', x: 480, y: 96, bob: 4, rate: 0.04, size: 16,
  layers: [[10, 12, '#2a1550'], [5, 6, '#7b43b6'], [0, 0, '#f2eefc']],
  sub: { text: 'THE GAME', dy: 128, size: 3, colour: '#b38edb' },
};
export function renderTitle(ctx) {
  TT.x += DRIFT.speed * TT.dir;
  if (TT.x > DRIFT.width - W || TT.x < 0) TT.dir = -TT.dir;
  const cam = Math.round(TT.x);
  const bg = IMG[TITLE_BG];
  if (bg) ctx.drawImage(bg, cam, 0, W, H, 0, 0, W, H);
  call('ANIM', 'draw', 'hospital', TT.x, { bg });
  const st0 = stageList()[0];
  const lamps = (st0 && st0.lamps) || { spr: 'lamp_h', at: [] };
  const off = G.t % LAMP_FLICKER.every > LAMP_FLICKER.from && G.t & LAMP_FLICKER.blink;
  // the calm screen keeps the lamps mostly lit through their flicker
  const dim = flickerScale();
  for (const [x, y] of lamps.at) {
    if (!off || dim < 1) spr(ctx, lamps.spr, x - cam, y);
    if (off) spr(ctx, lamps.spr + '_off', x - cam, y, dim < 1 ? { alpha: dim } : undefined);
  }
  call('ANIM', 'draw', 'hospital', TT.x, { bg, front: true });
  ctx.fillStyle = DRIFT.veil;
  ctx.fillRect(0, 0, W, H);
  const pre = has('COSTUME') && typeof COSTUME.prefix === 'function' ? COSTUME.prefix('green') : 'hero_green_';
  spr(ctx, pre + 'idle', HERO_AT[0], HERO_AT[1]);
  spr(ctx, 'shadow_idle', SHADOW.at[0], SHADOW.at[1], { flip: true, alpha: SHADOW.alpha });
  const L = LOGO;
  const y = L.y + L.bob * Math.sin(L.rate * G.t);
  for (const [dx, dy, colour] of L.layers) txt(ctx, L.text, L.x + dx, dy ? y + dy : y, L.size, colour, 'center', null);
  txt(ctx, L.sub.text, L.x, y + L.sub.dy, L.sub.size, L.sub.colour, 'center');
}
