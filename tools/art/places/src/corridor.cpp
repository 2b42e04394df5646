// Stage 5: a long grey-blue corridor at night, pale window light, and the hero's
// face on red wanted posters. Art pixel 5.
#include <algorithm>
#include <cmath>

#include "places.hpp"

namespace places {

namespace {

constexpr int G = 5;
const RGBA kWall[4] = {hex(0x2a3444), hex(0x3a4658), hex(0x4a586c), hex(0x5e6e84)};
const RGBA kLine = hex(0x10141c);

void wanted(Image &im, const Rect &r) {
  int X = r.x / G, Y = r.y / G, W = r.w / G, H = r.h / G;
  rect(im, X + 1, Y + 1, W, H, RGBA(0, 0, 0, 100));
  rect(im, X, Y, W, H, hex(0xb82a30));
  frame(im, X, Y, W, H, hex(0x5a0c14));
  hline(im, X + 1, X + W - 2, Y + 1, hex(0xe05a50));
  // The hero's face: spiky black hair, pale face, green collar.
  int cx = X + W / 2;
  rect(im, cx - 3, Y + 4, 6, 6, hex(0xf4dede));
  rect(im, cx - 3, Y + 3, 6, 2, hex(0x16121c));
  im.set(cx - 3, Y + 2, hex(0x16121c)), im.set(cx - 1, Y + 2, hex(0x16121c)), im.set(cx + 2, Y + 2, hex(0x16121c));
  im.set(cx - 4, Y + 4, hex(0x16121c)), im.set(cx + 3, Y + 4, hex(0x16121c));
  im.set(cx - 2, Y + 6, hex(0x000000)), im.set(cx + 1, Y + 6, hex(0x000000));
  rect(im, cx - 4, Y + 10, 8, 2, hex(0x3e775c));
  frame(im, cx - 5, Y + 1, 10, 12, hex(0x2a0a10));
  // "WANTED" in small dots: a row of marks is all that reads at this size.
  for (int i = 0; i < W - 4; ++i)
    if (i % 2 == 0) im.set(X + 2 + i, Y + H - 3, hex(0xf6e6c8));
  hline(im, X + 3, X + W - 4, Y + H - 2, hex(0x5a0c14));
}

}  // namespace

void paintCorridor(const Data &d, Outs &out) {
  Image im(576, 108);
  const int yBase = (d.bands.at("corridor").yMin - 4) / G;
  const int yFront = (d.bands.at("corridor").yMax + 2) / G;
  const int yCeil = 100 / G;
  // Ceiling with beams and a cable tray, lamp mounts.
  vgrad(im, 0, 0, 576, yCeil, {hex(0x0e1118), hex(0x1c222e)}, 3);
  for (int x = 0; x < 576; x += 24) rect(im, x, 0, 2, yCeil, hex(0x0a0c12));
  rect(im, 0, yCeil - 5, 576, 2, hex(0x2a303c));
  hline(im, 0, 575, yCeil - 5, hex(0x4a5466));
  hline(im, 0, 575, yCeil, hex(0x5a687c));
  for (const Pt &l : d.lamps.at("corridor")) {
    rect(im, l.x / G - 2, yCeil, 4, 1, hex(0x8a98ac));
  }
  // Wall: plaster above, a dark wainscot below, a rail between.
  const int yRail = 290 / G;
  for (int y = yCeil + 1; y < yBase; ++y)
    for (int x = 0; x < 576; ++x) {
      RGBA c = y < yRail ? (y < yCeil + 3 ? kWall[3] : kWall[2]) : (y < yRail + 2 ? kWall[1] : kWall[0]);
      if (y >= yRail + 2 && x % 16 == 0) c = kLine;
      im.set(x, y, c);
    }
  hline(im, 0, 575, yRail, hex(0x8a98ac));
  // A painted guide stripe and a pipe run along the upper wall.
  rect(im, 0, 28, 576, 2, hex(0x6a2a34));
  hline(im, 0, 575, 28, hex(0x8a3a44));
  rect(im, 0, yCeil + 2, 576, 2, hex(0x2a3240));
  hline(im, 0, 575, yCeil + 2, hex(0x6a7890));
  for (int x = 8; x < 576; x += 40) rect(im, x, yCeil + 1, 1, 4, kLine);
  hline(im, 0, 575, yRail + 1, kLine);
  for (const Pt &l : d.lamps.at("corridor")) {
    cone(im, l.x / G, yCeil + 1, yBase, 6, 34, RGBA(10, 12, 16));
    cone(im, l.x / G, yCeil + 1, yRail, 3, 14, RGBA(10, 12, 14));
  }
  // Windows: each group of panes in one steel frame; night city outside.
  for (const Rect &p : d.panes) {
    int X = p.x / G, Y = p.y / G, X1 = (p.x + p.w + G - 1) / G, Y1 = (p.y + p.h + G - 1) / G;
    rect(im, X - 2, Y - 2, X1 - X + 4, Y1 - Y + 4, hex(0x6a7a90));
    frame(im, X - 2, Y - 2, X1 - X + 4, Y1 - Y + 4, kLine);
    for (int y = Y; y < Y1; ++y)
      for (int x = X; x < X1; ++x) {
        float t = float(y - Y) / float(Y1 - Y);
        RGBA c = t < 0.5f ? hex(0x0c1428) : hex(0x141e38);
        int bh = 12 + int(h01(x / 2, 0, 3) * 6);
        if (Y1 - y < bh - 6) {
          c = hex(0x0a0e1a);
          if (x % 2 == 0 && y % 2 == 0 && h01(x, y, 4) > 0.55f) c = hex(0xd8d0a0);
        }
        im.set(x, y, c);
      }
    hline(im, X - 2, X1 + 1, Y1 + 2, hex(0x9aaabe));  // sill
    // Pale light from the window falling on the floor.
    for (int y = yBase + 1; y < yFront - 1; ++y)
      for (int x = X + (y - yBase) / 2; x < X1 + (y - yBase) / 2; ++x)
        if ((x + y) % 2 == 0) im.ref(std::min(575, x), y) = add(im.at(std::min(575, x), y), 10, 12, 18);
  }
  // Doors, a bench, a fire hose box, a notice board; a steel exit at the end.
  for (int dx : {1100 / G, 2420 / G}) {
    rect(im, dx - 1, 36, 22, yBase - 36, kLine);
    rect(im, dx, 37, 20, yBase - 37, hex(0x44506a));
    rect(im, dx + 3, 42, 14, 10, hex(0x1a2030));
    rect(im, dx + 16, 60, 2, 4, hex(0xb0bcc8));
    hline(im, dx, dx + 19, 37, hex(0x6a7890));
  }
  {
    int X = 2700 / G;
    rect(im, X - 1, 30, 34, yBase - 30, kLine);
    rect(im, X, 31, 32, yBase - 31, hex(0x5a6478));
    for (int y = 35; y < yBase; y += 6) hline(im, X + 1, X + 30, y, hex(0x4a5468));
    for (int i = 0; i < 32; i += 4) rect(im, X + i, yBase - 4, 2, 4, hex(0xd8b040));
    rect(im, X + 10, 24, 12, 4, hex(0xc83434));
  }
  rect(im, 1370 / G, 60, 8, 12, hex(0xb83030));  // fire hose box
  frame(im, 1370 / G, 60, 8, 12, kLine);
  for (int b : {960 / G, 1650 / G}) {
    rect(im, b, yBase - 6, 30, 2, hex(0x6a5040));
    rect(im, b + 2, yBase - 4, 2, 4, kLine), rect(im, b + 26, yBase - 4, 2, 4, kLine);
  }
  for (const Rect &r : d.wanted) wanted(im, r);
  // A vending machine glowing in the dark, a camera watching the corridor.
  {
    int X = 1440 / G, top = 46;
    rect(im, X - 1, top - 1, 18, yBase - top + 1, kLine);
    rect(im, X, top, 16, yBase - top, hex(0x3a4a6a));
    rect(im, X + 2, top + 2, 9, 20, hex(0xb8d8f0));
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) rect(im, X + 3 + c * 3, top + 3 + r * 5, 2, 3, (r + c) % 2 ? hex(0xd84a4a) : hex(0x4ab0d8));
    rect(im, X + 12, top + 4, 3, 8, hex(0x1a2030));
    rect(im, X + 2, top + 26, 9, 4, hex(0x10141c));
    cone(im, X + 6, yBase + 1, yBase + 6, 8, 12, RGBA(14, 20, 28));
    int cx = 1280 / G;
    rect(im, cx, yCeil + 1, 1, 2, kLine);
    rect(im, cx - 3, yCeil + 3, 5, 2, hex(0x8a98ac));
    im.set(cx - 3, yCeil + 4, hex(0xe8414f));
  }
  // Floor: polished tiles, reflections under the lamps, a bright front edge.
  for (int y = yBase; y < 108; ++y)
    for (int x = 0; x < 576; ++x) {
      float t = float(y - yBase) / float(yFront - yBase);
      RGBA c = ramp({hex(0x1e2430), hex(0x2a3242), hex(0x364052), hex(0x404c60)}, std::floor(std::min(t, 1.0f) * 3) / 3);
      if (y > yFront) c = hex(0x1a202a);
      if ((x + (y - yBase)) % 12 == 0 || y == yBase + 3 || y == yBase + 8) c = shade(c, -30);
      im.set(x, y, c);
    }
  hline(im, 0, 575, yBase, kLine);
  hline(im, 0, 575, yFront, hex(0x6a7a90));
  for (const Pt &l : d.lamps.at("corridor")) cone(im, l.x / G, yBase + 1, yFront, 30, 40, RGBA(12, 14, 20));
  // Loose papers blown along the floor.
  for (int i = 0; i < 22; ++i) {
    int x = int(h01(i, 0, 97) * 570), y = yBase + 2 + int(h01(i, 1, 97) * (yFront - yBase - 4));
    rect(im, x, y, 2, 1, h01(i, 2, 97) > 0.3f ? hex(0xc8ccd4) : hex(0xb82a30));
  }
  out.push_back({"bg_corridor.jpg", im.scaled(G), Out::Jpeg});
}

}  // namespace places
