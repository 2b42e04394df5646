// Loading the pictures behind the loading bar.
import { call, has } from '../shared/services.js';
import { $, ATL, IMG, ctx } from './frame.js';
import { guard } from './errors.js';
import { buildVignette } from './hud.js';
import { buildSetPieces } from './setpieces.js';
import { stageList } from '../shared/stages.js';

const EXTRA_PICTURES = [
  'assets/fg_arches.png', 'assets/hell_lava.png', 'assets/bg_hell_nodemon.jpg', 'assets/grave_grass.png',
  'assets/anim_hosp_curtain.png', 'assets/anim_hosp_glass.png', 'assets/anim_hell_falls.png',
  'assets/anim_fun_wheel.png', 'assets/anim_fun_fire.png',
];

function pictureList() {
  const list = [];
  const pages = (has('ATLAS') && ATLAS.images) || [];
  pages.forEach((src, i) => list.push(['atl' + i, src]));
  for (const st of stageList()) list.push([st.bg, st.bg]);
  for (const p of EXTRA_PICTURES) list.push([p, p]);
  return list;
}

export function loadAll() {
  const list = pictureList();
  const loading = $('loading');
  const barBox = loading && loading.querySelector('.bar');
  const bar = barBox && (barBox.querySelector('.bar > *') || barBox.firstElementChild);
  let done = 0;
  const settle = () => {
    done++;
    if (bar) bar.style.width = (done / list.length) * 100 + '%';
  };
  const one = ([key, src]) => new Promise((resolve) => {
    const im = new Image();
    im.onload = () => { IMG[key] = im; settle(); resolve(); };
    im.onerror = () => {
      console.warn('missing', src);
      IMG[key] = null;
      settle();
      resolve();
    };
    im.src = src;
  });
  return Promise.all(list.map(one)).then(() => {
    for (const k of Object.keys(IMG)) {
      const m = /^atl(\d+)$/.exec(k);
      if (m) ATL[+m[1]] = IMG[k];
    }
    // pictures made from the loaded ones
    guard(buildSetPieces);
    guard(buildVignette);
    guard(() => call('ANIM', 'init', ctx, IMG));
  });
}
