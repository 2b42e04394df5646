// Where the living backdrops sit on the painted backdrops (backdrop pixels; a rectangle is
// [x, y, w, h]), and the signs and posters of each place that the endless run draws again
// unmirrored on its mirrored copies (`texts`, the run's only source for them). The corridor's
// wanted posters (`wanted`) read the same either way round, so the run leaves them mirrored.
// tools/art/places paints the backdrops from these same values.
(function () {
  'use strict';
  // ANIMDATA-BEGIN (the art tools read this block as JSON: keep it plain JSON between the two marker lines)
  const ANIMDATA = {
    "curtain": { "x": 748, "y": 186, "w": 144, "h": 228 },
    "glass": { "y": 136, "wins": [[40, 142, 80, 180], [580, 143, 81, 181], [1129, 142, 82, 179], [1944, 142, 80, 179]] },
    "monitor": { "x": 445, "y": 294, "w": 36, "h": 27, "base": 307,
      "leds": [[487, 300, [56, 200, 180]], [487, 306, [220, 50, 60]], [487, 313, [70, 90, 220]]] },
    "drips": [
      { "path": [[88, 282], [88, 290], [89, 296]], "every": 74 },
      { "path": [[127, 282], [127, 300], [127, 318]], "every": 91 }
    ],
    "falls": {
      "list": [
        { "x": 205, "y": 186, "w": 37, "h": 86, "sx": 0 },
        { "x": 288, "y": 135, "w": 57, "h": 127, "sx": 39 },
        { "x": 1488, "y": 138, "w": 40, "h": 112, "sx": 98 },
        { "x": 2192, "y": 194, "w": 26, "h": 74, "sx": 140 },
        { "x": 2692, "y": 166, "w": 24, "h": 92, "sx": 168 }
      ],
      "grid": 3
    },
    "fire": {
      "pal": [[224, 84, 52], [248, 152, 76], [248, 200, 104], [248, 226, 150]],
      "list": [
        { "x": 255, "y": 225, "w": 170, "h": 175, "sx": 0 },
        { "x": 2270, "y": 245, "w": 190, "h": 205, "sx": 172 }
      ],
      "grid": 3
    },
    "lake": { "x0": 960, "x1": 2310, "y0": 352, "y1": 440 },
    "popcorn": { "x": 512, "y": 268, "w": 48 },
    "panes": [[162, 170, 104, 90], [282, 170, 108, 90], [406, 170, 108, 90], [530, 170, 100, 90],
      [1542, 170, 106, 90], [1662, 170, 108, 90], [1786, 170, 108, 90], [1910, 170, 104, 90]],
    "lamps_c": [[398, 152], [1104, 152], [1780, 152], [2495, 152]],
    "wanted": [[700, 180, 60, 80], [880, 180, 60, 80], [1230, 180, 60, 80], [2150, 180, 60, 80], [2330, 180, 60, 80], [2600, 180, 60, 80]],
    "texts": {
      "hospital": [[238, 156, 64, 94], [303, 198, 39, 52], [1354, 160, 176, 126], [1674, 126, 74, 38]],
      "graveyard": [[2178, 338, 206, 48]],
      "hell": [],
      "funland": [[453, 298, 154, 48]],
      "corridor": []
    }
  };
  // ANIMDATA-END
  window.ANIMDATA = ANIMDATA;
})();
