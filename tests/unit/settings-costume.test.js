'use strict';
// The costume screen: stepping colours, the outfit switch, what is saved and built, the preview.
const test = require('node:test');
const assert = require('node:assert/strict');
const { settingsPage } = require('./settings-kit');

const plain = (v) => JSON.parse(JSON.stringify(v));

async function costumePage(cs) {
  const t = await settingsPage(cs ? { storage: { voq_save: JSON.stringify({ v: 5, cs }) } } : {});
  t.back = 0;
  t.UI.costume(() => { t.back++; });
  t.value = (g) => t.$('#b-c' + g + ' .cval').textContent.replace(/[<>]/g, '');
  t.swatch = (g) => t.$('#b-c' + g + ' .sw').style.background;
  return t;
}

test('the rows: PLAYER, OUTFIT and three garments with arrows, swatch and name, then BACK', async () => {
  const t = await costumePage();
  assert.deepEqual(t.ids(), ['b-cseat', 'b-cmode', 'b-c1', 'b-c2', 'b-c3', 'b-back']);
  assert.equal(t.$('#b-cseat').textContent, 'PLAYER<1>');
  assert.equal(t.$('#b-cmode b').textContent, 'STAGE OUTFITS');
  assert.deepEqual([1, 2, 3].map(t.value), ['ORIGINAL', 'ORIGINAL', 'ORIGINAL']);
  assert.match(t.swatch(3), /#d3d3d3/);
  for (const id of ['b-cseat', 'b-cmode', 'b-c1', 'b-c2', 'b-c3']) assert.ok(t.$('#' + id).classList.contains('lr'), id);
  for (const g of [1, 2, 3]) assert.ok(t.$('#b-c' + g).classList.contains('off'), 'dimmed while off');
  assert.ok(t.$('#b-c1 .al').classList.contains('nolang'));
  assert.equal(t.G.mode, 'menu');
});

test('right on SHOES from BROWN gives ORIGINAL and turns MY COLORS on, saved and built', async () => {
  const t = await costumePage({ on: 0, s: 0, p: 0, f: 12 });
  assert.equal(t.value(3), 'BROWN');
  t.UI.selectBtn(4);
  t.sounds.length = 0;
  t.press('ArrowRight');
  assert.deepEqual(plain(t.G.costume), { on: 1, s: 0, p: 0, f: 0 });
  assert.deepEqual(t.stored('voq_save').cs, { on: 1, s: 0, p: 0, f: 0 });
  assert.equal(t.value(3), 'ORIGINAL');
  assert.equal(t.$('#b-cmode b').textContent, 'MY COLORS');
  assert.equal(t.selId(), 'b-c3');
  assert.deepEqual(t.sounds, ['select']);
  assert.ok(t.w.GAME.FR.hero_custom_idle, 'the custom frames are built');
  t.press('ArrowLeft');
  assert.equal(t.value(3), 'BROWN', 'left wraps back');
  t.press('ArrowLeft');
  assert.equal(t.value(3), 'ORANGE');
  assert.match(t.swatch(3), /#d8641e/);
});

test('left on OUTFIT turns the colours off; the garments keep their colours, dimmed', async () => {
  const t = await costumePage({ on: 1, s: 4, p: 7, f: 2 });
  assert.equal(t.$('#b-cmode b').textContent, 'MY COLORS');
  t.UI.selectBtn(1);
  t.press('ArrowLeft');
  assert.equal(t.G.costume.on, 0);
  assert.equal(t.$('#b-cmode b').textContent, 'STAGE OUTFITS');
  assert.deepEqual([1, 2, 3].map(t.value), ['RED', 'BLUE', 'WHITE']);
  for (const g of [1, 2, 3]) assert.ok(t.$('#b-c' + g).classList.contains('off'));
  assert.equal(t.stored('voq_save').cs.on, 0);
  assert.equal(t.selId(), 'b-cmode');
  t.press('Enter');
  assert.equal(t.G.costume.on, 1, 'pressing OUTFIT toggles too');
});

test('clicking a garment steps forward, clicking its "<" steps back', async () => {
  const t = await costumePage({ on: 1, s: 1, p: 0, f: 0 });
  t.click('#b-c1');
  assert.equal(t.value(1), 'WHITE');
  t.click('#b-c1 .al');
  t.click('#b-c1 .al');
  assert.equal(t.value(1), 'ORIGINAL');
  assert.equal(t.selId(), 'b-c1');
  t.click('#b-back');
  assert.equal(t.back, 1);
});

test('the preview walks, stops, ducks and stands, in the stage outfits or the player\'s colours', async () => {
  const t = await costumePage();
  const drawn = () => {
    const cv = t.$('#cprev');
    const d = cv.getContext('2d').calls.filter((c) => c.op === 'drawImage');
    return d.length ? d[d.length - 1].args : null;
  };
  const FR = t.w.GAME.FR;
  t.page.frame();
  const a = drawn();
  assert.ok(a, 'a hero is drawn');
  const f = Object.entries(FR).find(([n, v]) => n.startsWith('hero_') && v[1] === a[1] && v[2] === a[2] && v[0] === FR.hero_green_idle[0] && v[3] === a[3]);
  assert.ok(f, 'a stage outfit frame');
  assert.equal(a[7], f[1][3] * f[1][5] * 0.4, 'drawn at 0.4');
  // turn the colours on: the preview now draws from the custom sheet
  t.click('#b-cmode');
  t.page.frame();
  assert.equal(drawn()[0], t.w.GAME.ATL[90]);
  // leaving the screen stops the preview
  t.click('#b-back');
  const left = t.page.rafCount();
  t.page.frame();
  t.page.frame();
  assert.ok(t.page.rafCount() <= left);
});

test('a stored costume record of the wrong type reads as the defaults', async () => {
  const t = await costumePage({ on: 'no', s: 'red', p: 99, f: 3.9 });
  assert.deepEqual([1, 2, 3].map(t.value), ['ORIGINAL', 'ORIGINAL', 'GRAY']);
  assert.equal(t.$('#b-cmode b').textContent, 'MY COLORS', '"no" is true-like');
});

test('PLAYER 2: his colours, kept in G.costume2 and built as his own frames while player 1\'s stay', async () => {
  const t = await costumePage({ on: 1, s: 4, p: 0, f: 0 });
  const { FR, ATL } = t.w.GAME;
  delete t.G.costume2;
  const mine = FR.hero_custom_idle, sheet1 = ATL[90], beds = ATL[91];
  assert.ok(mine && sheet1, 'player 1\'s frames built at boot');
  t.press('ArrowRight');
  assert.equal(t.$('#b-cseat').textContent, 'PLAYER<2>');
  assert.equal(t.selId(), 'b-cseat');
  assert.deepEqual(plain(t.G.costume2), plain(t.w.COSTUME.SEAT2_DEFAULT), 'his default until he picks');
  assert.deepEqual([1, 2, 3].map(t.value), ['BLUE', 'BROWN', 'YELLOW']);
  assert.equal(t.$('#b-cmode b').textContent, 'MY COLORS');
  assert.match(t.swatch(1), /#2f62d0/);

  t.UI.selectBtn(2);
  t.press('ArrowRight');
  assert.deepEqual(plain(t.G.costume2), { on: 1, s: 8, p: 12, f: 10 });
  assert.deepEqual(plain(t.G.costume), { on: 1, s: 4, p: 0, f: 0 }, 'player 1\'s colours stay');
  assert.equal(t.value(1), 'CYAN');
  assert.equal(t.selId(), 'b-c1');
  assert.equal(FR.hero_custom2_idle[0], 92, 'his frames on his own sheet');
  assert.deepEqual(Array.from(FR.hero_custom2_idle.slice(3)), Array.from(FR.hero_green_idle.slice(3)));
  assert.equal(FR.hero_custom_idle, mine, 'player 1\'s frames stay');
  assert.equal(ATL[90], sheet1);
  assert.equal(ATL[91], beds);
  t.page.frame();
  const drawn = t.$('#cprev').getContext('2d').calls.filter((c) => c.op === 'drawImage').at(-1);
  assert.equal(drawn.args[0], ATL[92], 'the preview shows player 2');

  // OUTFIT off for player 2 only
  t.UI.selectBtn(1);
  t.press('Enter');
  assert.deepEqual([t.G.costume2.on, t.G.costume.on], [0, 1]);

  t.UI.selectBtn(0);
  t.press('ArrowLeft');
  assert.equal(t.$('#b-cseat').textContent, 'PLAYER<1>');
  assert.deepEqual([1, 2, 3].map(t.value), ['RED', 'ORIGINAL', 'ORIGINAL']);
  assert.equal(t.$('#b-cmode b').textContent, 'MY COLORS');
  t.click('#b-cseat');
  assert.equal(t.$('#b-cseat').textContent, 'PLAYER<2>', 'a click switches too');
  assert.equal(t.$('#b-cmode b').textContent, 'STAGE OUTFITS');
});

test('the PLAYER row in Persian', async () => {
  const t = await settingsPage({ storage: { voq_lang: 'fa' } });
  t.UI.costume(() => {});
  t.press('ArrowRight');
  assert.equal(t.$('#b-cseat').textContent, 'بازیکن<۲>');
});
