#pragma once
// The sound device of the sound cues and the sounds it makes: a CSound is
// one sound in one to four buffers, so copies of it can overlap, filled from
// a CWaveSource that keeps the samples for refilling a lost buffer.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/SoundBackend.h"

class CWaveSource {
 public:
  CWaveSource(const snd::PcmFormat& format, const void* data, uint32_t size);
  const snd::PcmFormat& Format() const { return mFormat; }
  uint32_t Size() const { return uint32_t(mData.size()); }
  // Copies min(bytes, what is left) and advances; returns the count.
  uint32_t Read(void* out, uint32_t bytes);
  void Rewind() { mPosition = 0; }

 private:
  snd::PcmFormat mFormat;
  std::vector<uint8_t> mData;
  uint32_t mPosition = 0;
};

// Draws the buffer of a sound whose copies are all playing.
using SoundDraw = uint32_t (*)();

class CSound {
 public:
  CSound(std::vector<std::unique_ptr<snd::SoundBuffer>> buffers, uint32_t bufferSize,
         std::unique_ptr<CWaveSource> source, uint32_t creationFlags, SoundDraw draw);
  virtual ~CSound();
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;

  // The index of the buffer that started, or -1. Copies after the first are
  // 400 hundredths of a decibel quieter per index.
  int Play(uint32_t priority, uint32_t flags, int volume, int frequency, int pan);
  snd::SndResult Stop();
  snd::SndResult StopBuffer(int index);
  snd::SndResult Reset();
  bool IsPlaying();
  int PlayingCount();
  int BufferCount() const { return int(mBuffers.size()); }
  // The first idle buffer, or a drawn one when every buffer plays.
  snd::SoundBuffer* GetFreeBuffer(int* index);
  // SND_FALSE when the buffer was not lost. A lost buffer gets a few
  // restore attempts within the call; one that stays lost fails the call
  // and is tried again at the next play.
  snd::SndResult RestoreBuffer(snd::SoundBuffer* buffer, bool* restored);
  snd::SndResult FillBuffer(snd::SoundBuffer* buffer);

  static constexpr int kRestoreAttempts = 4;

 private:
  std::vector<std::unique_ptr<snd::SoundBuffer>> mBuffers;
  uint32_t mBufferSize = 0;
  std::unique_ptr<CWaveSource> mSource;
  uint32_t mCreationFlags = 0;
  SoundDraw mDraw = nullptr;
};

class CSoundDevice {
 public:
  explicit CSoundDevice(SoundDraw draw) : mDraw(draw) {}
  // Opens the output on the active sound system.
  snd::SndResult Initialize();
  snd::SndResult SetPrimaryBufferFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample);
  // A sound of bufferCount buffers over a copy of the samples: the first
  // buffer made, the others duplicates sharing its memory (or buffers of
  // their own with BUFFER_LOC_DEFER).
  snd::SndResult CreateFromMemory(std::unique_ptr<CSound>* out, const void* data, uint32_t size,
                                  const snd::PcmFormat& format, uint32_t creationFlags, int bufferCount);
  bool IsInitialised() const { return mOutput != nullptr; }

 private:
  std::unique_ptr<snd::SoundOutput> mOutput;
  SoundDraw mDraw = nullptr;
};
