// Stage data: stages, story, enemy table, download links, hell data.
(function () {
  'use strict';

  // Every outside address of the game, and the one-character marker the launcher's guarded
  // routes expect. The launcher's build reads `support` and `marker` from these lines.
  const SITE = Object.freeze({
    home: 'https://voqgame.example/',
    preview: 'https://preview.voqgame.example/',
    downloads: 'https://voqgame.example/downloads/',
    support: 'https://voqgame.example/support/',
    marker: 'V',
  });

  window.SITE = SITE;
})();
