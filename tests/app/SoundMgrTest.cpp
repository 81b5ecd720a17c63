#include "SoundFixture.h"

#include <algorithm>

#include "app/clock/GameClock.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRoot.h"

namespace {

class SoundMgrTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    for (int cue : {3, 8, 20, 21, 69, 70, 71, 100, 174, 342, 377}) WriteCue(cue);
  }
  void Start() { mMgr = std::make_unique<CSoundMgr>(); }
  bool Playing(int cue) {
    const auto buffers = CueBuffers(cue);
    return std::any_of(buffers.begin(), buffers.end(), [](const snd::FakeBufferState* b) { return b->playing; });
  }
};

}  // namespace

TEST_F(SoundMgrTest, LoadsEachCueWithItsBufferCount) {
  Start();
  ASSERT_EQ(CSoundMgr::Get(), mMgr.get());
  EXPECT_EQ(mFake->primaryFormat.channels, 1);
  EXPECT_EQ(mFake->primaryFormat.samplesPerSec, 22050u);
  EXPECT_EQ(CueBuffers(3).size(), 4u);
  EXPECT_EQ(CueBuffers(70).size(), 4u);
  EXPECT_EQ(CueBuffers(71).size(), 1u);
  EXPECT_EQ(CueBuffers(100).size(), 1u);
  EXPECT_EQ(mMgr->CueSound(4), nullptr);  // no file
  EXPECT_EQ(mMgr->CueFormat(3).samplesPerSec, 22050u);
  EXPECT_EQ(mMgr->CueName(342), "M_Soldier_2_UNITSELECT_0");
  ASSERT_NE(mMgr->Voices(), nullptr);
}

TEST_F(SoundMgrTest, PlayCueVolumeCountsParityAndOverlap) {
  Start();
  const auto click = CueBuffers(3);
  // Effects volume -1000, Click -1200, parity 0, minus 1; nothing playing: +202.
  EXPECT_EQ(mMgr->PlayCue(3, 0, false), 0);
  EXPECT_EQ(click[0]->volume, -1999);
  // Parity 1, one copy playing: +0, then 400 less for buffer 1.
  EXPECT_EQ(mMgr->PlayCue(3, 0, false), 1);
  EXPECT_EQ(click[1]->volume, -2602);
  // Parity 0, two playing: -202, the argument's +50, 800 less for buffer 2.
  EXPECT_EQ(mMgr->PlayCue(3, 50, false), 2);
  EXPECT_EQ(click[2]->volume, -3153);
  // Voice channel: M_Soldier_2 -500 on a voice volume of -300; parity 1.
  GetSoundSettings().soundVolume[SOUND_CHANNEL_VOICES] = -300;
  EXPECT_EQ(mMgr->PlayCue(342, 0, false), 0);
  EXPECT_EQ(CueBuffers(342)[0]->volume, -300 - 500 - 1 - 1 + 202);
  // InsectChitter's +1000 would pass full volume: clamped to 0.
  EXPECT_EQ(mMgr->PlayCue(69, 0, false), 0);
  EXPECT_EQ(CueBuffers(69)[0]->volume, 0);
  // The floor of -10000 comes before the lone-copy boost.
  GetSoundSettings().soundVolume[SOUND_CHANNEL_EFFECTS] = -10000;
  EXPECT_EQ(mMgr->PlayCue(21, 0, false), 0);
  EXPECT_EQ(CueBuffers(21)[0]->volume, -10000 + 202);
}

TEST_F(SoundMgrTest, RestartStopsAndRewindsEveryCopy) {
  Start();
  const auto click = CueBuffers(3);
  mMgr->PlayCue(3, 0, false);
  mMgr->PlayCue(3, 0, false);
  click[1]->position = 77;
  EXPECT_EQ(mMgr->PlayCue(3, 0, true), 0);
  EXPECT_TRUE(click[0]->playing);
  EXPECT_FALSE(click[1]->playing);
  EXPECT_EQ(click[1]->position, 0u);
  // Played alone again, so the lone-copy boost applies (parity 0).
  EXPECT_EQ(click[0]->volume, -1999);
}

TEST_F(SoundMgrTest, RefusalsGiveMinusOne) {
  Start();
  for (int cue : {0, 378, -5, 4}) EXPECT_EQ(mMgr->PlayCue(cue, 0, false), -1) << cue;
  GetSoundSettings().soundFlags = SOUND_EFFECTS_ON | SOUND_MUSIC_ON;
  EXPECT_EQ(mMgr->PlayCue(100, 0, false), -1);
  EXPECT_EQ(mMgr->PlayCue(3, 0, false), 0);
  EXPECT_EQ(mMgr->PlayCue(71, 0, false), 0);  // 71 is still an effect
  GetSoundSettings().soundFlags = SOUND_VOICES_ON;
  EXPECT_EQ(mMgr->PlayCue(3, 0, false), -1);
  EXPECT_EQ(mMgr->PlayCue(72 + 28, 0, false), 0);
}

TEST_F(SoundMgrTest, HostileCueFileStaysSilent) {
  std::vector<int16_t> data(100, 5);
  std::string wav = snd::MakeWav(snd::Pcm16(1, 22050), data.data(), 200);
  wav[40] = char(0xF0);  // claims more data than the file holds
  testsupport::WriteFile("SFX/Ting.wav", wav);
  Start();
  EXPECT_EQ(mMgr->CueSound(8), nullptr);
  EXPECT_EQ(mMgr->PlayCue(8, 0, false), -1);
}

// A cue file that is there but is no wave the game plays is named once,
// even when the sounds are loaded again; the cues without a file say nothing.
TEST_F(SoundMgrTest, ACueFileThatCannotBeReadIsNamedOnce) {
  testsupport::WriteFile("SFX/Ting.wav", "RIFF\x10\0\0\0WAVEnot a header");
  testing::internal::CaptureStderr();
  Start();
  mMgr.reset();
  Start();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read SFX/Ting.wav: not a mono 8 or 16 bit PCM WAVE file in the canonical layout\n");
  EXPECT_EQ(mMgr->CueSound(8), nullptr);
  EXPECT_NE(mMgr->CueSound(3), nullptr);
}

TEST_F(SoundMgrTest, NoDeviceRunsSilent) {
  mFake->failOpen = true;
  Start();
  EXPECT_EQ(mMgr->PlayCue(3, 0, false), -1);
  EXPECT_EQ(mMgr->Voices(), nullptr);
  WriteOgg("Sounds/2.ogg");
  mMgr->StreamCue(2, true, false);
  EXPECT_FALSE(mMgr->IsMusicPlaying());
  mMgr->Update(0.1f);
}

TEST_F(SoundMgrTest, FailedPrimaryFormatLoadsNothing) {
  mFake->failPrimaryFormat = true;
  Start();
  EXPECT_EQ(mMgr->CueSound(3), nullptr);
  EXPECT_EQ(mMgr->PlayCue(3, 0, false), -1);
}

TEST_F(SoundMgrTest, StopsByRangeBufferAndTestSet) {
  Start();
  for (int cue : {3, 20, 21, 100, 174, 342, 377}) mMgr->PlayCue(cue, 0, false);
  mMgr->PlayCue(3, 0, false);
  mMgr->StopCueBuffer(3, 1);
  EXPECT_TRUE(CueBuffers(3)[0]->playing);
  EXPECT_FALSE(CueBuffers(3)[1]->playing);
  mMgr->StopCueBuffer(4, 0);  // no sound: nothing
  mMgr->StopTestCues();
  for (int cue : {20, 21, 174, 342, 377}) EXPECT_FALSE(CueBuffers(cue)[0]->playing) << cue;
  EXPECT_TRUE(CueBuffers(3)[0]->playing);
  EXPECT_TRUE(CueBuffers(100)[0]->playing);
  mMgr->StopAllCues(378);
  EXPECT_TRUE(CueBuffers(100)[0]->playing);
  mMgr->StopAllCues(50);
  EXPECT_FALSE(CueBuffers(100)[0]->playing);
  EXPECT_TRUE(CueBuffers(3)[0]->playing);
  mMgr->StopAllCues(0);
  EXPECT_FALSE(CueBuffers(3)[0]->playing);
}

TEST_F(SoundMgrTest, StreamCuesForceAndStop) {
  WriteOgg("Sounds/3.ogg");
  WriteOgg("Sounds/10.ogg");
  Start();
  mMgr->StreamCue(3, false, true);
  ASSERT_TRUE(mMgr->IsMusicPlaying());
  EXPECT_EQ(mMgr->Streams()->Name(), "Sounds/3.ogg");
  mMgr->StreamCue(10, false, false);  // music plays and no force: nothing
  EXPECT_EQ(mMgr->Streams()->Name(), "Sounds/3.ogg");
  mMgr->StreamCue(10, true, false);
  EXPECT_EQ(mMgr->Streams()->Name(), "Sounds/10.ogg");
  mMgr->StreamCue(0, false, false);
  EXPECT_FALSE(mMgr->IsMusicPlaying());
  EXPECT_FALSE(mMgr->Streams()->Repeat());
  // With the music switched off a start is a stop.
  GetSoundSettings().soundFlags = SOUND_EFFECTS_ON | SOUND_VOICES_ON;
  mMgr->StreamCue(3, true, false);
  EXPECT_FALSE(mMgr->IsMusicPlaying());
}

TEST_F(SoundMgrTest, ShutdownClearsTheInstance) {
  Start();
  mMgr->Shutdown();
  EXPECT_EQ(CSoundMgr::Get(), nullptr);
  EXPECT_EQ(mMgr->PlayCue(3, 0, false), -1);
  EXPECT_FALSE(mMgr->IsMusicPlaying());
  for (auto& b : mFake->buffers) EXPECT_FALSE(b->alive);
}

TEST_F(SoundMgrTest, LeavingAPausedLevelStopsEveryCueAndOtherChangesDoNot) {
  Start();
  GameClock::Reset();  // paused, level 1
  mMgr->PlayCue(3, 0, false);
  mMgr->PlayCue(100, 0, false);
  GameClock::SetSpeedLevel(1);  // no change
  EXPECT_TRUE(Playing(3));
  GameClock::SetSpeedLevel(3);
  EXPECT_FALSE(Playing(3));
  EXPECT_FALSE(Playing(100));
  mMgr->PlayCue(3, 0, false);
  GameClock::SetSpeedLevel(4);
  GameClock::SetSpeedLevel(2);
  EXPECT_TRUE(Playing(3));
  GameClock::SetSpeedLevel(0);
  GameClock::Unpause();  // from 0: stops them too
  EXPECT_FALSE(Playing(3));
  GameClock::Reset();
}

TEST_F(SoundMgrTest, TheInterfacesSoundRequestsPlayOncePerFrameStep) {
  for (int cue : {6, 7}) WriteCue(cue);
  Start();
  GameClock::Reset();
  GameClock::SetSpeedLevel(2);
  UIRoot::UpdateMouseEvent();  // takes the present level
  mMgr->StopAllCues(0);

  // A click's "Click" stands over the speed's "SpeedUp" in the same frame.
  RequestUISound(3);
  GameClock::SetSpeedLevel(3);
  UIRoot::UpdateMouseEvent();
  EXPECT_TRUE(Playing(3));
  EXPECT_FALSE(Playing(7));
  UIRoot::UpdateMouseEvent();  // the level stayed: nothing more
  EXPECT_FALSE(Playing(7));
  EXPECT_FALSE(Playing(6));
  GameClock::SetSpeedLevel(4);
  UIRoot::UpdateMouseEvent();
  EXPECT_TRUE(Playing(7));
  EXPECT_FALSE(Playing(6));
  GameClock::SetSpeedLevel(2);
  UIRoot::UpdateMouseEvent();
  EXPECT_TRUE(Playing(6));
  GameClock::Reset();
}
