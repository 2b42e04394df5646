// The input service: keyboard, controllers and touch merged into one per-step state; key and
// button remapping; controller badges; the touch layer. Published as window.Input.
import { bindKey, keyMapOf, keyName, loadKeys, onKeyDown, onKeyUp, resetKeys, saveKeys } from './keys.js';
import { bindPad, buttonName, loadPad, onPad, pollPad, resetPad, savePad } from './pad.js';
import { fitGlyphs, padGlyph } from './glyphs.js';
import { I, pushCode } from './service.js';
import { anyPressed, clear, held, menuPressed, moveAmt, onBlur, pausePressed, pressed, seat, update } from './state.js';
import { join, joinPress, leave, lostSeats, padsOf, setPlayers } from './owners.js';
import { initTouch, showTouch } from './touch.js';
import {
  TOUCH_ITEMS, baseScale, itemRect, layoutTouch, loadTouch, resetTouch, safe, saveTouch, stickCenter, stickScale,
} from './touch-layout.js';
import {
  TOUCH_CONTROLS, editTouch, moveTouch, seeThrough, seeThroughTouch, selectTouch, sizeTouch, toggleStick,
  touchAt, touchBoxes, touchCenter, touchEl, touchHit, touchLabel, touchSize,
} from './touch-edit.js';
import { ICONS, ICON_PAL, iconSVG } from './touch-icons.js';
import { rumble } from './rumble.js';

let started = false;
function init() {
  loadKeys();
  loadPad();
  loadTouch();
  if (!started) {
    started = true;
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    window.addEventListener('blur', onBlur);
    window.addEventListener('gamepadconnected', (e) => onPad(e && e.gamepad, true));
    window.addEventListener('gamepaddisconnected', (e) => onPad(e && e.gamepad, false));
    try {
      if ('ontouchstart' in window || (navigator.maxTouchPoints || 0) > 0) document.body.classList.add('touchdev');
    } catch (e) { /* no body yet */ }
  }
  try { I.initTouch(); } catch (e) { /* the game plays on without the touch layer */ }
}

Object.assign(I, {
  init, update, held, pressed, menuPressed, pausePressed, anyPressed, moveAmt, clear, pushCode, pollPad,
  loadKeys, saveKeys, resetKeys, bindKey, keyName, keyMapOf,
  setPlayers, seat, joinPress, join, leave, lostSeats, padCount: (s) => padsOf(s).length,
  loadPad, savePad, resetPad, bindPad, buttonName, padGlyph, fitGlyphs, onPad,
  initTouch, showTouch, layoutTouch, loadTouch, saveTouch, resetTouch,
  TOUCH_ITEMS, ICONS, ICON_PAL, iconSVG, baseScale, safe, stickScale, stickCenter, itemRect,
  TOUCH_CONTROLS, touchLabel, touchEl, touchAt, touchBoxes, touchHit, editTouch, selectTouch, touchCenter, moveTouch,
  touchSize, sizeTouch, seeThrough, seeThroughTouch, toggleStick, rumble,
});
loadKeys();
loadPad();
loadTouch();
window.Input = I;
