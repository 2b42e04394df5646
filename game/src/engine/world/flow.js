// Game flow operations that the screens call: new game, next stage, retry, continue.
import { call, has } from '../../shared/services.js';
import { G, WD } from '../core/state.js';
import { save } from '../core/save.js';
import { LIFE_EVERY, freshBook } from '../hero/score.js';
import { diffRow } from '../core/kit.js';
import { stageList } from '../../shared/stages.js';
import { startStage } from './world.js';

const HP_BONUS = 20;   // points for each point of health left at a stage's end

function showCard(si) {
  const go = () => startStage(si);
  if (has('UI') && typeof UI.stageCard === 'function') UI.stageCard(si, go);
  else go();
}
// players: 2 for a game of two from its start
export function newGame(si, players) {
  const i = si || 0;
  G.score = 0;
  G.lives = diffRow().lives;
  G.credits = diffRow().credits;
  G.nextLife = LIFE_EVERY;
  G.players = players === 2 ? 2 : 1;
  G.p2 = G.players === 2 ? freshBook() : null;
  G.out = false;
  if (G.players === 2) {
    call('Input', 'join', 'auto');
    call('COSTUME', 'build', false, 2);
  }
  WD.freshGame = true;
  showCard(i);
}

// The best score: a two-player game's scores are kept apart from one player's.
function keepBest() {
  if (G.players === 2) G.best2 = Math.max(G.best2, G.score, G.p2 ? G.p2.score : 0);
  else G.best = Math.max(G.best, G.score);
}
export function nextStage() {
  const n = G.si + 1;
  const all = stageList().length;
  if (n >= all) {
    G.unlocked = all;
    keepBest();
    if (!G.endless) {
      G.endless = 1;
      G.endlessSeen = 0;
    }
    save();
    call('UI', 'ending');
    return;
  }
  G.unlocked = Math.max(G.unlocked, n + 1);
  save();
  showCard(n);
}
export function retryStage() {
  for (const book of books()) {
    book.lives = diffRow().lives;
    book.score = 0;
    book.out = false;
  }
  WD.freshGame = true;
  showCard(G.si);
}
// a continue is a retry that costs a credit
export function continueStage() {
  G.credits = Math.max(0, G.credits - 1);
  retryStage();
}
// seat: whose hero's health (default player 1's)
export function hpBonus(seat) {
  const p = seat === 2 ? WD.player2 : WD.player;
  // with two, a player out of lives has no health left to count
  if (!p || (G.players === 2 && !WD.players.includes(p))) return 0;
  return Math.round(p.hp) * HP_BONUS;
}

// each seat's score record in the game
const books = () => (G.players === 2 && G.p2 ? [G, G.p2] : [G]);

// A row per player for the screens: seat, score, lives, health (0 when out) and its bonus.
export function playerRows() {
  return books().map((book, k) => {
    const seat = k + 1, bonus = hpBonus(seat);
    return { seat, score: Math.max(0, Math.floor(book.score)), lives: book.lives, hp: bonus / HP_BONUS, bonus };
  });
}

// The stage-clear tally of two players: each one's bonus onto his own score, once per clear (a
// rebuilt screen asks again); the rows as they stand after it.
export function payBonus() {
  if (!WD.bonusPaid) {
    WD.bonusPaid = true;
    const rows = playerRows();
    books().forEach((book, k) => { book.score += rows[k].bonus; });
    keepBest();
    save();
  }
  return playerRows();
}
