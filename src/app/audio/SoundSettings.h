#pragma once
// The sound switches and channel volumes of the settings: the settings file
// and the options screen write them, the sound code reads them.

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
