// The hero in five outfits and the shadow twin: one pose table, drawn on the rig.
#include <cmath>
#include <map>
#include <stdexcept>

#include "frames.hpp"
#include "looks.hpp"
#include "rig.hpp"

namespace art {

namespace {

constexpr int kScale = 5;
constexpr int kStand[4] = {-16, -44, 16, 0};   // 32 x 44: the standing box
constexpr int kSwing[4] = {-18, -44, 57, 0};   // 75 wide: the long sword frames
constexpr int kLying[4] = {-21, -24, 21, 0};   // 42 x 24: lying on the floor

enum FxKind { FX_NONE, FX_CHARGE, FX_SPARK, FX_ORB, FX_BLAST, FX_TRAIL_UP, FX_TRAIL_FRONT, FX_TRAIL_LOW };

struct PoseDef {
  const char *name;
  Pose pose;
  FxKind fx = FX_NONE;
  const int *box = kStand;
  bool lying = false;
};

Pose P(float hipY, float lean, Limb armF, Limb armB, Limb legF, Limb legB) {
  Pose p;
  p.hipY = hipY, p.lean = lean, p.armF = armF, p.armB = armB, p.legF = legF, p.legB = legB;
  return p;
}

std::vector<PoseDef> poseTable() {
  std::vector<PoseDef> t;
  auto add = [&](const char *n, Pose p, FxKind fx = FX_NONE, const int *box = kStand, bool lying = false) {
    t.push_back({n, p, fx, box, lying});
  };
  // Standing: weight on both feet, fists loose, a little forward lean.
  Pose idle = P(-20, 3, {22, 52}, {-18, 40}, {-9, 2}, {11, -5});
  add("idle", idle);
  // Guard: knees bent, fists up by the chin.
  Pose ready = P(-19, 6, {40, 100}, {28, 112}, {-20, -10}, {26, -30});
  add("ready", ready);
  // Walk cycle: contact, passing, contact with the other foot, passing.
  Pose w0 = P(-19, 5, {-22, 28}, {24, 36}, {26, -8}, {-24, -12});
  w0.footB = F_TIP;
  add("walk0", w0);
  Pose w1 = P(-20, 5, {-4, 26}, {6, 30}, {2, -4}, {22, -74});
  w1.footB = F_TIP;
  add("walk1", w1);
  Pose w2 = P(-19, 5, {24, 36}, {-22, 28}, {-24, -12}, {26, -8});
  w2.footF = F_TIP;
  add("walk2", w2);
  Pose w3 = P(-20, 5, {6, 30}, {-4, 26}, {22, -74}, {2, -4});
  w3.footF = F_TIP;
  add("walk3", w3);
  // Jump: crouch, stretch, knees up, tuck, open, reach for the floor.
  add("jump0", P(-14, 18, {-40, 30}, {-48, 30}, {62, -108}, {40, -96}));
  Pose j1 = P(-21, -2, {160, 12}, {-40, 20}, {4, -4}, {-12, -8});
  j1.footF = j1.footB = F_TOE, j1.headFront = true;
  add("jump1", j1);
  Pose j2 = P(-21, 6, {104, 34}, {70, 44}, {68, -96}, {46, -88});
  j2.footF = j2.footB = F_TOE;
  add("jump2", j2);
  Pose j3 = P(-20, 22, {76, 92}, {56, 96}, {96, -132}, {80, -126});
  j3.footF = j3.footB = F_TOE;
  add("jump3", j3);
  Pose j4 = P(-21, 4, {128, 24}, {108, 34}, {34, -36}, {-8, -22});
  j4.footF = j4.footB = F_TOE, j4.headFront = true;
  add("jump4", j4);
  Pose j5 = P(-21, 2, {148, 8}, {136, 14}, {16, -14}, {-14, -10});
  j5.headFront = true;
  add("jump5", j5);
  // Zap: pull the fist back (crackling), then an electric jab.
  Pose z0 = P(-19, -6, {-75, 165}, {36, 104}, {26, -26}, {-24, -6});
  z0.face = FACE_SHOUT;
  add("zap0", z0, FX_CHARGE);
  Pose z1 = P(-19, 10, {88, 2}, {24, 112}, {34, -34}, {-30, -2});
  z1.face = FACE_SHOUT;
  add("zap1", z1, FX_SPARK);
  // Burst: both hands back at the hip gathering an orb, then pushed out.
  Pose b0 = P(-18, -8, {-48, 84}, {-58, 76}, {30, -34}, {-26, -10});
  add("burst0", b0, FX_ORB);
  Pose b1 = P(-18, 12, {84, 6}, {78, 12}, {36, -36}, {-32, -4});
  b1.face = FACE_SHOUT;
  add("burst1", b1, FX_BLAST);
  // Sword: wind-up over the shoulder, overhead swing, full reach, follow-through.
  Pose s0 = P(-19, -6, {168, 48}, {30, 100}, {26, -28}, {-22, -8});
  s0.sword = true, s0.swordA = 292, s0.swordBehind = true;
  add("sword0", s0);
  Pose s1 = P(-19, 6, {138, -10}, {60, 80}, {30, -30}, {-24, -6});
  s1.sword = true, s1.swordA = 124;
  s1.face = FACE_SHOUT, s1.headFront = true;
  add("sword1", s1, FX_TRAIL_UP);
  Pose s2 = P(-18, 16, {88, 4}, {-30, 40}, {42, -40}, {-34, -2});
  s2.sword = true, s2.swordA = 92;
  s2.face = FACE_SHOUT;
  add("sword2", s2, FX_TRAIL_FRONT, kSwing);
  Pose s3 = P(-18, 12, {58, 8}, {-36, 36}, {40, -40}, {-32, -4});
  s3.sword = true, s3.swordA = 58;
  add("sword3", s3, FX_TRAIL_LOW, kSwing);
  // Duck: half way, then all the way down with the guard over the head.
  Pose c0 = P(-14, 16, {44, 100}, {30, 110}, {64, -104}, {30, -84});
  add("crouch0", c0);
  Pose c1 = P(-10, 26, {70, 96}, {52, 104}, {84, -142}, {58, -132});
  c1.headDy = 1;
  add("crouch1", c1);
  // Hurt: thrown back, then lifted off the feet.
  Pose h0 = P(-19, -22, {44, 14}, {26, 24}, {30, -32}, {-10, -8});
  h0.face = FACE_PAIN, h0.headDx = -1, h0.headFront = true;
  add("hurt0", h0);
  Pose h1 = P(-20, -30, {112, 24}, {84, 34}, {44, -40}, {68, -60});
  h1.face = FACE_PAIN, h1.headDx = -1;
  h1.footF = h1.footB = F_TOE;
  add("hurt1", h1);
  // Lying on the back, head behind: one knee still up, then flat and still.
  Pose d0 = P(-4, 0, {26, 20}, {-24, 40}, {22, -40}, {50, -100});
  d0.rot = 90, d0.face = FACE_PAIN, d0.headDx = 3, d0.hipX = 2;
  add("dead0", d0, FX_NONE, kLying, true);
  Pose d1 = P(-4, 0, {12, 6}, {-30, 10}, {30, -56}, {12, -26});
  d1.rot = 90, d1.face = FACE_BLINK, d1.headDx = 3, d1.hipX = 2;
  add("dead1", d1, FX_NONE, kLying, true);
  return t;
}

FxFn effectFor(FxKind k, bool red) {
  auto C = [](float v, int off) { return v + off; };
  switch (k) {
    case FX_CHARGE:
      return [=](const Joints &j, Effects &e) { fxSpark(e.front, C(j.handF[0], kAX), C(j.handF[1], kAY), 1, red); };
    case FX_SPARK:
      return [=](const Joints &j, Effects &e) { fxSpark(e.front, C(j.handF[0], kAX) + 2, C(j.handF[1], kAY), 2, red); };
    case FX_ORB:
      return [=](const Joints &j, Effects &e) {
        fxOrb(e.front, C((j.handF[0] + j.handB[0]) / 2, kAX), C((j.handF[1] + j.handB[1]) / 2, kAY) - 1, 3, red);
      };
    case FX_BLAST:
      return [=](const Joints &j, Effects &e) { fxBlast(e.front, C(j.handF[0], kAX) + 7, C(j.handF[1], kAY), 7, 6, red); };
    case FX_TRAIL_UP:
    case FX_TRAIL_FRONT:
    case FX_TRAIL_LOW:
      return [=](const Joints &j, Effects &e) {
        float sx = C(j.shoulderF[0], kAX), sy = C(j.shoulderF[1], kAY);
        float r = std::hypot(j.swordTip[0] - j.shoulderF[0], j.swordTip[1] - j.shoulderF[1]);
        float tipA = std::atan2(j.swordTip[0] - j.shoulderF[0], j.swordTip[1] - j.shoulderF[1]) * 57.29578f;
        if (k == FX_TRAIL_UP) fxTrail(e.back, sx, sy, r, tipA + 45, tipA, 4, red, 0.7f);
        if (k == FX_TRAIL_FRONT) {
          // The full-reach swing: a wide crescent and a slash wave beyond the tip.
          fxTrail(e.back, sx, sy, r, tipA + 80, tipA, 8, red, 0.5f);
          fxTrail(e.front, sx + 2, sy, r + 10, tipA + 40, tipA - 22, 3, red, 0.6f);
        }
        if (k == FX_TRAIL_LOW) fxTrail(e.back, sx, sy, r, tipA + 70, tipA, 5, red, 0.7f);
      };
    default:
      return nullptr;
  }
}

Frame toFrame(const std::string &name, const RigOut &r, bool withMask, int page, bool lying) {
  Frame f;
  f.name = name;
  f.img = r.img;
  f.scale = kScale;
  f.ox = r.ox * kScale, f.oy = r.oy * kScale;
  if (lying) {
    // A lying body's feet value spans the body (nothing narrower would shade it).
    f.feetX = (2 * r.ox + r.img.w()) * kScale / 2;
    f.feetW = r.img.w() * kScale / 2 - 5;
  } else {
    f.feetX = int(std::lround(r.feetX * kScale / 2.0));
    f.feetW = int(std::lround(r.feetW * kScale / 2.0));
  }
  f.page = page;
  if (withMask) f.hasMask = true, f.garments = r.classes;
  return f;
}

void addFigureFrames(FrameSet &out, const std::string &prefix, const std::string &look, bool masks, int page,
                     bool crouch, bool blink) {
  Palette pal = outfitPalette(look);
  bool red = look == "shadow";
  for (PoseDef d : poseTable()) {
    std::string n = d.name;
    d.pose.evil = red;
    if (!crouch && n.rfind("crouch", 0) == 0) continue;
    RigOut r = renderFigure(d.pose, pal, effectFor(d.fx, red), d.box, true, d.lying);
    out.push_back(toFrame(prefix + n, r, masks, page, d.lying));
    if (n == "idle" && blink) {
      Pose b = d.pose;
      b.face = FACE_BLINK;
      out.push_back(toFrame(prefix + "blink", renderFigure(b, pal, nullptr, d.box), false, page, false));
    }
  }
}

}  // namespace

void addHeroFrames(FrameSet &out) {
  for (const char *o : {"green", "black", "red", "pink", "white"}) {
    std::string s = o;
    bool blink = s == "black" || s == "red" || s == "white";
    addFigureFrames(out, "hero_" + s + "_", s, s == "green", 0, true, blink);
  }
}

void addShadowFrames(FrameSet &out) { addFigureFrames(out, "shadow_", "shadow", false, 1, false, false); }

Pose heroPose(const std::string &name) {
  for (const PoseDef &d : poseTable())
    if (name == d.name) return d.pose;
  throw std::runtime_error("no pose " + name);
}

}  // namespace art
