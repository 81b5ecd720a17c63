/*
 * Keeps the sound switches and channel volumes, and converts each volume between its stored linear
 * scale and the square-law option scale.
 */
#include "app/settings/SoundSettings.h"

#include <algorithm>
#include <cmath>

#include "app/audio/SoundMgr.h"
#include "app/audio/StreamPair.h"

SoundSettings& GetSoundSettings() {
  static SoundSettings settings;
  return settings;
}

int GetSoundFlags() { return GetSoundSettings().soundFlags; }
void SetSoundFlags(int flags) { GetSoundSettings().soundFlags = flags; }

namespace {
bool IsChannel(int channel) { return channel >= 0 && channel < 3; }
}  // namespace

// Whole steps of 100 are squared: volume -1000 gives q = 90, so 8100 - 10000 = -1900. A bad
// channel reads as 0, the same as full volume.
int GetVolumeOption(int channel) {
  if (!IsChannel(channel)) return 0;
  const int q = (GetSoundSettings().soundVolume[channel] + 10000) / 100;
  return static_cast<int>(static_cast<float>(q) * static_cast<float>(q) - 10000.0f);
}

// Inverts the square by a root: -1900 gives 90, stored as -1000. Truncation can shift a round
// trip: -5000 stores -2928, which reads back as -5100.
void SetVolumeOption(int channel, int option) {
  if (!IsChannel(channel)) return;
  // Below -10000 the root has no value; above 0 the volume would pass full.
  option = std::clamp(option, -10000, 0);
  const float r = static_cast<float>(std::sqrt(static_cast<double>(option + 10000)));
  const int v = static_cast<int>(static_cast<double>(r) * 100.0 - 10000.0);
  int& volume = GetSoundSettings().soundVolume[channel];
  const bool changed = v != volume;
  volume = v;
  if (channel == SOUND_CHANNEL_MUSIC && changed && CSoundMgr::Get() && CSoundMgr::Get()->Streams())
    CSoundMgr::Get()->Streams()->ApplyMusicVolume();
}
