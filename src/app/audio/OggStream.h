#pragma once
// One streamed Ogg Vorbis file: decoded into a looping buffer of two halves,
// the half the play cursor has just left refilled from the frame update.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound/SoundBackend.h"

struct OggVorbis_File;

class COggStream {
 public:
  static constexpr uint32_t kBufferBytes = 0x140000;
  static constexpr uint32_t kHalfBytes = 0xA0000;

  COggStream();
  ~COggStream();
  COggStream(const COggStream&) = delete;
  COggStream& operator=(const COggStream&) = delete;

  // Opens the stream's own output; without one the stream never plays.
  void Init();
  // Replaces the open file with this one and decodes a whole buffer of it.
  bool Open(const std::string& path);
  void Play();
  void Stop();
  void Close();
  // relative + the music volume - (rand mod 2), at least -10000.
  void SetVolume(int relative);
  bool IsPlaying() const { return mInitialised && !mStopping; }
  void Update();

  bool IsInitialised() const { return mInitialised; }
  bool IsOpen() const { return mOpen; }
  int LastHalf() const { return mLastHalf; }
  // The play cursor in bytes; 0 without a buffer.
  uint32_t PlayCursor() const;
  bool ReachedEnd() const { return mReachedEnd; }

 private:
  // Decodes up to bytes of 16-bit samples; the count written.
  uint32_t Decode(uint8_t* out, uint32_t bytes);

  bool mInitialised = false;
  bool mOpen = false;
  bool mOwnsDevice = false;
  std::unique_ptr<snd::SoundOutput> mDevice;
  std::unique_ptr<snd::SoundBuffer> mBuffer;
  std::unique_ptr<OggVorbis_File> mDecoder;
  int mChannels = 0;
  int mLastHalf = 0;
  int mCurrentHalf = 0;
  bool mReachedEnd = false;
  bool mStopping = true;
};
