// The published UI record. Screens reach one another through it at run time; index.js fills it with
// every screen, so the screens import this record and it imports none of them.
import { nav } from './nav.js';

export const UI = {
  nav,
  // the open touch layout editor's finishing action, for the phone's back button
  _editDone: null,
};

// A screen of the menus, when it is there.
export const open = (name, ...args) => { if (typeof UI[name] === 'function') UI[name](...args); };
