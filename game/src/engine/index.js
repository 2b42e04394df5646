// The engine's boot and its published services: G, WD and GAME.
import { call, has } from '../shared/services.js';
import { $, ATL, FR, IMG, ctx } from './core/frame.js';
import { DIFF, G, TWO, WD } from './core/state.js';
import { loadSave, runBest, save } from './core/save.js';
import { clearSpriteCache, effCanvas, eyeGlow, spr, sprH } from './gfx/sprites.js';
import { allStagesReady, loadStages, loadedAfterTitle, loadTitle, needStage, stageProgress, stageReady, titlePictures } from './pictures.js';
import { guard, report } from './core/errors.js';
import { beginClear, dropPlayer2, INTRO, joinPlayer2, startStage } from './world/world.js';
import { addScore, loseLife } from './hero/score.js';
import { clampY, yBot, yTop } from './core/kit.js';
import { spawnEnemy } from './actors/kinds.js';
import { continueStage, hpBonus, newGame, nextStage, payBonus, playerRows, retryStage } from './world/flow.js';
import { boxHits, shadow } from './actors/actors.js';
import { BLADES, COMBO, HERO, HURT, JUMP, PATK, Player, SPECIAL } from './hero/player.js';
import { FOE, SHADE, SOLDIER, ZOMBIE } from './foes/tables.js';
import { Zombie } from './foes/zombie.js';
import { Shade } from './foes/shade.js';
import { Soldier } from './foes/soldier.js';
import { BLADE, BULLET, Bullet, ORB, Orb, PBlade, bladeImage, drawBlade } from './things/projectiles.js';
import { Duck, Item, spawnItem } from './things/items.js';
import { bar, drawVignette, hudRight, renderHUD } from './screens/hud.js';
import { drawAssistTag } from './screens/hud.js';
import { renderTitle } from './screens/title.js';
import { loop, render, step } from './loop.js';
import { fit, onVisibility, watchScreen } from './core/fit.js';
import { DEVIL_HAND, DEVIL_HAND_C, drawSkull } from './bosses/devil/art.js';
import { setMode } from './core/mode.js';
import { View } from '../shared/view.js';
// each kind of enemy registers itself for spawnEnemy when its module loads
import './bosses/shadow/shadow.js';
import './bosses/devil/devil.js';
import './bosses/clown/clown.js';
import { drawStageExtras, runLampsUpdate } from './world/setpieces.js';
import { COMFORT, flashScale, loadComfort, setComfort, shakeScale } from './core/comfort.js';
import { ASSIST, SPEEDS as ASSIST_SPEEDS, assistOn, fightAssisted, invincible, loadAssist, nextSpeed, setAssist } from './core/assist.js';

function documentLoaded() {
  if (document.readyState !== 'loading') return Promise.resolve();
  return new Promise((resolve) => {
    const done = () => {
      if (document.readyState === 'loading') return;
      document.removeEventListener('readystatechange', done);
      resolve();
    };
    document.addEventListener('readystatechange', done);
    document.addEventListener('DOMContentLoaded', () => { if (document.readyState === 'loading') resolve(); });
  });
}

const PERSIAN_FONT = '700 20px Vazirmatn';
function loadPersianFont() {
  try {
    document.fonts.load(PERSIAN_FONT).then(() => call('PFont', 'clear'), () => {});
  } catch (e) {
    // no font loading here: text keeps its fallback
  }
}

// Only what the title shows comes before it: its pictures, the hero's costume, the Persian font when
// the menus are Persian. The stages, the music and the font otherwise follow in the background.
async function boot() {
  guard(() => call('LANG', 'load'));
  loadSave();
  loadComfort();
  loadAssist();
  fit();
  watchScreen();
  document.addEventListener('visibilitychange', onVisibility);
  guard(() => call('SND', 'init', { musicLater: true }));
  guard(() => call('Input', 'init'));
  const persian = has('LANG') && LANG.cur === 'fa';
  if (persian) loadPersianFont();
  await loadTitle();
  guard(() => call('COSTUME', 'build'));
  await documentLoaded();
  const loading = $('loading');
  if (loading) loading.remove();
  setMode('title');
  guard(() => call('UI', 'title'));
  requestAnimationFrame(loop);
  guard(() => call('SND', 'loadMusic'));
  if (!persian) loadPersianFont();
  loadStages();
}

const GAME = {
  G,
  WD,
  DIFF,
  save,
  loadSave,
  IMG,
  spr,
  sprH,
  ctx,
  FR,
  ATL,
  runBest,
  clearSpriteCache,
  startStage,
  renderTitle,
  shadow,
  drawBlade,
  bladeImage,
  bar,
  hudRight,
  drawVignette,
  DEVIL_HAND,
  DEVIL_HAND_C,
  drawSkull,
  drawStageExtras,
  runLampsUpdate,
  // rumble and calm-screen options: the settings rows read `state` and change it through `set`;
  // the run and the living backdrops scale their flashes and shake by the same factors
  comfort: { state: COMFORT, set: setComfort, flashScale, shakeScale },
  // game speed and invincible hero: the settings rows read `state` and change it through `set`; the
  // run asks `on` (its HUD tag, no record) and `invincible` (a touch costs nothing)
  assist: { state: ASSIST, set: setAssist, SPEEDS: ASSIST_SPEEDS, next: nextSpeed, on: assistOn, invincible, fightAssisted, drawTag: drawAssistTag },
  // the one way to change the mode, and the one way to start a game at a stage
  setMode,
  newGame,
  // pictures arrive after the title: the stage card waits for its stage, the run for every place
  needStage,
  stageReady,
  stageProgress,
  allStagesReady,
  loadedAfterTitle,
  nextStage,
  retryStage,
  continueStage,
  hpBonus,
  // two players: a row per player for the screens, the stage-clear tally, joining and leaving
  playerRows,
  payBonus,
  joinPlayer2,
  dropPlayer2,
  dbg: { TWO, View, titlePictures, step, render, eyeGlow, effCanvas, spawnEnemy, yTop, yBot, clampY, addScore, boxHits, loseLife, beginClear, spawnItem, renderHUD, PATK, COMBO, Player, Zombie, Shade, Soldier, Orb, Bullet, PBlade, Item, Duck, INTRO, ORB, BULLET, BLADE, HERO, JUMP, SPECIAL, HURT, BLADES, FOE, ZOMBIE, SHADE, SOLDIER },
};

window.G = G;
window.WD = WD;
window.GAME = GAME;

boot().catch(report);
