// Painting helpers for the backdrops: deterministic noise, hue-shifted shading,
// banded gradients with a sparse 2 x 2 dither, a pixel font for signs, and the
// art canvas that is enlarged without smoothing.
#pragma once
#include <string>
#include <vector>

#include "raster.hpp"

namespace places {

using art::hex;
using art::Image;
using art::RGBA;

uint32_t hash3(int x, int y, int s);
float h01(int x, int y, int s);                    // [0, 1)
float vnoise(float x, float y, int s);             // smooth value noise in [0, 1)
float fbm(float x, float y, int s, int octaves);  // [0, 1)

// Lighter towards warm yellow (k > 0) or darker towards cool violet (k < 0), k in -256..256.
RGBA shade(RGBA c, int k);
RGBA lerp(RGBA a, RGBA b, float t);
RGBA ramp(const std::vector<RGBA> &stops, float t);  // t in [0, 1] across the stops
RGBA add(RGBA c, int r, int g, int b);

// Vertical gradient in flat bands; a 2 x 2 checker only where two bands meet.
void vgrad(Image &im, int x, int y, int w, int h, const std::vector<RGBA> &stops, int bands);

void rect(Image &im, int x, int y, int w, int h, RGBA c);
void frame(Image &im, int x, int y, int w, int h, RGBA c);  // 1-px border
void hline(Image &im, int x0, int x1, int y, RGBA c);
void vline(Image &im, int x, int y0, int y1, RGBA c);
void disc(Image &im, int cx, int cy, int r, RGBA c);
void ring(Image &im, int cx, int cy, int r0, int r1, RGBA c);
void poly(Image &im, const std::vector<std::pair<float, float>> &pts, RGBA c);
// Glow: adds light (colour scaled by a falloff) inside radius r.
void glow(Image &im, int cx, int cy, int r, RGBA c, float strength);
// A flat cone of lamp light from (cx, y0) widening from half0 to half1 at y1.
void cone(Image &im, int cx, int y0, int y1, int half0, int half1, RGBA light);

// Sign lettering: 5 x 7 capitals, digits and a few marks, `scale` art pixels per dot.
void text(Image &im, int x, int y, const std::string &s, RGBA c, int scale = 1);
int textWidth(const std::string &s, int scale = 1);

// Art canvas for a backdrop of W x H screen pixels on a g-pixel grid.
struct Art {
  int g;
  Image im;
  Art(int W, int H, int grid) : g(grid), im(W / grid, H / grid, hex(0)) {}
  int ax(int screen) const { return screen / g; }  // screen to art coordinate
  Image enlarge() const { return im.scaled(g); }
};

// Baseline JPEG, 4:4:4 so the art pixels keep hard edges.
void writeJpeg(const std::string &path, const Image &im, int quality);
Image readJpeg(const std::string &path);

}  // namespace places
