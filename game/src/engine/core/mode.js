// The game's mode: which step and drawing the loop runs, and which screen is up. Only setMode changes it.
import { call } from '../../shared/services.js';
import { G } from './state.js';
import { hasOwn } from '../../shared/own.js';

// mode -> what runs in it
export const MODES = Object.freeze({
  boot: 'loading the pictures',
  title: 'the title screen over its backdrop',
  menu: 'a menu screen over the title backdrop',
  story: 'the story lines',
  card: 'a stage card',
  play: 'the fight: the world step and the scene',
  paused: 'the fight, paused',
  clear: 'the stage-clear screen',
  over: 'game over and continue',
  run: 'the endless run',
  runmenu: 'the endless run, paused or ended',
});

// the title and the run are one player's: the input service goes back to its merged state
const ONE_PLAYER = ['title', 'run'];

export function setMode(mode) {
  if (!hasOwn(MODES, mode)) throw new Error('unknown game mode: ' + mode);
  G.mode = mode;
  if (ONE_PLAYER.includes(mode)) call('Input', 'leave');
  return mode;
}
