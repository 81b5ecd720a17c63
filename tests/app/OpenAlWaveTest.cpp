// The sound manager on the real OpenAL Soft, writing what it mixes to a
// WAV file through the library's "wave" output (a test-only configuration).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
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

// Samples at each of two loudness levels, counted in blocks of 64 by each
// block's peak: the stream plays about 2.5 times louder than the cue, so the
// two are told apart however closely the one follows the other.
struct Levels {
  size_t loud = 0, quiet = 0;
};
Levels CountLevels(const std::vector<int16_t>& s) {
  int top = 0;
  for (int16_t v : s) top = std::max(top, std::abs(int(v)));
  Levels n;
  for (size_t b = 0; b + 64 <= s.size(); b += 64) {
    int peak = 0;
    for (size_t i = b; i < b + 64; ++i) peak = std::max(peak, std::abs(int(s[i])));
    if (peak > top * 7 / 10)
      n.loud += 64;
    else if (peak > top / 5 && peak < top * 6 / 10)
      n.quiet += 64;
  }
  return n;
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
  // Click: -1000 - 1200 - 1 + 202 = -1999, a gain of 0.1 on 16000; the
  // stream: -1000, 0.316 on 12000.
  const Levels levels = CountLevels(mixed);
  EXPECT_NEAR(double(levels.quiet), 6615.0, 200.0);
  EXPECT_NEAR(double(levels.loud), 11025.0, 300.0);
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
