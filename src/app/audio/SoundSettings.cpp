/*
 * Holds the one shared set of sound settings, created with defaults at first use.
 */
#include "app/audio/SoundSettings.h"

SoundSettings& GetSoundSettings() {
  static SoundSettings settings;
  return settings;
}
