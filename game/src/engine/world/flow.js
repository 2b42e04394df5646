// Game flow operations that the screens call: new game, next stage, retry, continue.
import { call, has } from '../../shared/services.js';
import { G, WD } from '../core/state.js';
import { save } from '../core/save.js';
import { LIFE_EVERY } from '../hero/score.js';
import { diffRow } from '../core/kit.js';
import { stageList } from '../../shared/stages.js';
import { startStage } from './world.js';

const HP_BONUS = 20;   // points for each point of health left at a stage's end

function showCard(si) {
  const go = () => startStage(si);
  if (has('UI') && typeof UI.stageCard === 'function') UI.stageCard(si, go);
  else go();
}
export function newGame(si) {
  const i = si || 0;
  G.score = 0;
  G.lives = diffRow().lives;
  G.credits = diffRow().credits;
  G.nextLife = LIFE_EVERY;
  WD.freshGame = true;
  showCard(i);
}
export function nextStage() {
  const n = G.si + 1;
  const all = stageList().length;
  if (n >= all) {
    G.unlocked = all;
    G.best = Math.max(G.best, G.score);
    if (!G.endless) {
      G.endless = 1;
      G.endlessSeen = 0;
    }
    save();
    call('UI', 'ending');
    return;
  }
  G.unlocked = Math.max(G.unlocked, n + 1);
  save();
  showCard(n);
}
export function retryStage() {
  G.lives = diffRow().lives;
  G.score = 0;
  WD.freshGame = true;
  showCard(G.si);
}
// a continue is a retry that costs a credit
export function continueStage() {
  G.credits = Math.max(0, G.credits - 1);
  retryStage();
}
export function hpBonus() {
  return WD.player ? Math.round(WD.player.hp) * HP_BONUS : 0;
}
