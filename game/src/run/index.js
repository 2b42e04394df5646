// The endless run: publishes RUN.
import { render } from './draw.js';
import { end, resume, scoreOf, start, step, stop } from './play.js';
import { S } from './record.js';
import { ZONES, SPEEDS, PX } from './zones.js';
import * as physics from './physics.js';
import * as spawner from './spawn.js';
import * as hits from './hits.js';
import { bgLeft } from './backdrop.js';
import { aheadFraction, lastDrawnCam } from './draw.js';
import { isRecord, tipLines } from './hud.js';
import { hitPlayer } from './runner.js';
import { seeded, setRandom } from './random.js';
import { heartFrame } from './art.js';

const RUN = {
  start,
  resume,
  stop,
  end,
  step,
  render,
  get R() { return S.R; },
  // for tests and benchmarks
  dbg: { ZONES, SPEEDS, PX, physics, spawner, hits, bgLeft, aheadFraction, lastDrawnCam, isRecord, tipLines, hitPlayer, scoreOf, seeded, setRandom, heartFrame },
};

window.RUN = RUN;
