// The sound manager on the real OpenAL Soft, writing what it mixes to a
// WAV file through the library's "wave" output (a test-only configuration).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "SoundFixture.h"
#include "platform/sound/OpenAlOutput.h"

namespace {

// The 16-bit samples of the file the wave output wrote.
std::vector<int16_t> WrittenSamples(const std::string& bytes) {
  std::vector<int16_t> samples;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t size;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (bytes.compare(at, 4, "data") == 0) {
      const size_t n = std::min<size_t>(size, bytes.size() - at - 8) / 2;
      samples.resize(n);
      std::memcpy(samples.data(), bytes.data() + at + 8, n * 2);
      break;
    }
    at += 8 + size + (size & 1);
  }
  return samples;
}

// Lengths in samples of the sounding stretches (gaps shorter than 10 ms,
// such as a sine's zero crossings, do not split a stretch).
std::vector<size_t> SoundingRuns(const std::vector<int16_t>& s, int threshold, size_t gap) {
  std::vector<size_t> runs;
  size_t start = 0, last = 0;
  bool in = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::abs(s[i]) < threshold) continue;
    if (in && i - last > gap) {
      runs.push_back(last - start + 1);
      in = false;
    }
    if (!in) start = i;
    in = true;
    last = i;
  }
  if (in) runs.push_back(last - start + 1);
  return runs;
}

template <class Done>
bool PollFor(Done done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace

using OpenAlWaveTest = SoundFixture;

TEST_F(OpenAlWaveTest, CueAndStreamAreHeardForTheirLengths) {
  const std::string out = mScratch.Path().string() + "/mix.wav";
  testsupport::WriteFile("alsoft.conf",
                         "[general]\nfrequency = 22050\nchannels = mono\nsample-type = int16\ndither = false\n"
                         "[wave]\nfile = " + out + "\n");
  setenv("ALSOFT_CONF", (mScratch.Path().string() + "/alsoft.conf").c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
  snd::InstallSoundSystem(snd::MakeOpenAlSystem());

  // A 0.3 s tone for the Click cue and a 0.5 s streamed sound.
  std::vector<int16_t> tone(6615);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(16000 * std::sin(6.2831853 * 660.0 * double(i) / 22050));
  testsupport::WriteFile("SFX/Click.wav", snd::MakeWav(snd::Pcm16(1, 22050), tone.data(), tone.size() * 2));
  WriteOgg("Sounds/1.ogg", 0.5f, 1, 22050);

  mMgr = std::make_unique<CSoundMgr>();
  ASSERT_NE(mMgr->CueSound(3), nullptr);
  ASSERT_EQ(mMgr->PlayCue(3, 0, false), 0);
  ASSERT_TRUE(PollFor([&] { return !mMgr->CueSound(3)->IsPlaying(); }, 5.0));

  mMgr->StreamCue(1, true, false);
  ASSERT_TRUE(mMgr->IsMusicPlaying());
  COggStream& stream = mMgr->Streams()->Stream(mMgr->Streams()->Current());
  ASSERT_TRUE(PollFor(
      [&] {
        mMgr->Update(0.002f);
        return stream.PlayCursor() >= uint32_t(0.7 * 22050 * 2);
      },
      5.0));
  mMgr->StreamCue(0, false, false);
  mMgr.reset();  // closes the device, which finishes the file

  const std::vector<int16_t> mixed = WrittenSamples(testsupport::ReadFile(out));
  ASSERT_GT(mixed.size(), 22050u);
  const std::vector<size_t> runs = SoundingRuns(mixed, 200, 220);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(double(runs[0]), 6615.0, 200.0);
  EXPECT_NEAR(double(runs[1]), 11025.0, 300.0);
}

TEST_F(OpenAlWaveTest, NoAudioDeviceRunsSilentWithOneLine) {
  setenv("ALSOFT_DRIVERS", "no-such-output", 1);
  snd::InstallSoundSystem(snd::MakeOpenAlSystem());
  WriteCue(3);
  WriteOgg("Sounds/1.ogg");
  testing::internal::CaptureStderr();
  mMgr = std::make_unique<CSoundMgr>();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Sound: no audio device could be opened; the game plays silent\n");
  EXPECT_EQ(mMgr->PlayCue(3, 0, false), -1);
  mMgr->StreamCue(1, true, false);
  EXPECT_FALSE(mMgr->IsMusicPlaying());
  mMgr->Update(0.1f);
}
