// Small pieces of the world: the shades' orbs, the funland ducks, the ceiling
// lamps, the endless run's obstacles, bins and balloons. Drawn on a coarse grid
// (4 pixels, or the grid of the place they hang in) and cut to their sizes.
#include <algorithm>
#include <cmath>

#include "sculpt.hpp"

namespace art {

namespace {

// A scale-1 frame from art drawn on a g-pixel grid, anchored at the bottom centre.
Frame groundProp(const std::string &name, const Image &art, int g, int w, int h) {
  Frame f;
  f.name = name;
  f.img = chunky(art, g, w, h, (art.w() * g - w) / 2, art.h() * g - h);
  f.scale = 1, f.ox = -(w / 2), f.oy = -h, f.feetX = 0, f.feetW = w / 2, f.page = 1;
  return f;
}

// ---------------------------------------------------------------- orbs

Image orbArt(const std::string &look) {
  // 28 x 20 art pixels: a glowing ball wrapped in two swirling comet tails.
  const int W = 28, H = 20;
  Sculpt s(W, H, 14, 10);
  enum { TAIL = 1, BALL, CORE, SPARK };
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 12; ++i) {
      float a = i * 0.24f;
      float r = 5.5f + i * 0.62f;
      V2f c{side * std::cos(a) * r, side * (std::sin(a) * r * 0.62f - 1.2f)};
      s.ball(c, std::max(0.6f, 2.6f - i * 0.2f), std::max(0.6f, 2.4f - i * 0.18f), TAIL, 1, i > 6);
    }
  s.ball({0, 0}, 6.2f, 6.0f, BALL, 2, 0);
  s.ball({-1.2f, -1.2f}, 3.2f, 3.0f, CORE, 3, 0);
  s.dot(-2, -3, SPARK, 0, 4), s.dot(-3, -3, SPARK, 0, 4), s.dot(-2, -2, SPARK, 0, 4);
  std::vector<Ramp> p(5);
  if (look == "fire") {
    p[TAIL] = rampOf({0x8a1a06, 0xd8400c, 0xff8a1a, 0xffc040}, 0x2a0602);
    p[BALL] = rampOf({0xa82008, 0xe85010, 0xff9a20, 0xffd050}, 0x2a0602);
    p[CORE] = rampOf({0xffb040, 0xffe070, 0xfff6c0, 0xffffff}, 0x2a0602);
  } else if (look == "fun") {
    p[TAIL] = rampOf({0x1a6a3a, 0x3aa85a, 0x8ae070, 0xd8ff9a}, 0x06200e);
    p[BALL] = rampOf({0x8a1a6a, 0xd03a9a, 0xff7ac8, 0xffb8e4}, 0x2a0420);
    p[CORE] = rampOf({0xe0b828, 0xffe070, 0xfff6c0, 0xffffff}, 0x2a0420);
  } else {
    p[TAIL] = rampOf({0x1e2466, 0x3a44a0, 0x6a78d8, 0xa8b4ff}, 0x080a24);
    p[BALL] = rampOf({0x24286e, 0x4350a3, 0x7a86e0, 0xb8c4ff}, 0x080a24);
    p[CORE] = rampOf({0x9aa8ff, 0xc8d4ff, 0xeef2ff, 0xffffff}, 0x080a24);
  }
  p[SPARK] = rampOf({0xffffff}, 0xffffff);
  return s.render(p);
}

// ---------------------------------------------------------------- ducks

Image duckArt(int frame) {
  // 12 x 9 art pixels (frame 1: squatter, 12 x 7): a white duck waddling right.
  const int W = 13, H = 10;
  Sculpt s(W, H, 5, 9);
  enum { BODY = 1, BILL, LEG, EYE_, WING };
  float dip = frame == 1 ? 1.8f : 0, tilt = frame == 2 ? -0.6f : 0.4f;
  s.ball({-0.5f, -3.2f + dip * 0.5f}, 4.6f, 2.6f, BODY, 1, 0);
  s.poly({{-5.5f, -4.6f + dip * 0.5f}, {-3.5f, -4.0f + dip * 0.5f}, {-4.0f, -2.6f + dip * 0.5f}}, BODY, 1, 0);  // tail
  V2f head{3.2f + tilt, -6.4f + dip * 1.3f};
  s.capsule({2.0f, -4.0f + dip * 0.5f}, head, 1.3f, 1.2f, BODY, 2, 0);
  s.ball(head, 1.7f, 1.5f, BODY, 2, 0);
  s.capsule({head.x + 1.4f, head.y + 0.4f}, {head.x + 2.8f, head.y + 0.6f}, 0.7f, 0.6f, BILL, 3, 0);
  s.dot(int(std::floor(head.x)) + 0, int(std::floor(head.y)) - 1, EYE_, 0, 4);
  s.ball({-1.2f, -3.6f + dip * 0.5f}, 2.4f, 1.3f, WING, 3, 0);
  // Feet: apart, together, apart the other way.
  int fa = frame == 0 ? -1 : (frame == 1 ? 0 : 1);
  if (frame != 1) {
    s.dot(fa, -1, LEG, 1, 0), s.dot(fa + 1, -1, LEG, 1, 0), s.dot(-fa, -1, LEG, 0, 0), s.dot(-fa + 1, -1, LEG, 0, 0);
  }
  std::vector<Ramp> p(6);
  p[BODY] = rampOf({0x9aa0c0, 0xd4d8ea, 0xf6f6fc, 0xffffff}, 0x1a1a30);
  p[BILL] = rampOf({0xc04a0a, 0xff8a1a, 0xffc040, 0xffe080}, 0x2a0a02);
  p[LEG] = rampOf({0xc04a0a, 0xff8a1a}, 0x2a0a02);
  p[EYE_] = rampOf({0x0a0a14}, 0x0a0a14);
  p[WING] = rampOf({0x8a90b0, 0xc0c6dc, 0xe4e8f4, 0xf6f6fc}, 0x1a1a30);
  return s.render(p);
}

// ---------------------------------------------------------------- lamps

// A ceiling lamp hanging from its mount: stem, housing, tube. Anchored top centre.
Image lampArt(int W, int H, bool lit, bool corridor) {
  Sculpt s(W, H, W / 2, 0);
  enum { METAL = 1, TUBE, CHAIN };
  int half = W / 2 - 1;
  int stem = corridor ? 3 : 8;
  for (int y = 0; y < stem; ++y) s.dot(0, y, CHAIN, y % 2, 1), s.dot(-1, y, CHAIN, 0, 1);
  if (corridor) {
    // A caged bulkhead: a wide shade, a bright tube, bars under it.
    s.poly({{-half + 3.f, float(stem)}, {half - 3.f, float(stem)}, {float(half), stem + 3.f}, {float(-half), stem + 3.f}}, METAL, 2, 0);
    for (int x = -half + 2; x <= half - 2; ++x) s.dot(x, stem + 4, TUBE, 2 + (x % 5 == 0), 3);
    for (int x = -half + 2; x <= half - 2; ++x) s.dot(x, stem + 5, TUBE, 1, 3);
    for (int x = -half + 2; x <= half - 2; x += 3) s.dot(x, stem + 4, METAL, 0, 4), s.dot(x, stem + 5, METAL, 0, 4);
  } else {
    // The hospital's tube light: a long housing with two diffuser tubes.
    s.poly({{-half + 2.f, float(stem)}, {half - 2.f, float(stem)}, {float(half), stem + 7.f}, {float(-half), stem + 7.f}}, METAL, 2, 0);
    for (int x = -half + 3; x <= half - 3; ++x) {
      s.dot(x, stem + 8, TUBE, 3, 3);
      s.dot(x, stem + 9, TUBE, x % 7 == 0 ? 3 : 2, 3);
      s.dot(x, stem + 10, TUBE, 1, 3);
    }
    for (int x = -half + 4; x <= half - 4; x += 6) s.dot(x, stem + 3, METAL, 1, 4), s.dot(x + 1, stem + 3, METAL, 1, 4);
  }
  std::vector<Ramp> p(4);
  p[METAL] = rampOf({0x2a3040, 0x4a5468, 0x76829a, 0xa8b4c8}, 0x0c0e16);
  p[CHAIN] = rampOf({0x3a4050, 0x6a7284}, 0x0c0e16);
  if (lit)
    p[TUBE] = rampOf({0x8ac8e8, 0xc8ecff, 0xf0faff, 0xffffff}, 0x3a5a78);
  else
    p[TUBE] = rampOf({0x2a3444, 0x3e4a5c, 0x566276, 0x6a768a}, 0x0c0e16);
  return s.render(p);
}

// ---------------------------------------------------------------- props

std::vector<Ramp> propPalette() {
  std::vector<Ramp> p(16);
  p[1] = rampOf({0x3a4050, 0x66708a, 0x9aa4bc, 0xd0d8e8}, 0x0c0e16);  // steel
  p[2] = rampOf({0x1a1a22, 0x2a2a36, 0x3e3e4e, 0x5a5a6c}, 0x06060a);  // rubber
  p[3] = rampOf({0x6a0e1a, 0xa81a28, 0xe0303a, 0xff7a6a}, 0x1a0206);  // red plastic
  p[4] = rampOf({0x2a3040, 0x4a566a, 0x76849a, 0xaab6c8}, 0x0a0c14);  // grave stone, blue-grey
  p[5] = rampOf({0x1e3a1a, 0x2e5a26, 0x4a8a36, 0x7ab84a}, 0x08140a);  // moss
  p[6] = rampOf({0x2e1a10, 0x4a2e1a, 0x6e4a2a, 0x946a3e}, 0x0e0804);  // wood
  p[7] = rampOf({0x1a080a, 0x3a1216, 0x5a2020, 0x823426}, 0x060203);  // hell rock
  p[8] = rampOf({0xc42c08, 0xff7a1a, 0xffc040, 0xfff0a0}, 0x2a0604);  // lava
  p[9] = rampOf({0xa8a490, 0xe0dcc8, 0xfff8e4, 0xffffff}, 0x2a2418);  // popcorn / white stripes
  p[10] = rampOf({0x8a6a08, 0xd4a818, 0xffd23a, 0xfff08a}, 0x1a1404);  // yellow
  p[11] = rampOf({0x0e0e12, 0x1a1a20, 0x2a2a32}, 0x040406);            // black stripes
  p[12] = rampOf({0x3a4a3a, 0x5a6e5a, 0x86a084, 0xb6ccb0}, 0x0c140c);  // trash can green-grey
  p[13] = rampOf({0x0a0a10}, 0x0a0a10);                                 // dark slot
  p[14] = rampOf({0x5a6270, 0x8a94a4, 0xbcc6d4, 0xe8eef6}, 0x12141c);  // bin grey-white
  p[15] = rampOf({0x8a6a10, 0xe0b828, 0xffe070}, 0x1a1204);            // sign yellow
  return p;
}

Image chairArt() {
  // A wheelchair, side on, facing left: big wheel, seat, tall back with handles.
  Sculpt s(17, 27, 8, 26);
  s.ball({1, -6}, 6.0f, 6.0f, 2, 1, 0);
  s.ball({1, -6}, 4.6f, 4.6f, 1, 2, 0);
  s.ball({1, -6}, 3.6f, 3.6f, 13, 2, 0);
  for (int k = 0; k < 4; ++k) {
    float a = k * 0.785f;
    s.capsule({1 - std::cos(a) * 3.4f, -6 - std::sin(a) * 3.4f}, {1 + std::cos(a) * 3.4f, -6 + std::sin(a) * 3.4f}, 0.4f, 0.4f, 1, 3, 1);
  }
  s.ball({1, -6}, 0.9f, 0.9f, 1, 4, -1);
  s.ball({-6, -1.5f}, 1.4f, 1.4f, 2, 1, 0);  // castor
  s.capsule({-6, -2.5f}, {-4, -8}, 0.5f, 0.5f, 1, 1, 0);
  s.poly({{-6, -13}, {4, -13}, {4, -11}, {-6, -11}}, 3, 5, 0);  // seat
  s.poly({{3, -25}, {6, -25}, {5, -11}, {2, -11}}, 3, 5, 0);     // back
  s.capsule({5, -25}, {8, -25.5f}, 0.6f, 0.6f, 2, 6, 0);        // handle
  s.capsule({-6, -11}, {-7, -5}, 0.5f, 0.5f, 1, 5, 0);          // foot rest
  s.capsule({-7, -5}, {-8.5f, -5}, 0.5f, 0.5f, 1, 5, 0);
  s.capsule({-4, -16}, {3, -16}, 0.5f, 0.5f, 1, 6, 0);          // arm rest
  s.capsule({-4, -16}, {-4, -13}, 0.5f, 0.5f, 1, 6, 0);
  return s.render(propPalette());
}

Image stoneArt(int W, int H, int kind) {
  // Headstones: rounded (0), with a cross on top (1); and a wooden cross (2).
  Sculpt s(W, H, W / 2, H - 1);
  float hw = W / 2.0f - 1.5f;
  if (kind == 2) {
    s.poly({{-1.2f, -float(H) + 1.5f}, {1.2f, -float(H) + 1.5f}, {1.2f, -1}, {-1.2f, -1}}, 6, 1, 0);
    s.poly({{-hw, -H * 0.72f}, {hw, -H * 0.72f}, {hw, -H * 0.62f}, {-hw, -H * 0.62f}}, 6, 2, 0);
    // Grain and a nail.
    for (int y = -H + 3; y < -1; y += 3) s.tint(0, y, 6, 1);
    s.dot(0, int(-H * 0.68f), 1, 2, 3);
    // Soil mound.
    s.ball({0, -0.5f}, hw, 1.6f, 6, 0, 1);
    return s.render(propPalette());
  }
  float top = kind == 0 ? -(H - 2.0f) : -(H - 6.0f);
  std::vector<V2f> pts;
  for (int i = 0; i <= 10; ++i) {
    float a = 3.14159f * i / 10;
    pts.push_back({-std::cos(a) * hw, top + hw * 0.8f - std::sin(a) * hw * 0.8f});
  }
  pts.push_back({hw, -1});
  pts.push_back({-hw, -1});
  s.poly(pts, 4, 1, 0);
  if (kind == 1) {
    s.poly({{-0.9f, -float(H) + 1.2f}, {0.9f, -float(H) + 1.2f}, {0.9f, top + 1}, {-0.9f, top + 1}}, 4, 2, 0);
    s.poly({{-2.6f, -H + 2.6f}, {2.6f, -H + 2.6f}, {2.6f, -H + 4.0f}, {-2.6f, -H + 4.0f}}, 4, 2, 0);
  }
  // Carved lines, a crack, moss at the foot.
  for (int r = 0; r < 3; ++r)
    for (int x = -int(hw) + 3; x <= int(hw) - 3; ++x) s.tint(x, int(top + hw * 0.8f + 2 + r * 2), 4, 0);
  for (int k = 0; k < 4; ++k) s.tint(int(hw) - 3 - k / 2, int(top) + 3 + k, 4, 0);
  for (int x = -int(hw); x <= int(hw); ++x)
    for (int y = -3; y <= -1; ++y)
      if ((x * 7 + y * 3 + 21) % 4 < 2 - (y < -2)) s.tint(x, y, 5, 1 + ((x + y) & 1));
  return s.render(propPalette());
}

Image rockArt() {
  // A jagged hell rock, 22 x 15: a big slab and a smaller one leaning on it,
  // split by glowing cracks.
  Sculpt s(22, 15, 11, 14);
  s.poly({{-10.5f, -1}, {-10, -5}, {-7.5f, -9}, {-6, -8}, {-3, -12.5f}, {1, -13.5f}, {3, -11}, {4, -1}}, 7, 1, 0);
  s.poly({{1.5f, -1}, {2.5f, -7}, {6, -9.5f}, {9, -8}, {10.5f, -4}, {10.5f, -1}}, 7, 2, 0);
  // Lit top facets.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-3, -12}, {-2, -12}, {-1, -13}, {0, -13}, {-2, -11}, {-7, -8}, {-8, -7}, {4, -9}, {5, -9}, {6, -9}})
    s.tint(x, y, 7, 3);
  const int crack[][2] = {{-6, -7}, {-5, -6}, {-5, -5}, {-4, -4}, {-4, -3}, {-3, -2}, {-1, -10}, {-1, -9}, {0, -8}, {0, -7}, {6, -7}, {6, -6}, {7, -5}, {7, -4}};
  for (auto &c : crack) s.tint(c[0], c[1], 8, 1 + (c[1] & 1));
  for (int x = -10; x <= 10; ++x) s.tint(x, -1, 8, x & 1);
  return s.render(propPalette());
}

Image popcornArt() {
  // A striped popcorn box spilling over, 14 x 17.
  Sculpt s(14, 17, 7, 16);
  s.poly({{-5.5f, -11}, {5.5f, -11}, {4.5f, -1}, {-4.5f, -1}}, 9, 1, 0);
  for (int y = -11; y <= -1; ++y)
    for (int x = -6; x <= 6; ++x)
      if (((x + 20) / 2) % 2 == 0 && s.matAt(x, y) == 9) s.tint(x, y, 3, s.toneAt(x, y));
  for (int k = 0; k < 9; ++k) s.ball({-4.5f + k * 1.15f, -12.0f - (k % 3) * 0.9f}, 1.3f, 1.2f, 9, 2, 0);
  s.ball({-1, -15}, 1.2f, 1.1f, 9, 2, 0), s.ball({1.5f, -14.5f}, 1.2f, 1.1f, 9, 2, 0);
  for (int k = 0; k < 5; ++k) s.tint(-4 + k * 2, -12 - (k % 2), 10, 1);
  return s.render(propPalette());
}

Image barrierArt() {
  // A road barrier, 24 x 15: striped board on two A-frame legs.
  Sculpt s(24, 15, 12, 14);
  for (int side = -1; side <= 1; side += 2) {
    s.capsule({side * 8.f, -12}, {side * 10.f, -1}, 0.6f, 0.6f, 1, 1, 0);
    s.capsule({side * 8.f, -12}, {side * 6.f, -1}, 0.6f, 0.6f, 1, 1, 1);
  }
  s.poly({{-11.5f, -13}, {11.5f, -13}, {11.5f, -9}, {-11.5f, -9}}, 10, 2, 0);
  for (int y = -13; y <= -9; ++y)
    for (int x = -12; x <= 12; ++x)
      if (((x - y + 40) / 3) % 2 == 0 && s.matAt(x, y) == 10) s.tint(x, y, 11, y == -13 ? 2 : 1);
  s.ball({-10, -14}, 0.9f, 0.9f, 3, 3, -1), s.ball({10, -14}, 0.9f, 0.9f, 3, 3, -1);
  return s.render(propPalette());
}

Image trashArt() {
  // A dented metal trash can with its lid, 11 x 15.
  Sculpt s(11, 15, 5, 14);
  s.poly({{-4.5f, -11}, {4.5f, -11}, {4, -1}, {-4, -1}}, 12, 1, 0);
  for (int y = -10; y <= -2; y += 4)
    for (int x = -4; x <= 4; ++x) s.tint(x, y, 12, 0);
  s.poly({{-5.5f, -13}, {5.5f, -13}, {5.5f, -11}, {-5.5f, -11}}, 12, 2, -1);
  s.capsule({-1, -14}, {1, -14}, 0.6f, 0.6f, 12, 3, 0);
  s.tint(2, -7, 12, 3), s.tint(3, -6, 12, 3);
  return s.render(propPalette());
}

Image binArt(bool red) {
  // A tall pedal bin, 13 x 24 art (52 x 93 drawn): body, lid, pedal; the red one
  // carries a hazard sign.
  Sculpt s(13, 24, 6, 23);
  int body = red ? 3 : 14;
  s.poly({{-5.5f, -20}, {5.5f, -20}, {5, -1}, {-5, -1}}, body, 1, 0);
  s.poly({{-6.f, -22.5f}, {6.f, -22.5f}, {6.f, -20}, {-6.f, -20}}, body, 2, -1);
  s.capsule({-1.5f, -23}, {1.5f, -23}, 0.5f, 0.5f, 1, 3, 0);
  s.capsule({-3, -1}, {-6, -0.5f}, 0.6f, 0.6f, 2, 3, 0);  // pedal
  for (int y = -18; y <= -3; y += 5) s.tint(4, y, body, 0), s.tint(4, y + 1, body, 0);
  if (red) {
    // A yellow triangle with a black mark.
    for (int r = 0; r < 5; ++r)
      for (int x = -r; x <= r; ++x) s.dot(x - 1, -15 + r, 15, r == 4 || std::abs(x) == r ? 1 : 2, 4);
    s.dot(-1, -13, 13, 0, 5), s.dot(-1, -12, 13, 0, 5);
  } else {
    for (int x = -4; x <= 3; ++x) s.tint(x, -14, 3, 2);
  }
  return s.render(propPalette());
}

Image balloonArt(int colour) {
  // A party balloon on its string, 10 x 18 art (39 x 72 drawn).
  Sculpt s(10, 18, 5, 17);
  for (int y = -8; y <= -1; ++y) s.dot(((y + 20) / 2) % 2 ? 0 : -1, y, 2, 1, 0);
  s.ball({-0.3f, -13}, 4.3f, 4.8f, 1, 1, 0);
  s.dot(-1, -8, 1, 0, 2), s.dot(0, -8, 1, 0, 2);
  s.dot(-2, -15, 3, 0, 3), s.dot(-2, -14, 3, 0, 3), s.dot(-1, -15, 3, 0, 3);
  std::vector<Ramp> p(4);
  const uint32_t c[3][4] = {{0x8a0a1e, 0xd0203a, 0xff5a6a, 0xffb0b0}, {0xa87a08, 0xe0b020, 0xffd85a, 0xfff0a8},
                            {0x1a3a8a, 0x2e6ad0, 0x6aa8ff, 0xb8dcff}};
  p[1] = rampOf({c[colour][0], c[colour][1], c[colour][2], c[colour][3]}, 0x14060c);
  p[2] = rampOf({0x2a2a30, 0x4a4a54}, 0x0a0a0e);
  p[3] = rampOf({0xffffff}, 0x0a0a0e);
  return s.render(p);
}

}  // namespace

void addPropFrames(FrameSet &out) {
  for (std::string look : {"plain", "fire", "fun"}) {
    Frame f;
    f.name = look == "plain" ? "orb" : "orb_" + look;
    f.img = chunky(orbArt(look), 4, 112, 78, 0, 1);
    f.scale = 1, f.ox = -56, f.oy = -39, f.feetX = 0, f.feetW = 16, f.page = 1;
    out.push_back(f);
  }
  for (int d = 0; d < 3; ++d) {
    Image a = duckArt(d);
    int h = d == 1 ? 28 : 34;
    out.push_back(groundProp("duck" + std::to_string(d), a, 4, 47, h));
  }
  for (bool corridor : {false, true}) {
    for (bool lit : {true, false}) {
      Frame f;
      f.name = std::string(corridor ? "lamp_c" : "lamp_h") + (lit ? "" : "_off");
      int g = corridor ? 5 : 2, w = 118, h = corridor ? 45 : 49;
      Image a = lampArt(corridor ? 24 : 59, corridor ? 9 : 25, lit, corridor);
      f.img = chunky(a, g, w, h, (a.w() * g - w) / 2, 0);
      f.scale = 1, f.ox = -59, f.oy = 0, f.feetX = 0, f.feetW = 58, f.page = 1;
      out.push_back(f);
    }
  }
  const char *bal[3] = {"p_bal_r", "p_bal_y", "p_bal_b"};
  for (int c = 0; c < 3; ++c) out.push_back(groundProp(bal[c], balloonArt(c), 4, 39, 72));
  out.push_back(groundProp("p_barrier", barrierArt(), 4, 96, 60));
  out.push_back(groundProp("p_chair", chairArt(), 4, 68, 108));
  out.push_back(groundProp("p_cross", stoneArt(15, 18, 2), 4, 58, 72));
  out.push_back(groundProp("p_grave1t", stoneArt(15, 20, 0), 4, 58, 80));
  out.push_back(groundProp("p_grave2t", stoneArt(15, 22, 1), 4, 58, 87));
  out.push_back(groundProp("p_popcorn", popcornArt(), 4, 54, 66));
  out.push_back(groundProp("p_rock", rockArt(), 4, 87, 57));
  out.push_back(groundProp("p_trash_t", trashArt(), 4, 44, 60));
  out.push_back(groundProp("rbin", binArt(false), 4, 52, 93));
  out.push_back(groundProp("rbin_red", binArt(true), 4, 52, 93));
}

}  // namespace art
