// Checks the generated art against what the game relies on: every frame name,
// sheet, scale, size and anchor; masks that cover exactly the green outfit's
// clothes; the icon set; and byte-identical output from run to run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "png_io.hpp"

namespace fs = std::filesystem;
using art::Image;
using art::RGBA;

// the build's paths, from the source CMake writes for this test (voq_test_paths)
namespace voq_test {
// These paths are defined in the source CMake writes for this test. game_dir roots every asset and
// script read here. ico, statue and stages_js are read directly by single tests. atlas_tool and
// icon_tool are only run by the determinism test.
extern const char *const game_dir, *const ico, *const atlas_tool, *const statue, *const stages_js, *const icon_tool;
}

namespace {

// Held as a std::string so that asset paths can be built with +.
const std::string kGame = voq_test::game_dir;

// Reads the whole file as binary bytes. A file that cannot be opened gives an empty string, so
// callers see missing output as no regex matches or an empty comparison.
std::string slurp(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Holds the numbers of one atlas row in file order. Per the test messages, v[8] and v[9] are the
// feet offset and feet half width. Zombie rows carry two more numbers, v[10] and v[11], the eye
// point. The accessors do no bounds checks; FramesLieInsideTheirSheetAndNeverOverlap asserts each
// row has 10 or 12 numbers.
struct FrameRec {
  std::vector<int> v;
  int sheet() const { return v[0]; }
  int x() const { return v[1]; }
  int y() const { return v[2]; }
  int w() const { return v[3]; }
  int h() const { return v[4]; }
  int scale() const { return v[5]; }
  int ox() const { return v[6]; }
  int oy() const { return v[7]; }
  // Drawn size on screen is art pixels times scale. For example, the 160-wide idle frame at scale
  // 5 is 32 art pixels across.
  int dw() const { return w() * scale(); }
  int dh() const { return h() * scale(); }
};

// Keyed by frame name. A name that appears twice keeps its last row. Rows that do not match the
// pattern are skipped silently, so the presence tests report them as missing names.
std::map<std::string, FrameRec> loadAtlas() {
  std::string js = slurp(kGame + "/js/atlas.js");
  std::map<std::string, FrameRec> out;
  // Matches text of the form "name": [1,2,-3], with exactly one space after the colon and no
  // spaces inside the brackets. Any other spacing makes the row invisible to the tests.
  std::regex row("\"(\\w+)\": \\[([-0-9,]+)\\]");
  for (auto it = std::sregex_iterator(js.begin(), js.end(), row); it != std::sregex_iterator(); ++it) {
    FrameRec r;
    std::stringstream ss((*it)[2].str());
    // Splits the bracket text on commas. A trailing comma adds nothing, but a doubled comma would
    // give an empty piece, and stoi would throw on it.
    for (std::string n; std::getline(ss, n, ',');) r.v.push_back(std::stoi(n));
    out[(*it)[1].str()] = r;
  }
  return out;
}

// x, y, w and h are a rectangle in the frame's art pixels (checked against the cut frame's size).
// runs classifies each pixel inside it.
struct MaskRec {
  int x, y, w, h;
  std::string runs;
};

// Kept in file order as a vector, so duplicate names survive and are counted by the size check.
// The run text may be empty, which the regex allows.
std::vector<std::pair<std::string, MaskRec>> loadMasks() {
  std::string js = slurp(kGame + "/js/costume_masks.js");
  std::vector<std::pair<std::string, MaskRec>> out;
  std::regex row("\"(\\w+)\": \\[(\\d+),(\\d+),(\\d+),(\\d+),\"([0-9a-z,]*)\"\\]");
  for (auto it = std::sregex_iterator(js.begin(), js.end(), row); it != std::sregex_iterator(); ++it)
    out.push_back({(*it)[1].str(),
                   {std::stoi((*it)[2].str()), std::stoi((*it)[3].str()), std::stoi((*it)[4].str()),
                    std::stoi((*it)[5].str()), (*it)[6].str()}});
  return out;
}

// Decodes class digit + base-36 length runs; empty vector on a malformed text.
std::vector<uint8_t> decodeRuns(const MaskRec &m) {
  std::vector<uint8_t> out;
  // An empty run text means the whole rectangle is class 0. It is sized w*h so that the caller's
  // size assertion still holds.
  if (m.runs.empty()) return std::vector<uint8_t>(size_t(m.w * m.h), 0);
  std::stringstream ss(m.runs);
  for (std::string run; std::getline(ss, run, ',');) {
    // Each run needs a class digit from 0 to 3 and at least one length digit. Any other run
    // rejects the whole mask, and the empty result then fails the caller's size check for any
    // non-empty rectangle.
    if (run.size() < 2 || run[0] < '0' || run[0] > '3') return {};
    // The regex allows only 0-9 and a-z, all valid base-36 digits. For example, "19" is 1*36+9 =
    // 45 and "k" is 20. Lengths are not checked against w*h here; the caller asserts the total.
    int len = std::stoi(run.substr(1), nullptr, 36);
    out.insert(out.end(), size_t(len), uint8_t(run[0] - '0'));
  }
  return out;
}

// 5 outfits times 26 poses give the 130 hero frames. kBed holds 33 intro frames, including
// "empty".
const std::vector<std::string> kOutfits = {"green", "black", "red", "pink", "white"};
const std::vector<std::string> kPoses = {"idle",   "ready",  "walk0",  "walk1",  "walk2",   "walk3",   "jump0",
                                         "jump1",  "jump2",  "jump3",  "jump4",  "jump5",   "zap0",    "zap1",
                                         "burst0", "burst1", "sword0", "sword1", "sword2",  "sword3",  "crouch0",
                                         "crouch1", "hurt0", "hurt1",  "dead0",  "dead1"};
const std::vector<std::string> kBed = {
    "sleep0", "sleep1", "sleep2", "sleep3", "sleep4", "sleep5", "stir0",  "stir1",  "stir2", "stir3", "wake0",
    "wake1",  "wake2",  "wake3",  "wake4",  "wake5",  "sit0",   "sit1",   "sit2",   "stand0", "stand1", "stand2",
    "stand3", "stand4", "leap0",  "leap1",  "leap2",  "leap3",  "leap4",  "leap5",  "land0", "land1", "empty"};

// rfind(p, 0) == 0 is a prefix test. The shadow twin skips both crouch poses, giving 24 shadow
// frames.
std::vector<std::string> characterFrames() {
  std::vector<std::string> n;
  for (auto &o : kOutfits)
    for (auto &p : kPoses) n.push_back("hero_" + o + "_" + p);
  for (auto &p : kPoses)
    if (p.rfind("crouch", 0) != 0) n.push_back("shadow_" + p);
  // Only these three outfits have a blink frame. Green and pink must not have one, as the presence
  // test asserts.
  for (auto o : {"black", "red", "white"}) n.push_back(std::string("hero_") + o + "_blink");
  return n;
}

// Step-table colours of the green outfit per garment class.
const std::map<uint32_t, int> &stepColours() {
  // Maps a 24-bit colour to garment class 1, 2 or 3. Any colour not listed counts as class 0 in
  // the mask test.
  static const std::map<uint32_t, int> m = {
      {0x232323, 1}, {0x232222, 1}, {0x274c34, 1}, {0x313131, 1}, {0x313031, 1}, {0x3e775c, 1}, {0x4a8d63, 1},
      {0x4d9266, 1}, {0x1e1e1e, 2}, {0x202020, 2}, {0x303030, 2}, {0x474747, 3}, {0x6d6d6d, 3}, {0xa8a8a8, 3},
      {0xa9a9a9, 3}, {0xaaaaaa, 3}, {0xbfbfbf, 3}, {0xbebebe, 3}, {0xcecece, 3}, {0xd3d3d3, 3}, {0xdddddd, 3},
      {0xe0e0e0, 3}};
  return m;
}

// The atlas rows and both sheet pages are loaded once per suite and shared by every TEST_F. They
// live on the heap and are freed in the teardown.
class Assets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    atlas = new std::map<std::string, FrameRec>(loadAtlas());
    // The vector index is the sheet number stored in each row: index 0 is atlas0.png and index 1
    // is atlas1.png.
    sheets = new std::vector<Image>{art::readPng(kGame + "/assets/atlas0.png"), art::readPng(kGame + "/assets/atlas1.png")};
  }
  static void TearDownTestSuite() {
    delete atlas;
    delete sheets;
  }
  // Returns the frame at art-pixel size, not drawn size. It indexes the sheets by sheet() without
  // a check.
  static Image cut(const FrameRec &f) { return (*sheets)[size_t(f.sheet())].crop(f.x(), f.y(), f.w(), f.h()); }
  // Every painted pixel touches another one: no specks left by the drawing.
  static void expectNoStrayPixels(const std::vector<std::string> &names) {
    // A pixel passes if any of its four edge neighbours is painted. Touching another pixel only at
    // a corner still counts as a stray.
    for (auto &n : names) {
      Image im = cut(atlas->at(n));
      for (int y = 0; y < im.h(); ++y)
        for (int x = 0; x < im.w(); ++x)
          if (im.at(x, y).a && !im.at(x - 1, y).a && !im.at(x + 1, y).a && !im.at(x, y - 1).a && !im.at(x, y + 1).a)
            ADD_FAILURE() << n << " stray pixel at " << x << "," << y;
    }
  }
  // Both are null outside the Assets suite. The plain TEST cases below never touch them.
  static std::map<std::string, FrameRec> *atlas;
  static std::vector<Image> *sheets;
};
std::map<std::string, FrameRec> *Assets::atlas = nullptr;
std::vector<Image> *Assets::sheets = nullptr;

TEST_F(Assets, SheetsAreTwoRgbaPages) {
  for (int s = 0; s < 2; ++s) {
    bool alpha = false;
    // readPng reports through the pointer whether the file has an alpha channel.
    Image im = art::readPng(kGame + "/assets/atlas" + std::to_string(s) + ".png", &alpha);
    EXPECT_EQ(im.w(), 2048);
    EXPECT_EQ(im.h(), 2048);
    EXPECT_TRUE(alpha);
  }
}

TEST_F(Assets, EveryFrameOfTheHeroShadowAndBedIsListed) {
  std::vector<std::string> want = characterFrames();
  for (auto &b : kBed) want.push_back("bed_" + b);
  for (auto &n : want) EXPECT_TRUE(atlas->count(n)) << n;
  // Frames that must not exist: callers fall back to idle, the twin never ducks.
  for (auto n : {"hero_green_blink", "hero_pink_blink", "shadow_blink", "shadow_crouch0", "shadow_crouch1"})
    EXPECT_FALSE(atlas->count(n)) << n;
  // 130 outfit poses, 3 blinks, 24 shadow poses and 33 bed frames make 190.
  EXPECT_EQ(want.size(), 130u + 3u + 24u + 33u);
}

TEST_F(Assets, FramesLieInsideTheirSheetAndNeverOverlap) {
  std::vector<std::pair<std::string, FrameRec>> all(atlas->begin(), atlas->end());
  for (auto &[n, f] : all) {
    // This is an ASSERT because the accessors read up to v[7]. A bad row ends this test at once.
    ASSERT_TRUE(f.v.size() == 10 || f.v.size() == 12) << n;
    EXPECT_TRUE(f.sheet() == 0 || f.sheet() == 1) << n;
    EXPECT_GE(f.x(), 0) << n;
    EXPECT_GE(f.y(), 0) << n;
    EXPECT_LE(f.x() + f.w(), 2048) << n;
    EXPECT_LE(f.y() + f.h(), 2048) << n;
    EXPECT_FALSE(cut(f).pixels().empty());
    int x0, y0, x1, y1;
    // The failure message treats a false result from bounds as a frame with nothing painted.
    EXPECT_TRUE(cut(f).bounds(x0, y0, x1, y1)) << n << " is empty";
  }
  // Packed 2 pixels apart: rectangles grown by one pixel on every side stay disjoint.
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      const FrameRec &a = all[i].second, &b = all[j].second;
      if (a.sheet() != b.sheet()) continue;
      // Each rectangle is grown by one pixel on each side and must not touch the other. For
      // example, a at x 0 with w 10 covers columns 0..9: b at x 12 passes (11 <= 11), but b at x
      // 11 fails, so two clear columns must separate them.
      bool apart = a.x() + a.w() + 1 <= b.x() - 1 || b.x() + b.w() + 1 <= a.x() - 1 || a.y() + a.h() + 1 <= b.y() - 1 ||
                   b.y() + b.h() + 1 <= a.y() - 1;
      EXPECT_TRUE(apart) << all[i].first << " and " << all[j].first;
    }
}

TEST_F(Assets, CharacterFramesHaveTheirDrawnSizesAndStandOnTheAnchor) {
  for (auto &n : characterFrames()) {
    // A drawn width of 160..375 at scale 5 means 32..75 art pixels.
    const FrameRec &f = atlas->at(n);
    EXPECT_EQ(f.scale(), 5) << n;
    EXPECT_EQ(f.v.size(), 10u) << n;
    EXPECT_GE(f.dw(), 160) << n;
    EXPECT_LE(f.dw(), 375) << n;
    EXPECT_GE(f.dh(), 120) << n;
    EXPECT_LE(f.dh(), 230) << n;
    // Feet on the floor line; the anchor is inside the frame, over the feet.
    EXPECT_EQ(f.oy() + f.dh(), 0) << n;
    // The anchor must lie at least 50 drawn pixels inside both the left and the right edge.
    EXPECT_LE(f.ox(), -50) << n;
    EXPECT_GE(f.ox() + f.dw(), 50) << n;
    EXPECT_GT(f.v[9], 0) << n << " feet half width";
    // The feet span, offset plus half width, must fit within the drawn width.
    EXPECT_LE(std::abs(f.v[8]) + f.v[9], f.dw()) << n << " feet within the frame";
    // Takes the text after the last underscore: "hero_black_blink" gives "blink", and
    // "shadow_walk0" gives "walk0".
    std::string pose = n.substr(n.rfind('_') + 1);
    if (pose == "idle" || pose == "blink") {
      EXPECT_EQ(f.dw(), 160) << n;
      EXPECT_EQ(f.dh(), 220) << n;
      EXPECT_EQ(f.ox(), -80) << n;
      EXPECT_EQ(f.oy(), -220) << n;
    }
    if (pose == "sword2" || pose == "sword3") {
      EXPECT_GE(f.dw(), 371) << n;
      EXPECT_LE(f.dw(), 375) << n;
    }
    if (pose == "dead0" || pose == "dead1") {
      EXPECT_EQ(f.dw(), 210) << n;
      EXPECT_EQ(f.dh(), 120) << n;
    }
  }
}

TEST_F(Assets, NoStrayPixels) {
  std::vector<std::string> names = characterFrames();
  for (auto &b : kBed) names.push_back("bed_" + b);
  expectNoStrayPixels(names);
}

TEST_F(Assets, OutfitsShareTheBodyAndDifferInTheClothes) {
  // Same pose, same silhouette in every outfit; the colours differ.
  for (auto &p : kPoses) {
    // Green is the reference. Every outfit must match its art size and per-pixel coverage, and
    // more than 60 pixels must differ in colour. Green compared with itself differs in 0 pixels
    // and is exempt.
    const FrameRec &g = atlas->at("hero_green_" + p);
    Image gi = cut(g);
    for (auto &o : kOutfits) {
      const FrameRec &f = atlas->at("hero_" + o + "_" + p);
      ASSERT_EQ(f.w(), g.w()) << o << p;
      ASSERT_EQ(f.h(), g.h()) << o << p;
      Image fi = cut(f);
      int differ = 0;
      for (int y = 0; y < fi.h(); ++y)
        for (int x = 0; x < fi.w(); ++x) {
          EXPECT_EQ(fi.at(x, y).a > 0, gi.at(x, y).a > 0) << o << "_" << p << " at " << x << "," << y;
          differ += !(fi.at(x, y) == gi.at(x, y));
        }
      if (o != "green") EXPECT_GT(differ, 60) << o << "_" << p;
    }
  }
}

TEST_F(Assets, ShadowTwinIsDarkWithRedEyes) {
  for (auto &p : kPoses) {
    if (p.rfind("crouch", 0) == 0) continue;
    Image im = cut(atlas->at("shadow_" + p));
    long lum = 0, n = 0;
    int red = 0;
    for (auto c : im.pixels()) {
      if (!c.a) continue;
      // Luma is computed with the 299/587/114 per-thousand weights, using integer division per
      // pixel.
      lum += (299 * c.r + 587 * c.g + 114 * c.b) / 1000, ++n;
      if (c.r > 200 && c.g < 80 && c.b < 90) ++red;
    }
    // The sword frames carry a red blade and trail; the body stays dark.
    EXPECT_LT(lum / n, p.rfind("sword", 0) == 0 || p.rfind("zap", 0) == 0 || p.rfind("burst", 0) == 0 ? 90 : 40) << p;
    // dead1 is the only pose exempt from the eye count.
    if (p != "dead1") EXPECT_GE(red, 2) << p << " has no red eyes";
  }
}

// Bed frames carry world offsets. They must fit between x 0 and 960, and between y 54 and 469.
TEST_F(Assets, BedSceneIsPlacedInTheWorldAndLandsWherePlayStarts) {
  for (auto &b : kBed) {
    const FrameRec &f = atlas->at("bed_" + b);
    EXPECT_EQ(f.scale(), 5) << b;
    EXPECT_GE(f.dw(), 277) << b;
    EXPECT_LE(f.dw(), 376) << b;
    EXPECT_GE(f.dh(), 168) << b;
    EXPECT_LE(f.dh(), 330) << b;
    // Inside the hospital's first screen, on or above the floor band's bottom.
    EXPECT_GE(f.ox(), 0) << b;
    EXPECT_LE(f.ox() + f.dw(), 960) << b;
    EXPECT_GE(f.oy(), 54) << b;
    EXPECT_LE(f.oy() + f.dh(), 469) << b;
  }
  // The last intro frame shows the hero exactly as the idle frame drawn at (437, 443).
  const FrameRec &idle = atlas->at("hero_green_idle"), &land = atlas->at("bed_land1");
  Image hi = cut(idle), li = cut(land);
  int checked = 0;
  for (int y = 0; y < hi.h(); ++y)
    for (int x = 0; x < hi.w(); ++x) {
      if (!hi.at(x, y).a) continue;
      // Maps an idle pixel to the world and then into the landing frame. For example, x 0 lies at
      // world 437-80 = 357, and y 0 at 443-220 = 223; each is then offset by land's origin and
      // divided by 5.
      int wx = 437 + idle.ox() + x * 5, wy = 443 + idle.oy() + y * 5;
      int lx = (wx - land.ox()) / 5, ly = (wy - land.oy()) / 5;
      // Both grids must line up on multiples of 5. Otherwise one idle pixel would straddle two
      // landing pixels, and the test stops.
      ASSERT_EQ((wx - land.ox()) % 5, 0);
      ASSERT_EQ((wy - land.oy()) % 5, 0);
      // Only opaque idle pixels are compared. Where the idle frame is clear, the landing frame may
      // show other art.
      EXPECT_TRUE(li.at(lx, ly) == hi.at(x, y)) << x << "," << y;
      ++checked;
    }
  // More than 300 matched pixels are required, so a nearly empty idle frame cannot pass.
  EXPECT_GT(checked, 300);
}

TEST_F(Assets, MasksCoverExactlyTheGreenClothes) {
  auto masks = loadMasks();
  // 26 green poses plus the 32 bed frames other than "empty" make 58 masks.
  ASSERT_EQ(masks.size(), 58u);
  std::set<std::string> names;
  for (auto &[n, m] : masks) names.insert(n);
  for (auto &p : kPoses) EXPECT_TRUE(names.count("hero_green_" + p)) << p;
  for (auto &b : kBed)
    if (b != "empty") EXPECT_TRUE(names.count("bed_" + b)) << b;

  const auto &steps = stepColours();
  int seen[4] = {0, 0, 0, 0};
  for (auto &[n, m] : masks) {
    const FrameRec &f = atlas->at(n);
    // Checks both directions: every pixel's mask class must equal the class its colour has in the
    // step table. Pixels outside the rectangle must therefore carry no step colour.
    std::vector<uint8_t> cls = decodeRuns(m);
    ASSERT_EQ(cls.size(), size_t(m.w * m.h)) << n << " runs do not fill the rectangle";
    ASSERT_LE(m.x + m.w, f.w()) << n;
    ASSERT_LE(m.y + m.h, f.h()) << n;
    Image im = cut(f);
    for (int y = 0; y < im.h(); ++y)
      for (int x = 0; x < im.w(); ++x) {
        bool inRect = x >= m.x && y >= m.y && x < m.x + m.w && y < m.y + m.h;
        // The run classes are stored row-major within the rectangle.
        int k = inRect ? cls[size_t((y - m.y) * m.w + (x - m.x))] : 0;
        RGBA c = im.at(x, y);
        // Clear pixels are never looked up, so they always count as class 0 whatever their hidden
        // colour.
        auto it = c.a ? steps.find(c.rgb()) : steps.end();
        int want = it == steps.end() ? 0 : it->second;
        // A garment pixel has a step colour of that garment, and every step colour is masked.
        EXPECT_EQ(k, want) << n << " at " << x << "," << y << " colour " << std::hex << c.rgb();
        if (k && c.a != 255) ADD_FAILURE() << n << " translucent clothes";
        // k comes from a run class digit from 0 to 3, so it always indexes seen within range.
        ++seen[k];
      }
  }
  // These minimums are totals across all 58 masks.
  EXPECT_GT(seen[1], 1000);
  EXPECT_GT(seen[2], 1000);
  EXPECT_GT(seen[3], 300);
}

// ------------------------------------------------------------ enemies, bosses, props

std::vector<std::string> zombieFrames() {
  // Four bodies, four looks and three walk steps make 48 names. The empty look gives the plain
  // names, such as "zA_walk0".
  std::vector<std::string> n;
  for (auto b : {"zA", "zB", "zC", "zD"})
    for (auto look : {"", "_burnt", "_clown", "_grave"})
      for (auto p : {"walk0", "walk1", "walk2"}) n.push_back(std::string(b) + look + "_" + p);
  return n;
}
// 3 shade looks times 6 poses make 18 names.
std::vector<std::string> shadeFrames() {
  std::vector<std::string> n;
  for (auto s : {"shade", "shade_fire", "shade_fun"})
    for (auto p : {"idle", "hurt0", "hurt1", "die0", "die1", "die2"}) n.push_back(std::string(s) + "_" + p);
  return n;
}
// 3 soldier kits times 4 poses make 12 names.
std::vector<std::string> soldierFrames() {
  std::vector<std::string> n;
  for (auto s : {"sold", "sold_swat", "sold_elite"})
    for (auto p : {"idle", "walk0", "walk1", "shoot"}) n.push_back(std::string(s) + "_" + p);
  return n;
}
std::vector<std::string> lavaHands() {
  std::vector<std::string> n;
  for (int i = 0; i < 27; ++i) n.push_back("lhand" + std::to_string(i));
  return n;
}

// Drawn size limits per frame: width from..to, height from..to.
struct SizeRule {
  std::vector<std::string> names;
  int w0, w1, h0, h1;
};
// Together these rules name every frame besides the hero, shadow and bed frames. Two tests use
// them: one for presence and one for sizes.
std::vector<SizeRule> sizeRules() {
  return {
      {zombieFrames(), 55, 105, 160, 175},
      {shadeFrames(), 135, 205, 180, 190},
      {soldierFrames(), 134, 141, 175, 180},
      {{"clown_f", "clown_b"}, 340, 340, 324, 324},
      {{"clown_old"}, 331, 331, 280, 280},
      {{"clown_bal"}, 143, 143, 97, 97},
      {{"demon"}, 156, 156, 184, 184},
      {{"demon_eyes"}, 54, 54, 9, 9},
      {lavaHands(), 17, 31, 28, 40},
      {{"orb", "orb_fire", "orb_fun"}, 112, 112, 78, 78},
      {{"lamp_h", "lamp_h_off"}, 118, 118, 49, 49},
      {{"lamp_c", "lamp_c_off"}, 118, 118, 45, 45},
      {{"duck0", "duck2"}, 47, 47, 34, 34},
      {{"duck1"}, 47, 47, 28, 28},
      {{"p_chair"}, 68, 68, 108, 108},
      {{"p_grave1t"}, 58, 58, 80, 80},
      {{"p_grave2t"}, 58, 58, 87, 87},
      {{"p_cross"}, 58, 58, 72, 72},
      {{"p_bal_r", "p_bal_y", "p_bal_b"}, 39, 39, 72, 72},
      {{"p_popcorn"}, 54, 54, 66, 66},
      {{"p_trash_t"}, 44, 44, 60, 60},
      {{"p_barrier"}, 96, 96, 60, 60},
      {{"p_rock"}, 87, 87, 57, 57},
      {{"rbin", "rbin_red"}, 52, 52, 93, 93},
  };
}

TEST_F(Assets, TheTableHoldsEveryFrameTheGameNames) {
  std::set<std::string> want;
  for (auto &n : characterFrames()) want.insert(n);
  for (auto &b : kBed) want.insert("bed_" + b);
  for (auto &r : sizeRules()) want.insert(r.names.begin(), r.names.end());
  // 190 character and bed frames plus 134 enemy, boss and prop frames make 324, after the set has
  // merged duplicates.
  EXPECT_EQ(want.size(), 324u);
  for (auto &n : want) EXPECT_TRUE(atlas->count(n)) << n << " missing";
  // The reverse check means the atlas may hold nothing beyond the 324 known names.
  for (auto &[n, f] : *atlas) EXPECT_TRUE(want.count(n)) << n << " is not a frame the game knows";
}

TEST_F(Assets, EnemyBossAndPropFramesKeepTheirDrawnSizes) {
  for (auto &r : sizeRules())
    for (auto &n : r.names) {
      ASSERT_TRUE(atlas->count(n)) << n;
      const FrameRec &f = atlas->at(n);
      EXPECT_GE(f.dw(), r.w0) << n;
      EXPECT_LE(f.dw(), r.w1) << n;
      EXPECT_GE(f.dh(), r.h0) << n;
      EXPECT_LE(f.dh(), r.h1) << n;
    }
}

TEST_F(Assets, FiguresStandOnTheirAnchor) {
  std::vector<std::string> figures = zombieFrames();
  for (auto v : {shadeFrames(), soldierFrames()}) figures.insert(figures.end(), v.begin(), v.end());
  for (auto &n : figures) {
    const FrameRec &f = atlas->at(n);
    // All three figure kinds share scale 5, so their art pixels match the hero's.
    EXPECT_EQ(f.scale(), 5) << n << " shares the hero's pixel size";
    EXPECT_EQ(f.oy() + f.dh(), 0) << n << " bottom on the floor line";
    EXPECT_LT(f.ox(), -10) << n;
    EXPECT_GT(f.ox() + f.dw(), 10) << n;
    EXPECT_GT(f.v[9], 0) << n << " feet half width";
  }
  // Zombies and soldiers face right: more of the figure lies ahead of the anchor
  // at head height; shades face left and reach out to the left.
  for (auto &n : shadeFrames()) {
    if (n.find("die") != std::string::npos) continue;
    const FrameRec &f = atlas->at(n);
    // The part left of the anchor must exceed the part to its right minus 60. For example, dw 180
    // with ox -100 gives 100 > 20.
    EXPECT_GT(-f.ox(), f.ox() + f.dw() - 60) << n;
  }
}

TEST_F(Assets, ZombieEyePointsSitOnGlowingEyes) {
  for (auto &n : zombieFrames()) {
    const FrameRec &f = atlas->at(n);
    ASSERT_EQ(f.v.size(), 12u) << n;
    // The eye point is in drawn, anchor-relative coordinates.
    int ex = f.v[10], ey = f.v[11];
    // Inside the upper half of the frame (the flagger's flag rises above its head).
    EXPECT_GT(ex, f.ox()) << n;
    EXPECT_LT(ex, f.ox() + f.dw()) << n;
    EXPECT_GT(ey, f.oy()) << n;
    EXPECT_LT(ey, f.oy() + f.dh() / 2) << n;
    // A hot red or orange pixel within 6 drawn pixels of the point.
    Image im = cut(f);
    int hot = 0;
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx) {
        // The window is 13 by 13 drawn pixels. Each is converted to art pixels by subtracting ox
        // and dividing by 5, so the same art pixel is sampled several times.
        int x = (ex + dx - f.ox()) / 5, y = (ey + dy - f.oy()) / 5;
        RGBA c = im.at(x, y);
        hot += c.a && c.r > 200 && c.b < 80 && c.g < 200;
      }
    EXPECT_GT(hot, 0) << n << " has no eye at its eye point";
  }
  // Shades and soldiers carry no eye point, so their rows have exactly 10 numbers.
  for (auto v : {shadeFrames(), soldierFrames()})
    for (auto &n : v) EXPECT_EQ(atlas->at(n).v.size(), 10u) << n;
}

TEST_F(Assets, SoldiersFireFromTheBarrel) {
  // The muzzle flash sits about 102 pixels ahead of the feet and 88 above them.
  for (auto s : {"sold", "sold_swat", "sold_elite"}) {
    const FrameRec &f = atlas->at(std::string(s) + "_shoot");
    Image im = cut(f);
    int flash = 0;
    for (int y = -96; y <= -80; ++y)
      for (int x = 92; x <= 110; ++x) {
        // Samples every drawn pixel of a window 92..110 right of the anchor and 80..96 above it,
        // in art pixels. One bright, warm pixel is enough.
        RGBA c = im.at((x - f.ox()) / 5, (y - f.oy()) / 5);
        flash += c.a && c.r > 240 && c.g > 140 && c.b < 200;
      }
    EXPECT_GT(flash, 0) << s;
    // Every pose of a kit spans the same box, so the rifle never jumps.
    for (auto p : {"idle", "walk0", "walk1"}) {
      const FrameRec &g = atlas->at(std::string(s) + "_" + p);
      // Equal ox and dw across a kit's poses keep the anchor at the same place in every picture.
      EXPECT_EQ(g.ox(), f.ox()) << s << p;
      EXPECT_EQ(g.dw(), f.dw()) << s << p;
    }
  }
}

TEST_F(Assets, WorldPlacedAndCentredPieces) {
  struct Place {
    const char *name;
    int ox, oy;
  };
  // World-placed frames carry their stage position; the clown's heads turn about their centre.
  for (Place p : {Place{"demon", 1585, 146}, Place{"demon_eyes", 1636, 245}, Place{"clown_bal", 2679, 240},
                  Place{"clown_f", -170, -162}, Place{"clown_b", -170, -162}, Place{"clown_old", -166, -141},
                  Place{"orb", -56, -39}, Place{"orb_fire", -56, -39}, Place{"orb_fun", -56, -39}}) {
    // The demon pieces and the balloon clown carry absolute stage positions. The heads and orbs
    // carry offsets that put the anchor near their middle.
    const FrameRec &f = atlas->at(p.name);
    EXPECT_EQ(f.ox(), p.ox) << p.name;
    EXPECT_EQ(f.oy(), p.oy) << p.name;
  }
  // Lamps hang from their mount (top centre); lit and dark looks differ.
  for (auto n : {"lamp_h", "lamp_c"}) {
    for (std::string m : {std::string(n), std::string(n) + "_off"}) {
      const FrameRec &f = atlas->at(m);
      EXPECT_EQ(f.oy(), 0) << m;
      // The tolerance of 1 covers odd widths. A 47-wide duck gives dw/2 = 23, so ox may be -23 or
      // -24; a 118-wide lamp needs exactly -59.
      EXPECT_NEAR(f.ox(), -f.dw() / 2, 1) << m;
    }
    // The lit and dark pictures must not have identical pixels.
    EXPECT_FALSE(cut(atlas->at(n)).pixels() == cut(atlas->at(std::string(n) + "_off")).pixels()) << n;
  }
  // Ground props, ducks and hands stand on the floor, centred.
  std::vector<std::string> ground = {"p_bal_r", "p_bal_y", "p_bal_b", "p_barrier", "p_chair", "p_cross", "p_grave1t",
                                     "p_grave2t", "p_popcorn", "p_rock", "p_trash_t", "rbin", "rbin_red", "duck0",
                                     "duck1", "duck2"};
  for (auto &n : ground) {
    const FrameRec &f = atlas->at(n);
    // oy equal to -dh puts the bottom edge on the anchor's line.
    EXPECT_EQ(f.oy(), -f.dh()) << n;
    EXPECT_NEAR(f.ox(), -f.dw() / 2, 1) << n;
  }
  for (auto &n : lavaHands()) {
    const FrameRec &f = atlas->at(n);
    EXPECT_EQ(f.oy(), -f.dh()) << n;
    // Lava hands only need the anchor somewhere inside their width, not centred.
    EXPECT_LT(f.ox(), 0) << n;
    EXPECT_GT(f.ox() + f.dw(), 0) << n;
  }
}

// Takes the text from the first "cells" key up to the first "hands" key and collects every [a, b]
// pair in it. If either key is missing, the result is empty and the cell-count assertion fails.
std::vector<std::pair<int, int>> hellCells() {
  std::string js = slurp(voq_test::stages_js);
  size_t a = js.find("\"cells\""), b = js.find("\"hands\"");
  std::vector<std::pair<int, int>> out;
  if (a == std::string::npos || b == std::string::npos) return out;
  std::string block = js.substr(a, b - a);
  std::regex cell("\\[(\\d+),\\s*(\\d+)\\]");
  for (auto it = std::sregex_iterator(block.begin(), block.end(), cell); it != std::sregex_iterator(); ++it)
    out.push_back({std::stoi((*it)[1].str()), std::stoi((*it)[2].str())});
  return out;
}

TEST_F(Assets, TheStatueIsMadeOfExactlyTheHellCells) {
  auto cells = hellCells();
  // The statue must be built from exactly 136 cells.
  ASSERT_EQ(cells.size(), 136u);
  const FrameRec &d = atlas->at("demon");
  Image im = cut(d);
  std::set<std::pair<int, int>> set(cells.begin(), cells.end());
  std::map<std::pair<int, int>, int> filled;
  for (int y = 0; y < im.h(); ++y)
    for (int x = 0; x < im.w(); ++x) {
      if (!im.at(x, y).a) continue;
      // World position is the offset plus the pixel index, with no scale applied.
      int wx = d.ox() + x, wy = d.oy() + y;
      // Snaps to a 12-pixel cell grid whose origin is the statue's offset. For example, wx 1600
      // gives 1585 + 15/12*12 = 1597.
      std::pair<int, int> c{1585 + (wx - 1585) / 12 * 12, 146 + (wy - 146) / 12 * 12};
      EXPECT_TRUE(set.count(c)) << "statue pixel outside the cells at " << wx << "," << wy;
      ++filled[c];
    }
  // Every listed cell must hold at least one opaque statue pixel, so the cells and the picture
  // match exactly.
  for (auto &c : cells) EXPECT_GT(filled[c], 0) << "empty cell " << c.first << "," << c.second;
  // The eyes glow over the statue's face, one each side of its middle.
  const FrameRec &e = atlas->at("demon_eyes");
  Image ei = cut(e);
  int left = 0, right = 0;
  for (int y = 0; y < ei.h(); ++y)
    for (int x = 0; x < ei.w(); ++x) {
      if (!ei.at(x, y).a) continue;
      int wx = e.ox() + x, wy = e.oy() + y;
      // Each eye pixel must sit over an opaque statue pixel. Pixels with wx below 1663 count as
      // left and the rest as right.
      EXPECT_TRUE(im.at(wx - d.ox(), wy - d.oy()).a) << "eye off the statue at " << wx << "," << wy;
      (wx < 1663 ? left : right)++;
    }
  EXPECT_GT(left, 8);
  EXPECT_EQ(left, right);
}

TEST_F(Assets, TheStatueComesFromTheBackdropPainter) {
  Image src = art::readPng(voq_test::statue);
  Image im = cut(atlas->at("demon"));
  ASSERT_EQ(src.w(), im.w());
  ASSERT_EQ(src.h(), im.h());
  // The statue must match the backdrop painter's PNG pixel for pixel, including clear pixels.
  EXPECT_TRUE(src.pixels() == im.pixels());
}

TEST_F(Assets, EnemiesHaveNoStrayPixels) {
  std::vector<std::string> names = zombieFrames();
  for (auto v : {shadeFrames(), soldierFrames()}) names.insert(names.end(), v.begin(), v.end());
  for (auto n : {"clown_f", "clown_b"}) names.push_back(n);
  expectNoStrayPixels(names);
}

TEST_F(Assets, LooksAreDistinct) {
  // The same body in two looks must not be the same picture, and the four bodies differ.
  auto differ = [&](const std::string &a, const std::string &b) {
    Image ia = cut(atlas->at(a)), ib = cut(atlas->at(b));
    // Pictures of different sizes count as different without comparing pixels.
    if (ia.w() != ib.w() || ia.h() != ib.h()) return true;
    int d = 0;
    for (int y = 0; y < ia.h(); ++y)
      for (int x = 0; x < ia.w(); ++x) d += !(ia.at(x, y) == ib.at(x, y));
    return d > 40;
  };
  for (auto b : {"zA", "zB", "zC", "zD"})
    for (auto l : {"_burnt", "_clown", "_grave"})
      EXPECT_TRUE(differ(std::string(b) + "_walk0", std::string(b) + l + "_walk0")) << b << l;
  EXPECT_TRUE(differ("shade_idle", "shade_fire_idle"));
  EXPECT_TRUE(differ("shade_idle", "shade_fun_idle"));
  EXPECT_TRUE(differ("sold_idle", "sold_swat_idle"));
  EXPECT_TRUE(differ("sold_swat_idle", "sold_elite_idle"));
  EXPECT_TRUE(differ("clown_f", "clown_b"));
  // The shade dissolves: each dying frame has fewer pixels than the one before.
  for (auto s : {"shade", "shade_fire", "shade_fun"}) {
    // The first limit is 2^30, so idle always passes. After that the opaque pixel count must fall
    // strictly at each step from idle through die2.
    int prev = 1 << 30;
    for (auto p : {"_idle", "_die0", "_die1", "_die2"}) {
      int n = 0;
      for (auto c : cut(atlas->at(std::string(s) + p)).pixels()) n += c.a > 0;
      EXPECT_LT(n, prev) << s << p;
      prev = n;
    }
  }
}

TEST(Masks, RunsDecodeByTheBase36Rule) {
  // 2 keep, 4 shirt, then 45 keep and 20 shoes written in base 36.
  MaskRec m{0, 0, 71, 1, "02,14,019,3k"};
  // The runs decode as class 0 for indexes 0..1, class 1 for 2..5, class 0 for 6..50 and class 3
  // for 51..70. 2+4+45+20 gives 71, the rectangle's width.
  auto cls = decodeRuns(m);
  ASSERT_EQ(cls.size(), 71u);
  EXPECT_EQ(cls[1], 0);
  EXPECT_EQ(cls[2], 1);
  EXPECT_EQ(cls[5], 1);
  EXPECT_EQ(cls[6], 0);
  EXPECT_EQ(cls[50], 0);
  EXPECT_EQ(cls[51], 3);
  EXPECT_EQ(cls[70], 3);
  // "4z" is rejected because 4 is not a class digit.
  EXPECT_TRUE(decodeRuns({0, 0, 1, 1, "4z"}).empty());
}

TEST(Icons, SizesFormatsAndWindowsGroup) {
  struct Want {
    const char *path;
    int size;
    bool alpha;
  };
  // Only icon.png may keep an alpha channel; the other icons must be written without one.
  for (Want w : {Want{"icon.png", 192, true}, Want{"icons/apple-touch-icon.png", 180, false},
                 Want{"icons/icon-192.png", 192, false}, Want{"icons/icon-512.png", 512, false}}) {
    bool alpha = true;
    Image im = art::readPng(kGame + "/" + w.path, &alpha);
    EXPECT_EQ(im.w(), w.size) << w.path;
    EXPECT_EQ(im.h(), w.size) << w.path;
    EXPECT_EQ(alpha, w.alpha) << w.path;
  }
  std::string ico = slurp(voq_test::ico);
  // The file needs at least a 6-byte ICO header plus five 16-byte directory entries.
  ASSERT_GE(ico.size(), 6u + 5 * 16);
  // ICO fields are little-endian, so bytes are combined low byte first.
  auto u16 = [&](size_t o) { return unsigned(uint8_t(ico[o])) | unsigned(uint8_t(ico[o + 1])) << 8; };
  auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
  // In the ICO header, type 1 marks an icon, and the image count must be 5.
  EXPECT_EQ(u16(2), 1u);
  ASSERT_EQ(u16(4), 5u);
  const unsigned sizes[] = {256, 64, 48, 32, 16};
  for (size_t i = 0; i < 5; ++i) {
    size_t e = 6 + 16 * i;
    // A width byte of 0 means 256 in the ICO format.
    unsigned w = uint8_t(ico[e]) ? uint8_t(ico[e]) : 256;
    EXPECT_EQ(w, sizes[i]);
    EXPECT_EQ(u16(e + 6), 32u) << "bits per pixel of " << w;
    // Each entry gives the byte length and file offset of its image. Both must fall within the
    // file.
    unsigned len = u32(e + 8), off = u32(e + 12);
    ASSERT_LE(size_t(off) + len, ico.size());
    if (w == 256) {
      // The 256 image is stored as PNG: bytes 1..3 of its signature spell PNG.
      EXPECT_EQ(ico.substr(off + 1, 3), "PNG");
    } else {
      // The smaller images are bitmaps: a 40-byte header, the width, a height doubled for the
      // image plus its mask, and 32 bits per pixel.
      EXPECT_EQ(u32(off), 40u);
      EXPECT_EQ(u32(off + 4), w);
      EXPECT_EQ(u32(off + 8), 2 * w);
      EXPECT_EQ(u16(off + 14), 32u);
    }
  }
}

// The 48-pixel image is drawn at its size: an enlargement of the 16-pixel design by three would
// make every 3 x 3 block one colour.
TEST(Icons, FortyEightIsDrawnAtItsSize) {
  // Little-endian like the other test's reader, but written as one loop.
  std::string ico = slurp(voq_test::ico);
  auto u32 = [&](size_t o) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(ico[o + size_t(i)]);
    return v;
  };
  size_t at = 0;
  for (size_t i = 0; i < 5; ++i)
    if (uint8_t(ico[6 + 16 * i]) == 48) at = u32(6 + 16 * i + 12);
  ASSERT_NE(at, 0u) << "no 48-pixel image";
  // The header is 40 bytes. The pixels follow it bottom-up, so row y is stored at index 47 - y,
  // with 4 bytes per pixel.
  const size_t pixels = at + 40;  // bottom-up BGRA rows after the header
  auto px = [&](int x, int y) { return u32(pixels + (size_t(47 - y) * 48 + size_t(x)) * 4); };
  int mixed = 0;
  // 16 times 16 gives 256 blocks of 3 by 3. More than 48 of them must hold more than one colour.
  for (int by = 0; by < 48; by += 3)
    for (int bx = 0; bx < 48; bx += 3) {
      bool one = true;
      for (int k = 0; k < 9; ++k) one = one && px(bx + k % 3, by + k / 3) == px(bx, by);
      mixed += !one;
    }
  EXPECT_GT(mixed, 48) << "blocks of three pixels not all one colour: " << mixed << " of 256";
}

TEST(PngIo, SmallestFormKeepsEveryPixel) {
  // The process id keeps the directory apart from other concurrent runs.
  fs::path tmp = fs::temp_directory_path() / ("voq_png_test_" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  // a few colours: clear (one with a hidden colour), see-through and opaque; and 300 opaque colours
  Image few(40, 30), many(300, 2);
  for (int y = 0; y < few.h(); ++y)
    for (int x = 0; x < few.w(); ++x)
      few.ref(x, y) = (x + y) % 4 == 0 ? RGBA(5, 6, 7, 0) : (x + y) % 4 == 1 ? RGBA(10, 20, 30, 128)
                      : (x + y) % 4 == 2 ? RGBA(200, 100, 50) : art::kClear;
  // uint8_t(x) wraps past 255, but x/2 keeps all 300 colours distinct. More than 256 colours rule
  // out a palette.
  for (int x = 0; x < many.w(); ++x) many.ref(x, 0) = many.ref(x, 1) = RGBA(uint8_t(x), uint8_t(x / 2), uint8_t(x % 7));
  struct Case {
    const char *name;
    const Image &im;
    bool alpha;
    int type;  // PNG colour type: 2 RGB, 3 palette, 6 RGBA
  };
  // A few colours must give a palette whether or not alpha is kept. Many colours must give RGBA,
  // or RGB when written opaque.
  for (const Case &c : {Case{"few", few, true, 3}, Case{"few_opaque", few, false, 3}, Case{"many", many, true, 6},
                        Case{"many_opaque", many, false, 2}}) {
    std::string path = (tmp / (std::string(c.name) + ".png")).string();
    art::writePng(path, c.im, c.alpha);
    std::string bytes = slurp(path);
    ASSERT_GT(bytes.size(), 25u) << c.name;
    // Byte 25 of a PNG file is the IHDR colour type: 8 signature bytes, 8 chunk bytes, 8 size
    // bytes and 1 depth byte come before it.
    EXPECT_EQ(int(uint8_t(bytes[25])), c.type) << c.name;
    Image back = art::readPng(path);
    ASSERT_EQ(back.w(), c.im.w());
    ASSERT_EQ(back.h(), c.im.h());
    for (int y = 0; y < back.h(); ++y)
      for (int x = 0; x < back.w(); ++x) {
        RGBA want = c.im.at(x, y);
        // Written without alpha, every pixel reads back opaque. Any fully clear pixel reads back
        // as kClear, losing its hidden colour.
        if (!c.alpha) want.a = 255;
        if (want.a == 0) want = art::kClear;
        ASSERT_TRUE(back.at(x, y) == want) << c.name << " at " << x << "," << y;
      }
  }
  fs::remove_all(tmp);
}

TEST(Determinism, TwoRunsWriteTheSameBytes) {
  fs::path tmp = fs::temp_directory_path() / ("voq_art_test_" + std::to_string(::getpid()));
  // Clears any leftovers from an earlier run that had the same process id.
  fs::remove_all(tmp);
  for (const char *run : {"a", "b"}) {
    std::string dir = (tmp / run).string();
    // Each path is quoted so that spaces survive the shell. With &&, the icon tool runs and system
    // returns 0 only if the atlas tool succeeds first.
    std::string cmd = std::string("\"") + voq_test::atlas_tool + "\" \"" + dir + "\" - \"" + voq_test::statue + "\" && \"" +
                      voq_test::icon_tool +
                      "\" \"" + dir + "\" \"" + dir + "/voq.ico\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  for (auto f : {"assets/atlas0.png", "assets/atlas1.png", "js/atlas.js", "js/costume_masks.js", "icon.png",
                 "icons/apple-touch-icon.png", "icons/icon-192.png", "icons/icon-512.png", "voq.ico"}) {
    std::string a = slurp((tmp / "a" / f).string()), b = slurp((tmp / "b" / f).string());
    EXPECT_FALSE(a.empty()) << f;
    EXPECT_TRUE(a == b) << f << " differs between runs";
    // The two runs must match each other byte for byte. Each file except the icon must also match
    // the copy in the game directory.
    if (std::string(f) != "voq.ico") EXPECT_TRUE(a == slurp(kGame + "/" + f)) << f << " differs from the build's";
  }
  // The temporary tree is removed only when the test reaches its end.
  fs::remove_all(tmp);
}

}  // namespace
