'use strict';
/*
 * Browser harness: the real Linux launcher serves the built game, Debian's Chromium (driven by
 * playwright-core) plays it.
 *
 *   const { startGame } = require('./harness');
 *   const game = await startGame();           // launcher up, its page address known, Chromium started
 *   const page = await game.open();           // a fresh page on the game (own browser context)
 *   await game.waitMode(page, 'title');
 *   await game.press(page, 'KeyZ');           // physical key code, held across a step
 *   await game.get(page, 'G.mode');           // any expression in the page
 *   await game.shot(page, 'title');           // screenshot to $VOQ_SHOTS (default <repo>/build-shots)/title.png
 *   await game.close();                       // browser, launcher and fake browser ended, temp files gone
 *
 * How it runs: the launcher (env VOQ_BUILD_DIR, default <repo>/build; binary bin/VOQTheGame) starts
 * with a fake browser first on PATH (named like the first browser the launcher looks for). The
 * fake writes its arguments to a file and stays alive for a while (`browserLife` seconds, default
 * 30); after that the launcher lives on the heartbeat: a quiet page of the harness sends it the
 * whole time (`keepAlive: false` leaves it to the game pages). The
 * page address is the fake's `--app=` argument. By default launcher and Chromium share a private
 * network namespace (`unshare -n`, Chromium entered with `nsenter`), so tests never meet port
 * 47321 of a running game or another test; with `isolate: false` (or without unshare) they use
 * the machine's loopback, where a launcher of the same build already on 47321 is handed over to.
 *
 * startGame(options): isolate (default true where possible), browserLife, keepAlive, env (extra launcher env),
 *   bench (the benchmarks: Debian's full Chromium, every page showing all 60 frames a second; tests
 *   get the headless shell and fewer frames, see ../frame-cap.js), shell (with bench: the headless
 *   shell at the full rate, for a page in a window without the browser's own bars, as the launcher's
 *   app window is); headless flags are fixed (see DESIGN.md). Returns the game object:
 *   url                      page address given to the browser window
 *   launcher                 the launcher's child process; browserArgs: the fake's arguments
 *   browser                  the playwright Browser
 *   open({ viewport, storage, init, hasTouch, waitTitle, routes, fullRate, stages })   new context + page on url;
 *                            storage: {key: text} put in local storage before any script;
 *                            stages: ids of the stages the page loads after its title (default none:
 *                            a stage loads when its card asks, as for a player who gets there first;
 *                            'all': every one, as a player's page does)
 *                            init: a function or source run before the page's scripts;
 *                            waitTitle: wait for mode "title" (default false)
 *                            routes: [[pattern, handler]] for the context's requests (playwright route)
 *                            fullRate: all 60 frames a second shown (a case that looks at every frame)
 *   shared(o)                one page for the tests of a file that can share it: opened (with open's
 *                            options, waitTitle by default) at the first call, the same page after that
 *   toTitle(page)            back on the title with the loop running (a case on a shared page starts there)
 *   closePages()             close every page open() made but the shared one (after each case)
 *   waitMode(page, mode, ms) wait until G.mode is mode (for "title": and the pictures of the stages it loads after it are in)
 *   press(page, code, holdMs = 50) / down(page, code) / up(page, code)   (press holds until two steps ran)
 *   key(page, code)          a key held until a step has seen it, then released until a step has seen that
 *   fitted(page)             wait until the game box fits the window (after setViewportSize)
 *   drawn(page)              wait until the game has drawn since the call (two display frames)
 *   heldPlay(page, seed)     wait until a stage plays, then hold its loop (G.speed 0) and, given a seed
 *                            (a page source such as seededRandom's), seed the random source there: the
 *                            card and the first frames take as many steps as the machine's speed gives
 *                            them, so a fight meant to repeat is seeded after them
 *   stepTo(page, cond, n = 600, about)   with the loop held (G.speed 0): run game steps until cond (a
 *                            function's source, run in the page) holds; fails after n steps, saying the
 *                            mode and what `about` (a function's source) gives
 *   settled(page)            wait until the page's finite animations (screen entrances) have finished
 *   get(page, expr)          value of an expression (JSON-able)
 *   shot(page, name)         PNG screenshot, returns its path
 *   messages(page)           console messages [{type, text}] and page errors {type: 'pageerror'}
 *   close()
 *
 * Waits: every wait is for a state, and its limit (LIMIT, default 60 s; env VOQ_WAIT_LIMIT in ms)
 * only stops a test that is stuck, however busy the machine. Pages take it as their default timeout;
 * TEST_LIMIT is the like limit for a whole case.
 */
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { frameCap } = require('../frame-cap');

const REPO = path.resolve(__dirname, '..', '..');
const BUILD = process.env.VOQ_BUILD_DIR ? path.resolve(process.env.VOQ_BUILD_DIR) : path.join(REPO, 'build');
const LAUNCHER = path.join(BUILD, 'bin', 'VOQTheGame');
// Tests play in Chromium's headless shell: the same engine without the browser's own windows, whose
// every new context also started an address-bar popup page (a renderer process and over a second
// of CPU). The benchmarks use the full browser, as the launcher's app window is one; the boot
// benchmark uses the shell, as the app window has no address bar and so no such popup.
const TEST_CHROMIUM = '/usr/bin/chromium-headless-shell';
const CHROMIUM = '/usr/bin/chromium';
const FAKE_NAME = 'microsoft-edge';
// Unhinted text in both (the shell hints fully by default), so text is as wide in the one as in the other.
const HEADLESS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--font-render-hinting=none'];

// The game's own size, so the canvas is shown one to one: scaled up, this browser's software
// compositing redraws the whole enlarged picture every frame (0.3 of a core more per open page);
// the fit and the layouts at other sizes have their own cases.
const DEFAULT_VIEWPORT = { width: 960, height: 540 };

const LIMIT = Number(process.env.VOQ_WAIT_LIMIT) || 60000;
// The same for a whole case: long enough for the slowest on a machine whose cores are all taken.
const TEST_LIMIT = 10 * 60000;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function canIsolate() {
  const r = spawnSync('unshare', ['-n', 'sh', '-c', 'ip link set lo up'], { stdio: 'ignore' });
  return r.status === 0;
}

// Page source that makes Math.random a seeded source (mulberry32), so a page's run repeats exactly:
// an `init` for open(), or evaluated in a page.
function seededRandom(seed) {
  return `(() => { let a = ${seed >>> 0}; Math.random = () => { a = (a + 0x6d2b79f5) >>> 0; let t = a;` +
    ' t = Math.imul(t ^ (t >>> 15), t | 1); t ^= t + Math.imul(t ^ (t >>> 7), t | 61);' +
    ' return ((t ^ (t >>> 14)) >>> 0) / 4294967296; }; })();';
}

// The browser a game runs in: the tests' shell, or the benchmarks' full browser (the shell when asked).
const browserFor = (bench, shell) => (bench && !shell ? CHROMIUM : TEST_CHROMIUM);

// Why the browser cases cannot run here ('' when they can); bench: the benchmarks' browser instead.
function available(bench = false, shell = false) {
  const browser = browserFor(bench, shell);
  if (!fs.existsSync(LAUNCHER)) return `no launcher at ${LAUNCHER}`;
  if (!fs.existsSync(browser)) return 'no ' + browser;
  try { require.resolve('playwright-core'); } catch (e) { return 'playwright-core not installed'; }
  return '';
}

async function waitFor(fn, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(50);
  }
}

async function startGame(opts = {}) {
  const why = available(opts.bench, opts.shell);
  if (why) throw new Error(why);
  const { chromium } = require('playwright-core');
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-browser-'));
  const bin = path.join(tmp, 'bin');
  fs.mkdirSync(bin);
  for (const d of ['data', 'home', 'profile']) fs.mkdirSync(path.join(tmp, d));
  const argsFile = path.join(tmp, 'browser-args'), pidFile = path.join(tmp, 'browser-pid');
  const life = opts.browserLife === undefined ? 30 : opts.browserLife;
  fs.writeFileSync(path.join(bin, FAKE_NAME),
    `#!/bin/sh\necho $$ > '${pidFile}'\nprintf '%s\\n' "$@" > '${argsFile}.part'\nmv '${argsFile}.part' '${argsFile}'\nexec sleep ${life}\n`, { mode: 0o755 });

  const isolate = opts.isolate !== false && canIsolate();
  const env = { ...process.env, PATH: bin + ':' + process.env.PATH, XDG_DATA_HOME: path.join(tmp, 'data'), HOME: path.join(tmp, 'home'), ...(opts.env || {}) };
  const launcher = isolate
    ? spawn('unshare', ['-n', '--', 'sh', '-c', 'ip link set lo up && exec "$0"', LAUNCHER], { env, stdio: ['ignore', 'ignore', 'pipe'] })
    : spawn(LAUNCHER, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let launcherErr = '';
  launcher.stderr.on('data', (d) => { launcherErr += d; });
  let launcherExited = false;
  launcher.on('exit', () => { launcherExited = true; });

  const game = { tmp, launcher, isolate, pages: new Map() };
  const cleanup = [];
  game.close = async () => {
    for (const fn of cleanup.reverse()) { try { await fn(); } catch (e) { /* already gone */ } }
    fs.rmSync(tmp, { recursive: true, force: true });
  };
  cleanup.push(() => {
    if (fs.existsSync(pidFile)) { try { process.kill(Number(fs.readFileSync(pidFile, 'utf8')), 'SIGTERM'); } catch (e) { /* ended */ } }
  });
  cleanup.push(async () => {
    if (!launcherExited) {
      launcher.kill('SIGTERM');
      await Promise.race([new Promise((r) => launcher.once('exit', r)), sleep(2000)]);
      if (!launcherExited) launcher.kill('SIGKILL');
    }
  });

  try {
    await waitFor(() => fs.existsSync(argsFile) || (launcherExited && !isolate && 'handed'), LIMIT, 'the launcher to open its window');
    game.browserArgs = fs.existsSync(argsFile) ? fs.readFileSync(argsFile, 'utf8').split('\n').filter(Boolean) : [];
    const app = game.browserArgs.find((a) => a.startsWith('--app='));
    if (!app) throw new Error('the launcher opened no app window: ' + JSON.stringify(game.browserArgs) + ' ' + launcherErr);
    game.url = app.slice('--app='.length);

    const browser = browserFor(opts.bench, opts.shell);
    let exe = browser;
    if (isolate) {
      exe = path.join(bin, 'chromium-in-ns');
      fs.writeFileSync(exe, `#!/bin/sh\nexec nsenter --net=/proc/${launcher.pid}/ns/net ${browser} "$@"\n`, { mode: 0o755 });
    }
    game.browser = await chromium.launch({ executablePath: exe, args: HEADLESS, headless: true });
    cleanup.push(() => game.browser.close());
    if (opts.keepAlive !== false) {
      // a quiet page that sends the heartbeat, so the launcher outlives gaps between game pages
      const keeper = await (await game.browser.newContext()).newPage();
      await keeper.goto(game.url + 'manifest.webmanifest');
      await keeper.evaluate(() => {
        const ping = () => fetch('/__ping', { cache: 'no-store' }).catch(() => {});
        ping();
        setInterval(ping, 2000);
      });
    }
  } catch (e) {
    await game.close();
    throw e;
  }

  game.open = async (o = {}) => {
    const context = await game.browser.newContext({ viewport: o.viewport || DEFAULT_VIEWPORT, hasTouch: !!o.hasTouch, isMobile: !!o.isMobile });
    context.setDefaultTimeout(LIMIT);
    if (o.storage) {
      await context.addInitScript((items) => {
        if (sessionStorage.getItem('__voq_seeded')) return;
        for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
        sessionStorage.setItem('__voq_seeded', '1');
      }, o.storage);
    }
    if (!o.fullRate && !opts.bench) await context.addInitScript(frameCap());
    // building every stage's frames costs a page about a core-second
    if (o.stages !== 'all') await context.addInitScript((ids) => { window.VOQ_LOAD_STAGES = ids; }, o.stages || []);
    if (o.init) await context.addInitScript(o.init);
    for (const [pattern, handler] of o.routes || []) await context.route(pattern, handler);
    const page = await context.newPage();
    const msgs = [];
    page.on('console', (m) => msgs.push({ type: m.type(), text: m.text() }));
    page.on('pageerror', (e) => msgs.push({ type: 'pageerror', text: String(e && e.message) }));
    game.pages.set(page, msgs);
    await page.goto(game.url, { waitUntil: 'commit' });
    if (o.waitTitle) await game.waitMode(page, 'title');
    return page;
  };
  let shared = null;
  game.shared = (o = {}) => {
    if (!shared) shared = game.open({ waitTitle: true, ...o });
    return shared;
  };
  // Every open game page draws whether a case looks at it or not (a third of a core here, at the
  // capped frame rate), so a case's own pages close when it ends: files that open pages per case call this
  // after each case. The shared page stays.
  game.closePages = async () => {
    const keep = shared && (await shared.catch(() => null));
    for (const page of [...game.pages.keys()]) {
      if (page === keep) continue;
      game.pages.delete(page);
      await page.context().close().catch(() => { /* already gone */ });
    }
  };
  // Back on the title with the loop running, through the page's own functions: where a case on a
  // shared page starts.
  game.toTitle = (page) => page.evaluate(() => {
    window.G.speed = 1;
    window.UI.title();
  });
  game.messages = (page) => game.pages.get(page) || [];
  // The title also waits for the stages the page loads after it: a test that starts one of them
  // from the title means the stage as a player meets it after its card.
  game.waitMode = async (page, mode, ms = LIMIT) => {
    await page.waitForFunction((m) => window.G && window.G.mode === m && (m !== 'title' || !window.GAME ||
      (typeof GAME.loadedAfterTitle === 'function' ? GAME.loadedAfterTitle()
        : typeof GAME.allStagesReady !== 'function' || GAME.allStagesReady())), mode, { timeout: ms, polling: 20 });
  };
  game.get = (page, expr) => page.evaluate((e) => {
     
    const v = (0, eval)(e);
    return v === undefined ? undefined : JSON.parse(JSON.stringify(v));
  }, expr);
  // Until the game box fits the page's window (after a resize: the fit runs on the resize event).
  game.fitted = (page) => page.waitForFunction(() => {
    const s = Math.min(window.innerWidth / 960, window.innerHeight / 540);
    const st = document.getElementById('stage').style;
    return st.width === Math.floor(960 * s) + 'px' && st.height === Math.floor(540 * s) + 'px';
  }, null, { polling: 20 });
  game.down = (page, code) => page.keyboard.down(code);
  game.up = (page, code) => page.keyboard.up(code);
  // A key held until the game has stepped twice (so one whole step saw it down), at least holdMs.
  game.press = async (page, code, holdMs = 50) => {
    const t0 = await page.evaluate(() => (window.G ? window.G.t : null));
    await page.keyboard.down(code);
    await sleep(holdMs);
    if (t0 != null) await page.waitForFunction((t) => window.G.t >= t + 2, t0, { polling: 10, timeout: LIMIT });
    await page.keyboard.up(code);
  };
  // Steps are told apart by Input.frame, read after the key event (which the page handles first).
  const stepSeen = async (page) => {
    const f = await game.get(page, 'Input.frame');
    await page.waitForFunction((n) => window.Input.frame >= n, f + 1, { polling: 10 });
  };
  game.key = async (page, code) => {
    await page.keyboard.down(code);
    await stepSeen(page);
    await page.keyboard.up(code);
    await stepSeen(page);
  };
  // Until the game has drawn again after the last change: two display frames (the game's own frame
  // callback runs first in each), also while its clock is stopped.
  game.drawn = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
  game.heldPlay = async (page, seed) => {
    await game.waitMode(page, 'play');
    await page.evaluate(() => { window.G.speed = 0; });
    if (seed) await page.evaluate(seed);
  };
  game.stepTo = async (page, cond, n = 600, about = '() => null') => {
    const missed = await page.evaluate(([src, max, aboutSrc]) => {
      const holds = (0, eval)('(' + src + ')');
      for (let i = 0; i < max; i++) {
        if (holds()) return null;
        window.GAME.dbg.step();
      }
      return { mode: window.G.mode, about: (0, eval)('(' + aboutSrc + ')')() };
    }, [cond, n, about]);
    if (missed) throw new Error(`${cond} within ${n} steps; instead ${JSON.stringify(missed)}`);
  };
  // Until every finite page animation (screen entrances, card pops) has finished.
  game.settled = (page) => page.waitForFunction(() => document.getAnimations().every((a) => {
    const t = a.effect && a.effect.getComputedTiming();
    return a.playState !== 'running' || !t || t.iterations === Infinity;
  }), null, { polling: 20, timeout: LIMIT });
  game.shot = async (page, name) => {
    const dir = process.env.VOQ_SHOTS || path.join(REPO, 'build-shots');
    fs.mkdirSync(dir, { recursive: true });
    const file = path.join(dir, name + '.png');
    await page.screenshot({ path: file });
    return file;
  };
  return game;
}

module.exports = { startGame, available, seededRandom, waitFor, LIMIT, TEST_LIMIT, REPO, BUILD, LAUNCHER, TEST_CHROMIUM, HEADLESS, DEFAULT_VIEWPORT };
