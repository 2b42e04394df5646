// The wake-up scene of the first stage: a hospital bed where the hero sleeps,
// stirs, wakes, sits up, stands on the mattress and leaps off, landing where
// play begins. Every frame is placed in the hospital's world by its offsets.
#include <cmath>
#include <functional>
#include <string>

#include "bed.hpp"
#include "frames.hpp"
#include "looks.hpp"
#include "rig.hpp"

namespace art {

namespace {

constexpr int kScale = 5;
constexpr int kW = 80, kH = 72;  // scene canvas, art pixels

// Tones of the bed, none of them a costume step colour.
constexpr RGBA kLine = hex(0x10141c);
const RGBA kSteel[4] = {hex(0x4a566c), hex(0x75839c), hex(0xaab6c8), hex(0xdde6f0)};
const RGBA kBlanket[4] = {hex(0x2f5668), hex(0x4d7f96), hex(0x78aabf), hex(0xaed6e2)};
const RGBA kSheet[3] = {hex(0x8aa0b0), hex(0xbccbd6), hex(0xe9f1f5)};
const RGBA kWheel = hex(0x1c2230);

struct Scene {
  Image img{kW, kH};
  Grid<uint8_t> cls{kW, kH};
  // Draws a part with its own outline; what it covers stops being clothing.
  void layer(const Image &part, bool outlined = true) {
    Image p = part;
    if (outlined) outline(p, kLine);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (p.at(x, y).a) img.set(x, y, p.at(x, y)), cls.set(x, y, kKeep);
  }
  void hero(const RigOut &r, int ax, int ay) {
    for (int y = 0; y < r.img.h(); ++y)
      for (int x = 0; x < r.img.w(); ++x) {
        RGBA c = r.img.at(x, y);
        if (!c.a) continue;
        int X = ax + r.ox + x, Y = ay + r.oy + y;
        img.set(X, Y, c), cls.set(X, Y, r.classes.at(x, y));
      }
  }
};

// Bed geometry (scene art pixels).
constexpr int kMatL = 5, kMatR = 55, kMatTop = 49, kFloor = 64;

void bedBack(Scene &s) {
  Image p(kW, kH);
  // Headboard: two tubes and rails; footboard lower on the right.
  for (int y = 37; y < kFloor - 2; ++y) p.set(3, y, kSteel[2]), p.set(4, y, kSteel[1]);
  for (int y = 37; y < 50; ++y) p.set(9, y, kSteel[1]);
  for (int x = 3; x <= 9; ++x) p.set(x, 37, kSteel[3]), p.set(x, 38, kSteel[2]);
  for (int x = 5; x <= 8; ++x) p.set(x, 42, kSteel[1]), p.set(x, 45, kSteel[1]);
  for (int y = 44; y < kFloor - 2; ++y) p.set(55, y, kSteel[2]), p.set(56, y, kSteel[1]);
  for (int x = 51; x <= 56; ++x) p.set(x, 44, kSteel[3]);
  for (int y = 45; y < 49; ++y) p.set(51, y, kSteel[1]);
  // Frame rail under the mattress, legs and wheels.
  for (int x = 4; x <= 56; ++x) p.set(x, 55, kSteel[2]), p.set(x, 56, kSteel[0]);
  for (int y = 57; y < kFloor - 2; ++y) p.set(7, y, kSteel[1]), p.set(52, y, kSteel[1]);
  for (int x : {6, 7, 8, 51, 52, 53}) p.set(x, kFloor - 2, kWheel), p.set(x, kFloor - 1, kWheel);
  s.layer(p);
  // Mattress with its sheet, and the pillow.
  Image m(kW, kH);
  for (int y = kMatTop; y < 55; ++y)
    for (int x = kMatL; x <= kMatR; ++x) m.set(x, y, y == kMatTop ? kSheet[2] : (y < 52 ? kSheet[1] : kSheet[0]));
  s.layer(m);
  Image pl(kW, kH);
  for (int y = 45; y < 49; ++y)
    for (int x = 10; x <= 18; ++x) {
      bool edge = (y == 45 && (x == 10 || x == 18));
      if (!edge) pl.set(x, y, y == 45 || x == 10 ? kSheet[2] : (y == 48 ? kSheet[0] : kSheet[1]));
    }
  s.layer(pl);
}

// The blanket over the bed from x0 to the foot, its top edge at `top`, with a
// raised lump where knees or feet are; it hangs over the side.
void blanket(Scene &s, int x0, int top, int lumpX, int lumpH) {
  Image p(kW, kH);
  for (int x = x0; x <= kMatR + 1; ++x) {
    int t = top;
    int d = std::abs(x - lumpX);
    if (lumpH > 0 && d < 6) t -= lumpH - d * lumpH / 6;
    if (x == x0) t += 1;
    for (int y = t; y <= 54; ++y) {
      int tone = y == t ? 3 : (y <= t + 1 ? 2 : 1);
      if (y >= 53) tone = 0;
      if (x >= kMatR) tone = std::max(0, tone - 1);
      p.set(x, y, kBlanket[tone]);
    }
  }
  // A fold line and the turned-down hem.
  for (int y = top + 1; y <= 52; ++y) p.set(x0 + 1, y, kSheet[2]);
  s.layer(p);
}

// The crumpled blanket at the foot of the bed once the hero is up.
void blanketHeap(Scene &s) {
  Image p(kW, kH);
  const char *rows[] = {"....3332.....", "..3322211....", ".322221111...", "3222111110000", "2211110000000",
                        "1111000000000"};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 13; ++c)
      if (rows[r][c] != '.') p.set(43 + c, 43 + r, kBlanket[rows[r][c] - '0']);
  for (int y = 49; y < 58; ++y) p.set(56, y, kBlanket[1]), p.set(57, y, kBlanket[0]);
  s.layer(p);
}

void zee(Scene &s, int x, int y, int size) {
  Image p(kW, kH);
  RGBA c = size > 1 ? hex(0xf2eefc) : hex(0xb38edb);
  int n = size + 2;
  for (int i = 0; i < n; ++i) p.set(x + i, y, c), p.set(x + i, y + n - 1, c), p.set(x + n - 1 - i, y + i, c);
  Image o = p;
  outline(o, hex(0x2a1550));
  s.layer(o, false);
}

void bang(Scene &s, int x, int y) {
  Image p(kW, kH);
  for (int k = 0; k < 4; ++k) p.set(x, y + k, hex(0xffe070));
  p.set(x, y + 5, hex(0xffe070));
  outline(p, hex(0x3a2008));
  s.layer(p, false);
}

Pose lying(Face f) {
  Pose p;
  p.rot = 90, p.face = f, p.headDx = 3, p.hipX = 2;
  p.armF = {20, 30}, p.armB = {-10, 20}, p.legF = {4, -6}, p.legB = {2, -4};
  return p;
}

struct Shot {
  std::string name;
  std::function<void(Scene &)> draw;
};

// Where the lying body rests: anchor of the lying figure on the mattress.
constexpr int kLieX = 30, kLieY = kMatTop + 3;
// The spot where play starts, in scene art pixels (world 437, 443).
constexpr int kLandX = 61, kLandY = 70;
const int kBoxLie[4] = {-21, -24, 21, 0};
const int kBoxStand[4] = {-16, -44, 16, 0};

RigOut fig(const Pose &p, bool grounded = true) {
  return renderFigure(p, outfitPalette("green"), nullptr, p.rot >= 45 ? kBoxLie : kBoxStand, grounded, p.rot >= 45);
}

std::vector<Shot> shots() {
  std::vector<Shot> v;
  auto sleep = [](int phase) {
    return [phase](Scene &s) {
      bedBack(s);
      Pose p = lying(FACE_BLINK);
      s.hero(fig(p), kLieX, kLieY);
      int breath = (phase % 3 == 1) ? 1 : 0;
      blanket(s, 25, 40 - breath, 48, 2);
      // Three z's drifting up from the sleeper, each a step further per phase.
      for (int k = 0; k < 3; ++k) {
        int t = (phase + 2 * k) % 6;
        zee(s, 21 + t * 2 + k, 35 - t * 2 - k, t >= 3 ? 2 : 1);
      }
    };
  };
  for (int i = 0; i < 6; ++i) v.push_back({"sleep" + std::to_string(i), sleep(i)});

  auto lieWith = [](Pose p, int blanketTop, int lumpX, int lumpH, int blanketX) {
    return [=](Scene &s) {
      bedBack(s);
      s.hero(fig(p), kLieX, kLieY);
      blanket(s, blanketX, blanketTop, lumpX, lumpH);
    };
  };
  // Stirring: a frown, an arm out, turning a little.
  Pose st0 = lying(FACE_PAIN);
  Pose st1 = lying(FACE_PAIN);
  st1.armF = {100, 40};
  Pose st2 = lying(FACE_BLINK);
  st2.armF = {150, 20}, st2.headDy = -1;
  Pose st3 = lying(FACE_PAIN);
  st3.armF = {60, 60};
  v.push_back({"stir0", lieWith(st0, 40, 45, 3, 25)});
  v.push_back({"stir1", lieWith(st1, 40, 49, 2, 26)});
  v.push_back({"stir2", lieWith(st2, 41, 43, 3, 26)});
  v.push_back({"stir3", lieWith(st3, 40, 47, 2, 25)});
  // Waking: eyes open with a start, looking about, then the blanket goes.
  Pose wk0 = lying(FACE_CALM);
  v.push_back({"wake0", [=](Scene &s) {
                 lieWith(wk0, 40, 47, 2, 25)(s);
                 bang(s, 14, 30);
               }});
  Pose wk1 = lying(FACE_CALM);
  wk1.headDy = 1;
  Pose wk2 = lying(FACE_CALM);
  wk2.headDy = -1;
  Pose wk3 = lying(FACE_BLINK);
  wk3.armF = {150, 40};
  v.push_back({"wake1", lieWith(wk1, 40, 47, 2, 25)});
  v.push_back({"wake2", lieWith(wk2, 40, 47, 2, 25)});
  v.push_back({"wake3", lieWith(wk3, 40, 47, 2, 25)});
  Pose wk4 = lying(FACE_SHOUT);
  wk4.armF = {170, 10}, wk4.armB = {160, 10};
  v.push_back({"wake4", lieWith(wk4, 42, 49, 3, 32)});
  Pose wk5 = lying(FACE_CALM);
  wk5.armF = {-30, 20};
  v.push_back({"wake5", lieWith(wk5, 43, 49, 4, 38)});
  // Sitting up with the legs under the blanket.
  auto sitWith = [](Pose p, int blanketX) {
    return [=](Scene &s) {
      bedBack(s);
      s.hero(fig(p, false), 20, kMatTop);
      blanket(s, blanketX, 46, 40, 2);
    };
  };
  Pose si0 = P0(-4, -38, {-50, 10}, {-40, 10}, {88, 0}, {84, 0});
  Pose si1 = P0(-4, -6, {124, 34}, {104, 40}, {88, 0}, {84, 0});
  si1.face = FACE_SHOUT;
  Pose si2 = P0(-4, 8, {60, 30}, {70, 40}, {88, -4}, {84, -2});
  v.push_back({"sit0", sitWith(si0, 26)});
  v.push_back({"sit1", sitWith(si1, 26)});
  v.push_back({"sit2", sitWith(si2, 27)});
  // Standing up on the mattress.
  auto standWith = [](Pose p, int x) {
    return [=](Scene &s) {
      bedBack(s);
      blanketHeap(s);
      s.hero(fig(p), x, kMatTop + 1);
    };
  };
  Pose sd0 = heroPose("jump0");
  Pose sd1 = heroPose("crouch0");
  Pose sd2 = heroPose("idle");
  Pose sd3 = sd2;
  sd3.headDx = 1, sd3.face = FACE_BLINK;
  Pose sd4 = heroPose("ready");
  v.push_back({"stand0", standWith(sd0, 26)});
  v.push_back({"stand1", standWith(sd1, 28)});
  v.push_back({"stand2", standWith(sd2, 30)});
  v.push_back({"stand3", standWith(sd3, 30)});
  v.push_back({"stand4", standWith(sd4, 31)});
  // The leap: crouch on the bed, spring, tuck over the foot of the bed, fall and land.
  Pose lp0 = heroPose("jump0"), lp1 = heroPose("jump1"), lp2 = heroPose("jump3"), lp3 = heroPose("jump2"),
       lp4 = heroPose("jump4"), lp5 = heroPose("jump5");
  auto air = [](Pose p, int x, int y) {
    return [=](Scene &s) {
      bedBack(s);
      blanketHeap(s);
      s.hero(fig(p), x, y);
    };
  };
  v.push_back({"leap0", air(lp0, 32, kMatTop + 1)});
  v.push_back({"leap1", air(lp1, 38, kMatTop - 2)});
  v.push_back({"leap2", air(lp2, 46, kMatTop - 5)});
  v.push_back({"leap3", air(lp3, 52, kMatTop + 2)});
  v.push_back({"leap4", air(lp4, 57, kMatTop + 11)});
  v.push_back({"leap5", air(lp5, 60, kLandY - 2)});
  Pose ld0 = P0(-14, 14, {40, 60}, {-30, 40}, {64, -110}, {40, -100});
  v.push_back({"land0", air(ld0, kLandX, kLandY)});
  v.push_back({"land1", air(sd2, kLandX, kLandY)});
  v.push_back({"empty", [](Scene &s) {
                 bedBack(s);
                 blanketHeap(s);
               }});
  return v;
}

}  // namespace

Pose P0(float hipY, float lean, Limb armF, Limb armB, Limb legF, Limb legB) {
  Pose p;
  p.hipY = hipY, p.lean = lean, p.armF = armF, p.armB = armB, p.legF = legF, p.legB = legB;
  return p;
}

void addBedFrames(FrameSet &out) {
  for (const Shot &sh : shots()) {
    Scene s;
    sh.draw(s);
    int x0, y0, x1, y1;
    s.img.bounds(x0, y0, x1, y1);
    // At least 56 x 34 art pixels (280 x 170 drawn), grown around the bed.
    x1 = std::max(x1, x0 + 55);
    y0 = std::min(y0, y1 - 33);
    Frame f;
    f.name = "bed_" + sh.name;
    f.img = s.img.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    f.scale = kScale;
    f.ox = kBedWorldX + x0 * kScale, f.oy = kBedWorldY + y0 * kScale;
    f.feetX = kBedWorldX + kLandX * kScale, f.feetW = 24;
    f.page = 1;
    if (f.name != "bed_empty") {
      f.hasMask = true;
      f.garments = Grid<uint8_t>(f.img.w(), f.img.h());
      for (int y = 0; y < f.img.h(); ++y)
        for (int x = 0; x < f.img.w(); ++x) f.garments.ref(x, y) = s.cls.at(x + x0, y + y0);
    }
    out.push_back(std::move(f));
  }
}

}  // namespace art
