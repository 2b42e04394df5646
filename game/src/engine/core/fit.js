// Screen fit and the glow around the game; pausing when the page is hidden.
import { call } from '../../shared/services.js';
import { $, H, W, cv } from './frame.js';
import { G, WD } from './state.js';

export const GLOW_EVERY = 4;        // frames between glow redraws
const GLOW_ROOM = 16;        // px of black border before the glow is worth it
const FIT_POLL_MS = 500;
const TURN_REFITS = [120, 400, 900];
const FULLSCREEN_REFIT = 250;
const LOW_BOX = 520;          // px high: the main menu turns into two columns
const VERY_LOW_BOX = 340;     // px high: flatter buttons
const LEAST_FIT = 0.05;       // the game is never drawn smaller than this share of its size
// The glow's look. A style filter over the glow repaints on every game frame where the browser
// draws without a GPU (about 10 frames/s here); when the page's style leaves the glow unfiltered,
// the same look is drawn into the small canvas instead.
const GLOW_BLUR_PX = 22;     // in page pixels
const GLOW_TONE = 'brightness(0.78) saturate(1.45)';

export const AMB = {
  cv: $('amb'),
  on: false,
  n: 0,
  filter: 'none',
  draw() {
    const a = AMB.cv && AMB.cv.getContext('2d');
    if (!a) return;
    a.imageSmoothingEnabled = true;
    a.imageSmoothingQuality = 'medium';
    a.filter = AMB.filter;
    a.clearRect(0, 0, AMB.cv.width, AMB.cv.height);
    a.drawImage(cv, 0, 0, W, H, 0, 0, AMB.cv.width, AMB.cv.height);
  },
  // the filter to draw with: none while the page's style filters the glow itself
  look() {
    const css = AMB.cv ? getComputedStyle(AMB.cv).filter : 'none';
    const shown = AMB.cv ? AMB.cv.getBoundingClientRect().width : 0;
    if ((css && css !== 'none') || !shown) {
      AMB.filter = 'none';
      return;
    }
    const blur = (GLOW_BLUR_PX * AMB.cv.width) / shown;
    AMB.filter = 'blur(' + blur.toFixed(2) + 'px) ' + GLOW_TONE;
  },
};
let fitKey = '';

function fitNumbers() {
  const wrap = $('wrap');
  let w = wrap ? wrap.clientWidth : 0;
  let h = wrap ? wrap.clientHeight : 0;
  if (!w) w = window.innerWidth;
  if (!h) h = window.innerHeight;
  let pad = [0, 0, 0, 0];
  if (wrap) {
    const cs = getComputedStyle(wrap);
    pad = [cs.paddingLeft, cs.paddingRight, cs.paddingTop, cs.paddingBottom].map((v) => parseFloat(v) || 0);
  }
  return [w, h].concat(pad);
}

function isTouchDevice() {
  return document.body.classList.contains('touchdev') || 'ontouchstart' in window || navigator.maxTouchPoints > 0;
}

// Menus are sized against the game box, not the window: in a tall window the box is much lower
// than the window's short side, and menus sized from the window would cover the game.
function sizeMenus(boxH) {
  document.documentElement.style.setProperty('--gv', boxH / 100 + 'px');
  document.body.classList.toggle('low', boxH <= LOW_BOX);
  document.body.classList.toggle('vlow', boxH <= VERY_LOW_BOX);
}

export function fit() {
  const nums = fitNumbers();
  fitKey = nums.join(',');
  const [w, h, l, r, t, b] = nums;
  const aw = w - l - r, ah = h - t - b;
  const s = Math.max(LEAST_FIT, Math.min(aw / W, ah / H));
  const st = $('stage');
  const boxH = Math.floor(H * s);
  if (st) {
    st.style.width = Math.floor(W * s) + 'px';
    st.style.height = boxH + 'px';
  }
  sizeMenus(boxH);
  const room = (aw - W * s > GLOW_ROOM || ah - H * s > GLOW_ROOM) && !isTouchDevice();
  if (room) AMB.look();
  if (room !== AMB.on) {
    AMB.on = room;
    if (AMB.cv) AMB.cv.classList.toggle('on', room);
    if (room) AMB.draw();
  }
}

function refit() {
  fit();
  call('Input', 'layoutTouch');
}

function refitLater(delays) {
  refit();
  for (const d of delays) setTimeout(refit, d);
}

export function watchScreen() {
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', refit);
  window.addEventListener('orientationchange', () => refitLater(TURN_REFITS));
  for (const ev of ['fullscreenchange', 'webkitfullscreenchange']) {
    document.addEventListener(ev, () => refitLater([FULLSCREEN_REFIT]));
  }
  // some phones report a turn late or never
  setInterval(() => {
    if (fitNumbers().join(',') !== fitKey) refit();
  }, FIT_POLL_MS);
}

// ---- hiding and showing the page ----
export function onVisibility() {
  if (document.hidden) {
    call('SND', 'pauseMusic');
    if (G.mode === 'play' && WD.clearT < 0) call('UI', 'pause');
    else if (G.mode === 'run') call('UI', 'runPause');
  } else if (G.mode !== 'paused' && G.mode !== 'runmenu') {
    call('SND', 'resumeMusic');
  }
}
