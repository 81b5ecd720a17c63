#pragma once
// The sound switches and channel volumes of the settings: plain statics, so
// they exist before the sound manager and after it. The settings file and the
// options screen write them, the sound code reads them.

enum : int {
  SOUND_EFFECTS_ON = 1,
  SOUND_MUSIC_ON = 2,
  SOUND_VOICES_ON = 4,
};

enum SoundChannel : int { SOUND_CHANNEL_EFFECTS = 0, SOUND_CHANNEL_MUSIC = 1, SOUND_CHANNEL_VOICES = 2 };

struct SoundSettings {
  int soundFlags = SOUND_EFFECTS_ON | SOUND_MUSIC_ON | SOUND_VOICES_ON;
  // Hundredths of a decibel per channel: -10000 silent .. 0 full.
  int soundVolume[3] = {-1000, -1000, -1000};
};

SoundSettings& GetSoundSettings();

int GetSoundFlags();
void SetSoundFlags(int flags);

// The option value of a channel's volume: a square law on the same
// -10000..0 scale, so a slider over it moves the volume evenly to the ear.
int GetVolumeOption(int channel);
// Option values outside -10000..0 are held at its ends. A new music volume
// is applied to the playing music at once.
void SetVolumeOption(int channel, int option);
