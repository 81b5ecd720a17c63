#pragma once
// Values shared by the sound device layer: result codes, the PCM format
// record, buffer flags and status bits, and the volume scale.

#include <cstdint>

namespace snd {

// Result codes: 0 and above succeed, negatives fail.
using SndResult = int32_t;
constexpr SndResult SND_OK = 0;
constexpr SndResult SND_FALSE = 1;  // success, nothing needed doing
constexpr SndResult SND_E_FAIL = -1;
constexpr SndResult SND_E_NOTINITIALIZED = -2;
constexpr SndResult SND_E_INVALIDARG = -3;
constexpr SndResult SND_E_OUTOFMEMORY = -4;
constexpr SndResult SND_E_BUFFERLOST = -5;
constexpr SndResult SND_E_NODEVICE = -6;
inline bool Succeeded(SndResult r) { return r >= 0; }

struct PcmFormat {
  uint16_t formatTag = 1;  // 1: PCM
  uint16_t channels = 1;
  uint32_t samplesPerSec = 22050;
  uint32_t avgBytesPerSec = 44100;
  uint16_t blockAlign = 2;
  uint16_t bitsPerSample = 16;
  uint16_t extraSize = 0;
};

// The PCM format of 16-bit samples with the given channels and rate.
PcmFormat Pcm16(uint16_t channels, uint32_t rate);

// Buffer capability flags.
constexpr uint32_t BUFFER_CTRL_VOLUME = 0x80;
constexpr uint32_t BUFFER_LOC_DEFER = 0x200;  // every copy is a buffer of its own

// Buffer status bits.
constexpr uint32_t STATUS_PLAYING = 1;
constexpr uint32_t STATUS_BUFFERLOST = 2;
constexpr uint32_t STATUS_LOOPING = 4;

// Volumes are in hundredths of a decibel: -10000 is silence, 0 full volume.
constexpr int VOLUME_MIN = -10000;
constexpr int VOLUME_MAX = 0;
int ClampVolume(int volume);
// The linear gain of a volume, 10^(v / 2000) after clamping; 0 at -10000.
float VolumeToGain(int volume);

}  // namespace snd
