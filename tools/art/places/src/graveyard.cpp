// Stage 2: a moonlit graveyard, blue with green moss and red eyes in the dark.
// Art pixel 3. Also the grass layer and the foreground arches.
#include <algorithm>
#include <cmath>

#include "places.hpp"

namespace places {

namespace {

constexpr int G = 3;
const RGBA kOut = hex(0x0c0f1c);
const RGBA kStone[4] = {hex(0x2a3148), hex(0x434e68), hex(0x66748e), hex(0x97a6bc)};
const RGBA kMoss[2] = {hex(0x35602f), hex(0x6a9a46)};

// A stone shape from a mask: outline, light on the upper left faces, moss at the foot.
void stone(Image &im, const Image &mask, int ox, int oy, int seed, bool mossy) {
  for (int y = 0; y < mask.h(); ++y)
    for (int x = 0; x < mask.w(); ++x) {
      if (!mask.at(x, y).a) continue;
      bool l = !mask.at(x - 1, y).a, r = !mask.at(x + 1, y).a, t = !mask.at(x, y - 1).a, b = !mask.at(x, y + 1).a;
      RGBA c = kStone[1];
      if (l || t) c = kStone[3];
      else if (!mask.at(x - 2, y).a || !mask.at(x, y - 2).a) c = kStone[2];
      else if (r || !mask.at(x + 2, y).a) c = kStone[0];
      if (h01(x + ox, y + oy, seed) > 0.96f && !l && !t) c = kStone[0];  // pits in the stone
      if (mossy && y > mask.h() * 2 / 3 && fbm((x + ox) * 0.4f, (y + oy) * 0.4f, seed, 2) > 0.52f)
        c = (t || l) ? kMoss[1] : kMoss[0];
      (void)b;
      im.set(ox + x, oy + y, c);
    }
  // Outline around the mask.
  for (int y = -1; y <= mask.h(); ++y)
    for (int x = -1; x <= mask.w(); ++x)
      if (!mask.at(x, y).a && (mask.at(x - 1, y).a || mask.at(x + 1, y).a || mask.at(x, y - 1).a || mask.at(x, y + 1).a))
        im.set(ox + x, oy + y, kOut);
}

Image tombMask(int kind, int w, int h) {
  Image m(w, h);
  RGBA on(255, 255, 255);
  switch (kind) {
    case 0:  // rounded headstone
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          float cx = (x + 0.5f - w / 2.0f) / (w / 2.0f), cy = (y + 0.5f - w / 2.0f) / (w / 2.0f);
          if (y >= w / 2 || cx * cx + cy * cy <= 1) m.set(x, y, on);
        }
      break;
    case 1:  // cross
      rect(m, w / 2 - 2, 0, 4, h, on);
      rect(m, 0, h / 4, w, 4, on);
      rect(m, w / 2 - 4, h - 3, 8, 3, on);
      break;
    case 2:  // obelisk
      for (int y = 0; y < h; ++y) {
        int half = y < 4 ? y / 2 + 1 : w / 2 - (h - y) / 8;
        half = std::clamp(half, 1, w / 2);
        rect(m, w / 2 - half, y, half * 2, 1, on);
      }
      break;
    default:  // square slab with a peaked top
      for (int y = 0; y < h; ++y) {
        int half = std::min(w / 2, 2 + y * 2);
        rect(m, w / 2 - half, y, half * 2, 1, on);
      }
  }
  return m;
}

void deadTree(Image &im, int x, int base, int h, RGBA c, int seed) {
  // Trunk and forked branches, each a short run of art pixels.
  struct B {
    float x, y, a, len;
    int w;
  };
  std::vector<B> st{{float(x), float(base), -1.5708f, float(h) * 0.45f, 3}};
  int n = 0;
  while (!st.empty() && n < 60) {
    B b = st.back();
    st.pop_back();
    ++n;
    float ex = b.x + std::cos(b.a) * b.len, ey = b.y + std::sin(b.a) * b.len;
    for (int i = 0; i <= int(b.len); ++i) {
      float t = i / b.len;
      rect(im, int(b.x + (ex - b.x) * t) - b.w / 2, int(b.y + (ey - b.y) * t), std::max(1, b.w), 1, c);
    }
    if (b.len > 5) {
      float s = h01(n, seed, 3) * 0.5f;
      st.push_back({ex, ey, b.a - 0.45f - s, b.len * 0.66f, std::max(1, b.w - 1)});
      st.push_back({ex, ey, b.a + 0.4f + s * 0.6f, b.len * 0.6f, std::max(1, b.w - 1)});
    }
  }
}

void eyes(Image &im, int x, int y) {
  im.set(x, y, hex(0xe8414f)), im.set(x + 3, y, hex(0xe8414f));
  im.set(x, y - 1, hex(0x5a1020)), im.set(x + 3, y - 1, hex(0x5a1020));
}

void bush(Image &im, int x, int y, int w, int h, RGBA c, int seed) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      float cx = (i - w / 2.0f) / (w / 2.0f), cy = (j - h) / float(h);
      if (cx * cx + cy * cy < 0.8f + 0.35f * vnoise(i * 0.5f, j * 0.5f, seed)) im.set(x + i, y + j, c);
    }
}

}  // namespace

void paintGraveyard(const Data &d, Outs &out) {
  Image im(960, 180);
  const int yBack = (d.bands.at("graveyard").yMin - 4) / G;  // floor's back edge
  const int yFront = (d.bands.at("graveyard").yMax + 6) / G;
  // Sky: deep blue to a moonlit haze at the horizon.
  vgrad(im, 0, 0, 960, 110, {hex(0x060a1c), hex(0x0e1a38), hex(0x1c2e56), hex(0x2c4270)}, 7);
  for (int i = 0; i < 180; ++i) {
    int x = int(h01(i, 1, 11) * 960), y = 18 + int(h01(i, 2, 11) * 60);
    im.set(x, y, h01(i, 3, 11) > 0.7f ? hex(0xdfe6ff) : hex(0x7a88b8));
  }
  // The moon with its halo (over the first fights).
  const int mx = 250, my = 48;
  glow(im, mx, my, 48, RGBA(60, 76, 120), 0.6f);
  disc(im, mx, my, 14, hex(0xe8ecf4));
  disc(im, mx + 3, my + 2, 12, hex(0xd4dae8));
  disc(im, mx - 4, my - 3, 3, hex(0xbcc4d8)), disc(im, mx + 5, my + 5, 2, hex(0xbcc4d8)), disc(im, mx + 6, my - 4, 2, hex(0xc4cce0));
  // Long clouds, lit on their upper edges.
  for (int c = 0; c < 9; ++c) {
    int cx = int(h01(c, 4, 12) * 900), cy = 30 + int(h01(c, 5, 12) * 50), cw = 40 + int(h01(c, 6, 12) * 60);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < cw; ++x) {
        float e = std::abs(x - cw / 2.0f) / (cw / 2.0f) + y * 0.12f;
        if (e < 0.9f - 0.3f * vnoise(x * 0.2f, y, c)) im.set(cx + x, cy + y, y == 0 ? hex(0x4a5e8a) : hex(0x25375e));
      }
  }
  // Far hills with a chapel and bare trees, low contrast.
  for (int x = 0; x < 960; ++x) {
    int h = 96 + int(10 * fbm(x * 0.012f, 0, 21, 3)) - (x > 430 && x < 560 ? 4 : 0);
    for (int y = h; y < 130; ++y) im.set(x, y, y == h ? hex(0x2a3a5e) : hex(0x1a2644));
  }
  {
    int cx = 495, base = 96;
    rect(im, cx - 12, base - 16, 24, 16, hex(0x141d36));
    poly(im, {{float(cx - 14), float(base - 16)}, {float(cx), float(base - 26)}, {float(cx + 14), float(base - 16)}}, hex(0x141d36));
    rect(im, cx + 6, base - 34, 6, 20, hex(0x141d36));
    poly(im, {{float(cx + 5), float(base - 34)}, {float(cx + 9), float(base - 44)}, {float(cx + 13), float(base - 34)}}, hex(0x141d36));
    rect(im, cx + 8, base - 48, 1, 5, hex(0x141d36)), rect(im, cx + 7, base - 46, 3, 1, hex(0x141d36));
    rect(im, cx - 4, base - 10, 3, 4, hex(0xc8a050));  // a lit window far away
  }
  for (int t = 0; t < 9; ++t) deadTree(im, 40 + t * 110 + int(h01(t, 0, 31) * 40), 100, 26 + int(h01(t, 1, 31) * 14), hex(0x121a32), t);
  // Cemetery wall with iron railings.
  for (int x = 0; x < 960; ++x) {
    for (int y = 112; y < 130; ++y) im.set(x, y, y < 114 ? hex(0x4a5672) : ((x / 8 + y / 4) % 2 ? hex(0x252e48) : hex(0x2c3652)));
    if (x % 4 == 0 && !(x > 383 && x < 630)) {
      vline(im, x, 98, 111, hex(0x0c0f1c));
      im.set(x, 97, hex(0x3a4260));
    }
  }
  hline(im, 0, 959, 104, hex(0x0c0f1c));
  // Mid layer: dead trees in front of the wall, mausoleums, then rows of graves.
  deadTree(im, 120, 134, 70, hex(0x0a0c16), 5);
  deadTree(im, 700, 134, 80, hex(0x0a0c16), 6);
  deadTree(im, 880, 134, 64, hex(0x0a0c16), 7);
  for (int mzx : {300, 540, 780}) {
    Image m(48, 40);
    RGBA on(255, 255, 255);
    rect(m, 4, 12, 40, 28, on);
    poly(m, {{0.0f, 13.0f}, {24.0f, 0.0f}, {48.0f, 13.0f}}, on);
    stone(im, m, mzx, 96, mzx, true);
    rect(im, mzx + 18, 116, 12, 20, hex(0x06080e));  // the dark doorway
    rect(im, mzx + 6, 114, 3, 22, kStone[2]), rect(im, mzx + 39, 114, 3, 22, kStone[0]);
    eyes(im, mzx + 22, 124);
  }
  // Rows of graves (back row smaller and darker, front row bigger and mossy).
  for (int row = 0; row < 2; ++row) {
    int base = row == 0 ? 124 : 134, n = row == 0 ? 40 : 26;
    for (int i = 0; i < n; ++i) {
      int x = int((i + h01(i, row, 41) * 0.6f) * 960 / n);
      int kind = int(h01(i, row, 42) * 4);
      int w = row == 0 ? 8 + int(h01(i, row, 43) * 4) : 12 + int(h01(i, row, 43) * 6);
      int h = row == 0 ? 12 + int(h01(i, row, 44) * 6) : 18 + int(h01(i, row, 44) * 12);
      if (kind == 1) h += 4;
      if (kind == 2) h += 8;
      if (x > 712 && x < 800) continue;  // room for the sign
      Image m = tombMask(kind, w, h);
      stone(im, m, x, base - h, i * 7 + row, row == 1);
    }
    if (row == 0)
      for (int x = 0; x < 960; ++x)
        for (int y = 120; y < 136; ++y)
          if (im.at(x, y) == hex(0x252e48) || im.at(x, y) == hex(0x2c3652)) (void)0;
  }
  for (int b = 0; b < 14; ++b) {
    int x = int(h01(b, 0, 51) * 930);
    bush(im, x, 122, 16 + int(h01(b, 1, 51) * 14), 12, hex(0x0e1c1a), b);
    if (b % 3 == 0) eyes(im, x + 6, 128);
  }
  // The sign of the gravedigger's plot.
  {
    const Rect &r = d.texts.at("graveyard")[0];
    int X = r.x / G, Y = r.y / G, W = r.w / G, H = r.h / G;
    for (int px : {X + 6, X + W - 8}) rect(im, px, Y + H - 2, 3, yBack - Y - H + 6, hex(0x3a2618));
    rect(im, X, Y, W, H, hex(0x5c3c24));
    for (int y = Y + 1; y < Y + H - 1; y += 5) hline(im, X + 1, X + W - 2, y, hex(0x4a3020));
    frame(im, X, Y, W, H, hex(0x1c1008));
    hline(im, X + 1, X + W - 2, Y + 1, hex(0x7e5634));
    std::string s = "NO DIGGING";
    text(im, X + (W - textWidth(s)) / 2 + 1, Y + (H - 7) / 2 + 1, s, hex(0x1c1008));
    text(im, X + (W - textWidth(s)) / 2, Y + (H - 7) / 2, s, hex(0xd8c8a0));
  }
  // Ground: dark earth path with flat stones, lighter at the front edge.
  for (int y = yBack; y < 180; ++y)
    for (int x = 0; x < 960; ++x) {
      float t = float(y - yBack) / float(yFront - yBack);
      RGBA c = ramp({hex(0x141a26), hex(0x1e2636), hex(0x283244), hex(0x323e52)}, std::floor(std::min(t, 1.0f) * 3) / 3);
      if (y > yFront) c = hex(0x1a2030);
      float n = fbm(x * 0.15f, y * 0.35f, 61, 3);
      if (n > 0.62f && y < yFront) c = shade(c, 26);  // flat stones catching moonlight
      if (n > 0.62f && fbm((x + 1) * 0.15f, (y + 1) * 0.35f, 61, 3) <= 0.62f) c = shade(c, -50);
      im.set(x, y, c);
    }
  hline(im, 0, 959, yBack, hex(0x0a0d16));
  hline(im, 0, 959, yFront, hex(0x4a5a72));
  // The gravedigger's open grave: a dark pit, a heap of earth, a shovel in it.
  {
    int X = 2520 / G, Y = yBack + 1;
    for (int y = 0; y < 5; ++y) hline(im, X + 2 - y / 2, X + 30 + y / 2, Y + y, y == 0 ? hex(0x3a3024) : hex(0x060608));
    for (int i = 0; i < 18; ++i) {
      int h = int(7 * std::sin(3.14159f * i / 17));
      for (int y = 0; y < h; ++y) im.set(X + 34 + i, Y + 2 - y, y == h - 1 ? hex(0x5a4634) : hex(0x3a2c22));
    }
    for (int j = 0; j < 14; ++j) im.set(X + 44 + j / 4, Y - 4 - j, hex(0x6a4a2a));
    rect(im, X + 46, Y - 20, 5, 2, hex(0x6a4a2a));
    rect(im, X + 42, Y - 4, 5, 4, hex(0x8a96a8));
  }
  out.push_back({"bg_graveyard.jpg", im.scaled(G), Out::Jpeg});

  // Grass layer: blades rising from the roots line, moonlit tips; short at the sign.
  Image grass(960, 36);
  const int roots = (106 - 14) / G;  // the roots line of the layer
  const Rect &sign = d.texts.at("graveyard")[0];
  for (int x = 0; x < 960; ++x) {
    float clump = fbm(x * 0.05f, 0, 71, 3);
    int h = 2 + int(clump * clump * 22 * (0.6f + 0.8f * h01(x, 0, 72)));
    int wx = x * G;
    if (wx > sign.x - 20 && wx < sign.x + sign.w + 20) h = std::min(h, roots - (sign.y + sign.h - d.grassY) / G - 1);
    int lean = h01(x, 1, 72) > 0.5f ? 1 : -1;
    for (int j = 0; j < h; ++j) {
      int y = roots - j, xx = x + (j > h / 2 ? lean * ((j - h / 2) / 3) : 0);
      RGBA c = j > h - 3 ? hex(0x6a9a5a) : (j > h / 2 ? hex(0x2e5a40) : hex(0x1a3830));
      if (h01(x, 2, 72) > 0.8f && j > h - 3) c = hex(0x9ac080);
      grass.set(xx, y, c);
    }
    for (int y = roots + 1; y < 36; ++y)
      if (h01(x, y, 73) < 0.5f - (y - roots) * 0.06f) grass.set(x, y, hex(0x142a26));
  }
  Image g3 = grass.scaled(G);
  out.push_back({"grave_grass.png", g3.crop(0, 0, 2880, 106), Out::PngAlpha});

  // Foreground arches: two pillars and a round arch of stone blocks with ivy.
  Image a(248, 139);
  {
    RGBA on(255, 255, 255);
    Image m(248, 139);
    rect(m, 0, 30, 18, 109, on);
    rect(m, 230, 30, 18, 109, on);
    for (int x = 0; x < 248; ++x) {
      float u = (x - 123.5f) / 124.0f;
      int top = int(6 + 10 * u * u), inner = int(20 + 34 * u * u * u * u + 8 * u * u);
      for (int y = top; y < std::min(inner, 139); ++y) m.set(x, y, on);
    }
    stone(a, m, 0, 0, 91, true);
    // Block joints on the arch and the pillars.
    for (int x = 0; x < 248; x += 12)
      for (int y = 0; y < 60; ++y)
        if (a.at(x, y) != kOut && a.at(x, y).a && m.at(x, y).a && m.at(x - 1, y).a && m.at(x + 1, y).a) a.set(x, y, kStone[0]);
    for (int y = 36; y < 139; y += 8)
      for (int x : {1, 2, 3, 14, 15, 16, 231, 232, 233, 244, 245, 246})
        if (m.at(x, y).a) a.set(x, y, kStone[0]);
    // Ivy hanging from the arch.
    for (int v = 0; v < 26; ++v) {
      int x = 10 + int(h01(v, 0, 93) * 228), len = 4 + int(h01(v, 1, 93) * 22);
      float u = (x - 123.5f) / 124.0f;
      int y0 = int(20 + 34 * u * u * u * u + 8 * u * u) - 2;
      for (int j = 0; j < len; ++j) {
        int xx = x + int(std::sin(j * 0.7f + v) * 1.2f);
        a.set(xx, y0 + j, j % 3 == 0 ? kMoss[1] : kMoss[0]);
        if (j % 4 == 1) a.set(xx + 1, y0 + j, kMoss[0]);
      }
    }
  }
  Image a3 = a.scaled(G);
  out.push_back({"fg_arches.png", a3.crop(0, 0, 744, 416), Out::PngAlpha});
}

}  // namespace places
