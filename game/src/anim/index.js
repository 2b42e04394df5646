// The living backdrops: publishes ANIM (init, update, draw) and nothing else.
import { ANIM, env, guard } from './core.js';
import { hasOwn } from '../shared/own.js';
import { H, buildHospital, drawHospital, updateHospital } from './hospital.js';
import { HL, buildHell, drawHell, updateHell } from './hell.js';
import { FL, buildFunland, drawFunland, updateFunland } from './funland.js';
import { GV, buildGraveyard, drawGraveyard, updateGraveyard } from './graveyard.js';
import { CR, buildCorridor, drawCorridor, updateCorridor } from './corridor.js';

// stage id -> its frames, its step and its layers (only the hospital draws in front)
const PLACES = {
  hospital: { build: buildHospital, update: updateHospital, draw: drawHospital, front: true },
  hell: { build: buildHell, update: updateHell, draw: drawHell },
  funland: { build: buildFunland, update: updateFunland, draw: drawFunland },
  graveyard: { build: buildGraveyard, update: updateGraveyard, draw: drawGraveyard },
  corridor: { build: buildCorridor, update: updateCorridor, draw: drawCorridor },
};
const own = (id) => (hasOwn(PLACES, id) ? PLACES[id] : null);

// Frames are made per place: the boot makes the title's place at once and the others as their
// pictures arrive (`build`); a place not yet made is left out of the picture.
const built = new Set();
ANIM.build = function build(id) {
  const p = own(id);
  if (!p || built.has(id) || !env.ctx) return;
  built.add(id);
  guard(id, p.build);
};

ANIM.init = function init(ctx, img, places) {
  env.ctx = ctx;
  env.img = img || {};
  built.clear();
  for (const id of Array.isArray(places) ? places : Object.keys(PLACES)) ANIM.build(id);
  ANIM.ready = true;
};

ANIM.update = function update(id, cam, parts, opts) {
  if (!ANIM.ready) return;
  ANIM.t++;
  const p = own(id);
  if (!p || !built.has(id)) return;
  const list = Array.isArray(parts) ? parts : null;
  guard(id + ' step', () => p.update(Number(cam) || 0, list, opts || {}));
};

ANIM.draw = function draw(id, cam, opts) {
  if (!ANIM.ready) return;
  const o = opts || {};
  ANIM.bg = o.bg || null;
  const p = own(id);
  if (!p || !built.has(id) || !env.ctx || (o.front && !p.front)) return;
  const g = env.ctx;
  g.save();
  guard(id + ' drawing', () => p.draw(Number(cam) || 0, !!o.front));
  g.restore();
};

// the per-place state, for tests and tools
ANIM.dbg = { hospital: H, hell: HL, funland: FL, graveyard: GV, corridor: CR };

window.ANIM = ANIM;
