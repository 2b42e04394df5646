// What a frame of a moving world is drawn from: the camera, and the drawn place of each thing in it.
// Steps come at a fixed rate and frames at the display's, so a frame may fall between two steps: a
// view places things a share of a step from where the last step left them, and is handed to every
// drawing. The world itself is never moved for a picture.

// A view with nothing between steps: things are drawn where they are.
export class View {
  constructor(camX = 0) {
    this.camX = camX;
  }
  x(o) { return o.x; }
  y(o) { return o.y; }
  z(o) { return o.z; }
  sx(o) { return this.x(o) - this.camX; }
  // the drawn place of a thing: world x, y, z and its x on the screen
  at(o) {
    const x = this.x(o);
    return { x, y: this.y(o), z: this.z(o), sx: x - this.camX };
  }
}

// A longer move in one step (a teleport, a respawn) is not drawn part of the way: it is drawn where
// it ends.
const LONGEST_MOVE = 120;
// `back` of a step behind `now`, toward `was`
export const behind = (now, was, back) => (Math.abs(was - now) > LONGEST_MOVE ? now : now + (was - now) * back);

// Behind: things that kept their place at the start of step `step` (fields wasX, wasY, wasZ, wasT)
// are drawn `back` of a step behind where the step left them, toward that place. Things made
// during the step have no such place and are drawn where they are.
export class BehindView extends View {
  constructor(camX, wasCamX, back, step) {
    super(back > 0 ? behind(camX, wasCamX, back) : camX);
    this.back = back;
    this.step = step;
  }
  kept(o, was) { return this.back > 0 && o.wasT === this.step && typeof was === 'number'; }
  x(o) { return this.kept(o, o.wasX) ? behind(o.x, o.wasX, this.back) : o.x; }
  y(o) { return this.kept(o, o.wasY) ? behind(o.y, o.wasY, this.back) : o.y; }
  z(o) { return this.kept(o, o.wasZ) ? behind(o.z, o.wasZ, this.back) : o.z; }
}

// Notes where each thing is at the start of step `step`, for a BehindView of the frames after it.
export function keepPlaces(list, step) {
  for (const o of list) {
    o.wasX = o.x;
    o.wasY = o.y;
    o.wasZ = o.z;
    o.wasT = step;
  }
}

// Ahead: every thing with a speed `vx` (and not dead) is drawn `ahead` of a step along it.
export class AheadView extends View {
  constructor(camX, ahead) {
    super(camX);
    this.ahead = ahead;
  }
  x(o) { return o.x + (o.vx && !o.dead ? o.vx * this.ahead : 0); }
}
