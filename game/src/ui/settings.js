// Settings screens: the settings list, keyboard and controller remapping, the touch layout editor, the costume.
// Each screen is a member of UI (index.js spreads this table into it).
import { settings } from './settings-list.js';
import { keyboard, keyCaptureStep } from './settings-keys.js';
import { controller, padCaptureStep } from './settings-pad.js';
import { costume } from './settings-costume.js';
import { touchEditor } from './settings-touch.js';

export const SETTINGS_SCREENS = { settings, keyboard, controller, costume, touchEditor };

// The menu step while a remap capture runs (the frame's hook): true when a capture took it.
export const captureStep = (I) => keyCaptureStep(I) || padCaptureStep(I);

