// Who plays with what: the player count, each controller's seat, whether player 2 shares the
// keyboard, the join request of the last step and the seats that lost their controller. The only
// writer of `I.players`, `I.padOwner`, `I.keysShared`, `I.joinReq`, `I.lostQueue` and `I.padWait`.
import { I } from './service.js';

export const SEATS = [1, 2];

const seatOf = (n) => (n === 2 ? 2 : 1);

export function ownerOf(key) {
  return I.padOwner[key] || 0;
}

// Keys of the connected controllers a seat owns.
export function padsOf(seat) {
  const s = seatOf(seat);
  return I.padsNow.filter((p) => I.padOwner[p.key] === s).map((p) => p.key);
}

function freeSeat2() {
  for (const k of Object.keys(I.padOwner)) if (I.padOwner[k] === 2) delete I.padOwner[k];
  I.padWait = I.padWait.filter((w) => w.seat !== 2);
  I.keysShared = false;
}

// Back to one player: seat 2's controllers are free again and the keyboard is whole.
export function leave() {
  freeSeat2();
  I.players = 1;
  I.lostQueue = [];
}

export function setPlayers(n) {
  if (n === 2) {
    I.players = 2;
    // two cannot play with one seat empty: the menu's way of joining picks its device
    if (!I.keysShared && !padsOf(2).length) join('auto');
  } else {
    leave();
  }
}

// Seat 2 takes that device, and only that one: a controller by its key, the shared keyboard, or
// 'auto' (a connected controller seat 1 does not own, else the keyboard).
export function join(device) {
  let d = device;
  if (d === 'auto' || (d && d.device === 'auto')) {
    const free = I.padsNow.find((p) => I.padOwner[p.key] !== 1);
    d = free ? { device: 'pad', index: free.key } : { device: 'keys' };
  }
  if (!d || (d.device !== 'pad' && d.device !== 'keys')) return false;
  freeSeat2();
  if (d.device === 'pad') {
    if (!Number.isInteger(d.index) || d.index < 0) return false;
    I.padOwner[d.index] = 2;
  } else {
    I.keysShared = true;
  }
  I.players = 2;
  return true;
}

// A first press on a controller nobody owns: seat 1 with one player; with two, the seat without a
// controller (seat 1 first), and nobody when both have one.
export function claimPad(key) {
  if (I.padOwner[key]) return I.padOwner[key];
  let seat = 1;
  if (I.players === 2) {
    seat = SEATS.find((s) => !padsOf(s).length) || 0;
    if (!seat) return 0;
  }
  I.padOwner[key] = seat;
  return seat;
}

// A controller left: its seat waits for one to come back, and with two players a seat left without
// a controller is reported once.
export function padGone(key, id) {
  const seat = I.padOwner[key];
  delete I.padOwner[key];
  if (!seat) return;
  I.padWait.push({ seat, id });
  if (I.players === 2 && !padsOf(seat).length && !I.lostQueue.includes(seat)) I.lostQueue.push(seat);
}

// A controller arrived: it goes to a seat that lost one (the same controller's seat first).
export function padCame(key, id) {
  if (!I.padWait.length || I.padOwner[key]) return;
  let i = I.padWait.findIndex((w) => w.id === id);
  if (i < 0) i = 0;
  const w = I.padWait.splice(i, 1)[0];
  if (w.seat === 2 && I.players !== 2) return;
  I.padOwner[key] = w.seat;
  I.lostQueue = I.lostQueue.filter((s) => s !== w.seat);
}

export function noteJoin(req) {
  I.joinReq = req;
}

// The join request of the last step, once.
export function joinPress() {
  const r = I.joinReq;
  I.joinReq = null;
  return r;
}

export function lostSeats() {
  const l = I.lostQueue.slice();
  I.lostQueue = [];
  return l;
}
