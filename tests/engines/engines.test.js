'use strict';
// The web build in Firefox ESR and WebKitGTK (and Chromium, on request, as the reference), served
// by a plain static server and played with real key events: the title, START GAME through the
// prologue and the card into a fight, fighting, pause and resume, a remapped key, the calm-screen
// and language rows after a reload, the endless run opened by the hidden code, the same under a
// host's strict Content-Security-Policy header; in WebKit also the touch controls by pointer and the
// iPhone install page. No script error and nothing refused by the page's policy anywhere.
//   VOQ_ENGINES=firefox,webkit (default) | chromium
const test = require('node:test');
const assert = require('node:assert/strict');
const { launch, serveWeb, missing, VIEW } = require('./engines');

const ENGINES = (process.env.VOQ_ENGINES || 'firefox,webkit').split(',').map((s) => s.trim()).filter(Boolean);
const IPHONE = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1';
const IPHONE_CHROME = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) CriOS/126.0.6478.54 Mobile/15E148 Safari/604.1';
const IPHONE_INAPP = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile/15E148 Instagram 330.0.0.0';

// ---- helpers on a launched browser ---------------------------------------------------------

const selected = (b) => b.get('(document.querySelector("#ui .btn.sel") || {}).id || null');
// moves the selection with the down key until the button with this id is selected
async function selectDown(b, id) {
  for (let i = 0; i < 16 && (await selected(b)) !== id; i++) await b.key('ArrowDown');
  assert.equal(await selected(b), id, b.name + ': the selection reaches #' + id);
}
async function choose(b, id) {
  await selectDown(b, id);
  await b.key('Enter');
}
async function noErrors(b, where) {
  assert.deepEqual(await b.errors(), [], `${b.name}: no script error (${where})`);
  assert.deepEqual(web.missing.splice(0), [], `${b.name}: every file the page asked for was there (${where})`);
}
const fullElement = '(document.fullscreenElement || document.webkitFullscreenElement || null)';

// The page loaded and on its title, its loop running. On a computer the first key asks for full
// screen (the desktop's one chance; Shift does nothing in the menus): it is granted, and left again
// so every engine plays in the same window (the game's own size, see VIEW).
async function title(b, url, { desktop = true } = {}) {
  if (url) await b.goto(url);
  await b.waitMode('title');
  await b.waitFor('G.t > 10 && document.querySelector("#ui .btn.sel")', 'the title loop and its menu');
  if (!desktop) return;
  await b.key('ShiftLeft');
  await b.waitFor(`!!${fullElement}`, 'full screen on the first key');
  await b.eval('(document.exitFullscreen || document.webkitExitFullscreen).call(document)');
  await b.waitFor(`!${fullElement} && innerWidth === ${VIEW.width} && innerHeight === ${VIEW.height} && document.getElementById("stage").style.width === "${VIEW.width}px"`,
    'the window size again');
}

// START GAME with real keys: the prologue (a press shows every line, the next ends it), the card,
// the bed intro skipped by a press; ends with the fighter standing.
async function startGame(b) {
  await noteModes(b);
  await choose(b, 'b-new');
  await b.waitMode('story');
  for (let i = 0; i < 3 && (await b.get('G.mode')) === 'story'; i++) await b.key('KeyJ');
  await b.waitFor(tookMode('card'), 'the stage card');
  await b.waitMode('play');
  await b.waitFor('WD.player && WD.stageT > 40', 'the bed intro under way');
  if ((await b.get('WD.player.state')) === 'intro') await b.key('KeyJ');
  await b.waitFor('WD.player.state === "idle"', 'the fighter up');
}

// From now on every mode the game takes is noted in the page as it is set (window.__modes): a stage
// card lasts two seconds, which a busy machine can spend between two looks from here.
async function noteModes(b) {
  await b.eval(`(() => {
    let mode = G.mode;
    const seen = window.__modes = new Set([mode]);
    Object.defineProperty(G, 'mode', {
      get: () => mode,
      set: (v) => { mode = v; seen.add(v); },
      enumerable: true, configurable: true,
    });
    return 0;
  })()`);
}
const tookMode = (m) => `window.__modes.has(${JSON.stringify(m)})`;

// From now on every state a fighter (the hero, or the run's runner) takes is noted in the page as
// it is set (window.__states), and "jump high" once a jump is over 10 px up: an attack lasts a
// quarter of a second and a jump under a second, which a busy machine can spend between two looks from here.
async function noteStates(b, who = 'WD.player') {
  await b.eval(`(() => {
    const p = ${who};
    let state = p.state, z = p.z;
    const seen = window.__states = new Set([state]);
    Object.defineProperty(p, 'state', {
      get: () => state,
      set: (v) => { state = v; seen.add(v); },
      enumerable: true, configurable: true,
    });
    Object.defineProperty(p, 'z', {
      get: () => z,
      set: (v) => { z = v; if (state === 'jump' && v > 10) seen.add('jump high'); },
      enumerable: true, configurable: true,
    });
    return 0;
  })()`);
}
const tookState = (st) => `window.__states.has(${JSON.stringify(st)})`;

// Fights with real keys until the hero has walked, attacked and hit an enemy: walks to the nearest
// enemy, lines up and presses the attack key. The deadline only stops a stuck fight.
async function fight(b, attackKey = 'KeyJ', ms = 90000) {
  await noteStates(b);
  const start = await b.get('({ x: WD.player.x, t: WD.stageT, score: G.score })');
  const held = new Set();
  const hold = async (want) => {
    for (const k of [...held]) if (!want.includes(k)) { await b.up(k); held.delete(k); }
    for (const k of want) if (!held.has(k)) { await b.down(k); held.add(k); }
  };
  const seen = { walked: false, attacked: false, hit: false };
  const end = Date.now() + ms;
  let s = null;
  while (Date.now() < end) {
    s = await b.get(`(() => {
      const p = WD.player;
      const foes = WD.ents.filter((e) => e.team === 'enemy' && !e.dead && !e.isProj && e.hittable !== false)
        .map((e) => ({ dx: e.x - p.x, dy: e.y - p.y })).sort((a, c) => Math.abs(a.dx) - Math.abs(c.dx));
      const e = WD.lastEnemy;
      return { mode: G.mode, st: p.state, states: [...window.__states], x: p.x, face: p.face, foe: foes[0] || null,
        hit: !!e && e.hp < e.maxHp && G.score > ${start.score}, t: WD.stageT };
    })()`);
    if (s.mode !== 'play') break;
    if (s.states.includes('walk') || s.states.includes('run')) seen.walked = true;
    if (s.states.includes('attack')) seen.attacked = true;
    if (s.hit) seen.hit = true;
    if (seen.walked && seen.attacked && seen.hit) break;
    const f = s.foe;
    if (!f) { await hold(['ArrowRight']); continue; }
    const want = [];
    if (Math.abs(f.dy) > 8) want.push(f.dy > 0 ? 'ArrowDown' : 'ArrowUp');
    if (Math.abs(f.dx) > 110 || Math.sign(f.dx) !== s.face) want.push(f.dx > 0 ? 'ArrowRight' : 'ArrowLeft');
    await hold(want);
    if (!want.length && s.st !== 'attack') await b.key(attackKey);
  }
  await hold([]);
  assert.deepEqual(seen, { walked: true, attacked: true, hit: true }, `${b.name}: the fight went ${JSON.stringify(s)}`);
  const now = await b.get('({ x: WD.player.x, t: WD.stageT })');
  assert.ok(now.t > start.t + 60, `${b.name}: the world stepped (${start.t} -> ${now.t})`);
  return now;
}

// ---- the suite, once per engine ------------------------------------------------------------

let web = null;
test.before(async () => { if (!ENGINES.every((e) => missing(e))) web = await serveWeb(); });
test.after(async () => { if (web) await web.stop(); });

for (const engine of ENGINES) {
  const why = missing(engine) || false;
  test.describe(engine, { skip: why }, () => {
    let b = null;
    // each test starts from a clean origin: nothing saved, no install-page note
    const fresh = async () => {
      await b.goto(web.url + '__blank');
      await b.eval('(localStorage.clear(), sessionStorage.clear(), 0)');
      await title(b, web.url);
    };
    test.before(async () => { b = await launch(engine); });
    test.after(async () => { if (b) await b.close(); });

    test('a script error in the page reaches the suite', { timeout: 120000 }, async () => {
      await fresh();
      await b.eval('(setTimeout(() => { throw new Error("probe thrown"); }), Promise.reject(new Error("probe refused")), console.error("probe logged"), 0)');
      await b.waitFor('window.__voqErrors.length >= 3', 'the recorded errors');
      const probes = ['probe thrown', 'probe refused', 'probe logged'];
      const errs = (await b.errors()).join('\n');
      for (const m of probes) assert.ok(errs.includes(m), m + ' in ' + errs);
      // the engine's own reports (Firefox, Chromium) come in on their own time: all of them before forgetting
      const end = Date.now() + 30000;
      while (b.reports && !probes.every((m) => b.seen.some((e) => e.includes(m)))) {
        assert.ok(Date.now() < end, 'the engine reports the errors: ' + b.seen.join(' | '));
        await new Promise((r) => setTimeout(r, 50));
      }
      await b.forget();
      assert.deepEqual(await b.errors(), []);
    });

    test('START GAME with real keys through the prologue and the card; a fight; pause and resume', { timeout: 240000 }, async () => {
      await fresh();
      assert.equal(await b.get('window.VOQ_EXE'), null, 'no launcher bridge in the web build');
      await b.shot(engine + '-title');
      await startGame(b);
      assert.deepEqual(await b.get('({ si: G.si, lives: G.lives, stage: WD.stage && WD.stage.id })'),
        await b.get('({ si: 0, lives: GAME.DIFF[G.diff].lives, stage: STAGES[0].id })'));
      await fight(b);
      await b.shot(engine + '-fight');

      // pause: the menu comes up and the world stands while the page goes on stepping
      await b.key('Enter');
      await b.waitMode('paused');
      await b.waitFor('document.querySelector("#b-res")', 'the pause menu');
      const stood = await b.get('({ st: WD.stageT, t: G.t })');
      await b.waitFor(`G.t > ${stood.t + 20}`, 'steps while paused');
      assert.equal(await b.get('WD.stageT'), stood.st, 'the world stands while paused');
      assert.equal(await selected(b), 'b-res');
      await b.key('Enter');
      await b.waitMode('play');
      await b.waitFor(`WD.stageT > ${stood.st + 20}`, 'the world stepping again');
      assert.equal(await b.get('document.querySelector("#b-res")'), null, 'the pause menu is gone');
      await noErrors(b, 'a game');
    });

    // A host may send its own policy as a header: with default-src 'self' no inline script or style
    // runs. The page keeps its look, plays a stage and keeps itself for offline play all the same.
    test('under a host\'s Content-Security-Policy: default-src \'self\' the page keeps its look, plays a stage and its worker keeps it', { timeout: 240000 }, async () => {
      const strict = await serveWeb({ headers: { 'Content-Security-Policy': "default-src 'self'" } });
      try {
        await b.goto(strict.url + '__blank');
        await b.eval('(localStorage.clear(), sessionStorage.clear(), 0)');
        await title(b, strict.url);
        const look = await b.get(`(() => {
          const cs = (sel) => getComputedStyle(document.querySelector(sel));
          return { font: cs('body').fontFamily.split(',')[0].replace(/"/g, ''), caps: cs('body').textTransform,
            stage: cs('#stage').position, button: cs('#ui .btn').borderTopWidth, menu: cs('#ui .tscreen').justifyContent,
            logo: cs('#ui .tlogo').position, fontLoaded: document.fonts.check('16px VOQPixel') };
        })()`);
        assert.deepEqual(look, { font: 'VOQPixel', caps: 'uppercase', stage: 'relative', button: '3px', menu: 'flex-end', logo: 'absolute', fontLoaded: true },
          b.name + ': the style sheet and the screens\' look apply');
        await b.shot(engine + '-strict-title');
        await startGame(b);
        await fight(b);
        // offline play: the worker is active once it has kept every file (WebKit's MiniBrowser has none)
        if (await b.get('"serviceWorker" in navigator')) {
          await b.eval('(navigator.serviceWorker.ready.then((r) => { window.__worker = r.active && r.active.state; }), 0)');
          await b.waitFor('window.__worker === "activated"', 'the worker active', 120000);
        }
        assert.deepEqual(await b.errors(), [], `${b.name}: no script error and nothing refused by the policy`);
        assert.deepEqual(strict.missing, [], `${b.name}: every file the page asked for was there`);
      } finally {
        await strict.stop();
      }
    });

    test('SETTINGS with real keys: calm screen and Persian rows, a remapped attack key; all kept after a reload', { timeout: 240000 }, async () => {
      await fresh();
      await choose(b, 'b-set');
      await b.waitFor('document.querySelector("#b-flash")', 'the settings list');
      // the calm screen
      await choose(b, 'b-flash');
      await b.waitFor('document.querySelector("#b-flash") && document.querySelector("#b-flash").textContent.includes("SOFT")', 'FLASHES: SOFT');
      assert.deepEqual(await b.get('JSON.parse(localStorage.getItem("voq_comfort"))'), { rumble: true, flashes: 'soft' });
      assert.equal(await selected(b), 'b-flash', 'the row stays selected after its rebuild');
      // the language: Persian menus in the Persian typeface
      await choose(b, 'b-lang');
      await b.waitFor('LANG.cur === "fa" && /[\\u0600-\\u06FF]/.test(document.getElementById("ui").innerText)', 'Persian menus');
      await b.waitFor('document.fonts.check("700 20px Vazirmatn")', 'the Persian typeface loaded');
      await b.shot(engine + '-settings-fa');
      // attack's main key is the ninth button of the keyboard screen
      await choose(b, 'b-keys');
      await b.waitFor('document.querySelector("#b-k8")', 'the keyboard screen');
      await choose(b, 'b-k8');
      await b.waitFor('typeof Input.keyListening === "function"', 'the key capture');
      await b.key('KeyQ');
      await b.waitFor('document.querySelector("#b-k8") && document.querySelector("#b-k8").textContent === "Q"', 'Q on the attack button');
      assert.deepEqual(await b.get('Input.keyMap.attack'), ['KeyQ', 'KeyZ']);
      await noErrors(b, 'settings');

      await b.reload();
      await title(b);
      assert.deepEqual(await b.get('({ keys: Input.keyMap.attack, lang: LANG.cur, flashes: GAME.comfort.state.flashes })'),
        { keys: ['KeyQ', 'KeyZ'], lang: 'fa', flashes: 'soft' });
      // the new key attacks in a fight
      await startGame(b);
      await noteStates(b);
      await b.down('KeyQ');
      await b.waitFor(tookState('attack'), 'an attack on Q');
      await b.up('KeyQ');
      await noErrors(b, 'after the reload');
    });

    test('the endless run opened by the hidden code; a jump press starts it and jumps', { timeout: 240000 }, async () => {
      await fresh();
      assert.equal(await b.get('document.querySelector("#b-run")'), null, 'no ENDLESS RUN before the code');
      for (const k of ['ArrowLeft', 'ArrowDown', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'ArrowUp']) await b.key(k);
      await b.waitFor('document.querySelector("#b-run.gold")', 'the gold ENDLESS RUN button');
      assert.equal(await b.get('G.endless'), 1);
      await choose(b, 'b-run');
      await b.waitFor('document.querySelector("#b-rs-normal")', 'the speed pick');
      assert.equal(await selected(b), 'b-rs-normal');
      await b.key('Enter');
      await b.waitMode('run');
      assert.equal(await b.get('RUN.R.go'), false, 'the run waits for a press');
      await b.waitFor('RUN.R.startT > 12', 'the run ready to start');
      await b.key('KeyK');
      await b.waitFor('RUN.R.go && RUN.R.p.state === "run" && RUN.R.p.z === 0', 'running on the floor');
      const x0 = await b.get('RUN.R.camX');
      await noteStates(b, 'RUN.R.p');
      await b.key('KeyK');
      await b.waitFor(tookState('jump high'), 'a jump');
      await b.waitFor(`RUN.R.camX > ${x0 + 200} && RUN.R.p.z === 0`, 'on and running');
      assert.equal(await b.get('G.mode'), 'run');
      await b.shot(engine + '-run');
      await noErrors(b, 'the run');
    });

    if (engine !== 'webkit') return;

    // WebKitWebDriver (GTK) has no touch input: a "touch" pointer arrives as the mouse and the page
    // sees no touch events; a second pointer (a pen) while the mouse is down is captured by the
    // mouse's element. The touch layer works on pointer events, so it is driven by one pointer.
    test('touch controls by pointer: walk by the stick, hit, jump; the run halves', { timeout: 240000 }, async () => {
      const { Origin } = require('selenium-webdriver/lib/input');
      await fresh();
      // TOUCH BUTTONS: ON with real keys
      await choose(b, 'b-set');
      for (let i = 0; i < 3 && !(await b.get('document.querySelector("#b-touch").textContent.includes(": ON")')); i++) await choose(b, 'b-touch');
      assert.equal(await b.get('G.touchPref'), 'on');
      await b.key('Escape');
      await b.waitMode('title');
      await startGame(b);
      await b.waitFor('document.getElementById("touch").classList.contains("on")', 'the touch controls in the fight');
      const centre = (sel) => b.get(`(() => { const r = document.querySelector('#touch ${sel}').getBoundingClientRect(); return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) }; })()`);
      const mouse = () => b.driver.actions();
      const at = (p) => ({ x: p.x, y: p.y, origin: Origin.VIEWPORT });

      // the stick: a press in its zone and a push right walks; letting go stops
      const zone = await b.get('(() => { const r = document.querySelector("#touch .zone").getBoundingClientRect(); return { x: Math.round(r.left + r.width * 0.3), y: Math.round(r.top + r.height * 0.6) }; })()');
      const x0 = await b.get('WD.player.x');
      await mouse().move(at(zone)).press().move(at({ x: zone.x + 90, y: zone.y })).perform();
      await b.waitFor(`Input.held("right") && ["walk", "run"].includes(WD.player.state) && WD.player.x > ${x0 + 30}`, 'walking right by the stick');
      assert.equal(await b.get('document.querySelector("#touch .stick").classList.contains("show")'), true, 'the ring shows where the press landed');
      await b.shot(engine + '-touch-fight');
      await mouse().release().perform();
      await b.waitFor('!Input.held("right") && WD.player.state === "idle"', 'standing again');

      // a tap on the attack button hits
      const hit = await centre('.tb[data-b="attack"]');
      await noteStates(b);
      await mouse().move(at(hit)).press().release().perform();
      await b.waitFor(tookState('attack'), 'an attack by touch');
      await b.waitFor('WD.player.state === "idle" && !Input.held("attack")', 'the attack over');

      // a tap on jump
      const jump = await centre('.tb[data-b="jump"]');
      await noteStates(b);
      await mouse().move(at(jump)).press().release().perform();
      await b.waitFor(tookState('jump high'), 'a jump by touch');
      await noErrors(b, 'touch fight');

      // the run by its halves: the right half starts it and jumps, the left half ducks while held
      await b.eval('(RUN.start(), 0)');
      await b.waitMode('run');
      await b.waitFor('document.getElementById("touch").classList.contains("run") && RUN.R.startT > 12', 'the run halves');
      const right = await centre('.rz[data-r="jump"]');
      const left = await centre('.rz[data-r="crouch"]');
      await mouse().move(at(right)).press().release().perform();
      await b.waitFor('RUN.R.go && RUN.R.p.state === "run" && RUN.R.p.z === 0', 'the run started by a touch');
      await noteStates(b, 'RUN.R.p');
      await mouse().move(at(right)).press().release().perform();
      await b.waitFor(tookState('jump high'), 'a jump by the right half');
      await b.waitFor('RUN.R.p.state === "run" && RUN.R.p.z === 0', 'landed');
      await mouse().move(at(left)).press().perform();
      await b.waitFor('RUN.R.p.state === "duck" && Input.held("crouch")', 'a duck while the left half is held');
      await mouse().release().perform();
      await b.waitFor('RUN.R.p.state === "run" && !Input.held("crouch")', 'up again');
      await noErrors(b, 'touch run');
    });

    // the install page: which iPhone browsers get it, the step that fits, and once closed, not again this visit
    const PHONES = [
      ['Safari', IPHONE, 'TAP IT IN THE BOTTOM BAR OF SAFARI, OR IN ITS ... MENU'],
      ['Chrome', IPHONE_CHROME, 'TAP IT IN THE ADDRESS BAR OR THE MENU OF YOUR BROWSER'],
      ['an in-app browser', IPHONE_INAPP, null],
    ];
    for (const [name, ua, step1] of PHONES) {
      test(`an iPhone in ${name}: the install page ${step1 ? 'shows' : 'does not show'}`, { timeout: 180000 }, async () => {
        const p = await launch('webkit', { userAgent: ua });
        try {
          await p.goto(web.url);
          await title(p, null, { desktop: false });
          assert.equal(await p.get('navigator.userAgent'), ua);
          assert.equal(await p.get('UI.IS_IOS && UI.IS_MOBILE'), true);
          assert.equal(await p.get('document.querySelector("#b-fs")'), null, 'no FULLSCREEN on a phone');
          if (!step1) {
            assert.equal(await p.get('document.getElementById("a2hs")'), null);
            await noErrors(p, 'in-app');
            return;
          }
          const page = await p.get('(() => { const a = document.getElementById("a2hs"); return a && { text: a.innerText, cover: getComputedStyle(a).position + " " + getComputedStyle(a).zIndex, steps: a.querySelectorAll("li").length }; })()');
          assert.ok(page, 'the install page is up');
          assert.equal(page.cover, 'fixed 20');
          assert.equal(page.steps, 3);
          for (const t of ['ADD VOQ TO YOUR HOME SCREEN', step1, 'Add to Home Screen', 'PLAY IN THE BROWSER FOR NOW']) assert.ok(page.text.includes(t), t);
          if (name === 'Safari') await p.shot('webkit-iphone-install');
          // closed with the pointer: gone, noted for this visit, not back on a reload
          const btn = await p.get('(() => { const r = document.querySelector("#a2hs [data-close]").getBoundingClientRect(); return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) }; })()');
          const { Origin } = require('selenium-webdriver/lib/input');
          await p.driver.actions().move({ x: btn.x, y: btn.y, origin: Origin.VIEWPORT }).press().release().perform();
          await p.waitFor('!document.getElementById("a2hs")', 'the install page closed');
          assert.equal(await p.get('sessionStorage.getItem("voq_a2hs")'), '1');
          await noErrors(p, 'install page');
          await p.reload();
          await title(p, null, { desktop: false });
          assert.equal(await p.get('document.getElementById("a2hs")'), null, 'not again this visit');
          await noErrors(p, 'after the reload');
        } finally {
          await p.close();
        }
      });
    }
  });
}
