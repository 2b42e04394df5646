// The synthesizer: band-limited pulse and saw, triangle, sine, a drawbar organ and noise,
// each through ADSR and a state-variable filter with its own envelope, then a tempo-synced
// ping-pong echo and the master (DC cut, loudness, peak limiter, loop seam).
#include <algorithm>
#include <array>
#include <cmath>

#include "music.hpp"

namespace music {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSineSize = 4096;

const std::array<float, kSineSize + 1>& sineTable() {
  static const auto table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(2 * kPi * i / kSineSize));
    return t;
  }();
  return table;
}

inline float sine(double phase) {  // phase in cycles
  const auto& t = sineTable();
  double p = (phase - std::floor(phase)) * kSineSize;
  int i = static_cast<int>(p);
  float f = static_cast<float>(p - i);
  return t[i] + (t[i + 1] - t[i]) * f;
}

// Same table on a 32-bit phase: wraps for free, so organ partials are whole multiples of one phase.
inline float sineU(uint32_t p) {
  const auto& t = sineTable();
  const uint32_t i = p >> 20;
  const float f = static_cast<float>(p & 0xFFFFFu) * (1.f / 1048576.f);
  return t[i] + (t[i + 1] - t[i]) * f;
}

// Removes the step discontinuities of naive saw and pulse (polyBLEP), so high notes do not alias.
inline float blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.f;
}

// Small deterministic generator: noise must be the same on every build.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
  float next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) * (2.0f / 4294967296.0f) - 1.0f;
  }
};

struct Svf {
  float ic1 = 0, ic2 = 0;
  float a1 = 1, a2 = 0, a3 = 0, k = 2;
  void set(float hz, float reso) {
    hz = std::clamp(hz, 20.f, kRate * 0.45f);
    const float g = static_cast<float>(std::tan(kPi * hz / kRate));
    k = 2.f - 2.f * std::clamp(reso, 0.f, 0.95f);
    a1 = 1.f / (1.f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  float run(float v0, Filter mode) {
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    switch (mode) {
      case Filter::Low: return v2;
      case Filter::Band: return v1;
      case Filter::High: return v0 - k * v1 - v2;
    }
    return v2;
  }
};

float envelope(const Inst& in, double t, double held) {
  auto level = [&](double x) {
    if (x < in.a) return x / in.a;
    return in.s + (1.0 - in.s) * std::exp(-(x - in.a) * 5.0 / in.d);
  };
  if (t < held) return static_cast<float>(level(t));
  const double off = level(held);
  return static_cast<float>(off * std::exp(-(t - held) * 6.0 / in.r));
}

// Seconds a note sounds for, release included.
double soundLength(const Inst& in, double held) {
  if (in.s <= 0.001f) held = std::min(held, static_cast<double>(in.a + in.d));
  return held + in.r;
}

// Renders one voice (one side of the stereo image when detuned) into out, wrapping at the loop end.
void voice(const Inst& in, const Note& n, double stepSec, float detuneCents, uint32_t seed,
           std::vector<float>& out, std::vector<float>* echoOut, float gainOut, float echoGain) {
  const long total = static_cast<long>(out.size());
  const double held = n.len * stepSec;
  const long count = static_cast<long>(soundLength(in, held) * kRate);
  long at = std::lround(n.step * stepSec * kRate) % total;
  const double baseMidi = n.midi + detuneCents / 100.0;
  const float amp = in.gain * n.vel;
  Rng rng(seed);
  Svf svf;
  double phase = 0;
  uint32_t sub = 0;
  const double keyHz = midiHz(n.midi);
  float sample = 0;
  // Envelopes, pitch, width and filter move at a control rate; the level is interpolated between.
  constexpr int kBlock = 16;
  double dt = 0, duty = 0.5;
  float env0 = 0, envStep = 0, trem = 1;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (i % kBlock == 0) {
      double cutoff = in.cutoff;
      if (in.cutoffEnv != 0) cutoff *= std::pow(2.0, in.cutoffEnv * std::exp(-t / in.cutoffDecay));
      if (in.keyTrack > 0) cutoff *= std::pow(keyHz / 261.63, in.keyTrack);
      svf.set(static_cast<float>(cutoff), in.reso);
      double midi = baseMidi;
      if (in.pitch0 != 0) midi += in.pitch0 * std::exp(-t / in.pitchTime);
      if (in.vibDepth > 0 && t > in.vibDelay) {
        const double ramp = std::min(1.0, (t - in.vibDelay) / 0.3);
        midi += in.vibDepth * ramp * sine(t * in.vibRate);
      }
      dt = midiHz(midi) / kRate;
      duty = in.duty1;
      if (in.dutyTime > 0 && t < in.dutyTime) duty = in.duty0 + (in.duty1 - in.duty0) * (t / in.dutyTime);
      if (in.pwmDepth > 0) duty += in.pwmDepth * sine(t * in.pwmRate);
      duty = std::clamp(duty, 0.05, 0.95);
      if (in.tremDepth > 0) trem = static_cast<float>(1.0 - in.tremDepth * (0.5 + 0.5 * sine(t * in.tremRate)));
      env0 = envelope(in, t, held);
      envStep = (envelope(in, t + static_cast<double>(kBlock) / kRate, held) - env0) / kBlock;
    }
    const float env = env0 + envStep * static_cast<float>(i % kBlock);
    float v = 0;
    switch (in.wave) {
      case Wave::Pulse: {
        double p2 = phase + 1.0 - duty;
        if (p2 >= 1.0) p2 -= 1.0;
        v = (phase < duty ? 1.f : -1.f) + blep(phase, dt) - blep(p2, dt);
        v -= static_cast<float>(2 * duty - 1);  // no DC, so width sweeps do not thump
        break;
      }
      case Wave::Saw:
        v = static_cast<float>(2 * phase - 1) - blep(phase, dt);
        break;
      case Wave::Triangle:
        v = static_cast<float>(1 - 4 * std::abs(phase - 0.5));
        break;
      case Wave::Sine:
        v = sine(phase);
        break;
      case Wave::Organ:  // drawbars 16', 8', 5 1/3', 4', 2 2/3', 2' on a phase at half the note
        v = 0.45f * sineU(sub) + sineU(sub * 2) + 0.5f * sineU(sub * 3) + 0.55f * sineU(sub * 4) +
            0.25f * sineU(sub * 6) + 0.3f * sineU(sub * 8);
        v *= 0.4f;
        sub += static_cast<uint32_t>(dt * 2147483648.0);
        break;
      case Wave::Noise:
        // Pitch sets a sample-and-hold rate: low notes give a grainy, metallic noise.
        if (dt >= 1.0 || phase + dt >= 1.0 || i == 0) sample = rng.next();
        v = sample;
        break;
    }
    phase += dt;
    if (phase >= 1.0) phase -= std::floor(phase);
    if (in.crush > 0) v = std::round(v * in.crush) / in.crush;
    v = svf.run(v, in.filter);
    v *= amp * env * trem;
    out[at] += v * gainOut;
    if (echoOut) (*echoOut)[at] += v * echoGain;
    if (++at == total) at = 0;
  }
}

// Ping-pong echo over a loop: one warm-up pass so the start hears the end's echoes.
void echo(const Song& song, const Stereo& send, Stereo& mix) {
  const long n = static_cast<long>(send.l.size());
  const long d = std::max(1L, std::lround(song.echo.steps * stepSeconds(song) * kRate));
  std::vector<float> bl(d, 0.f), br(d, 0.f);
  const float lpA = static_cast<float>(1.0 - std::exp(-2 * kPi * song.echo.tone / kRate));
  float zl = 0, zr = 0;
  long w = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (long i = 0; i < n; ++i) {
      const float outL = bl[w], outR = br[w];
      zl += lpA * (outL - zl);
      zr += lpA * (outR - zr);
      // Input enters left, and each repeat crosses to the other side.
      bl[w] = 0.5f * (send.l[i] + send.r[i]) + zr * song.echo.feedback;
      br[w] = zl * song.echo.feedback;
      if (++w == d) w = 0;
      if (pass == 1) {
        mix.l[i] += outL * song.echo.mix;
        mix.r[i] += outR * song.echo.mix;
      }
    }
  }
}

struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// K-weighting of BS.1770 for this sample rate (shelf then high-pass).
std::array<Biquad, 2> kWeighting() {
  const double fs = kRate;
  double f0 = 1681.974450955533, G = 3.999843853973347, Q = 0.7071752369554196;
  double K = std::tan(kPi * f0 / fs), Vh = std::pow(10.0, G / 20.0), Vb = std::pow(Vh, 0.4996667741545416);
  double a0 = 1.0 + K / Q + K * K;
  Biquad shelf{(Vh + Vb * K / Q + K * K) / a0, 2.0 * (K * K - Vh) / a0, (Vh - Vb * K / Q + K * K) / a0,
               2.0 * (K * K - 1.0) / a0, (1.0 - K / Q + K * K) / a0};
  f0 = 38.13547087602444, Q = 0.5003270373238773;
  K = std::tan(kPi * f0 / fs);
  a0 = 1.0 + K / Q + K * K;
  Biquad hp{1.0 / a0, -2.0 / a0, 1.0 / a0, 2.0 * (K * K - 1.0) / a0, (1.0 - K / Q + K * K) / a0};
  return {shelf, hp};
}

}  // namespace

Stereo render(const Song& song) {
  long steps = 0;
  const auto notes = sequence(song, steps);
  const double stepSec = stepSeconds(song);
  const long n = loopSamples(song);
  Stereo dry{std::vector<float>(n, 0.f), std::vector<float>(n, 0.f)};
  Stereo send{std::vector<float>(n, 0.f), std::vector<float>(n, 0.f)};
  uint32_t seed = 12345;
  for (const Note& note : notes) {
    const Inst& in = song.insts.at(note.inst);
    seed = seed * 1664525u + 1013904223u;
    const float pan = std::clamp(in.pan, -1.f, 1.f);
    const float gl = static_cast<float>(std::cos((pan + 1) * kPi / 4)) * 1.41421356f;
    const float gr = static_cast<float>(std::sin((pan + 1) * kPi / 4)) * 1.41421356f;
    const bool es = in.echo > 0;
    if (in.detune != 0) {
      voice(in, note, stepSec, -in.detune / 2, seed, dry.l, es ? &send.l : nullptr, gl, in.echo);
      voice(in, note, stepSec, in.detune / 2, seed ^ 0x5bd1e995u, dry.r, es ? &send.r : nullptr, gr, in.echo);
    } else {
      // Same voice on both sides: render once, then spread by pan.
      static thread_local std::vector<float> tmp, tmpEcho;
      const double held = note.len * stepSec;
      const long count = static_cast<long>(soundLength(in, held) * kRate) + 1;
      tmp.assign(count, 0.f);
      Note local = note;
      local.step = 0;
      voice(in, local, stepSec, 0, seed, tmp, nullptr, 1.f, 0.f);
      long at = std::lround(note.step * stepSec * kRate) % n;
      for (long i = 0; i < count; ++i) {
        dry.l[at] += tmp[i] * gl;
        dry.r[at] += tmp[i] * gr;
        if (es) send.l[at] += tmp[i] * gl * in.echo, send.r[at] += tmp[i] * gr * in.echo;
        if (++at == n) at = 0;
      }
    }
  }
  echo(song, send, dry);
  return dry;
}

double loudnessLufs(const Stereo& s) {
  const long n = static_cast<long>(s.l.size());
  std::vector<double> pw(n);
  for (int ch = 0; ch < 2; ++ch) {
    auto f = kWeighting();
    const auto& x = ch ? s.r : s.l;
    for (long i = 0; i < n; ++i) {
      double y = f[1].run(f[0].run(x[i]));
      pw[i] = (ch ? pw[i] : 0.0) + y * y;
    }
  }
  const long block = kRate * 4 / 10, hop = block / 4;
  std::vector<double> blocks;
  for (long b = 0; b + block <= n; b += hop) {
    double sum = 0;
    for (long i = b; i < b + block; ++i) sum += pw[i];
    blocks.push_back(sum / block);
  }
  auto lufs = [](double m) { return -0.691 + 10 * std::log10(std::max(m, 1e-12)); };
  double mean = 0;
  int count = 0;
  for (double m : blocks)
    if (lufs(m) > -70) mean += m, ++count;
  if (!count) return -70;
  const double rel = lufs(mean / count) - 10;
  mean = 0, count = 0;
  for (double m : blocks)
    if (lufs(m) > -70 && lufs(m) > rel) mean += m, ++count;
  return count ? lufs(mean / count) : -70;
}

float master(Stereo& s, float targetLufs, float ceiling) {
  const long n = static_cast<long>(s.l.size());
  // DC and subsonic cut; run over the loop twice so the filter state at the top is the end's.
  for (auto* ch : {&s.l, &s.r}) {
    const double a = std::exp(-2 * kPi * 25.0 / kRate);
    double x1 = 0, y1 = 0;
    for (int pass = 0; pass < 2; ++pass)
      for (long i = 0; i < n; ++i) {
        const double x = (*ch)[i];
        const double y = a * (y1 + x - x1);
        x1 = x, y1 = y;
        if (pass) (*ch)[i] = static_cast<float>(y);
      }
  }
  const double gain = std::pow(10.0, (targetLufs - loudnessLufs(s)) / 20.0);
  for (long i = 0; i < n; ++i) s.l[i] *= static_cast<float>(gain), s.r[i] *= static_cast<float>(gain);

  // Peak limiter: the gain each sample needs, spread over a short window around every peak,
  // then smoothed with a box no wider than the window, so no peak escapes. Circular, as the loop is.
  const long w = kRate / 400;  // 2.5 ms
  std::vector<float> need(n, 1.f);
  bool any = false;
  for (long i = 0; i < n; ++i) {
    const float p = std::max(std::abs(s.l[i]), std::abs(s.r[i]));
    if (p > ceiling) {
      any = true;
      const float g = ceiling / p;
      for (long k = -w; k <= w; ++k) {
        float& v = need[((i + k) % n + n) % n];
        v = std::min(v, g);
      }
    }
  }
  float deepest = 1.f;
  if (any) {
    const long h = w / 2;
    double acc = 0;
    for (long k = -h; k <= h; ++k) acc += need[((k % n) + n) % n];
    for (long i = 0; i < n; ++i) {
      const float g = static_cast<float>(acc / (2 * h + 1));
      acc += need[(i + h + 1) % n] - need[((i - h) % n + n) % n];
      s.l[i] *= g, s.r[i] *= g;
      deepest = std::min(deepest, g);
    }
  }
  // The seam: a few milliseconds of fade on both sides. The music is continuous across the
  // loop, and this keeps a player that leaves a gap there from clicking.
  const long f = kRate * 3 / 1000;
  for (long i = 0; i < f; ++i) {
    const float g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * (i + 0.5) / f));
    s.l[i] *= g, s.r[i] *= g;
    s.l[n - 1 - i] *= g, s.r[n - 1 - i] *= g;
  }
  return static_cast<float>(20 * std::log10(deepest));
}

}  // namespace music
