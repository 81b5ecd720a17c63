#pragma once
// A scratch working folder with the game's files read from the disk, the
// fake sound system installed and the sound settings at their defaults.
// Cue files hold one repeated sample, 10 x cue + 1, so a fake buffer shows
// which cue it plays.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/SoundMgr.h"
#include "app/settings/SoundSettings.h"
#include "core/files/PakFile.h"
#include "platform/sound/FakeSound.h"
#include "platform/sound/WavFile.h"
#include "sfxgen/OggEncoder.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mScratch.MakeAndEnter("sound"));
    PakManager::sPackageMode = false;
    PakManager::sDiskFallback = true;
    mFake = snd::InstallFakeSound();
    GetSoundSettings() = SoundSettings();
  }
  void TearDown() override {
    mMgr.reset();
    mScratch.Remove();
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = false;
  }

  static int16_t CueSample(int cue) { return int16_t(10 * cue + 1); }

  void WriteCue(int cue, size_t samples = 300) {
    std::vector<int16_t> data(samples, CueSample(cue));
    testsupport::WriteFile(SoundCue(cue).path, snd::MakeWav(snd::Pcm16(1, 22050), data.data(), data.size() * 2));
  }

  // A sine of the given length as an Ogg Vorbis file.
  static std::string Tone(float seconds, int channels, int rate, float hz) {
    std::vector<int16_t> samples(size_t(seconds * rate) * size_t(channels));
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = int16_t(12000 * std::sin(6.2831853 * hz * double(i / size_t(channels)) / rate));
    return EncodeOgg(samples, channels, rate, 0.1f);
  }
  void WriteOgg(const std::string& path, float seconds = 1.0f, int channels = 1, int rate = 22050) {
    testsupport::WriteFile(path, Tone(seconds, channels, rate, 440.0f));
  }

  // The fake buffers playing a cue's samples, in creation order.
  std::vector<snd::FakeBufferState*> CueBuffers(int cue) {
    std::vector<snd::FakeBufferState*> found;
    for (auto& b : mFake->buffers) {
      if (!b->alive || b->desc.flags != snd::BUFFER_CTRL_VOLUME || b->bytes->size() < 2 || b->looping) continue;
      int16_t first;
      std::memcpy(&first, b->bytes->data(), 2);
      if (first == CueSample(cue) && b->desc.bytes < 0x140000) found.push_back(b.get());
    }
    return found;
  }

  testsupport::ScratchFolder mScratch;
  std::shared_ptr<snd::FakeSoundState> mFake;
  std::unique_ptr<CSoundMgr> mMgr;
};
