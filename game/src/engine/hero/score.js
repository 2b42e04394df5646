// Score and lives: extra lives every LIFE_EVERY points, a lost life respawns the hero or ends the game.
// Each player keeps his own (bookOf): with two, a player out of lives leaves the fight while the
// other plays on, and the game is over when both are out.
import { call } from '../../shared/services.js';
import { W, clamp } from '../core/frame.js';
import { G, WD, bookOf } from '../core/state.js';
import { setMode } from '../core/mode.js';
import { diffRow, sfx } from '../core/kit.js';
import { fxText } from '../actors/actors.js';

export const LIFE_EVERY = 20000;
const ONE_UP_ABOVE = 250;
const RESPAWN_Z = 300;
const RESPAWN_LEFT = 120, RESPAWN_RIGHT = 840;   // the respawn stays this far inside the screen
const FULL_SP = 100;   // a full special bar (the hero's SPECIAL.full: player.js imports this module)
// where "PLAYER n OUT" rises: above him, kept this far inside the screen
const OUT_UP = 240, OUT_IN = 150, OUT_COLOUR = '#9d93b8';

// by: the hero whose player scores (none: player 1)
export function addScore(v, by) {
  const p = by || WD.player;
  const book = bookOf(p);
  book.score += v;
  if (book.score >= book.nextLife) {
    book.nextLife += LIFE_EVERY;
    book.lives += 1;
    sfx('oneup');
    if (p) fxText(p.x, p.y - ONE_UP_ABOVE, '1UP', '#ffe070');
  }
}

// Player 2's score record as a game gives it him: no score, the difficulty's lives.
export const freshBook = () => ({ score: 0, lives: diffRow().lives, nextLife: LIFE_EVERY, out: false });

// whether a seat's player is out of lives (two players only)
export const isOut = (seat) => !!bookOf({ seat }).out;

// A player out of lives while the other plays: his hero leaves the fight until he comes back with a
// continue (world.js); the picture says so where he fell.
function sitOut(p) {
  bookOf(p).out = true;
  p.remove = true;
  WD.players = WD.players.filter((h) => h !== p);
  fxText(clamp(p.x, WD.camX + OUT_IN, WD.camX + W - OUT_IN), p.y - OUT_UP, 'PLAYER ' + p.seat + ' OUT', OUT_COLOUR);
}

export function loseLife(who) {
  const p = who || WD.player;
  const book = bookOf(p);
  book.lives -= 1;
  if (book.lives < 0) {
    book.lives = 0;
    if (p && G.players === 2 && WD.players.some((h) => h !== p)) {
      sitOut(p);
      return;
    }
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
