// Score and lives: extra lives every LIFE_EVERY points, a lost life respawns the hero or ends the game.
import { call } from '../../shared/services.js';
import { clamp } from '../core/frame.js';
import { G, WD } from '../core/state.js';
import { setMode } from '../core/mode.js';
import { sfx } from '../core/kit.js';
import { fxText } from '../actors/actors.js';

export const LIFE_EVERY = 20000;
const ONE_UP_ABOVE = 250;
const RESPAWN_Z = 300;
const RESPAWN_LEFT = 120, RESPAWN_RIGHT = 840;   // the respawn stays this far inside the screen
const FULL_SP = 100;   // a full special bar (the hero's SPECIAL.full: player.js imports this module)

export function addScore(v) {
  G.score += v;
  if (G.score >= G.nextLife) {
    G.nextLife += LIFE_EVERY;
    G.lives += 1;
    sfx('oneup');
    const p = WD.player;
    if (p) fxText(p.x, p.y - ONE_UP_ABOVE, '1UP', '#ffe070');
  }
}

export function loseLife() {
  G.lives -= 1;
  const p = WD.player;
  if (G.lives < 0) {
    G.lives = 0;
    setMode('over');
    call('SND', 'stopMusic');
    call('UI', 'gameOver');
    return;
  }
  if (!p) return;
  p.hp = p.maxHp;
  p.sp = FULL_SP;
  p.dead = false;
  p.set('respawn');
  p.z = RESPAWN_Z;
  p.vz = 0;
  p.vx = p.vy = 0;
  p.x = clamp(p.x, WD.camX + RESPAWN_LEFT, WD.camX + RESPAWN_RIGHT);
  p.face = 1;
}
