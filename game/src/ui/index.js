// Page-wide listeners and the published UI service: every screen is put on the UI record here.
import { IS_ANDROID, IS_APP, IS_IOS, IS_MOBILE, call } from './env.js';
import { UI } from './service.js';
import { bindHover, clearUI, el, gridMove, mark, on, refreshTouch, select, setStepHook, tick, touchUI, touchWanted } from './frame.js';
import { toast } from './toast.js';
import { autoFull, desktopFull, fullscreen } from './fullscreen.js';
import { pixelSVG } from './pixels.js';
import { title, unlockEndless } from './title.js';
import { ending, gameOver, gameOverFinal, padLost, pause, resume, stageCard, stageClear, stageSelect, story } from './flow.js';
import { runMenu, runOver, runPause } from './runscreens.js';
import { SETTINGS_SCREENS, captureStep } from './settings.js';
import { captureLeft } from './settings-kit.js';
import { help } from './guide.js';
import { downloads, support, supportLink } from './support.js';
import { installGuide, onAndroidBack } from './phone.js';

document.addEventListener('pointerdown', () => call('SND', 'unlock'), true);
document.addEventListener('pointerup', autoFull, true);
document.addEventListener('touchend', autoFull, true);
window.addEventListener('pointerdown', desktopFull, true);
window.addEventListener('keydown', desktopFull, true);

Object.assign(UI, {
  IS_ANDROID, IS_IOS, IS_APP, IS_MOBILE,
  el, mark, bindHover, on, gridMove, touchWanted, pixelSVG, clearUI,
  touchUI, refreshTouch, tick, toast, fullscreen,
  title, unlockEndless, story, select: stageSelect, stageCard, pause, resume, padLost, gameOver, gameOverFinal,
  stageClear, ending, runMenu, runPause, runOver,
  ...SETTINGS_SCREENS,
  help, support, supportLink, downloads, installGuide,
  // `select` on UI is the stage select screen; the frame's button select stays reachable here.
  selectBtn: select,
});
// the remap captures' steps left, read-only: the settings screens own them
Object.defineProperties(UI, {
  keyListenT: { get: () => captureLeft('key'), enumerable: true },
  listenT: { get: () => captureLeft('pad'), enumerable: true },
});
// a remap capture takes the whole menu step while it waits
setStepHook(captureStep);
window.UI = UI;
// the Android app calls this on its back button
window.onAndroidBack = onAndroidBack;
installGuide();
