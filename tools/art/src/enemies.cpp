// The common enemies: four zombie bodies in four looks, the hooded shades in
// three looks, the soldiers in three kits. Same art pixel (5), light and outline
// as the hero; each with its own colours and silhouette.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "sculpt.hpp"

namespace art {

namespace {

constexpr int kScale = 5;

// Materials shared by the figures below.
enum : int { SKIN = 1, CLOTH, CLOTH2, HAIR, EYE, DARK, BONE, BRAIN, GLOW, ACC, ACC2, WOOD, DIRT, RUFF, STEEL, M_END };

uint32_t h3(int x, int y, int s) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(s) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

Ramp darken(const Ramp &r, uint32_t to, int t256) {
  Ramp o = r;
  for (auto &c : o.c) c = mix(c, hex(to), t256);
  return o;
}

// Grounds a figure: paints it once to find its lowest row, then again resting on the floor.
Image grounded(int w, int h, int ax, int ay, const std::function<void(Sculpt &, float)> &paint,
               const std::vector<Ramp> &pal, int &feetX, int &feetW) {
  Sculpt probe(w, h, ax, ay);
  paint(probe, 0);
  int lowest = -100;
  for (int y = -ay; y < h - ay; ++y)
    for (int x = -ax; x < w - ax; ++x)
      if (probe.painted(x, y)) lowest = std::max(lowest, y);
  Sculpt s(w, h, ax, ay);
  paint(s, float(-2 - lowest));
  Image img = s.render(pal);
  // Feet: the painted extent of the two lowest rows.
  int x0 = 1000, x1 = -1000;
  for (int y = -3; y <= -2; ++y)
    for (int x = -ax; x < w - ax; ++x)
      if (s.painted(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x);
  feetX = int(std::lround((x0 + x1 + 1) * kScale / 2.0));
  feetW = std::max(22, (x1 - x0 + 1) * kScale / 2);
  return img;
}

// ---------------------------------------------------------------- zombies

struct ZBody {
  const char *id;
  float thigh, shin, torso, torsoR, hipR, lean, headRx, headRy, legR, armR, upper, fore, armTilt;
  uint32_t cloth[4], cloth2[4], hair[4];
};

const ZBody kBodies[] = {
    // A rotting patient in a hospital gown, hunched, arms out.
    {"zA", 7.4f, 7.2f, 9.0f, 3.4f, 3.2f, 18, 4.2f, 4.0f, 1.5f, 1.4f, 4.0f, 3.6f, -12,
     {0x2c4a5e, 0x4f7e8e, 0x86b4b4, 0xc4e0d6}, {0x2c4a5e, 0x4f7e8e, 0x86b4b4, 0xc4e0d6}, {0x14121a, 0x24202c, 0x3a3444, 0x524a5c}},
    // Lanky: long legs and arms, a torn suit hanging off a thin frame.
    {"zB", 7.0f, 6.8f, 9.2f, 2.7f, 2.6f, 10, 3.4f, 4.4f, 1.3f, 1.2f, 5.4f, 5.0f, -34,
     {0x2e2234, 0x4e3a4e, 0x74586a, 0x9a7e86}, {0x161620, 0x24242e, 0x363642, 0x4c4c5a}, {0x1e120c, 0x3a2418, 0x5a3a24, 0x7a5434}},
    // Brainless: stocky, the top of the skull gone and the brain showing.
    {"zC", 6.8f, 6.6f, 8.6f, 3.9f, 3.6f, 14, 4.4f, 4.0f, 1.8f, 1.7f, 4.0f, 3.8f, -16,
     {0x5a3410, 0x946018, 0xc8922a, 0xeac060}, {0x1a2440, 0x2a3c66, 0x405a8e, 0x6a86b4}, {0x14121a, 0x24202c, 0x3a3444, 0x524a5c}},
    // Small and fast, with a rag of a flag on a stick.
    {"zD", 4.4f, 4.2f, 6.2f, 3.0f, 2.8f, 22, 4.6f, 4.3f, 1.4f, 1.3f, 3.8f, 3.8f, -10,
     {0x3a1a4a, 0x623076, 0x8e4c9e, 0xbc7ec4}, {0x1e1a14, 0x322a20, 0x4a4030, 0x625644}, {0x2a1606, 0x4a2a0c, 0x6e4416, 0x946422}},
};

struct ZPose {
  float legF[2], legB[2], armF[2], armB[2], bob, headDy, flag;
};
// walk0 contact, walk1 passing, walk2 the other contact with arms thrust (also the lunge).
const ZPose kZPoses[3] = {
    {{20, -8}, {-17, -14}, {70, 6}, {56, 14}, 0.5f, 0, 0},
    {{4, -6}, {14, -50}, {64, 10}, {76, 4}, 0.0f, -0.5f, 1},
    {{-15, -10}, {21, -6}, {84, -4}, {72, 0}, 0.5f, 0.5f, 2},
};

std::vector<Ramp> zombiePalette(const ZBody &b, const std::string &look) {
  std::vector<Ramp> p(M_END);
  auto R = [](const uint32_t *t, uint32_t line) { return rampOf({t[0], t[1], t[2], t[3]}, line); };
  p[SKIN] = rampOf({0x1f3a2e, 0x3f6a44, 0x6e9a58, 0xa6c878}, 0x0c1a10);
  p[CLOTH] = R(b.cloth, 0x0c0a12);
  p[CLOTH2] = R(b.cloth2, 0x0a0a10);
  p[HAIR] = R(b.hair, 0x060408);
  p[EYE] = rampOf({0x5a0610, 0xff3030, 0xffb0a0}, 0x000000);
  p[DARK] = rampOf({0x1a0a10, 0x2e1018}, 0x000000);
  p[BONE] = rampOf({0x8a8266, 0xc8bea0, 0xece4cc}, 0x1a140c);
  p[BRAIN] = rampOf({0x7a2a44, 0xc04a6c, 0xe8829a, 0xffc0cc}, 0x2a0a14);
  p[GLOW] = rampOf({0xb02a0c, 0xff8a1a, 0xffd040, 0xfff2b0}, 0x2a0604);
  p[ACC] = rampOf({0x8a1a1a, 0xd83a2a, 0xf0e8e0, 0xffffff}, 0x1a0608);
  p[ACC2] = rampOf({0x8a6a10, 0xe0b828, 0xfff070}, 0x1a1204);
  p[WOOD] = rampOf({0x3a2010, 0x6a4020, 0x9a6a38}, 0x140a04);
  p[DIRT] = rampOf({0x2a1c10, 0x4a3420, 0x6a5030}, 0x100a04);
  p[RUFF] = rampOf({0x8a8ab0, 0xd0d0e8, 0xffffff}, 0x1a1a30);
  p[STEEL] = p[BONE];
  if (look == "burnt") {
    p[SKIN] = rampOf({0x120a0e, 0x24161a, 0x3c2a2a, 0x5e443a}, 0x050203);
    p[CLOTH] = darken(p[CLOTH], 0x120a08, 170);
    p[CLOTH2] = darken(p[CLOTH2], 0x120a08, 170);
    p[HAIR] = rampOf({0x0a0606, 0x160e0c, 0x241816, 0x38241c}, 0x030202);
    p[EYE] = rampOf({0x6a1a06, 0xffb020, 0xfff0a0}, 0x000000);
    p[BRAIN] = rampOf({0x3a1010, 0x6a2018, 0x9a3a20, 0xd86a2a}, 0x100404);
  } else if (look == "clown") {
    p[SKIN] = rampOf({0x7e7aa0, 0xbcb8d4, 0xe8e6f2, 0xffffff}, 0x241e3a);
    const uint32_t suits[4][4] = {{0x8a5a06, 0xd49a10, 0xf6d040, 0xfff08a},
                                  {0x1e5a2a, 0x2e9a3e, 0x5ccc5a, 0xa6f08a},
                                  {0x7a0e2a, 0xc42046, 0xf0506a, 0xffa0b0},
                                  {0x12307a, 0x2050c4, 0x4a8af0, 0x9ac8ff}};
    int k = int(&b - kBodies);
    p[CLOTH] = rampOf({suits[k][0], suits[k][1], suits[k][2], suits[k][3]}, 0x120a18);
    int k2 = (k + 2) % 4;
    p[CLOTH2] = rampOf({suits[k2][0], suits[k2][1], suits[k2][2], suits[k2][3]}, 0x120a18);
    p[HAIR] = rampOf({0x8a1a10, 0xd8401c, 0xff8a2a, 0xffc040}, 0x2a0604);
  } else if (look == "grave") {
    p[SKIN] = rampOf({0x262e3c, 0x465262, 0x717e8c, 0xa4aeb4}, 0x0a0e14);
    const uint32_t shroud[4][4] = {{0x4a4434, 0x726a52, 0x9a9276, 0xc4bca0},
                                   {0x0e0c12, 0x1a1820, 0x2a2632, 0x423c4a},
                                   {0x2a1c14, 0x44301e, 0x604630, 0x806448},
                                   {0x100c14, 0x1c1622, 0x2c2434, 0x44384c}};
    int k = int(&b - kBodies);
    p[CLOTH] = rampOf({shroud[k][0], shroud[k][1], shroud[k][2], shroud[k][3]}, 0x060408);
    p[CLOTH2] = darken(p[CLOTH], 0x0a0808, 90);
    p[HAIR] = rampOf({0x2a2a2e, 0x4a4a50, 0x6e6e74, 0x96969a}, 0x0a0a0c);
  }
  return p;
}

struct ZOut {
  V2f eyeL{}, eyeR{};
};

// Paints one zombie; dy lifts or lowers the whole figure (grounding).
void paintZombie(Sculpt &s, const ZBody &b, const ZPose &z, const std::string &look, float dy, ZOut &o) {
  const float kd = 3.14159265f / 180;
  bool zD = std::string(b.id) == "zD", zB = std::string(b.id) == "zB", zC = std::string(b.id) == "zC",
       zA = std::string(b.id) == "zA";
  V2f hip{0.5f, -(b.thigh + b.shin) - 1.5f + z.bob + dy};
  V2f up{std::sin(b.lean * kd), -std::cos(b.lean * kd)};
  V2f neck{hip.x + up.x * b.torso, hip.y + up.y * b.torso};
  V2f across{-up.y, up.x};  // points backwards (towards -x) when upright... keep sign explicit
  (void)across;
  auto leg = [&](const float *a, float sx, int g, int shift) {
    V2f root{hip.x + sx, hip.y}, knee, ank;
    limbPoints(root, a[0], a[1], b.thigh, b.shin, knee, ank);
    int m = zA ? SKIN : CLOTH2;
    s.capsule(root, knee, b.legR + 0.4f, b.legR, m, g, shift);
    s.capsule(knee, ank, b.legR, b.legR * 0.85f, zA ? SKIN : CLOTH2, g, shift);
    // Foot: bare and long for the patient, worn shoes for the others.
    int fm = zA ? SKIN : (look == "clown" ? ACC : DARK);
    float fl = look == "clown" ? 3.4f : 2.2f;
    s.capsule({ank.x - 0.6f, ank.y + 0.6f}, {ank.x + fl, ank.y + 0.9f}, 1.1f, 1.0f, fm, g, shift);
  };
  auto arm = [&](const float *a, V2f sh, int g, int shift, bool hand = true) {
    V2f el, wr;
    limbPoints(sh, a[0] + b.armTilt, a[1], b.upper, b.fore, el, wr);
    int sleeve = zA ? CLOTH : CLOTH;
    s.capsule(sh, el, b.armR + 0.3f, b.armR, sleeve, g, shift);
    s.capsule(el, wr, b.armR, b.armR * 0.9f, zA || zB ? SKIN : SKIN, g, shift);
    if (hand) {
      // Clawed fingers hanging from the wrist.
      V2f tip{wr.x + std::sin((a[0] + a[1] + 25) * kd) * 1.8f, wr.y + std::cos((a[0] + a[1] + 25) * kd) * 1.8f};
      s.capsule(wr, tip, 1.1f, 0.7f, SKIN, g, shift);
    }
    return wr;
  };
  V2f shB{neck.x - up.x * 1.8f + 0.6f, neck.y - up.y * 1.8f};
  V2f shF{neck.x - up.x * 1.8f - 0.6f, neck.y - up.y * 1.8f + 0.3f};
  // Back arm, back leg.
  V2f handB = arm(z.armB, shB, 1, 1, !zD);
  leg(z.legB, 0.6f, 2, 1);
  // Torso (and the patient's gown skirt).
  s.capsule(hip, neck, b.hipR, b.torsoR, CLOTH, 3, 0);
  if (zA) {
    float sw = z.flag == 1 ? 0 : 1;
    s.poly({{hip.x - 3.6f, hip.y - 1}, {hip.x + 3.6f, hip.y - 1}, {hip.x + 4.6f + sw, hip.y + 6.5f}, {hip.x - 4.4f, hip.y + 6.0f}},
           CLOTH, 3, 0);
    // Ragged hem.
    for (int x = int(hip.x - 4); x <= int(hip.x + 4); x += 2) s.erase(x, int(std::floor(hip.y + 6)));
    // The gown's open back shows a stripe of skin.
    for (int k = 0; k < 5; ++k) s.tint(int(std::floor(hip.x - 3 + up.x * k * 1.6f)), int(std::floor(hip.y + up.y * k * 1.6f)), SKIN, 1);
  }
  if (zB) {
    // Jacket tails flapping behind.
    s.poly({{hip.x - 2.6f, hip.y - 2}, {hip.x + 1, hip.y - 1}, {hip.x - 1.5f, hip.y + 4.5f}, {hip.x - 4.5f - z.bob, hip.y + 4.0f}}, CLOTH, 3, 0);
  }
  leg(z.legF, -0.6f, 4, 0);
  // Head, hanging forward of the neck.
  V2f hc{neck.x + up.x * (b.headRy - 0.5f) + 1.2f, neck.y + up.y * (b.headRy - 0.4f) + 0.8f + z.headDy};
  if (zB) hc.y -= 0.5f;
  s.capsule(neck, hc, 1.3f, 1.3f, SKIN, 5, 1);
  s.ball(hc, b.headRx, b.headRy, SKIN, 5, 0);
  // Jaw hangs a little open.
  s.capsule({hc.x + 0.5f, hc.y + b.headRy * 0.6f}, {hc.x + b.headRx - 0.6f, hc.y + b.headRy * 0.7f}, 1.4f, 1.2f, SKIN, 5, 1);
  int cx = int(std::floor(hc.x)), cy = int(std::floor(hc.y));
  // Hair: a few dark strands on the back of the head (the brainless one has none).
  int top = int(std::floor(hc.y - b.headRy));
  if (!zC) {
    for (int x = cx - int(b.headRx); x <= cx + 1; ++x)
      for (int y = top; y <= top + 1; ++y) s.tint(x, y, HAIR, (x + y) % 2 ? 2 : 1);
    for (int y = top + 2; y <= cy + 1; ++y) s.tint(cx - int(b.headRx) + (y % 2), y, HAIR, 1);
    if (zB || look == "grave") s.tint(cx - int(b.headRx) + 1, cy + 2, HAIR, 0);
  } else {
    // The skull is cut open: a rim of bone and the brain bulging out of it.
    V2f bc{hc.x - 0.4f, hc.y - b.headRy + 0.8f};
    s.ball(bc, b.headRx + 0.3f, 2.4f, BRAIN, 6, 0);
    for (int x = int(std::floor(bc.x - b.headRx)); x <= int(std::floor(bc.x + b.headRx)); ++x) s.tint(x, int(std::floor(bc.y + 1.5f)), BONE, x % 2 ? 1 : 2);
    // Folds of the brain.
    for (int x = int(std::floor(bc.x - 2)); x <= int(std::floor(bc.x + 3)); x += 2) s.tint(x, int(std::floor(bc.y - 1)) + (x & 1), BRAIN, 0);
    s.tint(int(std::floor(bc.x)) - 1, int(std::floor(bc.y)) + 0, BRAIN, 0);
  }
  // Eyes (red, sunk in dark sockets) and the mouth.
  int ex = cx + int(b.headRx) - 3, ey = cy - (zB ? 1 : 0);
  s.dot(ex, ey, EYE, 1, 7), s.dot(ex + 2, ey, EYE, 1, 7);
  s.dot(ex, ey - 1, DARK, 1, 7), s.dot(ex + 2, ey - 1, DARK, 1, 7), s.dot(ex + 1, ey - 1, DARK, 1, 7);
  s.dot(ex + 1, ey + 2 + (zB ? 1 : 0), DARK, 0, 7), s.dot(ex + 2, ey + 2 + (zB ? 1 : 0), DARK, 0, 7);
  s.dot(ex + 2, ey + 3 + (zB ? 1 : 0), BONE, 2, 7);
  o.eyeL = {float(ex), float(ey)}, o.eyeR = {float(ex + 2), float(ey)};
  // Front arm last; the flagger holds its pole up with it.
  if (zD) {
    float fa[2] = {160.0f - z.flag * 8, 10};
    V2f wr = arm(fa, shF, 8, 0, false);
    V2f poleTop{wr.x - 1.5f + z.flag * 0.5f, wr.y - 10};
    V2f poleBot{wr.x + 0.4f, wr.y + 2.5f};
    s.capsule(poleBot, poleTop, 0.6f, 0.6f, WOOD, 7, 0);
    s.ball(wr, 1.2f, 1.2f, SKIN, 9, 0);
    // The rag streams back from the top of the pole; a ripple runs along it frame by frame.
    int px = int(std::floor(poleTop.x)), py = int(std::floor(poleTop.y));
    for (int i = 0; i < 8; ++i) {
      int off = int(std::lround(std::sin(i * 0.95f - z.flag * 2.1f) * 0.9f));
      int rows = i == 7 ? 3 : (i == 6 ? 4 : 5);
      for (int j = 0; j < rows; ++j) {
        bool stripe = j == 1 || j == 3;
        int tone = (off < 0 ? 3 : (off > 0 ? 1 : 2)) - (j == rows - 1);
        if (look == "grave") s.dot(px - 1 - i, py + j + off, DARK, j == 0, 6);
        else s.dot(px - 1 - i, py + j + off, ACC, stripe ? std::max(0, tone - 1) : std::max(2, tone + 1), 6);
      }
    }
    (void)handB;
  } else {
    arm(z.armF, shF, 8, 0);
  }

  // Looks: what they add on top of the palette.
  for (int y = -s.h(); y < s.h(); ++y)
    for (int x = -s.w(); x < s.w(); ++x) {
      int m = s.matAt(x, y);
      if (!m) continue;
      uint32_t hv = h3(x, y, int(b.id[1]));
      bool cloth = m == CLOTH || m == CLOTH2;
      if (look == "burnt" && (m == SKIN || cloth) && hv % 11 == 0 && s.painted(x + 1, y + 1)) {
        // Glowing cracks: short diagonal runs.
        s.tint(x, y, GLOW, 1), s.tint(x + 1, y + 1, GLOW, 2);
      }
      if (look == "clown" && cloth && (x + 2 * y + 40) % 5 == 0 && (y + 40) % 2 == 0 && s.matAt(x + 1, y) == m)
        s.tint(x, y, ACC, 1), s.tint(x + 1, y, ACC, 1);
      if (look == "grave" && cloth && y > hip.y - 2 && hv % 5 == 0) s.tint(x, y, DIRT, int(hv % 3));
      if (look == "grave" && (m == SKIN) && hv % 13 == 0 && y > hc.y + 2) s.tint(x, y, DIRT, 1);
      if (look == "plain" && m == SKIN && hv % 17 == 0) s.tint(x, y, SKIN, 0);  // rot spots
    }
  if (look == "clown") {
    // Red nose, a ruff at the neck, a tuft of orange hair.
    s.ball({hc.x + b.headRx - 0.2f, hc.y + 0.6f}, 1.3f, 1.1f, ACC, 9, -1);
    for (int k = -2; k <= 2; ++k) s.dot(int(std::floor(neck.x)) + k, int(std::floor(neck.y)) + (k & 1), RUFF, k < 0 ? 2 : 1, 9);
    for (int k = 0; k < 4; ++k) s.dot(cx - int(b.headRx) - 1 + k % 2, top + 1 + k / 2, HAIR, 2 + (k & 1), 9);
  }
  if (look == "grave") {
    // Moss on the shoulders.
    s.tint(int(std::floor(shB.x)), int(std::floor(shB.y)) - 1, DIRT, 0);
  }
}

}  // namespace

void addZombieFrames(FrameSet &out) {
  for (const ZBody &b : kBodies)
    for (std::string look : {"plain", "burnt", "clown", "grave"})
      for (int p = 0; p < 3; ++p) {
        std::vector<Ramp> pal = zombiePalette(b, look);
        if (look == "clown") pal[ACC] = rampOf({0x8a0a14, 0xd81e2a, 0xff5a4a, 0xfff4f0}, 0x1a0206);
        ZOut eyes;
        int feetX = 0, feetW = 0;
        const int W = 44, H = 46, AX = 18, AY = 44;
        Image img = grounded(W, H, AX, AY,
                             [&](Sculpt &s, float dy) { paintZombie(s, b, kZPoses[p], look, dy, eyes); }, pal, feetX, feetW);
        std::string name = std::string(b.id) + (look == "plain" ? "" : "_" + look) + "_walk" + std::to_string(p);
        Frame f = cutFrame(name, img, AX, AY, kScale, 1);
        // Keep inside the zombie box (21 x 35): trim the trailing heel or a stray tuft.
        if (f.img.w() > 21) {
          int cut = f.img.w() - 21;
          f.img = f.img.crop(cut, 0, 21, f.img.h()), f.ox += cut * kScale;
          std::fprintf(stderr, "voq_art_atlas: %s trimmed by %d columns\n", name.c_str(), cut);
        }
        if (f.img.h() > 35) {
          int cut = f.img.h() - 35;
          f.img = f.img.crop(0, cut, f.img.w(), 35), f.oy += cut * kScale;
          std::fprintf(stderr, "voq_art_atlas: %s trimmed by %d rows\n", name.c_str(), cut);
        }
        f.feetX = feetX, f.feetW = feetW;
        float ex = (eyes.eyeL.x + eyes.eyeR.x) / 2 + 0.5f, ey = eyes.eyeL.y + 0.5f;
        f.eyes = std::make_pair(int(std::lround(ex * kScale)), int(std::lround(ey * kScale)));
        out.push_back(f);
      }
}

// ---------------------------------------------------------------- shades

namespace {

enum : int { ROBE = 1, ROBE2, HOOD, FACE, SEYE, CLAW, TRIM, SFX, S_END };

std::vector<Ramp> shadePalette(const std::string &look) {
  std::vector<Ramp> p(S_END);
  if (look == "fire") {
    p[ROBE] = rampOf({0x2a0608, 0x5a1010, 0x8e2214, 0xc8441a}, 0x0c0204);
    p[ROBE2] = rampOf({0x1a0406, 0x3a0a0c, 0x5e1610, 0x8a2a14}, 0x080102);
    p[HOOD] = p[ROBE];
    p[FACE] = rampOf({0xb03a0a, 0xff8a1a, 0xffd040, 0xfff6c0}, 0x1a0402);
    p[SEYE] = rampOf({0x3a0602, 0x120202}, 0x000000);
    p[TRIM] = rampOf({0xc0300c, 0xff7a1a, 0xffc040, 0xfff0a0}, 0x2a0604);
  } else if (look == "fun") {
    p[ROBE] = rampOf({0x2a0e3a, 0x5a1a6e, 0x9a2c9a, 0xd858b8}, 0x0e0416);
    p[ROBE2] = rampOf({0x1a2a0a, 0x2e5a12, 0x5a9a1e, 0xa6e040}, 0x0a1004);
    p[HOOD] = p[ROBE];
    p[FACE] = rampOf({0x8a8aa8, 0xd0d0e4, 0xf6f6ff, 0xffffff}, 0x1a1430);
    p[SEYE] = rampOf({0x100818, 0x26102e}, 0x000000);
    p[TRIM] = rampOf({0x8a6a10, 0xe0b828, 0xffe070, 0xfff6c0}, 0x1a1204);
  } else {
    p[ROBE] = rampOf({0x140e2c, 0x2a1e52, 0x46347e, 0x6a56a8}, 0x06040e);
    p[ROBE2] = rampOf({0x0c081c, 0x1a1236, 0x2c2054, 0x423478}, 0x04020a);
    p[HOOD] = p[ROBE];
    p[FACE] = rampOf({0x3a6a9a, 0x7ac0e6, 0xc8f0ff, 0xffffff}, 0x0a1428);
    p[SEYE] = rampOf({0x06101e, 0x0e1a30}, 0x000000);
    p[TRIM] = rampOf({0x3a2a6a, 0x6a56a8, 0xb38edb, 0xf2eefc}, 0x0a0618);
  }
  p[CLAW] = rampOf({0x3a3040, 0x6a5e72, 0xa89cb0, 0xe0d8e6}, 0x0a060e);
  if (look == "fire") p[CLAW] = rampOf({0x2a0a08, 0x5a1a10, 0x8a3a1a, 0xc86a2a}, 0x0a0202);
  p[SFX] = p[FACE];
  return p;
}

// Pose of a shade: how the robe and arms hang. Faces left (-x).
struct SPose {
  float lean, armF, armB, sway, stretch;
};

void paintShade(Sculpt &s, const SPose &p, const std::string &look, float dy) {
  // Figure centred on x 0; the hood at the top, robe flaring down to ragged tails.
  float top0 = -34 + dy + p.stretch, lean = p.lean;
  struct {
    float t;
    float operator+(float v) const { return t + v * 33.0f / 35.0f; }
    float operator-(float v) const { return t - v * 33.0f / 35.0f; }
  } top{top0};
  auto X = [&](float x, float y) { return x - lean * (y - (0 + dy)) / 36.0f; };
  // Back sleeve (behind the robe), reaching forward (left).
  V2f shB{X(3, top + 11), top + 11};
  V2f handB{shB.x - 8 * std::sin(p.armB), shB.y + 8 * std::cos(p.armB)};
  s.capsule(shB, handB, 2.6f, 1.8f, ROBE2, 1, 0);
  // The robe: wide shoulders, flaring skirt, tattered tails swept back (right).
  std::vector<V2f> robe = {
      {X(-5, top + 6), top + 6}, {X(5, top + 6), top + 6}, {X(8, top + 14), top + 14}, {X(11 + p.sway, top + 26), top + 26},
      {X(14 + p.sway * 2, top + 34), top + 34}, {X(10 + p.sway, top + 31), top + 31}, {X(8 + p.sway, top + 35), top + 35},
      {X(4, top + 31), top + 31}, {X(1, top + 35), top + 35}, {X(-2, top + 31), top + 31}, {X(-5, top + 34), top + 34},
      {X(-7, top + 29), top + 29}, {X(-9 + p.sway, top + 30), top + 30}, {X(-8, top + 20), top + 20}, {X(-7, top + 12), top + 12}};
  s.poly(robe, ROBE, 2, 0);
  // Folds: darker streaks down the skirt.
  for (int k = 0; k < 3; ++k)
    for (int y = int(top + (17 + k * 2)); y < int(top + 29); ++y) s.tint(int(std::floor(X(-3 + k * 4.5f, float(y)))) + (y % 3 == 0), y, ROBE, 0);
  // Hood: a pointed cowl leaning forward, with the face glowing inside.
  std::vector<V2f> hood = {{X(-7, top + 9), top + 9}, {X(-7.5f, top + 2), top + 2}, {X(-3, top - 2), top - 2},
                           {X(3, top - 1), top - 1},  {X(7, top + 3), top + 3},     {X(8.5f, top + 2), top + 2},
                           {X(7.5f, top + 7), top + 7}, {X(5, top + 11), top + 11}};
  s.poly(hood, HOOD, 4, 0);
  // Face opening (dark), then the glowing face inside it.
  V2f fc{X(-3.5f, top + 5), top + 5};
  s.ball(fc, 3.2f, 3.6f, SEYE, 5, 0);
  for (int y = int(std::floor(fc.y - 3)); y <= int(std::floor(fc.y + 3)); ++y)
    for (int x = int(std::floor(fc.x - 3)); x <= int(std::floor(fc.x + 2)); ++x) {
      float dx = (x + 0.5f - fc.x + 0.6f) / 2.3f, dyy = (y + 0.5f - fc.y) / 2.9f;
      if (dx * dx + dyy * dyy <= 1) s.dot(x, y, FACE, dx < -0.3f || dyy < -0.4f ? 3 : 2, 6);
    }
  // Eyes: two dark slits, and a hungry mouth.
  int ex = int(std::floor(fc.x)) - 2, ey = int(std::floor(fc.y)) - 1;
  s.dot(ex, ey, SEYE, 0, 7), s.dot(ex + 1, ey, SEYE, 0, 7), s.dot(ex + 3, ey, SEYE, 0, 7);
  s.dot(ex + 1, ey + 3, SEYE, 1, 7), s.dot(ex + 2, ey + 3, SEYE, 1, 7);
  // Trim along the hood's edge.
  for (int y = int(top + 1); y <= int(top + 9); ++y) {
    int x = int(std::floor(fc.x - 3.6f + (y > top + 7 ? 1 : 0)));
    if (s.matAt(x, y) == HOOD) s.tint(x, y, TRIM, 2);
  }
  // Front arm: a sleeve reaching forward with a bony claw.
  V2f shF{X(-2, top + 11), top + 11};
  V2f elF{shF.x - 5 * std::sin(p.armF), shF.y + 5 * std::cos(p.armF)};
  V2f wrF{elF.x - 5 * std::sin(p.armF + 0.3f), elF.y + 5 * std::cos(p.armF + 0.3f)};
  s.capsule(shF, elF, 2.4f, 2.2f, ROBE, 8, 0);
  s.capsule(elF, wrF, 2.2f, 2.6f, ROBE, 8, 0);
  for (int k = -1; k <= 1; ++k) {
    V2f a{wrF.x - 0.5f, wrF.y + k * 1.2f};
    V2f b{a.x - 2.8f, a.y + k * 0.8f + 0.8f};
    s.capsule(a, b, 0.7f, 0.5f, CLAW, 9, 0);
  }
  s.capsule({handB.x, handB.y}, {handB.x - 2.5f, handB.y + 1.2f}, 0.7f, 0.5f, CLAW, 1, 1);
  if (look == "fun") {
    // Harlequin diamonds on the robe and bells on the hood's two points.
    for (int y = int(top + 12); y < int(top + 35); ++y)
      for (int x = -16; x < 16; ++x)
        if (s.matAt(x, y) == ROBE && ((x + y + 64) / 3 + (x - y + 64) / 3) % 2 == 0 && s.toneAt(x, y) > 0) s.tint(x, y, ROBE2, s.toneAt(x, y));
    s.ball({X(8.5f, top + 2), top + 2}, 1.3f, 1.3f, TRIM, 9, 0);
    s.ball({X(-7.5f, top + 2), top + 2}, 1.3f, 1.3f, TRIM, 9, 0);
  }
  if (look == "fire") {
    // The robe's hem burns: flames licking up from the tails.
    for (int x = -16; x < 20; ++x)
      for (int y = int(top + 24); y < int(top + 38); ++y)
        if (s.matAt(x, y) == ROBE && !s.painted(x, y + 2) && h3(x, 0, 3) % 3) s.tint(x, y, TRIM, 1 + int(h3(x, y, 5) % 3));
  }
}

// Dissolves a rendered shade: rows fall away from the bottom up in a 2 x 2 order,
// and wisps rise.
Image dissolve(const Image &im, int stage, const std::vector<Ramp> &pal, const int box[4]) {
  Image o = im;
  int H = im.h();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < im.w(); ++x) {
      if (!o.at(x, y).a) continue;
      // Lower rows go first; the 2 x 2 pattern keeps the gaps regular.
      int from = box[1] + box[3] - 8 - stage * 12;
      int v = y - from + 4, d = bayer2(x / 2, y / 2) * 2 + int(h3(x / 2, y / 2, 9) % 2);
      if (v > d) o.set(x, y, kClear);
      else if (v > d - 2 && v > 0) o.set(x, y, pal[FACE].c[1]);
    }
  // Pale wisps where the body was.
  for (int k = 0; k < 6 + stage * 3; ++k) {
    int x = box[0] + 2 + int(h3(k, stage, 11) % uint32_t(box[2] - 4));
    int y = box[1] + 4 + int(h3(k, stage, 12) % uint32_t(box[3] - 8));
    for (int j = 0; j < 2 + int(k % 2); ++j) o.set(x, y - j, pal[FACE].c[size_t(1 + j % 2)]);
  }
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < im.w(); ++x)
      if (x < box[0] || y < box[1] || x >= box[0] + box[2] || y >= box[1] + box[3]) o.set(x, y, kClear);
  removeOrphans(o);
  return o;
}

}  // namespace

void addShadeFrames(FrameSet &out) {
  for (std::string look : {"plain", "fire", "fun"}) {
    std::vector<Ramp> pal = shadePalette(look);
    std::string pre = look == "plain" ? "shade" : "shade_" + look;
    const int W = 50, H = 46, AX = 22, AY = 42;
    struct Def {
      const char *n;
      SPose p;
      int die;
    };
    const Def defs[] = {{"idle", {0.0f, 0.5f, 0.9f, 0, 0}, -1},        {"hurt0", {-1.5f, 1.3f, 1.0f, 1, 0}, -1},
                        {"hurt1", {-3.0f, 2.3f, 1.9f, 2, 0}, -1},     {"die0", {-3.0f, 0.2f, 0.3f, 1, 0}, 0},
                        {"die1", {-2.0f, 0.1f, 0.2f, 2, -1}, 1},       {"die2", {-1.0f, 0.0f, 0.1f, 3, -2}, 2}};
    for (const Def &d : defs) {
      Sculpt s(W, H, AX, AY);
      paintShade(s, d.p, look, 0);
      Image img = s.render(pal);
      const int box[4] = {AX - 18, AY - 38, 39, 38};
      if (d.die >= 0) img = dissolve(img, d.die, pal, box);
      Frame f = boxFrame(pre + "_" + d.n, img, AX, AY, kScale, 1, -18, -38, 39, 38);
      // The shade floats: its shadow sits under the robe.
      f.feetX = 0, f.feetW = 60;
      // The hem of the robe sits on the floor line (the game lifts the shade as it floats).
      f.oy = -f.img.h() * kScale;
      out.push_back(f);
    }
  }
}

// ---------------------------------------------------------------- soldiers

namespace {

enum : int { UNI = 1, UNI2, VEST, HELM, GSKIN, GEYE, GUN, GUN2, BOOT, VISOR, BADGE, FLASH, G_END };

std::vector<Ramp> soldierPalette(const std::string &kit) {
  std::vector<Ramp> p(G_END);
  p[GSKIN] = rampOf({0x7a4a3a, 0xb07a5e, 0xd8a888, 0xf0cca8}, 0x2a1410);
  p[GEYE] = rampOf({0x140c10, 0x2a1a20}, 0x000000);
  p[GUN] = rampOf({0x121418, 0x24282e, 0x3e444c, 0x6a727c}, 0x040506);
  p[GUN2] = rampOf({0x2a1a10, 0x4a3020, 0x6a4a30}, 0x0a0604);
  p[BOOT] = rampOf({0x0e0c0c, 0x1c1818, 0x2e2828, 0x48403c}, 0x040303);
  p[FLASH] = rampOf({0xff8a1a, 0xffd040, 0xfff6c0, 0xffffff}, 0x6a2a04);
  if (kit == "swat") {
    p[UNI] = rampOf({0x0e1424, 0x1a2440, 0x2a3a62, 0x44588a}, 0x04060c);
    p[UNI2] = rampOf({0x0a0e1a, 0x141c30, 0x1e2a48, 0x30406a}, 0x03040a);
    p[VEST] = rampOf({0x080a10, 0x12161e, 0x1e2430, 0x323a4a}, 0x020304);
    p[HELM] = rampOf({0x0a0e18, 0x161e30, 0x26324e, 0x42527a}, 0x020308);
    p[VISOR] = rampOf({0x0e2a3a, 0x1e5a7a, 0x4ab0d8, 0xc8f0ff}, 0x02080c);
    p[BADGE] = rampOf({0xa0a8b8, 0xe0e6f0, 0xffffff}, 0x1a1e28);
  } else if (kit == "elite") {
    p[UNI] = rampOf({0x0c0a0e, 0x18141c, 0x28222e, 0x3e3646}, 0x030204);
    p[UNI2] = rampOf({0x0a080c, 0x141018, 0x201a26, 0x322a3a}, 0x020203);
    p[VEST] = rampOf({0x14101a, 0x221c2a, 0x342c40, 0x4a4058}, 0x040306);
    p[HELM] = rampOf({0x3a0610, 0x6a0e1c, 0xa81c2c, 0xe0404a}, 0x100204);  // red beret
    p[VISOR] = rampOf({0x5a0610, 0xff3040, 0xffb0b0}, 0x000000);
    p[BADGE] = rampOf({0x8a6a10, 0xe0b828, 0xffe070}, 0x1a1204);
  } else {
    p[UNI] = rampOf({0x28301a, 0x46522a, 0x66763a, 0x8e9c56}, 0x0a0c06);
    p[UNI2] = rampOf({0x1e2414, 0x343e22, 0x4c5a30, 0x6a7a44}, 0x080a04);
    p[VEST] = rampOf({0x2a2618, 0x4a4228, 0x6a603c, 0x8e8456}, 0x0a0904);
    p[HELM] = rampOf({0x1e2614, 0x36421e, 0x52602e, 0x74844a}, 0x080a04);
    p[VISOR] = p[GEYE];
    p[BADGE] = rampOf({0x8a6a10, 0xe0b828, 0xffe070}, 0x1a1204);
  }
  return p;
}

struct GPose {
  float legF[2], legB[2], bob;
  bool shoot;
};

// Upright, rifle held level at the hip-chest line, barrel forward (right).
void paintSoldier(Sculpt &s, const GPose &g, const std::string &kit, float dy, V2f &muzzle) {
  float thigh = 6.5f, shin = 6.5f;
  V2f hip{-1.0f, -(thigh + shin) - 1.5f + g.bob + dy};
  V2f neck{hip.x + 0.6f, hip.y - 10.5f};
  auto leg = [&](const float *a, float sx, int grp, int shift) {
    V2f root{hip.x + sx, hip.y}, knee, ank;
    limbPoints(root, a[0], a[1], thigh, shin, knee, ank);
    s.capsule(root, knee, 2.2f, 1.9f, UNI2, grp, shift);
    s.capsule(knee, ank, 1.9f, 1.7f, UNI2, grp, shift);
    // Boots.
    s.capsule({ank.x - 0.8f, ank.y - 1.2f}, {ank.x - 0.4f, ank.y + 0.4f}, 1.6f, 1.5f, BOOT, grp, shift);
    s.capsule({ank.x - 0.6f, ank.y + 0.6f}, {ank.x + 2.2f, ank.y + 0.8f}, 1.2f, 1.1f, BOOT, grp, shift);
  };
  leg(g.legB, 0.8f, 2, 1);
  // Back arm supports the fore-end.
  V2f shB{neck.x + 1.4f, neck.y + 2};
  V2f gunY{0, neck.y + 8.0f};
  s.capsule(shB, {shB.x + 4.5f, gunY.y + 0.5f}, 1.7f, 1.5f, UNI, 1, 1);
  // Torso with the vest over it, and a belt.
  s.capsule(hip, neck, 3.8f, 4.4f, UNI, 3, 0);
  s.poly({{neck.x - 4.2f, neck.y + 1}, {neck.x + 4.2f, neck.y + 1}, {hip.x + 4.0f, hip.y - 1.5f}, {hip.x - 3.8f, hip.y - 1.5f}}, VEST, 3, 0);
  for (int x = int(hip.x - 4); x <= int(hip.x + 4); ++x) s.tint(x, int(std::floor(hip.y)) - 1, BOOT, x % 3 ? 1 : 3);
  // Pouches on the vest.
  for (int k = 0; k < 2; ++k) {
    int px = int(std::floor(neck.x)) - 1 + k * 3, py = int(std::floor(hip.y)) - 4;
    s.tint(px, py, VEST, 3), s.tint(px + 1, py, VEST, 2), s.tint(px, py + 1, VEST, 1), s.tint(px + 1, py + 1, VEST, 0);
  }
  leg(g.legF, -0.8f, 4, 0);
  // Head: helmet (or beret), face in profile.
  V2f hc{neck.x + 0.8f, neck.y - 4.0f};
  s.capsule(neck, {hc.x, hc.y + 2}, 1.5f, 1.5f, GSKIN, 5, 1);
  s.ball(hc, 3.6f, 4.0f, GSKIN, 5, 0);
  int cx = int(std::floor(hc.x)), cy = int(std::floor(hc.y));
  if (kit == "elite") {
    // Beret slanted to the back, balaclava over the lower face.
    s.ball({hc.x - 0.8f, hc.y - 3.0f}, 4.4f, 2.0f, HELM, 6, 0);
    for (int y = cy + 1; y <= cy + 4; ++y)
      for (int x = cx - 4; x <= cx + 4; ++x) s.tint(x, y, UNI, x > cx ? 2 : 1);
    s.dot(cx + 2, cy, VISOR, 1, 7), s.dot(cx + 3, cy, VISOR, 1, 7);
    s.dot(cx - 2, cy - 4, BADGE, 2, 7), s.dot(cx - 1, cy - 4, BADGE, 1, 7);
  } else {
    // Helmet dome with a rim over the eyes.
    s.ball({hc.x - 0.2f, hc.y - 1.4f}, 4.3f, 3.4f, HELM, 6, 0);
    for (int x = cx - 4; x <= cx + 4; ++x) s.dot(x, cy + 1, HELM, x > cx + 2 ? 1 : 2, 6);
    for (int y = cy + 2; y <= cy + 5; ++y)
      for (int x = cx - 4; x <= cx - 1; ++x) s.erase(x, y);
    if (kit == "swat") {
      for (int x = cx; x <= cx + 4; ++x) s.dot(x, cy + 2, VISOR, x == cx + 3 ? 3 : 2, 7);
      for (int y = cy + 3; y <= cy + 4; ++y)
        for (int x = cx - 1; x <= cx + 3; ++x) s.tint(x, y, VEST, 1);
    } else {
      s.dot(cx + 2, cy + 2, GEYE, 0, 7);
      s.dot(cx + 3, cy + 4, GSKIN, 0, 7);
      // A strap down the cheek.
      s.tint(cx - 1, cy + 2, HELM, 0), s.tint(cx - 1, cy + 3, HELM, 0);
    }
  }
  // Rifle: stock at the shoulder, body, magazine, long barrel.
  float gy = gunY.y;
  s.poly({{neck.x - 2.5f, gy - 1.2f}, {neck.x + 2, gy - 1.6f}, {neck.x + 2, gy + 0.8f}, {neck.x - 2.5f, gy + 1.6f}}, kit == "sold" ? GUN2 : GUN, 9, 0);
  s.poly({{neck.x + 2, gy - 1.6f}, {neck.x + 9, gy - 1.6f}, {neck.x + 9, gy + 0.6f}, {neck.x + 2, gy + 0.6f}}, GUN, 9, 0);
  s.poly({{neck.x + 5, gy + 0.6f}, {neck.x + 7, gy + 0.6f}, {neck.x + 7.6f, gy + 3.4f}, {neck.x + 5.6f, gy + 3.4f}}, GUN, 9, 0);
  for (int x = int(neck.x + 9); x <= int(neck.x + 18); ++x) s.dot(x, int(std::floor(gy - 1)), GUN, x % 4 == 0 ? 2 : 3, 9), s.dot(x, int(std::floor(gy)), GUN, 1, 9);
  muzzle = {neck.x + 19, gy - 0.5f};
  // Front arm on the grip.
  V2f shF{neck.x - 0.5f, neck.y + 2};
  s.capsule(shF, {neck.x + 1.5f, gy + 1.8f}, 1.8f, 1.6f, UNI, 10, 0);
  s.ball({neck.x + 2.6f, gy + 1.2f}, 1.3f, 1.3f, GSKIN, 11, 0);
  if (kit == "swat") s.dot(int(std::floor(neck.x)), int(std::floor(neck.y + 4)), BADGE, 1, 7);
}

}  // namespace

void addSoldierFrames(FrameSet &out) {
  for (std::string kit : {"sold", "swat", "elite"}) {
    std::vector<Ramp> pal = soldierPalette(kit);
    std::string pre = kit == "sold" ? "sold" : "sold_" + kit;
    struct Def {
      const char *n;
      GPose g;
    };
    const Def defs[] = {{"idle", {{8, -4}, {-8, -4}, 0, false}},
                        {"walk0", {{18, -10}, {-9, -18}, 0.5f, false}},
                        {"walk1", {{0, -12}, {16, -8}, 0.5f, false}},
                        {"shoot", {{10, -6}, {-9, -4}, 0, true}}};
    for (const Def &d : defs) {
      const int W = 44, H = 44, AX = 14, AY = 41;
      V2f muzzle{};
      int feetX = 0, feetW = 0;
      Image img = grounded(W, H, AX, AY, [&](Sculpt &s, float dy) { paintSoldier(s, d.g, kit, dy, muzzle); }, pal, feetX, feetW);
      // Keep every frame the same width: the box runs from the heel to past the muzzle.
      int left = AX - 7, right = AX + 20;
      if (d.g.shoot) {
        // Muzzle flash at the barrel: a hot star, 88 up and about 102 forward on screen.
        int mx = int(std::floor(muzzle.x)) + AX, my = int(std::floor(muzzle.y)) + AY;
        const char *star[] = {"..y..", ".yWy.", "yWWWy", ".yWy.", "..y.."};
        for (int j = 0; j < 5; ++j)
          for (int i = 0; i < 5; ++i) {
            char c = star[j][i];
            if (c == '.') continue;
            int X = mx + i - 1, Y = my + j - 2;
            if (X > right) continue;
            img.set(X, Y, c == 'W' ? hex(0xfff6c0) : hex(0xffa020));
          }
      }
      // Every frame spans the same box: heel to muzzle, top of the head to the floor.
      Frame f = boxFrame(pre + "_" + d.n, img, AX, AY, kScale, 1, left - AX, -36, right - left + 1, 36);
      f.feetX = feetX, f.feetW = feetW;
      out.push_back(f);
    }
  }
}

}  // namespace art
