/*
 * Implements the painting toolkit for the backdrops. Integer hashing feeds value noise and fractal
 * noise. Colour helpers mix towards warm or cool tints. Shape routines write into an Image through
 * its blend, set and ref accessors. Nothing here draws on time or global random state, so equal
 * arguments give equal pixels. A fixed 5 x 7 glyph table drives both the text drawing and its
 * width measurement with one shared advance. The JPEG pair wraps libjpeg's compress and decompress
 * cycles for 8-bit RGB, and the alpha channel is dropped on write.
 */
#include "paint.hpp"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "png_io.hpp"

namespace places {

// Each coordinate is multiplied by its own odd constant and summed with unsigned wraparound, which
// is well defined. An xor-shift/multiply round then mixes the high bits into the low ones.
uint32_t hash3(int x, int y, int s) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(s) * 1442695041u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// The top 24 bits are divided by 2^24, so the largest result is (2^24-1)/2^24, just under 1.
float h01(int x, int y, int s) { return float(hash3(x, y, s) >> 8) / 16777216.0f; }

float vnoise(float x, float y, int s) {
  // floor rather than truncation keeps negative coordinates correct: x = -0.5 gives xi = -1 and fx
  // = 0.5.
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  float fx = x - xi, fy = y - yi;
  // Smoothstep weights 3f^2 - 2f^3 flatten the slope at the lattice points. For example, fx = 0.5
  // stays 0.5, while fx = 0.25 becomes 0.15625.
  fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
  float a = h01(xi, yi, s), b = h01(xi + 1, yi, s), c = h01(xi, yi + 1, s), d = h01(xi + 1, yi + 1, s);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}
// Octave i uses seed s + 31i and a frequency 2.03 times the previous one, at half the weight.
// Dividing by the summed weights keeps the result in [0, 1). For example, three octaves weigh 0.5,
// 0.25 and 0.125 over a norm of 0.875.
float fbm(float x, float y, int s, int oct) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < oct; ++i) {
    sum += amp * vnoise(x, y, s + i * 31), norm += amp;
    x *= 2.03f, y *= 2.03f, amp *= 0.5f;
  }
  return sum / norm;
}

// |k| is capped at 256, and the source alpha is kept. For example, k = -30 moves about 30/256 of
// the way towards dark violet.
RGBA shade(RGBA c, int k) {
  if (k >= 0) return art::mix(c, RGBA(255, 244, 200, c.a), std::min(k, 256));
  return art::mix(c, RGBA(14, 8, 30, c.a), std::min(-k, 256));
}
// t is clamped to [0, 1] and rounded to a mix weight 0..256.
RGBA lerp(RGBA a, RGBA b, float t) { return art::mix(a, b, int(std::clamp(t, 0.0f, 1.0f) * 256 + 0.5f)); }
// A single stop returns early; without that, size() - 2 would wrap. With three stops and t = 0.75,
// t becomes 1.5, giving i = 1 and an even mix of stops 1 and 2. With t = 1, min keeps i = 1 and
// the fraction 1 gives the last stop.
RGBA ramp(const std::vector<RGBA> &st, float t) {
  if (st.size() == 1) return st[0];
  t = std::clamp(t, 0.0f, 1.0f) * float(st.size() - 1);
  size_t i = std::min(size_t(t), st.size() - 2);
  return lerp(st[i], st[i + 1], t - float(i));
}
// Each channel is clamped to 0..255 on its own, and alpha is unchanged.
RGBA add(RGBA c, int r, int g, int b) {
  auto cl = [](int v) { return uint8_t(std::clamp(v, 0, 255)); };
  return RGBA(cl(c.r + r), cl(c.g + g), cl(c.b + b), c.a);
}

void vgrad(Image &im, int x, int y, int w, int h, const std::vector<RGBA> &stops, int bands) {
  for (int j = 0; j < h; ++j) {
    // v places row j in 0..bands-1. For example, with h = 10, bands = 4 and j = 5, v = 5/9 * 3 =
    // 1.67, so b0 = 1 and f = 0.67, which selects band 2.
    float v = (h > 1 ? float(j) / float(h - 1) : 0.0f) * float(bands - 1);
    int b0 = int(v);
    float f = v - float(b0);
    for (int i = 0; i < w; ++i) {
      int b = b0;
      // The parity uses absolute x + y, so the checker stays in phase across separate calls that
      // meet.
      if (f > 0.42f && f < 0.58f && ((x + i + y + j) & 1)) b = b0 + 1;  // checker at the seam
      else if (f >= 0.58f) b = b0 + 1;
      // Each band maps to an evenly spaced point of the stop ramp, so with 4 bands band 2 samples
      // t = 2/3.
      im.set(x + i, y + j, ramp(stops, float(std::min(b, bands - 1)) / float(bands - 1)));
    }
  }
}

void rect(Image &im, int x, int y, int w, int h, RGBA c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) im.blend(i, j, c);
}
void frame(Image &im, int x, int y, int w, int h, RGBA c) {
  // Corner pixels are blended twice, once by a horizontal and once by a vertical line, so a
  // translucent colour comes out stronger there.
  hline(im, x, x + w - 1, y, c), hline(im, x, x + w - 1, y + h - 1, c);
  vline(im, x, y, y + h - 1, c), vline(im, x + w - 1, y, y + h - 1, c);
}
void hline(Image &im, int x0, int x1, int y, RGBA c) {
  for (int x = x0; x <= x1; ++x) im.blend(x, y, c);
}
void vline(Image &im, int x, int y0, int y1, RGBA c) {
  for (int y = y0; y <= y1; ++y) im.blend(x, y, c);
}
void disc(Image &im, int cx, int cy, int r, RGBA c) {
  // The r*r + r/2 limit rounds the outline. With r = 2 the limit is 5, which includes (1, 2) but
  // not (2, 2). With r = 0 a single pixel is drawn.
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r + r / 2) im.blend(cx + x, cy + y, c);
}
void ring(Image &im, int cx, int cy, int r0, int r1, RGBA c) {
  for (int y = -r1; y <= r1; ++y)
    for (int x = -r1; x <= r1; ++x) {
      int d = x * x + y * y;
      // Uses the same rounded limits as disc: a pixel is outside disc r0 and inside disc r1.
      if (d <= r1 * r1 + r1 / 2 && d > r0 * r0 + r0 / 2) im.blend(cx + x, cy + y, c);
    }
}
void poly(Image &im, const std::vector<std::pair<float, float>> &pts, RGBA c) { art::fillPolygon(im, pts, c); }

void glow(Image &im, int cx, int cy, int r, RGBA c, float s) {
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x) {
      // Only pixels inside the image are touched, so the glow may hang over an edge.
      if (!im.in(x, y)) continue;
      float d = std::sqrt(float((x - cx) * (x - cx) + (y - cy) * (y - cy))) / float(r);
      if (d >= 1) continue;
      // Flat steps of light, a 2 x 2 checker only where two steps meet.
      float v = s * (1 - d) * (1 - d) * 5;
      int b = int(v);
      float f = v - float(b);
      if (f >= 0.5f) ++b;
      float k = float(b) / 5;
      RGBA &p = im.ref(x, y);
      p = add(p, int(c.r * k), int(c.g * k), int(c.b * k));
    }
}

void cone(Image &im, int cx, int y0, int y1, int half0, int half1, RGBA light) {
  for (int y = y0; y < y1; ++y) {
    // max(1, ...) keeps the division defined when y1 equals y0. The half-width grows linearly and
    // is truncated per row.
    float t = float(y - y0) / float(std::max(1, y1 - y0));
    int half = int(half0 + (half1 - half0) * t);
    for (int x = cx - half; x <= cx + half; ++x) {
      if (!im.in(x, y)) continue;
      bool edge = x == cx - half || x == cx + half;
      if (edge && ((x + y) & 1)) continue;  // a broken edge instead of a hard line
      RGBA &p = im.ref(x, y);
      // Only light's r, g and b are added; its alpha is not used.
      p = add(p, light.r, light.g, light.b);
    }
  }
}

namespace {
// Glyph width is the length of the first row string, and the other rows are assumed to match it.
struct G5 {
  char c;
  const char *rows[7];
};
// 5 x 7 sign letters.
const G5 kFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'J', {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'!', {"#", "#", "#", "#", "#", ".", "#"}},
    {'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
    {'.', {".", ".", ".", ".", ".", ".", "#"}},
    {'-', {"....", "....", "....", "####", "....", "....", "...."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'?', {".###.", "#...#", "....#", "..##.", "..#..", ".....", "..#.."}},
    {' ', {"...", "...", "...", "...", "...", "...", "..."}},
};
// Linear search. Characters not in the table, lowercase letters included, give nullptr, and text
// and textWidth skip them.
const G5 *glyph(char c) {
  for (const G5 &g : kFont)
    if (g.c == c) return &g;
  return nullptr;
}
}  // namespace

int textWidth(const std::string &s, int scale) {
  int w = 0;
  for (char c : s)
    if (const G5 *g = glyph(c)) w += (int(std::string(g->rows[0]).size()) + 1) * scale;
  return w > 0 ? w - scale : 0;
}
void text(Image &im, int x, int y, const std::string &s, RGBA c, int scale) {
  for (char ch : s) {
    const G5 *g = glyph(ch);
    if (!g) continue;
    int gw = int(std::string(g->rows[0]).size());
    for (int r = 0; r < 7; ++r)
      for (int b = 0; b < gw; ++b)
        if (g->rows[r][b] == '#') rect(im, x + b * scale, y + r * scale, scale, scale, c);
    // The same advance as textWidth, so centring by measured width lines up with what is drawn.
    x += (gw + 1) * scale;
  }
}

void writeJpeg(const std::string &path, const Image &im, int quality) {
  art::makeParents(path);
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // With jpeg_std_error, a libjpeg error ends the process through its default error_exit instead
  // of throwing.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = JDIMENSION(im.w()), c.image_height = JDIMENSION(im.h());
  // in_color_space must be set before jpeg_set_defaults, which reads it to choose the defaults.
  c.input_components = 3, c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  // This must come after jpeg_set_defaults, which sets 2 x 2 luma sampling. Forcing 1 x 1 on all
  // three components gives 4:4:4.
  for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = 1, c.comp_info[i].v_samp_factor = 1;
  // Optimised Huffman tables shrink the file and keep a baseline (SOF0) frame.
  c.optimize_coding = TRUE;
  c.write_JFIF_header = TRUE;
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(size_t(im.w()) * 3);
  while (c.next_scanline < c.image_height) {
    int y = int(c.next_scanline);
    for (int x = 0; x < im.w(); ++x) {
      RGBA p = im.at(x, y);
      // One packed RGB row per scanline; alpha is dropped.
      row[size_t(x) * 3] = p.r, row[size_t(x) * 3 + 1] = p.g, row[size_t(x) * 3 + 2] = p.b;
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

Image readJpeg(const std::string &path) {
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot read " + path);
  jpeg_decompress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_decompress(&c);
  jpeg_stdio_src(&c, f);
  jpeg_read_header(&c, TRUE);
  // Requesting RGB output makes greyscale files decode to three channels too, so the row layout
  // below holds.
  c.out_color_space = JCS_RGB;
  jpeg_start_decompress(&c);
  Image im(int(c.output_width), int(c.output_height));
  std::vector<JSAMPLE> row(size_t(c.output_width) * 3);
  while (c.output_scanline < c.output_height) {
    int y = int(c.output_scanline);
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&c, &r, 1);
    for (int x = 0; x < im.w(); ++x) im.ref(x, y) = RGBA(row[size_t(x) * 3], row[size_t(x) * 3 + 1], row[size_t(x) * 3 + 2]);
  }
  jpeg_finish_decompress(&c);
  jpeg_destroy_decompress(&c);
  std::fclose(f);
  return im;
}

}  // namespace places
