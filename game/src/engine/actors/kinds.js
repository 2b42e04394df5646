// Kinds of enemies: each enemy module registers the kinds it makes, so spawning imports no enemy.
import { W, clamp, rnd } from '../core/frame.js';
import { WD } from '../core/state.js';
import { enemyTable, yBot, yTop } from '../core/kit.js';

const SPAWN_OUT = 70;          // enemies enter this far beyond the screen edge
const SPAWN_X_MIN = 40, SPAWN_X_MAX = 920;   // the floor band is read this far inside the screen
const SPAWN_Y_IN = 4;

// kind (the ENEMY row's `kind`) -> (type, x, y) => a new enemy
const KINDS = new Map();

export function registerKind(kind, make) {
  KINDS.set(kind, make);
}

export function spawnEnemy(type, side) {
  const def = enemyTable()[type];
  if (!def) return null;
  const cam = WD.camX;
  const x = side > 0 ? cam + W + SPAWN_OUT : cam - SPAWN_OUT;
  const ex = clamp(x, cam + SPAWN_X_MIN, cam + SPAWN_X_MAX);
  const y = rnd(yTop(ex) + SPAWN_Y_IN, yBot(ex) - SPAWN_Y_IN);
  const make = KINDS.get(def.kind);
  const e = make ? make(type, x, y) : null;
  if (!e) return null;
  e.face = side < 0 ? 1 : -1;
  WD.ents.push(e);
  return e;
}
