// The music generator: a small synthesizer, a step sequencer that reads compositions
// written as text patterns, and an MP3 writer. Everything is deterministic: the same
// build always writes the same bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace music {

constexpr int kRate = 44100;

// ---------------------------------------------------------------- instruments

enum class Wave { Pulse, Saw, Triangle, Sine, Organ, Noise };
enum class Filter { Low, Band, High };

struct Inst {
  Wave wave = Wave::Pulse;
  float gain = 0.25f;
  float pan = 0.f;  // -1 left .. 1 right
  // Pulse width: starts at duty0 and moves to duty1 over dutyTime seconds; an LFO on top.
  float duty0 = 0.5f, duty1 = 0.5f, dutyTime = 0.f, pwmDepth = 0.f, pwmRate = 0.f;
  // Pitch: starts pitch0 semitones off and falls back exponentially (time constant pitchTime).
  float pitch0 = 0.f, pitchTime = 0.02f;
  float vibDepth = 0.f, vibRate = 5.5f, vibDelay = 0.25f;  // semitones, Hz, seconds
  // ADSR: attack, decay (seconds to reach sustain), sustain level, release.
  float a = 0.004f, d = 0.15f, s = 0.7f, r = 0.06f;
  Filter filter = Filter::Low;
  float cutoff = 18000.f;     // Hz at the sustain end of the filter envelope
  float cutoffEnv = 0.f;      // extra octaves at the onset, decaying with cutoffDecay
  float cutoffDecay = 0.15f;  // seconds
  float reso = 0.f;           // 0 .. 0.9
  float keyTrack = 0.f;       // cutoff follows the note: 1 = fully
  float detune = 0.f;         // cents between the left and right voice: stereo width
  float echo = 0.f;           // send to the echo
  float tremDepth = 0.f, tremRate = 0.f;  // amplitude LFO (organ, eerie pads)
  int crush = 0;              // quantize the wave to this many levels (0: off)
};

// ---------------------------------------------------------------- compositions

enum class Kind { Melody, Bass, Arp, Chord, Drums };

struct Lane {
  Kind kind;
  int inst;             // instrument index (unused by Drums: the kit names them)
  std::string pat;      // one token per step, repeated to fill the section
  int octave = 4;       // Bass/Arp: octave of the root; Chord: octave around which chords are voiced
  float vel = 1.f;
  int shift = 0;        // semitones added to every note of the lane
  int diatonic = 0;     // Melody: move every note this many steps along the song's scale (harmony)
  bool under = false;   // Melody: play the highest chord tone at least a minor third below each note
};

struct Section {
  std::string name;
  int bars;
  std::string chords;   // one token per bar ("Em", "C,D" splits a bar), repeated to fill
  std::vector<Lane> lanes;
  int transpose = 0;
};

struct Hit {
  int inst;
  int midi;
  float vel;
};

struct Echo {
  float steps = 3;      // delay time in sequencer steps
  float feedback = 0.35f;
  float tone = 3500.f;  // low-pass in the feedback path
  float mix = 0.5f;
};

struct Song {
  std::string file;
  std::string title;
  double bpm;
  int stepsPerBeat;
  int beatsPerBar;
  std::string key;      // for the report, e.g. "E minor"
  int tonic = 0;        // pitch class of the scale that diatonic harmonies follow
  std::vector<int> scale = {0, 2, 3, 5, 7, 8, 10};
  std::vector<Inst> insts;
  std::map<char, std::vector<Hit>> kit;
  std::vector<Section> sections;
  Echo echo;
  float loudness = -16.f;  // target, LUFS
};

struct Note {
  double step;   // start, in sequencer steps from the top of the song
  double len;    // in steps
  int midi;
  float vel;
  int inst;
};

// Theory helpers (exposed for tests).
int parseNote(const std::string& tok);
int diatonicShift(int midi, int steps, int tonic, const std::vector<int>& scale);                      // "c#4" -> 61; throws on garbage
std::vector<int> chordTones(const std::string& sym);        // "Em7" -> {4,7,11,14} (root in 0..11)
double midiHz(double midi);

// Sequencer: all notes of a song and its length in steps. Throws std::runtime_error on a malformed pattern.
std::vector<Note> sequence(const Song& song, long& totalSteps);
double stepSeconds(const Song& song);
long loopSamples(const Song& song);  // exact length of the rendered loop

// Synthesizer: renders one loop as interleaved-free stereo; the tails of the end wrap to the start.
struct Stereo {
  std::vector<float> l, r;
};
Stereo render(const Song& song);

// Mastering helpers.
double loudnessLufs(const Stereo& s);  // integrated loudness, ITU-R BS.1770 gating
// Returns the limiter's deepest gain reduction in dB (0 when it never acted).
float master(Stereo& s, float targetLufs, float ceiling);

// MP3 with the gapless (LAME/Info) header; returns the file bytes.
std::vector<uint8_t> encodeMp3(const Stereo& s, int kbps);

const std::vector<Song>& songs();

}  // namespace music
