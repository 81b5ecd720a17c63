/*
 * Builds 16-bit PCM format records and turns hundredth-decibel volumes into linear gains.
 */
#include "platform/sound/SoundTypes.h"

#include <algorithm>
#include <cmath>

namespace snd {

PcmFormat Pcm16(uint16_t channels, uint32_t rate) {
  PcmFormat f;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = 16;
  f.blockAlign = uint16_t(2 * channels);
  f.avgBytesPerSec = rate * f.blockAlign;
  return f;
}

int ClampVolume(int volume) { return std::clamp(volume, VOLUME_MIN, VOLUME_MAX); }

float VolumeToGain(int volume) {
  volume = ClampVolume(volume);
  // The formula alone gives 0.00001 at -10000, so true silence needs its own case; -2000 gives
  // 0.1.
  if (volume == VOLUME_MIN) return 0.0f;
  return float(std::pow(10.0, volume / 2000.0));
}

}  // namespace snd
