// Items that drop (med kits, extra lives, blades) and the ducks.
import { has } from '../../shared/services.js';
import { rint, rnd, sign } from '../core/frame.js';
import { WD, bookOf } from '../core/state.js';
import { spr } from '../gfx/sprites.js';
import { newCanvas, paintRows } from '../gfx/pixels.js';
import { clampY, heroes, nearestHero, sfx, yBot, yTop } from '../core/kit.js';
import { Actor, floorEllipse, fxText } from '../actors/actors.js';

// Tables first. A dropped item pops up at `vz` and falls back under `g`; it lasts `life` steps,
// blinking (every other `blinkEvery` steps) from `blinkFrom`; the hero picks it up within `reach`
// sideways and in depth, below its height z.
const ITEM = { life: 1500, blinkFrom: 1350, blinkEvery: 8, vz: 4, g: 0.5, reach: { x: 40, y: 20, z: 40 } };
// The items' pixels (k outline, or a red cross inside a kit; w white; r red) at ITEM_PX px.
const ITEM_ART = {
  med: { rows: ['kkkkkkk', 'kwwkwwk', 'kwwkwwk', 'kkkkkkk', 'kwwkwwk', 'kwwkwwk', 'kkkkkkk'], w: '#e8e8e8', cross: true },
  bigmed: { rows: ['.kkkkkkk.', 'kwwwkwwwk', 'kwwwkwwwk', 'kwwwkwwwk', 'kkkkkkkkk', 'kwwwkwwwk', 'kwwwkwwwk', '.kkkkkkk.'], w: '#f4f4f4', cross: true },
  oneup: { rows: ['.kk.kk.', 'krrkrrk', 'krrrrrk', 'krrrrrk', '.krrrk.', '..krk..', '...k...'], w: '#fff', cross: false },
};
const ITEM_PX = 5;
const ITEM_RED = '#e8414f', ITEM_INK = '#000';
// An item is drawn over its shadow, bobbing `bob` px at `rate`, its foot `lift` px up; an extra life
// is labelled above it.
const ITEM_LOOK = { shadowDy: 2, shadowRy: 5, shadow: 'rgba(0,0,0,.3)', bob: 3, rate: 0.12, lift: 6 };
const ONE_UP_TAG = { text: '1UP', up: 18, size: 2, colour: '#ffe070' };
// What a pick-up gives: a kit `heal` health, a big kit all of it, an extra life; told `textUp` over the hero.
const PICKUP = { heal: 40, textUp: 240, healColour: '#7ee08a', lifeColour: '#ffe070' };
// Ducks flee the hero within `scare` for `flee` steps at `fleeSpeed`, else waddle at `walk`, drifting
// toward their chosen depth by `drift` a step; each step they may pause, turn or choose a new depth.
// Three frames, turned every `fleeFrame` steps fleeing, `walkFrame` waddling.
const DUCK = {
  scare: { x: 150, y: 40 }, flee: 50, fleeSpeed: 2.6, walk: 1.1, drift: 0.05,
  pauseChance: 0.006, pause: [30, 90], turnChance: 0.004, wanderChance: 0.01,
  frames: 3, fleeFrame: 4, walkFrame: 9,
};
// Stars circling a dazed head: `n` of them, `apart` radians, turning at `rate`, on an rx x ry circle, crosses of len x w.
const STARS = { colour: '#ffe070', n: 3, rate: 0.12, apart: 2.1, rx: 36, ry: 10, len: 10, w: 3 };

export class Item extends Actor {
  static STATES = Object.freeze(['lie']);
  constructor(x, y, type) {
    super(x, y);
    this.team = 'item';
    this.hittable = false;
    this.type = type;
    this.vz = ITEM.vz;
    this.bounce = true;
    this.state = 'lie';
  }
  update() {
    this.t++;
    if (this.bounce) {
      this.stepZ(ITEM.g);
      if (this.z <= 0) {
        this.z = 0;
        this.bounce = false;
      }
    }
    const R = ITEM.reach;
    // it goes to the hero who takes it
    const p = heroes().find((h) => h.state !== 'dead' && Math.abs(h.x - this.x) < R.x && Math.abs(h.y - this.y) < R.y && h.z < R.z);
    if (p) {
      this.remove = true;
      pickup(this.type, p);
      return;
    }
    if (this.t >= ITEM.life) this.remove = true;
  }
  draw(ctx, view) {
    if (this.t > ITEM.blinkFrom && Math.floor(this.t / ITEM.blinkEvery) % 2 === 1) return;
    const d = view.at(this);
    drawItem(ctx, this.type, d.sx, d.y - d.z, this.t);
  }
}

export function spawnItem(x, y, type) {
  const it = new Item(x, clampY(x, y), type);
  WD.ents.push(it);
  return it;
}

// An item's pixels, laid once per type on a picture of their own (dozens of squares a frame otherwise).
const itemPictures = new Map();
function itemPicture(type, art) {
  let c = itemPictures.get(type);
  if (c) return c;
  const rows = art.rows;
  const cols = Math.max(...rows.map((r) => r.length));
  const made = newCanvas(cols * ITEM_PX, rows.length * ITEM_PX);
  c = made.c;
  paintRows(made.g, rows, (ch, i, r) => {
    if (ch === 'k') {
      const inner = r > 0 && r < rows.length - 1 && i > 0 && i < rows[r].length - 1;
      return art.cross && inner ? ITEM_RED : ITEM_INK;
    }
    if (ch === 'w') return art.w;
    return ch === 'r' ? ITEM_RED : null;
  }, { px: ITEM_PX });
  itemPictures.set(type, c);
  return c;
}

function drawItem(ctx, type, x, y, t) {
  const art = ITEM_ART[type];
  if (!art) return;
  const pic = itemPicture(type, art);
  const pw = pic.width, ph = pic.height;
  const L = ITEM_LOOK, T = ONE_UP_TAG;
  floorEllipse(ctx, x, y + L.shadowDy, pw / 2, L.shadowRy, L.shadow);
  const bob = L.bob * Math.sin(L.rate * t);
  const top = Math.round(y - L.lift - ph + bob);
  ctx.drawImage(pic, Math.round(x - pw / 2), top);
  if (type === 'oneup' && has('PFont')) PFont.draw(ctx, T.text, x, top - T.up, T.size, T.colour, 'center');
}

function pickup(type, p) {
  const P = PICKUP;
  if (type === 'med') {
    p.hp = Math.min(p.maxHp, p.hp + P.heal);
    sfx('pickup');
    fxText(p.x, p.y - P.textUp, '+' + P.heal, P.healColour);
  } else if (type === 'bigmed') {
    p.hp = p.maxHp;
    sfx('pickup');
    fxText(p.x, p.y - P.textUp, 'FULL HP', P.healColour);
  } else if (type === 'oneup') {
    bookOf(p).lives += 1;
    sfx('oneup');
    fxText(p.x, p.y - P.textUp, '1UP', P.lifeColour);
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
    const p = nearestHero(this);
    const D = DUCK;
    if (p && Math.abs(p.x - this.x) < D.scare.x && Math.abs(p.y - this.y) < D.scare.y) {
      if (this.flee <= 0) sfx('quack');
      this.flee = D.flee;
      this.face = sign(this.x - p.x);
      this.pause = 0;
    }
    if (this.flee > 0) {
      this.flee--;
      this.vx = D.fleeSpeed * this.face;
    } else if (this.pause > 0) {
      this.pause--;
      this.vx = 0;
    } else {
      this.vx = D.walk * this.face;
      this.y += (this.ty - this.y) * D.drift;
      if (Math.random() < D.pauseChance) this.pause = rint(D.pause[0], D.pause[1]);
      if (Math.random() < D.turnChance) this.face = -this.face;
      if (Math.random() < D.wanderChance) this.ty = rnd(yTop(this.x), yBot(this.x));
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
    const pic = this.pause > 0 ? 'duck0' : 'duck' + (Math.floor(this.t / (this.flee > 0 ? DUCK.fleeFrame : DUCK.walkFrame)) % DUCK.frames);
    const d = view.at(this);
    spr(ctx, pic, d.sx, d.y, { flip: this.face < 0 });
  }
}

export function spawnDucks(st) {
  for (const d of st.ducks || []) WD.ents.push(new Duck(d.x, clampY(d.x, d.y), d.zone));
}

export function drawStars(ctx, x, y, t) {
  const S = STARS;
  ctx.fillStyle = S.colour;
  for (let i = 0; i < S.n; i++) {
    const a = S.rate * t + S.apart * i;
    const px = x + Math.cos(a) * S.rx, py = y + Math.sin(a) * S.ry;
    ctx.fillRect(px - S.len / 2, py - S.w / 2, S.len, S.w);
    ctx.fillRect(px - S.w / 2, py - S.len / 2, S.w, S.len);
  }
}
