// The clown's balloons: they home in on the player and pop on touch, on any hit, or of old age.
import { sign } from '../../core/frame.js';
import { nearestHero, sfx } from '../../core/kit.js';
import { Actor, floorEllipse, fxBurst, hitPoints } from '../../actors/actors.js';
import { paintRows } from '../../gfx/pixels.js';
import { BALLOON, BALLOON_ROWS } from './data.js';

const PX = 5;                 // art pixel
const ART = { left: 12, up: 36 };   // the art's corner from the top of its string
const STRING = { w: 2, len: 22, c: '#222' };
const SHADOW = { rx: 12, ry: 4, c: 'rgba(0,0,0,.25)' };
const SHINE = '#fff', KNOT = '#333';
const POP = [10, 4];          // its burst: pieces, speed

export class Balloon extends Actor {
  static STATES = Object.freeze(['fly']);
  constructor(x, y, z) {
    super(x, y);
    this.kind = 'balloon';
    this.team = 'enemy';
    this.isProj = true;
    this.z = z;
    this.w = BALLOON.w;
    this.hh = BALLOON.hh;
    this.c = BALLOON.colours[Math.floor(Math.random() * BALLOON.colours.length)];
    this.state = 'fly';
    this.popped = false;
  }
  update() {
    if (this.popped) return;
    this.t++;
    const p = nearestHero(this);
    if (p) {
      this.x += BALLOON.side * sign(p.x - this.x);
      this.y += BALLOON.depth * sign(p.y - this.y);
      this.z += (p.z + BALLOON.above - this.z) * BALLOON.rise;
      if (Math.abs(p.x - this.x) < BALLOON.hitX && Math.abs(p.y - this.y) < BALLOON.hitY &&
        Math.abs(this.z - (p.z + BALLOON.hitAbove)) <= BALLOON.hitZ) {
        this.pop();
        p.takeHit({ dmg: BALLOON.dmg, kb: BALLOON.kb, stun: BALLOON.stun, knock: false, dir: sign(p.x - this.x) }, this);
        return;
      }
    }
    if (this.t >= BALLOON.life) this.pop();
  }
  takeHit(box, src) {
    if (this.popped) return;
    this.pop();
    hitPoints(BALLOON.score, src);
  }
  pop() {
    if (this.popped) return;
    this.popped = true;
    this.remove = true;
    sfx('pop');
    fxBurst(this.x, this.y - this.z, this.c, POP[0], POP[1]);
  }
  draw(ctx, view) {
    if (this.popped) return;
    const d = view.at(this);
    const sx = Math.round(d.sx), dy = Math.round(d.y - d.z);
    floorEllipse(ctx, sx, d.y, SHADOW.rx, SHADOW.ry, SHADOW.c);
    ctx.fillStyle = STRING.c;
    ctx.fillRect(sx - STRING.w / 2, dy, STRING.w, STRING.len);
    const left = sx - ART.left, top = dy - ART.up;
    paintRows(ctx, BALLOON_ROWS, { b: this.c, s: SHINE, k: KNOT }, { px: PX, left, top, runs: true });
  }
}
