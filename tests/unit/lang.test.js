'use strict';
// Menu languages: T, LANG.dom, the saved choice.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness');

function langPage(opts = {}) {
  const page = loadPage({ scripts: ['js/lang.js'], ...opts });
  return { page, LANG: page.win.LANG, T: page.win.T };
}

function persian() {
  const p = langPage({ storage: { voq_lang: 'fa' } });
  p.LANG.load();
  assert.equal(p.LANG.cur, 'fa');
  return p;
}

const FA = /[\u0600-\u06FF]/;

test('translation of single texts, first rule that matches', () => {
  const { T, LANG } = persian();
  const cases = [
    ['SCORE 1234', 'امتیاز ۱۲۳۴'],
    ['BEST (NORMAL)', 'رکورد (' + T('NORMAL') + ')'],
    ['120 M', '۱۲۰ متر'],
    ['LANGUAGE: فارسی', T('LANGUAGE') + ': فارسی'],
    ['JUMP = SPACE', T('JUMP') + ' = SPACE'],
    ['1234', '1234'],                                   // nothing Persian: Latin digits stay
    ['  MAIN\u00A0MENU ', '  ' + T('MAIN MENU') + ' '],  // no-break space looked up as a space
    ['STAGE 1 - HOSPITAL', T('STAGE') + ' ۱ - ' + T('HOSPITAL')],
    ['MUSIC: ON', T('MUSIC') + ': ' + T('ON')],
    ['UP OR DOWN', T('UP') + ' یا ' + T('DOWN')],
    ['PAUSE   CHANGE KEYS IN SETTINGS', T('PAUSE') + '   ' + T('CHANGE KEYS IN SETTINGS')],
    ['SCORE:', T('SCORE') + ':'],
    ['BEST?!', T('BEST') + '?!'],
    ['SIZE 100%', T('SIZE') + ' ۱۰۰%'],
    ['CREDIT -3', T('CREDIT') + ' -۳'],
    ['+20 SCORE', '+۲۰ ' + T('SCORE')],
    ['X2', '۲ بار'],                                    // dictionary before the kept x-number rule
    ['x12', 'x12'],
    ['SPACE', 'SPACE'],
    ['D-PAD', 'D-PAD'],
    ['F12', 'F12'],
    ['ENGLISH', 'ENGLISH'],
    ['', ''],
    ['   ', '   '],
  ];
  for (const [en, fa] of cases) assert.equal(T(en), fa, JSON.stringify(en));
  assert.equal(T(null), null);
  assert.equal(T(undefined), undefined);
  assert.equal(T(7), '7');
  assert.equal(LANG.t, T);
  // nothing above is missing; an unknown sentence is, and comes back as it was
  assert.deepEqual([...LANG.missing], []);
  assert.equal(T('HP BONUS'), 'HP BONUS');
  assert.equal(T('NEW THINGS: COMING SOON'), 'NEW THINGS: COMING SOON');
  assert.deepEqual([...LANG.missing].sort(), ['COMING SOON', 'HP BONUS', 'NEW THINGS']);
});

test('the dictionary: the given rows as they stand, every entry Persian with Persian digits', () => {
  const { T } = persian();
  const given = {
    'START GAME': 'بزن بریم!',
    'ENDLESS RUN': 'سگدوی بیپایان',
    'PAUSED': 'وایسا!',
    'GAME OVER': 'باختی!',
    'VERY EASY': 'آب خوردن',
    'PRESS START TO CONTINUE': 'START رو بزن ادامه بدیم',
    'OR': 'یا',
    'BEST': 'رکورد',
    '5 BLADES, THEY COME BACK': '۵ تا تیغ داری، دوباره پر میشن',
    'MOVE: LEFT STICK OR D-PAD': 'راه رفتن: استیک چپ یا D-PAD',
    'SIZE +': 'سایز +',
    'ORIGINAL': 'اصلی',
  };
  for (const [en, fa] of Object.entries(given)) assert.equal(T(en), fa, en);

  const keys = ['START GAME', 'ENDLESS RUN', 'STAGE SELECT', 'HOW TO PLAY', 'SETTINGS', 'FULLSCREEN', 'DOWNLOAD',
    'BEST SCORE', 'BACK', 'MAIN MENU', 'MUSIC', 'SOUND FX', 'ON', 'OFF', 'DIFFICULTY', 'VERY EASY', 'EASY', 'NORMAL',
    'HARD', 'VERY HARD', 'TOUCH BUTTONS', 'AUTO', 'TOUCH LAYOUT', 'CONTROLLER', 'KEYBOARD', 'PHONE', 'LANGUAGE',
    'PAUSED', 'PAUSE', 'RESUME', 'RESTART STAGE', 'PLAY OFFLINE ON YOUR PC OR PHONE', 'LOADING...', 'TURN YOUR PHONE',
    'SIDEWAYS', 'GAME OVER', 'NO CREDITS LEFT', 'CONTINUE?', 'CONTINUE', 'GIVE UP', 'PRESS START TO CONTINUE',
    'CREDIT', 'SCORE', 'FINAL SCORE', 'STAGE', 'HOSPITAL', 'GRAVEYARD', 'HELL', 'FUNLAND', 'CORRIDOR', 'SLOW', 'FAST',
    'BEST', 'RUN OVER', 'DISTANCE', 'HEARTS', 'RUN AGAIN', 'RESTART RUN', 'NEW RECORD!', 'MOVE', 'RUN', 'HIT', 'JUMP',
    'DUCK', 'BLADE', 'SPECIAL', 'LEFT', 'RIGHT', 'UP', 'DOWN', 'OR', 'X2',
    'PICK A KEY, THEN PRESS THE NEW KEY ON YOUR KEYBOARD', 'PRESS A KEY...', 'RESET TO DEFAULT',
    'MENUS ALWAYS WORK WITH THE ARROWS, ENTER AND ESC', 'PICK AN ACTION, THEN PRESS THE BUTTON YOU WANT FOR IT',
    'PRESS A BUTTON...', 'NO CONTROLLER YET - CONNECT ONE AND PRESS ANY BUTTON', 'CONNECTED', 'PLAYSTATION CONTROLLER',
    'XBOX CONTROLLER', 'BUTTON', 'MOVE: LEFT STICK OR D-PAD', 'RESET', 'CONTROLLER RESET', 'KEYS RESET',
    'CONTROLLER CONNECTED', 'CONTROLLER DISCONNECTED', 'NO KEY PRESSED', 'NO BUTTON PRESSED',
    'ENDLESS RUN IS ALREADY OPEN', 'SECRET! ENDLESS RUN UNLOCKED', 'PRESS BACK AGAIN TO EXIT',
    'DRAG ANY BUTTON TO MOVE IT - TAP ONE TO PICK IT', 'SIZE', 'SIZE +', 'SIZE -', 'SEE-THROUGH', 'JOYSTICK',
    'FLOATING', 'FIXED', 'DONE', 'OPENING THE SUPPORT PAGE...', 'OPEN THIS LINK IN YOUR BROWSER', 'COSTUME', 'OUTFIT',
    'STAGE OUTFITS', 'MY COLORS', 'SHIRT', 'PANTS', 'SHOES', 'ORIGINAL', 'BLACK', 'WHITE', 'GRAY', 'RED', 'PINK',
    'PURPLE', 'BLUE', 'CYAN', 'GREEN', 'YELLOW', 'ORANGE', 'BROWN', 'JUMP SLASH', 'THROW A BLADE', 'DEVIL HANDS',
    'DEVIL HAND', 'THE DEVIL', 'THE CLOWN', 'WALK ANYWHERE ON THE FLOOR', 'TAP A DIRECTION TWICE',
    'PUSH THE STICK ALL THE WAY', 'ALL THE WAY', 'OR TAP A DIRECTION TWICE', 'A LITTLE PUSH = A SLOW WALK',
    'KEEP HITTING: ZAP, BURST, SWORD', 'JUMP OVER LOW HITS', 'HIT IN THE AIR', 'BULLETS FLY OVER YOU',
    '5 BLADES, THEY COME BACK', 'WHEN THE SP BAR IS FULL', 'HIT THEM', 'THEY HURT THE DEVIL', 'HIT IT WHEN IT IS STUCK',
    'AFTER IT SLAMS DOWN', 'LEFT SIDE', 'L STICK', 'ORBS AND BALLOONS CAN BE DESTROYED', 'CHANGE KEYS IN SETTINGS',
    "TIP: YOU CAN DESTROY ORBS AND BALLOONS. HIT THE DEVIL'S HANDS AND THE CLOWN WHEN IT IS STUCK."];
  assert.equal(new Set(keys).size, 152);
  const latinNames = { 'PRESS START TO CONTINUE': ['START'], 'MOVE: LEFT STICK OR D-PAD': ['D-PAD'],
    'WHEN THE SP BAR IS FULL': ['SP'], 'MENUS ALWAYS WORK WITH THE ARROWS, ENTER AND ESC': ['ENTER', 'ESC'] };
  for (const en of keys) {
    const fa = T(en);
    assert.match(fa, FA, `${en} has a Persian entry`);
    assert.doesNotMatch(fa, /[0-9]/, `${en}: digits are Persian`);
    for (const name of latinNames[en] || []) assert.ok(fa.includes(name), `${en} keeps ${name}`);
    // whole-sentence entries win over the separator rule (no half-English result)
    assert.doesNotMatch(fa.replace(/START|D-PAD|SP|ENTER|ESC/g, ''), /[A-Za-z]/, en);
  }
});

test('LANG.dom translates texts and labels, but not key caps or nolang', () => {
  const { page, LANG } = persian();
  const box = page.doc.createElement('div');
  box.innerHTML =
    '<div class="screen"><h2>SETTINGS</h2>' +
    '<button class="btn" aria-label="back">BACK</button>' +
    '<p>PRESS <kbd>SPACE</kbd> OR <kbd><b>UP</b></kbd></p>' +
    '<div class="nolang">STAGE 1 <span aria-label="score">SCORE 10</span></div>' +
    '<span aria-label="main menu"> </span>' +
    '<p>  MAIN MENU  </p></div>';
  LANG.dom(box);
  const q = (s) => box.querySelector(s);
  assert.equal(q('h2').textContent, page.win.T('SETTINGS'));
  assert.equal(q('.btn').textContent, page.win.T('BACK'));
  assert.equal(q('.btn').getAttribute('aria-label'), page.win.T('BACK'));     // labels are looked up in capitals
  assert.equal(q('span[aria-label]:not([aria-label="score"])').getAttribute('aria-label'), page.win.T('MAIN MENU'));
  const kbds = box.querySelectorAll('kbd');
  assert.deepEqual(kbds.map((k) => k.textContent), ['SPACE', 'UP']);
  assert.equal(q('.nolang').textContent, 'STAGE 1 SCORE 10');
  assert.equal(q('.nolang span').getAttribute('aria-label'), 'score');
  assert.equal(box.querySelectorAll('p')[1].textContent, '  ' + page.win.T('MAIN MENU') + '  ');
  // the white-space-only node was left alone
  assert.equal(q('span[aria-label]:not([aria-label="score"])').textContent, ' ');

  // an element that itself lies inside nolang is skipped whole
  const inner = page.doc.createElement('div');
  inner.innerHTML = '<div class="nolang"><p>BACK</p></div>';
  LANG.dom(inner.querySelector('p'));
  assert.equal(inner.querySelector('p').textContent, 'BACK');
  assert.doesNotThrow(() => LANG.dom(null));
});

test('in English nothing is translated', () => {
  const { page, LANG, T } = langPage();
  LANG.load();
  assert.equal(LANG.cur, 'en');
  assert.equal(T('BACK'), 'BACK');
  assert.equal(T('SCORE 1234'), 'SCORE 1234');
  const box = page.doc.createElement('div');
  box.innerHTML = '<button aria-label="back">BACK</button>';
  LANG.dom(box);
  assert.equal(box.innerHTML, '<button aria-label="back">BACK</button>');
});

test('applying Persian sets the page language, body class and static texts', () => {
  const { page, LANG, T } = langPage();
  const root = page.doc.documentElement;
  LANG.set('fa');
  assert.equal(root.getAttribute('lang'), 'fa');
  assert.ok(page.doc.body.classList.contains('lang-fa'));
  assert.equal(page.el('loading').firstElementChild.textContent, T('LOADING...'));
  assert.equal(page.el('loading').querySelector('.bar').childElementCount, 1, 'the bar is kept');
  assert.equal(page.el('rotate').innerHTML, T('TURN YOUR PHONE') + '<br>' + T('SIDEWAYS'));
  LANG.next();
  assert.equal(LANG.cur, 'en');
  assert.equal(root.getAttribute('lang'), 'en');
  assert.ok(!page.doc.body.classList.contains('lang-fa'));
  assert.equal(page.el('loading').firstElementChild.textContent, 'LOADING...');
  assert.equal(page.el('rotate').innerHTML, 'TURN YOUR PHONE<br>SIDEWAYS');
  // the loading element is gone after boot: applying still works
  page.el('loading').remove();
  assert.doesNotThrow(() => LANG.set('fa'));
});

test('switching saves the code, ignores unknown codes and empties the cache', () => {
  const { page, LANG, T } = langPage();
  LANG.set('de');
  LANG.set(null);
  assert.equal(LANG.cur, 'en');
  assert.deepEqual(page.local.writes, []);
  LANG.next();
  assert.equal(LANG.cur, 'fa');
  assert.deepEqual(page.local.writes, [['voq_lang', 'fa']]);
  const first = T('SCORE 5');
  assert.ok(LANG.cache.size > 0);
  LANG.set('en');
  assert.equal(LANG.cache.size, 0);
  LANG.set('fa');
  assert.ok(!LANG.cache.has('SCORE 5'));
  assert.equal(T('SCORE 5'), first);
  assert.equal(LANG.cache.get('SCORE 5'), first);
  assert.deepEqual(page.local.dump(), { voq_lang: 'fa' });
});

test('the translation cache empties whole past 3000 entries', () => {
  const { LANG, T } = persian();
  for (let i = 0; i < 3001 && LANG.cache.size < 3001; i++) T('SCORE ' + i);
  assert.equal(LANG.cache.size, 3001);
  assert.ok(LANG.cache.has('SCORE 0'));
  assert.equal(T('SCORE 3001'), T('SCORE') + ' ۳۰۰۱');
  assert.equal(LANG.cache.size, 2);   // emptied, then 'SCORE 3001' and 'SCORE'
});

test('a bad saved language or broken storage starts in English and never throws', () => {
  const bad = ['de', '', 'FA', ' fa', 'fa ', '"fa"', '["fa"]', '{"cur":"fa"}', 'null', 'undefined', '__proto__',
    'toString', 'constructor', '\u0000fa', 'x'.repeat(100000)];
  for (const v of bad) {
    const { page, LANG, T } = langPage({ storage: { voq_lang: v } });
    assert.doesNotThrow(() => LANG.load(), JSON.stringify(v.slice(0, 20)));
    assert.equal(LANG.cur, 'en');
    assert.equal(T('BACK'), 'BACK');
    assert.equal(page.doc.documentElement.getAttribute('lang'), 'en');
    assert.deepEqual(page.local.writes, [], 'loading never writes');
  }
  for (const mode of ['blocked', 'throw']) {
    const { LANG } = langPage({ storage: { voq_lang: 'fa' }, storageMode: mode });
    assert.doesNotThrow(() => LANG.load());
    assert.equal(LANG.cur, 'en');
    // switching still works for this visit
    assert.doesNotThrow(() => LANG.set('fa'));
    assert.equal(LANG.cur, 'fa');
  }
  // a full storage: the write fails silently, the switch holds
  const { page, LANG } = langPage({ storageMode: 'full' });
  assert.doesNotThrow(() => LANG.next());
  assert.equal(LANG.cur, 'fa');
  assert.deepEqual(page.local.dump(), {});
});

test('isFa and the offered languages', () => {
  const { LANG } = langPage();
  const cases = [['سلام', true], ['SCORE ۱۲', true], ['\u0600', true], ['\u06FF', true], ['\u0700', false],
    ['SCORE 12', false], ['', false], [null, false], [12, false]];
  for (const [t, want] of cases) assert.equal(LANG.isFa(t), want, String(t));
  assert.deepEqual([...LANG.list], ['en', 'fa']);
  assert.deepEqual({ ...LANG.names }, { en: 'ENGLISH', fa: 'فارسی' });
});
