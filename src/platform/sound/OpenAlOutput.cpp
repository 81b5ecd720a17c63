/*
 * Plays sample bytes kept in ordinary memory through OpenAL sources. Callers write into an
 * AlSample; PlayOnce uploads it whole when it is dirty, while PlayRing copies it half by half into
 * two buffers queued on the source. A ring has no thread behind it: GetStatus and
 * GetCurrentPosition call Poll, which takes back played halves and queues them again, so a caller
 * must keep asking or the queue runs dry. Ownership runs from buffer to sample to context, so the
 * context outlives the sources and buffers made in it.
 */
#include "platform/sound/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace snd {

namespace {

// The one OpenAL device and context, alive while any output or buffer is.
struct AlContext {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // The context is made non-current before it is destroyed, and the device is closed last because
  // the context was created on it.
  ~AlContext() {
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }
};

std::shared_ptr<AlContext> OpenContext() {
  // Held weakly, so the device closes with its last user and a later call opens it afresh. An
  // owning pointer here would keep it open until the process ends.
  static std::weak_ptr<AlContext> shared;
  if (auto existing = shared.lock()) return existing;
  // The game reports a missing device in its own one line; the library's
  // own error lines stay quiet unless the user asked for them.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  // No AlContext owns the handles yet, so this path releases them by hand, the context before its
  // device.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  auto made = std::make_shared<AlContext>();
  made->device = device;
  made->context = context;
  shared = made;
  return made;
}

// Returns 0 for a format that has no match here; SetPrimaryFormat and CreateBuffer turn that into
// SND_E_INVALIDARG.
ALenum AlFormat(const PcmFormat& f) {
  if (f.formatTag != 1) return 0;
  if (f.channels == 1 && f.bitsPerSample == 8) return AL_FORMAT_MONO8;
  if (f.channels == 1 && f.bitsPerSample == 16) return AL_FORMAT_MONO16;
  if (f.channels == 2 && f.bitsPerSample == 8) return AL_FORMAT_STEREO8;
  if (f.channels == 2 && f.bitsPerSample == 16) return AL_FORMAT_STEREO16;
  return 0;
}

class AlBuffer;

// Sample memory shared by a buffer and its duplicates.
struct AlSample {
  std::shared_ptr<AlContext> context;
  std::vector<uint8_t> bytes;
  ALenum format = 0;
  ALsizei rate = 0;
  uint32_t blockAlign = 1;
  ALuint buffer = 0;
  bool dirty = true;                // bytes changed since the last upload
  std::vector<AlBuffer*> attached;  // buffers whose source holds `buffer`
  // Runs once the last AlBuffer has taken the buffer off its source, as OpenAL refuses to delete a
  // buffer in use. The context member is released after this body, so the call still has a
  // context.
  ~AlSample() {
    if (buffer) alDeleteBuffers(1, &buffer);
  }
};

class AlBuffer final : public SoundBuffer {
 public:
  AlBuffer(std::shared_ptr<AlSample> sample, ALuint source) : mSample(std::move(sample)), mSource(source) {}
  // The source must let go of the halves before they can be deleted. Detached takes this pointer
  // off the shared list, where a duplicate's PlayOnce would otherwise follow it after the object
  // is gone.
  ~AlBuffer() override {
    alSourceStop(mSource);
    alSourcei(mSource, AL_BUFFER, 0);
    Detached();
    alDeleteSources(1, &mSource);
    if (mHalf[0]) alDeleteBuffers(2, mHalf);
  }

  SndResult Lock(uint32_t offset, uint32_t bytes, void** data, uint32_t* locked) override {
    const uint32_t size = uint32_t(mSample->bytes.size());
    if (!data || !locked || offset >= size) return SND_E_INVALIDARG;
    *data = mSample->bytes.data() + offset;
    *locked = bytes == 0 ? size - offset : std::min(bytes, size - offset);
    return SND_OK;
  }

  SndResult Unlock(void* data, uint32_t bytes) override {
    auto* start = static_cast<uint8_t*>(data);
    uint8_t* base = mSample->bytes.data();
    if (start < base || start + bytes > base + mSample->bytes.size()) return SND_E_INVALIDARG;
    // The next PlayOnce uploads the whole sample again; nothing reaches OpenAL here unless a ring
    // is playing.
    mSample->dirty = true;
    if (mRing && mRingPlaying) {
      const uint32_t first = uint32_t(start - base);
      for (int h = 0; h < 2; ++h) {
        const uint32_t lo = uint32_t(h) * HalfBytes(), hi = lo + HalfBytes();
        // Only a half that was played and taken back can go out now; one still queued picks up its
        // new bytes at its next upload. With halves of 500 bytes, unlocking 400 to 599 touches
        // both. A single touched byte sends the entire half, so refill a half completely before
        // unlocking it.
        if (mPending[h] && first < hi && first + bytes > lo) RequeueHalf(h);
      }
    }
    return SND_OK;
  }

  SndResult Play(bool looping) override {
    return looping ? PlayRing() : PlayOnce();
  }

  SndResult Stop() override {
    if (mRing) {
      // Read before the source stops, since a stopped source reports offset 0. The next PlayRing
      // resumes from this value.
      GetCurrentPosition(&mPosition);
      alSourceStop(mSource);
      alSourcei(mSource, AL_BUFFER, 0);
      mRingPlaying = false;
      mPending[0] = mPending[1] = false;
    } else {
      alSourceStop(mSource);
    }
    return SND_OK;
  }

  SndResult SetVolume(int volume) override {
    alSourcef(mSource, AL_GAIN, VolumeToGain(volume));
    return SND_OK;
  }

  SndResult SetCurrentPosition(uint32_t position) override {
    // Clamped to the sample, then rounded down to a whole block: with blockAlign 4, position 7
    // becomes 4. A ring only stores the value, and PlayRing uses it at its next start.
    mPosition = std::min<uint32_t>(position, uint32_t(mSample->bytes.size()));
    mPosition -= mPosition % mSample->blockAlign;
    if (!mRing && mAttached) alSourcei(mSource, AL_BYTE_OFFSET, ALint(mPosition));
    return SND_OK;
  }

  SndResult GetCurrentPosition(uint32_t* position) override {
    if (!position) return SND_E_INVALIDARG;
    if (mRing) {
      Poll();
      if (!mRingPlaying) {
        *position = mPosition;
        return SND_OK;
      }
      // The offset counts from the head of the queue, which is half mFront now that Poll has
      // removed the played ones. With halves of 500 bytes, mFront 1 and offset 20, the position is
      // 520.
      ALint offset = 0;
      alGetSourcei(mSource, AL_BYTE_OFFSET, &offset);
      *position = std::min<uint32_t>(uint32_t(mFront) * HalfBytes() + uint32_t(std::max(offset, 0)),
                                     uint32_t(mSample->bytes.size()) - 1);
      return SND_OK;
    }
    ALint offset = 0;
    alGetSourcei(mSource, AL_BYTE_OFFSET, &offset);
    *position = uint32_t(std::max(offset, 0));
    return SND_OK;
  }

  SndResult GetStatus(uint32_t* status) override {
    if (!status) return SND_E_INVALIDARG;
    if (mRing) {
      // Poll restarts a ring that ran dry, so a started ring reports playing until it is stopped
      // or played once.
      Poll();
      *status = mRingPlaying ? STATUS_PLAYING | STATUS_LOOPING : 0;
      return SND_OK;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    *status = state == AL_PLAYING ? STATUS_PLAYING : 0;
    return SND_OK;
  }

  // OpenAL never loses buffer memory.
  SndResult Restore() override { return SND_OK; }

  const std::shared_ptr<AlSample>& Sample() const { return mSample; }
  // Only updates the records: the caller takes the buffer off the source itself. Calling it for a
  // buffer that is not on the list does no harm.
  void Detached() {
    auto& list = mSample->attached;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    mAttached = false;
  }
  ALuint Source() const { return mSource; }

 private:
  // Rounded down so that no block is split between the halves. With 1003 bytes and blockAlign 4,
  // 501 becomes 500, and the last 3 bytes are not part of the ring.
  uint32_t HalfBytes() const {
    uint32_t half = uint32_t(mSample->bytes.size() / 2);
    return half - half % mSample->blockAlign;
  }

  SndResult PlayOnce() {
    if (mRing) LeaveRing();
    if (mSample->dirty || !mSample->buffer) {
      // OpenAL refuses new data for a buffer a source holds: let go first.
      while (!mSample->attached.empty()) {
        // This also stops duplicates that are still sounding. Detached removes the holder from the
        // list, which is what ends the loop.
        AlBuffer* holder = mSample->attached.back();
        alSourceStop(holder->Source());
        alSourcei(holder->Source(), AL_BUFFER, 0);
        holder->Detached();
      }
      if (!mSample->buffer) alGenBuffers(1, &mSample->buffer);
      // Clears older errors so that the check below judges the upload alone. If it fails, dirty
      // stays set and the next play uploads again.
      alGetError();
      alBufferData(mSample->buffer, mSample->format, mSample->bytes.data(),
                   ALsizei(mSample->bytes.size() - mSample->bytes.size() % mSample->blockAlign),
                   mSample->rate);
      if (alGetError() != AL_NO_ERROR) return SND_E_FAIL;
      mSample->dirty = false;
    }
    // Tested after the upload, because the loop above may have detached this buffer as well.
    if (!mAttached) {
      alSourcei(mSource, AL_BUFFER, ALint(mSample->buffer));
      mSample->attached.push_back(this);
      mAttached = true;
    }
    alSourcei(mSource, AL_LOOPING, AL_FALSE);
    alSourceStop(mSource);
    alSourcei(mSource, AL_BYTE_OFFSET, ALint(mPosition));
    alGetError();
    alSourcePlay(mSource);
    return alGetError() == AL_NO_ERROR ? SND_OK : SND_E_FAIL;
  }

  SndResult PlayRing() {
    if (!mRing) {
      // A source that holds a single buffer does not accept queued ones, so it gives up the shared
      // buffer first. The two halves are generated once and kept until destruction.
      alSourceStop(mSource);
      alSourcei(mSource, AL_BUFFER, 0);
      Detached();
      if (!mHalf[0]) alGenBuffers(2, mHalf);
      mRing = true;
    }
    if (mRingPlaying) return SND_OK;
    // Starts in the half that contains mPosition. With halves of 500 bytes, position 600 gives
    // mFront 1 and a start offset of 100 within it, and half 0 follows.
    mFront = mPosition >= HalfBytes() ? 1 : 0;
    UploadHalf(mFront);
    UploadHalf(1 - mFront);
    ALuint order[2] = {mHalf[mFront], mHalf[1 - mFront]};
    alGetError();
    alSourceQueueBuffers(mSource, 2, order);
    alSourcei(mSource, AL_BYTE_OFFSET, ALint(mPosition - uint32_t(mFront) * HalfBytes()));
    alSourcePlay(mSource);
    if (alGetError() != AL_NO_ERROR) return SND_E_FAIL;
    mRingPlaying = true;
    mPending[0] = mPending[1] = false;
    return SND_OK;
  }

  void LeaveRing() {
    alSourceStop(mSource);
    alSourcei(mSource, AL_BUFFER, 0);
    mRing = mRingPlaying = false;
  }

  void UploadHalf(int h) {
    alBufferData(mHalf[h], mSample->format, mSample->bytes.data() + size_t(h) * HalfBytes(),
                 ALsizei(HalfBytes()), mSample->rate);
  }

  void RequeueHalf(int h) {
    UploadHalf(h);
    alSourceQueueBuffers(mSource, 1, &mHalf[h]);
    mPending[h] = false;
  }

  // Takes back the halves OpenAL has played. A half not refilled since the
  // last poll goes back with what it holds, as a looping ring would play
  // it; a ring that ran dry starts again.
  void Poll() {
    if (!mRingPlaying) return;
    // Halves taken back by the previous poll go out before new ones are collected, so a caller has
    // until its next status or position query to refill one.
    for (int h = 0; h < 2; ++h)
      if (mPending[h]) RequeueHalf(h);
    ALint processed = 0;
    alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint done = 0;
      alSourceUnqueueBuffers(mSource, 1, &done);
      const int h = done == mHalf[0] ? 0 : 1;
      mPending[h] = true;
      mFront = 1 - h;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    // The source stops by itself when the queue is empty. If halves 0 and 1 were both played,
    // mFront is 0 again, and queuing from mFront on keeps them in playing order.
    if (state != AL_PLAYING) {
      for (int i = 0; i < 2; ++i) {
        const int h = (mFront + i) % 2;
        if (mPending[h]) RequeueHalf(h);
      }
      alSourcePlay(mSource);
    }
  }

  std::shared_ptr<AlSample> mSample;
  ALuint mSource = 0;
  bool mAttached = false;
  uint32_t mPosition = 0;
  bool mRing = false;
  bool mRingPlaying = false;
  ALuint mHalf[2] = {0, 0};
  int mFront = 0;  // the half at the head of the queue
  bool mPending[2] = {false, false};  // played, waiting for new contents
};

class AlOutput final : public SoundOutput {
 public:
  explicit AlOutput(std::shared_ptr<AlContext> context) : mContext(std::move(context)) {}

  // OpenAL mixes at the device's own rate whatever the game asks.
  SndResult SetPrimaryFormat(const PcmFormat& format) override {
    return AlFormat(format) ? SND_OK : SND_E_INVALIDARG;
  }

  SndResult CreateBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>* out) override {
    if (!out || desc.bytes == 0) return SND_E_INVALIDARG;
    const ALenum format = AlFormat(desc.format);
    if (!format || desc.format.samplesPerSec == 0 || desc.format.blockAlign == 0) return SND_E_INVALIDARG;
    auto sample = std::make_shared<AlSample>();
    sample->context = mContext;
    // Starts the buffer silent: unsigned 8-bit samples rest at 128, 16-bit samples at 0.
    sample->bytes.assign(desc.bytes, desc.format.bitsPerSample == 8 ? 128 : 0);
    sample->format = format;
    sample->rate = ALsizei(desc.format.samplesPerSec);
    sample->blockAlign = desc.format.blockAlign;
    return MakeBuffer(std::move(sample), out);
  }

  SndResult DuplicateBuffer(SoundBuffer& original, std::unique_ptr<SoundBuffer>* out) override {
    if (!out) return SND_E_INVALIDARG;
    // The duplicate shares the AlSample, and with it the bytes and the OpenAL buffer, but gets its
    // own source. The cast is unchecked, so original must be an AlBuffer.
    return MakeBuffer(static_cast<AlBuffer&>(original).Sample(), out);
  }

 private:
  SndResult MakeBuffer(std::shared_ptr<AlSample> sample, std::unique_ptr<SoundBuffer>* out) {
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return SND_E_OUTOFMEMORY;
    // Flat sounds: no distance model, no position.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    *out = std::make_unique<AlBuffer>(std::move(sample), source);
    return SND_OK;
  }

  std::shared_ptr<AlContext> mContext;
};

class AlSystem final : public SoundSystem {
 public:
  SndResult OpenOutput(std::unique_ptr<SoundOutput>* out) override {
    if (!out) return SND_E_INVALIDARG;
    // Once no device opened, the other outputs of the game do not try again.
    auto context = mFailed ? nullptr : OpenContext();
    if (!context) {
      if (!mFailed) std::fprintf(stderr, "Sound: no audio device could be opened; the game plays silent\n");
      mFailed = true;
      return SND_E_NODEVICE;
    }
    *out = std::make_unique<AlOutput>(std::move(context));
    return SND_OK;
  }

 private:
  bool mFailed = false;
};

}  // namespace

std::unique_ptr<SoundSystem> MakeOpenAlSystem() { return std::make_unique<AlSystem>(); }

}  // namespace snd
