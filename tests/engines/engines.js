'use strict';
/*
 * The browser engines of the cross-engine suite, behind one small interface, each driven by a
 * WebDriver client from npm:
 *   firefox   Debian's firefox-esr, headless, over WebDriver BiDi (puppeteer-core)
 *   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver (selenium-webdriver), in an Xvfb display
 *   chromium  Debian's chromium (playwright-core): the reference the others are compared with
 *
 *   const web = await serveWeb();                    // a copy of build/web on a static server
 *   const b = await launch('webkit', { userAgent }); // the browser; one page of VIEW's size
 *   await b.goto(web.url); await b.waitFor('G.mode === "title"');
 *   await b.key('KeyZ');                             // physical key code: held until a step saw it
 *   await b.get('WD.player.x');                      // any expression in the page (JSON-able)
 *   await b.errors();                                // script errors so far (recorder + engine)
 *   await b.forget();                                // ... and forgets them
 *   await b.shot('webkit-title');                    // PNG under build-shots/engines/
 *   await b.close(); await web.stop();
 */
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { serve } = require('./server');
const { frameCap } = require('../frame-cap');

const REPO = path.resolve(__dirname, '..', '..');
const BUILD = process.env.VOQ_BUILD_DIR ? path.resolve(process.env.VOQ_BUILD_DIR) : path.join(REPO, 'build');
const WEB = path.join(BUILD, 'web');
const SHOTS = path.join(process.env.VOQ_SHOTS || path.join(REPO, 'build-shots'), 'engines');
const FIREFOX = '/usr/bin/firefox-esr';
const CHROMIUM = '/usr/bin/chromium';
const WEBDRIVER = '/usr/bin/WebKitWebDriver';
const MINIBROWSER = ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/libexec/webkit2gtk-4.1/MiniBrowser']
  .find((p) => fs.existsSync(p)) || '';
// The game's own size, so the canvas is shown one to one: scaled up, these engines' software
// drawing redraws the whole enlarged picture every frame.
const VIEW = { width: 960, height: 540 };
const LONG = 30000;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// First in the page's head: every uncaught error, refused promise, console error, file that
// failed to load and anything the page's policy refused, so each engine reports them the same way.
const RECORDER = '(function () { var e = window.__voqErrors = [];' +
  ' addEventListener("error", function (ev) { var t = ev.target;' +
  '  if (t && t !== window) e.push("failed to load " + (t.currentSrc || t.src || t.href || t.tagName));' +
  '  else e.push("error: " + ev.message + " at " + ev.filename + ":" + ev.lineno); }, true);' +
  ' addEventListener("unhandledrejection", function (ev) { var r = ev.reason; e.push("unhandled rejection: " + (r && r.message || r)); });' +
  ' document.addEventListener("securitypolicyviolation", function (ev) { e.push("refused by the policy: " + ev.violatedDirective + " " + (ev.blockedURI || "inline") + " at " + ev.sourceFile + ":" + ev.lineNumber); });' +
  ' var ce = console.error; console.error = function () { e.push("console.error: " + [].map.call(arguments, String).join(" ")); return ce.apply(console, arguments); };' +
  '})();';

// WebDriver key values of the physical keys the game uses (a US layout in every engine)
const NAMED = {
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Enter: '\uE006',
  Escape: '\uE00C', Space: ' ', ShiftLeft: '\uE008', Backspace: '\uE003',
};
function keyValue(code) {
  if (NAMED[code]) return NAMED[code];
  if (/^Key[A-Z]$/.test(code)) return code.slice(3).toLowerCase();
  if (/^Digit[0-9]$/.test(code)) return code.slice(5);
  throw new Error('no key value for ' + code);
}

function missing(engine) {
  if (!fs.existsSync(path.join(WEB, 'sw.js'))) return 'no web build at ' + WEB;
  const need = { firefox: [FIREFOX, 'puppeteer-core'], chromium: [CHROMIUM, 'playwright-core'], webkit: [WEBDRIVER, 'selenium-webdriver'] }[engine];
  if (!need) return 'unknown engine ' + engine;
  if (!fs.existsSync(need[0])) return 'no ' + need[0];
  if (engine === 'webkit' && !MINIBROWSER) return 'no MiniBrowser';
  if (engine === 'webkit' && spawnSync('sh', ['-c', 'command -v Xvfb'], { stdio: 'ignore' }).status !== 0) return 'no Xvfb';
  try { require.resolve(need[1]); } catch (e) { return need[1] + ' not installed'; }
  return '';
}

// A copy of the web build (a build running meanwhile may replace build/web) on a static server;
// headers: sent with every file (a host's policy).
async function serveWeb({ headers } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-engines-'));
  fs.cpSync(WEB, dir, { recursive: true });
  // the error recorder first; then the test pages' frame rate (../frame-cap.js)
  const s = await serve(dir, { first: RECORDER + '\n' + frameCap(), headers });
  return { ...s, dir, stop: async () => { await s.stop(); fs.rmSync(dir, { recursive: true, force: true }); } };
}

const freePort = () => new Promise((resolve, reject) => {
  const s = net.createServer();
  s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
  s.on('error', reject);
});

// The value of a page expression, carried as JSON text (the same in every client). The expression is
// part of the script the client runs, never handed to eval: the page's policy refuses eval, and
// WebKit holds its WebDriver scripts to it.
const JSON_OF = (src) => `(() => { const v = (\n${src}\n); return v === undefined ? 'null' : JSON.stringify(v); })()`;

// ---- Firefox and Chromium: one page in a headless browser -----------------------------------

async function firefox(opts) {
  const puppeteer = require('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: FIREFOX, headless: true, userDataDir: profile, protocolTimeout: 60000,
    extraPrefsFirefox: opts.userAgent ? { 'general.useragent.override': opts.userAgent } : {},
  });
  const page = await browser.newPage();
  await page.setViewport(VIEW);
  const seen = [];
  page.on('pageerror', (e) => seen.push('pageerror: ' + (e && e.message)));
  page.on('console', (m) => { if (m.type() === 'error') seen.push('console error: ' + m.text()); });
  return {
    name: 'firefox', browser, page, seen, reports: true,
    goto: (url) => page.goto(url, { waitUntil: 'domcontentloaded' }),
    reload: () => page.reload({ waitUntil: 'domcontentloaded' }),
    eval: (src) => page.evaluate(src),
    down: (code) => page.keyboard.down(keyValue(code)),
    up: (code) => page.keyboard.up(keyValue(code)),
    screenshot: (file) => page.screenshot({ path: file }),
    close: async () => { await browser.close(); fs.rmSync(profile, { recursive: true, force: true }); },
  };
}

async function chromium(opts) {
  const { chromium: pw } = require('playwright-core');
  const browser = await pw.launch({ executablePath: CHROMIUM, headless: true, args: ['--no-sandbox', '--disable-gpu', '--no-first-run'] });
  const context = await browser.newContext({ viewport: VIEW, userAgent: opts.userAgent });
  const page = await context.newPage();
  const seen = [];
  page.on('pageerror', (e) => seen.push('pageerror: ' + (e && e.message)));
  page.on('console', (m) => { if (m.type() === 'error') seen.push('console error: ' + m.text()); });
  return {
    name: 'chromium', browser, page, seen, reports: true,
    goto: (url) => page.goto(url, { waitUntil: 'domcontentloaded' }),
    reload: () => page.reload({ waitUntil: 'domcontentloaded' }),
    eval: (src) => page.evaluate(src),
    // playwright takes the physical code itself
    down: (code) => page.keyboard.down(code),
    up: (code) => page.keyboard.up(code),
    screenshot: (file) => page.screenshot({ path: file }),
    close: () => browser.close(),
  };
}

// ---- WebKit: MiniBrowser under WebKitWebDriver, in a private X display ----------------------

async function xServer() {
  // -displayfd: the server names a free display once it is ready for clients
  const proc = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let err = '';
  proc.stderr.on('data', (d) => { err += d; });
  const display = await new Promise((resolve, reject) => {
    let out = '';
    proc.stdio[3].on('data', (d) => { out += d; if (out.includes('\n')) resolve(':' + out.trim()); });
    proc.on('exit', (c) => reject(new Error('Xvfb ended (' + c + '): ' + err)));
  });
  return { display, stop: () => stopProc(proc) };
}

const stopProc = (proc) => new Promise((r) => {
  if (proc.exitCode !== null || proc.signalCode !== null) return r();
  proc.once('exit', () => r());
  proc.kill('SIGTERM');
});

async function webkit(opts) {
  const { Builder } = require('selenium-webdriver');
  const x = await xServer();
  const port = await freePort();
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'voq-webkit-'));
  // Xvfb has no GPU: WebKit's GL compositing ran on Mesa's software GL and took both cores;
  // its non-composited path draws the same page for half the CPU
  const driverProc = spawn(WEBDRIVER, ['--port=' + port, '--host=127.0.0.1'], {
    env: { ...process.env, DISPLAY: x.display, HOME: home, XDG_DATA_HOME: path.join(home, 'data'), XDG_CACHE_HOME: path.join(home, 'cache'), GTK_A11Y: 'none', NO_AT_BRIDGE: '1', MESA_SHADER_CACHE_DISABLE: 'true', WEBKIT_DISABLE_COMPOSITING_MODE: '1' },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let log = '';
  driverProc.stdout.on('data', (d) => { log += d; });
  driverProc.stderr.on('data', (d) => { log += d; });
  const stop = async () => {
    await stopProc(driverProc);
    await x.stop();
    await fs.promises.rm(home, { recursive: true, force: true, maxRetries: 20 }).catch(() => {});
  };
  let driver;
  try {
    const url = `http://127.0.0.1:${port}`;
    const end = Date.now() + LONG;
    for (;;) {
      try { if ((await fetch(url + '/status')).ok) break; } catch (e) { /* not listening yet */ }
      if (Date.now() > end) throw new Error('WebKitWebDriver did not start: ' + log);
      await sleep(50);
    }
    const args = ['--automation'];
    if (opts.userAgent) args.push('--user-agent=' + opts.userAgent);
    driver = await new Builder().usingServer(url).withCapabilities({
      browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary: MINIBROWSER, args },
    }).build();
    // the window's toolbar takes some height: grow the window until the page has VIEW's size
    await driver.manage().window().setRect({ width: VIEW.width, height: VIEW.height });
    const inner = await driver.executeScript('return [innerWidth, innerHeight]');
    await driver.manage().window().setRect({ width: 2 * VIEW.width - inner[0], height: 2 * VIEW.height - inner[1] });
  } catch (e) {
    if (driver) await driver.quit().catch(() => {});
    await stop();
    throw e;
  }
  return {
    // no engine-side error reports here: classic WebDriver has none, so the recorder is all
    name: 'webkit', driver, seen: [], log: () => log,
    goto: (u) => driver.get(u),
    reload: () => driver.navigate().refresh(),
    eval: (src) => driver.executeScript('return ' + src),
    down: (code) => driver.actions().keyDown(keyValue(code)).perform(),
    up: (code) => driver.actions().keyUp(keyValue(code)).perform(),
    screenshot: async (file) => fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64')),
    close: async () => { await driver.quit().catch(() => {}); await stop(); },
  };
}

// ---- the shared interface ------------------------------------------------------------------

async function launch(engine, opts = {}) {
  const b = await { firefox, chromium, webkit }[engine](opts);
  b.get = async (expr) => JSON.parse(await b.eval(JSON_OF(expr)));
  // polls a page expression until it is truthy; the limit only stops a stuck test
  b.waitFor = async (expr, what, ms = LONG) => {
    const end = Date.now() + ms;
    for (;;) {
      const v = await b.get(expr).catch(() => null);
      if (v) return v;
      if (Date.now() > end) throw new Error(`${engine}: timed out waiting for ${what || expr}`);
      await sleep(30);
    }
  };
  b.waitMode = (mode, ms) => b.waitFor(`window.G && G.mode === ${JSON.stringify(mode)}`, 'mode ' + mode, ms);
  // until a step has run after now (steps are told apart by Input.frame)
  b.stepped = async () => {
    const f = await b.get('Input.frame');
    await b.waitFor(`Input.frame > ${f}`, 'a step');
  };
  // a key held until a step has seen it, then released until a step has seen that
  b.key = async (code) => {
    await b.down(code);
    await b.stepped();
    await b.up(code);
    await b.stepped();
  };
  // script errors in the page so far: the recorder's and the engine's own reports
  b.errors = async () => {
    const rec = (await b.get('window.__voqErrors || []').catch(() => [])) || [];
    return [...rec, ...b.seen];
  };
  // forgets the errors seen so far (after a test of the recording itself)
  b.forget = async () => {
    b.seen.length = 0;
    await b.eval('(window.__voqErrors && (window.__voqErrors.length = 0), 0)');
  };
  b.shot = async (name) => {
    fs.mkdirSync(SHOTS, { recursive: true });
    const file = path.join(SHOTS, name + '.png');
    await b.screenshot(file);
    return file;
  };
  return b;
}

module.exports = { launch, serveWeb, missing, keyValue, SHOTS, WEB, VIEW };
