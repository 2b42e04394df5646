// The five compositions. Patterns: one token per step; "_" holds the previous note, "-" rests,
// "|" is only a bar line for the eye. Melody notes are written c4..b6 ("!" accents, "'" softens).
// Bass tokens are chord degrees (1 3 5 7 8, "," an octave down), arps index the chord's tones,
// "x" in a chord lane plays the whole chord. Drum lanes are one character per step (upper case accents).
#include <string>

#include "music.hpp"

namespace music {
namespace {

// Concatenates n copies of s; a count of zero or less gives an empty string. The songs use it to
// fill a section by repeating one bar.
std::string rep(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// ---------------------------------------------------------------- instrument presets

Inst kick(float gain = 0.9f) {
  // Sine whose pitch starts 30 semitones above the note and falls back with a 0.028 s time
  // constant. With sustain 0, it dies away within the decay. Played as kit note 33 (55 Hz), it
  // starts near midi 63, about 311 Hz.
  Inst i;
  i.wave = Wave::Sine, i.gain = gain, i.pitch0 = 30, i.pitchTime = 0.028f;
  i.a = 0.001f, i.d = 0.32f, i.s = 0, i.r = 0.04f;
  return i;
}
Inst snareBody() {
  // Triangle with a smaller pitch drop; the kits layer it with snareNoise on one key.
  Inst i;
  i.wave = Wave::Triangle, i.gain = 0.35f, i.pitch0 = 7, i.pitchTime = 0.03f;
  i.a = 0.001f, i.d = 0.12f, i.s = 0, i.r = 0.04f;
  return i;
}
Inst snareNoise(float gain = 0.42f) {
  // High-passed noise with a small echo send and no sustain.
  Inst i;
  i.wave = Wave::Noise, i.gain = gain, i.filter = Filter::High, i.cutoff = 1400;
  i.a = 0.001f, i.d = 0.2f, i.s = 0, i.r = 0.05f, i.echo = 0.08f;
  return i;
}
Inst hat(float decay, float gain, float pan) {
  // Decay length alone separates closed from open hats: the main theme uses 0.045 s and 0.22 s.
  Inst i;
  i.wave = Wave::Noise, i.gain = gain, i.filter = Filter::High, i.cutoff = 7500, i.pan = pan;
  i.a = 0.001f, i.d = decay, i.s = 0, i.r = 0.03f;
  return i;
}
Inst crash() {
  // Long 1.6 s decay, plus 1 cent of detune between the left and right voices.
  Inst i;
  i.wave = Wave::Noise, i.gain = 0.2f, i.filter = Filter::High, i.cutoff = 4500, i.detune = 1;
  i.a = 0.001f, i.d = 1.6f, i.s = 0, i.r = 0.3f, i.echo = 0.1f;
  return i;
}
Inst tom(float gain = 0.6f) {
  // The pitch starts 10 semitones up and falls back over a 0.05 s time constant.
  Inst i;
  i.wave = Wave::Sine, i.gain = gain, i.pitch0 = 10, i.pitchTime = 0.05f;
  i.a = 0.001f, i.d = 0.38f, i.s = 0, i.r = 0.05f, i.echo = 0.1f;
  return i;
}
Inst pulseLead(float gain, float duty0, float duty1) {
  // Duty moves from duty0 to duty1 over 0.18 s. The pitch starts 0.6 semitone flat, and
  // 0.18-semitone vibrato comes in after 0.22 s. Cutoff 5200 Hz plus one octave at the onset,
  // decaying over 0.12 s, with 30% key tracking.
  Inst i;
  i.wave = Wave::Pulse, i.gain = gain, i.duty0 = duty0, i.duty1 = duty1, i.dutyTime = 0.18f;
  i.vibDepth = 0.18f, i.vibRate = 5.6f, i.vibDelay = 0.22f, i.pitch0 = -0.6f, i.pitchTime = 0.015f;
  i.a = 0.004f, i.d = 0.35f, i.s = 0.72f, i.r = 0.09f;
  i.cutoff = 5200, i.cutoffEnv = 1.0f, i.cutoffDecay = 0.12f, i.keyTrack = 0.3f, i.echo = 0.22f;
  return i;
}
Inst pulseBass(float gain) {
  // A low 700 Hz cutoff with a fast two-octave opening sweep and some resonance gives each note a
  // plucked attack.
  Inst i;
  i.wave = Wave::Pulse, i.gain = gain, i.duty0 = 0.5f, i.duty1 = 0.38f, i.dutyTime = 0.1f;
  i.a = 0.002f, i.d = 0.18f, i.s = 0.6f, i.r = 0.04f;
  i.cutoff = 700, i.cutoffEnv = 2.0f, i.cutoffDecay = 0.07f, i.reso = 0.25f, i.keyTrack = 0.5f;
  return i;
}
Inst triBass(float gain) {
  // Triangle quantized to 8 levels, with a high sustain.
  Inst i;
  i.wave = Wave::Triangle, i.gain = gain, i.crush = 8;
  i.a = 0.003f, i.d = 0.3f, i.s = 0.85f, i.r = 0.05f, i.cutoff = 2500;
  return i;
}
Inst arp(float gain, float pan) {
  // Narrow pulse widening from 12.5% to 25% within 0.06 s, low sustain and a heavy echo send.
  Inst i;
  i.wave = Wave::Pulse, i.gain = gain, i.duty0 = 0.125f, i.duty1 = 0.25f, i.dutyTime = 0.06f, i.pan = pan;
  i.a = 0.001f, i.d = 0.12f, i.s = 0.25f, i.r = 0.05f, i.cutoff = 4200, i.echo = 0.3f;
  return i;
}
Inst sawPad(float gain, float cutoff) {
  // Slow 0.35 s attack and 0.7 s release, 14 cents of stereo detune; the caller chooses the
  // cutoff.
  Inst i;
  i.wave = Wave::Saw, i.gain = gain, i.detune = 14;
  i.a = 0.35f, i.d = 0.8f, i.s = 0.8f, i.r = 0.7f, i.cutoff = cutoff, i.echo = 0.2f;
  return i;
}
Inst organ(float gain) {
  // Full sustain with a 16% tremolo at 6.2 Hz.
  Inst i;
  i.wave = Wave::Organ, i.gain = gain, i.detune = 7, i.tremDepth = 0.16f, i.tremRate = 6.2f;
  i.a = 0.02f, i.d = 0.3f, i.s = 1.f, i.r = 0.18f, i.cutoff = 5000, i.echo = 0.15f;
  return i;
}
Inst bell(float gain, float decay, float pan) {
  // Sustain is 0, so the decay argument sets how long the bell rings; the echo send is large.
  Inst i;
  i.wave = Wave::Triangle, i.gain = gain, i.pan = pan;
  i.a = 0.002f, i.d = decay, i.s = 0, i.r = 0.3f, i.cutoff = 6000, i.echo = 0.45f;
  return i;
}
Inst sawLead(float gain) {
  // Vibrato starts after 0.3 s, and the 2600 Hz cutoff opens 0.8 octave at each onset.
  Inst i;
  i.wave = Wave::Saw, i.gain = gain, i.detune = 8;
  i.vibDepth = 0.2f, i.vibRate = 5.0f, i.vibDelay = 0.3f;
  i.a = 0.03f, i.d = 0.4f, i.s = 0.8f, i.r = 0.25f, i.cutoff = 2600, i.cutoffEnv = 0.8f, i.cutoffDecay = 0.3f;
  i.echo = 0.3f;
  return i;
}

// Semitones above the tonic, seven degrees each; lanes with a diatonic offset walk these. Harmonic
// minor raises the seventh to 11, and Phrygian dominant has a flat second (1) with a major third
// (4).
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
const std::vector<int> kPhrygianDominant = {0, 1, 4, 5, 7, 8, 10};

// ---------------------------------------------------------------- music.mp3: the main theme
// E minor, 144 BPM. Driving eighth-note bass, a fanfare melody, a lyrical bridge in the relative major.

Song mainTheme() {
  Song s;
  // 144 BPM with 4 steps per beat gives 16-step bars of 0.104 s steps; 56 bars last about 93.3 s.
  s.file = "music.mp3", s.title = "main theme", s.bpm = 144, s.stepsPerBeat = 4, s.beatsPerBar = 4;
  s.key = "E minor", s.tonic = 4, s.scale = kMinor;
  // Enum values index s.insts and are used in kit hits and lanes, so their order must match the
  // instrument list entry for entry.
  enum { Lead, Lead2, Bass, Arp, Pad, Kick, SnB, SnN, Hat, OHat, Crash, Tom, Brass };
  s.insts = {pulseLead(0.2f, 0.5f, 0.25f), pulseLead(0.11f, 0.25f, 0.125f), pulseBass(0.34f), arp(0.075f, 0.45f),
             sawPad(0.05f, 1600), kick(), snareBody(), snareNoise(), hat(0.045f, 0.16f, -0.3f), hat(0.22f, 0.14f, -0.3f),
             crash(), tom(), sawLead(0.09f)};
  // Presets are adjusted by index after the list is built.
  s.insts[Lead2].pan = -0.35f;
  s.insts[Brass].pan = 0.3f;
  // Kit keys are lower case because the sequencer lowercases drum characters. 'c' fires a crash
  // and a kick together, 's' layers body and noise, and 'g' is snare noise at 0.35 velocity.
  s.kit = {{'k', {{Kick, 33, 1}}}, {'s', {{SnB, 55, 1}, {SnN, 136, 1}}}, {'h', {{Hat, 136, 1}}},
           {'o', {{OHat, 136, 1}}}, {'c', {{Crash, 136, 1}, {Kick, 33, 1}}}, {'t', {{Tom, 45, 1}}},
           {'m', {{Tom, 50, 1}}}, {'g', {{SnN, 136, 0.35f}}}};
  // A delay of 3 steps is 0.3125 s, with feedback 0.32, a 3200 Hz low-pass and mix 0.5.
  s.echo = {3, 0.32f, 3200, 0.5f};
  s.loudness = -16;

  // 128 tokens make exactly one pass per 8-bar section of 16 steps; the bar lines only help the
  // eye.
  const std::string melA =
      "e5 _ _ b4 e5 _ g5 _ b5 _ _ a5 g5 _ f#5 _ | g5 _ _ _ e5 _ _ _ c5 _ _ _ e5 _ g5 _ |"
      "f#5 _ _ d5 f#5 _ a5 _ d6 _ _ c6 b5 _ a5 _ | b5 _ _ _ _ _ g5 _ e5 _ _ _ - - b4 d5 |"
      "e5 _ _ b4 e5 _ g5 _ b5 _ _ a5 g5 _ f#5 _ | c6 _ _ b5 a5 _ g5 _ e5 _ _ _ g5 _ a5 _ |"
      "c6 _ _ _ b5 _ a5 _ f#5 _ _ _ d5 _ e5 _ | d#5 _ _ _ f#5 _ _ _ b5 _ _ _ a5 _ f#5 _";
  // "Am,D" gives each chord half of bar 7.
  const std::string chordsA = "Em C D Em Em C Am,D B7";
  const std::string melB =
      "e6 _ _ _ _ _ d6 _ c6 _ _ _ g5 _ _ _ | d6 _ _ _ _ _ b5 _ g5 _ _ _ - - b5 c6 |"
      "d6 _ _ _ a5 _ _ _ f#5 _ _ _ a5 _ d6 _ | b5 _ _ _ _ _ _ _ g5 _ a5 _ b5 _ _ _ |"
      "c6 _ _ _ e6 _ _ _ g6 _ _ _ e6 _ c6 _ | g6 _ _ _ f#6 _ e6 _ d6 _ _ _ b5 _ _ _ |"
      "c6 _ _ _ b5 _ a5 _ e5 _ _ _ a5 _ c6 _ | b5 _ _ _ _ _ _ _ a5 _ _ _ f#5 _ d#5 _";
  const std::string chordsB = "C G D Em C G Am B7";
  const std::string melC =
      "a4 _ _ _ c5 _ e5 _ a5 _ _ _ _ _ g5 _ | e5 _ _ _ _ _ _ _ - - - - c5 _ d5 _ |"
      "e5 _ _ _ g5 _ c6 _ b5 _ _ _ _ _ g5 _ | e5 _ _ _ _ _ _ _ - - - - e5 _ f#5 _ |"
      "a5 _ _ _ f#5 _ d5 _ a5 _ _ _ b5 _ c6 _ | d6 _ _ _ _ _ _ _ c6 _ b5 _ a5 _ f#5 _ |"
      "d#5 _ _ _ f#5 _ a5 _ b5 _ _ _ _ _ _ _ | - - - - - - - - - - - - - - - -";
  const std::string chordsC = "Am Am C C D D B7 B7";

  // At octave 2 over Em, '1' is E2 (40), '5' is B2 (47) and '8' is E3 (52).
  const std::string bass = "1 _ 8 1 _ 1 8 _ 1 _ 8 1 5 _ 8 _";
  const std::string bassDrive = "1 1 8 1 1 1 8 1 1 1 8 1 5 5 8 5";
  // Over a triad, 3 is the root an octave up and 4 the third an octave up. Over B7, 3 is the
  // seventh and 4 the root an octave up.
  const std::string arpUp = "0 1 2 3 4 3 2 1 0 1 2 3 4 3 2 1";
  const std::string kickA = "k-------k-k-----";
  const std::string snareA = "----s-------s---";
  const std::string hatsA = "h-hhh-hoh-hhh-ho";
  // One voiced chord per bar, held all 16 steps.
  const std::string pad = "x _ _ _ _ _ _ _ _ _ _ _ _ _ _ _";

  // Section fields run name, bars, chords, lanes, then transpose. Lane fields run kind, inst,
  // pattern, octave, vel, shift, diatonic, under. So {Melody, Lead2, melA, 4, 0.8f, -12} doubles
  // the melody an octave lower at 0.8, and the trailing true in B adds a harmony voice under the
  // brass.
  s.sections = {
      {"intro", 4, "Em Em C D",
       {{Kind::Bass, Bass, bass, 2},
        {Kind::Arp, Arp, arpUp, 4},
        {Kind::Drums, 0, "k-------k-------|k-------k-------|k-------k-k-----|k---k---k-k-kkkk"},
        {Kind::Drums, 0, "----------------|----------------|----------------|--------g-g-ssSS"},
        {Kind::Drums, 0, "h-h-h-h-h-h-h-h-"}}},
      {"A", 8, chordsA,
       {{Kind::Melody, Lead, melA},
        {Kind::Bass, Bass, bass, 2},
        {Kind::Arp, Arp, arpUp, 4, 0.8f},
        {Kind::Chord, Pad, pad, 4},
        {Kind::Drums, 0, "c-------k-k-----" + rep(kickA, 7)},
        {Kind::Drums, 0, snareA},
        {Kind::Drums, 0, hatsA}}},
      {"A2", 8, chordsA,
       {{Kind::Melody, Lead, melA},
        {Kind::Melody, Lead2, melA, 4, 0.8f, -12},
        {Kind::Bass, Bass, bassDrive, 2},
        {Kind::Arp, Arp, "0 2 4 2 1 3 5 3 0 2 4 2 1 3 5 3", 4, 0.8f},
        {Kind::Chord, Pad, pad, 4},
        {Kind::Drums, 0, "c-------k-k-----" + rep(kickA, 6) + "k-------k-k-k-kk"},
        {Kind::Drums, 0, rep(snareA, 7) + "----s-------sSsS"},
        {Kind::Drums, 0, hatsA}}},
      {"B", 8, chordsB,
       {{Kind::Melody, Brass, melB},
        {Kind::Melody, Lead, melB, 4, 0.55f, 0, 0, true},
        {Kind::Bass, Bass, "1 _ _ 1 _ _ 1 _ 5 _ _ 5 _ _ 8 _", 2},
        {Kind::Arp, Arp, arpUp, 4, 0.7f},
        {Kind::Chord, Pad, "x _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", 4},
        {Kind::Drums, 0, "c-----k---k-----k-----k---k-----"},
        {Kind::Drums, 0, "----s-------s---"},
        {Kind::Drums, 0, "h-h-o-h-h-h-o-h-"}}},
      {"break", 8, chordsC,
       {{Kind::Melody, Brass, melC},
        {Kind::Arp, Arp, "0 1 2 4 2 1 0 1 2 4 5 4 2 1 2 4", 4, 0.9f},
        {Kind::Bass, Bass, "1 _ _ _ _ _ _ _ 1 _ _ _ 5 _ _ _", 2},
        {Kind::Chord, Pad, pad, 4, 1.2f},
        {Kind::Drums, 0, "k---------k-----"},
        {Kind::Drums, 0, "--------s-------|--------s-------|--------s-------|--------s-------|"
                         "--------s-------|--------s-------|--------s-------|ssss-s-sSSsSSSSS"},
        {Kind::Drums, 0, "--h---h---h---h-"}}},
      {"A3", 8, chordsA,
       {{Kind::Melody, Lead, melA, 4, 1.f, 12},
        {Kind::Melody, Lead2, melA, 4, 0.9f, 0, 0, true},
        {Kind::Melody, Brass, melA, 4, 0.8f, -12},
        {Kind::Bass, Bass, bassDrive, 2},
        {Kind::Arp, Arp, arpUp, 4, 0.7f},
        {Kind::Chord, Pad, pad, 4},
        {Kind::Drums, 0, "c-------k-k-----" + rep(kickA, 7)},
        {Kind::Drums, 0, snareA},
        {Kind::Drums, 0, "hhhhohhhhhhhohhh"}}},
      {"B2", 8, chordsB,
       {{Kind::Melody, Lead, melB},
        {Kind::Melody, Brass, melB, 4, 0.9f, -12},
        {Kind::Bass, Bass, bassDrive, 2},
        {Kind::Arp, Arp, arpUp, 4, 0.7f},
        {Kind::Chord, Pad, pad, 4},
        {Kind::Drums, 0, "c-------k-k-----" + rep(kickA, 7)},
        {Kind::Drums, 0, snareA},
        {Kind::Drums, 0, hatsA}}},
      {"turn", 4, "C D B7 B7",
       {{Kind::Melody, Lead, "e5 _ _ _ g5 _ c6 _ e6 _ _ _ d6 _ c6 _ | d6 _ _ _ a5 _ f#5 _ d6 _ _ _ e6 _ f#6 _ |"
                              "d#6 _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ | - - - - - - - - - - - - - - - -"},
        {Kind::Bass, Bass, bassDrive, 2},
        {Kind::Arp, Arp, arpUp, 4, 0.7f},
        {Kind::Chord, Pad, pad, 4},
        {Kind::Drums, 0, "c-------k-k-----|k-------k-k-----|c-------k-------|k-k-k-k-k-k-kkkk"},
        {Kind::Drums, 0, "----s-------s---|----s-------s---|----s-------s---|tt--mm--ss-sSSSS"},
        {Kind::Drums, 0, "hhhhohhhhhhhohhh|hhhhohhhhhhhohhh|hhhhohhhhhhhohhh|----------------"}}},
  };
  return s;
}


// ---------------------------------------------------------------- music_1.mp3: hospital
// D minor, 84 BPM. A heartbeat and a monitor's beep, a descending minor line under cold pads,
// a music-box melody with long silences; the bridge leans on the Neapolitan E flat.

Song hospital() {
  Song s;
  // 84 BPM gives steps of about 0.179 s; the 36 bars below last about 102.9 s.
  s.file = "music_1.mp3", s.title = "hospital", s.bpm = 84, s.stepsPerBeat = 4, s.beatsPerBar = 4;
  s.key = "D minor", s.tonic = 2, s.scale = kHarmonicMinor;
  enum { Box, Strings, Bass, Pad, Beat, Beep, Wind, Tick, Glass, Low };
  // Wind starts as a default Inst and is shaped through the reference below.
  s.insts = {bell(0.2f, 1.6f, 0.25f), sawLead(0.075f), triBass(0.42f), sawPad(0.06f, 900), kick(0.75f),
             bell(0.07f, 0.12f, -0.5f), Inst{}, hat(0.03f, 0.09f, 0.45f), bell(0.06f, 2.5f, -0.35f), sawPad(0.045f, 500)};
  // Beep turns a short bell into a sine with a large echo send.
  s.insts[Beep].wave = Wave::Sine, s.insts[Beep].echo = 0.6f;
  s.insts[Strings].a = 0.25f, s.insts[Strings].r = 0.6f, s.insts[Strings].cutoff = 1800;
  // The pad gets a slow 0.35 Hz tremolo and wider detune.
  s.insts[Pad].tremDepth = 0.3f, s.insts[Pad].tremRate = 0.35f, s.insts[Pad].detune = 22;
  // The heartbeat kick rings longer and drops from 18 semitones up.
  s.insts[Beat].d = 0.45f, s.insts[Beat].pitch0 = 18;
  // This reference into s.insts stays valid because no instrument is added after this point.
  Inst& w = s.insts[Wind];
  // Band-passed resonant noise that swells over 2.5 s and fades over 2.5 s.
  w.wave = Wave::Noise, w.gain = 0.12f, w.filter = Filter::Band, w.cutoff = 700, w.cutoffEnv = 1.5f,
  w.cutoffDecay = 2.5f, w.reso = 0.6f, w.a = 2.5f, w.d = 2.f, w.s = 0.7f, w.r = 2.5f, w.detune = 5, w.echo = 0.3f;
  s.insts[Low].tremDepth = 0.5f, s.insts[Low].tremRate = 0.2f;
  // 'k' and 'l' play the same Beat instrument at velocities 1 and 0.6.
  s.kit = {{'k', {{Beat, 31, 1}}}, {'l', {{Beat, 31, 0.6f}}}, {'h', {{Tick, 136, 1}}},
           {'b', {{Beep, 93, 1}}}, {'w', {{Wind, 136, 1}}}};
  // A 6-step delay is about 1.07 s at this tempo.
  s.echo = {6, 0.45f, 2200, 0.55f};
  s.loudness = -17;

  // These chords add 0, 11, 10 and 9 above D, so an inner voice walks down D, C#, C, B.
  const std::string line = "Dm Dmmaj7 Dm7 Dm6";
  const std::string melA =
      "a5 _ _ _ _ _ _ _ bb5 _ _ _ a5 _ _ _ | - - - - - - - - e5 _ _ _ f5 _ _ _ |"
      "d5 _ _ _ _ _ _ _ _ _ _ _ - - - - | - - - - - - - - b4 _ _ _ c#5 _ d5 _ |"
      "g5 _ _ _ _ _ _ _ bb5 _ _ _ a5 _ g5 _ | e5 _ _ _ _ _ _ _ _ _ _ _ - - - - |"
      "f5 _ _ _ e5 _ _ _ c#5 _ _ _ bb4 _ _ _ | a4 _ _ _ _ _ _ _ _ _ _ _ - - - -";
  const std::string chordsA = "Dm Dmmaj7 Dm7 Dm6 Gm Gm6 A7b9 A";
  const std::string melB =
      "d6 _ _ _ _ _ _ _ _ _ _ _ c6 _ _ _ | a5 _ _ _ _ _ _ _ - - - - - - - - |"
      "bb5 _ _ _ _ _ _ _ a5 _ _ _ g5 _ _ _ | f5 _ _ _ _ _ _ _ - - - - - - - - |"
      "g5 _ _ _ _ _ _ _ bb5 _ _ _ d6 _ _ _ | eb6 _ _ _ _ _ _ _ d6 _ _ _ _ _ _ _ |"
      "c#6 _ _ _ _ _ _ _ bb5 _ _ _ g5 _ _ _ | e5 _ _ _ _ _ _ _ c#5 _ _ _ - - - -";
  const std::string chordsB = "Bbmaj7 Bbmaj7 Gm7 Gm7 Ebmaj7 Ebmaj7 A7b9 A7b9";
  // Repeats every bar: 'k' on step 0 and the softer 'l' three steps later.
  const std::string heart = "k--l------------";
  // 32 steps, so the beep sounds once every two bars.
  const std::string beep = "b---------------|----------------";
  const std::string pad = "x _ _ _ _ _ _ _ _ _ _ _ _ _ _ _";
  const std::string whole = "1 _ _ _ _ _ _ _ _ _ _ _ _ _ _ _";

  // The intro wind token is followed by 39 holds, making one note of 40 steps, about 7.1 s.
  s.sections = {
      {"intro", 4, "Dm Dm Dmmaj7 A7b9",
       {{Kind::Chord, Pad, pad, 4, 0.8f},
        {Kind::Drums, 0, heart},
        {Kind::Drums, 0, beep},
        {Kind::Drums, 0, "w_______________|________________|________--------|----------------"},
        {Kind::Bass, Low, whole, 2}}},
      {"A", 8, chordsA,
       {{Kind::Melody, Box, melA},
        {Kind::Chord, Pad, pad, 4},
        {Kind::Bass, Bass, "1 _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ | 1 _ _ _ _ _ _ _ 5, _ _ _ _ _ _ _", 2},
        {Kind::Drums, 0, heart},
        {Kind::Drums, 0, beep},
        {Kind::Drums, 0, "--h---h---h---h-"}}},
      {"B", 8, chordsB,
       {{Kind::Melody, Strings, melB},
        {Kind::Melody, Glass, "d5 - - - - - - - - - - - - - - - | - - - - - - - - a5 - - - - - - -", 4, 0.8f},
        {Kind::Chord, Pad, pad, 4},
        {Kind::Bass, Bass, "1 _ _ _ _ _ _ _ 1 _ _ _ _ _ _ _", 2},
        {Kind::Drums, 0, "k--l----k--l----"},
        {Kind::Drums, 0, "--h---h---h-h-h-"},
        {Kind::Drums, 0, "w_______________|________--------"}}},
      {"A2", 8, chordsA,
       {{Kind::Melody, Box, melA},
        {Kind::Melody, Strings, melA, 4, 0.6f, -12},
        {Kind::Arp, Glass, "0 - - 2 - - 4 - - 2 - - 3 - 1 -", 4, 0.8f},
        {Kind::Chord, Pad, pad, 4},
        {Kind::Bass, Bass, "1 _ _ _ _ _ _ _ 1 _ _ _ 5, _ _ _", 2},
        {Kind::Drums, 0, "k--l----k--l----|k--l----k--l----|k--l----k--l----|k--l--k--l--k-l-"},
        {Kind::Drums, 0, beep},
        {Kind::Drums, 0, "--h---h---h---h-"}}},
      {"B2", 4, "Bbmaj7 Gm7 Ebmaj7 A7b9",
       {{Kind::Melody, Strings, "d6 _ _ _ _ _ _ _ c6 _ _ _ a5 _ _ _ | bb5 _ _ _ _ _ _ _ a5 _ _ _ g5 _ _ _ |"
                                "g5 _ _ _ _ _ bb5 _ d6 _ _ _ eb6 _ _ _ | c#6 _ _ _ _ _ _ _ _ _ _ _ - - - -", 4, 1.f},
        {Kind::Melody, Box, "- - - - - - - - - - - - - - - - | - - - - - - - - - - - - - - - - |"
                            "- - - - - - - - - - - - - - - - | - - - - - - - - e6 - c#6 - bb5 - g5 -", 4, 0.8f},
        {Kind::Chord, Pad, pad, 4},
        {Kind::Bass, Bass, "1 _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", 2},
        {Kind::Drums, 0, heart},
        {Kind::Drums, 0, "--h---h---h---h-"}}},
      {"outro", 4, line,
       {{Kind::Melody, Box, "a5 _ _ _ _ _ _ _ - - - - - - - - | - - - - - - - - - - - - - - - - |"
                            "f5 _ _ _ _ _ _ _ - - - - - - - - | - - - - - - - - e5 - - - c#5 - - -", 4, 0.7f},
        {Kind::Chord, Pad, pad, 4},
        {Kind::Bass, Low, whole, 2},
        {Kind::Drums, 0, heart},
        {Kind::Drums, 0, beep}}},
  };
  return s;
}


// ---------------------------------------------------------------- music_2.mp3: graveyard
// C minor, 100 BPM. A drawbar organ holds the chords over a pedal bass, a bell tolls, the melody
// walks down the harmonic minor; the bridge climbs through A flat, B flat and the Neapolitan D flat.

Song graveyard() {
  Song s;
  // 100 BPM gives 0.15 s steps; the 40 bars last 96 s.
  s.file = "music_2.mp3", s.title = "graveyard", s.bpm = 100, s.stepsPerBeat = 4, s.beatsPerBar = 4;
  s.key = "C minor", s.tonic = 0, s.scale = kHarmonicMinor;
  enum { Organ, Pedal, Lead, Toll, Choir, Kick, Tom, SnN, Hat, Crash, Flute };
  // The organ preset appears twice at different gains; Pedal is reshaped below.
  s.insts = {organ(0.07f), organ(0.16f), sawLead(0.09f), bell(0.16f, 3.f, 0.f), sawPad(0.05f, 1200), kick(0.6f),
             tom(0.55f), snareNoise(0.3f), hat(0.05f, 0.1f, 0.35f), crash(), pulseLead(0.12f, 0.25f, 0.5f)};
  s.insts[Organ].detune = 9;
  // The pedal drops the preset's detune, tremolo and echo, and closes the cutoff to 700 Hz.
  s.insts[Pedal].detune = 0, s.insts[Pedal].tremDepth = 0.f, s.insts[Pedal].cutoff = 700, s.insts[Pedal].echo = 0;
  s.insts[Lead].pan = 0.25f, s.insts[Lead].cutoff = 3200;
  // The choir slows the pad's attack and release and adds tremolo.
  s.insts[Choir].a = 0.6f, s.insts[Choir].r = 1.2f, s.insts[Choir].detune = 18, s.insts[Choir].tremDepth = 0.12f,
  s.insts[Choir].tremRate = 4.5f;
  s.insts[Flute].pan = -0.3f, s.insts[Flute].echo = 0.35f;
  // 's' layers snare noise with tom 43 at half velocity. 'b' strikes two bells 19 semitones apart,
  // the upper at 0.35.
  s.kit = {{'k', {{Kick, 29, 1}}}, {'t', {{Tom, 40, 1}}}, {'m', {{Tom, 45, 1}}}, {'s', {{SnN, 136, 1}, {Tom, 43, 0.5f}}},
           {'h', {{Hat, 136, 1}}}, {'c', {{Crash, 136, 1}, {Kick, 29, 1}}}, {'b', {{Toll, 48, 1}, {Toll, 67, 0.35f}}}};
  // A 3-step delay is 0.45 s here.
  s.echo = {3, 0.4f, 2500, 0.55f};
  s.loudness = -17;

  const std::string chordsA = "Cm Ab Fm G Cm Bb Ab G7";
  const std::string melA =
      "g5 _ _ _ _ _ f5 _ eb5 _ d5 _ c5 _ _ _ | eb5 _ _ _ _ _ _ _ c5 _ _ _ ab4 _ _ _ |"
      "f5 _ _ _ _ _ g5 _ ab5 _ _ _ g5 _ f5 _ | d5 _ _ _ _ _ _ _ b4 _ _ _ _ _ _ _ |"
      "g5 _ _ _ _ _ f5 _ eb5 _ d5 _ c5 _ eb5 _ | d5 _ _ _ _ _ _ _ bb4 _ _ _ f5 _ _ _ |"
      "eb5 _ _ _ _ _ d5 _ c5 _ _ _ f5 _ ab5 _ | g5 _ _ _ _ _ f5 _ d5 _ _ _ b4 _ _ _";
  const std::string chordsB = "Ab Bb Eb Cm Fm Db G7 G7";
  const std::string melB =
      "c6 _ _ _ _ _ _ _ ab5 _ _ _ eb5 _ _ _ | d6 _ _ _ _ _ _ _ bb5 _ _ _ f5 _ _ _ |"
      "eb6 _ _ _ _ _ d6 _ c6 _ _ _ bb5 _ _ _ | g5 _ _ _ _ _ _ _ _ _ _ _ - - - - |"
      "ab5 _ _ _ _ _ g5 _ f5 _ _ _ c6 _ _ _ | db6 _ _ _ _ _ c6 _ ab5 _ _ _ f5 _ _ _ |"
      "b5 _ _ _ _ _ _ _ d6 _ _ _ f6 _ _ _ | g6 _ _ _ _ _ f6 _ d6 _ b5 _ g5 _ _ _";
  const std::string hold = "x _ _ _ _ _ _ _ _ _ _ _ _ _ _ _";
  // The root for half a bar, then the root an octave down for the other half.
  const std::string pedal = "1 _ _ _ _ _ _ _ 1, _ _ _ _ _ _ _";
  // Over triads these indices climb from the root to the third an octave up and back.
  const std::string toccata = "0 1 2 3 2 1 0 1 2 3 4 3 2 1 2 3";

  // In A2 the organ plays the melody an octave up at 1.6 velocity while Lead adds the harmony
  // voice underneath. The choir chords are voiced around octave 5.
  s.sections = {
      {"intro", 4, "Cm Cm Fm G",
       {{Kind::Chord, Organ, hold, 4},
        {Kind::Bass, Pedal, "1 _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", 2},
        {Kind::Melody, Flute, "c5 - d5 - eb5 - d5 - c5 - b4 - c5 _ _ _ | - - - - - - - - - - - - - - - - |"
                              "f5 - g5 - ab5 - g5 - f5 - eb5 - d5 _ _ _ | b4 _ _ _ _ _ _ _ - - - - - - - -", 4, 0.8f},
        {Kind::Drums, 0, "b_______________|________________"}}},
      {"A", 8, chordsA,
       {{Kind::Melody, Lead, melA},
        {Kind::Chord, Organ, hold, 4},
        {Kind::Bass, Pedal, pedal, 2},
        {Kind::Drums, 0, "b_______________|________________|________________|________________"},
        {Kind::Drums, 0, "k-------k-------"},
        {Kind::Drums, 0, "------------t-t-|--------------mt"}}},
      {"B", 8, chordsB,
       {{Kind::Melody, Lead, melB},
        {Kind::Melody, Flute, melB, 4, 0.6f, -12},
        {Kind::Chord, Organ, hold, 4},
        {Kind::Chord, Choir, hold, 5},
        {Kind::Bass, Pedal, "1 _ _ _ _ _ _ _ 5, _ _ _ 1 _ _ _", 2},
        {Kind::Drums, 0, "c-------k-------k-------k-------|k-------k-------k-------k-------"},
        {Kind::Drums, 0, "----s-------s---"},
        {Kind::Drums, 0, "--h---h---h---h-"}}},
      {"A2", 8, chordsA,
       {{Kind::Melody, Organ, melA, 4, 1.6f, 12},
        {Kind::Melody, Lead, melA, 4, 0.7f, 0, 0, true},
        {Kind::Arp, Organ, toccata, 4, 0.9f},
        {Kind::Bass, Pedal, pedal, 2},
        {Kind::Drums, 0, "b_______________|________________|________________|________________"},
        {Kind::Drums, 0, "c-------k-------k-------k-------|k-------k-------k-------k-k-----"},
        {Kind::Drums, 0, "----s-------s---"},
        {Kind::Drums, 0, "h-h-h-h-h-h-h-h-"}}},
      {"C", 8, chordsB,
       {{Kind::Melody, Flute, melB, 4, 0.9f},
        {Kind::Arp, Organ, "0 1 2 1 0 1 2 1 0 1 2 1 0 1 2 1", 4, 0.8f},
        {Kind::Chord, Choir, hold, 5, 1.2f},
        {Kind::Bass, Pedal, "1 _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", 2},
        {Kind::Drums, 0, "k---------------"},
        {Kind::Drums, 0, "----------------|----------------|----------------|--------------mm|"
                         "----------------|----------------|----------------|t-t-m-m-s-s-sSSS"}}},
      {"outro", 4, "Fm Fm G7 G7",
       {{Kind::Chord, Organ, hold, 4},
        {Kind::Melody, Lead, "ab5 _ _ _ _ _ g5 _ f5 _ _ _ eb5 _ _ _ | d5 _ _ _ c5 _ _ _ b4 _ _ _ c5 _ d5 _ |"
                             "b4 _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ | - - - - - - - - d5 - eb5 - f5 - g5 -", 4, 0.9f},
        {Kind::Bass, Pedal, "1 _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", 2},
        {Kind::Drums, 0, "c-------k-------|k-------k-------|c-------k-------|k-------t-t-mmss"},
        {Kind::Drums, 0, "h-h-h-h-h-h-h-h-"}}},
  };
  return s;
}


// ---------------------------------------------------------------- music_3.mp3: hell
// E Phrygian dominant, 160 BPM. Chugging riffs doubled by a saw bass and power-chord saws,
// double kicks and a screaming pulse lead; a half-time breakdown before the riffs return.

Song hell() {
  Song s;
  // 160 BPM gives 0.09375 s steps; the 64 bars last 96 s.
  s.file = "music_3.mp3", s.title = "hell", s.bpm = 160, s.stepsPerBeat = 4, s.beatsPerBar = 4;
  s.key = "E Phrygian dominant", s.tonic = 4, s.scale = kPhrygianDominant;
  enum { Bass, Gtr, Gtr5, Lead, Lead2, Kick, SnB, SnN, Hat, Crash, Tom, Choir };
  // The pulse bass preset becomes a saw with a lower cutoff, a wider sweep and shorter sustain.
  Inst bass = pulseBass(0.3f);
  bass.wave = Wave::Saw, bass.cutoff = 500, bass.cutoffEnv = 2.5f, bass.reso = 0.35f, bass.s = 0.5f, bass.r = 0.03f;
  // The guitar is built from default Inst values rather than a preset.
  Inst gtr;
  gtr.wave = Wave::Saw, gtr.gain = 0.1f, gtr.detune = 18, gtr.crush = 3;  // hard-clipped saw: a dirty guitar
  gtr.a = 0.002f, gtr.d = 0.2f, gtr.s = 0.55f, gtr.r = 0.05f, gtr.cutoff = 1500, gtr.cutoffEnv = 1.2f,
  gtr.cutoffDecay = 0.08f, gtr.reso = 0.3f;
  // gtr5 is copied after gtr is configured, so it differs in gain here and in pan later.
  Inst gtr5 = gtr;
  gtr5.gain = 0.075f;
  // The lead starts 3 semitones flat, with deeper, faster vibrato that comes in sooner.
  Inst lead = pulseLead(0.17f, 0.5f, 0.2f);
  lead.pitch0 = -3, lead.pitchTime = 0.03f, lead.vibDepth = 0.3f, lead.vibRate = 6.5f, lead.vibDelay = 0.12f;
  // lead2 copies lead after those changes.
  Inst lead2 = lead;
  lead2.gain = 0.09f, lead2.pan = 0.35f;
  s.insts = {bass, gtr, gtr5, lead, lead2, kick(0.85f), snareBody(), snareNoise(0.5f), hat(0.04f, 0.13f, 0.3f),
             crash(), tom(0.6f), sawPad(0.05f, 1400)};
  s.insts[Gtr].pan = -0.25f, s.insts[Gtr5].pan = 0.25f;
  // A 0.18 s decay is just under two steps, the spacing of kick16 hits.
  s.insts[Kick].d = 0.18f;
  // Toms 43, 48 and 52 rise in pitch across 't', 'm' and 'f'.
  s.kit = {{'k', {{Kick, 33, 1}}}, {'s', {{SnB, 57, 1}, {SnN, 136, 1}}}, {'h', {{Hat, 136, 1}}},
           {'c', {{Crash, 136, 1}}}, {'t', {{Tom, 43, 1}}}, {'m', {{Tom, 48, 1}}}, {'f', {{Tom, 52, 1}}}};
  s.echo = {3, 0.25f, 2800, 0.4f};
  s.loudness = -15.5f;

  // Riffs are absolute notes in melody lanes; the sections' chord is only E5.
  const std::string riffA =
      "e2 - e2 e2 - e2 f2 - e2 - e2 e2 g2 - f2 - | e2 - e2 e2 - e2 bb2 - a2 - g2 - f2 - d2 -";
  const std::string riffB =
      "e2 - e2 e2 e2 - e2 e2 c3 - c3 c3 d3 - d3 d3 | e2 - e2 e2 e2 - e2 e2 bb2 - bb2 bb2 a2 - g2 f2";
  const std::string riffC =
      "e2 - e2 e2 f2 - e2 e2 g#2 - e2 e2 a2 - g#2 f2 | e2 - e2 e2 f2 - e2 e2 d3 - c3 - b2 - g#2 -";
  // One and two octaves below the other riffs, with held notes for the half-time breakdown.
  const std::string riffD =
      "e1 _ _ - - - e1 _ - - e1 _ f1 _ _ - | e1 _ _ - - - e1 _ - - bb1 _ a1 _ g1 _";
  const std::string leadC =
      "e5 _ _ _ f5 _ _ _ g#5 _ _ _ a5 _ b5 _ | c6 _ _ _ _ _ b5 _ a5 _ g#5 _ f5 _ e5 _ |"
      "f5 _ _ _ g#5 _ _ _ b5 _ _ _ d6 _ c6 _ | b5 _ _ _ _ _ _ _ g#5 _ _ _ _ _ _ _ |"
      "e6 _ _ _ d6 _ c6 _ b5 _ _ _ a5 _ g#5 _ | a5 _ _ _ g#5 _ f5 _ e5 _ _ _ f5 _ g#5 _ |"
      "b5 _ _ _ a5 _ g#5 _ f5 _ _ _ e5 _ d5 _ | e5 _ _ _ _ _ _ _ _ _ _ _ - - - -";
  // 64 tokens, so this plays twice per 8-bar section.
  const std::string leadA =
      "b5 _ _ _ _ _ _ _ bb5 _ _ _ a5 _ _ _ | e5 _ _ _ _ _ _ _ - - - - - - - - |"
      "b5 _ _ _ _ _ c6 _ b5 _ _ _ bb5 _ a5 _ | g5 _ _ _ f5 _ _ _ e5 _ _ _ - - - -";
  const std::string kick16 = "kkkkkkkkkkkkkkkk";
  const std::string kickA = "k-kkk-kkk-kkk-kk";
  const std::string snare = "----s-------s---";
  const std::string hats = "h-h-h-h-h-h-h-h-";
  // Three melody lanes play the same riff: the bass as written, one guitar an octave up, and the
  // other 19 semitones up (an octave and a fifth).
  auto riff = [&](const std::string& r, float v) {
    return std::vector<Lane>{{Kind::Melody, Bass, r, 4, v, 0},
                             {Kind::Melody, Gtr, r, 4, v, 12},
                             {Kind::Melody, Gtr5, r, 4, v, 19}};
  };
  // Appends b to a copy of a, so riff() results can be passed in directly.
  auto with = [](std::vector<Lane> a, std::vector<Lane> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };

  // "c" plus 15 rests plus seven hat bars is 128 steps: one crash, then hats from bar 2. In B the
  // 64-step version repeats, so the crash comes on bars 1 and 5. In A2 and C2, Lead2 moves two
  // scale steps up: b5 becomes d6, and bb5, outside the scale, becomes c#6.
  s.sections = {
      {"intro", 4, "E5",
       with({{Kind::Melody, Bass, riffA, 4, 1.f, 0}},
            {{Kind::Drums, 0, "t---t---t---t---|t---t---t---t---|t-t-t-t-m-m-m-m-|tttmmmfffssssSSS"},
             {Kind::Drums, 0, "k-------k-------|k-------k-------|k---k---k---k---|k-k-k-k-kkkkkkkk"}})},
      {"A", 8, "E5",
       with(riff(riffA, 1.f), {{Kind::Drums, 0, "c" + std::string(15, '-') + rep(hats, 7)},
                                {Kind::Drums, 0, kickA},
                                {Kind::Drums, 0, snare}})},
      {"B", 8, "E5",
       with(riff(riffB, 1.f), {{Kind::Melody, Lead, leadA},
                                {Kind::Drums, 0, "c" + std::string(15, '-') + rep("h-h-h-h-h-h-h-h-", 3)},
                                {Kind::Drums, 0, kick16},
                                {Kind::Drums, 0, snare}})},
      {"C", 8, "E5",
       with(riff(riffC, 0.85f), {{Kind::Melody, Lead, leadC},
                                  {Kind::Drums, 0, "c" + std::string(15, '-') + rep(hats, 7)},
                                  {Kind::Drums, 0, kickA},
                                  {Kind::Drums, 0, snare + snare + snare + "----s-------ssss"}})},
      {"D", 8, "E5 E5 F5 E5",
       with(riff(riffD, 1.f), {{Kind::Chord, Choir, "x _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", 4},
                                {Kind::Melody, Lead2, "b6 _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ | bb6 _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ |"
                                                      "b6 _ _ _ _ _ _ _ c7 _ _ _ _ _ _ _ | bb6 _ _ _ _ _ _ _ - - - - - - - -"},
                                {Kind::Drums, 0, "c" + std::string(31, '-')},
                                {Kind::Drums, 0, "k--k--k---k-k---"},
                                {Kind::Drums, 0, "--------s-------|--------s-------|--------s-------|--------s-------|"
                                                 "--------s-------|--------s-------|--------s-------|s-s-s-s-ssssSSSS"}})},
      {"A2", 8, "E5",
       with(riff(riffA, 1.f), {{Kind::Melody, Lead, leadA},
                                {Kind::Melody, Lead2, leadA, 4, 0.9f, 0, 2},
                                {Kind::Drums, 0, "c" + std::string(15, '-') + rep(hats, 7)},
                                {Kind::Drums, 0, kick16},
                                {Kind::Drums, 0, snare}})},
      {"B2", 8, "E5",
       with(riff(riffB, 1.f), {{Kind::Melody, Lead, leadC, 4, 0.9f},
                                {Kind::Drums, 0, "c" + std::string(15, '-') + rep("h-h-h-h-h-h-h-h-", 3)},
                                {Kind::Drums, 0, kickA},
                                {Kind::Drums, 0, snare}})},
      {"C2", 8, "E5",
       with(riff(riffC, 0.85f), {{Kind::Melody, Lead, leadC, 4, 1.f, 12},
                                  {Kind::Melody, Lead2, leadC, 4, 0.9f, 0, 2},
                                  {Kind::Drums, 0, "c" + std::string(15, '-') + rep(hats, 7)},
                                  {Kind::Drums, 0, kick16},
                                  {Kind::Drums, 0, snare}})},
      {"outro", 4, "E5",
       with(riff(riffA, 1.f), {{Kind::Drums, 0, "c---------------|----------------|c---------------|----------------"},
                                {Kind::Drums, 0, kickA + kickA + kickA + "kkkkkkkkkkkkkkkk"},
                                {Kind::Drums, 0, snare + snare + snare + "ttmmffsst-m-f-sS"}})},
  };
  return s;
}


// ---------------------------------------------------------------- music_4.mp3: funland
// D minor waltz, 150 BPM in 3/4. Oom-pah-pah from a tuba-like bass and off-beat stabs, a wobbly
// calliope with chromatic neighbour notes, a music-box interlude in G minor, a sliding chromatic outro.

Song funland() {
  Song s;
  // In 3/4 with 2 steps per beat a bar is 6 steps; at 150 BPM a step is 0.2 s, a bar 1.2 s, and
  // the 80 bars last 96 s.
  s.file = "music_4.mp3", s.title = "funland", s.bpm = 150, s.stepsPerBeat = 2, s.beatsPerBar = 3;
  s.key = "D minor", s.tonic = 2, s.scale = kHarmonicMinor;
  enum { Calliope, Calliope2, Tuba, Stab, Box, Kick, Hat, SnN, Crash, Organ, Slide };
  // Equal duty ends fix the width at 0.3; early, wide vibrato, 22 cents of detune and a 3 Hz PWM
  // wobble.
  Inst calliope = pulseLead(0.16f, 0.3f, 0.3f);
  calliope.vibDepth = 0.35f, calliope.vibRate = 7.5f, calliope.vibDelay = 0.05f, calliope.detune = 22;
  calliope.pwmDepth = 0.1f, calliope.pwmRate = 3.f, calliope.cutoff = 3800, calliope.echo = 0.2f;
  // Copied after the changes above, then switched to a triangle with wider detune.
  Inst calliope2 = calliope;
  calliope2.gain = 0.09f, calliope2.pan = 0.35f, calliope2.wave = Wave::Triangle, calliope2.detune = 30;
  // Equal duty ends remove the preset's duty sweep; each note starts 1.2 semitones flat.
  Inst tuba = pulseBass(0.36f);
  tuba.a = 0.015f, tuba.duty0 = 0.5f, tuba.duty1 = 0.5f, tuba.cutoff = 500, tuba.cutoffEnv = 1.5f, tuba.reso = 0.1f,
  tuba.pitch0 = -1.2f, tuba.pitchTime = 0.04f;
  Inst stab = pulseLead(0.06f, 0.25f, 0.25f);
  // Stabs drop the lead's vibrato and use a shorter decay with lower sustain.
  stab.vibDepth = 0, stab.d = 0.12f, stab.s = 0.3f, stab.cutoff = 2500, stab.pan = -0.3f, stab.echo = 0.1f;
  Inst slide = sawLead(0.08f);
  // Each note starts 5 semitones low and glides up over a 0.12 s time constant.
  slide.pitch0 = -5, slide.pitchTime = 0.12f, slide.vibDepth = 0.5f, slide.vibRate = 4.f;
  s.insts = {calliope, calliope2, tuba, stab, bell(0.18f, 1.2f, 0.3f), kick(0.6f), hat(0.06f, 0.12f, 0.3f),
             snareNoise(0.25f), crash(), organ(0.06f), slide};
  // As in the main theme, 'c' sounds a crash with a kick.
  s.kit = {{'k', {{Kick, 36, 1}}}, {'h', {{Hat, 136, 1}}}, {'s', {{SnN, 136, 1}}}, {'c', {{Crash, 136, 1}, {Kick, 36, 1}}}};
  s.echo = {3, 0.3f, 3000, 0.45f};
  s.loudness = -16;

  // Sixteen chord tokens, one per bar of the 16-bar sections.
  const std::string chordsA = "Dm Dm A7 A7 A7 A7 Dm Dm Gm Gm Dm Dm E7 A7 A7 Dm";
  // 96 tokens: 16 bars of 6 steps.
  const std::string melA =
      "d5 _ f5 _ a5 _ | g#5 _ a5 _ _ _ | g5 _ e5 _ c#5 _ | e5 _ _ _ _ _ |"
      "c#5 _ e5 _ g5 _ | f5 _ e5 _ _ _ | d5 _ f5 _ a5 _ | d6 _ _ _ _ _ |"
      "bb5 _ a5 _ g5 _ | d5 _ e5 _ f5 _ | a5 _ g#5 _ a5 _ | f5 _ _ _ d5 _ |"
      "g#5 _ _ _ e5 _ | g5 _ _ _ e5 _ | e5 _ c#5 _ a4 _ | d5 _ _ _ - -";
  const std::string chordsB = "F F C7 C7 C7 C7 F F Bb Bbm F D7 Gm C7 F A7";
  const std::string melB =
      "c6 _ b5 _ c6 _ | a5 _ _ _ f5 _ | e5 _ f5 _ g5 _ | bb5 _ a5 _ g5 _ |"
      "e5 _ d#5 _ e5 _ | g5 _ _ _ c5 _ | a5 _ g#5 _ a5 _ | f5 _ _ _ _ _ |"
      "d6 _ c6 _ bb5 _ | db6 _ _ _ bb5 _ | a5 _ c6 _ f5 _ | f#5 _ a5 _ c6 _ |"
      "bb5 _ a5 _ g5 _ | e5 _ g5 _ bb5 _ | a5 _ _ _ f5 _ | e5 _ c#5 _ a4 _";
  // Twelve steps span two bars: the root on beat 1 of the first bar and the fifth an octave down
  // on beat 1 of the second, each held one beat.
  const std::string oom = "1 _ - - - - | 5, _ - - - -";
  // Stab chords on beats 2 and 3 of every bar.
  const std::string pah = "- - x - x -";
  const std::string kick = "k-----";
  const std::string chick = "--h-h-";

  // Section C ends with transpose 5, which lifts every pitched lane a fourth from D minor to G
  // minor. The chord symbols are read unchanged, and the drums are not affected.
  s.sections = {
      {"intro", 8, "Dm Dm Dm Dm A7 A7 A7 A7",
       {{Kind::Melody, Box, "d6 _ _ _ _ _ | - - - - - - | f6 _ _ _ e6 _ | d6 _ _ _ _ _ |"
                            "c#6 _ _ _ _ _ | - - - - - - | e6 _ f6 _ e6 _ | c#6 _ a5 _ - -"},
        {Kind::Melody, Slide, "- - - - - - | a4 _ _ _ _ _ | - - - - - - | - - - - - - |"
                              "- - - - - - | g4 _ _ _ _ _ | - - - - - - | - - - - - -"},
        {Kind::Bass, Tuba, oom, 2},
        {Kind::Chord, Stab, pah, 4, 0.8f},
        {Kind::Drums, 0, kick},
        {Kind::Drums, 0, "------|------|------|------|------|------|------|--s-ss"}}},
      {"A", 16, chordsA,
       {{Kind::Melody, Calliope, melA},
        {Kind::Bass, Tuba, oom, 2},
        {Kind::Chord, Stab, pah, 4},
        {Kind::Drums, 0, "c-----" + rep(kick, 15)},
        {Kind::Drums, 0, chick}}},
      {"B", 16, chordsB,
       {{Kind::Melody, Calliope, melB},
        {Kind::Melody, Calliope2, melB, 4, 0.8f, 0, 0, true},
        {Kind::Bass, Tuba, "1 _ - - - - | 5, _ - - 3 -", 2},
        {Kind::Chord, Stab, pah, 4},
        {Kind::Drums, 0, "c-----" + rep(kick, 15)},
        {Kind::Drums, 0, chick},
        {Kind::Drums, 0, "------|------|------|----s-"}}},
      {"A2", 16, chordsA,
       {{Kind::Melody, Calliope, melA, 4, 0.9f, 12},
        {Kind::Melody, Calliope2, melA, 4, 1.f},
        {Kind::Melody, Slide, "- - - - - - | - - - - - - | - - - - - - | a3 _ _ _ _ _ |"
                              "- - - - - - | - - - - - - | - - - - - - | d4 _ _ _ _ _ |"
                              "- - - - - - | - - - - - - | - - - - - - | f4 _ _ _ _ _ |"
                              "- - - - - - | - - - - - - | - - - - - - | - - - - - -"},
        {Kind::Bass, Tuba, oom, 2},
        {Kind::Chord, Stab, pah, 4},
        {Kind::Drums, 0, "c-----" + rep(kick, 15)},
        {Kind::Drums, 0, "--h-hh"}}},
      {"C", 16, chordsA,
       {{Kind::Melody, Box, melA, 4, 1.f},
        {Kind::Chord, Organ, "x _ _ _ _ _", 4},
        {Kind::Arp, Box, "- - - - 4 3", 4, 0.5f},
        {Kind::Bass, Tuba, "1 _ _ _ _ _", 2, 0.8f},
        {Kind::Drums, 0, "------|------|------|------|------|------|------|------|"
                         "------|------|------|------|------|------|------|s-s-ss"}},
       5},
      {"outro", 8, "Dm Dm Gm Gm A7 A7 A7 A7",
       {{Kind::Melody, Calliope, "bb5 _ a5 _ g#5 _ | a5 _ _ _ _ _ | bb5 _ a5 _ g#5 _ | g5 _ _ _ _ _ |"
                                 "g5 _ f#5 _ f5 _ | e5 _ _ _ _ _ | e5 _ eb5 _ d5 _ | c#5 _ _ _ _ _"},
        {Kind::Melody, Slide, "- - - - - - | - - - - - - | - - - - - - | - - - - - - |"
                              "- - - - - - | - - - - - - | - - - - - - | a3 _ _ _ _ _"},
        {Kind::Bass, Tuba, oom, 2},
        {Kind::Chord, Stab, pah, 4},
        {Kind::Drums, 0, "c-----" + rep(kick, 7)},
        {Kind::Drums, 0, "--h-h-|--h-h-|--h-h-|--h-h-|--h-h-|--h-h-|--h-h-|s-s-ss"}}},
  };
  return s;
}

}  // namespace

// The function-local static is built once, on the first call, and lives until exit, so references
// and element pointers taken from it stay valid. This order is the order the tracks are listed and
// rendered by default.
const std::vector<Song>& songs() {
  static const std::vector<Song> all = {mainTheme(), hospital(), graveyard(), hell(), funland()};
  return all;
}

}  // namespace music
