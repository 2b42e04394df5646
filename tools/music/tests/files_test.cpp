// Checks the built tracks the way a player meets them: decoded with ffmpeg.
//   music_files_test ASSETS_DIR VOQ_MUSIC_BINARY
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include <unistd.h>

#include "music.hpp"

namespace fs = std::filesystem;

namespace {

// Set once by main from the command line before any test runs; every test builds its file paths
// and the re-render command from these two values.
std::string gAssets, gTool;

// Runs a shell command and returns everything it wrote to stdout. If popen fails, the result is an
// empty string. stderr is only captured when the command itself adds 2>&1.
std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

// ffmpeg writes interleaved 32-bit little-endian floats to stdout, and those bytes are copied into
// host floats. Trailing bytes that do not fill a whole float are dropped. A failed decode gives an
// empty vector.
std::vector<float> decode(const std::string& file) {
  const std::string pcm = run(std::string(VOQ_FFMPEG) + " -v error -i '" + file + "' -f f32le -acodec pcm_f32le -");
  std::vector<float> x(pcm.size() / sizeof(float));
  std::memcpy(x.data(), pcm.data(), x.size() * sizeof(float));
  return x;
}

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Mean square over the samples in [from, to), in decibels. The 1e-20 keeps log10 finite on pure
// silence, which comes out as -200 dB. The code requires to > from.
double rmsDb(const std::vector<float>& x, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
  return 10 * std::log10(sum / static_cast<double>(to - from) + 1e-20);
}

class Track : public ::testing::TestWithParam<std::string> {};

TEST_P(Track, DecodesToTheRenderedLoop) {
  const music::Song* song = nullptr;
  for (const auto& s : music::songs())
    if (s.file == GetParam()) song = &s;
  ASSERT_NE(song, nullptr);
  const std::string file = gAssets + "/" + song->file;
  ASSERT_TRUE(fs::exists(file)) << file;

  const std::string probe =
      run(std::string(VOQ_FFPROBE) + " -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels "
                                     "-of default=nw=1 '" + file + "'");
  EXPECT_NE(probe.find("codec_name=mp3"), std::string::npos) << probe;
  EXPECT_NE(probe.find("sample_rate=44100"), std::string::npos) << probe;
  EXPECT_NE(probe.find("channels=2"), std::string::npos) << probe;

  const auto x = decode(file);
  // The samples are interleaved stereo, so each frame holds two floats.
  const size_t frames = x.size() / 2;
  // The gapless header works: the decoder returns exactly the loop, no encoder delay or padding.
  EXPECT_EQ(static_cast<long>(frames), music::loopSamples(*song));
  EXPECT_GE(frames, 90u * music::kRate);
  // This assertion stops the test before the half-second windows and the seam lookups below could
  // read past a short buffer.
  ASSERT_GT(frames, static_cast<size_t>(music::kRate));

  float peak = 0;
  for (float v : x) peak = std::max(peak, std::abs(v));
  EXPECT_LT(20 * std::log10(peak), -1.0) << "peak " << peak;

  // The seam: no jump between the last and the first sample, and no sharper edge there than
  // the music itself has (second differences against the track's own 99.9th percentile).
  std::vector<float> edge;
  edge.reserve(x.size());
  // The step of 2 keeps each second difference within one channel. For example, i=2 combines x[0],
  // x[2] and x[4], which are all left-channel samples.
  for (size_t i = 2; i + 2 < frames * 2; ++i)
    edge.push_back(std::abs(x[(i - 2)] - 2 * x[i] + x[i + 2]));
  // A partial sort puts the 99.9th percentile at that index. With 1,000,000 edges, that is index
  // 999,000.
  std::nth_element(edge.begin(), edge.begin() + edge.size() * 999 / 1000, edge.end());
  const float sharp = edge[edge.size() * 999 / 1000];
  for (int ch = 0; ch < 2; ++ch) {
    // Frame indices wrap around the loop. For example, at(-1) maps to frame frames-1, so the check
    // compares the last frame with the first, as a looping player would.
    auto at = [&](long i) { return x[static_cast<size_t>(((i % static_cast<long>(frames)) + frames) % frames) * 2 + ch]; };
    EXPECT_LT(std::abs(at(0) - at(-1)), 0.02f) << "channel " << ch;
    float worst = 0;
    // The 64 second differences here straddle the seam, from 32 frames before it to 31 after.
    for (long i = -32; i < 32; ++i) worst = std::max(worst, std::abs(at(i - 1) - 2 * at(i) + at(i + 1)));
    EXPECT_LE(worst, sharp) << "channel " << ch;
  }
  // The end flows into the start: neither side of the seam is silence.
  const size_t half = music::kRate / 2 * 2;
  // half = kRate/2*2 samples is half a second of stereo. If kRate is 44100, that is 44100 samples,
  // or 22050 frames. It is rounded down to an even count, so the tail window starts on a left
  // sample.
  const double head = rmsDb(x, 0, half), tail = rmsDb(x, x.size() - half, x.size());
  EXPECT_GT(head, -40) << "start";
  EXPECT_GT(tail, -40) << "end";
  EXPECT_LT(std::abs(head - tail), 15) << "start " << head << " dB, end " << tail << " dB";
}

// The name generator replaces dots because test names allow only letters, digits and underscores.
// For example, "music.mp3" becomes "music_mp3".
INSTANTIATE_TEST_SUITE_P(Music, Track,
                         ::testing::Values("music.mp3", "music_1.mp3", "music_2.mp3", "music_3.mp3", "music_4.mp3"),
                         [](const auto& info) {
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), '.', '_');
                           return n;
                         });

TEST(Music, SizeAndLoudnessAcrossTracks) {
  uintmax_t total = 0;
  std::map<std::string, double> lufs;
  // ebur128 logs running integrated values before its summary. The loop below keeps the last
  // match, which is the summary figure.
  const std::regex integrated(R"(I:\s+(-?[0-9.]+) LUFS)");
  for (const auto& s : music::songs()) {
    const std::string file = gAssets + "/" + s.file;
    ASSERT_TRUE(fs::exists(file)) << file;
    total += fs::file_size(file);
    const std::string log = run(std::string(VOQ_FFMPEG) + " -hide_banner -nostats -i '" + file +
                                "' -af ebur128 -f null - 2>&1");
    std::smatch m;
    std::string::const_iterator from = log.begin();
    double last = 0;
    bool found = false;
    while (std::regex_search(from, log.end(), m, integrated)) last = std::stod(m[1]), found = true, from = m[0].second;
    ASSERT_TRUE(found) << s.file;
    lufs[s.file] = last;
  }
  EXPECT_LT(total, 12u * 1000 * 1000);
  // The loudest and quietest tracks may differ by at most 3 LU.
  auto [lo, hi] = std::minmax_element(lufs.begin(), lufs.end(), [](auto& a, auto& b) { return a.second < b.second; });
  EXPECT_LE(hi->second - lo->second, 3.0) << lo->first << " " << lo->second << " vs " << hi->first << " " << hi->second;
  for (const auto& [f, l] : lufs) EXPECT_GT(l, -23) << f;
}

TEST(Music, SameBytesOnEveryRender) {
  // The process id in the directory name keeps concurrent runs from sharing output.
  const fs::path dir = fs::temp_directory_path() / ("voq_music_again_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Single quotes wrap both paths so that spaces survive the shell. The renderer must exit with 0.
  ASSERT_EQ(std::system(("'" + gTool + "' '" + dir.string() + "'").c_str()), 0);
  for (const auto& s : music::songs()) {
    const std::string a = slurp(fs::path(gAssets) / s.file), b = slurp(dir / s.file);
    EXPECT_FALSE(a.empty()) << s.file;
    // Whole-file byte equality is checked, so any change in encoder output fails the test.
    EXPECT_TRUE(a == b) << s.file << " differs between renders";
  }
  // This line is reached only if no assertion failed earlier; otherwise the directory is left
  // behind.
  fs::remove_all(dir);
}

}  // namespace

// InitGoogleTest first removes gtest flags from argv, so argv[1] and argv[2] are the two
// positional arguments. The program exits with 2 when either is missing.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: music_files_test ASSETS_DIR VOQ_MUSIC_BINARY\n");
    return 2;
  }
  gAssets = argv[1];
  gTool = argv[2];
  return RUN_ALL_TESTS();
}
