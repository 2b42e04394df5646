// The navigation record: which screen is up, its buttons, the selection and the way back.
export const nav = { btns: [], sel: 0, onAny: null, onLR: null };

// Timers of the screen on display; dropped whenever the screen is replaced.
let timers = [];
export function later(fn, ms) {
  const id = setTimeout(() => {
    timers = timers.filter((t) => t !== id);
    fn();
  }, ms);
  timers.push(id);
  return id;
}
export function every(fn, ms) {
  const id = setInterval(fn, ms);
  timers.push(id);
  return id;
}
export function stopTimer(id) {
  clearTimeout(id);
  clearInterval(id);
  timers = timers.filter((t) => t !== id);
}
export function dropTimers() {
  for (const id of timers) {
    clearTimeout(id);
    clearInterval(id);
  }
  timers = [];
}

export const isDisabled = (b) => !!b && (b.classList.contains('disabled') || b.hasAttribute('disabled'));
