'use strict';
// The screens of a two-player game: the main menu's 2 PLAYERS and two-player best, the lost
// controller, game over and continue, stage clear and the ending with a line per player, the run's
// one-player line, the guide's join card; and every one-player screen exactly as it was.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const fs = require('fs');
const { twoPage, soloScreens } = require('./two-kit');

const SAVE = { v: 5, u: 3, b: 15000, e: 1, es: 1 };
const withSave = (extra = {}, lang) => ({
  storage: { voq_save: JSON.stringify({ ...SAVE, ...extra }), ...(lang ? { voq_lang: lang } : {}) },
});
// The one-player screens as the game built them before two players (recorded from 95150b4).
const GOLDEN = JSON.parse(fs.readFileSync(path.join(__dirname, 'golden', 'one-player-screens.json'), 'utf8'));
const NEW2 = '<div class="btn" id="b-new2" role="button">2 PLAYERS</div>';

// A two-player game at stage `si`, both seats with these scores.
function twoGame(t, si, s1, s2) {
  const { G } = t;
  G.players = 2;
  G.si = si;
  G.score = s1;
  G.p2 = { score: s2, lives: 2, nextLife: 20000 };
}

test('one player: every game-flow screen is built exactly as before, in English and Persian', async (s) => {
  for (const lang of ['en', 'fa']) {
    for (const players of [undefined, 1]) {
      await s.test(`${lang}, G.players ${players}`, async () => {
        const t = await twoPage(withSave({}, lang));
        t.G.players = players;
        const now = soloScreens(t);
        assert.deepEqual(Object.keys(now), Object.keys(GOLDEN[lang]));
        // the main menu's one change is its new button
        const fa2 = lang === 'fa' ? NEW2.replace('2 PLAYERS', t.w.T('2 PLAYERS')) : NEW2;
        assert.ok(now.title.includes(fa2), 'the 2 PLAYERS button');
        now.title = now.title.replace(fa2, '');
        for (const name of Object.keys(now)) assert.equal(now[name], GOLDEN[lang][name], name);
      });
    }
  }
});

test('2 PLAYERS sits right after START GAME and starts stage 1 for two after the prologue', async () => {
  const t = await twoPage(withSave());
  assert.deepEqual(t.ids().slice(0, 3), ['b-new', 'b-new2', 'b-run']);
  t.$('#b-new2').click();
  assert.equal(t.G.mode, 'story');
  t.press('Enter');
  assert.equal(t.named('newGame').length, 0, 'the first press shows the whole story');
  t.press('Enter');
  assert.deepEqual(t.named('newGame'), [['newGame', 0, 2]]);
  assert.equal(t.G.mode, 'card');
  assert.equal(t.G.players, 2);

  // START GAME still starts a game with no player count given
  t.UI.title();
  t.$('#b-new').click();
  t.press('Enter');
  t.press('Enter');
  assert.deepEqual(t.named('newGame')[1], ['newGame', 0]);
});

test('the main menu shows the two-player best beside the best score once there is one', async (s) => {
  const cases = [
    ['no bests', { b: 0 }, null],
    ['one-player best only', {}, 'BEST SCORE: 15000'],
    ['two-player best only', { b: 0, best2: 900 }, '2P BEST: 900'],
    ['both', { best2: 900 }, 'BEST SCORE: 150002P BEST: 900'],
  ];
  for (const [name, extra, want] of cases) {
    await s.test(name, async () => {
      const t = await twoPage(withSave({ b: extra.b === undefined ? 15000 : extra.b }));
      if (extra.best2) t.G.best2 = extra.best2;
      t.UI.title();
      const line = t.$('.tbest');
      assert.equal(line ? line.textContent : null, want);
      if (extra.best2) assert.equal(t.$('.tbest .best2').classList.contains('after'), !!t.G.best);
    });
  }
  await s.test('Persian', async () => {
    const t = await twoPage(withSave({}, 'fa'));
    t.G.best2 = 900;
    t.UI.title();
    assert.equal(t.$('#b-new2').textContent, 'دو نفره');
    assert.equal(t.$('.tbest .best2').textContent, 'رکورد دو نفره: ۹۰۰');
  });
});

test('a lost controller pauses the fight; its buttons do what they say', async (s) => {
  // [seat given, seat shown, first button, its text]
  const cases = [
    [2, 2, 'b-alone', 'CONTINUE ALONE'],
    [1, 1, 'b-goon', 'GO ON'],
    [undefined, 1, 'b-goon', 'GO ON'],
    ['2', 1, 'b-goon', 'GO ON'],
  ];
  for (const [seat, shown, first, label] of cases) {
    await s.test(`seat ${JSON.stringify(seat)}`, async () => {
      const t = await twoPage();
      twoGame(t, 1, 100, 200);
      t.G.mode = 'play';
      t.UI.padLost(seat);
      assert.equal(t.G.mode, 'paused');
      assert.deepEqual(t.calls.at(-1), ['pauseMusic']);
      assert.equal(t.$('h2').textContent, 'CONTROLLER DISCONNECTED');
      assert.equal(t.$('.ask').textContent, `PLAYER ${shown}: RECONNECT THE CONTROLLER TO GO ON`);
      assert.deepEqual(t.ids(), [first, 'b-main']);
      assert.deepEqual(t.texts(), [label, 'MAIN MENU']);
      t.press('Escape');
      assert.equal(t.G.mode, 'paused', 'no way round the choice');
      t.press('Enter');
      assert.equal(t.G.mode, 'play');
      assert.equal(t.page.el('ui').innerHTML, '');
      assert.deepEqual(t.calls.at(-1), ['resumeMusic']);
      assert.equal(t.named('dropPlayer2').length, shown === 2 ? 1 : 0);
      assert.equal(t.G.players, shown === 2 ? 1 : 2);
    });
  }
  await s.test('MAIN MENU, and the controller coming back', async () => {
    const t = await twoPage();
    twoGame(t, 1, 100, 200);
    t.G.mode = 'play';
    t.UI.padLost(2);
    t.$('#b-main').click();
    assert.equal(t.G.mode, 'title');
    assert.equal(t.named('dropPlayer2').length, 0);
    t.G.mode = 'play';
    t.UI.padLost(2);
    t.UI.resume(); // what the engine calls when the controller is back
    assert.equal(t.G.mode, 'play');
    assert.equal(t.page.el('ui').innerHTML, '');
    assert.equal(t.G.players, 2);
  });
  await s.test('Persian', async () => {
    const t = await twoPage({ storage: { voq_lang: 'fa' } });
    t.G.mode = 'play';
    t.UI.padLost(2);
    const T = t.w.T;
    assert.equal(t.$('.ask').textContent, 'بازیکن ۲: ' + T('RECONNECT THE CONTROLLER TO GO ON'));
    assert.deepEqual(t.texts(), [T('CONTINUE ALONE'), T('MAIN MENU')]);
    assert.match(t.$('h2').textContent, /^[\u0600-\u06FF ]+$/);
  });
});

test('game over with two players: both scores, the two-player best kept, one continue for both', async () => {
  const t = await twoPage();
  twoGame(t, 3, 5000, 7300);
  t.G.best = 15000;
  t.G.best2 = 6000;
  t.G.mode = 'over';
  t.G.credits = 2;
  t.UI.gameOver();
  assert.match(t.text(), /^CONTINUE\?9CREDIT 2P1 SCORE 5000P2 SCORE 7300CONTINUE/);
  assert.equal(t.G.best2, 7300);
  assert.equal(t.G.best, 15000, 'the one-player best is not a two-player game\'s');
  t.press('Enter');
  assert.deepEqual(t.named('continueStage'), [['continueStage']]);
  assert.equal(t.G.mode, 'card');

  t.G.mode = 'over';
  t.G.credits = 0;
  t.G.p2.score = 200;
  t.UI.gameOver();
  assert.equal(t.text(), 'GAME OVERNO CREDITS LEFTP1 SCORE 5000P2 SCORE 200MAIN MENU');
  assert.equal(t.G.best2, 7300, 'a lower score keeps the best');
  t.UI.gameOverFinal();
  assert.equal(t.text(), 'GAME OVERP1 SCORE 5000P2 SCORE 200');

  const fa = await twoPage({ storage: { voq_lang: 'fa' } });
  twoGame(fa, 0, 12, 34);
  fa.G.credits = 0;
  fa.UI.gameOver();
  assert.deepEqual(Array.from(fa.page.doc.querySelectorAll('#ui .title-sub'), (e) => e.textContent).slice(1),
    ['امتیاز بازیکن ۱ ۱۲', 'امتیاز بازیکن ۲ ۳۴']);
});

test('stage clear with two players: a row per player, each bonus paid once into its own score', async () => {
  const t = await twoPage();
  twoGame(t, 1, 1000, 2000);
  t.hp[1] = 50;
  t.hp[2] = 7;
  t.G.mode = 'play';
  t.UI.stageClear();
  assert.equal(t.G.mode, 'clear');
  const rows = () => Array.from(t.page.doc.querySelectorAll('#ui .ptally .row'), (r) => Array.from(r.children, (c) => c.textContent));
  assert.deepEqual(rows(), [['', 'HP BONUS', 'SCORE'], ['P1', '+1000', '2000'], ['P2', '+140', '2140']]);
  assert.equal(t.$('.card').textContent, 'STAGE 2 CLEAR!');
  assert.ok(t.$('.screen').classList.contains('nolang'));
  assert.deepEqual(t.named('payBonus'), [['payBonus']]);
  assert.deepEqual(t.named('hpBonus'), [], 'the one-player tally is not asked');
  assert.equal(t.G.best2, 2140);
  t.UI.stageClear();
  assert.deepEqual(t.named('payBonus').length, 1, 'a rebuild does not pay again');
  assert.deepEqual(rows()[2], ['P2', '+140', '2140']);
  assert.deepEqual([t.G.score, t.G.p2.score], [2000, 2140]);
  t.page.tick(700);
  t.press('KeyJ');
  assert.deepEqual(t.named('nextStage'), [['nextStage']]);

  // the next clear pays again
  t.G.mode = 'play';
  t.UI.stageClear();
  assert.equal(t.named('payBonus').length, 2);
  assert.deepEqual(rows()[1], ['P1', '+1000', '3000']);
});

test('stage clear with two players but no engine tally shows the one-player tally', async () => {
  const t = await twoPage();
  twoGame(t, 1, 1000, 2000);
  delete t.GAME.payBonus;
  t.hp[1] = 10;
  t.G.mode = 'play';
  t.UI.stageClear();
  assert.match(t.text(), /HP BONUS\+200SCORE1200/);
  assert.equal(t.$('.ptally'), null);
});

test('the ending for two: each player\'s score, then the story, then the main menu', async () => {
  const t = await twoPage();
  twoGame(t, 4, 91000, 88000);
  t.G.mode = 'play';
  t.UI.stageClear();
  t.page.tick(700);
  t.$('.screen').click();
  assert.equal(t.G.mode, 'story');
  assert.equal(t.text(), 'FINAL SCOREP1 SCORE 91000P2 SCORE 88000PRESS ANY BUTTON');
  assert.ok(t.$('.screen').classList.contains('nolang'), 'English, as the clear and the story');
  t.press('Enter');
  assert.match(t.text(), /^FINAL SCORE/, 'the press that ended the clear may still be down');
  t.page.tick(700);
  t.press('Enter');
  assert.match(t.text(), /THE SHADOW FELL/);
  t.$('.screen').click();
  t.$('.screen').click();
  assert.equal(t.G.mode, 'title');
});

test('the endless run after a two-player game says it is one player\'s', async (s) => {
  for (const [players, line] of [[2, 'ONE PLAYER ONLY'], [1, null], [undefined, null]]) {
    await s.test(`G.players ${players}`, async () => {
      const t = await twoPage(withSave());
      t.G.players = players;
      t.UI.runMenu(t.UI.title);
      const e = t.$('.panel .ask');
      assert.equal(e ? e.textContent : null, line);
      assert.deepEqual(t.ids(), ['b-rs-slow', 'b-rs-normal', 'b-rs-fast', 'b-back']);
    });
  }
});

test('HOW TO PLAY: how a second player joins on each device', async (s) => {
  const card = (t) => t.$('.gjoin').textContent;
  await s.test('keyboard: player 2\'s start key from the input, else "\\"', async () => {
    const t = await twoPage();
    const I = t.w.Input;
    const had = I.keyMapOf;
    I.keyMapOf = undefined;
    t.UI.help(t.UI.title, 'keys');
    assert.equal(card(t), '2 PLAYERS: PRESS \\ TO JOIN');
    I.keyMapOf = (p) => (p === 2 ? { start: ['Digit0', 'KeyP'] } : {});
    t.UI.help(t.UI.title, 'keys');
    assert.equal(t.$('.gjoin kbd').textContent, '0');
    I.keyMapOf = () => ({ start: [] });
    t.UI.help(t.UI.title, 'keys');
    assert.equal(t.$('.gjoin kbd').textContent, '\\', 'an empty set falls back');
    I.keyMapOf = had;
  });
  await s.test('controller and touch', async () => {
    const t = await twoPage();
    t.UI.help(t.UI.title, 'pad');
    assert.match(card(t), /^2 PLAYERS: PRESS .+ ON A SECOND CONTROLLER$/);
    assert.ok(t.$('.gjoin').innerHTML.includes(t.w.Input.padGlyph((t.w.Input.padMap.start || [])[0])), 'the start button\'s badge');
    t.UI.help(t.UI.title, 'touch');
    assert.equal(card(t), "2 PLAYERS: TOUCH CONTROLS ARE PLAYER 1'S   PLAYER 2 JOINS WITH A KEYBOARD OR CONTROLLER");
  });
  await s.test('Persian', async () => {
    const t = await twoPage({ storage: { voq_lang: 'fa' } });
    for (const view of ['keys', 'pad', 'touch']) {
      t.UI.help(t.UI.title, view);
      const words = Array.from(t.page.doc.querySelectorAll('#ui .gjoin span'), (e) => e.textContent.trim()).filter(Boolean);
      for (const w of words) assert.doesNotMatch(w.replace(/START|OPTIONS|MENU/g, ''), /[A-Za-z]/, `${view}: ${w}`);
    }
    assert.deepEqual([...t.w.LANG.missing], []);
  });
});
