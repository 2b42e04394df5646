// The show pieces: the clown's head (its grin, its spiky back, the same head as
// painted on the tent, the painted balloons beside it), the devil statue and its
// eyes, and the lava hands of the hell backdrop.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <stdexcept>

#include "png_io.hpp"
#include "sculpt.hpp"

namespace art {

namespace {

uint32_t hh(int x, int y, int s) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(s) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// ---------------------------------------------------------------- the clown

enum : int { FACE = 1, HAIR, HAT, HATB, NOSE, LIP, MOUTH, TEETH, EYEW, IRIS, PAINT, BROW, BLUSH, RUFF, RUFF2, SPIKE, CAP, C_END };

std::vector<Ramp> clownPalette(bool painted) {
  std::vector<Ramp> p(C_END);
  if (!painted) {
    p[FACE] = rampOf({0x7a6c9a, 0xb8acd0, 0xe6e0f0, 0xffffff}, 0x1a0a24);
    p[HAIR] = rampOf({0x7a1010, 0xc42a14, 0xf06a1e, 0xffb040}, 0x240404);
    p[HAT] = rampOf({0x2a1050, 0x4a2288, 0x7a44c0, 0xb080ee}, 0x0c0418);
    p[HATB] = rampOf({0x8a6a10, 0xe0b828, 0xffe070, 0xfff6c0}, 0x1a1204);
    p[NOSE] = rampOf({0x6a0410, 0xb0101e, 0xf02a30, 0xff9a8a}, 0x200206);
    p[LIP] = rampOf({0x6a0414, 0xa8142a, 0xe02a3e, 0xff6a6a}, 0x200206);
    p[MOUTH] = rampOf({0x12040a, 0x2a0812, 0x4a1020}, 0x0a0206);
    p[TEETH] = rampOf({0x9a9070, 0xd8d0b0, 0xfff8e0}, 0x1a140c);
    p[EYEW] = rampOf({0xb0a060, 0xe8dc8a, 0xfff6c0}, 0x1a0a24);
    p[IRIS] = rampOf({0x200004, 0xd0101e, 0xff6a50}, 0x000000);
    p[PAINT] = rampOf({0x102a7a, 0x2050c4, 0x4a8af0, 0x9ac8ff}, 0x060c24);
    p[BROW] = rampOf({0x0c0612, 0x1e1028}, 0x000000);
    p[BLUSH] = rampOf({0xc0508a, 0xf07ab0, 0xffa8cc}, 0x1a0a24);
    p[RUFF] = rampOf({0x8a7aa8, 0xc8bce0, 0xf0ecf8, 0xffffff}, 0x1a0a24);
    p[RUFF2] = rampOf({0xa83a7a, 0xe060a8, 0xff90c8, 0xffc8e4}, 0x1a0a24);
    p[SPIKE] = rampOf({0x2a2e3e, 0x5a6278, 0x9aa4bc, 0xe4eaf6}, 0x06080e);
    p[CAP] = rampOf({0x1a0c2a, 0x36184e, 0x582a78, 0x7e44a2}, 0x08040e);
  } else {
    // Poster paint on canvas: flatter, warmer, a soft brown line.
    p[FACE] = rampOf({0xb8a4b4, 0xd8cad0, 0xf0e6e0, 0xf0e6e0}, 0x3a2430);
    p[HAIR] = rampOf({0xa02818, 0xd04a20, 0xe87a30, 0xe87a30}, 0x3a1008);
    p[HAT] = rampOf({0x4a2a7a, 0x6a40a0, 0x8a60c0, 0x8a60c0}, 0x20102e);
    p[HATB] = rampOf({0xc0a040, 0xe0c050, 0xf0d870, 0xf0d870}, 0x3a2a10);
    p[NOSE] = rampOf({0xa02030, 0xd03040, 0xe85050, 0xf08a80}, 0x3a0a10);
    p[LIP] = rampOf({0xa02030, 0xc83040, 0xe04a50, 0xe04a50}, 0x3a0a10);
    p[MOUTH] = rampOf({0x3a1420, 0x4a1a28, 0x5a2030}, 0x2a0a14);
    p[TEETH] = rampOf({0xc8c0a8, 0xe8e0c8, 0xf4ecd8}, 0x3a2a20);
    p[EYEW] = rampOf({0xd0c8a8, 0xe8e0c0, 0xf4ecd8}, 0x3a2430);
    p[IRIS] = rampOf({0x2a1018, 0x3a1420, 0x4a1a28}, 0x2a0a14);
    p[PAINT] = rampOf({0x3a5aa0, 0x5a7ac0, 0x7a9ad8, 0x7a9ad8}, 0x1a2440);
    p[BROW] = rampOf({0x2a1a2a, 0x3a2438}, 0x2a1a2a);
    p[BLUSH] = rampOf({0xd07a9a, 0xe898b4, 0xf0b0c8}, 0x3a2430);
    p[RUFF] = rampOf({0xb8aec8, 0xd8d0e0, 0xece6f0, 0xece6f0}, 0x3a2e48);
    p[RUFF2] = rampOf({0xc06090, 0xd880b0, 0xe8a0c8, 0xe8a0c8}, 0x3a2e48);
    p[SPIKE] = p[RUFF];
    p[CAP] = p[HAT];
  }
  return p;
}

// The head, centred on (cx, cy), radius u art pixels. back: the spiky back.
void paintClown(Sculpt &s, float cx, float cy, float u, bool back, bool painted) {
  auto P = [&](float x, float y) { return V2f{cx + x * u, cy + y * u}; };
  // Ruff behind the chin: two rows of scallops.
  for (int row = 0; row < 2; ++row)
    for (int k = -4; k <= 4; ++k) {
      float a = k * 0.36f;
      V2f c = P(std::sin(a) * (0.78f + row * 0.1f), 0.92f + row * 0.22f + std::cos(a) * 0.18f - std::abs(k) * 0.04f);
      s.ball(c, 0.2f * u, 0.17f * u, (k + row) % 2 ? RUFF : RUFF2, 1 + row, 0);
    }
  // Hair puffs on both sides, curls drawn in the darker tone.
  const float puffs[][3] = {{0.92f, -0.42f, 0.34f}, {1.16f, -0.02f, 0.38f}, {1.02f, 0.38f, 0.33f}, {0.7f, -0.72f, 0.26f}};
  for (int side = -1; side <= 1; side += 2)
    for (auto &pf : puffs) s.ball(P(side * pf[0], pf[1]), pf[2] * u, pf[2] * u * 0.92f, HAIR, 3, 0);
  if (back) {
    // The back of the skull: a dark cap studded with spikes all round the rim.
    s.ball(P(0, 0), 1.0f * u, 0.96f * u, CAP, 4, 0);
    for (int k = 0; k < 14; ++k) {
      float a = k * 6.2831853f / 14 + 0.22f;
      V2f root = P(std::sin(a) * 0.86f, -std::cos(a) * 0.84f), tip = P(std::sin(a) * 1.42f, -std::cos(a) * 1.36f);
      if (tip.y > cy + 1.2f * u) continue;
      s.capsule(root, tip, 0.13f * u, 0.02f * u, SPIKE, 5, 0);
    }
    // Studs on the cap: short spikes pointing out of the picture.
    for (int k = 0; k < 7; ++k) {
      float a = k * 6.2831853f / 7 + 0.4f;
      V2f c = P(std::sin(a) * 0.5f, -std::cos(a) * 0.48f);
      s.ball(c, 0.11f * u, 0.11f * u, SPIKE, 6, -1);
    }
    s.ball(P(0, 0), 0.13f * u, 0.13f * u, SPIKE, 6, -1);
    // Seams of the cap between the studs.
    for (int k = 0; k < 7; ++k) {
      float a = k * 6.2831853f / 7 + 0.85f;
      for (float r = 0.2f; r < 0.92f; r += 0.04f) s.tint(int(std::floor(cx + std::sin(a) * r * u)), int(std::floor(cy - std::cos(a) * r * u)), CAP, 0);
    }
    return;
  }
  // Face.
  s.ball(P(0, 0), 1.0f * u, 0.95f * u, FACE, 4, 0);
  // Hat: a small cone, tilted, with a pompom.
  s.poly({P(-0.26f, -0.84f), P(0.36f, -0.8f), P(0.3f, -1.36f)}, HAT, 5, 0);
  for (float t = 0.15f; t < 0.9f; t += 0.3f) {
    V2f a = P(-0.26f + (0.3f + 0.26f) * t, -0.84f - 0.52f * t), b = P(0.36f - 0.06f * t, -0.8f - 0.56f * t);
    s.capsule(a, b, 0.05f * u, 0.05f * u, HATB, 6, 0);
  }
  s.ball(P(0.3f, -1.38f), 0.12f * u, 0.12f * u, HATB, 7, 0);
  // Blush.
  for (int side = -1; side <= 1; side += 2) s.ball(P(side * 0.64f, 0.22f), 0.17f * u, 0.13f * u, BLUSH, 5, 0);
  // Diamond paint through each eye, then the eye, then the brow.
  for (int side = -1; side <= 1; side += 2) {
    float ex = side * 0.38f;
    s.poly({P(ex, -0.74f), P(ex + 0.17f, -0.22f), P(ex, 0.26f), P(ex - 0.17f, -0.22f)}, PAINT, 5, 0);
    s.ball(P(ex, -0.22f), 0.18f * u, 0.17f * u, EYEW, 6, 0);
    // Pupil looks down at the player, towards the middle.
    V2f pc = P(ex - side * 0.05f, -0.16f);
    s.ball(pc, 0.085f * u, 0.1f * u, IRIS, 7, 0);
    if (!painted) s.dot(int(std::floor(pc.x)), int(std::floor(pc.y)), IRIS, 0, 8);
    // Angry brow: high at the outside, low over the nose.
    s.capsule(P(side * 0.66f, -0.62f), P(side * 0.16f, -0.38f), 0.07f * u, 0.05f * u, BROW, 8, 0);
  }
  // The grin: lips, a dark mouth, a row of pointed teeth.
  std::vector<V2f> lip, mouth;
  for (int i = 0; i <= 16; ++i) {
    float t = -1 + i / 8.0f;
    lip.push_back(P(t * 0.74f, 0.22f + (1 - t * t) * 0.44f - std::abs(t) * 0.06f));
  }
  for (int i = 16; i >= 0; --i) {
    float t = -1 + i / 8.0f;
    lip.push_back(P(t * 0.82f, 0.12f + (1 - t * t) * 0.68f));
  }
  s.poly(lip, LIP, 5, 0);
  for (int i = 0; i <= 14; ++i) {
    float t = -1 + i / 7.0f;
    mouth.push_back(P(t * 0.66f, 0.28f + (1 - t * t) * 0.3f));
  }
  for (int i = 14; i >= 0; --i) {
    float t = -1 + i / 7.0f;
    mouth.push_back(P(t * 0.68f, 0.26f + (1 - t * t) * 0.62f));
  }
  s.poly(mouth, MOUTH, 6, 0);
  // Teeth: triangles hanging from the upper lip.
  for (int k = -4; k <= 4; ++k) {
    float t = k / 5.0f, x = t * 0.62f;
    float y0 = 0.28f + (1 - t * t) * 0.3f;
    s.poly({P(x - 0.075f, y0 - 0.03f), P(x + 0.075f, y0 - 0.03f), P(x, y0 + 0.17f)}, TEETH, 7, 0);
  }
  // Lower fangs pointing up from the jaw.
  for (int k = -3; k <= 3; k += 2) {
    float t = k / 4.0f, x = t * 0.56f;
    float y0 = 0.26f + (1 - t * t) * 0.62f;
    s.poly({P(x - 0.06f, y0 + 0.02f), P(x + 0.06f, y0 + 0.02f), P(x, y0 - 0.13f)}, TEETH, 7, 0);
  }
  // Nose last: it sits in front of everything.
  s.ball(P(0, 0.06f), 0.21f * u, 0.19f * u, NOSE, 9, 0);
  V2f hl = P(-0.07f, -0.02f);
  s.dot(int(std::floor(hl.x)), int(std::floor(hl.y)), NOSE, 3, 10);
  if (u > 30) s.dot(int(std::floor(hl.x)) + 1, int(std::floor(hl.y)), NOSE, 3, 10);
}

Image renderClown(int W, int H, float cx, float cy, float u, bool back, bool painted) {
  Sculpt s(W, H, 0, 0);
  paintClown(s, cx, cy, u, back, painted);
  // Curls in the hair: short darker strokes on a regular pattern.
  Image img = s.render(clownPalette(painted));
  return img;
}

// The painted balloons beside the tent's head (local art pixels on the funland grid).
Image paintedBalloons() {
  const int W = 48, H = 33;
  Sculpt s(W, H, 0, 0);
  struct B {
    float x, y;
    int m;
  } bs[] = {{16 / 3.0f, 48 / 3.0f, 1}, {40 / 3.0f, 75 / 3.0f, 2}, {126 / 3.0f, 22 / 3.0f, 2}};
  // Strings first, wavy, down to the frame's bottom edge.
  for (auto &b : bs)
    for (int y = int(b.y + 6); y < H; ++y) s.dot(int(std::floor(b.x + std::sin(y * 0.7f + b.x) * 0.8f)), y, 3, 1, 0);
  for (auto &b : bs) {
    s.ball({b.x, b.y}, 5.0f, 5.8f, b.m, 1, 0);
    s.dot(int(std::floor(b.x)), int(std::floor(b.y + 6)), b.m, 0, 2);
    s.dot(int(std::floor(b.x - 2)), int(std::floor(b.y - 3)), 4, 0, 2);
    s.dot(int(std::floor(b.x - 2)), int(std::floor(b.y - 2)), 4, 0, 2);
    s.dot(int(std::floor(b.x - 1)), int(std::floor(b.y - 3)), 4, 0, 2);
  }
  std::vector<Ramp> pal(5);
  pal[1] = rampOf({0xb85a8a, 0xd87aa8, 0xf0a0c8, 0xffd0e4}, 0x3a1a30);
  pal[2] = rampOf({0xc09030, 0xe0b040, 0xffd85a, 0xfff0a8}, 0x3a2a10);
  pal[3] = rampOf({0x2a2030, 0x3a3040}, 0x2a2030);
  pal[4] = rampOf({0xffffff}, 0x3a2a30);
  return s.render(pal);
}

}  // namespace

void addClownFrames(FrameSet &out) {
  // The real head: art pixel 4, 85 x 81, centred on its anchor.
  {
    const float u = 106.0f / 4;
    for (bool back : {false, true}) {
      Image img = renderClown(85, 81, 42.5f, 40.5f, u, back, false);
      Frame f = boxFrame(back ? "clown_b" : "clown_f", img, 0, 0, 4, 0, 0, 0, 85, 81);
      f.ox = -170, f.oy = -162, f.feetX = 0, f.feetW = 100;
      out.push_back(f);
    }
  }
  // The same head painted on the tent: the funland's 3-pixel grid, cut to 331 x 280.
  {
    const float u = 106.0f / 3;
    Image art = renderClown(111, 94, 166 / 3.0f, 141 / 3.0f, u, false, true);
    Frame f;
    f.name = "clown_old";
    f.img = chunky(art, 3, 331, 280);
    f.scale = 1, f.ox = -166, f.oy = -141, f.feetX = 0, f.feetW = 100, f.page = 0;
    out.push_back(f);
  }
  {
    Frame f;
    f.name = "clown_bal";
    f.img = chunky(paintedBalloons(), 3, 143, 97);
    f.scale = 1, f.ox = 2679, f.oy = 240, f.feetX = 2750, f.feetW = 71, f.page = 0;
    out.push_back(f);
  }
}

// ---------------------------------------------------------------- the devil

namespace {
// The statue's eyes on the statue's own 4-pixel grid (it starts at world (1585, 146)):
// two slanted slits, hot at the core.
Image devilEyes() {
  Image im(54, 9);
  // Blocks: world columns 1585 + 4k, rows 146 + 4j; the frame's corner is (1636, 245).
  auto block = [&](int k, int j, RGBA c) {
    int x0 = 1585 + 4 * k - 1636, y0 = 146 + 4 * j - 245;
    for (int y = y0; y < y0 + 4; ++y)
      for (int x = x0; x < x0 + 4; ++x) im.set(x, y, c);
  };
  const RGBA edge = hex(0xc8200c), hot = hex(0xff8a1a), core = hex(0xffe070);
  // Left eye (outer end high, inner end low), and its mirror.
  block(12, 25, edge), block(13, 25, hot), block(13, 26, core), block(14, 26, hot);
  block(26, 25, edge), block(25, 25, hot), block(25, 26, core), block(24, 26, hot);
  return im;
}
}  // namespace

void addDevilFrames(FrameSet &out, const std::string &statuePng) {
  // One source: the statue exactly as the backdrop painter put it into the hell picture.
  Image statue = readPng(statuePng);
  if (statue.w() != 156 || statue.h() != 184) throw std::runtime_error("the statue picture must be 156 x 184");
  Frame d;
  d.name = "demon";
  d.img = statue;
  d.scale = 1, d.ox = 1585, d.oy = 146, d.feetX = 1665, d.feetW = 26, d.page = 0;
  out.push_back(d);
  Frame e;
  e.name = "demon_eyes";
  e.img = devilEyes();
  e.scale = 1, e.ox = 1636, e.oy = 245, e.feetX = 1663, e.feetW = 27, e.page = 0;
  out.push_back(e);
}

// ---------------------------------------------------------------- lava hands

void addLavaHandFrames(FrameSet &out) {
  // Charred arms reaching out of the lava, on the hell backdrop's 3-pixel grid:
  // an arm three pixels thick, a palm, fingers one pixel wide with a dark line
  // between them, claws at the tips.
  enum { SK = 1, VEIN, HOT, CLAWC };
  std::vector<Ramp> pal(5);
  pal[SK] = rampOf({0x1a0406, 0x5c0e14, 0x921c1e, 0xce462e}, 0x0a0203);
  pal[VEIN] = rampOf({0xff8a1a, 0xffd454, 0xfff2b0}, 0x0a0203);
  pal[HOT] = rampOf({0xc42c08, 0xff6a10, 0xff9a2a, 0xffd040}, 0x2a0604);
  pal[CLAWC] = rampOf({0xa89a88, 0xe2d6c4, 0xffffff}, 0x0a0203);
  for (int i = 0; i < 27; ++i) {
    uint32_t r = hh(i, 7, 77);
    int kind = int((r >> 12) % 4);          // open, claw, reaching, fist
    int armLen = 3 + int((r >> 4) % 4);     // rows of forearm above the lava
    int lean = int((r >> 8) % 3) - 1;       // -1, 0, 1: the arm leans every other row
    bool thumbRight = (r >> 16) & 1;
    const int W = 16, H = 18, AX = 8, AY = 17;
    Sculpt s(W, H, AX, AY);
    auto put = [&](int x, int y, int tone, int m = SK) { s.dot(x, y, m, tone, 1); };
    // Forearm: light on its left column, dark on its right; a vein up the middle.
    int y = -1, x = -1;
    for (int k = 0; k < armLen + 1; ++k, --y) {
      if (k > 0 && k % 2 == 0) x += lean;
      put(x, y, 3), put(x + 1, y, (k % 2) ? 2 : 1, k % 3 == 1 ? VEIN : SK), put(x + 2, y, 1);
      if (k % 3 == 1) s.dot(x + 1, y, VEIN, (k / 3) % 3, 1);
    }
    // Palm: five wide, three high.
    int py = y;
    for (int j = 0; j < 3; ++j)
      for (int k = -1; k <= 3; ++k) put(x + k, py - j, k < 1 ? 3 : (k < 3 ? 2 : 1));
    int top = py - 3;
    // Fingers.
    int lens[4] = {2, 3, 3, 2};
    if (kind == 2) lens[0] = 3, lens[1] = 4, lens[2] = 4, lens[3] = 3;
    for (int f = 0; f < 4; ++f) {
      int fx = x - 1 + f + (f > 1);  // four fingers on five columns: the middle gap opens the hand
      if (kind == 0 || kind == 1) fx = x - 2 + f * 2 - (f > 1);
      if (kind == 3) break;
      if (kind == 4 && f != 1) {
        // Pointing: the other fingers are curled into the palm.
        put(fx, top, 1);
        continue;
      }
      int len = kind == 4 ? 4 : lens[f];
      int sway = kind == 2 ? lean : (kind == 0 ? (f < 2 ? -1 : 1) : 0);
      for (int j = 0; j < len; ++j) {
        int xx = fx + (j >= 2 ? sway : 0);
        put(xx, top - j, j == 0 ? 2 : 3 - (f & 1));
        if (j == len - 1) {
          int cx = kind == 1 ? xx + (f < 2 ? -1 : 1) : xx;
          int cy = kind == 1 ? top - j : top - j - 1;
          s.dot(cx, cy, CLAWC, 1, 2);
        }
      }
    }
    if (kind == 3) {
      // A fist: knuckles on top, a claw or two poking out.
      for (int k = -1; k <= 3; ++k) put(x + k, top, k % 2 ? 3 : 2);
      s.dot(x, top - 1, CLAWC, 1, 2), s.dot(x + 2, top - 1, CLAWC, 1, 2);
    }
    // The thumb sticks out sideways from the palm.
    int tx = thumbRight ? x + 4 : x - 2, td = thumbRight ? 1 : -1;
    put(tx, py - 1, 2), put(tx + td, py - 2, 2), s.dot(tx + td, py - 3, CLAWC, 1, 2);
    Image img = s.render(pal);
    // Where the arm leaves the lava it glows.
    for (int xx = 0; xx < W; ++xx)
      for (int yy = AY - 1; yy < H; ++yy)
        if (img.at(xx, yy).a) img.set(xx, yy, pal[HOT].c[size_t(yy == AY - 1 ? 2 : 1 + (xx & 1))]);
    int bx0, by0, bx1, by1;
    img.bounds(bx0, by0, bx1, by1);
    int aw = bx1 - bx0 + 1, ah = H - by0;
    Image boxArt = img.crop(bx0, by0, aw, ah);
    int w = std::clamp(aw * 3, 17, 31), h = std::clamp(ah * 3, 28, 40);
    Frame f;
    f.name = "lhand" + std::to_string(i);
    f.img = chunky(boxArt, 3, w, h, 0, ah * 3 - h);
    f.scale = 1, f.ox = (bx0 - AX) * 3, f.oy = -h, f.feetX = 0, f.feetW = w / 2, f.page = 1;
    out.push_back(f);
  }
}

}  // namespace art
