// Waiting for pictures that arrive after the title: a screen holds its way on until they are in,
// and shows a small loading bar in its own box if the wait lasts.
import { now, ui } from './env.js';
import { every, stopTimer } from './nav.js';

const READY_POLL_MS = 100;
const LOADING_BAR_AFTER_MS = 400;

// ready() and progress() (0..1) are asked every poll; the bar goes into the element `host` selects.
export function whenReady(ready, progress, host, go) {
  if (ready()) return go();
  const since = now();
  const timer = every(() => {
    if (ready()) {
      stopTimer(timer);
      go();
      return;
    }
    const box = ui.querySelector(host);
    if (!box || now() - since < LOADING_BAR_AFTER_MS) return;
    let bar = box.querySelector('.cardload > div');
    if (!bar) {
      box.insertAdjacentHTML('beforeend', '<div class="cardload"><div></div></div>');
      bar = box.querySelector('.cardload > div');
    }
    bar.style.width = Math.round(Math.max(0, Math.min(1, Number(progress()) || 0)) * 100) + '%';
  }, READY_POLL_MS);
}
