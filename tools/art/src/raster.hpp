// Small raster toolkit for the art generator: RGBA canvas, colours, shapes,
// outlines and clean-up. Everything is integer or fixed-order so output is
// byte-identical from run to run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct RGBA {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr RGBA() = default;
  constexpr RGBA(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const RGBA &) const = default;
  uint32_t rgb() const { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }
};

// 0xRRGGBB, opaque.
constexpr RGBA hex(uint32_t v) { return RGBA(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255); }
constexpr RGBA kClear{};

RGBA mix(RGBA a, RGBA b, int t256);  // t256 = 0..256 towards b

class Image {
 public:
  Image() = default;
  Image(int w, int h, RGBA fill = kClear) : w_(w), h_(h), px_(size_t(w) * h, fill) {}
  int w() const { return w_; }
  int h() const { return h_; }
  bool in(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  RGBA at(int x, int y) const { return in(x, y) ? px_[size_t(y) * w_ + x] : kClear; }
  RGBA &ref(int x, int y) { return px_[size_t(y) * w_ + x]; }
  void set(int x, int y, RGBA c) {
    if (in(x, y)) px_[size_t(y) * w_ + x] = c;
  }
  void blend(int x, int y, RGBA c);  // source-over
  const std::vector<RGBA> &pixels() const { return px_; }
  std::vector<RGBA> &pixels() { return px_; }

  void fillRect(int x, int y, int w, int h, RGBA c);
  void blit(const Image &src, int dx, int dy, bool over = true);
  Image crop(int x, int y, int w, int h) const;
  Image scaled(int k) const;  // nearest neighbour, integer factor
  Image flippedX() const;
  // Bounding box of pixels with alpha > 0; returns false when empty.
  bool bounds(int &x0, int &y0, int &x1, int &y1) const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<RGBA> px_;
};

// Plain integer grid (materials, part ids, mask classes).
template <typename T>
struct Grid {
  int w = 0, h = 0;
  std::vector<T> v;
  Grid() = default;
  Grid(int w_, int h_, T fill = T{}) : w(w_), h(h_), v(size_t(w_) * h_, fill) {}
  bool in(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  T at(int x, int y, T out = T{}) const { return in(x, y) ? v[size_t(y) * w + x] : out; }
  T &ref(int x, int y) { return v[size_t(y) * w + x]; }
  void set(int x, int y, T c) {
    if (in(x, y)) v[size_t(y) * w + x] = c;
  }
};

// Shapes on a canvas.
void line(Image &im, int x0, int y0, int x1, int y1, RGBA c);
void fillEllipse(Image &im, int cx, int cy, int rx, int ry, RGBA c);
void fillPolygon(Image &im, const std::vector<std::pair<float, float>> &pts, RGBA c);
// Bresenham points from (x0,y0) to (x1,y1), both ends included.
std::vector<std::pair<int, int>> linePoints(int x0, int y0, int x1, int y1);

// One pixel of `c` around every opaque pixel (4-neighbourhood), outside the figure.
void outline(Image &im, RGBA c);
// Removes orphan pixels: an opaque pixel none of whose 4 neighbours is opaque.
int removeOrphans(Image &im);

// 2 x 2 ordered dither threshold (0..3) for art grid position.
inline int bayer2(int x, int y) { return ((y & 1) << 1 | (x & 1)) ^ ((y & 1) ? 1 : 0); }

// Tiny 3 x 5 label font for contact sheets (upper case, digits, _ - . :).
void drawLabel(Image &im, int x, int y, const std::string &text, RGBA c, int scale = 1);
int labelWidth(const std::string &text, int scale = 1);

}  // namespace art
