// Reading the compositions: note names, chord symbols and step patterns become notes.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "music.hpp"

namespace music {
namespace {

// Every parse error below is raised through this one helper, so a bad pattern reaches the caller
// of sequence() as a std::runtime_error whose message names the offending token.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// Maps a note letter in either case to its natural pitch class, from c = 0 up to b = 11. Any other
// character gives -1, and parseChord and parseNote both reject that.
int pitchClass(char c) {
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'c': return 0;
    case 'd': return 2;
    case 'e': return 4;
    case 'f': return 5;
    case 'g': return 7;
    case 'a': return 9;
    case 'b': return 11;
  }
  return -1;
}

// Splits on spaces and bar lines; bar lines are only there for the reader.
std::vector<std::string> tokens(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    // Runs of separators collapse, so "e5  _ | g5" gives three tokens. A pattern can therefore be
    // split over several string literals with bar lines between them.
    if (std::isspace(static_cast<unsigned char>(c)) || c == '|') {
      if (!cur.empty()) out.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  // The last token has no separator after it, so it is flushed here.
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Drum lanes are written one character per step.
std::vector<std::string> drumTokens(const std::string& s) {
  std::vector<std::string> out;
  // Each character that is neither a space nor a bar line is one step, so "k-k_" is four steps. A
  // "_" here becomes its own token and holds a drum hit just as it holds a note.
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c)) && c != '|') out.emplace_back(1, c);
  return out;
}

// Tones can go above 11 for extensions: add9 contains 14 and 7b9 contains 13. voice() folds them
// into one octave with % 12, while arps add them unchanged.
struct Chord {
  int root;                // midi pitch class 0..11
  std::vector<int> tones;  // semitones above the root's pitch class, ascending
};

// A root letter, at most one '#' or 'b', then a quality that must match a kQual key exactly. For
// example "Bbmaj7" gives root 10 and {0,4,7,11}, and "E5" gives root 4 and {0,7}. "Bbb" leaves the
// quality "b" and fails.
Chord parseChord(const std::string& sym) {
  if (sym.empty()) fail("empty chord");
  int pc = pitchClass(sym[0]);
  if (pc < 0) fail("bad chord root in '" + sym + "'");
  size_t i = 1;
  if (i < sym.size() && (sym[i] == '#' || sym[i] == 'b')) pc += sym[i] == '#' ? 1 : -1, ++i;
  // Adding 12 before the modulo makes "Cb" come out as 11 instead of -1.
  pc = (pc + 12) % 12;
  const std::string q = sym.substr(i);
  static const std::map<std::string, std::vector<int>> kQual = {
      {"", {0, 4, 7}},          {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},
      {"m7", {0, 3, 7, 10}},    {"maj7", {0, 4, 7, 11}},  {"dim", {0, 3, 6}},
      {"dim7", {0, 3, 6, 9}},   {"m7b5", {0, 3, 6, 10}},  {"aug", {0, 4, 8}},
      {"sus4", {0, 5, 7}},      {"sus2", {0, 2, 7}},      {"5", {0, 7}},
      {"add9", {0, 4, 7, 14}},  {"madd9", {0, 3, 7, 14}}, {"m6", {0, 3, 7, 9}},
      {"6", {0, 4, 7, 9}},      {"mmaj7", {0, 3, 7, 11}}, {"7b9", {0, 4, 7, 10, 13}},
  };
  auto it = kQual.find(q);
  if (it == kQual.end()) fail("unknown chord quality in '" + sym + "'");
  return {pc, it->second};
}

// Chord-relative degree for bass lines: 1 root, 3 the chord's third, 5 its fifth, 7 its seventh.
int degree(const Chord& c, char d) {
  auto has = [&](int st) { return std::find(c.tones.begin(), c.tones.end(), st) != c.tones.end(); };
  // Degrees 3, 5, 6 and 7 follow the chord's quality. In C, '3' is 4 semitones; in Cm it is 3. '5'
  // is 6 over a dim chord, 8 over aug, and 7 otherwise. '6' is a minor sixth over a minor third.
  // '7' picks the major seventh, then the dim7's 9, and falls back to 10.
  switch (d) {
    case '1': return 0;
    case '2': return 2;
    case '3': return has(3) ? 3 : has(4) ? 4 : 4;
    case '4': return 5;
    case '5': return has(6) ? 6 : has(8) ? 8 : 7;
    case '6': return has(3) ? 8 : 9;
    case '7': return has(11) ? 11 : has(9) && has(6) ? 9 : 10;
    case '8': return 12;
  }
  // fail() is [[noreturn]], so no return statement is needed after the switch.
  fail(std::string("bad degree '") + d + "'");
}

// Close voicing nearest to a centre pitch, so that chord changes move by small steps.
std::vector<int> voice(const Chord& c, int centre) {
  std::vector<int> best;
  double bestDist = 1e9;
  const int n = static_cast<int>(c.tones.size());
  // The candidates come from four bases 12 apart, from centre-24 to centre+12, each combined with
  // every rotation of the tones. Tones that sit before the rotation's start are raised an octave,
  // and % 12 first folds ninths back into the octave.
  for (int base = centre - 24; base <= centre + 12; base += 12) {
    for (int inv = 0; inv < n; ++inv) {
      std::vector<int> v;
      for (int k = 0; k < n; ++k) {
        int idx = (inv + k) % n;
        int p = base + c.root + (c.tones[idx] % 12) + (idx < inv ? 12 : 0);
        v.push_back(p);
      }
      std::sort(v.begin(), v.end());
      double mean = 0;
      for (int p : v) mean += p;
      mean /= n;
      // A candidate scores its mean pitch's distance from centre plus 0.01 per semitone of span,
      // so among equally centred voicings the tighter one wins. The strict < keeps the first of
      // two equal scores.
      double dist = std::abs(mean - centre) + 0.01 * (v.back() - v.front());
      if (dist < bestDist) bestDist = dist, best = v;
    }
  }
  return best;
}

}  // namespace

// Equal temperament anchored at A4: midi 69 gives 440 Hz, 81 gives 880 Hz and 57 gives 220 Hz.
double midiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// A token is a letter, any number of '#' or 'b', then exactly one octave digit, and octave n
// starts at (n+1)*12. So c4 is 60, e5 is 76 and bb5 is 82, while "e" or "e10" fails.
int parseNote(const std::string& tok) {
  if (tok.size() < 2) fail("bad note '" + tok + "'");
  int pc = pitchClass(tok[0]);
  if (pc < 0) fail("bad note '" + tok + "'");
  size_t i = 1;
  while (i < tok.size() && (tok[i] == '#' || tok[i] == 'b')) pc += tok[i] == '#' ? 1 : -1, ++i;
  if (i >= tok.size() || !std::isdigit(static_cast<unsigned char>(tok[i])) || i + 1 != tok.size())
    fail("bad note '" + tok + "'");
  return (tok[i] - '0' + 1) * 12 + pc;
}

// Worked example in E minor (tonic 4, scale {0,2,3,5,7,8,10}), moving g5 (79) two steps: rel 75,
// oct 6, pc 3, idx 2; target 4 gives 4 + 72 + 7 = 83, which is b5.
int diatonicShift(int midi, int steps, int tonic, const std::vector<int>& scale) {
  if (steps == 0 || scale.empty()) return midi;
  const int n = static_cast<int>(scale.size());
  const int rel = midi - tonic;
  // This is floor division for negative offsets: rel -1 gives oct -1 and pc 11, which keeps pc in
  // 0..11.
  int oct = rel >= 0 ? rel / 12 : -((11 - rel) / 12);
  const int pc = rel - oct * 12;
  // The note's scale degree; a note outside the scale (a raised leading tone, say) is read as
  // the degree above it, lowered, so that its harmony is the chord tone under it.
  int idx = -1, extra = 0;
  for (int i = 0; i < n && idx < 0; ++i)
    if (scale[i] >= pc) idx = i, extra = pc - scale[i];
  // A pitch above the last degree counts as degree n, the tonic an octave up, with extra -1. Take
  // d#5 (75) in E minor, two steps: rel 71, pc 11, idx 7; target 9 wraps to degree 2 an octave
  // higher, giving 4 + 72 + 3 - 1 = 78, which is f#5.
  if (idx < 0) idx = n, extra = pc - 12;
  int target = idx + steps;
  // Target uses the same floor division, so negative steps wrap down into the octave below.
  int o = target >= 0 ? target / n : -((n - 1 - target) / n);
  target -= o * n;
  return tonic + (oct + o) * 12 + scale[target] + extra;
}

// The result is absolute pitch classes plus extensions: "Em7" gives {4,7,11,14}, so values can
// exceed 11.
std::vector<int> chordTones(const std::string& sym) {
  Chord c = parseChord(sym);
  std::vector<int> out;
  for (int t : c.tones) out.push_back(c.root + t);
  return out;
}

// At 144 BPM with 4 steps per beat, one step is 60/144/4, about 0.104 s.
double stepSeconds(const Song& song) { return 60.0 / song.bpm / song.stepsPerBeat; }

// The length comes from the section sizes alone, without parsing any pattern. The main theme's 56
// bars of 16 steps make 896 steps; 896 × 0.104167 s = 93.33 s, or 4,116,000 samples.
long loopSamples(const Song& song) {
  long steps = 0;
  for (const auto& s : song.sections) steps += static_cast<long>(s.bars) * song.stepsPerBeat * song.beatsPerBar;
  return std::lround(steps * stepSeconds(song) * kRate);
}

std::vector<Note> sequence(const Song& song, long& totalSteps) {
  const int barSteps = song.stepsPerBeat * song.beatsPerBar;
  std::vector<Note> notes;
  long at = 0;
  for (const auto& sec : song.sections) {
    const long len = static_cast<long>(sec.bars) * barSteps;
    const std::string where = song.file + " / " + sec.name;
    // The chord under every step of the section.
    std::vector<Chord> chordAt(len, Chord{0, {0, 4, 7}});
    auto bars = tokens(sec.chords);
    // An empty chord string falls back to C for the whole section.
    if (bars.empty()) bars.push_back("C");
    for (long b = 0; b < sec.bars; ++b) {
      std::vector<std::string> parts;
      // Chord tokens cycle, so "Em C D" over 8 bars gives Em C D Em C D Em C.
      std::stringstream ss(bars[b % bars.size()]);
      for (std::string p; std::getline(ss, p, ',');) parts.push_back(p);
      // A bar must split evenly: "Am,D" in a 16-step bar gives each chord 8 steps. Four parts in a
      // 6-step waltz bar fail.
      if (barSteps % parts.size()) fail(where + ": bar does not split into " + std::to_string(parts.size()));
      const long each = barSteps / static_cast<long>(parts.size());
      for (size_t k = 0; k < parts.size(); ++k) {
        Chord c = parseChord(parts[k]);
        for (long s = 0; s < each; ++s) chordAt[b * barSteps + k * each + s] = c;
      }
    }

    for (const auto& lane : sec.lanes) {
      auto toks = lane.kind == Kind::Drums ? drumTokens(lane.pat) : tokens(lane.pat);
      if (toks.empty()) fail(where + ": empty lane");
      // A lane must tile its section exactly. A 16-token hat pattern repeats 8 times in a 128-step
      // section, while 24 tokens would fail.
      if (len % static_cast<long>(toks.size()))
        fail(where + ": lane of " + std::to_string(toks.size()) + " steps does not fill " + std::to_string(len));
      const int tr = sec.transpose + lane.shift;
      // open holds the indices of every note the last sounding token started, for example each
      // tone of a voiced chord, so one '_' lengthens all of them together.
      std::vector<size_t> open;  // notes that a '_' extends
      std::vector<int> lastVoicing;
      for (long s = 0; s < len; ++s) {
        std::string t = toks[s % toks.size()];
        const double step = static_cast<double>(at + s);
        if (t == "_") {
          for (size_t i : open) notes[i].len += 1;
          continue;
        }
        // Any token other than '_' ends the hold, so a '_' after a rest extends nothing.
        open.clear();
        if (t == "-" || t == ".") continue;
        float vel = lane.vel;
        if (lane.kind != Kind::Drums) {
          // A '!' prefix raises velocity by a fifth, capped at 1.2: lane velocity 0.8 becomes
          // 0.96. A "'" prefix scales it by 0.6. Drum tokens skip this step because their single
          // character names the hit.
          if (t[0] == '!') vel = std::min(1.2f, vel * 1.2f), t = t.substr(1);
          else if (t[0] == '\'') vel *= 0.6f, t = t.substr(1);
        }
        int oct = 0;
        while (!t.empty() && (t.back() == '\'' || t.back() == ',')) oct += t.back() == '\'' ? 12 : -12, t.pop_back();
        if (t.empty()) fail(where + ": empty token");
        const Chord& c = chordAt[s];
        // The lane octave places the chord root: octave 2 over Em gives 3*12 + 4 = 40.
        const int rootMidi = (lane.octave + 1) * 12 + c.root;
        // Every note starts one step long and is registered in open so that later '_' tokens can
        // extend it.
        auto add = [&](int midi, float v, int inst) {
          open.push_back(notes.size());
          notes.push_back({step, 1.0, midi, v, inst});
        };
        switch (lane.kind) {
          case Kind::Drums: {
            char ch = t[0];
            bool accent = std::isupper(static_cast<unsigned char>(ch));
            // The kit is looked up by the lower-case letter, and an upper-case letter scales every
            // hit by 1.25. Drum notes take neither transpose nor shift.
            auto it = song.kit.find(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
            if (it == song.kit.end()) fail(where + ": no drum '" + t + "'");
            for (const Hit& h : it->second) add(h.midi, h.vel * lane.vel * (accent ? 1.25f : 1.f), h.inst);
            break;
          }
          case Kind::Melody:
          {
            int p = diatonicShift(parseNote(t), lane.diatonic, song.tonic, song.scale) + tr + oct;
            if (lane.under) {
              // A second voice that always agrees with the harmony under it.
              int best = p - 12;
              for (int o = -2; o <= 1; ++o)
                for (int tone : c.tones) {
                  // This candidate adds the section transpose but not lane.shift.
                  const int q = (lane.octave + 1 + o) * 12 + c.root + (tone % 12) + sec.transpose;
                  if (q <= p - 3 && q > best) best = q;
                }
              p = best;
            }
            add(p, vel, lane.inst);
            break;
          }
          case Kind::Bass:
            // A single digit is a chord degree above rootMidi. Any other token, such as "e2", is
            // an absolute note.
            if (std::isdigit(static_cast<unsigned char>(t[0])) && t.size() == 1)
              add(rootMidi + degree(c, t[0]) + tr + oct, vel, lane.inst);
            else
              add(parseNote(t) + tr + oct, vel, lane.inst);
            break;
          case Kind::Arp: {
            // Digit i picks tones[i % n], raised 12*(i/n). Over an Em triad "4" lands 15 semitones
            // above the root. Over B7, which has four tones, "4" is the root an octave up.
            if (t.size() != 1 || !std::isdigit(static_cast<unsigned char>(t[0]))) fail(where + ": bad arp '" + t + "'");
            const int i = t[0] - '0';
            const int n = static_cast<int>(c.tones.size());
            add(rootMidi + c.tones[i % n] + 12 * (i / n) + tr + oct, vel, lane.inst);
            break;
          }
          case Kind::Chord: {
            if (t != "x") fail(where + ": bad chord step '" + t + "'");
            // The voicing is centred a fifth above the lane octave's C and moved by any octave
            // suffix; the transpose is added after the voicing is chosen.
            auto v = voice(c, (lane.octave + 1) * 12 + 7 + oct);
            for (int p : v) add(p + tr, vel, lane.inst);
            break;
          }
        }
      }
    }
    // Note steps are absolute from the top of the song, so each section starts where the previous
    // one ended.
    at += len;
  }
  totalSteps = at;
  return notes;
}

}  // namespace music
