// The generated sounds and music as the game reads them from the packages.

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <filesystem>

#include "app/audio/Music.h"
#include "app/audio/SoundMgr.h"
#include "core/files/PakFile.h"
#include "platform/sound/FakeSound.h"

namespace {

// Runs in the folder named by ORMHOLD_RUN_DIR with the disk fallback off, so a sound that exists
// only as a loose file does not count as packed.
class StarterSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* run = std::getenv("ORMHOLD_RUN_DIR");
    // A failed check here returns before the working folder changes, leaving mOldDir empty;
    // TearDown still runs and tests for that.
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(run) / "snd.pak"));
    mOldDir = std::filesystem::current_path();
    std::filesystem::current_path(run);
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = false;
    PakManager::Get().LoadDirectories();
    snd::InstallFakeSound();
  }
  void TearDown() override {
    if (!mOldDir.empty()) std::filesystem::current_path(mOldDir);
  }
  std::filesystem::path mOldDir;
};

// vorbisfile wants callbacks shaped like fread and fclose on a void pointer; these two pass its
// calls on to the package reader.
size_t ReadPak(void* out, size_t size, size_t count, void* f) { return PakFRead(out, size, count, static_cast<FILE*>(f)); }
int ClosePak(void* f) { return PakFClose(static_cast<FILE*>(f)); }

// Seconds of audio in a packed Ogg Vorbis file; -1 when it does not decode.
double OggSeconds(const std::string& path) {
  FILE* f = PakFOpen(path.c_str(), "rb");
  if (!f) return -1;
  OggVorbis_File vf;
  // With no seek callback the stream counts as unseekable, so the length has to be found by
  // decoding everything. A failed open leaves the file to the caller to close; after a successful
  // one ov_clear closes it through ClosePak.
  if (ov_open_callbacks(f, &vf, nullptr, 0, {ReadPak, nullptr, ClosePak, nullptr}) < 0) {
    PakFClose(f);
    return -1;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  // ov_read is asked for 16 bit samples, hence the 2.0: mono at 22050 Hz is 44100 bytes a second,
  // so 88200 decoded bytes make 2 seconds.
  const double bytesPerSecond = 2.0 * info->channels * double(info->rate);
  char chunk[8192];
  int section = 0;
  long got, total = 0;
  while ((got = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section)) > 0) total += got;
  ov_clear(&vf);
  return double(total) / bytesPerSecond;
}

}  // namespace

TEST_F(StarterSoundsTest, EveryCueLoadsAsShortMonoPcm) {
  CSoundMgr mgr;
  // Starts at 1 because cue 0 is the empty row without a file.
  for (int cue = 1; cue < kCueCount; ++cue) {
    ASSERT_NE(mgr.CueSound(cue), nullptr) << SoundCue(cue).name;
    const snd::PcmFormat& f = mgr.CueFormat(cue);
    EXPECT_EQ(f.channels, 1);
    EXPECT_EQ(f.bitsPerSample, 16);
    EXPECT_EQ(f.samplesPerSec, cue <= kLastEffectCue ? 22050u : 11025u) << SoundCue(cue).name;
  }
  ASSERT_NE(mgr.Voices(), nullptr);
  EXPECT_EQ(mgr.Voices()->Voices(0, 0).size(), 3u);
}

TEST_F(StarterSoundsTest, ScoreCuesLastAtLeastTheirMusicalLength) {
  for (int i = 0; i < kScoreCueCount; ++i) {
    const double seconds = OggSeconds(Music::ScorePath(i));
    EXPECT_GT(seconds, 5.0) << ScoreCueAt(i).name;
    // The combat loops restart at their length while the earlier run plays on.
    if (i < 4) {
      // A file shorter than its length would leave silence before the restart; cue 3, for one,
      // must decode to at least 120.25 seconds.
      EXPECT_GE(seconds, ScoreCueAt(i).length) << ScoreCueAt(i).name;
    }
  }
  for (int n = 1; n <= 10; ++n) EXPECT_GT(OggSeconds(StreamCuePath(n)), 3.0) << n;
}

TEST_F(StarterSoundsTest, EveryMoodListsTracksThatPlay) {
  Music& music = Music::Get();
  music.Load();
  for (int mood = 0; mood < Music::kMoodCount; ++mood) {
    // Stops the test on a wrong count, since an empty list would let the loop below pass without
    // checking a track.
    ASSERT_EQ(music.MoodList(mood).size(), 2u) << Music::MoodName(mood);
    for (const Music::Row* row : music.MoodList(mood))
      EXPECT_GT(OggSeconds("Music/ogg/" + (*row)[0]), 10.0) << (*row)[0];
  }
}
