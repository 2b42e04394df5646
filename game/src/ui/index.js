// Page-wide listeners and the published UI service.
import { IS_ANDROID, IS_APP, IS_IOS, IS_MOBILE, call } from './env.js';
import { nav } from './nav.js';
import { bindHover, clearUI, el, gridMove, mark, on, refreshTouch, select, tick, touchUI, touchWanted } from './frame.js';
import { toast } from './toast.js';
import { autoFull, desktopFull, fullscreen } from './fullscreen.js';
import { pixelSVG } from './pixels.js';
import { title, unlockEndless } from './title.js';
import { ending, gameOver, gameOverFinal, pause, resume, stageCard, stageClear, stageSelect, story } from './flow.js';
import { runMenu, runOver, runPause } from './runscreens.js';
import { SETTINGS_SCREENS } from './settings.js';
import { help } from './guide.js';
import { downloads, support, supportLink } from './support.js';
import { installGuide, onAndroidBack } from './phone.js';

document.addEventListener('pointerdown', () => call('SND', 'unlock'), true);
document.addEventListener('pointerup', autoFull, true);
document.addEventListener('touchend', autoFull, true);
window.addEventListener('pointerdown', desktopFull, true);
window.addEventListener('keydown', desktopFull, true);

export const UI = {
  nav,
  keyListenT: 0,
  listenT: 0,
  _kbBack: null,
  _kbSel: 0,
  _ctlBack: null,
  _ctlSel: 0,
  _editDone: null,
  IS_ANDROID, IS_IOS, IS_APP, IS_MOBILE,
  el, mark, bindHover, on, gridMove, touchWanted, pixelSVG, clearUI,
  touchUI, refreshTouch, tick, toast, fullscreen,
  title, unlockEndless, story, select: stageSelect, stageCard, pause, resume, gameOver, gameOverFinal,
  stageClear, ending, runMenu, runPause, runOver,
  ...SETTINGS_SCREENS,
  help, support, supportLink, downloads, installGuide,
};
// `select` on UI is the stage select screen; the frame's button select stays reachable here.
UI.selectBtn = select;
window.UI = UI;
// the Android app calls this on its back button
window.onAndroidBack = onAndroidBack;
installGuide();
