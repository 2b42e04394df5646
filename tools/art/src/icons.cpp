// The game's icon set: a pixel "VOQ" mark on purple and gold, drawn on a coarse
// grid (16, 32 or 48 cells) and enlarged without smoothing.
//   voq_art_icons <served tree folder> <windows .ico path> [review folder]
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "png_io.hpp"
#include "raster.hpp"

using namespace art;

namespace {

constexpr RGBA kPurple = hex(0x7b43b6), kLilac = hex(0xb38edb), kNight = hex(0x2a1550), kWhite = hex(0xf2eefc),
               kGold = hex(0xffe070), kGoldDark = hex(0xc89a2c), kDeep = hex(0x1a0b36), kMid = hex(0x4a2680);

using Glyph = std::vector<std::string>;

// Letters of the big mark (7 x 9) and of the small one (3 x 5).
const Glyph kBigV = {"##...##", "##...##", "##...##", "##...##", "##...##", ".##.##.", ".##.##.", "..###..", "...#..."};
const Glyph kBigO = {".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", ".#####."};
const Glyph kBigQ = {".#####.", "##...##", "##...##", "##...##", "##...##", "##.#.##", "##..##.", ".####.#", "......#"};
// The 48-pixel mark's letters (10 x 14, strokes three pixels wide).
const Glyph kMidV = {"###....###", "###....###", "###....###", "###....###", "###....###", "###....###",
                     "###....###", ".###..###.", ".###..###.", "..######..", "..######..", "...####...",
                     "...####...", "....##...."};
const Glyph kMidO = {"..######..", ".########.", "###....###", "###....###", "###....###", "###....###",
                     "###....###", "###....###", "###....###", "###....###", "###....###", "###....###",
                     ".########.", "..######.."};
const Glyph kMidQ = {"..######..", ".########.", "###....###", "###....###", "###....###", "###....###",
                     "###....###", "###....###", "###....###", "###.##.###", "###..#####", "###...###.",
                     ".#########", "..#####.##"};
const Glyph kSmallV = {"#.#", "#.#", "#.#", "#.#", ".#."};
const Glyph kSmallO = {".#.", "#.#", "#.#", "#.#", ".#."};
const Glyph kSmallQ = {".#.", "#.#", "#.#", "##.", ".##"};

void stamp(Image &im, const Glyph &g, int x, int y, RGBA c) {
  for (int r = 0; r < int(g.size()); ++r)
    for (int k = 0; k < int(g[r].size()); ++k)
      if (g[r][k] == '#') im.set(x + k, y + r, c);
}

// Word with the logo's layered shadow: deep, purple, then the light face.
void word(Image &im, const std::vector<const Glyph *> &letters, int x, int y, int gap, int depth) {
  int cx = x;
  for (const Glyph *g : letters) {
    for (int d = depth; d >= 1; --d) stamp(im, *g, cx + d, y + d, d == depth ? kNight : kPurple);
    stamp(im, *g, cx, y, kWhite);
    // Light from the top left: the right-hand stroke of each letter is a step darker.
    for (int r = 0; r < int(g->size()); ++r)
      for (int k = 1; k < int((*g)[r].size()); ++k)
        if ((*g)[r][k] == '#' && (*g)[r][k - 1] == '#' && (k + 1 >= int((*g)[r].size()) || (*g)[r][k + 1] != '#'))
          im.set(cx + k, y + r, kLilac);
    cx += int((*g)[0].size()) + gap;
  }
}

// Rounded tile: dark purple with a lighter top-left, a gold rim and a purple bevel.
Image tile(int n, bool roundCorners) {
  Image im(n, n, roundCorners ? kClear : kNight);
  int r = n >= 48 ? 7 : n >= 32 ? 5 : 3;
  auto inside = [&](int x, int y, int inset) {
    int lo = inset, hi = n - 1 - inset, rr = r - inset;
    if (rr < 1) rr = 1;
    int cx = x < lo + rr ? lo + rr : (x > hi - rr ? hi - rr : x);
    int cyy = y < lo + rr ? lo + rr : (y > hi - rr ? hi - rr : y);
    if (x < lo || y < lo || x > hi || y > hi) return false;
    int dx = x - cx, dy = y - cyy;
    return dx * dx + dy * dy <= rr * rr + rr / 2;
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      if (!inside(x, y, 0)) continue;
      RGBA c = kGoldDark;
      if (inside(x, y, 1)) c = (x + y < n) ? kGold : kGoldDark;
      if (inside(x, y, 2)) c = kPurple;
      if (inside(x, y, 3)) {
        c = inside(x, y, 4) ? kNight : ((x + y < n) ? kMid : kDeep);
      }
      im.set(x, y, c);
    }
  return im;
}

Image markBig(bool round) {
  Image im = tile(32, round);
  word(im, {&kBigV, &kBigO, &kBigQ}, 4, 8, 1, 2);
  // Gold bar under the word, lit on its left.
  for (int x = 6; x <= 25; ++x) im.set(x, 21, kGold);
  for (int x = 7; x <= 26; ++x) im.set(x, 22, kDeep);
  // Three gold sparks, like the SP burst.
  const int sparks[][2] = {{8, 25}, {15, 25}, {22, 25}};
  for (auto &s : sparks) {
    im.set(s[0] + 1, s[1], kGold), im.set(s[0], s[1] + 1, kGold), im.set(s[0] + 1, s[1] + 1, kWhite);
    im.set(s[0] + 2, s[1] + 1, kGold), im.set(s[0] + 1, s[1] + 2, kGoldDark);
  }
  return im;
}

// The mark drawn for 48 pixels (the 16 design tripled would be three times as coarse).
Image markMid(bool round) {
  Image im = tile(48, round);
  word(im, {&kMidV, &kMidO, &kMidQ}, 6, 9, 2, 2);
  for (int x = 8; x <= 39; ++x) im.set(x, 29, kGold), im.set(x, 30, x < 24 ? kGold : kGoldDark), im.set(x + 1, 31, kDeep);
  const int sparks[] = {12, 23, 34};
  for (int sx : sparks) {
    const int sy = 37;
    for (int d = -2; d <= 2; ++d) im.set(sx + d, sy, kGold), im.set(sx, sy + d, kGold);
    im.set(sx, sy, kWhite);
    im.set(sx + 2, sy, kGoldDark), im.set(sx, sy + 2, kGoldDark);
  }
  return im;
}

Image markSmall(bool round) {
  Image im = tile(16, round);
  int x = 2;
  for (const Glyph *g : {&kSmallV, &kSmallO, &kSmallQ}) {
    stamp(im, *g, x + 1, 5, kPurple);
    stamp(im, *g, x, 4, kWhite);
    x += 4;
  }
  for (int i = 3; i <= 12; ++i) im.set(i, 11, kGold);
  return im;
}

// Draws the mark at `size` pixels: the grid design enlarged by a whole factor and
// centred on a background tile (for 180, which no grid divides).
Image icon(int size, bool round) {
  if (size % 32 == 0) return markBig(round).scaled(size / 32);
  if (size % 48 == 0) return markMid(round).scaled(size / 48);
  if (size % 16 == 0) return markSmall(round).scaled(size / 16);
  int k = size / 36;  // 180 = 5 x 36: the 32 design with a 2-cell margin
  Image grid(36, 36, round ? kClear : kNight);
  Image t = tile(36, round);
  grid.blit(t, 0, 0, false);
  // Only what the mark adds to its blank tile moves over, 2 cells in.
  Image m = markBig(round), blank = tile(32, round);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (!(m.at(x, y) == blank.at(x, y))) grid.set(x + 2, y + 2, m.at(x, y));
  return grid.scaled(k);
}

void put32(std::string &s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}
void put16(std::string &s, uint16_t v) {
  s.push_back(char(v & 0xff)), s.push_back(char(v >> 8));
}

// One icon image as a 32-bit DIB with its AND mask (what .ico files hold below 256).
std::string dib(const Image &im) {
  std::string s;
  int w = im.w(), h = im.h();
  int maskStride = ((w + 31) / 32) * 4;
  put32(s, 40), put32(s, uint32_t(w)), put32(s, uint32_t(h * 2));
  put16(s, 1), put16(s, 32), put32(s, 0), put32(s, uint32_t(w * h * 4 + maskStride * h));
  put32(s, 0), put32(s, 0), put32(s, 0), put32(s, 0);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      RGBA c = im.at(x, y);
      s.push_back(char(c.b)), s.push_back(char(c.g)), s.push_back(char(c.r)), s.push_back(char(c.a));
    }
  for (int y = h - 1; y >= 0; --y) {
    std::string row(size_t(maskStride), '\0');
    for (int x = 0; x < w; ++x)
      if (im.at(x, y).a == 0) row[size_t(x / 8)] = char(row[size_t(x / 8)] | (0x80 >> (x % 8)));
    s += row;
  }
  return s;
}

void writeIco(const std::string &path, const std::vector<int> &sizes) {
  std::vector<std::string> blobs;
  for (int n : sizes) blobs.push_back(n >= 256 ? encodePng(icon(n, true), true) : dib(icon(n, true)));
  std::string out;
  put16(out, 0), put16(out, 1), put16(out, uint16_t(sizes.size()));
  uint32_t offset = 6 + 16 * uint32_t(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    int n = sizes[i];
    out.push_back(char(n >= 256 ? 0 : n)), out.push_back(char(n >= 256 ? 0 : n));
    out.push_back(0), out.push_back(0);
    put16(out, 1), put16(out, 32);
    put32(out, uint32_t(blobs[i].size())), put32(out, offset);
    offset += uint32_t(blobs[i].size());
  }
  for (auto &b : blobs) out += b;
  makeParents(path);
  std::ofstream f(path, std::ios::binary);
  f.write(out.data(), std::streamsize(out.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <game dir> <ico path> [review dir]\n", argv[0]);
    return 2;
  }
  try {
    std::string game = argv[1];
    writePng(game + "/icon.png", icon(192, true), true);
    writePng(game + "/icons/apple-touch-icon.png", icon(180, false), false);
    writePng(game + "/icons/icon-192.png", icon(192, false), false);
    writePng(game + "/icons/icon-512.png", icon(512, false), false);
    writeIco(argv[2], {256, 64, 48, 32, 16});
    if (argc > 3) {
      // Every size side by side at 1x on a mid-grey sheet, for review.
      const int sizes[] = {512, 256, 192, 180, 64, 48, 32, 16};
      Image sheet(1400, 560, hex(0x6a6a72));
      int x = 8;
      for (int n : sizes) {
        sheet.blit(icon(n, n != 180), x, 8);
        drawLabel(sheet, x, 530, std::to_string(n), hex(0xffffff), 2);
        x += n + 12;
      }
      writePng(std::string(argv[3]) + "/icons.png", sheet, false);
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "voq_art_icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
