// The settings list: volumes, music switch, language, difficulty, touch buttons, and the ways into
// the costume, touch layout, controller and keyboard screens; then rumble, flashes and the assists.
import { G, IS_MOBILE, call, esc, snd, svc, ui } from './env.js';
import { el, on } from './frame.js';
import { btn } from './markup.js';
import { backOr, indexOfId, menuMode, reselect, stopCaptures } from './settings-kit.js';
import { UI } from './service.js';

export const DIFF_ORDER = ['veasy', 'easy', 'normal', 'hard', 'vhard'];
export const TOUCH_PREFS = ['auto', 'on', 'off'];
const VOL_STEP = 0.05;

const next = (list, v) => list[(list.indexOf(v) + 1) % list.length];

function slider(id, label, value) {
  const v = Math.max(0, Math.min(1, Number(value) || 0));
  return '<div class="row"><span>' + label + '</span><input type="range" id="' + id + '" min="0" max="1" step="' + VOL_STEP +
    '" value="' + v + '" tabindex="-1"></div>';
}

function saveProgress() {
  try { call('GAME', 'save'); } catch (e) { /* the setting holds in memory */ }
}

export function settings(back, selection) {
  back = backOr(back);
  stopCaptures();
  menuMode();
  const g = G();
  const S = svc('SND') || {};
  const L = svc('LANG');
  const D = (window.GAME && GAME.DIFF) || {};
  const lang = L && L.names ? L.names[L.cur] || L.cur : 'ENGLISH';
  const diff = (D[g.diff] && D[g.diff].name) || String(g.diff || '').toUpperCase();
  // a stored preference that is none of the three acts as off
  const touch = TOUCH_PREFS.includes(g.touchPref) ? g.touchPref : 'off';
  const rows = [
    btn('b-lang', 'LANGUAGE: ' + esc(lang)),
    btn('b-cos', 'COSTUME'),
    btn('b-mon', 'MUSIC: ' + (S.musicOn === false ? 'OFF' : 'ON')),
    btn('b-diff', 'DIFFICULTY: ' + esc(diff)),
    btn('b-touch', 'TOUCH BUTTONS: ' + touch.toUpperCase()),
    btn('b-tl', 'TOUCH LAYOUT'),
    btn('b-pad', 'CONTROLLER'),
  ];
  if (!IS_MOBILE) rows.push(btn('b-keys', 'KEYBOARD'));
  const comfort = window.GAME && GAME.comfort;
  if (comfort) {
    rows.push(btn('b-rumble', 'RUMBLE: ' + (comfort.state.rumble ? 'ON' : 'OFF')));
    rows.push(btn('b-flash', 'FLASHES: ' + (comfort.state.flashes === 'soft' ? 'SOFT' : 'FULL')));
  }
  const assist = window.GAME && GAME.assist;
  if (assist) {
    rows.push(btn('b-speed', 'GAME SPEED: ' + assist.state.speed + '%'));
    rows.push(btn('b-inv', 'INVINCIBLE: ' + (assist.state.invincible ? 'ON' : 'OFF')));
  }
  rows.push(btn('b-back', 'BACK', 'wide'));
  el('<div class="screen dark"><div class="panel"><h2>SETTINGS</h2>' +
    slider('s-music', 'MUSIC', S.musicVol) + slider('s-sfx', 'SOUND FX', S.sfxVol) +
    '<div class="grid2">' + rows.join('') + '</div></div></div>');
  reselect(selection);

  // rebuilds with that button selected again (its place is taken now, while this screen is up)
  const again = (id) => {
    const i = indexOfId(id);
    return () => settings(back, i);
  };
  const bindSlider = (id, apply) => {
    const s = ui && ui.querySelector('#' + id);
    if (!s) return;
    s.addEventListener('input', () => apply(Number(s.value)));
    // the slider keeps no focus, so the arrow keys go on moving through the menu
    s.addEventListener('change', () => { if (s.blur) s.blur(); });
  };
  bindSlider('s-music', (v) => call('SND', 'setMusicVol', v));
  bindSlider('s-sfx', (v) => {
    call('SND', 'setSfxVol', v);
    snd('hit');
  });

  on('#b-lang', () => {
    call('LANG', 'next');
    call('PFont', 'clear');
    again('b-lang')();
  });
  on('#b-cos', () => UI.costume(again('b-cos')));
  on('#b-mon', () => {
    call('SND', 'setMusicOn', S.musicOn === false);
    again('b-mon')();
  });
  on('#b-diff', () => {
    g.diff = next(DIFF_ORDER, g.diff);
    saveProgress();
    again('b-diff')();
  });
  on('#b-touch', () => {
    g.touchPref = next(TOUCH_PREFS, g.touchPref);
    saveProgress();
    again('b-touch')();
  });
  on('#b-tl', () => UI.touchEditor(again('b-tl')));
  on('#b-pad', () => UI.controller(again('b-pad')));
  on('#b-keys', () => UI.keyboard(again('b-keys')));
  on('#b-rumble', () => {
    comfort.set('rumble', !comfort.state.rumble);
    again('b-rumble')();
  });
  on('#b-flash', () => {
    comfort.set('flashes', comfort.state.flashes === 'soft' ? 'full' : 'soft');
    again('b-flash')();
  });
  on('#b-speed', () => {
    assist.set('speed', assist.next(assist.state.speed));
    again('b-speed')();
  });
  on('#b-inv', () => {
    assist.set('invincible', !assist.state.invincible);
    again('b-inv')();
  });
  on('#b-back', () => back());
}
