#pragma once
// A sound system that plays nothing and records everything, for the tests:
// each buffer's volume, play state, position and contents stay readable,
// and a test moves a buffer on (stops it, moves its play cursor, loses it).

#include <memory>
#include <vector>

#include "platform/sound/SoundBackend.h"

namespace snd {

struct FakeBufferState {
  BufferDesc desc;
  std::shared_ptr<std::vector<uint8_t>> bytes;  // shared with duplicates
  bool duplicate = false;
  bool alive = true;
  int volume = 0;
  bool playing = false;
  bool looping = false;
  bool lost = false;
  int restoresUntilBack = 0;  // Restore calls that still report the loss
  int restoreCalls = 0;
  uint32_t position = 0;
  int plays = 0;
  int unlocks = 0;
};

struct FakeSoundState {
  bool failOpen = false;
  bool failPrimaryFormat = false;
  int outputsOpened = 0;
  PcmFormat primaryFormat;
  std::vector<std::shared_ptr<FakeBufferState>> buffers;  // in creation order
};

// Installs a fresh fake as the active sound system and returns its state.
std::shared_ptr<FakeSoundState> InstallFakeSound();

}  // namespace snd
