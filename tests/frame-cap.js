'use strict';
// Test pages show fewer frames than the display's 60 a second. The game still steps 60 times a
// second (its loop runs as many steps as the time since the last frame asks), but a canvas changed
// 60 times a second costs these browsers' software compositing about half a core per open page,
// and the suites keep two to four pages busy at once. Cases that look at every shown frame open
// their pages at the full rate.
const TEST_FPS = 20;

// Page source, run before the page's own scripts: frame callbacks run at most `fps` times a second,
// all of those asked for meanwhile in one display frame and in the order asked (so the game's loop,
// which asks again at once, runs before a test's own callback, as without the cap).
function frameCap(fps = TEST_FPS) {
  return `(function () {
  var raf = window.requestAnimationFrame.bind(window), every = ${1000 / fps}, early = 8;
  var report = self.reportError ? function (e) { self.reportError(e); } : function (e) { setTimeout(function () { throw e; }); };
  var queue = null, next = 0, id = 0;
  function run(t) {
    var q = queue;
    queue = null;
    next = performance.now() + every;
    q.forEach(function (f) { try { f(t); } catch (e) { report(e); } });
  }
  window.requestAnimationFrame = function (f) {
    if (!queue) {
      queue = new Map();
      var wait = next - early - performance.now();
      if (wait > 0) setTimeout(function () { raf(run); }, wait); else raf(run);
    }
    queue.set(++id, f);
    return id;
  };
  window.cancelAnimationFrame = function (n) { if (queue) queue.delete(n); };
})();`;
}

module.exports = { frameCap, TEST_FPS };
