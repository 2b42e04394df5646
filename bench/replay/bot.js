'use strict';
// The replay's bots: presses from their own random source, aimed by what they see. A fight bot
// plays one hero (default player 1) through one record of held actions (default the keyboard's).

function fightBot(rand, { hero = (w) => w.WD.player, keys = (w) => w.Input.kb } = {}) {
  const held = new Set();
  return (w) => {
    const p = hero(w), kb = keys(w);
    const want = new Set();
    if (p) {
      let near = null;
      for (const e of w.WD.ents) {
        if (e.team !== 'enemy' || e.dead || e.isProj) continue;
        if (!near || Math.abs(e.x - p.x) < Math.abs(near.x - p.x)) near = e;
      }
      const tx = near ? near.x : p.x + 400;
      const ty = near ? near.y : p.y;
      const dx = tx - p.x, dy = ty - p.y;
      if (Math.abs(dx) > 90 || !near) want.add(dx > 0 ? 'right' : 'left');
      if (Math.abs(dy) > 12) want.add(dy > 0 ? 'down' : 'up');
      const roll = rand();
      if (near && Math.abs(dx) < 160 && roll < 0.5) want.add('attack');
      else if (roll < 0.53) want.add('jump');
      else if (roll < 0.545) want.add('blade');
      else if (roll < 0.55) want.add('special');
      else if (roll < 0.56) want.add('crouch');
    }
    // a held action is let go every other step, so each wanted press is a new press
    for (const a of [...held]) { kb[a] = false; held.delete(a); }
    for (const a of want) if (!['attack', 'jump', 'blade', 'special'].includes(a) || w.G.t % 2 === 0) { kb[a] = true; held.add(a); }
  };
}

function runBot(rand) {
  return (w) => {
    for (const a of ['jump', 'crouch', 'attack', 'up']) w.Input.kb[a] = false;
    const roll = rand();
    if (roll < 0.05) w.Input.kb.jump = true;
    else if (roll < 0.08) w.Input.kb.crouch = true;
    else if (roll < 0.12) w.Input.kb.attack = true;
  };
}

module.exports = { fightBot, runBot };
