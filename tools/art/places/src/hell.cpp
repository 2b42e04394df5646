// Stage 3: hell, deep red and black rock over rivers of orange-yellow lava, with
// the devil statue. Art pixel 3 (the statue: 4, like the devil's hands).
#include <algorithm>
#include <cmath>
#include <set>

#include "places.hpp"

namespace places {

namespace {

constexpr int G = 3;
// Lava tones 0..5, as the living falls colour them.
const RGBA kLava[6] = {RGBA(140, 26, 18), RGBA(214, 46, 28), RGBA(238, 78, 24),
                       RGBA(248, 126, 30), RGBA(251, 178, 58), RGBA(253, 224, 120)};
const RGBA kRock[5] = {hex(0x0c0406), hex(0x1e0a0e), hex(0x341218), hex(0x52201e), hex(0x7a3424)};
constexpr int kLavaRow = 84;  // art row where the lava surface begins (screen 252)

// The lava river's flowing surface: bands that drift along x, crust flecks.
RGBA lavaAt(int x, int y, int seed) {
  float f = fbm(x * 0.012f, y * 0.28f, seed, 3);
  float band = f * 7 - std::floor(f * 7);
  int l = 2;
  if (band < 0.05f) l = 4;
  else if (band < 0.2f) l = 3;
  if (y <= kLavaRow + 1) l = 4;  // the far edge glows where it meets the rock
  float c = fbm(x * 0.05f + 3, y * 0.45f, seed + 5, 2);
  if (c > 0.69f) return c > 0.75f ? kRock[3] : kLava[1];  // cooling crust
  return kLava[l];
}

// Brightness shape of a lava fall (level 1..5 as red, clear outside).
Image fallShape(int w, int h, int seed) {
  Image s(w, h);
  int aw = (w + 2) / 3, ah = (h + 2) / 3;
  for (int ay = 0; ay < ah; ++ay) {
    float t = float(ay) / float(std::max(1, ah - 1));
    // Narrow at the lip, widening to a splash at the foot.
    float half = (0.28f + 0.12f * t + (t > 0.85f ? (t - 0.85f) * 2.6f : 0)) * aw;
    float cx = aw / 2.0f + std::sin(ay * 0.4f + seed) * 0.6f;
    for (int ax = 0; ax < aw; ++ax) {
      float d = std::abs(ax + 0.5f - cx) / std::max(1.0f, half);
      if (d > 1) continue;
      int L = d > 0.8f ? 2 : (d > 0.45f ? 3 : 4);
      if (ay == 0 || (d < 0.3f && h01(ax, ay, seed) > 0.7f)) L = 5;
      if (t > 0.9f && d > 0.5f) L = 2;
      RGBA c(uint8_t(20 + (L - 1) * 50), 0, 0, 255);
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) s.set(ax * 3 + i, ay * 3 + j, c);
    }
  }
  return s;
}

}  // namespace

Image devilStatue(const Data &d) {
  const int W = 39, H = 46;
  std::set<std::pair<int, int>> cells;
  for (const Pt &c : d.cells) cells.insert({(c.x - 1585) / 12, (c.y - 146) / 12});
  auto inCell = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H && cells.count({x / 3, y / 3}); };
  using P2 = std::vector<std::pair<float, float>>;
  RGBA on(255, 255, 255);
  // Parts, back to front: shoulders and arms, head, horns.
  Image body(W, H), head(W, H), horns(W, H);
  poly(body, P2{{8, 34}, {31, 34}, {37, 40}, {39, 46}, {0, 46}, {2, 40}}, on);
  poly(head, P2{{15, 0}, {24, 0}, {27, 3}, {28.5f, 8}, {29, 14}, {29.5f, 22}, {33.5f, 28.5f}, {33.5f, 33.5f}, {27, 37}, {22, 41}, {17, 41}, {12, 37}, {5.5f, 33.5f}, {5.5f, 28.5f}, {9.5f, 22}, {10, 14}, {10.5f, 8}, {12, 3}}, on);
  // Horns sweep out from the temples and curl in over the crown, a crest between them.
  for (int side = -1; side <= 1; side += 2) {
    auto X = [&](float x) { return 19.5f + side * (x - 19.5f); };
    for (int i = 0; i <= 40; ++i) {
      float t = i / 40.0f, u = 1 - t;
      float x = u * u * X(11) + 2 * u * t * X(6) + t * t * X(11), y = u * u * 16 + 2 * u * t * 12 + t * t * 2.5f;
      float r = 2.2f * (1 - t) + 0.7f;
      for (int yy = int(y - r - 1); yy <= int(y + r + 1); ++yy)
        for (int xx = int(x - r - 1); xx <= int(x + r + 1); ++xx)
          if ((xx + 0.5f - x) * (xx + 0.5f - x) + (yy + 0.5f - y) * (yy + 0.5f - y) <= r * r) horns.set(xx, yy, on);
    }
  }
  for (int side = -1; side <= 1; side += 2)
    poly(horns, P2{{19.5f + side * 13.5f, 14}, {19.5f + side * 10, 14}, {19.5f + side * 10, 18}, {19.5f + side * 13.5f, 18}}, on);
  auto mask = [&](Image &m) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (!inCell(x, y)) m.set(x, y, RGBA());
  };
  mask(body), mask(head), mask(horns);
  const RGBA st[5] = {hex(0x12050a), hex(0x2a0c14), hex(0x461620), hex(0x6a2426), hex(0x98402e)};
  const RGBA bn[4] = {hex(0x2a1a1c), hex(0x5c4642), hex(0x8e7466), hex(0xc8b09a)};
  const RGBA rim = hex(0xd0541e), line = hex(0x0a0204);
  Image s(W, H);
  auto shadePart = [&](const Image &m, const RGBA *tone, bool hot) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        if (!m.at(x, y).a) continue;
        bool l = !m.at(x - 1, y).a, r = !m.at(x + 1, y).a, t = !m.at(x, y - 1).a, b = !m.at(x, y + 1).a;
        int k = 2;
        if (!m.at(x - 2, y).a || !m.at(x, y - 2).a) k = 3;
        if (!m.at(x + 2, y).a || !m.at(x, y + 2).a) k = 1;
        RGBA c = tone[k];
        if (l || r || t || b) c = line;  // outline inside the part
        if ((l || t) && !r && !b && k >= 2) c = tone[k];
        if (hot && b && !t) c = rim;  // lava light on the undersides
        s.set(x, y, c);
      }
  };
  shadePart(body, st, true);
  shadePart(head, st, true);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (!head.at(x, y).a || s.at(x, y) == line || s.at(x, y) == rim) continue;
      float nx = (x - 19.5f) / 11, ny = (y - 18.0f) / 20;
      float lit = -0.7f * nx - 0.6f * ny + 0.15f;
      int k = lit > 0.55f ? 4 : (lit > 0.2f ? 3 : (lit > -0.2f ? 2 : 1));
      s.set(x, y, st[k]);
    }
  shadePart(horns, bn, false);
  auto P = [&](int x, int y, RGBA c) {
    if (inCell(x, y) && s.at(x, y).a) s.set(x, y, c);
  };
  // Brow, eye sockets (the eyes glow over them), nose, a mouth full of fire and fangs.
  for (int x = 11; x <= 28; ++x) P(x, 23, st[4]), P(x, 24, line);
  for (int x = 12; x <= 16; ++x) P(x, 25, line), P(x, 26, line);
  for (int x = 24; x <= 27; ++x) P(x, 25, line), P(x, 26, line);
  P(13, 25, hex(0x7a1008)), P(25, 25, hex(0x7a1008));
  P(19, 27, st[4]), P(20, 27, st[3]), P(19, 28, st[3]), P(18, 29, line), P(21, 29, line);
  for (int y = 32; y <= 37; ++y)
    for (int x = 12; x <= 27; ++x) {
      float half = y < 34 ? 5.5f + (y - 32) : 7.5f - (y - 34) * 0.9f;
      if (std::abs(x - 19.5f) > half) continue;
      RGBA c = y == 32 || std::abs(x - 19.5f) > half - 1 ? line : (y < 35 ? hex(0xff9a2a) : hex(0xe0501a));
      P(x, y, c);
    }
  for (int x : {14, 16, 23, 25}) P(x, 33, bn[3]), P(x, 34, bn[2]);
  for (int x : {15, 24}) P(x, 37, bn[3]), P(x, 36, bn[2]);
  // Cheek and brow lines, glowing cracks.
  for (int y = 28; y <= 31; ++y) P(10 + (y - 28) / 2, y, st[1]), P(29 - (y - 28) / 2, y, st[1]);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{13, 16}, {14, 17}, {14, 18}, {15, 19}, {26, 30}, {27, 31}, {8, 41}, {9, 42}, {31, 40}, {30, 41}})
    P(x, y, rim);
  // Claws gripping the plinth.
  for (int side = -1; side <= 1; side += 2)
    for (int f = 0; f < 3; ++f) {
      int x = int(19.5f + side * (10 + f * 3)), y = 44;
      P(x, y, bn[2]), P(x, y + 1, bn[3]);
    }
  return s;
}

void paintHell(const Data &d, Outs &out) {
  Image im(960, 180);
  auto topArt = [&](int ax) { return int(d.top("hell", ax * G + 1.5) / G); };  // first floor row
  // Sky of the cavern: black above, a red haze over the far fires.
  vgrad(im, 0, 0, 960, 90, {hex(0x0a0306), hex(0x1c060a), hex(0x3c0c0e), hex(0x6a1a12)}, 7);
  // Far spires and a fortress, low contrast against the haze.
  for (int x = 0; x < 960; ++x) {
    int h = 58 + int(22 * fbm(x * 0.02f, 0, 13, 3)) - int(28 * std::pow(std::max(0.0f, std::sin(x * 0.11f + 1.3f)), 12.0f));
    for (int y = h; y < 90; ++y) im.set(x, y, y - h < 2 ? hex(0x5a1812) : hex(0x2e0c10));
  }
  {
    int cx = 620;
    rect(im, cx - 20, 40, 40, 40, hex(0x240a0e));
    for (int t : {-22, -8, 6, 20}) rect(im, cx + t - 3, 30 + (t % 3 == 0 ? -6 : 0), 6, 12, hex(0x240a0e));
    for (int i = 0; i < 6; ++i) rect(im, cx - 14 + i * 5, 52 + (i % 2) * 6, 2, 3, hex(0xe07820));
  }
  // Embers drifting in the hot air.
  for (int i = 0; i < 120; ++i) {
    int x = int(h01(i, 0, 15) * 960), y = 20 + int(h01(i, 1, 15) * 60);
    im.set(x, y, h01(i, 2, 15) > 0.5f ? hex(0xff9a2a) : hex(0xc8401a));
  }
  // Stalactites hanging from the cavern roof (mostly under the top bar).
  for (int i = 0; i < 70; ++i) {
    int x = int(h01(i, 0, 17) * 960), len = 6 + int(h01(i, 1, 17) * 20), w = 2 + int(h01(i, 2, 17) * 4);
    for (int y = 0; y < len; ++y) {
      int hw = std::max(0, w - y * w / len);
      hline(im, x - hw, x + hw, y, y < len - 2 ? kRock[1] : kRock[2]);
    }
  }
  // Back cliffs: a wall of rock coming down to the lava, lit from below.
  for (int x = 0; x < 960; ++x) {
    int h = 56 + int(22 * fbm(x * 0.03f, 5, 19, 4));
    for (const Piece &f : d.falls) {
      // A buttress rises behind each fall, so the lava pours from its lip.
      float dx = std::abs(x * G - (f.x + f.w / 2.0f)) - f.w / 2.0f;
      int lip = f.y / G - 3 + int(std::max(0.0f, dx) / 9);
      h = std::min(h, std::max(lip, f.y / G - 3));
    }
    for (int y = h; y < kLavaRow; ++y) {
      float n = fbm(x * 0.12f, y * 0.12f, 23, 3);
      int k = n > 0.58f ? 3 : (n > 0.45f ? 2 : 1);
      if (y == h) k = 4;
      if (y > kLavaRow - 6) k = std::max(k, y > kLavaRow - 3 ? 4 : 3);  // the lava's glow on the cliff foot
      im.set(x, y, kRock[k]);
    }
  }
  // Lava falls pouring down the cliff, and their lips.
  Image falls(194, 127);
  for (size_t i = 0; i < d.falls.size(); ++i) {
    const Piece &f = d.falls[i];
    Image s = fallShape(f.w, f.h, int(i) + 3);
    falls.blit(s, f.sx, 0, false);
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x) {
        RGBA p = s.at(x, y);
        if (p.a < 128) continue;
        int L = int(std::lround((p.r - 20) / 50.0)) + 1;
        im.set((f.x + x) / G, (f.y + y) / G, kLava[std::clamp(L, 0, 5)]);
      }
    rect(im, f.x / G - 3, f.y / G - 2, f.w / G + 6, 2, kRock[4]);
    hline(im, f.x / G - 3, f.x / G + f.w / G + 2, f.y / G - 3, kRock[1]);
    glow(im, (f.x + f.w / 2) / G, (f.y + f.h) / G, 22, RGBA(120, 40, 10), 0.5f);
  }
  // The lava river from the cliff foot to the floor's edge.
  Image lava(960, 64);  // art rows kLavaRow.. of the screen, for the lava layer
  for (int x = 0; x < 960; ++x) {
    int end = topArt(x);
    for (int y = kLavaRow; y < end; ++y) {
      RGBA c = lavaAt(x, y, 29);
      im.set(x, y, c);
      lava.set(x, y - kLavaRow, c);
    }
  }
  // The statue's plinth: a rock island rising from the lava.
  const int sx0 = 1585 / G, sx1 = 1741 / G;
  for (int x = sx0 - 8; x <= sx1 + 8; ++x) {
    int slope = std::max(0, std::max(sx0 - 2 - x, x - sx1 - 2));
    int top = 109 + slope * 2 - (h01(x, 0, 83) > 0.6f ? 1 : 0);
    for (int y = top; y < topArt(x); ++y) {
      float n = fbm(x * 0.2f, y * 0.2f, 85, 2);
      RGBA c = y <= top + 1 ? kRock[4] : (n > 0.55f ? kRock[2] : kRock[1]);
      if (x < sx0 - 2 + 2 && y > top + 1) c = kRock[3];
      if (x > sx1 + 1 && y > top + 1) c = kRock[0];
      if (y >= topArt(x) - 2) c = kRock[3];  // the lava's light at the waterline
      im.set(x, y, c);
      lava.set(x, y - kLavaRow, RGBA());
    }
  }
  // Behind the statue the cliff is cut into a niche, so the devil sits in its shrine.
  for (int x = sx0 - 4; x <= sx1 + 4; ++x)
    for (int y = 40; y < 109; ++y) {
      float u = (x - (sx0 + sx1) / 2.0f) / ((sx1 - sx0) / 2.0f + 4);
      if (y < 40 + int(26 * (1 - std::sqrt(std::max(0.0f, 1 - u * u))))) continue;
      if (y >= kLavaRow) continue;
      RGBA c = std::abs(u) > 0.9f ? kRock[3] : kRock[0];
      if (std::abs(u) < 0.9f && ((y / 4 + (x / 6) % 2) % 2 == 0) && (x % 6 == 0 || y % 4 == 0)) c = kRock[1];
      im.set(x, y, c);
    }
  // Floor: black basalt with glowing seams, a hot rim along the edge, lighter front.
  const int yFront = (d.bands.at("hell").yMax + 6) / G;
  for (int x = 0; x < 960; ++x) {
    int t = topArt(x);
    for (int y = t; y < 180; ++y) {
      float n = fbm(x * 0.08f, y * 0.2f, 37, 3);
      RGBA c = y < t + 2 ? kRock[4] : (y < t + 5 ? kRock[3] : (n > 0.55f ? kRock[2] : kRock[1]));
      if (y >= yFront - 2 && y <= yFront) c = kRock[3];
      if (y > yFront) c = kRock[1];
      if (y > t + 4 && y < yFront - 3 && std::abs(fbm(x * 0.04f, y * 0.1f, 41, 2) - 0.5f) < 0.01f) c = hex(0xd8641c);
      im.set(x, y, c);
    }
    im.set(x, t, kLava[4]);
  }
  // Bones and skulls along the back of the floor.
  for (int i = 0; i < 26; ++i) {
    int x = 10 + int(h01(i, 0, 87) * 940);
    if (x > sx0 - 12 && x < sx1 + 12) continue;
    int y = topArt(x) + 3 + int(h01(i, 1, 87) * 3);
    if (i % 3 == 0) {  // a skull
      rect(im, x, y, 4, 3, hex(0xc8b49a));
      hline(im, x, x + 3, y, hex(0xe8dcc4));
      im.set(x + 1, y + 1, hex(0x1a0606)), im.set(x + 3, y + 1, hex(0x1a0606));
      hline(im, x + 1, x + 2, y + 3, hex(0x8a7462));
    } else {  // a bone
      hline(im, x, x + 4, y + 1, hex(0xb8a48a));
      im.set(x, y, hex(0xd8c8ae)), im.set(x + 4, y + 2, hex(0x8a7462));
    }
  }
  // The statue, drawn at screen size on its own grid.
  Image sArt = devilStatue(d);
  Image statue = sArt.scaled(4).crop(0, 0, 156, 184);
  Image bgNo = im.scaled(G);
  Image bg = bgNo;
  bg.blit(statue, 1585, 146);
  out.push_back({"bg_hell.jpg", bg, Out::Jpeg});
  out.push_back({"bg_hell_nodemon.jpg", bgNo, Out::Jpeg});
  out.push_back({"demon.png", statue, Out::PngAlpha, false});
  out.push_back({"demon_art.png", sArt, Out::PngAlpha, false});
  // Lava layer: screen rows 250..439 of the lava (clear elsewhere).
  Image l3 = lava.scaled(G);
  Image layer(2880, 190);
  for (int y = 0; y < 190; ++y)
    for (int x = 0; x < 2880; ++x) {
      int sy = 250 + y;
      if (sy < kLavaRow * G) continue;
      // The lava flows behind the statue: keep clear of it, with room for the
      // layer's sideways sway.
      bool statueNear = false;
      for (const Pt &c : d.cells)
        statueNear = statueNear || (x >= c.x - 4 && x < c.x + 16 && sy >= c.y && sy < std::min(c.y + 12, 330));
      if (!statueNear) layer.set(x, y, l3.at(x, sy - kLavaRow * G));
    }
  out.push_back({"hell_lava.png", layer, Out::PngAlpha});
  out.push_back({"anim_hell_falls.png", falls, Out::PngAlpha});
}

}  // namespace places
