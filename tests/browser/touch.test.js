'use strict';
// Touch controls in Chromium with touch emulation: real multi-finger touches through the DevTools
// protocol drive a fight (walk, run by stick, combo, jump, blade, special) and the endless run's
// halves (jump, held higher; duck); screenshots of a phone, a tablet and the rotate notice.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, LIMIT, TEST_LIMIT } = require('./harness');

// Runs before the page's scripts: records the player and the runner after every step. With
// __safe set, the fighter cannot be hurt and the run has nothing in its way, so input alone decides.
function probe() {
  const w = window;
  w.__steps = [];
  w.__safe = false;
  Object.defineProperty(w, 'Input', {
    configurable: true,
    set(I) {
      const update = I.update;
      I.update = function () {
        update.apply(this, arguments);
        const p = w.WD && w.WD.player, R = w.RUN && w.RUN.R;
        if (w.__safe && p) p.invul = 600;
        if (w.__safe && R) { R.p.inv = 600; R.things.length = 0; }
        w.__steps.push({
          f: I.frame,
          held: I.ACTIONS.filter(I.held),
          pressed: I.ACTIONS.filter(I.pressed),
          st: p ? p.state : '', x: p ? p.x : 0, z: p ? p.z : 0, atk: p && p.state === 'attack' ? p.atkName : '',
          blades: p ? p.blades : 0,
          run: R ? { st: R.p.state, z: R.p.z, go: R.go } : null,
        });
        if (w.__steps.length > 4000) w.__steps.splice(0, 2000);
      };
      Object.defineProperty(w, 'Input', { value: I, writable: true, configurable: true, enumerable: true });
    },
  });
}

const why = available() || false;
let game = null;
test.before(async () => { if (!why) game = await startGame({ browserLife: 120 }); });
test.afterEach(async () => { if (game) await game.closePages(); });
test.after(async () => { if (game) await game.close(); });

const pageErrors = (page) => game.messages(page).filter((m) => m.type === 'pageerror' || (m.type === 'error' && !/Failed to load resource/.test(m.text)));

// Fingers on the touch screen: CDP touch events carry every finger still down.
async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  const down = new Map();
  const send = (type, pts) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: pts });
  const all = () => [...down.entries()].map(([id, p]) => ({ id, x: p.x, y: p.y }));
  return {
    start: (id, x, y) => { down.set(id, { x, y }); return send('touchStart', all()); },
    move: (id, x, y) => { down.set(id, { x, y }); return send('touchMove', all()); },
    end: (id) => { const p = down.get(id); down.delete(id); return send('touchEnd', [{ id, x: p.x, y: p.y }]); },
    cancel: () => { down.clear(); return send('touchCancel', []); },
    // a tap is down and up between two steps: the loop is held meanwhile, since a busy machine can run
    // steps between the two events, and a button held over steps is a hold, not a tap
    tap: async (id, x, y) => {
      const speed = await page.evaluate(() => { const s = window.G.speed; window.G.speed = 0; return s; });
      down.set(id, { x, y });
      await send('touchStart', all());
      down.delete(id);
      await send('touchEnd', [{ id, x, y }]);
      await page.evaluate((s) => { window.G.speed = s; }, speed);
    },
  };
}

// the centre of an element of the touch layer, in page pixels
const centre = (page, sel) => page.evaluate((s) => {
  const r = document.querySelector('#touch ' + s).getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height / 2, w: r.width };
}, sel);
const frameNow = (page) => game.get(page, 'Input.frame');
// waits for a step after frame f that passes `test` (source of a function of one step record). The
// page notes its steps; they are read from here, as the page's policy refuses code made from text in
// the page's own timers (a polled waitForFunction), not in an evaluation of the test's.
const until = async (page, f, test, timeout = LIMIT) => {
  const end = Date.now() + timeout;
  for (;;) {
    const hit = await page.evaluate(([from, src]) => {
      const t = (0, eval)(src);
      return window.__steps.some((s) => s.f > from && t(s));
    }, [f, test]);
    if (hit) return;
    if (Date.now() > end) {
      // the last steps that held or pressed anything, for the failure's message
      const at = await page.evaluate((from) => ({ mode: window.G.mode, steps: window.__steps.filter((s) => s.f > from && (s.pressed.length || s.held.length)).slice(-6) }), f);
      throw new Error(`no step after ${f} with ${test}; ${JSON.stringify(at)}`);
    }
    await new Promise((r) => setTimeout(r, 10));
  }
};
const stepsAfter = (page, f) => game.get(page, `__steps.filter((s) => s.f > ${f})`);

// The phone: one page for the fight and the run.
const PHONE = { width: 844, height: 390 };
// its cases play the first stage and the run, which passes every place
const phone = () => game.shared({ viewport: PHONE, hasTouch: true, init: probe, stages: 'all' });

// Steps with the loop held (G.speed 0); a failure says what the last step saw.
const stepTo = (page, cond) => game.stepTo(page, cond, 600, '() => window.__steps[window.__steps.length - 1]');

async function fightOn(viewport, storage) {
  const page = viewport === PHONE ? await phone() : await game.open({ viewport, storage, hasTouch: true, init: probe, waitTitle: true });
  await page.evaluate(() => window.GAME.newGame(0));
  await game.waitMode(page, 'play');
  await page.waitForFunction(() => document.getElementById('touch').classList.contains('on') && window.WD.stageT > 40);
  return page;
}

test('a fight by touch: skip the intro, walk, run by stick, combo, jump, blade and special', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await fightOn(PHONE);
  const t = await fingers(page);
  assert.equal(await game.get(page, 'document.body.classList.contains("touchdev")'), true);

  // a tap on the attack button skips the bed intro
  const hit = await centre(page, '.tb[data-b="attack"]');
  assert.ok(Math.abs(hit.w - 92 * 390 / 400) < 0.5, `attack button ${hit.w} px across`);
  await t.tap(1, hit.x, hit.y);
  await page.waitForFunction(() => window.WD.player.state !== 'intro');
  await page.evaluate(() => { window.__safe = true; });
  await page.waitForFunction(() => window.WD.player.state === 'idle');

  // a small push walks; the floating ring shows where the thumb landed
  let f = await frameNow(page);
  const x0 = await game.get(page, 'WD.player.x');
  await t.start(2, 150, 280);
  await t.move(2, 175, 280);
  await until(page, f, "(s) => s.st === 'walk' && s.held.includes('right')");
  const ring = await centre(page, '.stick');
  assert.ok(Math.abs(ring.x - 150) < 1 && Math.abs(ring.y - 280) < 1, 'the ring stands where the thumb landed');
  // all the way: a run
  await t.move(2, 260, 280);
  await until(page, f, "(s) => s.st === 'run'");
  assert.equal(await game.get(page, 'document.querySelector("#touch .stick").classList.contains("fast")'), true);
  // a second finger holds the blade button for the screenshot
  const blade = await centre(page, '.tb[data-b="blade"]');
  await page.evaluate(() => { window.WD.player.blades = 0; });
  await t.start(3, blade.x, blade.y);
  await until(page, await frameNow(page), "(s) => s.held.includes('blade')");
  await game.shot(page, 'touch-fight-844x390');
  await t.end(3);
  await t.end(2);
  await until(page, await frameNow(page), "(s) => s.st === 'idle' && !s.held.includes('right')");
  assert.equal(await game.get(page, 'document.querySelector("#touch .stick").classList.contains("show")'), false, 'the floating ring is gone');
  assert.ok((await game.get(page, 'WD.player.x')) > x0 + 40, 'the fighter moved right');

  // the combo: each tap after the last attack ends chains the next attack (the loop held and stepped
  // here: the chain's window counts steps, which a busy machine must not let run out between taps)
  await page.evaluate(() => { window.G.speed = 0; });
  f = await frameNow(page);
  for (let i = 0; i < 3; i++) {
    await t.tap(1, hit.x, hit.y);
    await stepTo(page, "() => WD.player.state === 'attack'");
    await stepTo(page, "() => WD.player.state !== 'attack'");
  }
  await page.evaluate(() => { window.G.speed = 1; });
  const atks = [...new Set((await stepsAfter(page, f)).map((s) => s.atk).filter(Boolean))];
  assert.deepEqual(atks, ['zap', 'burst', 'sword']);

  // jump
  const jump = await centre(page, '.tb[data-b="jump"]');
  f = await frameNow(page);
  await t.tap(4, jump.x, jump.y);
  await until(page, f, "(s) => s.st === 'jump' && s.z > 50");
  await page.waitForFunction(() => window.WD.player.state === 'idle');

  // a blade, then the special once it is charged: each tapped with the loop held and stepped from a
  // step the fighter can act on (a hit's freeze drops a press made during it, and blades grow back
  // with the steps a busy machine runs between two calls)
  const ready = "() => WD.player.state === 'idle' && !(G.hitstop > 0)";
  await page.evaluate(() => { window.G.speed = 0; });
  await stepTo(page, ready);
  await page.evaluate(() => { Object.assign(window.WD.player, { blades: 3, bladeT: 0 }); });
  await t.tap(5, blade.x, blade.y);
  await stepTo(page, "() => WD.player.state === 'throw'");
  assert.equal(await game.get(page, 'WD.player.blades'), 2);
  await stepTo(page, ready);
  await page.evaluate(() => { window.WD.player.sp = 100; });
  const sp = await centre(page, '.tb[data-b="special"]');
  await t.tap(6, sp.x, sp.y);
  await stepTo(page, "() => WD.player.state === 'special'");
  await page.evaluate(() => { window.G.speed = 1; });

  // a touch the browser cancels lets go of what it held
  await page.waitForFunction(() => window.WD.player.state === 'idle');
  f = await frameNow(page);
  await t.start(7, hit.x, hit.y);
  await t.move(7, hit.x - 200, hit.y - 100);
  await until(page, f, "(s) => s.held.includes('attack')");
  await t.cancel();
  await until(page, await frameNow(page), "(s) => !s.held.includes('attack')");
  assert.equal(await game.get(page, 'document.querySelectorAll("#touch .on").length'), 0);

  // every tap was exactly one press
  const presses = (await stepsAfter(page, 0)).flatMap((s) => s.pressed).filter((a) => a === 'jump' || a === 'special');
  assert.deepEqual(presses, ['jump', 'special']);
  assert.deepEqual(pageErrors(page), []);
});

test('the endless run by touch: the right half jumps, higher while held; the left half ducks', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await phone();
  const t = await fingers(page);
  await page.evaluate(() => { window.__safe = true; window.RUN.start(); });
  await game.waitMode(page, 'run');
  await page.waitForFunction(() => document.getElementById('touch').className.split(' ').filter((c) => ['on', 'run', 'wait'].includes(c)).length === 3);
  await page.waitForFunction(() => window.RUN.R.startT > 12);
  await game.shot(page, 'touch-run-wait-844x390');

  // the first touch on the right half starts the run (and jumps)
  let f = await frameNow(page);
  await t.tap(1, 700, 200);
  await until(page, f, '(s) => s.run && s.run.go');
  await page.waitForFunction(() => window.RUN.R.p.state === 'run' && window.RUN.R.p.z === 0);

  // a tap and a held touch: the held one rises higher (the loop held and stepped here, so a tap
  // lasts no steps however slowly the touches arrive)
  await page.evaluate(() => { window.G.speed = 0; });
  const jumpTop = async (hold) => {
    const g = await frameNow(page);
    if (hold) await t.start(2, 650, 150);
    else await t.tap(2, 650, 150);
    await stepTo(page, "() => RUN.R.p.state === 'jump' && RUN.R.p.z > 0");
    await stepTo(page, "() => RUN.R.p.state === 'run' && RUN.R.p.z === 0");
    if (hold) await t.end(2);
    return Math.max(...(await stepsAfter(page, g)).map((s) => s.run.z));
  };
  const tapTop = await jumpTop(false);
  const heldTop = await jumpTop(true);
  await page.evaluate(() => { window.G.speed = 1; });
  assert.ok(heldTop > tapTop + 20, `held ${heldTop} higher than a tap ${tapTop}`);

  // the left half ducks while touched
  f = await frameNow(page);
  await t.start(3, 150, 250);
  await until(page, f, "(s) => s.run.st === 'duck' && s.held.includes('crouch')");
  await game.shot(page, 'touch-run-duck-844x390');
  await t.end(3);
  await until(page, await frameNow(page), "(s) => s.run.st === 'run' && !s.held.includes('crouch')");
  // ducking from the first step that saw the touch to the last
  const steps = (await stepsAfter(page, f)).filter((s) => s.held.includes('crouch'));
  assert.ok(steps.length > 2 && steps.slice(1).every((s) => s.run.st === 'duck'), 'ducks while touched');
  assert.equal(await game.get(page, 'document.querySelector(\'#touch .rz[data-r="crouch"]\').classList.contains("on")'), false);
  assert.deepEqual(pageErrors(page), []);
});

test('a tablet shows the controls at the largest scale; a portrait phone only the rotate notice', { skip: why, timeout: TEST_LIMIT }, async () => {
  // a fixed stick moved out of the stick zone still takes touches
  const page = await fightOn({ width: 1280, height: 800 }, { voq_touch: '{"v":1,"stick":"fixed","items":{"stick":{"x":0.6,"y":0.4}}}' });
  const hit = await centre(page, '.tb[data-b="attack"]');
  assert.ok(Math.abs(hit.w - 115) < 0.5, `attack ${hit.w} px across at scale 1.25`);
  assert.ok(Math.abs(1280 - hit.x - 72 * 1.25) < 0.5);
  const pause = await centre(page, '.tb.pause');
  assert.ok(pause.y < 60 && pause.x > 1280 - 100, 'pause at the top right');
  const ring = await centre(page, '.stick');
  assert.ok(Math.abs(ring.x - 768) < 0.5 && Math.abs(ring.y - 320) < 0.5 && Math.abs(ring.w - 150) < 0.5, 'the fixed ring at its place');
  const t = await fingers(page);
  const f = await frameNow(page);
  await t.start(1, ring.x - 40, ring.y);
  await until(page, f, "(s) => s.held.includes('left')");
  await game.shot(page, 'touch-fight-1280x800');
  await t.end(1);
  await until(page, await frameNow(page), "(s) => !s.held.includes('left')");
  assert.equal(await game.get(page, 'document.querySelector("#touch .stick").classList.contains("show")'), true, 'a fixed ring stays');

  const tall = await game.open({ viewport: { width: 390, height: 844 }, hasTouch: true, waitTitle: true });
  assert.equal(await game.get(tall, 'getComputedStyle(document.getElementById("rotate")).display'), 'flex');
  await game.shot(tall, 'touch-rotate-390x844');
});
