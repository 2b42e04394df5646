// The pieces whose faults would hide in a long render: note and chord reading, harmonies,
// the sequencer's checks, the loop wrap and the master's peak ceiling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "music.hpp"

using namespace music;

TEST(Theory, NoteNames) {
  const std::pair<const char*, int> cases[] = {{"c4", 60}, {"a4", 69}, {"c#4", 61}, {"bb3", 58},
                                               {"e2", 40}, {"b6", 95}, {"eb6", 87}, {"c0", 12}};
  for (auto [name, midi] : cases) EXPECT_EQ(parseNote(name), midi) << name;
  for (const char* bad : {"h4", "c", "c#", "c10", "4c", "c4x", ""}) EXPECT_THROW(parseNote(bad), std::runtime_error) << bad;
}

TEST(Theory, ChordSymbols) {
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"Em", {4, 7, 11}},        {"Em7", {4, 7, 11, 14}},     {"Bb", {10, 14, 17}},   {"A7b9", {9, 13, 16, 19, 22}},
      {"Dmmaj7", {2, 5, 9, 13}}, {"Gm6", {7, 10, 14, 16}},    {"E5", {4, 11}},        {"C#dim", {1, 4, 7}},
      {"Db", {1, 5, 8}},         {"Ebmaj7", {3, 7, 10, 14}}};
  for (const auto& [sym, tones] : cases) EXPECT_EQ(chordTones(sym), tones) << sym;
  for (const char* bad : {"", "H", "Cfoo", "m7"}) EXPECT_THROW(chordTones(bad), std::runtime_error) << bad;
}

TEST(Theory, DiatonicHarmony) {
  const std::vector<int> minor = {0, 2, 3, 5, 7, 8, 10};
  struct Case {
    const char* note;
    int steps;
    const char* expect;
  };
  // E minor: a third below and above stays in the key, across octave boundaries.
  const Case cases[] = {{"e5", -2, "c5"}, {"g5", -2, "e5"}, {"b4", 2, "d5"}, {"d5", 2, "f#5"},
                        {"c5", -2, "a4"}, {"e5", 7, "e6"},  {"e5", -7, "e4"}, {"d#5", -2, "b4"}};
  for (const auto& c : cases)
    EXPECT_EQ(diatonicShift(parseNote(c.note), c.steps, 4, minor), parseNote(c.expect)) << c.note << " " << c.steps;
}

namespace {

Song tiny(std::vector<Lane> lanes, int bars = 1) {
  Song s;
  s.file = "t.mp3", s.bpm = 120, s.stepsPerBeat = 4, s.beatsPerBar = 4;
  Inst sine;
  sine.wave = Wave::Sine, sine.gain = 0.5f, sine.a = 0.001f, sine.s = 1.f, sine.r = 0.3f;
  s.insts = {sine};
  s.sections = {{"x", bars, "C", std::move(lanes)}};
  return s;
}

}  // namespace

TEST(Sequencer, HoldsRestsAndChords) {
  long steps = 0;
  auto notes = sequence(tiny({{Kind::Melody, 0, "c4 _ _ - e4 - - - g4 _ - - - - - -"}}), steps);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(steps, 16);
  EXPECT_EQ(notes[0].midi, 60);
  EXPECT_DOUBLE_EQ(notes[0].len, 3);
  EXPECT_EQ(notes[1].midi, 64);
  EXPECT_DOUBLE_EQ(notes[1].step, 4);
  EXPECT_DOUBLE_EQ(notes[1].len, 1);
  EXPECT_DOUBLE_EQ(notes[2].len, 2);

  // A chord lane voices close to its centre; bass degrees follow the chord under them.
  Song s = tiny({{Kind::Chord, 0, "x _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", 4}, {Kind::Bass, 0, "1 3 5 8", 2}}, 2);
  s.sections[0].chords = "Am F";
  notes = sequence(s, steps);
  std::vector<int> first, bass;
  for (const auto& n : notes) {
    if (n.step == 0 && n.len == 16) first.push_back(n.midi);
    if (n.len == 1 && n.step >= 16 && n.step < 20) bass.push_back(n.midi);
  }
  std::sort(first.begin(), first.end());
  ASSERT_EQ(first.size(), 3u);
  EXPECT_LE(first.back() - first.front(), 12);
  for (int p : first) EXPECT_NEAR(p, 67, 8);
  EXPECT_EQ(bass, (std::vector<int>{41, 45, 48, 53}));  // F2 A2 C3 F3
}

TEST(Sequencer, HarmonyUnderFollowsTheChord) {
  // Over B7 the second voice takes the chord tone a third or more below: never a clash with D sharp.
  Song s = tiny({{Kind::Melody, 0, "e5 _ _ _ d#5 _ _ _ f#5 _ _ _ b5 _ _ _", 4, 1.f, 0, 0, true}});
  s.sections[0].chords = "B7";
  long steps = 0;
  std::vector<int> got;
  for (const auto& n : sequence(s, steps)) got.push_back(n.midi);
  EXPECT_EQ(got, (std::vector<int>{71, 71, 75, 78}));
}

TEST(Sequencer, RejectsMalformedLanes) {
  long steps = 0;
  const std::vector<Lane> bad[] = {
      {{Kind::Melody, 0, "c4 _ _"}},             // does not fill the bar
      {{Kind::Melody, 0, "x4 - - -"}},           // not a note
      {{Kind::Drums, 0, "q---"}},                // no such drum
      {{Kind::Arp, 0, "0 1 z 3"}},               // not a chord index
      {{Kind::Chord, 0, "x - y -"}},             // not a chord step
  };
  for (const auto& lanes : bad) EXPECT_THROW(sequence(tiny(lanes), steps), std::runtime_error) << lanes[0].pat;
}

TEST(Sequencer, CompositionsReadAndStayAudible) {
  for (const Song& song : songs()) {
    long steps = 0;
    auto notes = sequence(song, steps);
    EXPECT_GE(loopSamples(song), 90L * kRate) << song.file;
    for (const Note& n : notes) {
      if (song.insts.at(n.inst).wave == Wave::Noise) continue;
      EXPECT_GE(n.midi, 24) << song.file;
      EXPECT_LE(n.midi, 100) << song.file;
    }
  }
}

TEST(Synth, TailsWrapToTheStart) {
  // A note on the last step rings past the loop end; its release must sound at the top.
  Song s = tiny({{Kind::Melody, 0, "- - - - - - - - - - - - - - - a4"}});
  Stereo out = render(s);
  ASSERT_EQ(static_cast<long>(out.l.size()), loopSamples(s));
  float head = 0;
  for (int i = 0; i < 2000; ++i) head = std::max(head, std::abs(out.l[i]));
  EXPECT_GT(head, 0.05f);
  Stereo again = render(s);
  EXPECT_EQ(out.l, again.l);
  EXPECT_EQ(out.r, again.r);
}

TEST(Synth, MasterHoldsCeilingAndLoudness) {
  Song s = tiny({{Kind::Melody, 0, "c4 _ _ _ e4 _ _ _ g4 _ _ _ c5 _ _ _"}}, 4);
  Stereo out = render(s);
  out.l[5000] = 3.f;  // a spike far above the rest
  master(out, -16.f, 0.79f);
  float peak = 0;
  for (size_t i = 0; i < out.l.size(); ++i) peak = std::max({peak, std::abs(out.l[i]), std::abs(out.r[i])});
  EXPECT_LE(peak, 0.7901f);
  EXPECT_NEAR(loudnessLufs(out), -16.0, 1.0);
  // The seam fades: both ends sit near zero.
  EXPECT_LT(std::abs(out.l.front()), 0.01f);
  EXPECT_LT(std::abs(out.l.back()), 0.01f);
}
