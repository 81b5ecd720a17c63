/*
 * Plays one Ogg Vorbis file at a time through a looping sound buffer. Init has to get an output
 * before Open does anything; Open fills the whole buffer, Play starts it, and Update must then run
 * regularly to refill the half the cursor has left. mStopping and mReachedEnd carry the end of the
 * file across several refills, so the last samples are heard before the buffer stops.
 */
#include "app/audio/OggStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/settings/SoundSettings.h"
#include "core/files/PakFile.h"
#include "core/files/UnreadableFiles.h"
#include "platform/os/CRand.h"

using namespace snd;

namespace {

size_t ReadPak(void* out, size_t size, size_t count, void* file) {
  return PakFRead(out, size, count, static_cast<FILE*>(file));
}
int ClosePak(void* file) { return PakFClose(static_cast<FILE*>(file)); }

// Read and close only: the decoder takes the file as a stream it cannot seek.
const ov_callbacks kPakCallbacks = {ReadPak, nullptr, ClosePak, nullptr};

}  // namespace

COggStream::COggStream() = default;

COggStream::~COggStream() {
  Close();
  // Close has released the buffer by now, so the output goes after the buffer it made.
  if (mOwnsDevice) mDevice.reset();
}

void COggStream::Init() {
  SoundSystem* system = ActiveSoundSystem();
  if (!system || !Succeeded(system->OpenOutput(&mDevice))) return;
  mInitialised = true;
  mOwnsDevice = true;
}

bool COggStream::Open(const std::string& path) {
  if (!mInitialised) return false;
  // The old file is given up before the new one is tried, so a failed Open leaves nothing loaded.
  if (mOpen) Close();
  FILE* file = PakFOpen(path.c_str(), "rb");
  if (!file) return false;
  // Kept local until the buffer exists, so the failure exits below never leave a half-opened
  // decoder in mDecoder.
  auto decoder = std::make_unique<OggVorbis_File>();
  if (ov_open_callbacks(file, decoder.get(), nullptr, 0, kPakCallbacks) < 0) {
    PakFClose(file);  // a failed open leaves the file to its owner
    ReportUnreadableFile(path, "not an Ogg Vorbis stream");
    return false;
  }
  const vorbis_info* info = ov_info(decoder.get(), -1);
  // Mono and stereo streams only, at a rate the output can take.
  if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1000 || info->rate > 192000) {
    // Once the open has succeeded the decoder owns the file, and ov_clear closes it through
    // ClosePak; a PakFClose here would close it twice.
    ov_clear(decoder.get());
    ReportUnreadableFile(path, "only mono and stereo streams of 1000 to 192000 Hz are played");
    return false;
  }
  mChannels = info->channels;
  BufferDesc desc;
  desc.flags = BUFFER_CTRL_VOLUME;
  desc.bytes = kBufferBytes;
  desc.format = Pcm16(uint16_t(info->channels), uint32_t(info->rate));
  if (!Succeeded(mDevice->CreateBuffer(desc, &mBuffer))) {
    ov_clear(decoder.get());
    return false;
  }
  mDecoder = std::move(decoder);
  SetVolume(0);
  void* data = nullptr;
  uint32_t locked = 0;
  if (Succeeded(mBuffer->Lock(0, kBufferBytes, &data, &locked))) {
    // Decode's count is not used here, so silence goes in first for a file shorter than the
    // buffer. Its end is noticed at the first refill.
    std::memset(data, 0, locked);
    Decode(static_cast<uint8_t*>(data), locked);
    mBuffer->Unlock(data, locked);
  }
  mLastHalf = mCurrentHalf = 0;
  mOpen = true;
  return true;
}

uint32_t COggStream::Decode(uint8_t* out, uint32_t bytes) {
  uint32_t filled = 0;
  while (filled < bytes) {
    int section = 0;
    // One call returns only a small piece, hence the loop. The arguments 0, 2, 1 ask for
    // little-endian, 16-bit, signed samples.
    const long got = ov_read(mDecoder.get(), reinterpret_cast<char*>(out + filled), int(bytes - filled), 0, 2, 1,
                             &section);
    if (got <= 0) break;
    // A chained stream that changes its channel count ends here.
    const vorbis_info* info = ov_info(mDecoder.get(), section);
    // The piece just read is left out of the count, so a refill in Update overwrites it with
    // silence.
    if (!info || info->channels != mChannels) break;
    filled += uint32_t(got);
  }
  return filled;
}

void COggStream::Play() {
  if (!mInitialised || !mOpen) return;
  mBuffer->Play(true);
  // Open does not clear these flags, so a newly opened file counts as playing only from here.
  mStopping = false;
  mReachedEnd = false;
}

void COggStream::Stop() {
  if (!mInitialised || !mOpen) return;
  mStopping = true;
  mBuffer->Stop();
}

void COggStream::Close() {
  if (!mOpen) return;
  ov_clear(mDecoder.get());
  mDecoder.reset();
  mBuffer.reset();
  mOpen = false;
  // Nothing plays without a file, so a failed reopen cannot leave the stream
  // counted as playing.
  mStopping = true;
}

void COggStream::SetVolume(int relative) {
  if (!mBuffer) return;
  // With the default music volume of -1000, a relative of 0 gives -1000 or -1001.
  const int v = relative + GetSoundSettings().soundVolume[SOUND_CHANNEL_MUSIC] - os::CRand() % 2;
  mBuffer->SetVolume(std::max(v, VOLUME_MIN));
}

uint32_t COggStream::PlayCursor() const {
  uint32_t cursor = 0;
  if (mBuffer) mBuffer->GetCurrentPosition(&cursor);
  return cursor;
}

void COggStream::Update() {
  if (!mBuffer || !mOpen || !mInitialised) return;
  uint32_t cursor = 0;
  mBuffer->GetCurrentPosition(&cursor);
  mCurrentHalf = cursor >= kHalfBytes ? 1 : 0;
  // Work is done only when the cursor changes halves. At 44100 Hz stereo a half lasts 655360 /
  // 176400, about 3.7 seconds; a longer gap between updates can miss a change.
  if (mCurrentHalf == mLastHalf) return;
  if (mStopping) {
    Stop();
    mLastHalf = mCurrentHalf;
    return;
  }
  // The cursor has just entered the half that holds the file's tail. IsPlaying turns false now,
  // this refill writes silence to the other half, and the next change of halves stops the buffer.
  if (mReachedEnd) mStopping = true;
  void* data = nullptr;
  uint32_t locked = 0;
  if (Succeeded(mBuffer->Lock(uint32_t(mLastHalf) * kHalfBytes, kHalfBytes, &data, &locked))) {
    const uint32_t filled = Decode(static_cast<uint8_t*>(data), locked);
    if (filled < locked) {
      std::memset(static_cast<uint8_t*>(data) + filled, 0, locked - filled);
      mReachedEnd = true;
    }
    mBuffer->Unlock(data, locked);
  }
  mLastHalf = mCurrentHalf;
}
