/*
 * Records a painted figure as per-pixel material, tone, depth group and a fixed flag on grids
 * whose origin is offset by an anchor, so callers draw in anchor coordinates. The shape painters
 * capsule, ball and poly work out a surface direction for each pixel and shade it by a top-left
 * light; dot and tint place fixed hand-picked pixels, and erase clears them. Later writes
 * overwrite earlier ones, so call order is painting order. render turns the grids into colours
 * through a list of material ramps, and cutFrame, boxFrame and chunky crop or scale the results
 * into frames.
 */
#include "sculpt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

namespace {
constexpr float kLx = -0.55f, kLy = -0.62f, kLz = 0.56f;

// Dot product of the unit normal with the light, bucketed into tones 0..3. For example, a normal
// facing the viewer (0,0,1) gives 0.56, which is tone 2.
int toneOf(float nx, float ny, float nz) {
  float i = nx * kLx + ny * kLy + nz * kLz;
  if (i >= 0.80f) return 3;
  if (i >= 0.34f) return 2;
  if (i >= -0.22f) return 1;
  return 0;
}
}  // namespace

Ramp rampOf(std::initializer_list<uint32_t> tones, uint32_t line) {
  Ramp r;
  for (uint32_t t : tones) r.c.push_back(hex(t));
  r.line = hex(line);
  return r;
}

Sculpt::Sculpt(int w, int h, int ax, int ay)
    : w_(w), h_(h), ax_(ax), ay_(ay), mat_(w, h), tone_(w, h), group_(w, h), fixed_(w, h) {}

// Tone is clamped to 0..7, so shifts below zero land on 0. A negative group keeps the group
// already stored there, which tint relies on.
void Sculpt::put(int x, int y, int m, int t, int g, bool fix) {
  x += ax_, y += ay_;
  if (!mat_.in(x, y)) return;
  mat_.ref(x, y) = uint8_t(m), tone_.ref(x, y) = uint8_t(std::clamp(t, 0, 7));
  if (g >= 0) group_.ref(x, y) = uint8_t(g);
  fixed_.ref(x, y) = fix;
}

int Sculpt::matAt(int x, int y) const { return mat_.at(x + ax_, y + ay_); }
int Sculpt::toneAt(int x, int y) const { return tone_.at(x + ax_, y + ay_); }

// The radius runs from ra at a to rb at b. The scan box uses the larger radius plus one pixel. A
// pixel on the axis has k = 0 and faces the viewer; one on the rim has k = 1 and faces sideways.
void Sculpt::capsule(V2f a, V2f b, float ra, float rb, int mat, int group, int shift) {
  float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  float r = std::max(ra, rb);
  int x0 = int(std::floor(std::min(a.x, b.x) - r - 1)), x1 = int(std::ceil(std::max(a.x, b.x) + r + 1));
  int y0 = int(std::floor(std::min(a.y, b.y) - r - 1)), y1 = int(std::ceil(std::max(a.y, b.y) + r + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      // A zero-length segment keeps t at 0 and paints a disc of radius ra.
      float t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.f, 1.f) : 0.f;
      float cx = a.x + dx * t, cy = a.y + dy * t, rr = ra + (rb - ra) * t;
      float ox = px - cx, oy = py - cy, d2 = ox * ox + oy * oy;
      if (d2 > rr * rr) continue;
      float k = std::sqrt(d2) / rr;
      float nx = d2 > 0 ? ox / std::sqrt(d2) : 0, ny = d2 > 0 ? oy / std::sqrt(d2) : 0;
      put(x, y, mat, toneOf(nx * k, ny * k, std::sqrt(std::max(0.f, 1 - k * k))) - shift, group, false);
    }
}

// Elliptical disc whose normal comes from the coordinates scaled by rx and ry.
void Sculpt::ball(V2f c, float rx, float ry, int mat, int group, int shift) {
  for (int y = int(std::floor(c.y - ry - 1)); y <= int(std::ceil(c.y + ry + 1)); ++y)
    for (int x = int(std::floor(c.x - rx - 1)); x <= int(std::ceil(c.x + rx + 1)); ++x) {
      float nx = (x + 0.5f - c.x) / rx, ny = (y + 0.5f - c.y) / ry, k2 = nx * nx + ny * ny;
      if (k2 > 1) continue;
      put(x, y, mat, toneOf(nx, ny, std::sqrt(std::max(0.f, 1 - k2))) - shift, group, false);
    }
}

// Fills the polygon into a scratch image in canvas coordinates. The normal points away from
// neighbours at distance 1 and 2 that are outside the shape.
void Sculpt::poly(const std::vector<V2f> &pts, int mat, int group, int shift) {
  Image m(w_, h_);
  std::vector<std::pair<float, float>> p;
  for (V2f v : pts) p.push_back({v.x + ax_, v.y + ay_});
  fillPolygon(m, p, hex(0xffffff));
  auto in = [&](int x, int y) { return m.at(x, y).a > 0; };
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (!in(x, y)) continue;
      // Outward direction from the missing neighbours at two distances.
      float nx = 0, ny = 0;
      for (int d = 1; d <= 2; ++d) {
        float wgt = d == 1 ? 1.0f : 0.5f;
        nx += wgt * (float(!in(x + d, y)) - float(!in(x - d, y)));
        ny += wgt * (float(!in(x, y + d)) - float(!in(x, y - d)));
      }
      float l = std::sqrt(nx * nx + ny * ny);
      // k is capped at 0.85 so edges never turn fully sideways. For a left edge with both left
      // neighbours outside, nx = -1.5 and l = 1.5, giving nx = -0.85 and nz ≈ 0.53. That lights to
      // about 0.76, which is tone 2.
      float k = std::min(1.0f, l / 1.5f) * 0.85f;
      if (l > 0) nx = nx / l * k, ny = ny / l * k;
      put(x - ax_, y - ay_, mat, toneOf(nx, ny, std::sqrt(std::max(0.f, 1 - k * k))) - shift, group, false);
    }
}

// Fixed pixels are skipped by render's edging and clean-up, so their tone stays as given.
void Sculpt::dot(int x, int y, int mat, int tone, int group) { put(x, y, mat, tone, group, true); }

// Touches only pixels already painted, and keeps their group.
void Sculpt::tint(int x, int y, int mat, int tone) {
  if (painted(x, y)) put(x, y, mat, tone, -1, true);
}

void Sculpt::erase(int x, int y) {
  x += ax_, y += ay_;
  if (mat_.in(x, y)) mat_.ref(x, y) = 0, fixed_.ref(x, y) = 0, group_.ref(x, y) = 0;
}

Image Sculpt::render(const std::vector<Ramp> &pal, bool outer) const {
  const int d4[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
  Grid<uint8_t> tone = tone_;
  // Nearer parts are edged with their own darkest tone where they cross farther ones.
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (!mat_.at(x, y) || fixed_.at(x, y)) continue;
      int g = group_.at(x, y);
      for (auto &o : d4) {
        int nx = x + o[0], ny = y + o[1];
        if (!mat_.at(nx, ny)) continue;
        int ng = group_.at(nx, ny);
        // A higher group is nearer, so any painted 4-neighbour from a lower group darkens this
        // pixel to tone 0.
        if (ng < g) tone.ref(x, y) = 0;
      }
    }
  // Clean-up: a tone none of its same-material neighbours shares takes the commonest one.
  for (int pass = 0; pass < 2; ++pass) {
    // Each pass writes into a copy, so changes made in the same pass never affect one another.
    Grid<uint8_t> c = tone;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        int m = mat_.at(x, y);
        if (!m || fixed_.at(x, y)) continue;
        int t = tone.at(x, y), count[8] = {}, same = 0, total = 0;
        for (auto &o : d4) {
          if (mat_.at(x + o[0], y + o[1]) != m || fixed_.at(x + o[0], y + o[1])) continue;
          int nt = tone.at(x + o[0], y + o[1]);
          ++count[nt], ++total;
          same += nt == t;
        }
        // At least two same-material, non-fixed neighbours must be counted. max_element returns
        // the first maximum, so ties go to the lower tone. For example, tone 2 with neighbours 1,
        // 1, 3 becomes 1.
        if (total >= 2 && same == 0) c.ref(x, y) = uint8_t(std::max_element(count, count + 8) - count);
      }
    tone = c;
  }
  Image img(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      int m = mat_.at(x, y);
      if (!m) continue;
      const auto &r = pal.at(size_t(m)).c;
      // A tone past the end of the ramp takes its last colour.
      img.set(x, y, r[std::min<size_t>(tone.at(x, y), r.size() - 1)]);
    }
  if (outer) {
    // Outline pixels are tested against the copy, so they never seed more outline. The first
    // painted neighbour, checked up, left, right, down, chooses the line colour.
    Image body = img;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        if (body.at(x, y).a) continue;
        for (auto &o : d4) {
          int m = mat_.at(x + o[0], y + o[1]);
          if (m) {
            img.set(x, y, pal.at(size_t(m)).line);
            break;
          }
        }
      }
  }
  removeOrphans(img);
  return img;
}

void limbPoints(V2f root, float a1, float a2, float l1, float l2, V2f &mid, V2f &end) {
  const float k = 3.14159265f / 180;
  // 0 degrees points down and 90 points to +x. For example, a1 = 90 with l1 = 5 puts mid 5 pixels
  // right of root.
  mid = {root.x + std::sin(a1 * k) * l1, root.y + std::cos(a1 * k) * l1};
  end = {mid.x + std::sin((a1 + a2) * k) * l2, mid.y + std::cos((a1 + a2) * k) * l2};
}

Frame cutFrame(const std::string &name, const Image &img, int ax, int ay, int scale, int page) {
  int x0, y0, x1, y1;
  // An empty image falls back to a 1 x 1 crop at the corner.
  if (!img.bounds(x0, y0, x1, y1)) x0 = y0 = 0, x1 = y1 = 0;
  Frame f;
  f.name = name;
  f.img = img.crop(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  f.scale = scale;
  // The offset is the crop corner minus the anchor, in output pixels after scaling.
  f.ox = (x0 - ax) * scale, f.oy = (y0 - ay) * scale;
  f.page = page;
  return f;
}

Frame boxFrame(const std::string &name, const Image &img, int ax, int ay, int scale, int page, int x0, int y0, int w,
               int h) {
  Frame f;
  f.name = name;
  int bx0, by0, bx1, by1;
  // Content outside the box is reported on stderr but still cropped away.
  if (img.bounds(bx0, by0, bx1, by1) &&
      (bx0 < x0 + ax || by0 < y0 + ay || bx1 >= x0 + ax + w || by1 >= y0 + ay + h))
    std::fprintf(stderr, "voq_art_atlas: %s is cut by its box (%d,%d)-(%d,%d)\n", name.c_str(), bx0 - ax, by0 - ay,
                 bx1 - ax, by1 - ay);
  f.img = img.crop(x0 + ax, y0 + ay, w, h);
  f.scale = scale;
  f.ox = x0 * scale, f.oy = y0 * scale;
  f.page = page;
  return f;
}

Image chunky(const Image &art, int g, int w, int h, int padX, int padY) {
  Image big = art.scaled(g);
  // The crop window is in scaled pixels, so the padding is measured after enlargement.
  return big.crop(padX, padY, w, h);
}

}  // namespace art
