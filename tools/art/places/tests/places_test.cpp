// The places' pictures against the placement data the game uses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "data.hpp"
#include "paint.hpp"
#include "png_io.hpp"

namespace fs = std::filesystem;
using places::Data;
using places::Image;

// the build's paths, from the source CMake writes for this test (voq_test_paths)
namespace voq_test {
// Defined in a source file generated by the build with its paths.
extern const char *const game_dir, *const out_dir, *const animdata, *const stages, *const places_tool;
}

namespace {

const std::string kGame = voq_test::game_dir, kOut = voq_test::out_dir;

const Data &data() {
  // The function-local static loads the placement data once, on first use, and every test shares
  // it.
  static Data d = places::loadData(voq_test::animdata, voq_test::stages);
  return d;
}
std::string asset(const std::string &n) { return kGame + "/assets/" + n; }

// The expected pixel size and format of one served file. alpha is the alpha-channel flag readPng
// must report.
struct Expect {
  const char *name;
  int w, h;
  bool jpeg, alpha;
};
const Expect kFiles[] = {
    {"bg_hospital.jpg", 2200, 540, true, false},      {"bg_graveyard.jpg", 2880, 540, true, false},
    {"bg_hell.jpg", 2880, 540, true, false},          {"bg_hell_nodemon.jpg", 2880, 540, true, false},
    {"bg_funland_nohead.jpg", 2880, 540, true, false}, {"bg_corridor.jpg", 2880, 540, true, false},
    {"fg_arches.png", 744, 416, false, true},         {"grave_grass.png", 2880, 106, false, true},
    {"hell_lava.png", 2880, 190, false, true},        {"anim_hosp_curtain.png", 144, 228, false, true},
    {"anim_hosp_glass.png", 2200, 194, false, true},  {"anim_hell_falls.png", 194, 127, false, true},
    {"anim_fun_fire.png", 364, 205, false, true},     {"anim_fun_wheel.png", 118, 129, false, true},
};

// Baseline JPEG: a SOF0 frame header and no progressive (SOF2) one.
bool isBaselineJpeg(const std::string &path) {
  std::string s = places::readFile(path);
  // A JPEG must open with the SOI marker FF D8.
  if (s.size() < 4 || uint8_t(s[0]) != 0xFF || uint8_t(s[1]) != 0xD8) return false;
  bool sof0 = false;
  for (size_t i = 2; i + 3 < s.size();) {
    if (uint8_t(s[i]) != 0xFF) return false;
    uint8_t m = uint8_t(s[i + 1]);
    if (m == 0xC0) sof0 = true;
    if (m == 0xC2) return false;
    // The scan ends at SOS, so entropy-coded bytes are never read as markers.
    if (m == 0xDA) break;  // image data follows
    // A segment length is big-endian, counts its own two bytes and excludes the marker. So FF C0
    // 00 11 puts the next marker 2 + 17 bytes on.
    i += 2 + (size_t(uint8_t(s[i + 2])) << 8 | uint8_t(s[i + 3]));
  }
  return sof0;
}

TEST(PlacesFiles, ExistWithTheirSizeFormatAndAlpha) {
  for (const Expect &e : kFiles) {
    SCOPED_TRACE(e.name);
    std::string p = asset(e.name);
    ASSERT_TRUE(fs::exists(p));
    Image im;
    if (e.jpeg) {
      EXPECT_TRUE(isBaselineJpeg(p));
      im = places::readJpeg(p);
    } else {
      bool alpha = false;
      // readPng reports through the pointer whether the file stores an alpha channel.
      im = art::readPng(p, &alpha);
      EXPECT_EQ(alpha, e.alpha);
    }
    EXPECT_EQ(im.w(), e.w);
    EXPECT_EQ(im.h(), e.h);
  }
}

#ifdef VOQ_TEST_PREVIEW
TEST(PlacesFiles, PreviewIsAnOpaquePictureOfLinkSize) {
  bool alpha = true;
  Image im = art::readPng(kGame + "/preview.png", &alpha);
  EXPECT_FALSE(alpha);
  EXPECT_EQ(im.w(), 1200);
  EXPECT_EQ(im.h(), 675);
}
#endif

TEST(PlacesFiles, BackdropsStayWithinTheirShareOfTheTree) {
  for (const Expect &e : kFiles)
    if (e.jpeg) EXPECT_LT(fs::file_size(asset(e.name)), 800u * 1024u) << e.name;
}

TEST(PlacesFiles, ServedTreeStaysUnderTwentyMegabytes) {
  uintmax_t total = 0;
  // Counts every regular file under the game folder, not only assets, against a decimal 20 MB.
  for (auto &f : fs::recursive_directory_iterator(kGame))
    if (f.is_regular_file()) total += f.file_size();
  EXPECT_LT(total, 20u * 1000u * 1000u);
}

// The statue: the demon cut-out is opaque in the cells of the hell data and nowhere
// else, and the two hell backdrops differ only around it.
TEST(PlacesHell, StatueCellsAreTheDemonFrame) {
  const Data &d = data();
  Image demon = art::readPng(kOut + "/demon.png");
  // 156 x 184 is the statue's 39 x 46 art pixels on the 4-pixel grid.
  ASSERT_EQ(demon.w(), 156);
  ASSERT_EQ(demon.h(), 184);
  std::set<std::pair<int, int>> cells;
  // Statue cells are 12-pixel squares in world coordinates, mapped to indices from the statue
  // origin: a cell at (1609, 158) becomes (2, 1).
  for (const places::Pt &c : d.cells) cells.insert({(c.x - 1585) / 12, (c.y - 146) / 12});
  std::map<std::pair<int, int>, int> opaque;
  for (int y = 0; y < demon.h(); ++y)
    for (int x = 0; x < demon.w(); ++x)
      if (demon.at(x, y).a == 255) {
        ASSERT_TRUE(cells.count({x / 12, y / 12})) << "opaque outside the cells at " << x << "," << y;
        ++opaque[{x / 12, y / 12}];
      } else {
        // Every pixel is either fully opaque inside a cell or fully clear, with no partial alpha.
        ASSERT_EQ(demon.at(x, y).a, 0);
      }
  for (auto &c : cells) {
    // The bottom cell row is clipped: 184 = 15 * 12 + 4, so row 15 has only 4 pixel rows. Each
    // cell must be at least a quarter opaque.
    int ch = std::min(12, 184 - c.second * 12);
    // Every cell holds a real piece of the statue (it breaks off when the devil dies).
    EXPECT_GE(opaque[c] * 4, 12 * ch) << "cell " << c.first << "," << c.second << " is nearly clear";
  }
}

TEST(PlacesHell, NoDemonBackdropDiffersOnlyAtTheStatue) {
  Image a = places::readJpeg(asset("bg_hell.jpg")), b = places::readJpeg(asset("bg_hell_nodemon.jpg"));
  int inside = 0;
  for (int y = 0; y < a.h(); ++y)
    for (int x = 0; x < a.w(); ++x) {
      auto p = a.at(x, y), q = b.at(x, y);
      int diff = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      // The statue box spans 1585..1741 by 146..330, with an 8-pixel margin. Outside it, the
      // channel differences must sum under 24. Inside, more than a quarter of the statue's area
      // must differ by over 60.
      bool near = x >= 1585 - 8 && x < 1741 + 8 && y >= 146 - 8 && y < 330 + 8;  // JPEG blocks round it
      if (!near) ASSERT_LT(diff, 24) << x << "," << y;
      if (near && diff > 60) ++inside;
    }
  EXPECT_GT(inside, 156 * 184 / 4);
}

TEST(PlacesHell, LavaLiesBehindTheFloorAndBesideTheStatue) {
  const Data &d = data();
  Image lava = art::readPng(asset("hell_lava.png"));
  int opaque = 0;
  for (int y = 0; y < lava.h(); ++y)
    for (int x = 0; x < lava.w(); ++x) {
      if (!lava.at(x, y).a) continue;
      ++opaque;
      // The lava layer is drawn at screen row 250. Each opaque pixel may sit at most 3 pixels
      // below the floor top of its column.
      ASSERT_LE(250 + y, d.top("hell", x) + 3) << "lava on the floor at " << x << "," << 250 + y;
      // A fully opaque lava pixel inside any statue cell fails the test.
      ASSERT_FALSE(x >= 1585 && x < 1741 && 250 + y < 330 && lava.at(x, y).a == 255 &&
                   std::find_if(d.cells.begin(), d.cells.end(), [&](auto &c) {
                     return x >= c.x && x < c.x + 12 && 250 + y >= c.y && 250 + y < c.y + 12;
                   }) != d.cells.end())
          << "lava over the statue at " << x << "," << 250 + y;
    }
  EXPECT_GT(opaque, 2880 * 40);
  // Every glint of the hell data sparkles on lava or on the hot rim of the floor (12 px).
  for (const places::Pt &g : d.glints) {
    bool on = false;
    for (int dy = -12; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) on = on || lava.at(g.x + dx, g.y - 250 + dy).a;
    EXPECT_TRUE(on) << "glint off the lava at " << g.x << "," << g.y;
  }
}

// Living pieces: each piece's columns of its picture hold its shape, the gaps none.
void piecesFill(const std::string &file, const std::vector<places::Piece> &list) {
  Image im = art::readPng(asset(file));
  std::vector<int> owner(im.w(), -1);
  for (size_t i = 0; i < list.size(); ++i)
    for (int x = list[i].sx; x < list[i].sx + list[i].w; ++x) owner[x] = int(i);
  std::vector<int> count(list.size(), 0);
  for (int y = 0; y < im.h(); ++y)
    for (int x = 0; x < im.w(); ++x) {
      if (im.at(x, y).a < 128) continue;
      ASSERT_GE(owner[x], 0) << file << ": shape between pieces at column " << x;
      // A shape pixel (alpha >= 128) must lie in an owned column and within its piece's height.
      ASSERT_LT(y, list[owner[x]].h) << file << ": shape below its piece at " << x << "," << y;
      ++count[owner[x]];
    }
  // Each piece must be more than a quarter covered by shape pixels.
  for (size_t i = 0; i < list.size(); ++i) EXPECT_GT(count[i] * 4, list[i].w * list[i].h) << file << " piece " << i;
}

TEST(PlacesLiving, FallsAndFiresFillTheirPieces) {
  piecesFill("anim_hell_falls.png", data().falls);
  piecesFill("anim_fun_fire.png", data().fires);
}

TEST(PlacesLiving, WindowRectanglesAreTheLitGlass) {
  const Data &d = data();
  Image g = art::readPng(asset("anim_hosp_glass.png"));
  for (int y = 0; y < g.h(); ++y)
    for (int x = 0; x < g.w(); ++x) {
      bool in = false;
      // Glass-layer row y is screen row y + glassY, which is where the window rectangles are
      // given.
      for (const places::Rect &w : d.wins) in = in || (x >= w.x && x < w.x + w.w && y + d.glassY >= w.y && y + d.glassY < w.y + w.h);
      auto p = g.at(x, y);
      if (!in) ASSERT_EQ(p.a, 0) << x << "," << y;
    }
  // Lit glass is bright where the backdrop's glass is dark.
  Image bg = places::readJpeg(asset("bg_hospital.jpg"));
  for (const places::Rect &w : d.wins) {
    long lit = 0, dark = 0, n = 0;
    for (int y = w.y; y < w.y + w.h; ++y)
      for (int x = w.x; x < w.x + w.w; ++x) {
        auto p = g.at(x, y - d.glassY);
        ASSERT_EQ(p.a, 255);
        auto q = bg.at(x, y);
        lit += p.r + p.g + p.b, dark += q.r + q.g + q.b, ++n;
      }
    // The mean RGB sum of the lit glass must beat twice the backdrop's plus 120. For example, a
    // dark sum of 60 needs a lit sum above 240.
    EXPECT_GT(lit / n, 2 * dark / n + 120) << "window at " << w.x;
  }
}

TEST(PlacesLiving, CurtainIsCutFromTheBackdrop) {
  const Data &d = data();
  Image c = art::readPng(asset("anim_hosp_curtain.png"));
  Image bg = places::readJpeg(asset("bg_hospital.jpg"));
  long opaque = 0, close = 0;
  for (int y = 0; y < c.h(); ++y)
    for (int x = 0; x < c.w(); ++x) {
      auto p = c.at(x, y);
      if (!p.a) continue;
      ++opaque;
      auto q = bg.at(d.curtain.x + x, d.curtain.y + y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 30) ++close;
    }
  // At least 90% of the curtain is opaque, and 90% of its opaque pixels match the backdrop under
  // it within a channel-sum difference of 30.
  EXPECT_GT(opaque * 10, long(c.w()) * c.h() * 9);
  EXPECT_GT(close * 10, opaque * 9);
}

// The hospital's strip light is bright across its rows (it darkens when the power dies).
TEST(PlacesLiving, StripLightRowsAreLit) {
  const Data &d = data();
  Image bg = places::readJpeg(asset("bg_hospital.jpg"));
  int lit = 0;
  for (int x = 0; x < bg.w(); ++x) {
    bool any = false;
    for (int y = d.stripY0; y < d.stripY1; ++y) {
      auto p = bg.at(x, y);
      // A column counts as lit if any pixel in stripY0..stripY1-1 has a mean channel value above
      // 120. At least 90% of the columns must be lit.
      any = any || (p.r + p.g + p.b) / 3 > 120;
    }
    lit += any;
  }
  EXPECT_GT(lit, bg.w() * 9 / 10);
}

TEST(PlacesBuild, OutputIsByteIdenticalAcrossRuns) {
  fs::path tmp = fs::temp_directory_path() / ("voq_places_" + std::to_string(::getpid()));
  fs::create_directories(tmp / "game" / "assets");
  // Runs the tool into a fresh temporary folder named by the process id, with "-" to skip the
  // review. Each output is then compared byte for byte with the build's files.
  std::string cmd = std::string(voq_test::places_tool) + " " + voq_test::animdata + " " + voq_test::stages + " " +
                    (tmp / "game").string() + " " + (tmp / "out").string() + " -";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const Expect &e : kFiles)
    EXPECT_EQ(places::readFile((tmp / "game" / "assets" / e.name).string()), places::readFile(asset(e.name))) << e.name;
  EXPECT_EQ(places::readFile((tmp / "out" / "demon.png").string()), places::readFile(kOut + "/demon.png"));
  fs::remove_all(tmp);
}

TEST(PlacesData, MissingMarkersAreReported) {
  fs::path tmp = fs::temp_directory_path() / ("voq_places_bad_" + std::to_string(::getpid()) + ".js");
  // An animdata file without the expected markers must make loadData throw a runtime_error.
  std::ofstream(tmp) << "window.ANIMDATA = {};\n";
  EXPECT_THROW(places::loadData(tmp.string(), voq_test::stages), std::runtime_error);
  fs::remove(tmp);
}

}  // namespace
