'use strict';
// A page that only fills its canvas: the game's own loop runs on, drawing nothing but its black fill
// (the mode a stage's card is shown in, without the card). The floor every scene is told against.
module.exports = {
  describe: 'blank: the game loop filling its canvas black, nothing else',
  setup: function blank() {
    const { GAME, G } = window;
    if (window.UI && window.UI.clearUI) window.UI.clearUI();
    GAME.setMode('card');
    G.speed = 1;
  },
};
