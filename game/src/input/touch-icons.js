// Touch control icons: 24 x 24 pixel drawings, one character per pixel, as crisp vector markup.
// The how-to-play guide shows them too.
import { hasOwn } from '../shared/own.js';

export const ICON_PAL = {
  k: '#0d0812', w: '#ffffff', g: '#b9b6cc', d: '#77738e', r: '#ff3b4c', R: '#a5182a',
  s: '#d7d3ea', b: '#3a2c52', n: '#8a7fb0', y: '#ffe066', o: '#ff8a1a',
};

export const ICONS = {
  jump: [
    '........................',
    '...........kk...........',
    '..........kwwk..........',
    '.........kwwwwk.........',
    '........kwwwwwwk........',
    '.......kwwwwwwwwk.......',
    '......kwwwwwwwwwwk......',
    '.....kwwwwwwwwwwwwk.....',
    '....kwwwwwwwwwwwwwwk....',
    '....kkkkkwwwwwwkkkkk....',
    '........kwwwwggk........',
    '........kwwwwggk........',
    '........kwwwwggk........',
    '........kwwwwggk........',
    '........kwwwwggk........',
    '........kwwwwggk........',
    '........kkkkkkkk........',
    '........................',
    '........................',
    '..kkkkkkkkkkkkkkkkkkkk..',
    '..krrrrrrrrrrrrrrrrrrk..',
    '..kRRRRRRRRRRRRRRRRRRk..',
    '..kkkkkkkkkkkkkkkkkkkk..',
    '........................',
  ],
  crouch: [
    '........................',
    '........kkkkkkkk........',
    '........kwwwwggk........',
    '........kwwwwggk........',
    '........kwwwwggk........',
    '........kwwwwggk........',
    '........kwwwwggk........',
    '........kwwwwggk........',
    '....kkkkkwwwwwwkkkkk....',
    '....kwwwwwwwwwwwwwwk....',
    '.....kwwwwwwwwwwwwk.....',
    '......kwwwwwwwwwwk......',
    '.......kwwwwwwwwk.......',
    '........kwwwwwwk........',
    '.........kwwwwk.........',
    '..........kwwk..........',
    '...........kk...........',
    '........................',
    '........................',
    '..kkkkkkkkkkkkkkkkkkkk..',
    '..krrrrrrrrrrrrrrrrrrk..',
    '..kRRRRRRRRRRRRRRRRRRk..',
    '..kkkkkkkkkkkkkkkkkkkk..',
    '........................',
  ],
  attack: [
    '........................',
    '....................kkk.',
    '.......ggg........kkksk.',
    '.......nggggg....kkwskk.',
    '......nnnnnggg..kkwsgk..',
    '..........nnnggkkwsgkk..',
    '............nnkkwsgkk...',
    '.............kkwsgkk....',
    '............kkwsgkk.....',
    '...........kkwsgkkgg....',
    '..........kkwsgkknng....',
    '.........kkwsgkk..ngg...',
    '........kkwsgkk...nngg..',
    '....kkkkkwsgkk.....ngg..',
    '....kokkwsgkk......nng..',
    '....kkyksgkk........ngg.',
    '.....kkykkk.........ngg.',
    '....kkbkykk.........nng.',
    '...kkbkkkok.........n...',
    '..kkbkk.kkk.............',
    '.kkRkk..................',
    '.kRkk...................',
    '.kkk....................',
    '........................',
  ],
  blade: [
    '........................',
    '........................',
    '........................',
    '........................',
    '........................',
    '.kkkkkkkkkkkkkkkkkkkkkk.',
    '.kwwwwwwwwwwwwwwwwwwwwk.',
    '.kssssssssssssssssssssk.',
    '.kssssssssssssssssssssk.',
    '.kssssssssssssssssssssk.',
    '.ksssdsddddddddddsdsssk.',
    '.kkksbbbbbbbbbbbbbbskkk.',
    '.kkksbbbbbbbbbbbbbbskkk.',
    '.kssssssssssssssssssssk.',
    '.kssssssssssssssssssssk.',
    '.kssssssssssssssssssssk.',
    '.kggggggggggggggggggggk.',
    '.kggggggggggggggggggggk.',
    '.kkkkkkkkkkkkkkkkkkkkkk.',
    '........................',
    '........................',
    '........................',
    '........................',
    '........................',
  ],
  special: [
    '........................',
    '.........o......o.......',
    '........oyo....oo.......',
    '....o...oyo...oyo..o....',
    '...oo..oyyoo.oyyo.oo....',
    '...oyo.oyyyooyyyo.oyo...',
    '..oyyooyyyyyoyyyooyyo...',
    '..oyyyyyyyyyyyyyyyyyo...',
    '..roooooowwwwwwoooooor..',
    '..rrrrrwwwwwwwwggrrrrr..',
    '....kkwwwwwwwwwgggkk....',
    '....kwwwwwwwwwwggggk....',
    '...kkwwwwwwwwwwggggkk...',
    '...kwwwwwwwwwwwgggggk...',
    '...kwwwwkkkwwkkkggggk...',
    '...kwwwwkrkwwkrkggggk...',
    '...kkwwwkkkwwkkkgggkk...',
    '....kwwwwwwwwwwggggk....',
    '....kkwwwwwkkwwgggkk....',
    '.....kkwwwwwwwwggkk.....',
    '......kkwwwwwgggkk......',
    '.......kwdwdwdggk.......',
    '.......kwwwwwgggk.......',
    '.......kkkkkkkkkk.......',
  ],
  start: [
    '........................',
    '........................',
    '........................',
    '.....kkkkkk..kkkkkk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kwwwgk..kwwwgk.....',
    '.....kkkkkk..kkkkkk.....',
    '........................',
    '........................',
    '........................',
  ],
};

const ICON_SIZE = 24;
const svgCache = Object.create(null);

// One path per colour, each pixel its own 1 x 1 square; empty text for an unknown name.
export function iconSVG(name) {
  const rows = hasOwn(ICONS, name) ? ICONS[name] : null;
  if (!rows) return '';
  if (svgCache[name]) return svgCache[name];
  const paths = {};
  for (let y = 0; y < ICON_SIZE; y++) {
    const r = rows[y] || '';
    for (let x = 0; x < ICON_SIZE; x++) {
      const c = r[x];
      if (!c || c === '.' || !ICON_PAL[c]) continue;
      paths[c] = (paths[c] || '') + 'M' + x + ' ' + y + 'h1v1h-1z';
    }
  }
  let body = '';
  for (const c of Object.keys(ICON_PAL)) if (paths[c]) body += '<path fill="' + ICON_PAL[c] + '" d="' + paths[c] + '"/>';
  svgCache[name] = '<svg class="ic" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" shape-rendering="crispEdges" aria-hidden="true">' +
    body + '</svg>';
  return svgCache[name];
}
