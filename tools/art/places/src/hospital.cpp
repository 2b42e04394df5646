// Stage 1 and the title: a night hospital ward, cold blue-green under warm lamps,
// rain on the windows. Art pixel 2.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "places.hpp"

namespace places {

namespace {

constexpr int G = 2;
// Wall, floor and trim tones (cold blue-green; light is warmer, shadow cooler).
const RGBA kWall[4] = {hex(0x23404a), hex(0x2f5460), hex(0x3b6a72), hex(0x4d8088)};
const RGBA kLow[3] = {hex(0x173038), hex(0x1f3f48), hex(0x2a525a)};
const RGBA kTrim = hex(0x0c1a22), kSteel = hex(0x8ea6b4), kSteelD = hex(0x4e6676), kSteelL = hex(0xc8dce4);

struct Scene {
  Image im;
  bool lit;  // the windows as lightning shows them
};

// Window glass: sky, far towers and rain; `lit` for the lightning picture.
void windowGlass(Image &im, int X, int Y, int W, int H, bool lit, int seed) {
  for (int y = Y; y < Y + H; ++y)
    for (int x = X; x < X + W; ++x) {
      float t = float(y - Y) / float(H);
      RGBA sky = lit ? ramp({hex(0xbcd0ff), hex(0xe8f0ff), hex(0xa8c0f0)}, t)
                     : ramp({hex(0x070c1e), hex(0x0e1a34), hex(0x1a2c48)}, std::floor(t * 4) / 4);
      im.set(x, y, sky);
    }
  // Towers of the city below, a few windows lit.
  for (int x = X; x < X + W; ++x) {
    int bx = (x + seed * 7) / 6;
    int top = Y + H / 2 + int(h01(bx, 0, seed) * H / 3);
    for (int y = top; y < Y + H; ++y) {
      RGBA c = lit ? hex(0x1a2238) : hex(0x0a1222);
      if (!lit && (x % 3 == 1) && ((y - top) % 4 == 2) && h01(x / 3, (y - top) / 4, seed + 9) > 0.72f) c = hex(0xd8b060);
      im.set(x, y, c);
    }
  }
  rainStreaks(im, X, Y, W, H, lit ? RGBA(255, 255, 255, 200) : RGBA(120, 150, 200, 110), seed, 23);
}

void window(Scene &s, const Rect &r, int seed) {
  Image &im = s.im;
  int X = r.x / G, Y = r.y / G, W = (r.x + r.w + G - 1) / G - X, H = (r.y + r.h + G - 1) / G - Y;
  // Deep frame around the glass.
  rect(im, X - 4, Y - 4, W + 8, H + 9, kTrim);
  rect(im, X - 3, Y - 3, W + 6, H + 6, kSteelD);
  rect(im, X - 3, Y - 3, W + 6, 1, kSteel);
  rect(im, X - 3, Y - 3, 1, H + 6, kSteel);
  windowGlass(im, X, Y, W, H, s.lit, seed);
  // Mullions: one upright, one transom; reflections of the ward on the glass.
  rect(im, X + W / 2 - 1, Y, 2, H, kSteelD);
  vline(im, X + W / 2 - 1, Y, Y + H - 1, kSteel);
  rect(im, X, Y + H * 2 / 5, W, 2, kSteelD);
  hline(im, X, X + W - 1, Y + H * 2 / 5, kSteel);
  // Sill.
  rect(im, X - 6, Y + H + 3, W + 12, 3, kSteel);
  hline(im, X - 6, X + W + 5, Y + H + 3, kSteelL);
  hline(im, X - 6, X + W + 5, Y + H + 6, kTrim);
}

void poster(Image &im, const Rect &r, RGBA paper, RGBA ink) {
  int X = r.x / G, Y = r.y / G, W = r.w / G, H = r.h / G;
  rect(im, X + 1, Y + 1, W, H, RGBA(0, 0, 0, 90));  // shadow on the wall
  rect(im, X, Y, W, H, paper);
  frame(im, X, Y, W, H, shade(paper, -90));
  (void)ink;
}

void bedSilhouette(Image &im, int X, int floorY) {
  // An empty ward bed against the wall (art pixels), at the size of the intro's bed.
  const int W = 130, mat = floorY - 36;
  auto bars = [&](int x, int top) {
    rect(im, x, top, 3, floorY - 4 - top, kSteelD);
    vline(im, x, top, floorY - 5, kSteel);
    rect(im, x + 11, top, 3, floorY - 4 - top, kSteelD);
    vline(im, x + 11, top, floorY - 5, kSteel);
    rect(im, x, top, 14, 2, kSteelL);
    for (int i = 1; i < 4; ++i) vline(im, x + 3 * i, top + 2, mat - 1, kSteelD);
  };
  bars(X, floorY - 62);
  bars(X + W - 14, floorY - 48);
  rect(im, X + 3, mat + 8, W - 6, 3, kSteelD);
  hline(im, X + 3, X + W - 4, mat + 8, kSteel);
  rect(im, X + 14, mat, W - 28, 8, hex(0x7e9aa6));
  hline(im, X + 14, X + W - 15, mat, hex(0xc8d8de));
  hline(im, X + 14, X + W - 15, mat + 1, hex(0xaabcc4));
  rect(im, X + 16, mat - 5, 20, 5, hex(0xc8d8de));
  hline(im, X + 16, X + 35, mat - 5, hex(0xe8f0f2));
  rect(im, X + 62, mat - 2, 50, 10, hex(0x3d6b7a));  // blanket thrown back
  hline(im, X + 62, X + 111, mat - 2, hex(0x5e8e9c));
  for (int x = X + 64; x < X + 110; x += 8) vline(im, x, mat, mat + 7, hex(0x2e5664));
  for (int x : {X + 10, X + W - 14})
    for (int j = 0; j < 4; ++j) rect(im, x - 1 + j % 2, floorY - 4 + j, 4, 1, hex(0x10161e));
}

Image paint(const Data &d, bool lit, Image *curtainLayer) {
  Scene s{Image(1100, 270, kWall[1]), lit};
  Image &im = s.im;
  const int yStrip0 = d.stripY0 / G, yStrip1 = d.stripY1 / G;
  const int yBase = (d.bands.at("hospital").yMin - 6) / G;  // wall meets floor just behind the band
  const int yRail = 166, yLow = 172;
  // Ceiling.
  vgrad(im, 0, 0, 1100, yStrip0, {hex(0x0a141c), hex(0x16262f)}, 4);
  for (int x = 0; x < 1100; x += 40) vline(im, x, 20, yStrip0 - 1, hex(0x0a1218));
  // Pipes and vents along the ceiling.
  for (int y : {32, 37}) {
    rect(im, 0, y, 1100, 3, hex(0x2a3a44));
    hline(im, 0, 1099, y, hex(0x4a6270));
    hline(im, 0, 1099, y + 2, hex(0x0a1218));
  }
  for (int x = 30; x < 1100; x += 90) rect(im, x, 31, 3, 10, hex(0x1a262e));
  for (int x : {150, 420, 700, 980}) {
    rect(im, x, 22, 30, 6, hex(0x1a2a32));
    for (int i = 1; i < 30; i += 3) vline(im, x + i, 23, 26, hex(0x0a1218));
    frame(im, x, 22, 30, 6, hex(0x3a4e5a));
  }
  // Strip light along the ceiling edge: bright tube in a steel housing.
  rect(im, 0, yStrip0, 1100, yStrip1 - yStrip0, kSteelD);
  rect(im, 0, yStrip0 + 1, 1100, yStrip1 - yStrip0 - 2, hex(0xcfeef0));
  hline(im, 0, 1099, yStrip0 + 2, hex(0xf4fffa));
  for (int x = 0; x < 1100; x += 60) rect(im, x, yStrip0, 2, yStrip1 - yStrip0, kSteelD);
  rect(im, 0, yStrip1, 1100, 3, hex(0x1a2a32));
  // Upper wall: tiles in four tones, light falling from the strip.
  for (int y = yStrip1 + 3; y < yRail; ++y)
    for (int x = 0; x < 1100; ++x) {
      float t = float(y - yStrip1) / float(yRail - yStrip1);
      int tone = t < 0.12f ? 3 : (t < 0.45f ? 2 : 1);
      RGBA c = kWall[tone];
      if ((x % 16 == 0) || ((y - yStrip1 - 3) % 12 == 0)) c = shade(kWall[tone], -40);
      if (h01(x / 16, (y - yStrip1 - 3) / 12, 5) > 0.93f && tone < 3) c = shade(c, -18);
      im.set(x, y, c);
    }
  // Warm pools of light under the two lamps.
  for (const Pt &l : d.lamps.at("hospital")) {
    rect(im, l.x / G - 6, yStrip1, 12, 3, kSteelD);  // the mount plate
    hline(im, l.x / G - 6, l.x / G + 5, yStrip1, kSteel);
  }
  for (const Pt &l : d.lamps.at("hospital")) {
    cone(im, l.x / G, yStrip1 + 3, yBase, 16, 70, RGBA(12, 9, 2));
    cone(im, l.x / G, yStrip1 + 3, yBase, 6, 34, RGBA(10, 8, 2));
  }
  // Hand rail, lower wall, skirting.
  rect(im, 0, yRail, 1100, 2, hex(0x9a7a52));
  hline(im, 0, 1099, yRail, hex(0xd0aa72));
  rect(im, 0, yRail + 2, 1100, 1, hex(0x0c1a22));
  for (int y = yRail + 3; y < yBase; ++y)
    for (int x = 0; x < 1100; ++x) im.set(x, y, y < yLow ? kLow[2] : (y < yBase - 10 ? kLow[1] : kLow[0]));
  for (int x = 0; x < 1100; x += 50) vline(im, x, yLow, yBase - 1, kTrim);
  rect(im, 0, yBase - 3, 1100, 3, hex(0x0c161c));
  for (const Rect &w : d.wins) window(s, w, w.x);

  // The bed corner of the intro: a headwall panel with outlets and a reading light.
  rect(im, 70, 118, 44, 54, hex(0x26464f));
  frame(im, 70, 118, 44, 54, kTrim);
  hline(im, 71, 112, 119, kWall[3]);
  for (int i = 0; i < 3; ++i) {
    rect(im, 76 + i * 12, 150, 6, 6, hex(0x0e1a20));
    rect(im, 77 + i * 12, 151, 4, 4, i == 1 ? hex(0x3a6a50) : hex(0x5a7078));
  }
  cone(im, 92, 124, 150, 6, 16, RGBA(24, 18, 6));
  rect(im, 86, 121, 12, 3, hex(0xe8d8a0));
  // Posters and notices.
  const auto &tx = d.texts.at("hospital");
  {
    const Rect &r = tx[0];
    poster(im, r, hex(0xd8dccb), hex(0x2a3a40));
    int X = r.x / G, Y = r.y / G, W = r.w / G;
    rect(im, X + 1, Y + 1, W - 2, 11, hex(0x3a6e8a));
    text(im, X + (W - textWidth("QUIET")) / 2, Y + 3, "QUIET", hex(0xf2f6f0));
    // A sleeping moon and three Z's.
    disc(im, X + 12, Y + 24, 7, hex(0xe0b850));
    disc(im, X + 15, Y + 22, 6, hex(0xd8dccb));
    text(im, X + 20, Y + 16, "Z", hex(0x3a6e8a));
    text(im, X + 24, Y + 27, "Z", hex(0x5a8ea8));
    for (int i = 0; i < 3; ++i) hline(im, X + 4, X + W - 5, Y + 36 + i * 3, hex(0x8c968c));
  }
  {
    const Rect &r = tx[1];
    poster(im, r, hex(0xe4d48a), hex(0x3a2a10));
    int X = r.x / G, Y = r.y / G, W = r.w / G;
    rect(im, X + W / 2 - 1, Y - 2, 3, 3, hex(0x8a2a2a));  // the pin
    rect(im, X + 4, Y + 4, 3, 9, hex(0xc83434));
    rect(im, X + 1, Y + 7, 9, 3, hex(0xc83434));
    for (int i = 0; i < 5; ++i) hline(im, X + 3, X + W - 4 - (i % 2) * 4, Y + 15 + i * 2, hex(0x8a7a40));
  }
  {
    const Rect &r = tx[2];
    poster(im, r, hex(0xdfe6e0), hex(0x203038));
    int X = r.x / G, Y = r.y / G, W = r.w / G, H = r.h / G;
    rect(im, X + 1, Y + 1, W - 2, 3, hex(0x2f7a5a));
    text(im, X + (W - textWidth("WASH YOUR")) / 2, Y + 7, "WASH YOUR", hex(0x24404a));
    text(im, X + (W - textWidth("HANDS!")) / 2, Y + 17, "HANDS!", hex(0xc83434));
    // Two hands under a tap, drawn plainly.
    int cx = X + W / 2;
    rect(im, cx - 3, Y + 29, 6, 3, hex(0x7e96a4));
    rect(im, cx + 1, Y + 32, 2, 4, hex(0x7e96a4));
    for (int i = 0; i < 3; ++i) rect(im, cx + 1, Y + 38 + i * 3, 2, 1, hex(0x5ab0e0));
    disc(im, cx - 9, Y + 49, 6, hex(0xe8b89a));
    disc(im, cx + 9, Y + 49, 6, hex(0xe8b89a));
    rect(im, cx - 15, Y + 49, 30, 7, hex(0xe8b89a));
    for (int i = -2; i <= 2; ++i) vline(im, cx + i * 4, Y + 46, Y + 54, hex(0xb88068));
    rect(im, X + 1, Y + H - 4, W - 2, 3, hex(0x2f7a5a));
  }
  {
    const Rect &r = tx[3];
    int X = r.x / G, Y = r.y / G, W = r.w / G, H = r.h / G;
    glow(im, X + W / 2, Y + H / 2, 40, RGBA(40, 120, 60), 0.6f);
    rect(im, X, Y, W, H, hex(0x1c8a4a));
    frame(im, X, Y, W, H, hex(0x0c3a20));
    text(im, X + 4, Y + 6, "EXIT", hex(0xeaffe8));
    // Running man arrow.
    poly(im, {{float(X + W - 10), float(Y + 6)}, {float(X + W - 4), float(Y + 9.5)}, {float(X + W - 10), float(Y + 13)}}, hex(0xeaffe8));
    // The door under it.
    int dx = X - 8, dw = W + 16, dy = Y + H + 10;
    rect(im, dx - 2, dy - 2, dw + 4, yBase - dy + 2, kTrim);
    rect(im, dx, dy, dw / 2 - 1, yBase - dy, hex(0x3c5a66));
    rect(im, dx + dw / 2 + 1, dy, dw / 2 - 1, yBase - dy, hex(0x345260));
    for (int k = 0; k < 2; ++k) {
      int wx = dx + 5 + k * (dw / 2 + 1);
      rect(im, wx, dy + 12, dw / 2 - 11, 28, hex(0x0c1626));
      rainStreaks(im, wx, dy + 12, dw / 2 - 11, 28, RGBA(90, 110, 150, 90), 40 + k, 19);
      frame(im, wx - 1, dy + 11, dw / 2 - 9, 30, kSteel);
    }
    rect(im, dx + dw / 2 - 6, dy + 70, 3, 8, kSteelL);
    rect(im, dx + dw / 2 + 3, dy + 70, 3, 8, kSteelL);
  }
  // Monitor on its wall arm, with the light column beside the screen.
  {
    const Rect &m = d.monitor;
    int X = m.x / G, Y = m.y / G, W = m.w / G, H = (m.h + 1) / G;
    rect(im, X - 5, Y - 5, W + 14, H + 9, hex(0x0e1418));
    rect(im, X - 4, Y - 4, W + 12, H + 7, hex(0x5c6e78));
    hline(im, X - 4, X + W + 7, Y - 4, hex(0x9ab0ba));
    rect(im, X, Y, W, H, hex(0x06140e));
    for (int x = X; x < X + W; x += 3)
      for (int y = Y; y < Y + H; y += 3) im.set(x, y, hex(0x0c2418));
    for (const Pt &l : d.leds) rect(im, l.x / G, l.y / G, 2, 2, hex(0x141c20));
    rect(im, X + W / 2 - 1, Y + H + 3, 3, 10, kSteelD);
    rect(im, X + W / 2 - 6, Y + H + 12, 13, 2, kSteel);
  }
  // Scrub sink with two taps (the drips fall from their spouts).
  {
    const auto &p1 = d.drips[0], &p2 = d.drips[1];
    int t1 = p1.front().x / G, t2 = p2.front().x / G, ty = p1.front().y / G;
    int r1 = p1.back().y / G, r2 = p2.back().y / G;
    // Left basin rim where drip 1 lands, right basin where drip 2 lands.
    rect(im, t1 - 12, r1, 22, 4, kSteel);
    hline(im, t1 - 12, t1 + 9, r1, kSteelL);
    rect(im, t1 - 10, r1 + 4, 18, 3, kSteelD);
    rect(im, t2 - 9, r2, 20, 4, kSteel);
    hline(im, t2 - 9, t2 + 10, r2, kSteelL);
    rect(im, t2 - 7, r2 + 4, 16, 3, kSteelD);
    for (int tx0 : {t1, t2}) {
      rect(im, tx0 - 1, ty - 8, 2, 7, kSteel);
      rect(im, tx0 - 1, ty - 9, 6, 2, kSteelL);
      rect(im, tx0 - 1, ty - 1, 2, 1, kSteelD);
    }
    rect(im, t1 - 10, r1 + 7, 2, yBase - r1 - 7, kSteelD);  // the sink's legs
    rect(im, t2 + 7, r2 + 7, 2, yBase - r2 - 7, kSteelD);
  }
  // Medicine cabinet, a second curtain rail, empty beds, a wheelchair.
  {
    int X = 490, Y = 110;
    rect(im, X - 1, Y - 1, 46, 46, kTrim);
    rect(im, X, Y, 44, 44, hex(0xb8c8cc));
    rect(im, X + 2, Y + 2, 19, 40, hex(0x4a6a76));
    rect(im, X + 23, Y + 2, 19, 40, hex(0x4a6a76));
    for (int i = 0; i < 3; ++i) {
      hline(im, X + 2, X + 41, Y + 14 + i * 10, hex(0xd8e4e8));
      for (int j = 0; j < 6; ++j) rect(im, X + 4 + j * 6, Y + 9 + i * 10, 3, 5, j % 2 ? hex(0xc86a4a) : hex(0xe0e0c8));
    }
    rect(im, X + 18, Y + 20, 2, 6, kSteelL), rect(im, X + 24, Y + 20, 2, 6, kSteelL);
    rect(im, X + 18, Y - 7, 8, 5, hex(0xc83434));
    rect(im, X + 20, Y - 9, 4, 9, hex(0xc83434));
  }
  bedSilhouette(im, 655, yBase + 1);
  bedSilhouette(im, 935, yBase + 1);
  // A wall clock stopped at midnight, an IV stand, dark smears where something was dragged.
  {
    int cx = 620, cy = 72;
    disc(im, cx, cy, 9, kTrim);
    disc(im, cx, cy, 8, hex(0xd8e0dc));
    for (int k = 0; k < 12; ++k) im.set(cx + int(std::lround(6.5 * std::sin(k * 0.5236))), cy - int(std::lround(6.5 * std::cos(k * 0.5236))), kTrim);
    vline(im, cx, cy - 6, cy, kTrim);
    vline(im, cx + 1, cy - 4, cy, kTrim);
    int ix = 464, F = 203;
    rect(im, ix, F - 70, 1, 70, kSteel);
    hline(im, ix - 5, ix + 5, F - 70, kSteel);
    rect(im, ix - 4, F - 68, 4, 8, hex(0x9ad0e0));
    hline(im, ix - 6, ix + 6, F - 1, kSteelD);
    for (auto [sx, sy, len] : std::vector<std::array<int, 3>>{{1010, 180, 16}, {360, 186, 10}, {1060, 196, 22}})
      for (int i = 0; i < len; ++i) {
        im.set(sx + i, sy + (i % 5 == 0), hex(0x3a1a20));
        if (i % 3) im.set(sx + i, sy + 1, hex(0x2a1218));
      }
  }
  // Wheelchair by the big poster.
  {
    int X = 560, F = yBase;
    ring(im, X + 8, F - 9, 6, 8, hex(0x3a4450));
    ring(im, X + 8, F - 9, 7, 8, kSteelD);
    rect(im, X + 2, F - 24, 14, 3, hex(0x2a4a70));
    rect(im, X + 14, F - 34, 3, 13, hex(0x2a4a70));
    rect(im, X + 14, F - 36, 6, 2, kSteel);
    disc(im, X - 1, F - 2, 2, hex(0x101820));
  }
  // The curtain on its ceiling rail (painted apart: it is also a living piece).
  Image cl(1100, 270);
  {
    const Rect &c = d.curtain;
    int X = c.x / G, Y = c.y / G, W = c.w / G, H = c.h / G;
    rect(im, X - 8, Y - 4, W + 16, 2, kSteel);
    hline(im, X - 8, X + W + 7, Y - 4, kSteelL);
    rect(im, X - 8, Y - 2, W + 16, 1, kTrim);
    const RGBA tone[4] = {hex(0x3f7468), hex(0x5a9684), hex(0x7ab8a0), hex(0xa0d4bc)};
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // Folds every 9 art pixels: lit flank on the left, shadow on the right.
        int f = (x + (y > H * 3 / 4 ? 1 : 0)) % 9;
        int k = f < 2 ? 3 : (f < 5 ? 2 : (f < 7 ? 1 : 0));
        if (y < 4) k = std::min(3, k + 1);
        RGBA col = tone[k];
        if (y >= H - 6) col = shade(col, -50);  // weighted hem
        if (y == H - 1 && f >= 7) continue;     // scalloped edge
        cl.set(X + x, Y + y, col);
      }
    for (int x = 2; x < W; x += 9) rect(cl, X + x, Y, 2, 2, kSteelL);  // hooks
    im.blit(cl, 0, 0);
  }
  if (curtainLayer) *curtainLayer = cl;

  // Floor: pale linoleum, seams, window light and lamp pools; lighter front edge.
  const int yFront = (d.bands.at("hospital").yMax + 8) / G;
  for (int y = yBase; y < 270; ++y)
    for (int x = 0; x < 1100; ++x) {
      float t = float(y - yBase) / float(yFront - yBase);
      int band = std::clamp(int(t * 4), 0, 4);
      RGBA c = ramp({hex(0x2a4650), hex(0x3a5e66), hex(0x466c72), hex(0x52787c), hex(0x5e8486)}, band / 4.0f);
      if (y > yFront) c = hex(0x32505a);
      int row = y - yBase;
      bool seam = (row == 4 || row == 10 || row == 18 || row == 28 || row == 40);
      int span = 24 + row;  // wider tiles towards the front
      if (seam || (x + row / 2) % span == 0) c = shade(c, -36);
      else if (((x + row / 2) / span + (row > 18 ? 1 : 0) + (row > 4 && row <= 10 ? 1 : 0)) % 2) c = shade(c, -10);
      im.set(x, y, c);
    }
  hline(im, 0, 1099, yBase, hex(0x0c161c));
  hline(im, 0, 1099, yFront, hex(0x7c9e9e));
  // Reflections of the windows and the lamps on the floor.
  for (const Rect &w : d.wins)
    for (int y = yBase + 3; y < yFront - 2; ++y)
      for (int x = w.x / G + 4; x < (w.x + w.w) / G - 4; ++x) {
        int sx = x + (y - yBase) / 2;
        if ((y + sx) % 2 == 0 && y < yBase + 22) im.ref(sx, y) = add(im.at(sx, y), 14, 18, 24);
      }
  for (const Pt &l : d.lamps.at("hospital")) cone(im, l.x / G, yBase + 1, yFront, 60, 80, RGBA(16, 12, 4));
  return im;
}

}  // namespace

void paintHospital(const Data &d, Outs &out) {
  Image curtainLayer;
  Image art = paint(d, false, &curtainLayer);
  Image bg = art.scaled(G);
  out.push_back({"bg_hospital.jpg", bg, Out::Jpeg});
  // The curtain, cut from the painting where the curtain layer has pixels.
  Image cl = curtainLayer.scaled(G);
  const Rect &c = d.curtain;
  out.push_back({"anim_hosp_curtain.png", cl.crop(c.x, c.y, c.w, c.h), Out::PngAlpha});
  // The glass strip: the lit painting inside the window rectangles, clear elsewhere.
  Image lit = paint(d, true, nullptr).scaled(G);
  Image glass(bg.w(), 194);
  for (const Rect &w : d.wins)
    for (int y = w.y; y < w.y + w.h; ++y)
      for (int x = w.x; x < w.x + w.w; ++x) glass.set(x, y - d.glassY, lit.at(x, y));
  out.push_back({"anim_hosp_glass.png", glass, Out::PngAlpha});
}

}  // namespace places
