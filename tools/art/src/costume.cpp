/*
 * Recolours the green outfit's garment pixels into other colour choices and lays the results out
 * on a review sheet. recolour walks a frame's garment mask, matches each covered pixel to the
 * nearest art colour in that garment's step table, and swaps in the same step of the chosen ramp,
 * darkened to keep the pixel's shading. writeCostumeSheet calls recolour once per chosen pose and
 * colour row, then writes the sheet as a PNG.
 */
#include "costume.hpp"

#include <cmath>

#include "png_io.hpp"

namespace art {

// Slot 0 is empty so a garment mask value (1 shirt, 2 pants, 3 shoes) indexes the table directly;
// g must lie in 0..3.
const std::vector<StepColour> &stepTable(int g) {
  static const std::vector<StepColour> t[4] = {
      {},
      {{0x232323, 1}, {0x232222, 1}, {0x274c34, 1}, {0x313131, 2}, {0x313031, 2}, {0x3e775c, 2}, {0x4a8d63, 3}, {0x4d9266, 3}},
      {{0x1e1e1e, 2}, {0x202020, 2}, {0x303030, 2}},
      {{0x474747, 0}, {0x6d6d6d, 0}, {0xa8a8a8, 1}, {0xa9a9a9, 1}, {0xaaaaaa, 1}, {0xbfbfbf, 2}, {0xbebebe, 2},
       {0xcecece, 2}, {0xd3d3d3, 2}, {0xdddddd, 3}, {0xe0e0e0, 3}},
  };
  return t[g];
}

// Slot 0 holds a default ramp and is never read by recolour, since choice 0 skips the pixel; c
// must lie in 0..12.
const std::array<RGBA, 4> &costumeRamp(int c) {
  static const std::array<RGBA, 4> r[13] = {
      {},
      {hex(0x0b090f), hex(0x16131c), hex(0x26212e), hex(0x3c3548)},
      {hex(0x5e5a70), hex(0x9a96ad), hex(0xd8d5e4), hex(0xffffff)},
      {hex(0x1f1d25), hex(0x3a3744), hex(0x6a6679), hex(0xa29eb3)},
      {hex(0x330810), hex(0x66111d), hex(0xb42234), hex(0xf0505f)},
      {hex(0x4d1440), hex(0x8f3474), hex(0xdc6db8), hex(0xffb0e0)},
      {hex(0x1e0f33), hex(0x3d2266), hex(0x6e45b8), hex(0xa988f0)},
      {hex(0x0a1840), hex(0x173380), hex(0x2f62d0), hex(0x79aaff)},
      {hex(0x062e36), hex(0x0f5f6c), hex(0x20a8bc), hex(0x7ae6f2)},
      {hex(0x08301a), hex(0x145c30), hex(0x2a9e52), hex(0x73dc8e)},
      {hex(0x3d2e06), hex(0x7d6210), hex(0xd8b828), hex(0xfff07a)},
      {hex(0x3d1606), hex(0x7d3010), hex(0xd8641e), hex(0xffad66)},
      {hex(0x1f1109), hex(0x3d2414), hex(0x6b4426), hex(0xa07048)},
  };
  return r[c];
}

namespace {
double lum(int r, int g, int b) { return 0.299 * r + 0.587 * g + 0.114 * b; }
}  // namespace

Image recolour(const Frame &f, int shirt, int pants, int shoes) {
  Image out = f.img;
  // Indexed by the mask value; slot 0 stays 0 so pixels outside any garment are skipped as well.
  const int choice[4] = {0, shirt, pants, shoes};
  for (int y = 0; y < out.h(); ++y)
    for (int x = 0; x < out.w(); ++x) {
      int k = f.garments.at(x, y);
      RGBA c = out.at(x, y);
      if (!k || !choice[k] || c.a == 0) continue;
      const StepColour *best = nullptr;
      long bd = 0;
      for (const StepColour &s : stepTable(k)) {
        long dr = long(c.r) - long(s.rgb >> 16), dg = long(c.g) - long((s.rgb >> 8) & 255), db = long(c.b) - long(s.rgb & 255);
        long d = dr * dr + dg * dg + db * db;
        // Strict < keeps the first of equally near step colours.
        if (!best || d < bd) best = &s, bd = d;
      }
      // The floor of 1 avoids dividing by zero for a black step colour; the clamp means shading
      // can only darken the ramp colour.
      double l = std::max(1.0, lum(int(best->rgb >> 16), int((best->rgb >> 8) & 255), int(best->rgb & 255)));
      double shade = std::min(1.0, lum(c.r, c.g, c.b) / l);
      // E.g. pants pixel (15,15,15) is nearest 0x1e1e1e (step 2, luma 30), giving shade 0.5; with
      // choice 4 the ramp colour (180,34,52) becomes (90,17,26).
      RGBA r = costumeRamp(choice[k])[size_t(best->step)];
      out.set(x, y, RGBA(uint8_t(std::lround(r.r * shade)), uint8_t(std::lround(r.g * shade)),
                         uint8_t(std::lround(r.b * shade)), c.a));
    }
  return out;
}

void writeCostumeSheet(const FrameSet &frames, const std::string &path) {
  // A few colour choices (shirt, pants, shoes) over some poses of the green hero and the bed.
  const int choices[][3] = {{0, 0, 0}, {4, 1, 2}, {7, 3, 10}, {10, 12, 1}, {5, 2, 6}, {2, 7, 4}};
  const char *poses[] = {"hero_green_idle", "hero_green_walk1", "hero_green_zap1", "hero_green_sword2",
                         "hero_green_crouch1", "hero_green_dead0", "bed_sit1", "bed_stand2"};
  std::vector<const Frame *> fs;
  // Frames follow the pose list's order; names with no matching frame are left out.
  for (const char *n : poses)
    for (const Frame &f : frames)
      if (f.name == n) fs.push_back(&f);
  int cellW = 0, cellH = 0;
  for (const Frame *f : fs) cellW = std::max(cellW, f->img.w() * 3), cellH = std::max(cellH, f->img.h() * 3);
  // Cells take the largest frame scaled by 3, with 6-pixel gaps and a 20-pixel label band above
  // each colour row.
  Image sheet(int(fs.size()) * (cellW + 6) + 6, int(std::size(choices)) * (cellH + 20) + 6, hex(0x6a6a72));
  for (size_t r = 0; r < std::size(choices); ++r) {
    std::string label = "SHIRT " + std::to_string(choices[r][0]) + " PANTS " + std::to_string(choices[r][1]) +
                        " SHOES " + std::to_string(choices[r][2]);
    drawLabel(sheet, 6, 6 + int(r) * (cellH + 20), label, hex(0xffffff), 2);
    for (size_t c = 0; c < fs.size(); ++c)
      sheet.blit(recolour(*fs[c], choices[r][0], choices[r][1], choices[r][2]).scaled(3), 6 + int(c) * (cellW + 6),
                 20 + int(r) * (cellH + 20));
  }
  writePng(path, sheet, false);
}

}  // namespace art
