// Stage data: stages, story, enemy table, download links, hell data.
(function () {
  'use strict';

  // What a web build says about its release (js/web.js, written by scripts/web.mjs): the makers'
  // site it was made for and the files it carries in its own downloads/ folder.
  const WEB = window.VOQ_WEB || {};

  // Every outside address of the game, and the one-character marker the launcher's guarded
  // routes expect. The launcher's build reads `support` and `marker` from these lines; a web build
  // made for another site (scripts/package's VOQ_SITE) takes every address from that site instead.
  const DEFAULT_SITE = Object.freeze({
    home: 'https://voqgame.example/',
    downloads: 'https://voqgame.example/downloads/',
    support: 'https://voqgame.example/support/',
    marker: 'V',
  });
  const SITE = (() => {
    const home = typeof WEB.site === 'string' && /^https?:\/\/[^/?#\s]+\/([^?#\s]*\/)?$/.test(WEB.site) ? WEB.site : '';
    if (!home) return DEFAULT_SITE;
    return Object.freeze({ home, downloads: home + 'downloads/', support: home + 'support/', marker: DEFAULT_SITE.marker });
  })();

  // Enemy archetypes. Theme names replace `name` for common enemies on themed stages.
  const ENEMY = {
    zA: { name: 'ROTTER', names: { burnt: 'CINDER', clown: 'CHUCKLES', grave: 'GHOUL' }, kind: 'zombie', hp: 34, spd: 1.25, dmg: 8, score: 100, w: 24 },
    zB: { name: 'LANKY', names: { burnt: 'ASH WALKER', clown: 'STILTS', grave: 'MOURNER' }, kind: 'zombie', hp: 44, spd: 1.05, dmg: 10, score: 150, w: 24 },
    zC: { name: 'BRAINLESS', names: { burnt: 'HOTHEAD', clown: 'GIGGLES', grave: 'SKULLCAP' }, kind: 'zombie', hp: 30, spd: 1.55, dmg: 9, score: 130, w: 24 },
    zD: { name: 'FLAGGER', names: { burnt: 'FLAMER', clown: 'PARTY BOY', grave: 'WIDOW' }, kind: 'zombie', hp: 24, spd: 1.75, dmg: 7, score: 120, w: 24 },
    shade: { name: 'HOOD', names: { fire: 'IMP', fun: 'PHANTOM' }, kind: 'shade', hp: 40, spd: 1.3, dmg: 10, score: 220, w: 34 },
    sold: { name: 'SOLDIER', kind: 'soldier', hp: 46, spd: 1.3, dmg: 9, score: 250, w: 26, sprite: 'sold', burst: 1, aim: 34 },
    swat: { name: 'SWAT', kind: 'soldier', hp: 62, spd: 1.15, dmg: 9, score: 350, w: 26, sprite: 'sold_swat', burst: 2, aim: 34 },
    elite: { name: 'ELITE', kind: 'soldier', hp: 54, spd: 1.5, dmg: 10, score: 450, w: 26, sprite: 'sold_elite', burst: 3, aim: 24 },
    kalehpook: { name: 'BIG BRAINLESS', kind: 'zombie', hp: 300, spd: 1.5, dmg: 13, score: 3000, w: 36, boss: true, base: 'zC', mul: 1.4 },
    ghabrkan: { name: 'GRAVEDIGGER', kind: 'shade', hp: 320, spd: 1.6, dmg: 13, score: 4000, w: 46, boss: true, mul: 1.4 },
    sheytoon: { name: 'THE DEVIL', kind: 'demon', hp: 260, spd: 0, dmg: 12, score: 5000, w: 0, boss: true },
    dalghak: { name: 'THE CLOWN', kind: 'clownboss', hp: 300, spd: 0, dmg: 12, score: 6000, w: 0, boss: true },
    sayeh: { name: 'THE SHADOW', kind: 'shadow', hp: 440, spd: 2.4, dmg: 12, score: 10000, w: 28, boss: true },
  };

  const R = 1, L = -1;

  // Points are [x, y]; spawn orders are [type, side, delay in steps].
  const STAGES = [
    {
      id: 'hospital', name: 'HOSPITAL', sub: 'WAKE UP', label: 'STAGE 1',
      bg: 'assets/bg_hospital.jpg', width: 2200, yMin: 410, yMax: 469,
      outfit: 'green', track: 'music_1.mp3', intro: 'bed', start: { x: 437, y: 443 }, ambient: 'dust',
      lamps: { spr: 'lamp_h', at: [[483, 104], [1565, 104]] },
      strip: { y0: 86, y1: 98 },
      waves: [
        { at: 150, spawn: [['zA', R, 0], ['zD', R, 50], ['zA', L, 120]] },
        { at: 520, spawn: [['zB', R, 0], ['zA', R, 40], ['zD', L, 90], ['zC', R, 170]] },
        { at: 880, spawn: [['zB', R, 0], ['zC', R, 30], ['zD', R, 80], ['zA', L, 140], ['zB', R, 220]] },
        { at: 1240, boss: 'kalehpook', spawn: [['zA', L, 60], ['zD', R, 200]] },
      ],
      items: [{ x: 760, y: 450, type: 'med' }],
    },
    {
      id: 'graveyard', name: 'GRAVEYARD', sub: "THE DEAD DON'T SLEEP", label: 'STAGE 2',
      bg: 'assets/bg_graveyard.jpg', width: 2880, yMin: 401, yMax: 474,
      outfit: 'black', track: 'music_2.mp3', start: { x: 140, y: 440 }, ambient: 'ash',
      grass: { y: 330 },
      rainBoss: true,
      fg: [{ img: 'assets/fg_arches.png', x: 1148, y: 54 }],
      zTheme: 'grave',
      waves: [
        { at: 220, spawn: [['zA', R, 0], ['zC', R, 40], ['shade', L, 90]] },
        { at: 620, spawn: [['shade', R, 0], ['zB', R, 50], ['zA', L, 100], ['zC', R, 160]] },
        { at: 1050, spawn: [['shade', R, 0], ['shade', L, 60], ['zC', R, 120], ['zD', R, 170]] },
        { at: 1480, spawn: [['zA', R, 0], ['zB', L, 30], ['zC', R, 80], ['zD', L, 130], ['shade', R, 200]] },
        { at: 1920, boss: 'ghabrkan', spawn: [] },
      ],
      items: [{ x: 1300, y: 450, type: 'med' }],
    },
    {
      id: 'hell', name: 'HELL', sub: 'FIRE BELOW', label: 'STAGE 3',
      bg: 'assets/bg_hell.jpg', width: 2880, yMin: 318, yMax: 448,
      top: [
        [0, 405], [150, 405], [166, 356], [260, 362], [300, 369], [350, 380], [380, 371], [450, 361], [480, 362],
        [520, 371], [640, 371], [700, 381], [739, 386], [848, 386], [870, 382], [910, 374], [960, 367], [1041, 366],
        [1060, 369], [1110, 376], [1235, 376], [1260, 372], [1300, 367], [1330, 365], [1560, 366], [1590, 375],
        [1754, 376], [1778, 369], [1800, 355], [1840, 341], [1887, 324], [1911, 319], [1972, 319], [1990, 337],
        [2050, 346], [2100, 356], [2140, 361], [2170, 358], [2210, 371], [2262, 380], [2300, 371], [2360, 361],
        [2400, 361], [2430, 371], [2560, 371], [2622, 381], [2706, 381], [2730, 376], [2770, 371], [2800, 361],
        [2880, 361],
      ],
      outfit: 'red', track: 'music_3.mp3', start: { x: 140, y: 440 }, ambient: 'embers',
      zTheme: 'burnt', sTheme: 'fire',
      waves: [
        { at: 160, spawn: [['zA', R, 0], ['zB', R, 40], ['shade', L, 100]] },
        { at: 520, spawn: [['shade', R, 0], ['shade', L, 40], ['zD', R, 90], ['zC', R, 150]] },
        { at: 880, spawn: [['zA', R, 0], ['zB', L, 30], ['zC', R, 70], ['shade', R, 140], ['zD', L, 200]] },
        { at: 1190, boss: 'sheytoon', spawn: [] },
      ],
      items: [{ x: 1050, y: 452, type: 'med' }],
    },
    {
      id: 'funland', name: 'FUNLAND', sub: 'THE LAST LAUGH', label: 'STAGE 4',
      bg: 'assets/bg_funland_nohead.jpg', width: 2880, yMin: 434, yMax: 470,
      outfit: 'pink', track: 'music_4.mp3', start: { x: 140, y: 440 }, ambient: 'sparkle',
      zTheme: 'clown', sTheme: 'fun',
      ducks: [
        { x: 480, y: 440, zone: [330, 585] },
        { x: 720, y: 445, zone: [645, 880] },
        { x: 2330, y: 440, zone: [2280, 2430] },
      ],
      waves: [
        { at: 260, spawn: [['zA', R, 0], ['zD', R, 40], ['zB', L, 90]] },
        { at: 700, spawn: [['shade', R, 0], ['zC', R, 40], ['zD', L, 90], ['zA', R, 150]] },
        { at: 1180, spawn: [['shade', R, 0], ['shade', L, 40], ['zB', R, 100], ['zB', L, 160]] },
        { at: 1600, spawn: [['zA', R, 0], ['zC', L, 40], ['zD', R, 80], ['shade', R, 140], ['shade', L, 200]] },
        { at: 1920, boss: 'dalghak', spawn: [] },
      ],
      items: [{ x: 1400, y: 450, type: 'med' }],
    },
    {
      id: 'corridor', name: 'CORRIDOR', sub: 'WANTED', label: 'STAGE 5',
      bg: 'assets/bg_corridor.jpg', width: 2880, yMin: 396, yMax: 478,
      outfit: 'white', track: 'music.mp3', start: { x: 140, y: 440 }, ambient: 'paper',
      lamps: { spr: 'lamp_c', at: [[398, 104], [1104, 104], [1780, 104], [2495, 104]] },
      waves: [
        { at: 200, spawn: [['sold', R, 0], ['sold', R, 60], ['sold', L, 140]] },
        { at: 640, spawn: [['sold', R, 0], ['swat', L, 40], ['sold', R, 100], ['swat', R, 170]] },
        { at: 1080, spawn: [['swat', R, 0], ['sold', L, 40], ['elite', R, 100], ['sold', R, 170]] },
        { at: 1500, spawn: [['elite', R, 0], ['swat', L, 40], ['sold', R, 90], ['elite', L, 150], ['swat', R, 220]] },
        { at: 1920, boss: 'sayeh', spawn: [] },
      ],
      items: [{ x: 1350, y: 450, type: 'bigmed' }],
    },
  ];

  const STORY = {
    prologue: [
      'THE CITY HAS FALLEN.',
      'A SECRET EXPERIMENT UNDER THE HOSPITAL PULLED SOMETHING OUT OF A BOY: HIS SHADOW. A DARK TWIN.',
      'THE SHADOW ESCAPED. IT RAISED THE DEAD, OPENED THE GATES OF HELL, AND PINNED EVERY CRIME ON HIM.',
      'NOW HIS FACE IS ON EVERY WALL IN TOWN: WANTED.',
      'AND HE IS ONLY JUST WAKING UP...',
    ],
    ending: [
      'THE SHADOW FELL.',
      'BUT WITH THE LAST HIT HE UNDERSTOOD: A SHADOW NEVER FULLY DIES...',
      'BECAUSE THE SHADOW IS HIM.',
    ],
  };

  // Download links of the browser version. A web build that carries downloads/ links to its own
  // copy, on whatever host serves it; without one, only a real site's release files are offered
  // (never a placeholder's: names under the reserved .example and .invalid never resolve). Never
  // from a file (the phone app) nor from this machine's launcher window.
  const DL_KINDS = ['exe', 'deb', 'apk'];
  const DL_FILES = { exe: 'VOQ_TheGame_Setup.exe', deb: 'voq-the-game_amd64.deb', apk: 'VOQ_TheGame.apk' };
  const hostOf = (url) => {
    try {
      return new URL(url).hostname.toLowerCase();
    } catch (e) {
      return '';
    }
  };
  const realSite = (url) => !!hostOf(url) && !/(^|\.)(example|invalid)$/.test(hostOf(url));
  const DL = (() => {
    const loc = window.location || {};
    const host = String(loc.hostname || '').toLowerCase();
    const carried = Array.isArray(WEB.downloads) ? DL_KINDS.filter((k) => WEB.downloads.indexOf(k) >= 0) : [];
    let base = '', offer = [];
    if (carried.length) {
      base = 'downloads/';
      offer = carried;
    } else if (realSite(SITE.home) && host !== '127.0.0.1' && host !== 'localhost') {
      base = SITE.downloads;
      offer = ['exe', 'deb'];
    }
    const dl = { offer, show: offer.length > 0 && loc.protocol !== 'file:' };
    for (const k of DL_KINDS) dl[k] = base ? base + DL_FILES[k] : '';
    return dl;
  })();

  // HELLDATA-BEGIN (the art tools read this block as JSON: keep it plain JSON between the two marker lines)
  const HELLDATA = {
    "cells": [
      [1645,146], [1657,146], [1669,146], [1621,158], [1633,158], [1645,158], [1657,158], [1669,158], [1681,158], [1693,158], [1621,170], [1633,170],
      [1645,170], [1657,170], [1669,170], [1681,170], [1693,170], [1609,182], [1621,182], [1633,182], [1645,182], [1657,182], [1669,182], [1681,182],
      [1693,182], [1705,182], [1609,194], [1621,194], [1633,194], [1645,194], [1657,194], [1669,194], [1681,194], [1693,194], [1705,194], [1609,206],
      [1621,206], [1633,206], [1645,206], [1657,206], [1669,206], [1681,206], [1693,206], [1705,206], [1621,218], [1633,218], [1645,218], [1657,218],
      [1669,218], [1681,218], [1693,218], [1621,230], [1633,230], [1645,230], [1657,230], [1669,230], [1681,230], [1693,230], [1621,242], [1633,242],
      [1645,242], [1657,242], [1669,242], [1681,242], [1693,242], [1621,254], [1633,254], [1645,254], [1657,254], [1669,254], [1681,254], [1693,254],
      [1609,266], [1621,266], [1633,266], [1645,266], [1657,266], [1669,266], [1681,266], [1693,266], [1705,266], [1609,278], [1621,278], [1633,278],
      [1645,278], [1657,278], [1669,278], [1681,278], [1693,278], [1705,278], [1597,290], [1609,290], [1621,290], [1633,290], [1645,290], [1657,290],
      [1669,290], [1681,290], [1693,290], [1705,290], [1717,290], [1597,302], [1609,302], [1621,302], [1633,302], [1645,302], [1657,302], [1669,302],
      [1681,302], [1693,302], [1705,302], [1717,302], [1585,314], [1597,314], [1609,314], [1621,314], [1633,314], [1645,314], [1657,314], [1669,314],
      [1681,314], [1693,314], [1705,314], [1717,314], [1729,314], [1597,326], [1609,326], [1621,326], [1633,326], [1645,326], [1657,326], [1669,326],
      [1681,326], [1693,326], [1705,326], [1717,326]
    ],
    "hands": [
      [0,461,272], [1,246,308], [2,2804,289], [3,546,343], [4,1456,335], [5,1265,296], [6,1789,298], [7,1557,277], [8,1008,270],
      [9,2147,323], [10,1941,302], [11,2483,323], [12,1868,267], [13,1353,306], [14,2262,364], [15,736,270], [16,905,314], [17,1182,281],
      [18,173,264], [19,388,299], [20,2682,316], [21,2061,315], [22,654,277], [23,2349,267], [24,2547,339], [25,1094,340], [26,2743,367]
    ],
    "glints": [
      [123,301], [130,363], [153,316], [196,285], [204,321], [210,301], [233,326], [238,295], [251,279], [258,363],
      [266,369], [296,365], [300,333], [307,302], [325,255], [341,374], [347,353], [369,335], [374,299], [401,363],
      [403,315], [438,267], [450,326], [475,319], [540,330], [552,352], [611,275], [614,357], [617,275], [618,258],
      [623,322], [629,270], [633,260], [642,259], [649,359], [661,293], [689,368], [700,254], [762,342], [816,264],
      [854,259], [881,294], [904,294], [935,368], [940,254], [1018,322], [1027,279], [1032,258], [1042,310], [1054,364],
      [1089,258], [1102,338], [1103,355], [1124,259], [1151,334], [1157,364], [1180,320], [1208,278], [1223,333], [1226,284],
      [1229,342], [1231,282], [1233,313], [1234,285], [1244,371], [1264,297], [1265,348], [1266,318], [1300,376], [1353,354],
      [1356,309], [1364,324], [1391,254], [1411,263], [1412,256], [1413,307], [1416,274], [1433,276], [1441,296], [1465,277],
      [1469,308], [1502,348], [1511,255], [1514,294], [1521,270], [1541,335], [1561,303], [1567,331], [1762,260], [1793,291],
      [1800,258], [1815,273], [1823,328], [1830,291], [1836,312], [1842,326], [1848,291], [1855,260], [1863,282], [1867,270],
      [1883,327], [1889,284], [1890,260], [1905,266], [1992,292], [1993,338], [2008,320], [2010,331], [2032,299], [2059,295],
      [2078,333], [2093,349], [2128,256], [2171,282], [2179,316], [2184,292], [2199,288], [2212,309], [2221,372], [2246,355],
      [2248,290], [2282,320], [2292,376], [2322,306], [2338,315], [2340,302], [2350,297], [2379,366], [2398,254], [2412,345],
      [2413,267], [2451,311], [2477,277], [2524,296], [2525,292], [2534,290], [2537,261], [2537,270], [2539,263], [2550,330],
      [2562,287], [2562,341], [2579,322], [2623,287], [2630,268], [2645,329], [2659,298], [2663,374], [2692,296], [2693,317],
      [2697,327], [2712,271], [2730,356], [2752,264], [2760,364], [2772,303], [2786,281], [2786,354], [2800,356], [2851,340]
    ]
  };
  // HELLDATA-END

  window.SITE = SITE;
  window.ENEMY = ENEMY;
  window.STAGES = STAGES;
  window.STORY = STORY;
  window.DL = DL;
  window.HELLDATA = HELLDATA;
})();
