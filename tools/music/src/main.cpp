// voq_music OUTDIR [file...]: renders the game's music tracks into OUTDIR (all five by default).
// --wav also writes the mastered loop as 16-bit WAV beside each MP3 (for listening); --time reports
// how long each stage took; --list prints each track's tempo, metre, key and length.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

#include "music.hpp"

namespace {

constexpr float kCeiling = 0.79f;  // -2 dBFS before encoding: MP3 overshoot stays under -1 dBFS
constexpr int kKbps = 128;          // five tracks of about 100 s stay well under 12 MB

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

void writeWav(const std::string& path, const music::Stereo& s) {
  const uint32_t n = static_cast<uint32_t>(s.l.size());
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { b.push_back(static_cast<uint8_t>(v)), b.push_back(static_cast<uint8_t>(v >> 8)); };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  tag("RIFF"), u32(36 + n * 4), tag("WAVE"), tag("fmt "), u32(16), u16(1), u16(2);
  u32(music::kRate), u32(music::kRate * 4), u16(4), u16(16), tag("data"), u32(n * 4);
  for (uint32_t i = 0; i < n; ++i)
    for (float v : {s.l[i], s.r[i]}) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767))));
  writeFile(path, b);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: voq_music OUTDIR [--wav] [--time] [--list] [file.mp3...]\n";
    return 2;
  }
  const std::string dir = argv[1];
  bool wav = false, timing = false;
  std::vector<const music::Song*> todo;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--wav") { wav = true; continue; }
    if (a == "--time") { timing = true; continue; }
    if (a == "--list") {
      for (const auto& s : music::songs())
        std::printf("%s\t%s\t%.0f BPM\t%d/4\t%s\t%.1f s\n", s.file.c_str(), s.title.c_str(), s.bpm, s.beatsPerBar,
                    s.key.c_str(), static_cast<double>(music::loopSamples(s)) / music::kRate);
      return 0;
    }
    bool found = false;
    for (const auto& s : music::songs()) if (s.file == a) todo.push_back(&s), found = true;
    if (!found) { std::cerr << "voq_music: no track " << a << "\n"; return 2; }
  }
  if (todo.empty()) for (const auto& s : music::songs()) todo.push_back(&s);

  // Tracks are independent: spread them over two threads (the asset build shares two cores).
  std::vector<std::string> errors(todo.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < todo.size();) {
      try {
        const music::Song& song = *todo[i];
        // Thread CPU time: the build machine is shared, wall time says little.
        auto now = [] {
          timespec ts{};
          clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
          return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
        };
        auto t0 = now();
        music::Stereo s = music::render(song);
        auto t1 = now();
        const float limited = music::master(s, song.loudness, kCeiling);
        auto t2 = now();
        writeFile(dir + "/" + song.file, music::encodeMp3(s, kKbps));
        auto t3 = now();
        if (timing) {
          std::fprintf(stderr, "%s: cpu ms: render %.0f, master %.0f, encode %.0f; limiter %.1f dB\n",
                       song.file.c_str(), t1 - t0, t2 - t1, t3 - t2, limited);
        }
        if (wav) writeWav(dir + "/" + song.file.substr(0, song.file.size() - 4) + ".wav", s);
      } catch (const std::exception& e) {
        errors[i] = todo[i]->file + ": " + e.what();
      }
    }
  };
  std::thread other(work);
  work();
  other.join();
  int status = 0;
  for (const auto& e : errors)
    if (!e.empty()) std::cerr << "voq_music: " << e << "\n", status = 1;
  return status;
}
