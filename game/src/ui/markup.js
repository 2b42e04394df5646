// Markup helpers the screens share.
import { G } from './env.js';
import { UI } from './index.js';

export const btn = (id, text, cls) => '<div class="btn' + (cls ? ' ' + cls : '') + '" id="' + id + '" role="button">' + text + '</div>';
export const stageWord = (i) => 'STAGE ' + ((i | 0) + 1);
export const diffRow = () => {
  const D = (window.GAME && GAME.DIFF) || {};
  return D[G().diff] || D.normal || { lives: 3, credits: 5 };
};
// A screen built by a later part of the menus, when it is there.
export const open = (name, ...args) => { if (typeof UI[name] === 'function') UI[name](...args); };
