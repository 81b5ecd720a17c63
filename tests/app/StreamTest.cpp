#include <vorbis/vorbisfile.h>

#include "SoundFixture.h"

namespace {

class StreamTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    for (const char* name : {"A.ogg", "B.ogg", "C.ogg"}) WriteOgg(name);
    mPair = std::make_unique<StreamPair>();
  }
  // The fake buffer a stream plays into: the last one made for a stream.
  snd::FakeBufferState* BufferOf(int slot) {
    snd::FakeBufferState* found = nullptr;
    for (auto& b : mFake->buffers)
      if (b->alive && b->desc.bytes == COggStream::kBufferBytes && mOwner[b.get()] == slot) found = b.get();
    return found;
  }
  // Notes which slot made the newest buffer.
  void Mark(int slot) { mOwner[mFake->buffers.back().get()] = slot; }
  static bool MusicVolume(int volume, int relative) {
    return volume == relative - 1000 || volume == relative - 1001;  // minus rand mod 2
  }
  std::unique_ptr<StreamPair> mPair;
  std::map<snd::FakeBufferState*, int> mOwner;
};

// The file decoded straight through by the library.
std::vector<uint8_t> DecodeAll(const std::string& path) {
  OggVorbis_File vf;
  std::vector<uint8_t> out;
  if (ov_fopen(path.c_str(), &vf) != 0) return out;
  char chunk[4096];
  int section = 0;
  long got;
  while ((got = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section)) > 0) out.insert(out.end(), chunk, chunk + got);
  ov_clear(&vf);
  return out;
}

}  // namespace

TEST_F(StreamTest, OpenFillsTheBufferAndEachHalfChangeRefillsThePlayedHalf) {
  WriteOgg("Long.ogg", 9.0f, 2, 48000);
  const std::vector<uint8_t> ref = DecodeAll("Long.ogg");
  ASSERT_EQ(ref.size(), 9u * 48000 * 4);
  COggStream stream;
  stream.Init();
  ASSERT_TRUE(stream.Open("Long.ogg"));
  snd::FakeBufferState& b = *mFake->buffers.back();
  EXPECT_EQ(b.desc.format.channels, 2);
  EXPECT_EQ(b.desc.format.avgBytesPerSec, 192000u);
  const uint32_t full = COggStream::kBufferBytes, half = COggStream::kHalfBytes;
  ASSERT_EQ(b.bytes->size(), full);
  EXPECT_TRUE(std::equal(b.bytes->begin(), b.bytes->end(), ref.begin()));
  stream.Play();
  EXPECT_TRUE(b.looping);
  EXPECT_TRUE(stream.IsPlaying());

  const int unlocks = b.unlocks;
  b.position = half - 4;  // still in half 0: nothing to do
  stream.Update();
  EXPECT_EQ(b.unlocks, unlocks);

  b.position = half + 100;  // into half 1: half 0 takes the rest of the file
  stream.Update();
  const size_t rest = ref.size() - full;
  EXPECT_TRUE(std::equal(b.bytes->begin(), b.bytes->begin() + long(rest), ref.begin() + long(full)));
  EXPECT_TRUE(std::all_of(b.bytes->begin() + long(rest), b.bytes->begin() + half, [](uint8_t x) { return x == 0; }));
  EXPECT_TRUE(stream.ReachedEnd());
  EXPECT_TRUE(stream.IsPlaying());

  b.position = 100;  // back in half 0: half 1 becomes the last, silent half
  stream.Update();
  EXPECT_TRUE(std::all_of(b.bytes->begin() + half, b.bytes->end(), [](uint8_t x) { return x == 0; }));
  EXPECT_FALSE(stream.IsPlaying());
  EXPECT_TRUE(b.playing);

  b.position = half + 8;  // the change after that stops it
  stream.Update();
  EXPECT_FALSE(b.playing);
}

TEST_F(StreamTest, StreamsRefuseWhatTheyCannotPlay) {
  COggStream stream;
  EXPECT_FALSE(stream.Open("A.ogg"));  // no device yet
  stream.Init();
  EXPECT_FALSE(stream.Open("Missing.ogg"));
  testsupport::WriteFile("Junk.ogg", "OggS but not really a stream at all");
  EXPECT_FALSE(stream.Open("Junk.ogg"));
  testsupport::WriteFile("Surround.ogg", Tone(0.5f, 3, 22050, 300.0f));  // three channels
  EXPECT_FALSE(stream.Open("Surround.ogg"));
  EXPECT_TRUE(stream.Open("A.ogg"));
  stream.Play();
  EXPECT_TRUE(stream.IsPlaying());
  // A failed reopen leaves nothing counted as playing.
  EXPECT_FALSE(stream.Open("Missing.ogg"));
  EXPECT_FALSE(stream.IsPlaying());
}

// A stream file that is there but cannot be played is named once, however
// often it is opened again; a missing file and a good one say nothing.
TEST_F(StreamTest, AStreamFileThatCannotBePlayedIsNamedOnce) {
  COggStream stream;
  stream.Init();
  testsupport::WriteFile("Junk.ogg", "OggS but not really a stream at all");
  testsupport::WriteFile("Surround.ogg", Tone(0.5f, 3, 22050, 300.0f));
  testing::internal::CaptureStderr();
  for (int i = 0; i < 2; ++i)
    for (const char* name : {"Junk.ogg", "Surround.ogg", "Missing.ogg", "A.ogg"}) stream.Open(name);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read Junk.ogg: not an Ogg Vorbis stream\n"
            "ormhold: cannot read Surround.ogg: only mono and stereo streams of 1000 to 192000 Hz are played\n");
  EXPECT_TRUE(stream.IsOpen());
}

TEST_F(StreamTest, NewTrackStartsFullWhileTheOldFadesOverEightSeconds) {
  mPair->Play("A.ogg", false, 0.0f);
  Mark(0);
  snd::FakeBufferState* a = BufferOf(0);
  ASSERT_NE(a, nullptr);
  mPair->Play("B.ogg", false, 0.0f);
  Mark(1);
  snd::FakeBufferState* b = BufferOf(1);
  EXPECT_EQ(mPair->Current(), 1);
  EXPECT_TRUE(mPair->SlotAt(0).mFading);
  EXPECT_TRUE(MusicVolume(b->volume, 0));
  mPair->Update(1.0f);
  EXPECT_TRUE(MusicVolume(a->volume, -1250));
  EXPECT_TRUE(MusicVolume(b->volume, 0));
  mPair->Update(3.0f);
  EXPECT_TRUE(MusicVolume(a->volume, -5000));
  // The music volume changes during the fade: the fade is kept.
  GetSoundSettings().soundVolume[SOUND_CHANNEL_MUSIC] = -2000;
  mPair->ApplyMusicVolume();
  EXPECT_TRUE(a->volume == -7000 || a->volume == -7001);
  EXPECT_TRUE(b->volume == -2000 || b->volume == -2001);
  mPair->Update(3.9f);
  EXPECT_TRUE(a->playing);
  mPair->Update(0.2f);  // 8.1 s
  EXPECT_FALSE(a->playing);
  EXPECT_FALSE(mPair->SlotAt(0).mFading);
  EXPECT_TRUE(b->playing);
  EXPECT_TRUE(mPair->IsPlaying());
}

TEST_F(StreamTest, SameTrackKeepsPlayingAndAStoppedOneRestartsOnSlotZero) {
  mPair->Play("A.ogg", false, 0.0f);
  const size_t made = mFake->buffers.size();
  mPair->Play("A.ogg", false, 0.0f);
  EXPECT_EQ(mFake->buffers.size(), made);
  mPair->Play("B.ogg", false, 0.0f);
  mPair->StopAll();
  EXPECT_FALSE(mPair->IsPlaying());
  mPair->Play("A.ogg", false, 0.0f);
  EXPECT_EQ(mPair->Current(), 0);
  EXPECT_TRUE(mPair->Stream(0).IsPlaying());
  EXPECT_FALSE(mPair->Stream(1).IsPlaying());
}

TEST_F(StreamTest, ThirdTrackDuringAFadeTakesTheFadingSlot) {
  mPair->Play("A.ogg", false, 0.0f);
  Mark(0);
  snd::FakeBufferState* a = BufferOf(0);
  mPair->Play("B.ogg", false, 0.0f);
  mPair->Update(2.0f);
  mPair->Play("C.ogg", false, 0.0f);
  EXPECT_FALSE(a->alive);  // cut off at once
  EXPECT_EQ(mPair->Current(), 0);
  EXPECT_EQ(mPair->Name(), "C.ogg");
  EXPECT_TRUE(mPair->SlotAt(1).mFading);
  EXPECT_FALSE(mPair->SlotAt(0).mFading);
  EXPECT_FLOAT_EQ(mPair->SlotAt(0).mFadeTime, 0.0f);
}

TEST_F(StreamTest, RepeatRelaunchesOnTheOtherSlotAfterTheLength) {
  mPair->Play("A.ogg", true, 31.41f);
  Mark(0);
  snd::FakeBufferState* first = BufferOf(0);
  for (int i = 0; i < 3; ++i) mPair->Update(10.0f);
  EXPECT_EQ(mPair->Current(), 0);
  mPair->Update(1.0f);  // 31.0 s
  EXPECT_EQ(mPair->Current(), 0);
  mPair->Update(0.5f);  // 31.5 s
  EXPECT_EQ(mPair->Current(), 1);
  EXPECT_TRUE(mPair->SlotAt(0).mRelaunched);
  EXPECT_TRUE(first->playing);  // not faded: plays on to its end
  EXPECT_FALSE(mPair->SlotAt(0).mFading);
  EXPECT_TRUE(mPair->Stream(1).IsPlaying());
  EXPECT_EQ(mPair->Name(), "A.ogg");
  // The second run relaunches in turn, back on slot 0.
  for (int i = 0; i < 4; ++i) mPair->Update(8.0f);
  EXPECT_EQ(mPair->Current(), 0);
}
