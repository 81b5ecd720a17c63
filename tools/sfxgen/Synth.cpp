/*
 * Implements the sample-level tools: noise, mixing, filters, saturation, reverb, level control and
 * envelopes. Signals are plain float vectors that most functions change in place, and the rate is
 * passed in rather than stored, so a caller must use one rate throughout. Filters start from
 * silence on each call, so a signal should be filtered whole, not in pieces.
 */
#include "sfxgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

float Noise::Next() { return Uniform() * 2.0f - 1.0f; }

float Noise::Uniform() {
  mState = mState * 1664525u + 1013904223u;
  // Drops the weak low bits of the generator; the remaining 24 fit a float exactly, so the result
  // stays below 1.
  return float(mState >> 8) / float(1u << 24);
}

int Noise::Below(int n) { return int(Uniform() * float(n)) % n; }

// Rounds to the nearest frame: 0.012 seconds at 22050 is 264.6, so 265. Negative times give 0.
size_t Frames(float seconds, int rate) { return size_t(std::max(0.0f, seconds) * float(rate) + 0.5f); }

Signal Silence(float seconds, int rate) { return Signal(Frames(seconds, rate), 0.0f); }

void MixInto(Signal& dst, const Signal& src, size_t at, float gain) {
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void LowPass(Signal& s, float cutoffHz, int rate) {
  // The share of the gap to the input closed per sample: 900 Hz at 22050 gives about 0.23.
  const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / float(rate));
  float y = 0.0f;
  for (float& x : s) x = y += a * (x - y);
}

// Tracks the low part as LowPass does and subtracts it, leaving the rest.
void HighPass(Signal& s, float cutoffHz, int rate) {
  const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / float(rate));
  float low = 0.0f;
  for (float& x : s) {
    low += a * (x - low);
    x -= low;
  }
}

void SweptBandPass(Signal& s, const std::function<float(float)>& centreHz, float q, int rate) {
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Coefficients are recomputed per sample so the centre can move smoothly. It must stay between
    // zero and half the rate; beyond that alpha turns negative and the filter blows up.
    const float w = kTwoPi * centreHz(float(i) / float(rate)) / float(rate);
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha, a1 = -2.0f * std::cos(w), a2 = 1.0f - alpha;
    const float x = s[i];
    const float y = (alpha * x - alpha * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    s[i] = y;
  }
}

void BandPass(Signal& s, float centreHz, float q, int rate) {
  SweptBandPass(s, [centreHz](float) { return centreHz; }, q, rate);
}

Signal NoiseSignal(Noise& noise, size_t frames) {
  Signal s(frames);
  for (float& x : s) x = noise.Next();
  return s;
}

void Saturate(Signal& s, float drive) {
  const float norm = std::tanh(drive);
  for (float& x : s) x = std::tanh(x * drive) / norm;
}

void Reverb(Signal& s, int rate, float roomSeconds, float wet) {
  // Delay lengths are given for 22050 Hz and a 0.05 second room; a room of 0.1 doubles them.
  const float scale = float(rate) / 22050.0f * roomSeconds / 0.05f;
  const int combLengths[4] = {1116, 1188, 1277, 1356};
  const int allpassLengths[2] = {556, 341};
  const size_t tail = Frames(roomSeconds * 12.0f, rate);
  Signal in = s;
  in.resize(s.size() + tail, 0.0f);
  Signal out(in.size(), 0.0f);
  for (int c = 0; c < 4; ++c) {
    const size_t n = std::max<size_t>(1, size_t(float(combLengths[c]) * scale));
    std::vector<float> line(n, 0.0f);
    float damp = 0.0f;
    size_t p = 0;
    for (size_t i = 0; i < in.size(); ++i) {
      const float y = line[p];
      // Smooths the feedback so high echoes die first. The factor 0.78 below keeps the loop
      // decaying.
      damp = y * 0.6f + damp * 0.4f;
      line[p] = in[i] + damp * 0.78f;
      out[i] += y * 0.25f;
      p = (p + 1) % n;
    }
  }
  for (int a = 0; a < 2; ++a) {
    const size_t n = std::max<size_t>(1, size_t(float(allpassLengths[a]) * scale));
    std::vector<float> line(n, 0.0f);
    size_t p = 0;
    for (float& x : out) {
      const float buffered = line[p];
      line[p] = x + buffered * 0.5f;
      x = buffered - x;
      p = (p + 1) % n;
    }
  }
  s.resize(in.size(), 0.0f);
  for (size_t i = 0; i < s.size(); ++i) s[i] = in[i] * (1.0f - wet * 0.5f) + out[i] * wet;
  // Drop the end of the tail once it is 60 dB under the peak.
  float peak = 0.0f;
  for (float x : s) peak = std::max(peak, std::fabs(x));
  // A silent signal has peak 0, so nothing is trimmed from it.
  size_t end = s.size();
  while (end > 0 && std::fabs(s[end - 1]) < peak * 1e-3f) --end;
  s.resize(end);
}

void Fades(Signal& s, int rate, float in, float out) {
  const size_t ni = std::min(s.size(), Frames(in, rate)), no = std::min(s.size(), Frames(out, rate));
  for (size_t i = 0; i < ni; ++i) s[i] *= float(i) / float(ni);
  // Runs backwards from the last sample, which becomes exactly 0.
  for (size_t i = 0; i < no; ++i) s[s.size() - 1 - i] *= float(i) / float(no);
}

void Normalise(Signal& s, float peak) {
  float top = 0.0f;
  for (float x : s) top = std::max(top, std::fabs(x));
  // Leaves silence alone instead of dividing by zero.
  if (top <= 0.0f) return;
  for (float& x : s) x *= peak / top;
}

std::vector<int16_t> ToPcm16(const Signal& s) {
  std::vector<int16_t> out(s.size());
  for (size_t i = 0; i < s.size(); ++i) out[i] = int16_t(std::lrint(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

// Holds the first level before the first point and the last level after the last. Points must be
// in rising time.
float Envelope(const std::vector<std::pair<float, float>>& points, float t) {
  if (points.empty()) return 0.0f;
  if (t <= points.front().first) return points.front().second;
  for (size_t i = 1; i < points.size(); ++i)
    if (t <= points[i].first) {
      const auto& a = points[i - 1];
      const auto& b = points[i];
      const float u = (t - a.first) / std::max(1e-6f, b.first - a.first);
      return a.second + (b.second - a.second) * u;
    }
  return points.back().second;
}

// Note 69 is 440 Hz and twelve steps double it, so 81 is 880.
float NoteHz(int midi) { return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f); }

}  // namespace synth
