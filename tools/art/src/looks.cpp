/*
 * Builds the colour palettes for each outfit and draws the effect overlays (sparks, orbs, blasts,
 * sword trails) that hero.cpp's effect callbacks paint into a frame's front or back layer.
 * outfitPalette starts from shared body ramps and the green costume, then overwrites only the
 * materials that differ for the named outfit. The fx functions draw straight into an Image with
 * fixed shapes and coordinates, so the output is the same on every run, and the `red` flag swaps
 * each colour for its shadow-twin tone.
 */
#include "looks.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace art {

namespace {
// Keeps the listed order, so index 0 of a ramp is the first hex value given.
std::vector<RGBA> ramp(std::initializer_list<uint32_t> v) {
  std::vector<RGBA> r;
  for (uint32_t c : v) r.push_back(hex(c));
  return r;
}
}  // namespace

// Each named branch returns as soon as it has made its overrides, so anything it does not reassign
// keeps the green value; for example "red" keeps green's M_PANTS. Any name outside the five
// outfits and "shadow" throws.
Palette outfitPalette(const std::string &o) {
  Palette p;
  // Body: the same in every outfit.
  p.ramp[M_SKIN] = ramp({0xa8687e, 0xd9a2b0, 0xf4dede, 0xfff4ea});
  p.ramp[M_HAIR] = ramp({0x0b0910, 0x16121c, 0x2c2438, 0x4a3e5e});
  p.ramp[M_EYE] = ramp({0x1a1024, 0xffffff});
  p.ramp[M_MOUTH] = ramp({0x9a5068});
  p.ramp[M_STEEL] = ramp({0x2e3850, 0x6a7898, 0xbccae4, 0xf4f8ff});
  p.ramp[M_GUARD] = ramp({0x6a3c0c, 0xb07818, 0xffd860});
  p.ramp[M_GRIP] = ramp({0x24141e, 0x4a2a3a});
  // Shirt, pants and shoes of the green look use only the costume step colours.
  p.ramp[M_JACKET] = ramp({0x232323, 0x274c34, 0x3e775c, 0x4a8d63});
  p.ramp[M_TRIM] = ramp({0x232323, 0x232323, 0x313131, 0x313131});
  p.ramp[M_PANTS] = ramp({0x1e1e1e, 0x1e1e1e, 0x202020, 0x303030});
  // Shoes carry five tones while the other cloth ramps carry four.
  p.ramp[M_SHOE] = ramp({0x474747, 0x6d6d6d, 0xa8a8a8, 0xd3d3d3, 0xe0e0e0});
  // Copies trim's current ramp instead of linking to it, so a later M_TRIM change leaves the cuffs
  // alone; for that reason every non-green branch below sets M_CUFF itself.
  p.ramp[M_CUFF] = p.ramp[M_TRIM];
  RGBA ink = hex(0x0c0a10);
  // Every material gets the ink outline first, and only the few materials reassigned after this
  // line differ.
  p.line.fill(ink);
  p.line[M_SKIN] = hex(0x3a1428);
  p.line[M_HAIR] = hex(0x050307);
  p.line[M_STEEL] = hex(0x141a2a);
  p.line[M_GUARD] = hex(0x2a1604);
  p.ramp[M_INK] = {ink};

  if (o == "green") return p;
  if (o == "black") {
    p.ramp[M_JACKET] = ramp({0x08060c, 0x15111d, 0x241e30, 0x3e3452});
    p.ramp[M_TRIM] = ramp({0x6a4210, 0x9a6418, 0xd8a030, 0xffe070});
    p.ramp[M_CUFF] = ramp({0x050308, 0x0c0a12, 0x15111d, 0x241e30});
    p.ramp[M_PANTS] = ramp({0x0a0a12, 0x141624, 0x1e2234, 0x323a54});
    p.ramp[M_SHOE] = ramp({0x2a2a36, 0x3e3e4e, 0x8a90a4, 0xc8ccda, 0xf0f2f8});
    p.line[M_JACKET] = p.line[M_PANTS] = hex(0x030206);
    return p;
  }
  if (o == "red") {
    p.ramp[M_JACKET] = ramp({0x3a0a24, 0x801428, 0xc42a30, 0xf06a3e});
    p.ramp[M_TRIM] = ramp({0x7c7a94, 0x9c9ab0, 0xdcdce8, 0xffffff});
    p.ramp[M_CUFF] = p.ramp[M_TRIM];
    p.ramp[M_SHOE] = ramp({0x3a2a2e, 0x6a3a3e, 0xb8b4bc, 0xdedae0, 0xffffff});
    p.line[M_JACKET] = hex(0x1e0410);
    return p;
  }
  if (o == "pink") {
    p.ramp[M_JACKET] = ramp({0x5a1848, 0xa83a80, 0xe270b2, 0xffb4d8});
    p.ramp[M_TRIM] = ramp({0x1e0e28, 0x2e1638, 0x4a2458, 0x6a367a});
    p.ramp[M_CUFF] = p.ramp[M_TRIM];
    p.ramp[M_SHOE] = ramp({0x4a3a52, 0x8a6e96, 0xd8c8e0, 0xf2eaf6, 0xffffff});
    p.line[M_JACKET] = hex(0x2a0820);
    return p;
  }
  if (o == "white") {
    p.ramp[M_JACKET] = ramp({0x4c4e6c, 0x8e90b0, 0xd4d6e8, 0xffffff});
    p.ramp[M_TRIM] = ramp({0x10183c, 0x1c3280, 0x2f62d0, 0x79aaff});
    p.ramp[M_CUFF] = p.ramp[M_TRIM];
    p.ramp[M_PANTS] = ramp({0x10121c, 0x181c2c, 0x222840, 0x343c5c});
    p.ramp[M_SHOE] = ramp({0x1c2850, 0x2f4ea0, 0x9cb4e8, 0xd8e2f8, 0xffffff});
    p.line[M_JACKET] = hex(0x1a1c30);
    return p;
  }
  if (o == "shadow") {
    // Near-black violet with a faint rim where the light would catch.
    p.ramp[M_SKIN] = ramp({0x0a0612, 0x130c1e, 0x1c132c, 0x3c2a60});
    p.ramp[M_HAIR] = ramp({0x040206, 0x08050c, 0x100a18, 0x2a1c44});
    p.ramp[M_EYE] = ramp({0xff2a3a, 0xffc0b0});
    p.ramp[M_MOUTH] = ramp({0x130c1e});
    p.ramp[M_JACKET] = ramp({0x050308, 0x0c0814, 0x160f22, 0x4a3080});
    p.ramp[M_TRIM] = ramp({0x050308, 0x1a0610, 0x2c0a18, 0x6a1428});
    p.ramp[M_CUFF] = p.ramp[M_TRIM];
    p.ramp[M_PANTS] = ramp({0x040306, 0x08060e, 0x0e0a16, 0x281c40});
    p.ramp[M_SHOE] = ramp({0x040306, 0x0a0810, 0x140e1e, 0x1e1630, 0x3a2a58});
    p.ramp[M_STEEL] = ramp({0x1a0408, 0x5a0a16, 0xa81a2c, 0xff5060});
    p.ramp[M_GUARD] = ramp({0x08050c, 0x1a1226, 0x3a2650});
    p.ramp[M_GRIP] = ramp({0x050308, 0x0e0a16});
    // The black fill has to come before the steel line; in the other order it would overwrite the
    // dark red blade outline.
    p.line.fill(hex(0x000000));
    p.line[M_STEEL] = hex(0x2a0006);
    p.ramp[M_INK] = {hex(0x000000)};
    return p;
  }
  throw std::runtime_error("unknown outfit " + o);
}

namespace {
// Flooring instead of int truncation sends -0.5 to pixel -1, not 0, so effects that cross the left
// or top edge stay continuous.
void dot(Image &im, float x, float y, RGBA c) { im.set(int(std::floor(x)), int(std::floor(y)), c); }
// A small four-pointed glint: never a lone pixel.
void glint(Image &im, float x, float y, RGBA c) {
  int X = int(std::floor(x)), Y = int(std::floor(y));
  im.set(X, Y, hex(0xffffff)), im.set(X - 1, Y, c), im.set(X + 1, Y, c), im.set(X, Y - 1, c), im.set(X, Y + 1, c);
}
}  // namespace

void fxSpark(Image &im, float x, float y, int size, bool red) {
  RGBA core = hex(0xffffff), hot = red ? hex(0xffb0a0) : hex(0xfff6a0), mid = red ? hex(0xff3040) : hex(0x7ae6ff),
       edge = red ? hex(0x8a0a1e) : hex(0x2f62d0);
  // Jagged bolts out of a bright core, fixed shapes so every build is the same.
  const int bolts[][6][2] = {
      {{2, -1}, {3, -3}, {5, -3}, {6, -5}, {8, -6}, {9, -8}},
      {{2, 0}, {4, 1}, {5, 0}, {7, 1}, {9, 0}, {11, 1}},
      {{2, 1}, {3, 3}, {5, 3}, {6, 5}, {7, 7}, {9, 8}},
      {{0, -2}, {1, -4}, {0, -5}, {1, -7}, {0, -8}, {0, -9}},
      {{0, 2}, {-1, 4}, {0, 5}, {-1, 7}, {0, 8}, {0, 9}},
  };
  // Size 1 walks only the first four points of each bolt and shrinks them by 0.7; for example, the
  // point (5, -3) lands at (3.5, -2.1).
  int n = size >= 2 ? 6 : 4;
  for (auto &b : bolts) {
    float px = x, py = y;
    for (int i = 0; i < n; ++i) {
      float qx = x + b[i][0] * (size >= 2 ? 1.0f : 0.7f), qy = y + b[i][1] * (size >= 2 ? 1.0f : 0.7f);
      // Each segment runs from the previous point, truncated to int, to the next, so the bolt
      // stays one connected polyline.
      auto pts = linePoints(int(px), int(py), int(qx), int(qy));
      for (auto [a, c] : pts) {
        // The two segments nearest the core are hot and the rest mid; the edge pixel is added
        // below only where nothing is drawn yet, so it never covers the bolts.
        im.set(a, c, i < 2 ? hot : mid);
        if (im.at(a, c + 1).a == 0) im.set(a, c + 1, edge);
      }
      px = qx, py = qy;
    }
  }
  // The core is drawn last so it sits on top of where all five bolts start.
  fillEllipse(im, int(x), int(y), 2, 2, mid);
  fillEllipse(im, int(x), int(y), 1, 1, hot);
  im.set(int(x), int(y), core);
}

void fxOrb(Image &im, float x, float y, int r, bool red) {
  RGBA c0 = red ? hex(0x5a0a1e) : hex(0x2a1550), c1 = red ? hex(0xb01a30) : hex(0x7b43b6),
       c2 = red ? hex(0xff5a5a) : hex(0xb38edb), c3 = red ? hex(0xffc0b0) : hex(0xf2eefc);
  // Concentric fills go from the outside in, each painting over the last; the two inner fills
  // shift one pixel up-left to give a highlight. With hero.cpp's r = 3, the innermost radius
  // clamps to 0.
  fillEllipse(im, int(x), int(y), r + 1, r + 1, c0);
  fillEllipse(im, int(x), int(y), r, r, c1);
  fillEllipse(im, int(x) - 1, int(y) - 1, std::max(1, r - 2), std::max(1, r - 2), c2);
  fillEllipse(im, int(x) - 1, int(y) - 1, std::max(0, r - 4), std::max(0, r - 4), c3);
  RGBA gold = red ? hex(0xff8a50) : hex(0xffe070);
  glint(im, x + r + 3, y - 2, gold), glint(im, x - r - 3, y + 2, gold);
}

void fxBlast(Image &im, float x, float y, int rx, int ry, bool red) {
  RGBA c0 = red ? hex(0x5a0a1e) : hex(0x2a1550), c1 = red ? hex(0xb01a30) : hex(0x7b43b6),
       c2 = red ? hex(0xff5a5a) : hex(0xb38edb), c3 = red ? hex(0xffd0c0) : hex(0xf2eefc);
  fillEllipse(im, int(x), int(y), rx, ry, c0);
  fillEllipse(im, int(x) + 1, int(y), rx - 1, ry - 1, c1);
  fillEllipse(im, int(x) + 1, int(y) - 1, rx - 3, ry - 3, c2);
  fillEllipse(im, int(x), int(y) - 1, std::max(1, rx - 6), std::max(1, ry - 5), c3);
  fillEllipse(im, int(x) - 1, int(y) - 1, std::max(1, rx - 8), std::max(0, ry - 7), hex(0xffffff));
  // Rays and gold sparks ahead of the blast.
  RGBA gold = red ? hex(0xff8a50) : hex(0xffe070);
  // Three 3-pixel rays at y-3, y and y+3; the middle one (k = 0) starts and ends one pixel further
  // out than the other two.
  for (int k = -1; k <= 1; ++k) line(im, int(x) + rx + 1 - std::abs(k), int(y) + k * 3, int(x) + rx + 4 - std::abs(k), int(y) + k * 3, c2);
  glint(im, x + rx + 6, y - 6, gold), glint(im, x + rx + 5, y + 6, gold), glint(im, x + 2, y - ry - 3, gold);
}

void fxTrail(Image &im, float cx, float cy, float r, float a0, float a1, int thick, bool red, float squash) {
  RGBA tones[4] = {hex(0xffffff), red ? hex(0xff8a90) : hex(0xc8f0ff), red ? hex(0xd0203a) : hex(0x6ab8f0),
                   red ? hex(0x6a0a1e) : hex(0x3a6ad0)};
  const float kPi = 3.14159265f;
  // The step count grows with sweep times radius: an 80-degree arc at r = 20 gives 80·20·0.06 + 8
  // = 104 steps.
  int steps = int(std::fabs(a1 - a0) * r * 0.06f) + 8;
  for (int i = 0; i <= steps; ++i) {
    float t = float(i) / steps;  // 0 at the tail, 1 at the blade
    // Degrees become radians. sin drives x and cos drives y, which matches hero.cpp measuring tipA
    // with atan2(dx, dy).
    float a = (a0 + (a1 - a0) * t) * kPi / 180;
    float w = 0.5f + t * thick;  // tapers towards the tail
    // Samples go inward from radius r every half pixel, so the tail end (w = 0.5) gets only two
    // samples.
    for (float d = 0; d <= w; d += 0.5f) {
      float rr = r - d;
      // The outer rim is white, then the tones darken with depth into the band. The first quarter
      // of the sweep is pushed one tone darker so the tail fades out.
      int band = d < 0.8f ? 0 : (d < w * 0.45f ? 1 : (d < w * 0.8f ? 2 : 3));
      if (t < 0.25f) band = std::min(3, band + 1);
      // Squashed arcs keep the sweep inside the frame's height.
      dot(im, cx + std::sin(a) * rr, cy + std::cos(a) * rr * squash, tones[band]);
    }
  }
}

}  // namespace art
