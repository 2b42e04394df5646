// The fight's world: stage start and the wake-up intro, camera, waves, clear, the world step.
import { call } from '../../shared/services.js';
import { IMG, W, clamp, rint, rnd } from '../core/frame.js';
import { G, WD } from '../core/state.js';
import { setMode } from '../core/mode.js';
import { ask, sfx } from '../core/kit.js';
import { stageList } from '../../shared/stages.js';
import { spawnEnemy } from '../actors/kinds.js';
import { HERO, Player } from '../hero/player.js';
import { mergedControls } from '../core/controls.js';
import { freshFight } from '../core/assist.js';
import { Bullet } from '../things/projectiles.js';
import { spawnDucks, spawnItem } from '../things/items.js';
import { breakAllLamps, makeLamps, startRain, updateLamps, updateRain } from './setpieces.js';

const CAM_LEAD = 400;          // the camera keeps the player this far from the left edge
const CAM_SPEED = 7;           // px per step, never backwards
const GO_STEPS = 200;
export const CLEAR_SCREEN_AT = 170;
export const CLEAR_TEXT_FROM = 20;
const INTRO_SKIP_AFTER = 20;
const BOSS_DELAY = 30;
const WARNING_STEPS = 120;
const BOSS_LINES = { kalehpook: 'BRAINS... BRAINS!', ghabrkan: 'YOU BELONG HERE', sayeh: 'I AM YOU' };
const BOSS_LINE_STEPS = 110;
const INTRO_END = { x: 437, y: 443 };
const INTRO_LINE = ['VOQ', 70];        // what he says once up, and for how long
// A stage cleared: the hero can no longer be hurt, and says so.
const CLEAR = { invul: 999, line: 'VOQ', lineSteps: 150 };
// A game's first stage starts at full health; each next one with the health carried over, at least CARRY_LEAST.
const CARRY_LEAST = 60;
// the screen's shake dies away by SHAKE_FADE a step, and stops below SHAKE_LEAST
const SHAKE_FADE = 0.86, SHAKE_LEAST = 0.4;
const COIN = 0.5;                      // an even chance: which of two colours
const DROP_IN_Z = 260, DROP_IN_INVUL = 60;

// The wake-up intro: [frame, steps]; 36 entries, 330 steps.
export const INTRO = (() => {
  const l = [];
  for (let k = 0; k < 2; k++) l.push(['sleep0', 16], ['sleep1', 16], ['sleep2', 16], ['sleep1', 16]);
  for (let i = 0; i < 4; i++) l.push(['stir' + i, 9]);
  l.push(['wake0', 22]);
  for (const n of [1, 2, 3, 2, 3]) l.push(['wake' + n, 6]);
  for (const n of ['wake4', 'wake5', 'sit0', 'sit1', 'sit2']) l.push([n, 7]);
  for (let i = 0; i < 5; i++) l.push(['stand' + i, 6]);
  for (let i = 0; i < 6; i++) l.push(['leap' + i, 5]);
  l.push(['land0', 7], ['land1', 12]);
  return l;
})();

// Ambient particles: [chance, x0, x span, y0, y1, vx0, vx1, vy0, vy1, life0, life1, colours, size, paper]
const AMBIENT = {
  embers: [0.35, 0, 960, 300, 480, -0.3, 0.3, -1.4, -0.5, 60, 120, ['#ff9a20', '#ffd040'], 4],
  ash: [0.18, 0, 1160, 60, 200, -1.2, -0.4, 0.3, 0.8, 160, 260, ['rgba(220,220,230,0.5)'], 4],
  sparkle: [0.15, 0, 960, 70, 460, 0, 0, -0.3, 0.3, 30, 60, ['#d8b8ff', '#fff2a0'], 4],
  dust: [0.08, 0, 960, 80, 440, -0.2, 0.2, -0.2, 0.2, 120, 200, ['rgba(160,170,220,0.35)'], 4],
  paper: [0.03, 980, 0, 380, 470, -2.4, -1.2, -0.2, 0.2, 600, 600, ['rgba(225,215,190,0.8)'], 8, true],
};

export function startStage(i) {
  const st = stageList()[i];
  if (!st) return;
  G.si = i;
  WD.stage = st;
  WD.bg = IMG[st.bg] || null;
  WD.camX = 0;
  WD.lock = false;
  WD.waveIdx = 0;
  WD.wave = null;
  WD.pending = [];
  WD.ents = [];
  WD.fx = [];
  WD.parts = [];
  WD.boss = null;
  WD.goT = 0;
  WD.clearT = -1;
  WD.stageT = 0;
  WD.lastEnemy = null;
  WD.lastEnemyT = 0;
  WD.msg = null;
  // a game from nothing (new, retried or continued) starts at full health and clean of assists;
  // the next stage of a game carries the hero's health over
  const old = WD.freshGame ? null : WD.player;
  if (WD.freshGame) freshFight();
  WD.freshGame = false;
  const carry = old && old.state !== 'dead' && !old.dead ? old.hp : HERO.hp;
  const p = new Player(st.start.x, st.start.y, st.outfit, mergedControls);
  p.hp = i === 0 ? HERO.hp : Math.max(CARRY_LEAST, carry);
  WD.player = p;
  WD.ents.push(p);
  for (const it of st.items || []) {
    const item = spawnItem(it.x, it.y, it.type);
    item.bounce = false;
    item.vz = 0;
  }
  spawnDucks(st);
  WD.introSeq = null;
  WD.introI = 0;
  WD.introF = 0;
  if (st.intro === 'bed') {
    p.set('intro');
    WD.bedShown = true;
  } else {
    WD.bedShown = false;
    p.set('respawn');
    p.z = DROP_IN_Z;
    p.vz = 0;
    p.invul = DROP_IN_INVUL;
  }
  // the lamps, the dark and the rain start afresh
  makeLamps(st);
  call('SND', 'ensureMusic', st.track || 'music.mp3', true);
  setMode('play');
}

export function introFrame() {
  const e = WD.introSeq && WD.introSeq[WD.introI];
  return e ? e[0] : null;
}

function updateIntro() {
  const p = WD.player;
  if (!p || p.state !== 'intro') return;
  if (!WD.introSeq) {
    WD.introSeq = INTRO;
    WD.introI = 0;
    WD.introF = 0;
  }
  const seq = WD.introSeq;
  WD.introF++;
  if (WD.stageT > INTRO_SKIP_AFTER && ask('anyPressed')) {
    WD.introI = seq.length;
  } else if (WD.introF >= seq[WD.introI][1]) {
    WD.introI++;
    WD.introF = 0;
    const next = seq[WD.introI];
    if (next && next[0] === 'wake0') sfx('select');
    if (next && next[0] === 'leap0') sfx('jump');
  }
  if (WD.introI >= seq.length) {
    p.set('idle');
    p.x = INTRO_END.x;
    p.y = INTRO_END.y;
    p.face = 1;
    WD.introSeq = null;
    p.say(INTRO_LINE[0], INTRO_LINE[1]);
    sfx('land');
  }
}

function updateCamera() {
  const st = WD.stage, p = WD.player;
  const maxCam = st.width - W;
  if (!WD.lock && p) {
    const target = clamp(p.x - CAM_LEAD, 0, maxCam);
    if (target > WD.camX) WD.camX = Math.min(target, WD.camX + CAM_SPEED);
  }
  const wave = (st.waves || [])[WD.waveIdx];
  if (!WD.lock && wave && WD.camX >= wave.at - 0.5 && p && p.state !== 'intro') {
    WD.camX = Math.min(wave.at, maxCam);
    WD.lock = true;
    WD.wave = wave;
    WD.goT = 0;
    WD.pending = (wave.spawn || []).map((o) => ({ type: o[0], side: o[1], due: WD.stageT + (o[2] || 0), boss: false }));
    if (wave.boss) {
      WD.pending.unshift({ type: wave.boss, side: 1, due: WD.stageT + BOSS_DELAY, boss: true });
      sfx('roar');
      WD.msg = { text: 'WARNING', t: WARNING_STEPS };
      if (st.lamps) breakAllLamps();
      if (st.rainBoss) startRain();
    }
  }
}

// An enemy that is still leaving (the clown's burst and flight) holds the wave until it is gone.
const inWave = (e) => e.team === 'enemy' && (!e.dead || !!e.leaving) && !e.isProj && !e.part;

function waveBeaten() {
  if (WD.pending.length) return false;
  return !WD.ents.some(inWave);
}

function updateWaves() {
  if (!WD.lock) return;
  for (let i = WD.pending.length - 1; i >= 0; i--) {
    const o = WD.pending[i];
    if (WD.stageT < o.due) continue;
    WD.pending.splice(i, 1);
    const e = spawnEnemy(o.type, o.side);
    if (o.boss && e) {
      WD.boss = e;
      const line = BOSS_LINES[o.type];
      if (line) e.say(line, BOSS_LINE_STEPS);
    }
  }
  if (!waveBeaten()) return;
  if (WD.wave && WD.wave.boss) {
    if (WD.clearT < 0) beginClear();
    return;
  }
  WD.lock = false;
  WD.waveIdx++;
  WD.wave = null;
  WD.goT = GO_STEPS;
  sfx('go');
}

export function beginClear() {
  WD.clearT = 0;
  const p = WD.player;
  if (p) {
    p.set('victory');
    p.invul = CLEAR.invul;
    p.say(CLEAR.line, CLEAR.lineSteps);
  }
  sfx('clear');
  for (const e of WD.ents) if (e.team === 'enemy' && (e.isProj || e instanceof Bullet)) e.remove = true;
}

function ambient() {
  const a = AMBIENT[WD.stage.ambient];
  const r = Math.random();
  if (!a || r >= a[0]) return;
  const x = WD.camX + a[1] + (a[2] ? rnd(0, a[2]) : 0);
  const y = rnd(a[3], a[4]);
  const vx = a[5] === a[6] ? a[5] : rnd(a[5], a[6]);
  const vy = rnd(a[7], a[8]);
  const life = a[9] === a[10] ? a[9] : rint(a[9], a[10]);
  const c = a[11].length > 1 ? (Math.random() < COIN ? a[11][0] : a[11][1]) : a[11][0];
  const pt = { x, y, vx, vy, g: 0, life, c, s: a[12], bg: true };
  if (a[13]) pt.paper = true;
  WD.parts.push(pt);
}

export function worldStep() {
  if (ask('pausePressed') && WD.clearT < 0) {
    call('UI', 'pause');
    return;
  }
  if (G.hitstop > 0) {
    G.hitstop--;
    return;
  }
  if (!WD.stage) return;
  WD.stageT++;
  updateIntro();
  const ents = WD.ents;
  for (let i = 0; i < ents.length; i++) ents[i].update();
  let gone = false;
  for (const e of ents) {
    if (!e.remove) continue;
    gone = true;
    if (typeof e.onRemove === 'function') e.onRemove();
  }
  if (gone) WD.ents = ents.filter((e) => !e.remove);
  updateCamera();
  updateWaves();
  ambient();
  updateLamps();
  updateRain();
  call('ANIM', 'update', WD.stage.id, WD.camX, WD.parts, { stormy: !!WD.rain });
  if (WD.fx.length) {
    for (const f of WD.fx) f.t++;
    WD.fx = WD.fx.filter((f) => f.t < f.life);
  }
  if (WD.parts.length) {
    for (const q of WD.parts) {
      q.x += q.vx;
      q.y += q.vy;
      q.vy += q.g;
      q.life -= 1;
    }
    WD.parts = WD.parts.filter((q) => q.life > 0);
  }
  WD.shake *= SHAKE_FADE;
  if (WD.shake < SHAKE_LEAST) WD.shake = 0;
  if (WD.flashT > 0) WD.flashT--;
  if (WD.goT > 0) WD.goT--;
  if (WD.lastEnemyT > 0) WD.lastEnemyT--;
  if (WD.msg && WD.msg.t > 0) WD.msg.t--;
  if (WD.clearT >= 0) {
    WD.clearT++;
    if (WD.clearT === CLEAR_SCREEN_AT) call('UI', 'stageClear');
  }
}
