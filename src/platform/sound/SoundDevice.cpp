/*
 * Builds sounds out of several buffers so that one sound can overlap itself. CSoundDevice opens an
 * output on the active system, and CreateFromMemory copies the samples into a CWaveSource and
 * hands it to a CSound together with the buffers. Play picks a buffer, restores and refills it
 * from that source if its memory was lost, then starts it from the beginning. Initialize has to
 * succeed before the other device calls do anything.
 */
#include "platform/sound/SoundDevice.h"

#include <algorithm>
#include <cstring>

using namespace snd;

CWaveSource::CWaveSource(const PcmFormat& format, const void* data, uint32_t size)
    : mFormat(format), mData(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {}

uint32_t CWaveSource::Read(void* out, uint32_t bytes) {
  // mPosition never passes Size, so the subtraction cannot wrap. With 100 bytes, position 90 and a
  // request for 20, it copies 10; at the end it returns 0.
  const uint32_t n = std::min(bytes, Size() - mPosition);
  std::memcpy(out, mData.data() + mPosition, n);
  mPosition += n;
  return n;
}

CSound::CSound(std::vector<std::unique_ptr<SoundBuffer>> buffers, uint32_t bufferSize,
               std::unique_ptr<CWaveSource> source, uint32_t creationFlags, SoundDraw draw)
    : mBuffers(std::move(buffers)),
      mBufferSize(bufferSize),
      mSource(std::move(source)),
      mCreationFlags(creationFlags),
      mDraw(draw) {
  // Duplicates share the memory of the first buffer, so this one fill serves them too.
  if (!mBuffers.empty()) FillBuffer(mBuffers[0].get());
}

CSound::~CSound() = default;

SoundBuffer* CSound::GetFreeBuffer(int* index) {
  for (size_t i = 0; i < mBuffers.size(); ++i) {
    uint32_t status = 0;
    if (!mBuffers[i] || !Succeeded(mBuffers[i]->GetStatus(&status))) continue;
    if (!(status & STATUS_PLAYING)) {
      *index = int(i);
      return mBuffers[i].get();
    }
  }
  if (mBuffers.empty()) return nullptr;
  // Every usable buffer is playing, so one is drawn to be cut off and restarted: a draw of 7 with
  // 4 buffers picks index 3. Without a draw function it is index 0.
  const size_t i = (mDraw ? mDraw() : 0) % mBuffers.size();
  *index = int(i);
  return mBuffers[i].get();
}

int CSound::Play(uint32_t, uint32_t, int volume, int, int) {
  if (mBuffers.empty()) return -1;
  int index = -1;
  SoundBuffer* buffer = GetFreeBuffer(&index);
  if (!buffer) return -1;
  // A volume of -200 on index 2 becomes -1000, but not less than VOLUME_MIN.
  const int v = std::max(volume - 400 * index, VOLUME_MIN);
  bool restored = false;
  if (!Succeeded(RestoreBuffer(buffer, &restored))) return -1;
  // Restoring brings back the memory but not the samples, so they are written again before the
  // buffer starts.
  if (restored && !Succeeded(FillBuffer(buffer))) return -1;
  if (mCreationFlags & BUFFER_CTRL_VOLUME) buffer->SetVolume(v);
  buffer->SetCurrentPosition(0);
  return Succeeded(buffer->Play(false)) ? index : -1;
}

SndResult CSound::Stop() {
  SndResult result = SND_OK;
  for (auto& b : mBuffers)
    if (b) {
      SndResult r = b->Stop();
      // A failure does not end the loop: the remaining buffers are still stopped, and the last
      // failure is returned.
      if (!Succeeded(r)) result = r;
    }
  return result;
}

SndResult CSound::StopBuffer(int index) {
  if (index < 0 || index >= int(mBuffers.size()) || !mBuffers[size_t(index)]) return SND_E_INVALIDARG;
  return mBuffers[size_t(index)]->Stop();
}

SndResult CSound::Reset() {
  SndResult result = SND_OK;
  for (auto& b : mBuffers)
    if (b) {
      SndResult r = b->SetCurrentPosition(0);
      if (!Succeeded(r)) result = r;
    }
  return result;
}

bool CSound::IsPlaying() { return PlayingCount() > 0; }

int CSound::PlayingCount() {
  int n = 0;
  for (auto& b : mBuffers) {
    uint32_t status = 0;
    if (b && Succeeded(b->GetStatus(&status)) && (status & STATUS_PLAYING)) ++n;
  }
  return n;
}

SndResult CSound::RestoreBuffer(SoundBuffer* buffer, bool* restored) {
  if (!buffer) return SND_E_NOTINITIALIZED;
  if (restored) *restored = false;
  uint32_t status = 0;
  SndResult r = buffer->GetStatus(&status);
  if (!Succeeded(r)) return r;
  // Play and FillBuffer go on after SND_FALSE, so Succeeded has to accept it.
  if (!(status & STATUS_BUFFERLOST)) return SND_FALSE;
  // Only a continuing loss is worth another attempt; success or a different error ends the loop at
  // once.
  for (int attempt = 0; attempt < kRestoreAttempts; ++attempt) {
    r = buffer->Restore();
    if (r != SND_E_BUFFERLOST) break;
  }
  if (!Succeeded(r)) return r;
  if (restored) *restored = true;
  return SND_OK;
}

SndResult CSound::FillBuffer(SoundBuffer* buffer) {
  if (!buffer || !mSource) return SND_E_NOTINITIALIZED;
  SndResult r = RestoreBuffer(buffer, nullptr);
  if (!Succeeded(r)) return r;
  void* data = nullptr;
  uint32_t locked = 0;
  r = buffer->Lock(0, mBufferSize, &data, &locked);
  if (!Succeeded(r)) return r;
  mSource->Rewind();
  const uint32_t read = mSource->Read(data, locked);
  if (read < locked) {
    // Fills the rest with silence when the source is shorter than the buffer, so that old bytes
    // are not heard after the samples.
    const int silence = mSource->Format().bitsPerSample == 8 ? 128 : 0;
    std::memset(static_cast<uint8_t*>(data) + read, silence, locked - read);
  }
  return buffer->Unlock(data, locked);
}

SndResult CSoundDevice::Initialize() {
  // The old output goes first, so after a failed open IsInitialised reports false.
  mOutput.reset();
  SoundSystem* system = ActiveSoundSystem();
  if (!system) return SND_E_NODEVICE;
  return system->OpenOutput(&mOutput);
}

SndResult CSoundDevice::SetPrimaryBufferFormat(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample) {
  if (!mOutput) return SND_E_NOTINITIALIZED;
  PcmFormat f;
  f.channels = channels;
  f.samplesPerSec = samplesPerSec;
  f.bitsPerSample = bitsPerSample;
  // For 2 channels of 16 bits the block is 4 bytes, which at 22050 samples per second makes 88200
  // bytes per second.
  f.blockAlign = uint16_t(channels * bitsPerSample / 8);
  f.avgBytesPerSec = samplesPerSec * f.blockAlign;
  return mOutput->SetPrimaryFormat(f);
}

SndResult CSoundDevice::CreateFromMemory(std::unique_ptr<CSound>* out, const void* data, uint32_t size,
                                         const PcmFormat& format, uint32_t creationFlags, int bufferCount) {
  if (!mOutput) return SND_E_NOTINITIALIZED;
  if (!out || !data || size == 0 || bufferCount < 1) return SND_E_INVALIDARG;
  auto source = std::make_unique<CWaveSource>(format, data, size);
  BufferDesc desc;
  desc.flags = creationFlags;
  desc.bytes = size;
  desc.format = format;
  std::vector<std::unique_ptr<SoundBuffer>> buffers;
  buffers.resize(size_t(bufferCount));
  // Made first because the duplicates need it as their original. On a failure here or in the loop,
  // the vector frees the buffers made so far and out stays untouched.
  SndResult r = mOutput->CreateBuffer(desc, &buffers[0]);
  if (!Succeeded(r)) return r;
  for (int i = 1; i < bufferCount; ++i) {
    r = (creationFlags & BUFFER_LOC_DEFER) ? mOutput->CreateBuffer(desc, &buffers[size_t(i)])
                                           : mOutput->DuplicateBuffer(*buffers[0], &buffers[size_t(i)]);
    if (!Succeeded(r)) return r;
  }
  *out = std::make_unique<CSound>(std::move(buffers), size, std::move(source), creationFlags, mDraw);
  return SND_OK;
}
