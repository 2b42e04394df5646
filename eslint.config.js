// Lint for the page sources, the tests and the benchmarks (recommended rules).
const js = require('@eslint/js');
const globals = require('globals');

// Services the page's scripts publish on window; a script reads the others' at run time.
const PAGE_SERVICES = Object.fromEntries(['LANG', 'T', 'VOQ_EXE', 'ATLAS', 'PFont', 'SND', 'Input', 'STAGES', 'STORY',
  'ENEMY', 'DL', 'HELLDATA', 'ANIMDATA', 'ANIM', 'COSTUME_MASKS', 'COSTUME', 'G', 'WD', 'GAME', 'RUN', 'UI',
  'VOQApp', 'onAndroidBack'].map((n) => [n, 'readonly']));

module.exports = [
  { ignores: ['build/**', 'build-*/**', 'node_modules/**'] },
  js.configs.recommended,
  {
    files: ['game/src/**/*.js'],
    languageOptions: { sourceType: 'module', globals: { ...globals.browser, ...PAGE_SERVICES } },
  },
  {
    files: ['game/js/**/*.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser, ...PAGE_SERVICES } },
  },
  {
    files: ['tests/**/*.js', 'bench/**/*.js', 'eslint.config.js'],
    // page-side functions handed to the browser are written in these files too
    languageOptions: { sourceType: 'commonjs', globals: { ...globals.node, ...globals.browser, ...PAGE_SERVICES } },
  },
  {
    files: ['scripts/**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  {
    rules: {
      // `catch (e) {}` around storage, audio and full-screen calls is the page's rule for failures it can work around
      'no-empty': ['error', { allowEmptyCatch: true }],
      // unused arguments keep the shape of callbacks and overridden methods readable
      'no-unused-vars': ['error', { args: 'none', caughtErrors: 'none' }],
    },
  },
];
