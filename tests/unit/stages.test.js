'use strict';
// Stage data: what the engine relies on, the download links per host, and the blocks that
// builds read out of the script (addresses for the launcher, hell data for the art).
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const { loadPage, treeFile } = require('./harness');

const stagesAt = (url, web) => loadPage({ scripts: ['js/stages.js'], url, globals: web ? { VOQ_WEB: web } : {} });
const page = stagesAt();
const STAGES = page.val('STAGES'), ENEMY = page.val('ENEMY'), HELL = page.val('HELLDATA');

test('five stages in play order, each wave reachable, one boss wave at the end', () => {
  assert.deepEqual(STAGES.map((s) => s.id), ['hospital', 'graveyard', 'hell', 'funland', 'corridor']);
  STAGES.forEach((s, i) => {
    assert.equal(s.label, 'STAGE ' + (i + 1));
    assert.ok(s.yMax > s.yMin, s.id);
    const ats = s.waves.map((w) => w.at);
    assert.deepEqual(ats, [...ats].sort((a, b) => a - b), `${s.id}: waves in camera order`);
    for (const w of s.waves) {
      assert.ok(w.at <= s.width - 960, `${s.id} wave at ${w.at} is reachable`);
      for (const [type, side, delay] of w.spawn) {
        assert.ok(ENEMY[type] && !ENEMY[type].boss, `${s.id}: ${type} is a common enemy`);
        assert.ok(side === 1 || side === -1);
        assert.ok(Number.isInteger(delay) && delay >= 0);
      }
    }
    const bosses = s.waves.filter((w) => w.boss);
    assert.equal(bosses.length, 1);
    assert.equal(s.waves[s.waves.length - 1], bosses[0]);
    assert.ok(ENEMY[bosses[0].boss].boss);
    assert.ok(s.start.y >= s.yMin && s.start.y <= s.yMax);
  });
  // the hospital's and the others' boss waves stop at the end of the scroll; hell keeps the statue in view
  assert.deepEqual(STAGES.map((s) => s.width - 960 - s.waves[s.waves.length - 1].at), [0, 0, 730, 0, 0]);
});

test('pick-ups: one per stage, and only the corridor has the big one', () => {
  assert.deepEqual(STAGES.map((s) => s.items.map((i) => i.type)), [['med'], ['med'], ['med'], ['med'], ['bigmed']]);
});

test('funland ducks start inside their own zones, and the zones never meet', () => {
  const ducks = STAGES[3].ducks;
  for (const d of ducks) assert.ok(d.x >= d.zone[0] && d.x <= d.zone[1]);
  const zones = ducks.map((d) => d.zone).sort((a, b) => a[0] - b[0]);
  for (let i = 1; i < zones.length; i++) assert.ok(zones[i][0] > zones[i - 1][1]);
  assert.equal(STAGES.filter((s) => s.ducks).length, 1);
});

test('the hell floor line runs along the whole stage, left to right', () => {
  const top = STAGES[2].top;
  assert.equal(top.length, 51);
  assert.deepEqual([top[0][0], top[top.length - 1][0]], [0, STAGES[2].width]);
  for (let i = 1; i < top.length; i++) assert.ok(top[i][0] > top[i - 1][0]);
  for (const [, y] of top) assert.ok(y < STAGES[2].yMax);
  assert.deepEqual(top.filter(([x]) => x >= 1911 && x <= 1972).map(([, y]) => y), [319, 319]);
});

test('every picture and track named by a stage is one the game has', () => {
  const pics = ['assets/bg_hospital.jpg', 'assets/bg_graveyard.jpg', 'assets/bg_hell.jpg', 'assets/bg_funland_nohead.jpg', 'assets/bg_corridor.jpg'];
  assert.deepEqual(STAGES.map((s) => s.bg), pics);
  assert.deepEqual(STAGES.map((s) => s.track), ['music_1.mp3', 'music_2.mp3', 'music_3.mp3', 'music_4.mp3', 'music.mp3']);
  assert.deepEqual(STAGES.map((s) => s.width), [2200, 2880, 2880, 2880, 2880]);
  assert.deepEqual(STAGES[1].fg, [{ img: 'assets/fg_arches.png', x: 1148, y: 54 }]);
});

test('enemy table: kinds, themes and boss rows', () => {
  const kinds = new Set(['zombie', 'shade', 'soldier', 'demon', 'clownboss', 'shadow']);
  for (const [k, e] of Object.entries(ENEMY)) {
    assert.ok(kinds.has(e.kind), k);
    for (const f of ['hp', 'dmg', 'score', 'w']) assert.equal(typeof e[f], 'number', `${k}.${f}`);
    if (e.base) assert.ok(ENEMY[e.base], `${k} borrows pictures of ${e.base}`);
    if (e.kind === 'soldier') assert.ok(e.sprite && e.burst >= 1 && e.aim > 0, k);
  }
  for (const z of ['zA', 'zB', 'zC', 'zD']) assert.deepEqual(Object.keys(ENEMY[z].names).sort(), ['burnt', 'clown', 'grave']);
  assert.deepEqual(Object.keys(ENEMY.shade.names).sort(), ['fire', 'fun']);
  assert.deepEqual(Object.keys(ENEMY).filter((k) => ENEMY[k].boss), ['kalehpook', 'ghabrkan', 'sheytoon', 'dalghak', 'sayeh']);
  // stage themes name only looks the table has
  for (const s of STAGES) {
    if (s.zTheme) assert.ok(ENEMY.zA.names[s.zTheme], s.id);
    if (s.sTheme) assert.ok(ENEMY.shade.names[s.sTheme], s.id);
  }
});

test('story texts', () => {
  const story = page.val('STORY');
  assert.equal(story.prologue.length, 5);
  assert.equal(story.ending.length, 3);
  assert.equal(story.ending[2], 'BECAUSE THE SHADOW IS HIM.');
});

test('download links: a build\'s own downloads/ on any host, a real site\'s files, never a placeholder\'s', async (t) => {
  const files = (base) => ({ exe: base + 'VOQ_TheGame_Setup.exe', deb: base + 'voq-the-game_amd64.deb', apk: base + 'VOQ_TheGame.apk' });
  const none = { exe: '', deb: '', apk: '' };
  const release = { site: 'https://voqgame.example/', downloads: ['exe', 'deb'] };
  const real = { site: 'https://voq.games.org/', downloads: [] };
  const cases = [
    ['a release\'s web build on a game portal', 'https://games.portal.example/voq/', release, ['exe', 'deb'], files('downloads/'), true],
    ['the same on this machine', 'http://127.0.0.1:8080/', release, ['exe', 'deb'], files('downloads/'), true],
    ['the same with the phone package', 'https://games.portal.example/voq/', { ...release, downloads: ['exe', 'deb', 'apk'] },
      ['exe', 'deb', 'apk'], files('downloads/'), true],
    ['the same opened from a file (the phone app)', 'file:///android_asset/index.html', release, ['exe', 'deb'], files('downloads/'), false],
    ['a web build without downloads for the placeholder site', 'https://voqgame.example/', { ...release, downloads: [] }, [], none, false],
    ['a web build without downloads for a real site', 'https://games.portal.example/voq/', real, ['exe', 'deb'], files('https://voq.games.org/downloads/'), true],
    ['the same on this machine', 'http://localhost:8080/', real, [], none, false],
    ['the launcher window', 'http://127.0.0.1:47321/', null, [], none, false],
    ['no word from a web build, on the placeholder site', 'https://voqgame.example/', null, [], none, false],
  ];
  for (const [name, url, web, offer, links, show] of cases) {
    await t.test(name, () => {
      assert.deepEqual(stagesAt(url, web).val('DL'), { offer, show, ...links });
    });
  }
});

test('a web build made for another site takes every address from it; an address it cannot use leaves the default', async (t) => {
  const site = page.val('SITE');
  assert.deepEqual(stagesAt('https://voq.games.org/', { site: 'https://voq.games.org/play/' }).val('SITE'),
    { home: 'https://voq.games.org/play/', downloads: 'https://voq.games.org/play/downloads/', support: 'https://voq.games.org/play/support/', marker: site.marker });
  for (const bad of ['ftp://voq.games.org/', 'https://voq.games.org/play', 'https://voq.games.org/?x=1', '', 7]) {
    await t.test(String(bad), () => assert.deepEqual(stagesAt('https://voq.games.org/', { site: bad }).val('SITE'), site));
  }
});

test('the address lines the launcher build reads stay in their form', () => {
  const src = fs.readFileSync(treeFile('js/stages.js'), 'utf8');
  const site = page.val('SITE');
  const line = (key) => src.split('\n').filter((l) => new RegExp(`^\\s*${key}: '[^']*',$`).test(l));
  assert.equal(line('support').length, 1);
  assert.equal(line('marker').length, 1);
  assert.equal(line('support')[0].trim(), `support: '${site.support}',`);
  assert.equal(line('marker')[0].trim(), `marker: '${site.marker}',`);
  assert.equal(site.marker.length, 1);
  for (const k of ['home', 'downloads', 'support']) assert.match(site[k], /^https:\/\/[a-z0-9.-]+\.example\/([a-z]+\/)?$/);
});

test('hell data: the statue cells, lava hands and glints, readable as JSON by the art build', () => {
  const src = fs.readFileSync(treeFile('js/stages.js'), 'utf8');
  const m = /\/\/ HELLDATA-BEGIN[^\n]*\n\s*const HELLDATA = ([\s\S]*?);\n\s*\/\/ HELLDATA-END/.exec(src);
  assert.ok(m, 'marked block');
  assert.deepEqual(JSON.parse(m[1]), HELL);

  assert.equal(HELL.cells.length, 136);
  const keys = new Set(HELL.cells.map(([x, y]) => x + ',' + y));
  assert.equal(keys.size, 136);
  for (const [x, y] of HELL.cells) {
    assert.ok(x >= 1585 && x <= 1729 && (x - 1585) % 12 === 0, `cell x ${x}`);
    assert.ok(y >= 146 && y <= 326 && (y - 146) % 12 === 0, `cell y ${y}`);
  }
  for (const c of ['1645,146', '1657,146', '1621,158']) assert.ok(keys.has(c), c);
  const cellOf = (x, y) => (1585 + 12 * Math.floor((x - 1585) / 12)) + ',' + (146 + 12 * Math.floor((y - 146) / 12));
  // cracks start inside the statue; the eyes and the mouth are on it
  for (const [x, y] of [[1662, 200], [1630, 262], [1700, 262], [1662, 300], [1610, 215], [1716, 215], [1641, 249], [1687, 249], [1661, 285]]) {
    assert.ok(keys.has(cellOf(x, y)), `${x},${y} on the statue`);
  }

  assert.equal(HELL.hands.length, 27);
  assert.deepEqual(HELL.hands.map((h) => h[0]).sort((a, b) => a - b), [...Array(27).keys()]);
  for (const h of [[0, 461, 272], [1, 246, 308], [26, 2743, 367]]) assert.deepEqual(HELL.hands.find((x) => x[0] === h[0]), h);
  for (const [, x, y] of HELL.hands) assert.ok(x > 0 && x < 2880 && y >= 250 && y < 440, `hand at ${x},${y} on the lava`);

  assert.equal(HELL.glints.length, 160);
  const gx = HELL.glints.map((g) => g[0]), gy = HELL.glints.map((g) => g[1]);
  assert.deepEqual([Math.min(...gx), Math.max(...gx), Math.min(...gy), Math.max(...gy)], [123, 2851, 254, 376]);
});
