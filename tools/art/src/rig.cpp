#include "rig.hpp"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;
// Light from the top left, a little in front.
constexpr float kLx = -0.55f, kLy = -0.62f, kLz = 0.56f;

// Body measures in art pixels.
constexpr float kTorso = 11, kUpperArm = 5.0f, kForearm = 4.6f, kThigh = 7.6f, kShin = 7.4f;
constexpr float kArmR = 1.8f, kThighR = 2.3f, kShinR = 2.0f;

struct V2 {
  float x, y;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, float k) { return {a.x * k, a.y * k}; }
V2 dirOf(float deg) {  // 0 = down, 90 = forward (+x), 180 = up
  float r = deg * kPi / 180;
  return {std::sin(r), std::cos(r)};
}

// Per-pixel paint record of the work canvas.
struct Layer {
  Grid<uint8_t> mat{kWW, kWH}, tone{kWW, kWH}, group{kWW, kWH}, fixed{kWW, kWH};
  void put(int x, int y, Mat m, int t, int g, bool fix) {
    if (!mat.in(x, y)) return;
    mat.ref(x, y) = m, tone.ref(x, y) = uint8_t(std::clamp(t, 0, 4)), group.ref(x, y) = uint8_t(g);
    fixed.ref(x, y) = fix;
  }
};

int toneOf(float nx, float ny, float nz) {
  float i = nx * kLx + ny * kLy + nz * kLz;
  if (i >= 0.80f) return 3;
  if (i >= 0.34f) return 2;
  if (i >= -0.22f) return 1;
  return 0;
}

// Round-ended segment; the tone follows the surface across the segment.
void capsule(Layer &L, V2 a, V2 b, float r, Mat m, int g, int shift, float cuffFrom = 2.0f, Mat cuff = M_NONE) {
  V2 d = b - a;
  float len2 = d.x * d.x + d.y * d.y, len = std::sqrt(len2);
  int x0 = int(std::floor(std::min(a.x, b.x) - r - 1)), x1 = int(std::ceil(std::max(a.x, b.x) + r + 1));
  int y0 = int(std::floor(std::min(a.y, b.y) - r - 1)), y1 = int(std::ceil(std::max(a.y, b.y) + r + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      V2 p{x + 0.5f, y + 0.5f};  // pixel centre, anchor coordinates
      V2 ap = p - a;
      float t = len2 > 0 ? std::clamp((ap.x * d.x + ap.y * d.y) / len2, 0.f, 1.f) : 0.f;
      V2 c = a + d * t, off = p - c;
      float dist2 = off.x * off.x + off.y * off.y;
      if (dist2 > r * r) continue;
      float k = std::sqrt(dist2) / r;
      V2 n = dist2 > 0 ? off * (1.0f / std::sqrt(dist2)) : V2{0, 0};
      float nz = std::sqrt(std::max(0.f, 1 - k * k));
      int tone = toneOf(n.x * k, n.y * k, nz) - shift;
      Mat mm = (cuff != M_NONE && t * len >= len - cuffFrom) ? cuff : m;
      L.put(x + kAX, y + kAY, mm, tone, g, false);
    }
}

void ball(Layer &L, V2 c, float r, Mat m, int g, int shift) { capsule(L, c, c, r, m, g, shift); }

// Stamps: letters give material and tone.
struct StampPx {
  char ch;
  Mat m;
  int tone;
};
constexpr StampPx kStampKey[] = {
    {'k', M_HAIR, 0},  {'K', M_HAIR, 1},  {'H', M_HAIR, 2},  {'h', M_HAIR, 3},  {'d', M_SKIN, 0},
    {'s', M_SKIN, 1},  {'S', M_SKIN, 2},  {'L', M_SKIN, 3},  {'e', M_EYE, 0},   {'E', M_EYE, 1},
    {'m', M_MOUTH, 0}, {'O', M_SHOE, 0},  {'o', M_SHOE, 1},  {'a', M_SHOE, 2},  {'c', M_SHOE, 3},
    {'W', M_SHOE, 4},  {'t', M_TRIM, 0},  {'T', M_TRIM, 1},
};

using Stamp = std::vector<std::string>;

// The head, facing right; the neck joins under column 6.
const Stamp kHead = {
    "...k..k..k...",
    "..kK.kK.kKk..",
    "k.KHkKHkKKKk.",
    "kKHhHHhHKKKKk",
    ".KHHKKKKKKKKK",
    "kKKKKKKKSKKSK",
    ".KKKKKskkSkkK",
    "kKKKKsSeSSeSS",
    ".kKKSsSeSSeSL",
    "..kKssSSSSSSs",
    "..kkKsSSSmSS.",
    "...k..ssSSs..",
};
constexpr int kHeadNeckX = 7, kHeadNeckY = 12;

// Shoes, facing right; the ankle is at the given point of each stamp.
struct ShoeStamp {
  Stamp s;
  int ax, ay;
};
const ShoeStamp kShoeFlat = {{"acWa..", "acccWa", "OOOOOo"}, 1, 0};
const ShoeStamp kShoeToe = {{"acW.", ".acW", ".Oac", "..Oo"}, 1, 0};
const ShoeStamp kShoeTip = {{"ac..", "OacW", ".OOo"}, 1, 0};
const ShoeStamp kShoeHeel = {{"...cW", "acWca", "OOaco", "..OO."}, 1, 0};

// Turns a stamp a quarter turn: toes that pointed right now point up.
Stamp turnLeft(const Stamp &s) {
  int w = int(s[0].size()), h = int(s.size());
  Stamp out(size_t(w), std::string(size_t(h), '.'));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[size_t(w - 1 - x)][size_t(y)] = s[size_t(y)][size_t(x)];
  return out;
}

void stamp(Layer &L, const Stamp &s, int x0, int y0, int g, int shift, bool fixed = true) {
  for (int y = 0; y < int(s.size()); ++y)
    for (int x = 0; x < int(s[y].size()); ++x)
      for (const StampPx &k : kStampKey)
        if (k.ch == s[y][x]) {
          int t = k.tone - (k.m == M_SHOE ? shift : 0);
          L.put(x0 + x + kAX, y0 + y + kAY, k.m, t, g, fixed);
        }
}

Stamp headFor(Face f, bool evil) {
  Stamp h = kHead;
  auto put = [&](int x, int y, char c) { h[size_t(y)][size_t(x)] = c; };
  switch (f) {
    case FACE_BLINK: put(7, 7, 'S'), put(10, 7, 'S'), put(7, 8, 'd'), put(10, 8, 'd'), put(8, 6, 'S'), put(11, 6, 'S'); break;
    case FACE_PAIN: put(7, 7, 'S'), put(10, 7, 'S'), put(7, 8, 'e'), put(8, 8, 'e'), put(10, 8, 'e'), put(11, 8, 's');
      put(9, 10, 'm'), put(10, 10, 'm'); break;
    case FACE_SHOUT: put(9, 10, 'm'), put(10, 10, 'm'), put(9, 11, 'm'), put(10, 11, 'm'); break;
    default: break;
  }
  if (evil && f != FACE_BLINK) {
    // Slanted slits with a hot core instead of round eyes; no mouth.
    put(7, 8, 'S'), put(10, 8, 'S'), put(7, 7, 'e'), put(8, 7, 'E'), put(8, 8, 'e'), put(10, 7, 'e'), put(11, 7, 'E');
    put(11, 8, 'e'), put(9, 10, 'S'), put(10, 10, 'S');
  }
  return h;
}

struct Built {
  V2 hip, neck, shF, shB, elF, elB, wrF, wrB, handF, handB, hipF, hipB, knF, knB, anF, anB, tip, hilt;
};

Built build(const Pose &p) {
  Built b;
  b.hip = {p.hipX, p.hipY};
  V2 up = dirOf(180 + p.lean + p.rot);  // torso axis, hip to neck
  V2 across = {-up.y, up.x};            // towards the facing side when upright
  b.neck = b.hip + up * kTorso;
  b.shF = b.neck - up * 2.0f - across * 3.0f;
  b.shB = b.neck - up * 2.0f + across * 3.2f;
  b.hipF = b.hip - across * 2.0f;
  b.hipB = b.hip + across * 2.2f;
  auto limb = [&](V2 root, Limb l, float L1, float L2, V2 &mid, V2 &end) {
    mid = root + dirOf(l.a1 + p.rot) * L1;
    end = mid + dirOf(l.a1 + l.a2 + p.rot) * L2;
  };
  limb(b.shF, p.armF, kUpperArm, kForearm, b.elF, b.wrF);
  limb(b.shB, p.armB, kUpperArm, kForearm, b.elB, b.wrB);
  limb(b.hipF, p.legF, kThigh, kShin, b.knF, b.anF);
  limb(b.hipB, p.legB, kThigh, kShin, b.knB, b.anB);
  b.handF = b.wrF + dirOf(p.armF.a1 + p.armF.a2 + p.rot) * 1.3f;
  b.handB = b.wrB + dirOf(p.armB.a1 + p.armB.a2 + p.rot) * 1.3f;
  b.hilt = b.handF;
  b.tip = b.hilt + dirOf(p.swordA + p.rot) * 27.0f;
  return b;
}

void paintSword(Layer &L, V2 hilt, float deg, int g) {
  V2 d = dirOf(deg), n = {-d.y, d.x};
  if (n.y > 0) n = n * -1.f;  // n points to the lit (upper) side
  auto px = [&](V2 q, Mat m, int t) { L.put(int(std::floor(q.x)) + kAX, int(std::floor(q.y)) + kAY, m, t, g, true); };
  // Pommel and grip behind the hand, guard at the hand, then the blade.
  for (float s = -3.5f; s <= -1.0f; s += 0.5f) px(hilt + d * s, M_GRIP, s < -3 ? 1 : 0);
  for (float s = -2.0f; s <= 2.0f; s += 0.5f) px(hilt + d * 1.2f + n * s, M_GUARD, s > 0 ? 2 : 1);
  for (float s = 2.0f; s <= 27.0f; s += 0.35f) {
    float w = s > 24.5f ? 0.6f : 1.0f;
    px(hilt + d * s + n * 0.45f * w, M_STEEL, s > 24.5f ? 2 : 3);
    if (s < 25.5f) px(hilt + d * s - n * 0.55f, M_STEEL, 1);
  }
}

void paintTorso(Layer &L, const Built &b, const Pose &p) {
  V2 up = dirOf(180 + p.lean + p.rot), across = {-up.y, up.x};
  // Half widths from the waist (v = 0) to the shoulders (v = 12); the pelvis below.
  auto half = [](float v) {
    if (v < 0) return 4.6f;
    if (v < 4) return 4.5f + v * 0.1f;
    if (v < 9) return 4.9f + (v - 4) * 0.16f;
    return 5.7f - (v - 9) * 0.5f;
  };
  for (int y = -40; y < 40; ++y)
    for (int x = -40; x < 40; ++x) {
      V2 q{std::floor(b.hip.x) + x + 0.5f, std::floor(b.hip.y) + y + 0.5f};
      V2 r = q - b.hip;
      float u = r.x * across.x + r.y * across.y, v = r.x * up.x + r.y * up.y;
      if (v < -3.2f || v > kTorso - 0.6f) continue;
      float hw = half(v);
      if (std::fabs(u) > hw) continue;
      float nu = u / (hw + 0.6f), nv = v < 0 ? 0.1f : std::clamp((v - 6) / 9.0f, -0.3f, 0.75f);
      // Screen-space normal: across and along the torso, plus the bulge towards the viewer.
      V2 n = across * nu + up * nv;
      float nz = std::sqrt(std::max(0.05f, 1 - nu * nu - nv * nv));
      int tone = toneOf(n.x, n.y, nz);
      Mat m = v < 0 ? M_PANTS : M_JACKET;
      // Hem band, collar and zip of the jacket.
      if (v >= 0 && v < 1.2f) m = M_TRIM;
      if (v > kTorso - 2.4f && u > -2.5f && u < 2.6f) m = M_TRIM;
      if (v > 1 && v < kTorso - 2.4f && u > 1.2f && u < 2.2f) m = M_TRIM;
      L.put(int(std::floor(q.x)) + kAX, int(std::floor(q.y)) + kAY, m, tone, 3, false);
    }
}

void footAt(Layer &L, V2 ankle, Foot f, float rot, int g, int shift) {
  const ShoeStamp *s = &kShoeFlat;
  if (f == F_TOE) s = &kShoeToe;
  if (f == F_TIP) s = &kShoeTip;
  if (f == F_HEEL) s = &kShoeHeel;
  Stamp st = s->s;
  int ax = s->ax, ay = s->ay;
  if (f == F_UP || rot >= 45) {
    st = turnLeft(kShoeFlat.s);
    ax = 0, ay = int(st.size()) - 2;
  }
  stamp(L, st, int(std::floor(ankle.x)) - ax, int(std::floor(ankle.y)) - ay, g, shift);
}

void paintHead(Layer &L, const Built &b, const Pose &p) {
  bool turned = p.rot >= 45;
  V2 up = dirOf(180 + p.lean + p.rot);
  Stamp head = headFor(p.face, p.evil);
  if (turned) head = turnLeft(head);
  {
    V2 nk = b.neck + up * 0.6f;
    int nx = int(std::floor(nk.x)), ny = int(std::floor(nk.y));
    if (!turned) {
      for (int i = -1; i <= 1; ++i) L.put(nx + i + kAX, ny + kAY, M_SKIN, i < 1 ? 1 : 0, 5, true);
      stamp(L, head, nx - kHeadNeckX + p.headDx, ny - kHeadNeckY + p.headDy, p.headFront ? 8 : 5, 0);
    } else {
      // Lying on the back: the turned head's neck point is at its right edge.
      for (int i = -1; i <= 1; ++i) L.put(nx + kAX, ny + i + kAY, M_SKIN, 1, 5, true);
      int hw = int(head[0].size());
      stamp(L, head, nx - hw + p.headDx, ny - (hw - 1 - kHeadNeckX) + p.headDy, 5, 0);
    }
  }
}

}  // namespace

Joints poseJoints(const Pose &p) {
  Built b = build(p);
  Joints j{};
  j.handF[0] = b.handF.x, j.handF[1] = b.handF.y;
  j.handB[0] = b.handB.x, j.handB[1] = b.handB.y;
  j.shoulderF[0] = b.shF.x, j.shoulderF[1] = b.shF.y;
  j.head[0] = b.neck.x, j.head[1] = b.neck.y - 7;
  j.swordTip[0] = b.tip.x, j.swordTip[1] = b.tip.y;
  return j;
}

namespace {
Layer paintBody(const Pose &p) {
  Built b = build(p);
  Layer L;
  // Back to front: far arm, far leg, sword held behind, body, near leg, head, near arm, sword.
  capsule(L, b.shB, b.elB, kArmR, M_JACKET, 1, 1);
  capsule(L, b.elB, b.wrB, kArmR * 0.95f, M_JACKET, 1, 1, 1.3f, M_CUFF);
  ball(L, b.handB, 1.55f, M_SKIN, 1, 1);
  capsule(L, b.hipB, b.knB, kThighR, M_PANTS, 2, 0);
  capsule(L, b.knB, b.anB, kShinR, M_PANTS, 2, 0);
  footAt(L, b.anB, p.footB, p.rot, 2, 1);
  if (p.sword && p.swordBehind) paintSword(L, b.hilt, p.swordA + p.rot, 0);
  paintTorso(L, b, p);
  capsule(L, b.hipF, b.knF, kThighR, M_PANTS, 4, -1);
  capsule(L, b.knF, b.anF, kShinR, M_PANTS, 4, -1);
  footAt(L, b.anF, p.footF, p.rot, 4, 0);
  if (!p.headFront) paintHead(L, b, p);
  capsule(L, b.shF, b.elF, kArmR, M_JACKET, 6, 0);
  capsule(L, b.elF, b.wrF, kArmR * 0.95f, M_JACKET, 6, 0, 1.3f, M_CUFF);
  ball(L, b.handF, 1.6f, M_SKIN, 6, 0);
  if (p.headFront) paintHead(L, b, p);
  if (p.sword && !p.swordBehind) paintSword(L, b.hilt, p.swordA + p.rot, 7);
  return L;
}
}  // namespace

RigOut renderFigure(const Pose &pose, const Palette &pal, const FxFn &fxFn, const int box[4], bool grounded, bool lying) {
  Pose p = pose;
  Layer L = paintBody(p);
  if (grounded) {
    // Stand on the floor: the lowest painted row goes to the row above the outline row.
    int lowest = -1;
    for (int y = 0; y < kWH; ++y)
      for (int x = 0; x < kWW; ++x)
        if (L.mat.at(x, y)) lowest = y;
    p.hipY += float(kAY - 2 - lowest);
    L = paintBody(p);
  }
  Effects fxl{Image(kWW, kWH), Image(kWW, kWH)};
  Effects *fx = nullptr;
  if (fxFn) {
    fxFn(poseJoints(p), fxl);
    fx = &fxl;
  }

  // Separate overlapping parts with the darker tone of the nearer part.
  Layer S = L;
  for (int y = 0; y < kWH; ++y)
    for (int x = 0; x < kWW; ++x) {
      if (!L.mat.at(x, y) || L.fixed.at(x, y)) continue;
      int g = L.group.at(x, y);
      if (g < 3) continue;
      const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (auto &o : d) {
        int nx = x + o[0], ny = y + o[1];
        if (!L.mat.at(nx, ny)) continue;
        int ng = L.group.at(nx, ny);
        if (ng < g && ng != 0 && !(g == 4 && ng == 3 && L.mat.at(nx, ny) == M_PANTS)) {
          // Dark cloth over the same dark cloth needs ink to read.
          if (L.mat.at(x, y) == M_PANTS && L.mat.at(nx, ny) == M_PANTS) S.mat.ref(x, y) = M_INK;
          S.tone.ref(x, y) = 0;
        }
      }
    }
  L = S;
  // Clean-up: a shaded pixel whose tone no same-material neighbour shares takes
  // the commonest neighbouring tone.
  for (int pass = 0; pass < 2; ++pass) {
    Layer C = L;
    for (int y = 0; y < kWH; ++y)
      for (int x = 0; x < kWW; ++x) {
        Mat m = Mat(L.mat.at(x, y));
        if (!m || L.fixed.at(x, y)) continue;
        int t = L.tone.at(x, y), count[5] = {0, 0, 0, 0, 0}, same = 0, total = 0;
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto &o : d) {
          if (L.mat.at(x + o[0], y + o[1]) != m) continue;
          int nt = L.tone.at(x + o[0], y + o[1]);
          ++count[nt], ++total;
          if (nt == t) ++same;
        }
        if (total >= 2 && same == 0) {
          int best = 0;
          for (int k = 1; k < 5; ++k)
            if (count[k] > count[best]) best = k;
          C.tone.ref(x, y) = uint8_t(best);
        }
      }
    L = C;
  }

  // Colour, outline, effects.
  Image img(kWW, kWH);
  Grid<uint8_t> cls(kWW, kWH);
  for (int y = 0; y < kWH; ++y)
    for (int x = 0; x < kWW; ++x) {
      Mat m = Mat(L.mat.at(x, y));
      if (!m) continue;
      const auto &ramp = pal.ramp[m];
      img.set(x, y, ramp[std::min<size_t>(L.tone.at(x, y), ramp.size() - 1)]);
      cls.set(x, y, m == M_JACKET || m == M_TRIM || m == M_CUFF ? kShirt : m == M_PANTS ? kPants : m == M_SHOE ? kShoes : kKeep);
    }
  Image body = img;
  for (int y = 0; y < kWH; ++y)
    for (int x = 0; x < kWW; ++x) {
      if (body.at(x, y).a) continue;
      const int d[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
      for (auto &o : d) {
        Mat m = Mat(L.mat.at(x + o[0], y + o[1]));
        if (m) {
          img.set(x, y, pal.line[m]);
          break;
        }
      }
    }
  if (fx) {
    Image withBack = fx->back;
    withBack.blit(img, 0, 0);
    img = withBack;
    img.blit(fx->front, 0, 0);
    // What the effect covers is no longer clothing.
    for (int y = 0; y < kWH; ++y)
      for (int x = 0; x < kWW; ++x)
        if (fx->front.at(x, y).a) cls.set(x, y, kKeep);
  }

  // Feet: the lowest shoe pixels (bottom three rows of shoe) give centre and half width.
  int lowest = -1;
  for (int y = 0; y < kWH; ++y)
    for (int x = 0; x < kWW; ++x)
      if (L.mat.at(x, y) == M_SHOE) lowest = std::max(lowest, y);
  int fx0 = kWW, fx1 = -1;
  for (int y = std::max(0, lowest - 2); y <= lowest && lowest >= 0; ++y)
    for (int x = 0; x < kWW; ++x)
      if (L.mat.at(x, y) == M_SHOE) fx0 = std::min(fx0, x), fx1 = std::max(fx1, x);

  int x0, y0, x1, y1;
  img.bounds(x0, y0, x1, y1);
  y0 = std::max(y0, kAY - 46);  // never taller than 46 art pixels
  x0 = std::min(x0, box[0] + kAX), y0 = std::min(y0, box[1] + kAY);
  x1 = std::max(x1, box[2] - 1 + kAX), y1 = std::max(y1, box[3] - 1 + kAY);
  RigOut out;
  out.img = img.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  out.classes = Grid<uint8_t>(out.img.w(), out.img.h());
  for (int y = 0; y < out.img.h(); ++y)
    for (int x = 0; x < out.img.w(); ++x) out.classes.ref(x, y) = cls.at(x + x0, y + y0);
  out.ox = x0 - kAX, out.oy = y0 - kAY;
  if (lying || fx1 < 0) {
    out.feetX = 0, out.feetW = 0;
  } else {
    // Centre and half width in half art pixels (the writer multiplies by 5 / 2).
    out.feetX = (fx0 + fx1 + 1) - 2 * kAX;
    out.feetW = fx1 - fx0 + 1;
  }
  return out;
}

}  // namespace art
