/*
 * Composes and renders the game's music and streamed sounds from number tables and fixed seeds,
 * and writes them as Ogg files. MakeMusic walks the tables and hands each Piece to Render, which
 * lays notes and drum hits bar by bar into separate part buffers, then mixes, filters and levels
 * them. Texture builds the short ambient sounds from the same voices and filtered noise.
 * Instruments add into a buffer at a start time in seconds. Random choices come from one Noise per
 * piece or sound, so the order of draws is part of the result: an added or moved draw changes what
 * follows.
 */
#include "sfxgen/Composer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/audio/SoundCues.h"
#include "sfxgen/OggEncoder.h"
#include "sfxgen/Synth.h"

using namespace synth;

namespace {

// Samples per second for everything here: index / R is the time in seconds. Filter frequencies
// must stay below half of it, 11025 Hz.
constexpr int R = 22050;
constexpr float kQuality = 0.05f;

// Render branches on this to choose bass pattern, arpeggio, lead and drums. A style missing from a
// branch gets the plain held bass or no such part at all.
enum Style { COMBAT, BOSS, AMBIENT, STORY, WIN, LOSE, TITLE, DEAD };

// Filled by position in the tables of MakeMusic. Both bars and chords must be non-empty, since
// Render divides by the bar count and takes a remainder by the chord count.
struct Piece {
  std::string path;
  float seconds;  // musical length; the reverb tail follows
  int bars;
  int root;       // MIDI note of the key
  int scale;      // index into kScales
  std::vector<int> chords;  // scale degree of each bar's chord, cycled
  Style style;
  uint32_t seed;
};

const int kScales[4][7] = {
    {0, 2, 3, 5, 7, 8, 10},  // minor
    {0, 2, 3, 5, 7, 9, 10},  // dorian
    {0, 2, 4, 5, 7, 9, 11},  // major
    {0, 1, 3, 5, 7, 8, 10},  // phrygian
};

// Degrees may be negative or above 6: the remainder is brought into 0..6 and the rest moves whole
// octaves. With root 45, minor scale, degree -2 and octave 5, d is 5 and up is -1, giving 45 + 12
// * 4 + 8 = 101. The octave counts upward from the root.
int Degree(const Piece& p, int degree, int octave) {
  const int d = ((degree % 7) + 7) % 7;
  const int up = (degree - d) / 7;
  return p.root + 12 * (octave + up) + kScales[p.scale][d];
}

// A note of fixed pitch: sum of detuned oscillators under an ADSR-like shape.
enum Voice { PAD, BASS, PLUCK, LEAD, BELL };

// Adds the note to what out already holds. The sound lasts length plus the voice's release, so it
// runs on past the length asked for.
void Note(Signal& out, Voice voice, int midi, float start, float length, float gain) {
  const float hz = NoteHz(midi);
  float attack = 0.01f, release = 0.1f;
  switch (voice) {
    // Tied to the length so that short chords still swell and fade: a 1 s pad gets 0.4 s of attack
    // and 0.5 s of release.
    case PAD: attack = std::min(1.2f, length * 0.4f); release = std::min(1.5f, length * 0.5f); break;
    case BASS: attack = 0.005f; release = 0.05f; break;
    case PLUCK: attack = 0.002f; release = 0.02f; break;
    case LEAD: attack = 0.03f; release = 0.15f; break;
    case BELL: attack = 0.002f; release = 0.3f; break;
  }
  const size_t n = Frames(length + release, R), at = Frames(start, R);
  // Grows the buffer with silence when the note ends beyond it; notes may thus come in any order.
  if (out.size() < at + n) out.resize(at + n, 0.0f);
  float ph1 = 0, ph2 = 0, ph3 = 0, low = 0;
  // Coefficient of a one-pole low-pass with the cutoff chosen per voice. For the pad's 1400 Hz it
  // is about 0.33, meaning each sample moves a third of the way to the input.
  const float lpA = 1.0f - std::exp(-kTwoPi * (voice == PAD ? 1400.0f : voice == BASS ? 500.0f : 2600.0f) / R);
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / R;
    float env = t < attack ? t / attack : 1.0f;
    if (voice == PLUCK) env *= std::exp(-t * 9.0f);
    if (voice == BELL) env *= std::exp(-t * 2.5f);
    if (voice == BASS) env *= 0.7f + 0.3f * std::exp(-t * 6.0f);
    // Falls in a straight line to zero at length + release, where the loop ends, so the note does
    // not stop with a click.
    if (t > length) env *= std::max(0.0f, 1.0f - (t - length) / release);
    float v = 0.0f;
    switch (voice) {
      case PAD:
        // Two sawtooths 0.3 % below and above the pitch beat slowly against each other, about 2.6
        // times a second at 440 Hz. The sine an octave below adds weight. Phases count whole
        // cycles and keep growing; floor takes out the fraction.
        ph1 += hz * 0.997f / R;
        ph2 += hz * 1.003f / R;
        ph3 += hz * 0.5f / R;
        v = (2 * (ph1 - std::floor(ph1)) - 1) + (2 * (ph2 - std::floor(ph2)) - 1) + 0.5f * std::sin(kTwoPi * ph3);
        v *= 0.35f;
        break;
      case BASS:
        ph1 += hz / R;
        v = (ph1 - std::floor(ph1)) < 0.5f ? 0.6f : -0.6f;
        v += 0.5f * std::sin(kTwoPi * ph1);
        break;
      case PLUCK:
        ph1 += hz / R;
        // A triangle wave: 1 at phase 0, -1 at phase 0.5.
        v = 4.0f * std::fabs(ph1 - std::floor(ph1) - 0.5f) - 1.0f;
        break;
      case LEAD:
        // A 5 Hz vibrato of 0.4 % that takes half a second to reach full depth. It changes the
        // phase step rather than the phase, so the pitch bends without jumps.
        ph1 += hz * (1.0f + 0.004f * std::sin(kTwoPi * 5.0f * t) * std::min(1.0f, t * 2.0f)) / R;
        v = std::sin(kTwoPi * ph1) + 0.3f * std::sin(2 * kTwoPi * ph1) + 0.15f * std::sin(3 * kTwoPi * ph1);
        v *= 0.6f;
        break;
      case BELL:
        ph1 += hz / R;
        // Phase modulation at 3.5 times the pitch gives partials off the harmonic series, as in
        // struck metal. Its depth decays, so the strike is bright and the ring nearly pure.
        v = std::sin(kTwoPi * ph1 + 1.5f * std::exp(-t * 4.0f) * std::sin(kTwoPi * ph1 * 3.5f));
        break;
    }
    // The filter runs before the envelope, so its lag cannot smear sound past the end of the
    // release.
    low += lpA * (v - low);
    out[at + i] += low * env * gain;
  }
}

void Kick(Signal& out, float start, float gain) {
  const size_t n = Frames(0.35f, R), at = Frames(start, R);
  if (out.size() < at + n) out.resize(at + n, 0.0f);
  float ph = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / R;
    // The pitch drops from 155 Hz towards 45 Hz; the fast fall makes the thump.
    ph += (45.0f + 110.0f * std::exp(-t * 30.0f)) / R;
    out[at + i] += std::sin(kTwoPi * ph) * std::exp(-t * 9.0f) * gain;
  }
}

// Each hit draws one noise value per sample from the shared generator, so changing a hit's length
// alters all later random choices too. It is filtered in its own buffer, leaving the sound already
// in out untouched.
void NoiseHit(Signal& out, Noise& noise, float start, float length, float decay, float highPass, float gain) {
  Signal s(Frames(length, R));
  for (size_t i = 0; i < s.size(); ++i) s[i] = noise.Next() * std::exp(-float(i) / R * decay);
  HighPass(s, highPass, R);
  MixInto(out, s, Frames(start, R), gain);
}

// The noise is the rattle; the short pluck under it gives the drum a pitch.
void Snare(Signal& out, Noise& noise, float start, float gain) {
  NoiseHit(out, noise, start, 0.25f, 18.0f, 1200.0f, gain);
  Note(out, PLUCK, 50, start, 0.06f, gain * 0.5f);
}

void Tom(Signal& out, float start, int midi, float gain) {
  const size_t n = Frames(0.4f, R), at = Frames(start, R);
  if (out.size() < at + n) out.resize(at + n, 0.0f);
  float ph = 0;
  const float hz = NoteHz(midi);
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / R;
    // Starts at one and a half times the note and settles onto it.
    ph += hz * (1.0f + 0.5f * std::exp(-t * 20.0f)) / R;
    out[at + i] += std::sin(kTwoPi * ph) * std::exp(-t * 7.0f) * gain;
  }
}

// A two-bar lead motif: (step in sixteenths, scale degree, length in sixteenths).
struct MotifNote {
  int step, degree, length;
};
// A random walk over scale degrees. The degrees are relative to the chord the line is played over,
// so one motif fits any bar.
std::vector<MotifNote> MakeMotif(Noise& n, bool sparse) {
  std::vector<MotifNote> motif;
  int step = 0, degree = n.Below(5);
  while (step < 32) {
    // 4 is listed twice to make quarter notes twice as likely as the other lengths.
    const int lengths[4] = {2, 4, 4, 6};
    int len = sparse ? 4 + 4 * n.Below(2) : lengths[n.Below(4)];
    // Cuts the last note at the end of the two bars: at step 30 a length of 6 becomes 2.
    len = std::min(len, 32 - step);
    // A low draw leaves a rest, more often in sparse pieces. Step and degree move on either way,
    // so the line continues elsewhere after the gap.
    if (n.Uniform() > (sparse ? 0.35f : 0.2f)) motif.push_back({step, degree, len});
    degree += n.Below(5) - 2;
    degree = std::clamp(degree, -2, 9);
    step += len;
  }
  return motif;
}

Signal Render(const Piece& p) {
  Noise noise(p.seed);
  // A bar has four beats of four sixteenths. For 24 s and 12 bars that is 2 s, 0.5 s and 0.125 s.
  const float bar = p.seconds / float(p.bars), beat = bar / 4.0f, six = beat / 4.0f;
  Signal pads, bass, arp, lead, drums;
  const bool sparse = p.style == AMBIENT || p.style == STORY || p.style == DEAD;
  // Both lines are drawn before any drum uses the generator, so changes to the drums leave the
  // melody as it was.
  std::vector<MotifNote> motif = MakeMotif(noise, sparse);
  std::vector<MotifNote> answer = MakeMotif(noise, sparse);
  for (int b = 0; b < p.bars; ++b) {
    const float t0 = bar * float(b);
    const int chord = p.chords[size_t(b) % p.chords.size()];
    const bool last = b == p.bars - 1;
    // Chords.
    const float padLen = (p.style == AMBIENT || p.style == DEAD) ? bar * 1.02f : bar * 0.98f;
    // Every other scale degree makes a triad that stays in the key. Chord 5 takes degrees 5, 7 and
    // 9, the last two wrapping into the next octave.
    for (int tone : {0, 2, 4}) Note(pads, PAD, Degree(p, chord + tone, 4), t0, padLen, 0.22f);
    if (p.style == AMBIENT || p.style == DEAD) Note(pads, PAD, Degree(p, chord + 7, 4), t0, padLen, 0.1f);
    // Bass.
    const int low = Degree(p, chord, 2);
    switch (p.style) {
      case COMBAT:
      case BOSS:
        // Eight eighth notes to the bar. In odd bars the fourth and eighth jump up 7 semitones, a
        // fifth.
        for (int e = 0; e < 8; ++e)
          Note(bass, BASS, low + ((e == 3 || e == 7) && b % 2 ? 7 : 0), t0 + beat * 0.5f * float(e), beat * 0.42f, 0.5f);
        break;
      case TITLE:
      case STORY:
        Note(bass, BASS, low, t0, beat * 1.9f, 0.35f);
        Note(bass, BASS, low + 7, t0 + beat * 2, beat * 1.9f, 0.3f);
        break;
      default:
        Note(bass, BASS, low, t0, bar * 0.95f, 0.3f);
    }
    // Arpeggio.
    if (p.style == COMBAT || p.style == BOSS || p.style == TITLE || p.style == STORY) {
      const int steps = (p.style == STORY || p.style == TITLE) ? 8 : 16;
      const float stepLen = bar / float(steps);
      const int order[4] = {0, 2, 4, 2};
      for (int s = 0; s < steps; ++s) {
        // Leaves out each fourth note, giving the boss pattern a gap.
        if (p.style == BOSS && s % 4 == 3) continue;
        // Seven degrees are one octave, so the second half of the bar repeats the figure higher
        // up.
        Note(arp, PLUCK, Degree(p, chord + order[s % 4] + (s >= steps / 2 ? 7 : 0), 4), t0 + stepLen * float(s),
             stepLen * 0.8f, 0.22f);
      }
    }
    // Lead: the motif, then its answer, resting every fourth pair of bars.
    if (b % 2 == 0 && (b / 2) % 4 != 3 && !(p.style == DEAD && b % 4 != 0)) {
      // Runs in eight-bar rounds: motif, answer, motif, rest. For DEAD only bars divisible by 4
      // get here, so it plays the motif alone. The line spans two bars but stays on the chord of
      // the first.
      const auto& line = (b / 2) % 2 ? answer : motif;
      const Voice voice = sparse ? BELL : LEAD;
      for (const MotifNote& m : line) {
        const float at = t0 + six * float(m.step);
        // Guards pieces with an odd number of bars, where a line begun in the last bar would pass
        // the end.
        if (at >= p.seconds) continue;
        Note(lead, voice, Degree(p, chord + m.degree, 5), at, six * float(m.length) * 0.9f, sparse ? 0.16f : 0.2f);
      }
    }
    // Drums.
    if (p.style == COMBAT || p.style == BOSS) {
      // Kick on beats one and three, snare on two and four, with a short noise tick on each beat
      // and a louder one halfway to the next.
      for (int q = 0; q < 4; ++q) {
        const float at = t0 + beat * float(q);
        if (q % 2 == 0) Kick(drums, at, 0.7f);
        if (q % 2 == 1) Snare(drums, noise, at, 0.35f);
        NoiseHit(drums, noise, at + beat * 0.5f, 0.05f, 60.0f, 6000.0f, 0.12f);
        NoiseHit(drums, noise, at, 0.04f, 80.0f, 7000.0f, 0.08f);
      }
      if (b % 4 == 3) Kick(drums, t0 + beat * 3.5f, 0.5f);
      // Every eighth bar ends in four toms from the third beat on, an eighth apart, at notes 48,
      // 45, 42 and 39.
      if (p.style == BOSS && b % 8 == 7)
        for (int f = 0; f < 4; ++f) Tom(drums, t0 + beat * (2.0f + 0.5f * float(f)), 48 - 3 * f, 0.4f);
    } else if (p.style == STORY || p.style == TITLE) {
      Kick(drums, t0, 0.35f);
      if (p.style == TITLE) Kick(drums, t0 + beat * 2.5f, 0.25f);
    } else if (p.style == WIN && last) {
      Kick(drums, t0, 0.6f);
    }
    if (last && (p.style == WIN || p.style == LOSE)) {
      const int tonic = Degree(p, chord, 4);
      // The closing chord is spelled in semitones, not scale degrees: 0, 4, 7, 12 is major
      // whatever the scale. LOSE lowers the 4 to 3 and so ends in minor.
      for (int tone : {0, 4, 7, 12}) Note(lead, BELL, tonic + tone + (p.style == LOSE && tone == 4 ? -1 : 0), t0, bar, 0.15f);
    }
  }
  Signal mix;
  MixInto(mix, pads, 0, 1.0f);
  MixInto(mix, bass, 0, 1.0f);
  MixInto(mix, arp, 0, 0.8f);
  MixInto(mix, lead, 0, 1.0f);
  HighPass(mix, 30.0f, R);
  Reverb(mix, R, sparse ? 0.09f : 0.06f, sparse ? 0.5f : 0.3f);
  // Drums join after the high-pass and reverb, so they stay dry and keep their low end.
  MixInto(mix, drums, 0, 1.0f);
  // The length must be final before Fades, or the cut would remove the faded end. The min keeps a
  // shorter mix from being padded.
  mix.resize(std::min(mix.size(), Frames(p.seconds + 2.5f, R)));
  Fades(mix, R, 0.02f, 1.5f);
  Normalise(mix, 0.8f);
  return mix;
}

// Streamed sounds: weather and ship textures made of filtered noise and tones.
Signal Texture(int n) {
  // Each sound number has its own seed, so editing one sound leaves the others alone.
  Noise noise(uint32_t(900 + n));
  const float dur = 6.0f;
  Signal s(Frames(dur, R), 0.0f);
  // Adds a noise band whose centre swings between f0 and f1, starting midway: 600 Hz for the first
  // wind band. It takes the current size of s, which earlier notes may have extended.
  auto sweep = [&](float f0, float f1, float q, float gain, float wobbleHz) {
    Signal band = NoiseSignal(noise, s.size());
    SweptBandPass(band, [=](float t) { return f0 + (f1 - f0) * (0.5f + 0.5f * std::sin(kTwoPi * wobbleHz * t)); }, q, R);
    MixInto(s, band, 0, gain);
  };
  switch (n) {
    case 1: sweep(300, 900, 1.5f, 1.0f, 0.13f); sweep(1200, 2200, 4.0f, 0.3f, 0.21f); break;  // wind
    case 2: {  // thunder rolling far off
      sweep(60, 160, 0.7f, 1.0f, 0.4f);
      for (float t : {0.3f, 2.6f}) NoiseHit(s, noise, t, 2.5f, 1.6f, 40.0f, 0.5f);
      LowPass(s, 400, R);
      break;
    }
    case 3:  // engine hum
      // The comparisons count as 0 or 1, so the notes are 28, 28, 40, 47 and 40, each quieter than
      // the last. The pads' release carries s on to about 7 s, and the sweep after them covers
      // that length too.
      for (int h = 1; h <= 5; ++h) Note(s, PAD, 28 + 12 * (h > 2) + 7 * (h == 4), 0, dur - 0.5f, 0.3f / float(h));
      sweep(150, 300, 1.0f, 0.2f, 0.5f);
      break;
    case 4:  // alarm
      // Alternates between notes 76 and 71 every 0.8 s.
      for (int k = 0; k < 6; ++k) Note(s, LEAD, 76 - 5 * (k % 2), 0.5f + float(k) * 0.8f, 0.6f, 0.5f);
      break;
    case 5:  // radio static with bursts of tone
      sweep(2000, 3000, 0.8f, 0.3f, 2.0f);
      for (int k = 0; k < 8; ++k) Note(s, BELL, 84 + noise.Below(6), 0.3f + 0.7f * float(k), 0.15f, 0.2f);
      break;
    case 6: {  // rain
      sweep(3000, 5000, 0.6f, 0.25f, 0.05f);
      // Start times stop 0.1 s short of the end, so a 0.02 s drop still fits in the buffer.
      for (int k = 0; k < 180; ++k) NoiseHit(s, noise, noise.Uniform() * (dur - 0.1f), 0.02f, 200.0f, 3000.0f, 0.2f);
      break;
    }
    case 7:  // hangar machinery
      for (int k = 0; k < 6; ++k) {
        Tom(s, 0.4f + float(k), 36 + noise.Below(5), 0.5f);
        NoiseHit(s, noise, 0.9f + float(k), 0.3f, 8.0f, 1500.0f, 0.2f);
      }
      sweep(100, 200, 1.0f, 0.3f, 0.3f);
      break;
    case 8:  // console beeps
      for (int k = 0; k < 16; ++k) Note(s, PLUCK, 86 + 3 * noise.Below(4), 0.2f + 0.35f * float(k), 0.08f, 0.35f);
      break;
    default:  // slow heartbeat under a drone
      // Two kicks 0.2 s apart form one beat, the second softer. The last starts at 5.6 s and ends
      // just inside the 6 s.
      for (int k = 0; k < 7; ++k) {
        Kick(s, 0.3f + 0.85f * float(k), 0.8f);
        Kick(s, 0.5f + 0.85f * float(k), 0.5f);
      }
      Note(s, PAD, 45, 0, dur - 0.5f, 0.2f);
      break;
  }
  Fades(s, R, 0.3f, 0.8f);
  Normalise(s, 0.7f);
  return s;
}

// Encodes as mono and makes the folders on the way. An empty result from the encoder counts as a
// failure just like a stream error.
bool Write(const std::string& outDir, const std::string& path, const Signal& s) {
  const std::string full = outDir + "/" + path;
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  const std::string ogg = EncodeOgg(ToPcm16(s), 1, R, kQuality);
  std::ofstream out(full, std::ios::binary);
  out << ogg;
  if (ogg.empty() || !out) {
    std::fprintf(stderr, "sfxgen: cannot write %s\n", full.c_str());
    return false;
  }
  return true;
}

struct MoodTrack {
  const char* file;
  const char* title;
  const char* mood;
  Piece piece;
};

}  // namespace

bool MakeMusic(const std::string& outDir) {
  // The score cues, each as long as its musical length (or a short piece
  // for the ones that play once).
  const std::vector<int> minorA = {0, 5, 3, 4}, minorB = {0, 3, 6, 4}, minorC = {0, 6, 5, 4}, majorA = {0, 4, 5, 3};
  // Matched to the score cues by index, so the order matters and there must be at least
  // kScoreCueCount entries. A length of 0 means the cue's own length is filled in below, as are
  // the paths.
  std::vector<Piece> score = {
      {"", 0, 16, 45, 0, minorA, COMBAT, 1},  {"", 0, 16, 43, 1, minorB, COMBAT, 2},
      {"", 0, 16, 47, 3, minorC, COMBAT, 3},  {"", 0, 64, 40, 0, {0, 0, 5, 6, 3, 3, 4, 4}, BOSS, 4},
      {"", 7, 4, 48, 2, {3, 4, 0, 0}, WIN, 5}, {"", 8, 4, 45, 0, {5, 3, 4, 0}, LOSE, 6},
      {"", 48, 12, 38, 1, {0, 3, 0, 6}, AMBIENT, 7}, {"", 48, 12, 41, 0, {0, 5, 3, 0}, AMBIENT, 8},
      {"", 48, 12, 36, 2, {0, 4, 5, 3}, AMBIENT, 9}, {"", 40, 16, 50, 2, majorA, STORY, 10},
      {"", 40, 16, 45, 0, {0, 5, 2, 6}, STORY, 11}, {"", 40, 16, 48, 1, {0, 6, 3, 4}, STORY, 12},
      {"", 40, 16, 43, 0, {5, 6, 0, 0}, STORY, 13},
  };
  for (int i = 0; i < kScoreCueCount; ++i) {
    Piece& p = score[size_t(i)];
    p.path = std::string("Music/Score/") + ScoreCueAt(i).name + ".ogg";
    if (p.seconds == 0) p.seconds = ScoreCueAt(i).length;
    // The first failed file ends the whole run, here and in the loops below.
    if (!Write(outDir, p.path, Render(p))) return false;
  }

  const MoodTrack tracks[] = {
      {"drift.ogg", "Drift Above the Storm", "Ambient", {"", 24, 6, 40, 2, {0, 5, 3, 4}, AMBIENT, 21}},
      {"hull_song.ogg", "Hull Song", "Ambient", {"", 24, 6, 38, 1, {0, 6, 0, 3}, AMBIENT, 22}},
      {"breach.ogg", "Breach", "Combat", {"", 24, 12, 42, 0, {0, 0, 5, 4}, COMBAT, 23}},
      {"stormfront.ogg", "Stormfront", "Combat", {"", 24, 12, 44, 3, {0, 1, 0, 6}, COMBAT, 24}},
      {"descent.ogg", "Descent", "Dramatic", {"", 24, 8, 41, 0, {0, 6, 5, 4}, STORY, 25}},
      {"oath.ogg", "The Oath", "Dramatic", {"", 24, 8, 46, 2, {0, 3, 4, 0}, TITLE, 26}},
      {"quiet.ogg", "After the Quiet", "Dead", {"", 24, 6, 37, 0, {0, 5, 0, 3}, DEAD, 27}},
      {"embers.ogg", "Embers", "Dead", {"", 24, 6, 40, 3, {0, 6, 5, 0}, DEAD, 28}},
      {"night_watch.ogg", "Night Watch", "Moody Non-Combat", {"", 24, 8, 39, 1, {0, 3, 6, 4}, STORY, 29}},
      {"rain_on_steel.ogg", "Rain on Steel", "Moody Non-Combat", {"", 24, 8, 42, 0, {0, 2, 5, 6}, AMBIENT, 30}},
  };
  std::string csv = "File,Title,Composer,Mood,Bars,Notes\r\n";
  for (const MoodTrack& t : tracks) {
    if (!Write(outDir, std::string("Music/ogg/") + t.file, Render(t.piece))) return false;
    // Fields are written without quotes, so a title or mood must not contain a comma. The comma
    // before the line end leaves Notes empty.
    csv += std::string(t.file) + "," + t.title + ",Ormhold crew," + t.mood + "," + std::to_string(t.piece.bars) +
           ",\r\n";
  }
  std::ofstream(outDir + "/Music/music.csv", std::ios::binary) << csv;

  // The numbers are those Texture switches on; 9 reaches its default case.
  for (int n = 1; n <= 9; ++n)
    if (!Write(outDir, "Sounds/" + std::to_string(n) + ".ogg", Texture(n))) return false;
  // Sound 10 is the title theme.
  return Write(outDir, "Sounds/10.ogg", Render({"", 30, 12, 45, 0, {0, 5, 3, 4}, TITLE, 40}));
}
