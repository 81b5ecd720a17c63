/*
 * Keeps each buffer's condition in a shared FakeBufferState instead of sending it to a device.
 * InstallFakeSound makes one FakeSoundState, the system passes it to the outputs it opens, and an
 * output appends a new buffer state to it for every buffer it makes. A buffer reads its state
 * afresh on each call, so a test that changes the state changes what the buffer reports next.
 * Nothing advances by itself: a playing buffer plays until Stop or the test ends it.
 */
#include "platform/sound/FakeSound.h"

#include <algorithm>

namespace snd {

namespace {

class FakeBuffer final : public SoundBuffer {
 public:
  explicit FakeBuffer(std::shared_ptr<FakeBufferState> state) : mState(std::move(state)) {}
  // The list in FakeSoundState keeps the state after the buffer is gone, so this flag is how a
  // test sees the destruction.
  ~FakeBuffer() override { mState->alive = false; }

  SndResult Lock(uint32_t offset, uint32_t bytes, void** data, uint32_t* locked) override {
    if (mState->lost) return SND_E_BUFFERLOST;
    const uint32_t size = uint32_t(mState->bytes->size());
    if (!data || !locked || offset >= size) return SND_E_INVALIDARG;
    *data = mState->bytes->data() + offset;
    *locked = bytes == 0 ? size - offset : std::min(bytes, size - offset);
    return SND_OK;
  }
  SndResult Unlock(void*, uint32_t) override {
    ++mState->unlocks;
    return SND_OK;
  }
  SndResult Play(bool looping) override {
    if (mState->lost) return SND_E_BUFFERLOST;
    mState->playing = true;
    mState->looping = looping;
    ++mState->plays;
    return SND_OK;
  }
  SndResult Stop() override {
    mState->playing = false;
    return SND_OK;
  }
  SndResult SetVolume(int volume) override {
    mState->volume = ClampVolume(volume);
    return SND_OK;
  }
  SndResult SetCurrentPosition(uint32_t position) override {
    mState->position = position;
    return SND_OK;
  }
  SndResult GetCurrentPosition(uint32_t* position) override {
    *position = mState->position;
    return SND_OK;
  }
  SndResult GetStatus(uint32_t* status) override {
    *status = (mState->playing ? STATUS_PLAYING : 0) | (mState->looping ? STATUS_LOOPING : 0) |
              (mState->lost ? STATUS_BUFFERLOST : 0);
    return SND_OK;
  }
  SndResult Restore() override {
    ++mState->restoreCalls;
    // With restoresUntilBack at 2, two calls report the loss and the third clears it. The bytes
    // are left as they were.
    if (mState->restoresUntilBack > 0) {
      --mState->restoresUntilBack;
      return SND_E_BUFFERLOST;
    }
    mState->lost = false;
    return SND_OK;
  }

  const std::shared_ptr<FakeBufferState>& State() const { return mState; }

 private:
  std::shared_ptr<FakeBufferState> mState;
};

class FakeOutput final : public SoundOutput {
 public:
  explicit FakeOutput(std::shared_ptr<FakeSoundState> state) : mState(std::move(state)) {}

  SndResult SetPrimaryFormat(const PcmFormat& format) override {
    if (mState->failPrimaryFormat) return SND_E_FAIL;
    mState->primaryFormat = format;
    return SND_OK;
  }
  SndResult CreateBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>* out) override {
    if (!out || desc.bytes == 0) return SND_E_INVALIDARG;
    auto buffer = std::make_shared<FakeBufferState>();
    buffer->desc = desc;
    // 0xEE is neither the 8-bit silence 128 nor the 16-bit silence 0, so bytes that were not
    // written stand out from silence.
    buffer->bytes = std::make_shared<std::vector<uint8_t>>(desc.bytes, uint8_t(0xEE));
    mState->buffers.push_back(buffer);
    *out = std::make_unique<FakeBuffer>(buffer);
    return SND_OK;
  }
  SndResult DuplicateBuffer(SoundBuffer& original, std::unique_ptr<SoundBuffer>* out) override {
    if (!out) return SND_E_INVALIDARG;
    // The cast is unchecked, so original must be a FakeBuffer. Only the description and the bytes
    // carry over; volume, position, play state and loss are the duplicate's own.
    const auto& from = static_cast<FakeBuffer&>(original).State();
    auto buffer = std::make_shared<FakeBufferState>();
    buffer->desc = from->desc;
    buffer->bytes = from->bytes;
    buffer->duplicate = true;
    mState->buffers.push_back(buffer);
    *out = std::make_unique<FakeBuffer>(buffer);
    return SND_OK;
  }

 private:
  std::shared_ptr<FakeSoundState> mState;
};

class FakeSystem final : public SoundSystem {
 public:
  explicit FakeSystem(std::shared_ptr<FakeSoundState> state) : mState(std::move(state)) {}
  SndResult OpenOutput(std::unique_ptr<SoundOutput>* out) override {
    if (mState->failOpen) return SND_E_NODEVICE;
    ++mState->outputsOpened;
    *out = std::make_unique<FakeOutput>(mState);
    return SND_OK;
  }

 private:
  std::shared_ptr<FakeSoundState> mState;
};

}  // namespace

// Call it before a device's Initialize, which asks for the active system at that moment.
std::shared_ptr<FakeSoundState> InstallFakeSound() {
  auto state = std::make_shared<FakeSoundState>();
  InstallSoundSystem(std::make_unique<FakeSystem>(state));
  return state;
}

}  // namespace snd
