// Items that drop (med kits, extra lives, blades) and the ducks.
import { has } from '../../shared/services.js';
import { rint, rnd, sign } from '../core/frame.js';
import { G, WD } from '../core/state.js';
import { spr } from '../gfx/sprites.js';
import { paintRows } from '../gfx/pixels.js';
import { clampY, sfx, yBot, yTop } from '../core/kit.js';
import { Actor, floorEllipse, fxText } from '../actors/actors.js';

const ITEM_LIFE = 1500, ITEM_BLINK = 1350;

export class Item extends Actor {
  static STATES = Object.freeze(['lie']);
  constructor(x, y, type) {
    super(x, y);
    this.team = 'item';
    this.hittable = false;
    this.type = type;
    this.vz = 4;
    this.bounce = true;
    this.state = 'lie';
  }
  update() {
    this.t++;
    if (this.bounce) {
      this.stepZ(0.5);
      if (this.z <= 0) {
        this.z = 0;
        this.bounce = false;
      }
    }
    const p = WD.player;
    if (p && p.state !== 'dead' && Math.abs(p.x - this.x) < 40 && Math.abs(p.y - this.y) < 20 && p.z < 40) {
      this.remove = true;
      pickup(this.type, p);
      return;
    }
    if (this.t >= ITEM_LIFE) this.remove = true;
  }
  draw(ctx, view) {
    if (this.t > ITEM_BLINK && Math.floor(this.t / 8) % 2 === 1) return;
    const d = view.at(this);
    drawItem(ctx, this.type, d.sx, d.y - d.z, this.t);
  }
}

export function spawnItem(x, y, type) {
  const it = new Item(x, clampY(x, y), type);
  WD.ents.push(it);
  return it;
}

const ITEM_ART = {
  med: { rows: ['kkkkkkk', 'kwwkwwk', 'kwwkwwk', 'kkkkkkk', 'kwwkwwk', 'kwwkwwk', 'kkkkkkk'], w: '#e8e8e8', cross: true },
  bigmed: { rows: ['.kkkkkkk.', 'kwwwkwwwk', 'kwwwkwwwk', 'kwwwkwwwk', 'kkkkkkkkk', 'kwwwkwwwk', 'kwwwkwwwk', '.kkkkkkk.'], w: '#f4f4f4', cross: true },
  oneup: { rows: ['.kk.kk.', 'krrkrrk', 'krrrrrk', 'krrrrrk', '.krrrk.', '..krk..', '...k...'], w: '#fff', cross: false },
};
const ITEM_PX = 5;

// An item's pixels, laid once per type on a picture of their own (dozens of squares a frame otherwise).
const itemPictures = new Map();
function itemPicture(type, art) {
  let c = itemPictures.get(type);
  if (c) return c;
  const rows = art.rows;
  const cols = Math.max(...rows.map((r) => r.length));
  c = document.createElement('canvas');
  c.width = cols * ITEM_PX;
  c.height = rows.length * ITEM_PX;
  paintRows(c.getContext('2d'), rows, (ch, i, r) => {
    if (ch === 'k') {
      const inner = r > 0 && r < rows.length - 1 && i > 0 && i < rows[r].length - 1;
      return art.cross && inner ? '#e8414f' : '#000';
    }
    if (ch === 'w') return art.w;
    return ch === 'r' ? '#e8414f' : null;
  }, { px: ITEM_PX });
  itemPictures.set(type, c);
  return c;
}

export function drawItem(ctx, type, x, y, t) {
  const art = ITEM_ART[type];
  if (!art) return;
  const pic = itemPicture(type, art);
  const pw = pic.width, ph = pic.height;
  floorEllipse(ctx, x, y + 2, pw / 2, 5, 'rgba(0,0,0,.3)');
  const bob = 3 * Math.sin(0.12 * t);
  const top = Math.round(y - 6 - ph + bob);
  ctx.drawImage(pic, Math.round(x - pw / 2), top);
  if (type === 'oneup' && has('PFont')) PFont.draw(ctx, '1UP', x, top - 18, 2, '#ffe070', 'center');
}

function pickup(type, p) {
  if (type === 'med') {
    p.hp = Math.min(p.maxHp, p.hp + 40);
    sfx('pickup');
    fxText(p.x, p.y - 240, '+40', '#7ee08a');
  } else if (type === 'bigmed') {
    p.hp = p.maxHp;
    sfx('pickup');
    fxText(p.x, p.y - 240, 'FULL HP', '#7ee08a');
  } else if (type === 'oneup') {
    G.lives += 1;
    sfx('oneup');
    fxText(p.x, p.y - 240, '1UP', '#ffe070');
  }
}

export class Duck extends Actor {
  static STATES = Object.freeze(['wander']);
  constructor(x, y, zone) {
    super(x, y);
    this.team = 'critter';
    this.hittable = false;
    this.zone = zone;
    this.flee = 0;
    this.pause = 0;
    this.ty = y;
    this.state = 'wander';
  }
  update() {
    this.t++;
    const p = WD.player;
    if (p && Math.abs(p.x - this.x) < 150 && Math.abs(p.y - this.y) < 40) {
      if (this.flee <= 0) sfx('quack');
      this.flee = 50;
      this.face = sign(this.x - p.x);
      this.pause = 0;
    }
    if (this.flee > 0) {
      this.flee--;
      this.vx = 2.6 * this.face;
    } else if (this.pause > 0) {
      this.pause--;
      this.vx = 0;
    } else {
      this.vx = 1.1 * this.face;
      this.y += (this.ty - this.y) * 0.05;
      if (Math.random() < 0.006) this.pause = rint(30, 90);
      if (Math.random() < 0.004) this.face = -this.face;
      if (Math.random() < 0.01) this.ty = rnd(yTop(this.x), yBot(this.x));
    }
    this.x += this.vx;
    if (this.x <= this.zone[0]) {
      this.x = this.zone[0];
      this.face = 1;
    }
    if (this.x >= this.zone[1]) {
      this.x = this.zone[1];
      this.face = -1;
    }
    this.y = clampY(this.x, this.y);
  }
  draw(ctx, view) {
    const pic = this.pause > 0 ? 'duck0' : 'duck' + (Math.floor(this.t / (this.flee > 0 ? 4 : 9)) % 3);
    const d = view.at(this);
    spr(ctx, pic, d.sx, d.y, { flip: this.face < 0 });
  }
}

export function spawnDucks(st) {
  for (const d of st.ducks || []) WD.ents.push(new Duck(d.x, clampY(d.x, d.y), d.zone));
}

export function drawStars(ctx, x, y, t) {
  ctx.fillStyle = '#ffe070';
  for (let i = 0; i < 3; i++) {
    const a = 0.12 * t + 2.1 * i;
    const px = x + Math.cos(a) * 36, py = y + Math.sin(a) * 10;
    ctx.fillRect(px - 5, py - 1.5, 10, 3);
    ctx.fillRect(px - 1.5, py - 5, 3, 10);
  }
}
