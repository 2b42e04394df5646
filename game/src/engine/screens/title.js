// The title screen's backdrop: the hospital drifting behind the menus.
import { call, has } from '../../shared/services.js';
import { H, IMG, W } from '../core/frame.js';
import { G } from '../core/state.js';
import { spr } from '../gfx/sprites.js';
import { stageList } from '../../shared/stages.js';
import { txt } from './hud.js';
import { flickerScale } from '../core/comfort.js';

export const TT = { x: 0, dir: 1 };
const TITLE_BG = 'assets/bg_hospital.jpg';
export function renderTitle(ctx) {
  TT.x += 0.35 * TT.dir;
  if (TT.x > 2200 - W || TT.x < 0) TT.dir = -TT.dir;
  const cam = Math.round(TT.x);
  const bg = IMG[TITLE_BG];
  if (bg) ctx.drawImage(bg, cam, 0, W, H, 0, 0, W, H);
  call('ANIM', 'draw', 'hospital', TT.x, { bg });
  const st0 = stageList()[0];
  const lamps = (st0 && st0.lamps) || { spr: 'lamp_h', at: [] };
  const off = G.t % 420 > 400 && G.t & 2;
  // the calm screen keeps the lamps mostly lit through their flicker
  const dim = flickerScale();
  for (const [x, y] of lamps.at) {
    if (!off || dim < 1) spr(ctx, lamps.spr, x - cam, y);
    if (off) spr(ctx, lamps.spr + '_off', x - cam, y, dim < 1 ? { alpha: dim } : undefined);
  }
  call('ANIM', 'draw', 'hospital', TT.x, { bg, front: true });
  ctx.fillStyle = 'rgba(0,0,0,0.45)';
  ctx.fillRect(0, 0, W, H);
  const pre = has('COSTUME') && typeof COSTUME.prefix === 'function' ? COSTUME.prefix('green') : 'hero_green_';
  spr(ctx, pre + 'idle', 210, 448);
  spr(ctx, 'shadow_idle', 760, 448, { flip: true, alpha: 0.85 });
  const y = 96 + 4 * Math.sin(0.04 * G.t);
  txt(ctx, 'VOQ', 490, y + 12, 16, '#2a1550', 'center', null);
  txt(ctx, 'VOQ', 485, y + 6, 16, '#7b43b6', 'center', null);
  txt(ctx, 'VOQ', 480, y, 16, '#f2eefc', 'center', null);
  txt(ctx, 'THE GAME', 480, y + 128, 3, '#b38edb', 'center');
}
