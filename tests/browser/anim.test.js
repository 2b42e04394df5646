'use strict';
// The living backdrops in Chromium: every moving detail stays on its painting's grid, and
// screenshots of each place (and frame strips of the curtain, a lava fall and a burning tree).
const test = require('node:test');
const assert = require('node:assert/strict');
const { startGame, available, seededRandom, TEST_LIMIT } = require('./harness');

const why = available() || false;
let game = null;
test.before(async () => { if (!why) game = await startGame({ browserLife: 120 }); });
test.after(async () => { if (game) await game.close(); });

// One page for every case: the grid runs start ANIM again on canvases of their own, and the
// screenshots give it back the game's canvas and pictures (as the engine's boot does).
const anim = () => game.shared({ stages: 'all' });
const realAnim = (page) => page.evaluate(() => window.ANIM.init(window.GAME.ctx, window.GAME.IMG));

const pageErrors = (page) => game.messages(page).filter((m) => m.type === 'pageerror' || (m.type === 'error' && !/Failed to load resource/.test(m.text)));

// Cameras that bring every effect of a place into view.
const PLACES = [
  { id: 'hospital', si: 0, grid: 2, cams: [0, 480, 1240], moved: 0.3 },
  { id: 'graveyard', si: 1, grid: 3, cams: [0, 1920], moved: 0.5 },
  { id: 'hell', si: 2, grid: 3, cams: [0, 1100, 1920], moved: 0.25 },
  { id: 'funland', si: 3, grid: 3, cams: [0, 1100, 1800], moved: 0.5 },
  // only the clouds over the panes move, a 5-px cell every 40 to 100 steps: a longer look, a few moves
  { id: 'corridor', si: 4, grid: 5, cams: [0, 1300], minMoves: 4, steps: 400 },
];

// Runs in the page. ANIM is started again on a canvas of its own over a made-up backdrop with one
// random colour per art pixel; each step the backdrop and both layers are drawn and compared with
// the frame before. Every pixel that changed must lie in a cell of the grid that is one colour in
// both frames: a detail that moves by a screen pixel, or straddles two art pixels, breaks a cell.
async function gridRun({ id, grid, cams, steps }) {
  const { ANIM, G, STAGES } = window;
  G.speed = 0;
  G.mode = 'card'; // the loop draws nothing and leaves ANIM alone
  const load = (src) => new Promise((res) => { const im = new Image(); im.onload = () => res(im); im.onerror = () => res(null); im.src = src; });
  const img = {};
  for (const p of ['assets/anim_hosp_curtain.png', 'assets/anim_hosp_glass.png', 'assets/anim_hell_falls.png', 'assets/anim_fun_fire.png']) img[p] = await load(p);
  const st = STAGES.find((s) => s.id === id);
  const bw = st.width;
  const bg = document.createElement('canvas');
  bg.width = bw;
  bg.height = 540;
  const bx = bg.getContext('2d');
  const px = bx.createImageData(bw, 540);
  for (let y = 0; y < 540; y++) {
    for (let x = 0; x < bw; x++) {
      let h = Math.imul(Math.floor(x / grid) + 1, 73856093) ^ Math.imul(Math.floor(y / grid) + 1, 19349663);
      h = Math.imul(h ^ (h >>> 15), 2246822519);
      const i = (y * bw + x) * 4;
      px.data[i] = h & 255; px.data[i + 1] = (h >>> 8) & 255; px.data[i + 2] = (h >>> 16) & 255; px.data[i + 3] = 255;
    }
  }
  bx.putImageData(px, 0, 0);
  img[st.bg] = bg;
  const cv = document.createElement('canvas');
  cv.width = 960;
  cv.height = 540;
  const g = cv.getContext('2d', { willReadFrequently: true });
  g.imageSmoothingEnabled = false;
  ANIM.init(g, img);
  const D = ANIM.dbg;
  const out = { frames: 0, moved: 0, cells: 0, bad: [] };
  // the cell [cx, cx + grid) x [cy, cy + grid), over its part on screen
  const uniform = (d, cx, cy) => {
    const x0 = Math.max(0, cx), i0 = (cy * 960 + x0) * 4;
    for (let y = cy; y < Math.min(540, cy + grid); y++) {
      for (let x = x0; x < Math.min(960, cx + grid); x++) {
        const i = (y * 960 + x) * 4;
        if (d[i] !== d[i0] || d[i + 1] !== d[i0 + 1] || d[i + 2] !== d[i0 + 2]) return false;
      }
    }
    return true;
  };
  for (const cam of cams) {
    // bring on the rare events: a strike, a sky flash, bats in view
    if (id === 'hospital') D.hospital.next = 5;
    if (id === 'graveyard') {
      D.graveyard.nextFlash = 5;
      D.graveyard.bats = [0, 1, 2].map((i) => ({ x: cam + 300 + 170 * i + 0.4 * i, y: 120.7 + 31 * i, vx: -2.2 - 0.45 * i, phase: i, age: i }));
    }
    const L = Math.round(cam);
    let prev = null;
    for (let s = 0; s < steps; s++) {
      ANIM.update(id, cam, null, {});
      g.drawImage(bg, L, 0, 960, 540, 0, 0, 960, 540);
      ANIM.draw(id, cam, { bg });
      ANIM.draw(id, cam, { bg, front: true });
      const d = g.getImageData(0, 0, 960, 540).data;
      out.frames++;
      if (prev) {
        const seen = new Set();
        // the grid in screen pixels: backdrop x = screen x + L
        const off = ((L % grid) + grid) % grid;
        for (let i = 0; i < d.length; i += 4) {
          if (d[i] === prev[i] && d[i + 1] === prev[i + 1] && d[i + 2] === prev[i + 2]) continue;
          const p = i >> 2, x = p % 960, y = (p - x) / 960;
          const cx = Math.floor((x + off) / grid) * grid - off, cy = Math.floor(y / grid) * grid;
          seen.add(cy * 1000 + cx + grid);
        }
        if (seen.size) out.moved++;
        for (const k of seen) {
          const cx = (k % 1000) - grid, cy = Math.floor(k / 1000);
          out.cells++;
          if ((!uniform(d, cx, cy) || !uniform(prev, cx, cy)) && out.bad.length < 8) out.bad.push({ cam, step: s, x: cx, y: cy, t: ANIM.t });
        }
      }
      prev = d;
    }
  }
  return out;
}

for (const pl of PLACES) {
  test(`${pl.id}: every moving detail moves in whole art pixels of ${pl.grid} px`, { skip: why, timeout: TEST_LIMIT }, async () => {
    const page = await anim();
    // where the clouds, bats and drips start is the same on every run
    await page.evaluate(seededRandom(12345));
    const r = await page.evaluate(gridRun, { ...pl, steps: pl.steps || 110 });
    const need = pl.minMoves != null ? pl.minMoves : pl.moved * r.frames;
    assert.ok(r.moved >= need, `the backdrop moves: ${r.moved} of ${r.frames} frames changed`);
    assert.deepEqual(r.bad, [], `cells off the ${pl.grid}-px grid (${r.cells} cells checked)`);
    assert.deepEqual(pageErrors(page), []);
  });
}

// Puts the stage on screen at a camera with no waves and the loop held; n steps of the world.
function stageAt({ si, cam, hero }) {
  const { GAME, WD, G } = window;
  G.speed = 0;
  if (window.UI && window.UI.clearUI) window.UI.clearUI();
  GAME.startStage(si);
  WD.lock = true;
  WD.waveIdx = 99;
  WD.camX = cam;
  const p = WD.player;
  if (p) {
    if (p.state === 'intro') p.set('idle');
    WD.bedShown = false;
    p.x = cam + hero;
    p.y = 448;
  }
}
function stepWorld(n) {
  for (let i = 0; i < n; i++) window.GAME.dbg.step();
}

// Three moments per place: what each one should show.
const MOMENTS = {
  hospital: { cam: 380, hero: 640, prep: [[60], [1, 'strike'], [3]] },
  graveyard: { cam: 1700, hero: 300, prep: [[60, 'bats'], [1, 'flash'], [50]] },
  hell: { cam: 120, hero: 500, prep: [[30], [7], [7]] },
  funland: { cam: 1900, hero: 200, prep: [[90], [13], [13]] },
  corridor: { cam: 160, hero: 600, prep: [[120], [400], [400]] },
};

test('screenshots: each place at three moments', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await anim();
  await realAnim(page);
  for (const pl of PLACES) {
    const m = MOMENTS[pl.id];
    await page.evaluate(stageAt, { si: pl.si, cam: m.cam, hero: m.hero });
    await page.waitForFunction(() => window.G.mode === 'play' && window.WD.stage);
    const seen = [];
    for (let k = 0; k < m.prep.length; k++) {
      const [n, ev] = m.prep[k];
      await page.evaluate(({ ev, cam }) => {
        const D = window.ANIM.dbg;
        if (ev === 'strike') D.hospital.next = 1;
        if (ev === 'flash') D.graveyard.nextFlash = 1;
        if (ev === 'bats') D.graveyard.bats = [0, 1, 2].map((i) => ({ x: cam + 520 + 60 * i, y: 140 + 25 * i, vx: -2.6, phase: i, age: 0 }));
        window.WD.camX = cam;
      }, { ev, cam: m.cam });
      await page.evaluate(stepWorld, n);
      // a drawn frame after the steps
      const t = await page.evaluate(() => window.ANIM.t);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      seen.push(t);
      await game.shot(page, `anim-${pl.id}-${k + 1}`);
    }
    assert.equal(new Set(seen).size, 3);
  }
  assert.deepEqual(pageErrors(page), []);
});

test('screenshot: the title backdrop lit by a strike', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await anim();
  await realAnim(page);
  // back on the title with the loop running
  await page.evaluate(() => { window.G.speed = 1; window.UI.title(); });
  await page.evaluate(() => { window.ANIM.dbg.hospital.next = 2; });
  await page.waitForFunction(() => window.ANIM.dbg.hospital.flash >= 0.8, null, { polling: 'raf' });
  await game.shot(page, 'anim-title-strike');
  assert.deepEqual(pageErrors(page), []);
});

// Runs in the page: frames of the curtain, a lava fall and a burning tree side by side, each over
// its own backdrop, on a canvas laid over the game.
function strips() {
  const { ANIM, STAGES, G } = window;
  G.speed = 0;
  G.mode = 'card';
  const D = ANIM.dbg;
  const A = window.ANIMDATA;
  const bgOf = (id) => { const im = new Image(); im.src = STAGES.find((s) => s.id === id).bg; return im.decode().then(() => im); };
  return Promise.all(['hospital', 'hell', 'funland'].map(bgOf)).then(([hb, lb, fb]) => {
    const cv = document.createElement('canvas');
    cv.width = 1400;
    cv.height = 780;
    cv.id = 'strips';
    cv.style.cssText = 'position:fixed;left:0;top:0;z-index:99999;background:#222';
    document.body.appendChild(cv);
    const g = cv.getContext('2d');
    g.imageSmoothingEnabled = false;
    g.fillStyle = '#222';
    g.fillRect(0, 0, cv.width, cv.height);
    // curtain: 8 of 16 frames, 1x (the sheet keeps the rows that move, one pixel per art pixel)
    const c = A.curtain, H = D.hospital, fw = H.fw * 2, top = H.top * 2, fh = H.fh * 2;
    for (let i = 0; i < 8; i++) {
      const x = 4 + i * (fw + 8);
      g.drawImage(hb, c.x - 8, c.y, fw, top + fh, x, 4, fw, top + fh);
      g.drawImage(H.sheet, 0, i * 2 * H.fh, H.fw, H.fh, x, 4 + top, fw, fh);
    }
    // a sheet piece (fall or tree) over its backdrop, frame k, at scale s
    const piece = (sheet, fh, p, bgIm, k, x, y, s) => {
      const px = Math.floor(p.f.x / 3) * 3 + p.x0 * 3, py = Math.floor(p.f.y / 3) * 3 + p.y0 * 3, w = p.cw * 3, h = p.ch * 3;
      g.drawImage(bgIm, px, py, w, h, x, y, w * s, h * s);
      g.drawImage(sheet, p.ox, k * fh, p.cw, p.ch, x, y, w * s, h * s);
      return w * s;
    };
    // lava fall 2: 12 frames, 2x
    for (let k = 0, x = 4; k < 12; k++) x += piece(D.hell.sheet, D.hell.fh, D.hell.pieces[1], lb, k, x, 250, 2) + 6;
    // burning tree 1: 8 of 16 frames, 1x
    for (let i = 0, x = 4; i < 8; i++) x += piece(D.funland.sheet, D.funland.fh, D.funland.pieces[0], fb, i * 2, x, 530, 1) + 4;
    return true;
  });
}

test('screenshot: frame strips of the curtain, a lava fall and a burning tree', { skip: why, timeout: TEST_LIMIT }, async () => {
  const page = await anim();
  await realAnim(page);
  await page.setViewportSize({ width: 1400, height: 780 });
  assert.equal(await page.evaluate(strips), true);
  await game.shot(page, 'anim-strips');
  await page.evaluate(() => document.getElementById('strips').remove());
  await page.setViewportSize({ width: 1280, height: 720 });
  assert.deepEqual(pageErrors(page), []);
});
