#include <algorithm>

#include "places.hpp"

namespace places {

void paintFloor(Image &im, int y0, int yFront, RGBA back, RGBA front, RGBA line, int seed) {
  for (int y = y0; y < im.h(); ++y) {
    float t = float(y - y0) / float(std::max(1, yFront - y0));
    int band = std::min(5, int(t * 5));
    RGBA c = lerp(back, front, float(band) / 5.0f);
    for (int x = 0; x < im.w(); ++x) {
      RGBA p = c;
      // Sparse scuffs so the floor is not a flat plane.
      if (h01(x, y, seed) > 0.985f) p = shade(p, -30);
      im.set(x, y, p);
    }
  }
  hline(im, 0, im.w() - 1, y0, line);
  for (int x = 0; x < im.w(); ++x)
    if (yFront < im.h()) im.set(x, yFront, shade(front, 60));
}

void rainStreaks(Image &im, int x, int y, int w, int h, RGBA c, int seed, int every) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Slanted streaks: a streak starts on one cell and runs three cells down-left.
      int sx = x + i + (y + j) / 2, sy = (y + j) / 3;
      if (hash3(sx, sy, seed) % uint32_t(every) == 0) im.blend(x + i, y + j, c);
    }
}

}  // namespace places
