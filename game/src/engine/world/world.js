// The fight's world: stage start and the wake-up intro, camera, waves, clear, the world step.
import { call } from '../../shared/services.js';
import { IMG, W, clamp, rint, rnd } from '../core/frame.js';
import { G, TWO, WD, bookOf } from '../core/state.js';
import { setMode } from '../core/mode.js';
import { ask, clampY, diffRow, heroes, inp, sfx } from '../core/kit.js';
import { stageList } from '../../shared/stages.js';
import { spawnEnemy } from '../actors/kinds.js';
import { HERO, Player } from '../hero/player.js';
import { freshBook, isOut } from '../hero/score.js';
import { mergedControls, seatControls } from '../core/controls.js';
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
// A second hero drops in `beside` px from the first (behind him where the screen keeps `room` px
// before its left edge, else ahead of him), `front` px nearer.
const JOIN = { beside: 70, room: 60, front: 16 };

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
  WD.padLost = 0;
  WD.bonusPaid = false;
  // a game from nothing (new, retried or continued) starts at full health and clean of assists;
  // the next stage of a game carries each hero's health over
  const olds = WD.freshGame ? [] : [WD.player, WD.player2];
  if (WD.freshGame) freshFight();
  WD.freshGame = false;
  const health = (old) => {
    const carry = old && old.state !== 'dead' && !old.dead ? old.hp : HERO.hp;
    return i === 0 ? HERO.hp : Math.max(CARRY_LEAST, carry);
  };
  const p = new Player(st.start.x, st.start.y, st.outfit, controlsFor(1), 1);
  p.hp = health(olds[0]);
  WD.player = p;
  WD.player2 = null;
  WD.players = [];
  if (!isOut(1)) {
    WD.players.push(p);
    WD.ents.push(p);
  }
  call('Input', 'setPlayers', G.players);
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
    dropIn(p);
  }
  // player 2 comes along (on the wake-up stage, once player 1 is up)
  if (G.players === 2 && !isOut(2)) {
    const p2 = heroFor(2, p);
    p2.hp = health(olds[1]);
    if (st.intro !== 'bed') bringIn(p2);
  }
  // the lamps, the dark and the rain start afresh
  makeLamps(st);
  call('SND', 'ensureMusic', st.track || 'music.mp3', true);
  setMode('play');
}

function controlsFor(seat) {
  return G.players === 2 ? seatControls(seat) : mergedControls;
}

// The entrance of a hero: he drops from above, unhurtable for a moment.
function dropIn(p) {
  p.set('respawn');
  p.z = DROP_IN_Z;
  p.vz = 0;
  p.invul = DROP_IN_INVUL;
}

// A fresh hero for a seat, beside another (placed, not yet in the fight).
function heroFor(seat, beside) {
  const st = WD.stage;
  const left = beside.x - JOIN.beside;
  const x = left >= WD.camX + JOIN.room ? left : beside.x + JOIN.beside;
  const h = new Player(x, clampY(x, beside.y + JOIN.front), st.outfit, controlsFor(seat), seat);
  h.face = beside.face || 1;
  if (seat === 2) WD.player2 = h;
  else WD.player = h;
  return h;
}

function bringIn(h) {
  dropIn(h);
  WD.players.push(h);
  WD.ents.push(h);
}

// Whom a newcomer drops in beside: a hero in the fight, else player 1's place.
const anchor = () => heroes()[0] || WD.player;

// Player 2 joins the fight being played: his own score and lives, his hero dropping in beside.
export function joinPlayer2(device) {
  if (!WD.stage || !WD.player) return false;
  call('Input', 'join', device);
  G.players = 2;
  G.p2 = freshBook();
  call('Input', 'setPlayers', 2);
  call('COSTUME', 'build', false, 2);
  WD.player.ctl = seatControls(1);
  bringIn(heroFor(2, anchor()));
  sfx('oneup');
  return true;
}

// Player 2 leaves: his hero goes, player 1 plays on alone with everything he had (out of lives
// himself, that is the game over a lone player would have had).
export function dropPlayer2() {
  const h = WD.player2;
  WD.ents = WD.ents.filter((e) => e !== h);
  WD.player2 = null;
  G.players = 1;
  G.p2 = null;
  const p = WD.player;
  WD.players = p && !G.out ? [p] : [];
  if (p) p.ctl = mergedControls;
  call('Input', 'leave');
  call('Input', 'setPlayers', 1);
  if (G.out) {
    G.out = false;
    setMode('over');
    call('SND', 'stopMusic');
    call('UI', 'gameOver');
  }
}

// A player out of lives comes back with start while the other plays: it costs a continue, and he
// starts again with fresh lives and no score, as a continue does. True when a start was used so.
function comeBack() {
  if (G.players !== 2 || !(G.credits > 0)) return false;
  for (const seat of [1, 2]) {
    if (!isOut(seat) || !seatControls(seat).pressed('start')) continue;
    const book = bookOf({ seat });
    G.credits -= 1;
    book.out = false;
    book.lives = diffRow().lives;
    book.score = 0;
    bringIn(heroFor(seat, anchor()));
    sfx('oneup');
    return true;
  }
  return false;
}

// Joining mid-fight: a second controller's start or player 2's keys' start, noted by the input service.
function takeJoin() {
  const I = inp();
  const j = I && typeof I.joinPress === 'function' ? I.joinPress() : null;
  if (!j || G.players === 2 || WD.clearT >= 0 || WD.introSeq || WD.player.state === 'intro') return false;
  return joinPlayer2(j);
}

// A joined player's controller unplugged: the fight waits for it, or for him to go on without.
function padLost() {
  const I = inp();
  const lost = G.players === 2 && I && typeof I.lostSeats === 'function' ? I.lostSeats() : [];
  const seat = lost.find((n) => n === 1 || n === 2);
  if (!seat) return false;
  WD.padLost = seat;
  call('UI', 'padLost', seat);
  return true;
}

// The lost controller is back while the fight waits for it: the fight goes on.
export function padBack() {
  const seat = WD.padLost, I = inp();
  if (!seat || G.mode !== 'paused' || !I || typeof I.padCount !== 'function' || !(I.padCount(seat) > 0)) return;
  WD.padLost = 0;
  call('UI', 'resume');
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
    const p2 = WD.player2;
    if (p2 && !WD.players.includes(p2) && !isOut(2)) bringIn(heroFor(2, p));
  }
}

// The camera follows the leading hero, but never so far that the one behind leaves the screen.
function camTarget(p) {
  const hs = heroes();
  if (hs.length < 2) return p.x - CAM_LEAD;
  const lead = Math.max(...hs.map((h) => h.x)), last = Math.min(...hs.map((h) => h.x));
  return Math.min(lead - CAM_LEAD, last - HERO.edge);
}

function updateCamera() {
  const st = WD.stage, p = WD.player;
  const maxCam = st.width - W;
  if (!WD.lock && p) {
    const target = clamp(camTarget(p), 0, maxCam);
    if (target > WD.camX) WD.camX = Math.min(target, WD.camX + CAM_SPEED);
  }
  const wave = (st.waves || [])[WD.waveIdx];
  if (!WD.lock && wave && WD.camX >= wave.at - 0.5 && p && p.state !== 'intro') {
    WD.camX = Math.min(wave.at, maxCam);
    WD.lock = true;
    WD.wave = wave;
    WD.goT = 0;
    WD.pending = (wave.spawn || []).map((o) => ({ type: o[0], side: o[1], due: WD.stageT + (o[2] || 0), boss: false }));
    if (G.players === 2) WD.pending = withExtras(WD.pending);
    if (wave.boss) {
      WD.pending.unshift({ type: wave.boss, side: 1, due: WD.stageT + BOSS_DELAY, boss: true });
      sfx('roar');
      WD.msg = { text: 'WARNING', t: WARNING_STEPS };
      if (st.lamps) breakAllLamps();
      if (st.rainBoss) startRain();
    }
  }
}

// Two players meet more enemies: every so many orders of a wave, one more of its kind from the other side.
function withExtras(orders) {
  const more = [];
  orders.forEach((o, k) => {
    if ((k + 1) % TWO.extraEvery === 0) more.push({ ...o, side: -o.side || 1, due: o.due + TWO.extraAfter });
  });
  return orders.concat(more);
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
  for (const p of heroes()) {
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
  // the fight runs: a wait for a lost controller is over, however it ended
  WD.padLost = 0;
  const started = WD.stage && (takeJoin() || comeBack());
  if (!started && ask('pausePressed') && WD.clearT < 0) {
    call('UI', 'pause');
    return;
  }
  if (padLost()) return;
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
