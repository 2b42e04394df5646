/*
 * Pixel operations and simple drawing on RGBA images: straight-alpha blending, copying, cropping,
 * nearest-neighbour scaling, mirroring, finding the opaque bounding box, lines, filled ellipses
 * and polygons, one-pixel outlines, removal of lone pixels, and a 3 x 5 bitmap font for labels.
 * The drawing functions write through Image::set or blend, so they share the image's own bounds
 * handling.
 */
#include "raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace art {

RGBA mix(RGBA a, RGBA b, int t) {
  // t is the weight of b out of 256, and the +128 rounds to nearest: with a.r = 0, b.r = 255 and t
  // = 128, (0 + 32640 + 128) >> 8 gives 128.
  auto m = [t](int x, int y) { return uint8_t((x * (256 - t) + y * t + 128) >> 8); };
  return RGBA(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a));
}

void Image::blend(int x, int y, RGBA c) {
  if (!in(x, y) || c.a == 0) return;
  RGBA &d = ref(x, y);
  // An opaque source or an empty destination is a plain replace, which also keeps the clear-pixel
  // colour from leaking into the result.
  if (c.a == 255 || d.a == 0) {
    d = c;
    return;
  }
  // Source-over in straight alpha: with sa = 128 over d.a = 255, da = 255 * 127 / 255 = 127 and oa
  // = 255, so each channel is (s * 128 + d * 127 + 127) / 255.
  int sa = c.a, da = d.a * (255 - sa) / 255, oa = sa + da;
  auto ch = [&](int s, int dd) { return uint8_t((s * sa + dd * da + oa / 2) / oa); };
  d = RGBA(ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), uint8_t(oa));
}

void Image::fillRect(int x, int y, int w, int h, RGBA c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Image::blit(const Image &src, int dx, int dy, bool over) {
  for (int y = 0; y < src.h(); ++y)
    for (int x = 0; x < src.w(); ++x) {
      RGBA c = src.at(x, y);
      // over = true composites, while false copies every source pixel as it is, clear ones
      // included, so it erases what was underneath.
      if (over)
        blend(dx + x, dy + y, c);
      else
        set(dx + x, dy + y, c);
    }
}

Image Image::crop(int x, int y, int w, int h) const {
  Image out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.set(i, j, at(x + i, y + j));
  return out;
}

// Each source pixel becomes a k x k block; k must be positive.
Image Image::scaled(int k) const {
  Image out(w_ * k, h_ * k);
  for (int y = 0; y < out.h(); ++y)
    for (int x = 0; x < out.w(); ++x) out.ref(x, y) = at(x / k, y / k);
  return out;
}

Image Image::flippedX() const {
  Image out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.ref(x, y) = at(w_ - 1 - x, y);
  return out;
}

// Gives the inclusive box of pixels with nonzero alpha; an all-clear image returns false and
// leaves x0 = w, x1 = -1.
bool Image::bounds(int &x0, int &y0, int &x1, int &y1) const {
  x0 = w_, y0 = h_, x1 = -1, y1 = -1;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (at(x, y).a) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  return x1 >= 0;
}

// Integer line walk that keeps both end points: (0,0) to (3,1) yields (0,0), (1,0), (2,1), (3,1).
std::vector<std::pair<int, int>> linePoints(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> pts;
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    pts.push_back({x0, y0});
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
  return pts;
}

void line(Image &im, int x0, int y0, int x1, int y1, RGBA c) {
  for (auto [x, y] : linePoints(x0, y0, x1, y1)) im.set(x, y, c);
}

void fillEllipse(Image &im, int cx, int cy, int rx, int ry, RGBA c) {
  for (int y = -ry; y <= ry; ++y)
    for (int x = -rx; x <= rx; ++x) {
      // Pixel centres inside the ellipse (integer test, with a half-pixel bias).
      long lhs = long(4 * x * x) * ry * ry + long(4 * y * y) * rx * rx;
      // Equivalent to x²/rx² + y²/ry² <= 1 + (1/rx² + 1/ry²)/4, which fattens the edges slightly;
      // rx = ry = 0 still sets the centre pixel.
      long rhs = long(4 * rx * rx) * ry * ry + long(rx) * rx + long(ry) * ry;
      if (lhs <= rhs) im.set(cx + x, cy + y, c);
    }
}

// Even-odd scanline fill sampled at pixel centres; fewer than three points draws nothing.
void fillPolygon(Image &im, const std::vector<std::pair<float, float>> &pts, RGBA c) {
  if (pts.size() < 3) return;
  float ymin = 1e9f, ymax = -1e9f;
  for (auto &p : pts) ymin = std::min(ymin, p.second), ymax = std::max(ymax, p.second);
  for (int y = int(std::floor(ymin)); y <= int(std::ceil(ymax)); ++y) {
    float sy = y + 0.5f;
    std::vector<float> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      auto a = pts[i], b = pts[(i + 1) % pts.size()];
      // Half-open crossing test, so a vertex lying exactly on the scan line is counted once and
      // horizontal edges are skipped.
      if ((a.second <= sy) != (b.second <= sy)) xs.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = int(std::ceil(xs[i] - 0.5f)); x <= int(std::floor(xs[i + 1] - 0.5f)); ++x) im.set(x, y, c);
  }
}

void outline(Image &im, RGBA c) {
  // Tests run against the unchanged copy, so freshly drawn outline pixels never grow the outline
  // further.
  Image src = im;
  for (int y = 0; y < im.h(); ++y)
    for (int x = 0; x < im.w(); ++x) {
      if (src.at(x, y).a) continue;
      if (src.at(x - 1, y).a || src.at(x + 1, y).a || src.at(x, y - 1).a || src.at(x, y + 1).a) im.set(x, y, c);
    }
}

// Clears opaque pixels with no opaque 4-neighbour in the original image and returns how many were
// cleared.
int removeOrphans(Image &im) {
  Image src = im;
  int n = 0;
  for (int y = 0; y < im.h(); ++y)
    for (int x = 0; x < im.w(); ++x) {
      if (!src.at(x, y).a) continue;
      if (src.at(x - 1, y).a || src.at(x + 1, y).a || src.at(x, y - 1).a || src.at(x, y + 1).a) continue;
      im.set(x, y, kClear), ++n;
    }
  return n;
}

namespace {
// 3 x 5 glyphs, rows top to bottom, 3 bits each (4 = left column).
struct Glyph {
  char c;
  uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'_', {0, 0, 0, 0, 7}}, {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {':', {0, 2, 0, 2, 0}},
    {'/', {1, 1, 2, 4, 4}}, {'x', {0, 5, 2, 5, 0}}, {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}},
};
}  // namespace

// Each glyph takes 3 columns plus a 1-column gap, so the width includes the gap after the last
// character.
int labelWidth(const std::string &text, int scale) { return int(text.size()) * 4 * scale; }

void drawLabel(Image &im, int x, int y, const std::string &text, RGBA c, int scale) {
  for (char ch : text) {
    // Lower case maps to the capitals except 'x', which has its own glyph; a character with no
    // glyph leaves a blank advance.
    char u = (ch >= 'a' && ch <= 'z' && ch != 'x') ? char(ch - 32) : ch;
    for (const Glyph &g : kGlyphs)
      if (g.c == u)
        for (int r = 0; r < 5; ++r)
          for (int b = 0; b < 3; ++b)
            if (g.rows[r] & (4 >> b)) im.fillRect(x + b * scale, y + r * scale, scale, scale, c);
    x += 4 * scale;
  }
}

}  // namespace art
