// Stage set pieces: ceiling lamps that flicker and break, the strip light, the grass, the boss rain,
// and a stage's backdrop extras at any camera (the endless run draws them too).
import { call } from '../../shared/services.js';
import { IMG } from '../core/frame.js';
import { guard } from '../core/errors.js';
import { drawHellAnim } from '../bosses/devil/lava.js';
import { drawClownHome } from '../bosses/clown/draw.js';
import { stageGrass } from '../stage/record.js';
import { stageById } from '../../shared/stages.js';
import {
  breakAllLamps, drawDarkness, drawLampLight, drawLamps, drawRunLamps, makeLamps,
  runLampsUpdate, updateLamps,
} from '../stage/lamps.js';
import { EXTRAS_SPEED, drawGrass, drawGrassFrame, grassFrame, grassReady } from '../stage/grass.js';
import { drawRain, startRain, updateRain } from '../stage/rain.js';

export {
  makeLamps, breakAllLamps, drawLamps, drawDarkness, drawLampLight, runLampsUpdate,
  drawGrass, startRain, drawRain,
};

// The world step runs these unguarded: a fault here must not cost the rest of the step.
export { updateLampsSafe as updateLamps, updateRainSafe as updateRain };
function updateLampsSafe() {
  guard(updateLamps);
}
function updateRainSafe() {
  guard(updateRain);
}

// A stage's backdrop extras drawn from the caller's view (the endless run's segments, each with its
// own camera); no darkness here.
export function drawStageExtras(ctx, view, id) {
  const st = stageById(id);
  if (!st) return;
  const camX = view.camX;
  if (id === 'hell') guard(() => drawHellAnim(ctx, view));
  const grass = stageGrass(st);
  if (grass && grassReady()) guard(() => drawGrassFrame(ctx, grassFrame(EXTRAS_SPEED), camX, grass.y));
  guard(() => call('ANIM', 'draw', id, camX, { bg: IMG[st.bg] || null }));
  if (id === 'funland') guard(() => drawClownHome(ctx, view));
  guard(() => drawRunLamps(ctx, id, camX));
}
