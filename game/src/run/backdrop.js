// The place's backdrop: three segments (normal, mirrored, normal) with the stage extras.
import { TRIM, VIEW } from './zones.js';
import { call, gcall, svc } from './env.js';
import { S } from './record.js';
import { View } from '../shared/view.js';

const H = 540;

// The picture x at the screen's left edge (in a mirrored segment: of its mirrored space).
export function bgLeft(camX, segW) {
  const cam = Math.round(camX), k = Math.floor(cam / segW);
  return k % 2 === 0 ? TRIM + (cam - k * segW) : TRIM + ((k + 1) * segW - cam - VIEW);
}

// The picture's columns TRIM .. TRIM + Wb - 1 with column TRIM at screen x round(-left), cut to the
// screen columns a .. b: only what shows is copied.
function blit(ctx, img, Wb, left, a, b) {
  const x0 = Math.round(-left);
  const c0 = Math.max(TRIM, TRIM + a - x0), c1 = Math.min(TRIM + Wb, TRIM + b - x0 + 1);
  if (c1 > c0) ctx.drawImage(img, c0, 0, c1 - c0, H, x0 + c0 - TRIM, 0, c1 - c0, H);
}

export function drawBackdrop(ctx, view) {
  const R = S.R, Wb = R.segW, img = R.bgImg, z = R.zone;
  const cam = Math.round(view.camX);
  const extras = svc('GAME') && typeof GAME.drawStageExtras === 'function';
  const k0 = Math.floor(cam / Wb), k1 = Math.floor((cam + VIEW - 1) / Wb);
  for (let k = k0; k <= k1; k++) {
    const s0 = k * Wb;
    const a = Math.max(cam, s0) - cam, b = Math.min(cam + VIEW, s0 + Wb) - cam;
    ctx.save();
    // a lone segment fills the screen: only a join needs its clip
    if (k0 !== k1) {
      ctx.beginPath();
      ctx.rect(a, 0, b - a + 1, H);
      ctx.clip();
    }
    if (k % 2 === 0) {
      const left = cam - s0;
      if (img) blit(ctx, img, Wb, left, a, b);
      if (extras) gcall('drawStageExtras', ctx, new View(left + TRIM), z.id);
    } else {
      const left = s0 + Wb - cam - VIEW;
      ctx.save();
      ctx.translate(VIEW, 0);
      ctx.scale(-1, 1);
      if (img) blit(ctx, img, Wb, left, VIEW - b, VIEW - a);
      if (extras) gcall('drawStageExtras', ctx, new View(left + TRIM), z.id);
      ctx.restore();
      // signs and posters read the right way round
      if (img) {
        for (const [x, y, w, h] of z.texts) {
          const dx = Math.round(s0 + Wb - (x - TRIM + w) - cam);
          if (dx + w <= 0 || dx >= VIEW) continue;
          ctx.drawImage(img, x, y, w, h, dx, y, w, h);
        }
      }
    }
    ctx.restore();
  }
}

export function drawFront(view) {
  const R = S.R;
  call('ANIM', 'draw', R.zone.id, bgLeft(view.camX, R.segW), { front: true });
}
