#pragma once
// The small synthesiser behind the starter sounds and music: mono float
// signals at a fixed rate, oscillators, envelopes, filters, a reverb and a
// deterministic noise source. Nothing reads a clock: the same calls give
// the same samples.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace synth {

using Signal = std::vector<float>;

// Deterministic noise: its own linear congruential state per source.
class Noise {
 public:
  explicit Noise(uint32_t seed) : mState(seed * 2654435761u + 1u) {}
  float Next();              // -1 .. 1
  float Uniform();           // 0 .. 1
  int Below(int n);          // 0 .. n-1
 private:
  uint32_t mState;
};

inline constexpr float kTwoPi = 6.28318530718f;

Signal Silence(float seconds, int rate);
size_t Frames(float seconds, int rate);

// Mixes src into dst from a start frame, scaled; dst grows to fit.
void MixInto(Signal& dst, const Signal& src, size_t at, float gain = 1.0f);

// Simple filters, applied in place.
void LowPass(Signal& s, float cutoffHz, int rate);
void HighPass(Signal& s, float cutoffHz, int rate);
// Two-pole resonant band pass (constant peak gain).
void BandPass(Signal& s, float centreHz, float q, int rate);
// The same band pass with its centre moving: centreHz(t), t in seconds.
void SweptBandPass(Signal& s, const std::function<float(float)>& centreHz, float q, int rate);
// White noise from the source.
Signal NoiseSignal(Noise& noise, size_t frames);
// Soft saturation with the given drive.
void Saturate(Signal& s, float drive);
// A small Schroeder reverb mixed in at wet.
void Reverb(Signal& s, int rate, float roomSeconds, float wet);
// Fade-in and fade-out ramps in seconds.
void Fades(Signal& s, int rate, float in, float out);
// Scales so the loudest sample is peak.
void Normalise(Signal& s, float peak);

// 16-bit samples (clipped).
std::vector<int16_t> ToPcm16(const Signal& s);

// Piecewise-linear envelope over (time, level) points.
float Envelope(const std::vector<std::pair<float, float>>& points, float t);

float NoteHz(int midi);

}  // namespace synth
