#pragma once
// The audio output the sound device layer is written against: an opened
// device makes buffers of PCM data that play once or loop as a ring.
// OpenAL Soft is the program's output; the fake output records every call
// for the tests; with sound off no device opens and the game runs silent.

#include <cstdint>
#include <memory>

#include "platform/sound/SoundTypes.h"

namespace snd {

struct BufferDesc {
  uint32_t flags = BUFFER_CTRL_VOLUME;
  uint32_t bytes = 0;
  PcmFormat format;
};

// One buffer of sample bytes with its own play position and volume.
class SoundBuffer {
 public:
  virtual ~SoundBuffer() = default;
  // Hands out the bytes from offset, at most bytes of them (0: to the end);
  // Unlock with the same pointer and the count written makes them heard.
  virtual SndResult Lock(uint32_t offset, uint32_t bytes, void** data, uint32_t* locked) = 0;
  virtual SndResult Unlock(void* data, uint32_t bytes) = 0;
  // Starts from the current position; a looping buffer wraps to its start.
  virtual SndResult Play(bool looping) = 0;
  virtual SndResult Stop() = 0;
  virtual SndResult SetVolume(int volume) = 0;
  virtual SndResult SetCurrentPosition(uint32_t position) = 0;
  virtual SndResult GetCurrentPosition(uint32_t* position) = 0;
  virtual SndResult GetStatus(uint32_t* status) = 0;
  // Brings back the memory of a lost buffer (its contents must be refilled).
  virtual SndResult Restore() = 0;
};

// One opened output device.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual SndResult SetPrimaryFormat(const PcmFormat& format) = 0;
  virtual SndResult CreateBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>* out) = 0;
  // A second buffer on the same sample memory with a position of its own.
  virtual SndResult DuplicateBuffer(SoundBuffer& original, std::unique_ptr<SoundBuffer>* out) = 0;
};

// What opens devices.
class SoundSystem {
 public:
  virtual ~SoundSystem() = default;
  virtual SndResult OpenOutput(std::unique_ptr<SoundOutput>* out) = 0;
};

// The system devices open on: OpenAL Soft unless another was installed;
// null when sound is off.
SoundSystem* ActiveSoundSystem();
// Replaces the system (a fake for tests; null turns sound off).
void InstallSoundSystem(std::unique_ptr<SoundSystem> system);
// Sound off for the whole process (--headless): no device ever opens.
void DisableSound();

}  // namespace snd
