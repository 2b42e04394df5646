// Stage 4: a fun fair at night, purple with neon pinks and yellows, burning trees,
// a lake, and the circus tent where the clown's head waits. Art pixel 3.
#include <algorithm>
#include <cmath>

#include "places.hpp"

namespace places {

namespace {

constexpr int G = 3;
const RGBA kNeon[4] = {hex(0xff5aa8), hex(0xffe070), hex(0x5ae8f0), hex(0xb88cff)};
const RGBA kLine = hex(0x0c0614);

void wheel(Image &im, int cx, int cy, int r, bool far, int seed) {
  RGBA steel = far ? hex(0x3a2460) : hex(0x6a4a9a);
  // Legs of the stand.
  for (int s = -1; s <= 1; s += 2)
    for (const auto &p : art::linePoints(cx, cy, cx + s * r * 2 / 3, cy + r + r / 3)) rect(im, p.first, p.second, 2, 1, steel);
  for (int k = 0; k < 16; ++k) {
    float a = k * 3.14159265f / 8;
    for (const auto &p : art::linePoints(cx, cy, cx + int(std::cos(a) * r), cy + int(std::sin(a) * r))) im.set(p.first, p.second, steel);
  }
  ring(im, cx, cy, r - 1, r, steel);
  ring(im, cx, cy, r * 2 / 3 - 1, r * 2 / 3, steel);
  disc(im, cx, cy, 2, kNeon[1]);
  for (int k = 0; k < 32; ++k) {
    float a = k * 3.14159265f / 16;
    im.set(cx + int(std::lround(std::cos(a) * r)), cy + int(std::lround(std::sin(a) * r)), kNeon[(k + seed) % 3]);
  }
  for (int k = 0; k < 8; ++k) {
    float a = k * 3.14159265f / 4 + 0.2f;
    int gx = cx + int(std::cos(a) * r), gy = cy + int(std::sin(a) * r);
    rect(im, gx - 2, gy + 1, 5, 3, kNeon[k % 4]);
    rect(im, gx - 2, gy + 4, 5, 1, kLine);
    im.set(gx, gy, steel);
  }
}

// A striped tent: cone roof, striped walls, dark doorway, a pennant.
void tent(Image &im, int x, int w, int base, int h, RGBA a, RGBA b, int seed) {
  int roof = h * 2 / 5, wallTop = base - (h - roof);
  for (int y = wallTop; y < base; ++y)
    for (int i = 0; i < w; ++i) {
      bool stripe = ((i * 6) / w) % 2;
      RGBA c = stripe ? a : b;
      if (i < 2) c = shade(c, 40);
      if (i > w - 3) c = shade(c, -70);
      im.set(x + i, y, c);
    }
  for (int j = 0; j < roof; ++j) {
    int half = (w / 2 + 2) * (j + 1) / roof;
    for (int i = -half; i <= half; ++i) {
      int k = ((i + half) * 6 / std::max(1, 2 * half + 1)) % 2;
      RGBA c = k ? a : b;
      if (i < -half + 2) c = shade(c, 40);
      if (i > half - 2) c = shade(c, -70);
      im.set(x + w / 2 + i, wallTop - roof + j, c);
    }
  }
  for (int i = -w / 2 - 2; i <= w / 2 + 2; i += 3) im.set(x + w / 2 + i, wallTop, kNeon[((i + 60) / 3 + seed) % 3]);
  rect(im, x + w / 2 - 4, base - 12, 8, 12, kLine);
  rect(im, x + w / 2 - 3, base - 11, 6, 11, hex(0x3a1020));
  vline(im, x + w / 2, wallTop - roof - 6, wallTop - roof, hex(0x8a7a9a));
  rect(im, x + w / 2 + 1, wallTop - roof - 6, 4, 2, kNeon[seed % 4]);
}

// The crown of a tree in a box of aw x ah art pixels: centre and radii.
struct Crown {
  float cx, cy, rx, ry;
  bool in(int x, int y, int seed) const {
    float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
    return dx * dx + dy * dy < 1 - 0.3f * vnoise(x * 0.35f, y * 0.35f, seed);
  }
  int top(int x) const {
    float dx = (x + 0.5f - cx) / rx;
    return dx * dx >= 1 ? -1 : int(cy - ry * std::sqrt(1 - dx * dx));
  }
};
Crown crownOf(int w, int h) { return {w / 6.0f, h / 3 * 0.5f, w / 3 * 0.46f, h / 3 * 0.28f}; }

// Brightness shape of a burning crown (levels 0..4 as red, clear outside): patches of
// fire through the leaves and tongues of flame rising from the top.
Image fireShape(int w, int h, int seed) {
  Image s(w, h);
  int aw = w / 3, ah = h / 3;
  Crown c = crownOf(w, h);
  auto put = [&](int ax, int ay, int L) {
    RGBA col(uint8_t(std::min(255, 20 + std::clamp(L, 0, 4) * 60)), 0, 0, 255);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) s.set(ax * 3 + i, ay * 3 + j, col);
  };
  for (int ay = 0; ay < ah; ++ay)
    for (int ax = 0; ax < aw; ++ax) {
      if (!c.in(ax, ay, seed)) continue;
      float n = fbm(ax * 0.22f, ay * 0.22f, seed + 1, 3);
      if (n < 0.4f) continue;  // charred leaves show through
      int L = 1 + (n > 0.5f) + (n > 0.6f) + (ay > c.cy ? 1 : 0);
      put(ax, ay, L);
    }
  for (int ax = 0; ax < aw; ++ax) {
    int t = c.top(ax);
    if (t < 0) continue;
    int len = int(ah * (0.08f + 0.34f * std::pow(vnoise(ax * 0.6f, 0.5f, seed + 7), 2.0f)));
    for (int j = 0; j < len; ++j) {
      float k = float(j) / float(std::max(1, len));
      put(ax, t + 1 - j, k < 0.3f ? 3 : (k < 0.6f ? 2 : (k < 0.85f ? 1 : 0)));
    }
  }
  return s;
}

}  // namespace

void paintFunland(const Data &d, Outs &out) {
  Image im(960, 180);
  const int yBack = (d.bands.at("funland").yMin - 4) / G;
  const int yFront = (d.bands.at("funland").yMax + 6) / G;
  const int shore = d.lake.y / G;  // the lake's far shore
  // Night sky over the fair, a neon haze at the horizon.
  vgrad(im, 0, 0, 960, 118, {hex(0x0a0418), hex(0x180a32), hex(0x2a1250), hex(0x4a1e6c)}, 7);
  for (int i = 0; i < 160; ++i) {
    int x = int(h01(i, 1, 5) * 960), y = 16 + int(h01(i, 2, 5) * 60);
    im.set(x, y, h01(i, 3, 5) > 0.6f ? hex(0xf0e0ff) : hex(0x8a70c0));
  }
  // Far city, then the big wheel and a roller coaster.
  for (int x = 0; x < 960; ++x) {
    int bx = x / 7;
    int h = 90 + int(h01(bx, 0, 8) * 22);
    for (int y = h; y < 118; ++y) {
      RGBA c = hex(0x1e0e34);
      if (x % 3 == 1 && (y - h) % 4 == 2 && h01(x / 3, y / 4, 9) > 0.8f) c = hex(0x8a5ab0);
      im.set(x, y, c);
    }
  }
  wheel(im, 545, 70, 42, false, 0);
  // Coaster: a sine track on trestles.
  for (int x = 650; x < 840; ++x) {
    int y = 84 + int(16 * std::sin(x * 0.045f)) + int(8 * std::sin(x * 0.11f));
    im.set(x, y, hex(0x7a5aa8)), im.set(x, y + 1, hex(0x3a2460));
    if (x % 9 == 0)
      for (int yy = y + 2; yy < 118; ++yy) im.set(x, yy, hex(0x2a1848));
  }
  // Ground behind the walkway.
  for (int y = 112; y < yBack; ++y)
    for (int x = 0; x < 960; ++x) im.set(x, y, y < 114 ? hex(0x3a1e54) : hex(0x24123a));
  // Tents in the middle distance.
  tent(im, 600 / G, 90, 148, 58, hex(0xe05a9a), hex(0xcdb8dc), 1);
  tent(im, 690 / G, 70, 146, 48, hex(0xf0c040), hex(0x6a2a9a), 2);
  tent(im, 2500 / G, 70, 146, 50, hex(0x5ae0e8), hex(0x6a2a9a), 3);
  // Game stalls along the far shore, their awnings striped, their counters lit.
  for (int k = 0; k < 6; ++k) {
    int X = (1010 + k * 215) / G, base = shore - 1, w = 22;
    RGBA a = kNeon[k % 4];
    rect(im, X, base - 14, w, 14, hex(0x2a1440));
    rect(im, X + 2, base - 9, w - 4, 6, hex(0x5a3a2a));
    rect(im, X + 2, base - 9, w - 4, 1, hex(0xffd890));
    for (int i = 0; i < w + 2; ++i)
      for (int j = 0; j < 4; ++j) im.set(X - 1 + i, base - 18 + j, ((i / 3) % 2) ? a : hex(0xe8d8f0));
    for (int i = 0; i < w + 2; i += 3) im.set(X - 1 + i + 1, base - 14, a);
    vline(im, X, base - 14, base, kLine), vline(im, X + w - 1, base - 14, base, kLine);
    for (int i = 0; i < 3; ++i) disc(im, X + 5 + i * 6, base - 11, 1, kNeon[(k + i) % 4]);  // prizes
  }
  // The lake: far shore, water and the reflections of the wheel and the lights.
  for (int y = shore; y < yBack; ++y)
    for (int x = d.lake.x / G; x < (d.lake.x + d.lake.w) / G; ++x) {
      int src = 2 * shore - y - 1 + ((y % 2) ? 1 : 0);
      RGBA c = im.at(x, std::max(0, src));
      c = lerp(c, hex(0x140a34), 0.45f + 0.3f * float(y - shore) / float(yBack - shore));
      if ((y - shore) % 5 == 4) c = shade(c, -30);
      im.set(x, y, c);
    }
  hline(im, d.lake.x / G, (d.lake.x + d.lake.w) / G - 1, shore, hex(0x6a4a9a));
  // String lights on poles across the fair.
  for (int p = 0; p < 12; ++p) {
    int x0 = p * 80 + 10, x1 = x0 + 80;
    vline(im, x0, 36, yBack - 1, hex(0x24143a));
    rect(im, x0 - 1, 35, 3, 2, hex(0x5a3a7a));
    for (int x = x0 + 2; x < x1; ++x) {
      float u = (x - x0) / 80.0f;
      int y = 38 + int(14 * 4 * u * (1 - u));
      im.set(x, y, hex(0x2a1840));
      if ((x - x0) % 6 == 3) im.set(x, y + 1, kNeon[(x / 6 + p) % 3]);
    }
  }
  // Burning trees: charred trunks, crowns of fire (the living fire is drawn over them).
  const RGBA pal[5] = {RGBA(224, 84, 52), RGBA(248, 152, 76), RGBA(248, 200, 104), RGBA(248, 226, 150), RGBA(255, 246, 206)};
  Image fire(364, 205);
  for (size_t i = 0; i < d.fires.size(); ++i) {
    const Piece &f = d.fires[i];
    int tx = (f.x + f.w / 2) / G, base = yBack;
    rect(im, tx - 3, (f.y + f.h / 2) / G, 6, base - (f.y + f.h / 2) / G, hex(0x140a0a));
    vline(im, tx - 3, (f.y + f.h / 2) / G, base - 1, hex(0x3a1a14));
    rect(im, tx - 6, base - 2, 12, 2, hex(0x140a0a));
    for (int s = -1; s <= 1; s += 2)
      for (const auto &p : art::linePoints(tx, (f.y + f.h * 2 / 3) / G, tx + s * f.w / 8, (f.y + f.h / 3) / G)) rect(im, p.first, p.second, 2, 1, hex(0x140a0a));
    glow(im, tx, (f.y + f.h / 2) / G, 50, RGBA(90, 40, 20), 0.45f);
    // The charred crown under the fire.
    Crown cr = crownOf(f.w, f.h);
    for (int y = 0; y < f.h / G; ++y)
      for (int x = 0; x < f.w / G; ++x)
        if (cr.in(x, y, int(i) * 13 + 5)) im.set(f.x / G + x, f.y / G + y, (x + y) % 4 ? hex(0x1a0a0c) : hex(0x3a1410));
    Image s = fireShape(f.w, f.h, int(i) * 13 + 5);
    fire.blit(s, f.sx, 0, false);
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x) {
        RGBA p = s.at(x, y);
        if (p.a < 128) continue;
        int L = std::clamp(int(std::lround((p.r - 20) / 60.0)), 0, 4);
        im.set((f.x + x) / G, (f.y + y) / G, pal[L]);
      }
  }
  // The popcorn cart: canopy, glass box with its open mouth, the sign, wheels.
  {
    const Rect &sg = d.texts.at("funland")[0];
    int X = sg.x / G, W = sg.w / G, mx = d.popcorn.x / G, mw = d.popcorn.w / G, my = d.popcorn.y / G;
    int boxL = X + 6, boxR = X + W - 7;
    for (int i = 0; i < W + 4; ++i)
      for (int j = 0; j < 6; ++j) im.set(X - 2 + i, my - 14 + j, ((i / 4) % 2) ? hex(0xe83a4a) : hex(0xf6eedc));
    for (int i = 0; i < W + 4; i += 4) im.set(X - 2 + i + 1, my - 8, hex(0xe83a4a)), im.set(X - 2 + i + 2, my - 8, hex(0xe83a4a));
    vline(im, boxL, my - 8, my, hex(0xb0a0c0)), vline(im, boxR, my - 8, my, hex(0xb0a0c0));
    rect(im, boxL, my, boxR - boxL + 1, sg.y / G - my, hex(0x3a2a40));
    rect(im, boxL + 1, my + 1, boxR - boxL - 1, sg.y / G - my - 1, hex(0xfff0c0));
    for (int y = my + 1; y < sg.y / G; ++y)
      for (int x = boxL + 1; x < boxR; ++x)
        if (h01(x, y, 7) > 0.55f) im.set(x, y, h01(x, y, 8) > 0.5f ? hex(0xffe38a) : hex(0xe8c060));
    rect(im, mx, my, mw, 1, hex(0x1a0c10));  // the open mouth
    hline(im, boxL, mx - 1, my, hex(0xd0c0e0)), hline(im, mx + mw, boxR, my, hex(0xd0c0e0));
    glow(im, (boxL + boxR) / 2, my + 5, 30, RGBA(100, 80, 30), 0.5f);
    int sy = sg.y / G, sh = sg.h / G;
    rect(im, X, sy, W, sh, hex(0xc8283a));
    frame(im, X, sy, W, sh, kLine);
    hline(im, X + 1, X + W - 2, sy + 1, hex(0xf06070));
    for (int i = X + 2; i < X + W - 2; i += 3) im.set(i, sy + sh - 2, kNeon[1]);
    std::string s = "POPCORN";
    text(im, X + (W - textWidth(s)) / 2 + 1, sy + (sh - 7) / 2 + 1, s, hex(0x5a0a18));
    text(im, X + (W - textWidth(s)) / 2, sy + (sh - 7) / 2, s, hex(0xfff4d0));
    rect(im, X + 2, sy + sh, W - 4, yBack - sy - sh - 4, hex(0x8a1a2a));
    for (int i = X + 4; i < X + W - 4; i += 6) rect(im, i, sy + sh + 1, 3, yBack - sy - sh - 6, hex(0xf6eedc));
    for (int wx : {X + 8, X + W - 10}) disc(im, wx, yBack - 4, 3, kLine), disc(im, wx, yBack - 4, 1, hex(0xb0a0c0));
  }
  // The circus tent at the end: a striped front wall, the round stage of the painted
  // head (left bare), lights, and the front column.
  {
    int L = 2600 / G, colX = 2856 / G, top = 97 / G;
    for (int y = 10; y < yBack; ++y)
      for (int x = L; x < 960; ++x) {
        RGBA c = ((x - L) / 6) % 2 ? hex(0x6a2a9a) : hex(0x8a3aaa);
        if (y < top) c = ((x - L + (top - y)) / 5) % 2 ? hex(0xe05a9a) : hex(0xf2e6f0);
        if (y == top) c = kNeon[1];
        im.set(x, y, c);
      }
    for (int x = L; x < 960; x += 2) im.set(x, top + 1, kNeon[(x / 2) % 3]);
    int cx = 2752 / G, cy = 216 / G, r = 106 / G;
    disc(im, cx, cy, r + 4, hex(0xffe070));
    disc(im, cx, cy, r + 3, hex(0x2a1040));
    disc(im, cx, cy, r + 1, hex(0x3a1a5a));
    for (int k = 0; k < 24; ++k) {
      float a = k * 3.14159265f / 12;
      im.set(cx + int(std::lround(std::cos(a) * (r + 6))), cy + int(std::lround(std::sin(a) * (r + 6))), kNeon[k % 3]);
    }
    for (int x = colX; x < 960; ++x)
      for (int y = 0; y < yBack; ++y) {
        RGBA c = ((y + (x - colX)) / 4) % 2 ? hex(0xe83a4a) : hex(0xf6eedc);
        if (x == colX) c = kLine;
        if (x == colX + 1) c = shade(c, 30);
        if (x > 956) c = shade(c, -60);
        im.set(x, y, c);
      }
    rect(im, L, yBack - 6, colX - L, 6, hex(0x3a1a5a));
    rect(im, L + 20, yBack - 20, 24, 20, kLine);  // the entrance
    rect(im, L + 21, yBack - 19, 22, 19, hex(0x2a0a1a));
  }
  // The walkway: boards, a neon kerb at the back, lighter front edge.
  for (int y = yBack; y < 180; ++y)
    for (int x = 0; x < 960; ++x) {
      float t = float(y - yBack) / float(yFront - yBack);
      RGBA c = ramp({hex(0x3a2240), hex(0x4a2c4c), hex(0x5a3656)}, std::floor(std::min(t, 1.0f) * 2) / 2);
      if (y > yFront) c = hex(0x2a1830);
      if (((x + (y - yBack) / 3) % 12) == 0 && y < yFront) c = shade(c, -40);
      im.set(x, y, c);
    }
  hline(im, 0, 959, yBack, hex(0x120818));
  hline(im, 0, 959, yBack - 1, hex(0x7a4a9a));
  hline(im, 0, 959, yFront, hex(0x8a6a8a));
  out.push_back({"bg_funland_nohead.jpg", im.scaled(G), Out::Jpeg});
  out.push_back({"anim_fun_fire.png", fire, Out::PngAlpha});
  // The little wheel picture (loaded with the others, drawn nowhere).
  Image wh(40, 43);
  wheel(wh, 19, 18, 17, false, 1);
  Image w3 = wh.scaled(3);
  out.push_back({"anim_fun_wheel.png", w3.crop(0, 0, 118, 129), Out::PngAlpha});
}

}  // namespace places
