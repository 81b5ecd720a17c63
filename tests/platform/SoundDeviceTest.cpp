/*
 * Runs CSoundDevice and CSound against a fake sound system whose buffers the tests can inspect and
 * alter. The fixture installs the fake before initialising the device, then Make() builds sounds
 * from a known byte pattern. Tests set states such as ended, lost or partly played directly in the
 * fake, call Play, and read back volume, position and restore counts. The random draw is replaced
 * by a global, so the choice of a buffer to restart is predictable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/framework/HeadlessFramework.h"
#include "platform/sound/FakeSound.h"
#include "platform/sound/SoundDevice.h"

using namespace snd;

namespace {

// Not reset between tests, so a test that depends on the draw sets it first.
uint32_t gDraw = 0;
uint32_t Draw() { return gDraw; }

class SoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mFake = InstallFakeSound();
    ASSERT_EQ(mDevice.Initialize(), SND_OK);
    // The values wrap at 256, and as 13 is odd they repeat only after 256 bytes, so shifted or
    // partly copied data would not compare equal.
    for (size_t i = 0; i < mSamples.size(); ++i) mSamples[i] = uint8_t(i * 13 + 1);
  }
  std::unique_ptr<CSound> Make(int buffers, uint32_t flags = BUFFER_CTRL_VOLUME) {
    std::unique_ptr<CSound> sound;
    EXPECT_EQ(mDevice.CreateFromMemory(&sound, mSamples.data(), uint32_t(mSamples.size()), Pcm16(1, 22050), flags,
                                       buffers),
              SND_OK);
    return sound;
  }
  std::shared_ptr<FakeSoundState> mFake;
  CSoundDevice mDevice{Draw};
  std::vector<uint8_t> mSamples = std::vector<uint8_t>(600);
};

}  // namespace

// Gain is 10^(volume / 2000): -2000 gives 0.1 and -600 gives 10^-0.3, about 0.501. From -10000
// down it is exactly 0, not the formula's 0.00001, and values above 0 are held at 1.
TEST(SoundVolume, HundredthsOfADecibelBecomeGain) {
  EXPECT_FLOAT_EQ(VolumeToGain(0), 1.0f);
  EXPECT_NEAR(VolumeToGain(-2000), 0.1f, 1e-6);
  EXPECT_NEAR(VolumeToGain(-600), 0.501187f, 1e-5);
  EXPECT_NEAR(VolumeToGain(-9000), 3.1623e-5f, 1e-8);
  EXPECT_FLOAT_EQ(VolumeToGain(-10000), 0.0f);
  EXPECT_FLOAT_EQ(VolumeToGain(-20000), 0.0f);
  EXPECT_FLOAT_EQ(VolumeToGain(500), 1.0f);
}

TEST_F(SoundDeviceTest, DuplicatesShareTheFirstBuffersSamples) {
  auto sound = Make(4);
  ASSERT_EQ(mFake->buffers.size(), 4u);
  EXPECT_FALSE(mFake->buffers[0]->duplicate);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_TRUE(mFake->buffers[i]->duplicate);
    EXPECT_EQ(mFake->buffers[i]->bytes, mFake->buffers[0]->bytes);
  }
  EXPECT_EQ(*mFake->buffers[0]->bytes, mSamples);
  // With the defer flag each buffer has samples of its own. The first sound holds fake buffers 0
  // to 3, so these two are 4 and 5.
  auto separate = Make(2, BUFFER_CTRL_VOLUME | BUFFER_LOC_DEFER);
  EXPECT_FALSE(mFake->buffers[5]->duplicate);
  EXPECT_NE(mFake->buffers[5]->bytes, mFake->buffers[4]->bytes);
}

TEST_F(SoundDeviceTest, CreationRefusals) {
  std::unique_ptr<CSound> sound;
  EXPECT_EQ(mDevice.CreateFromMemory(&sound, mSamples.data(), 600, Pcm16(1, 22050), BUFFER_CTRL_VOLUME, 0),
            SND_E_INVALIDARG);
  EXPECT_EQ(mDevice.CreateFromMemory(&sound, nullptr, 600, Pcm16(1, 22050), BUFFER_CTRL_VOLUME, 1), SND_E_INVALIDARG);
  EXPECT_EQ(mDevice.CreateFromMemory(nullptr, mSamples.data(), 600, Pcm16(1, 22050), BUFFER_CTRL_VOLUME, 1),
            SND_E_INVALIDARG);
  CSoundDevice closed(Draw);
  EXPECT_EQ(closed.CreateFromMemory(&sound, mSamples.data(), 600, Pcm16(1, 22050), BUFFER_CTRL_VOLUME, 1),
            SND_E_NOTINITIALIZED);
  EXPECT_EQ(closed.SetPrimaryBufferFormat(1, 22050, 16), SND_E_NOTINITIALIZED);
  EXPECT_EQ(mDevice.SetPrimaryBufferFormat(1, 22050, 16), SND_OK);
  // One 16-bit channel is 2 bytes a frame, and 2 * 22050 is 44100 bytes a second.
  EXPECT_EQ(mFake->primaryFormat.blockAlign, 2);
  EXPECT_EQ(mFake->primaryFormat.avgBytesPerSec, 44100u);
}

TEST_F(SoundDeviceTest, IdleBuffersStartInOrderEachQuieterBy400) {
  auto sound = Make(4);
  EXPECT_EQ(sound->Play(0, 0, -1500, 0, 0), 0);
  EXPECT_EQ(mFake->buffers[0]->volume, -1500);
  EXPECT_EQ(sound->Play(0, 0, -1500, 0, 0), 1);
  EXPECT_EQ(mFake->buffers[1]->volume, -1900);
  mFake->buffers[0]->playing = false;  // the first copy ended
  // The reduction follows the buffer's index, not the number of copies playing: buffer 0 gets the
  // full -1000 although buffer 1 still sounds.
  EXPECT_EQ(sound->Play(0, 0, -1000, 0, 0), 0);
  EXPECT_EQ(mFake->buffers[0]->volume, -1000);
  EXPECT_EQ(sound->PlayingCount(), 2);
  EXPECT_EQ(sound->Play(0, 0, -9900, 0, 0), 2);
  // Index 2 takes off 800, and -9900 - 800 = -10700 is held at the -10000 floor.
  EXPECT_EQ(mFake->buffers[2]->volume, -10000);
}

TEST_F(SoundDeviceTest, EveryBufferPlayingDrawsOneAndRestartsIt) {
  auto sound = Make(4);
  for (int i = 0; i < 4; ++i) sound->Play(0, 0, -100, 0, 0);
  // A position other than 0 makes the rewind visible.
  mFake->buffers[2]->position = 345;
  gDraw = 6;  // 6 mod 4 buffers
  EXPECT_EQ(sound->Play(0, 0, -100, 0, 0), 2);
  EXPECT_EQ(mFake->buffers[2]->position, 0u);
  // The restarted buffer keeps its index's reduction: -100 - 2 * 400 = -900.
  EXPECT_EQ(mFake->buffers[2]->volume, -900);
  EXPECT_EQ(mFake->buffers[2]->plays, 2);
  EXPECT_EQ(sound->PlayingCount(), 4);
  sound->StopBuffer(1);
  EXPECT_EQ(sound->PlayingCount(), 3);
  sound->Stop();
  EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundDeviceTest, LostBufferIsRestoredAndRefilledBeforeItPlays) {
  auto sound = Make(1);
  FakeBufferState& b = *mFake->buffers[0];
  b.lost = true;
  b.restoresUntilBack = 2;
  // Overwrites the samples as a loss would, so the later comparison passes only if Play wrote them
  // again.
  std::fill(b.bytes->begin(), b.bytes->end(), uint8_t(0x55));
  EXPECT_EQ(sound->Play(0, 0, -300, 0, 0), 0);
  // Two attempts leave the buffer lost and the third brings it back.
  EXPECT_EQ(b.restoreCalls, 3);
  EXPECT_EQ(*b.bytes, mSamples);
  EXPECT_TRUE(b.playing);
}

TEST_F(SoundDeviceTest, BufferThatStaysLostFailsThePlayWithinABoundedWait) {
  auto sound = Make(1);
  FakeBufferState& b = *mFake->buffers[0];
  b.lost = true;
  // Far more than kRestoreAttempts, so Play has to give up and return -1 instead of a buffer
  // index.
  b.restoresUntilBack = 1000000;
  EXPECT_EQ(sound->Play(0, 0, -300, 0, 0), -1);
  EXPECT_EQ(b.restoreCalls, CSound::kRestoreAttempts);
  EXPECT_FALSE(b.playing);
  b.restoresUntilBack = 0;  // the device came back: the next play restores it
  EXPECT_EQ(sound->Play(0, 0, -300, 0, 0), 0);
}

TEST_F(SoundDeviceTest, NoSoundSystemMeansNoDevice) {
  DisableSound();
  CSoundDevice device(Draw);
  EXPECT_EQ(device.Initialize(), SND_E_NODEVICE);
  EXPECT_FALSE(device.IsInitialised());
}

TEST(HeadlessSound, AHeadlessRunOpensNoSoundDevice) {
  // Installed first so that the null below shows the framework removing a sound system, not one
  // that was absent anyway.
  InstallFakeSound();
  fw::HeadlessFramework framework;
  EXPECT_EQ(ActiveSoundSystem(), nullptr);
  CSoundDevice device(Draw);
  EXPECT_EQ(device.Initialize(), SND_E_NODEVICE);
}
