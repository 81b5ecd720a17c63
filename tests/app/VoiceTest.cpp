/*
 * Tests how a speaker becomes a voice clip, without listening to sound except in one test.
 * VoiceBank picks a voice from job, sex and a pick number and steps that voice's clip counter
 * mNext; CombatVoice decides beforehand whether a bark may happen at all, by side, crew, arming
 * and cooldown. The tests therefore read mNext to see whether a bark got through, and mArmed and
 * Cooldown() to see what it cost. Each test starts with a new sound manager, so every counter
 * starts at 0.
 */
#include "SoundFixture.h"

namespace {

// Keeps the bank's own order, so comparing the result checks the sorting as well as the contents.
std::vector<int> VoiceNumbers(const VoiceBank& bank, int job, int sex) {
  std::vector<int> numbers;
  for (const VoiceSet& s : bank.Voices(job, sex)) numbers.push_back(s.mVoiceNumber);
  return numbers;
}

class VoiceTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    mMgr = std::make_unique<CSoundMgr>();
  }
  VoiceBank& Bank() { return *mMgr->Voices(); }
  // The F_Soldier_0 voice: female soldiers with an even pick.
  const VoiceSet& Her() { return Bank().Voices(0, 1)[0]; }
  // Stat id 5 gives the pick 5 >> 1 = 2, which is even and so selects the first of the two female
  // soldier voices, the one Her() looks at.
  BarkSpeaker She() {
    BarkSpeaker s;
    s.hasCrew = true;
    s.statId = 5;
    s.job = 0;
    s.sex = 1;
    return s;
  }
};

}  // namespace

TEST_F(VoiceTest, VoicesSortedByJobSexAndNumber) {
  EXPECT_EQ(VoiceNumbers(Bank(), 0, 0), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(VoiceNumbers(Bank(), 0, 1), (std::vector<int>{0, 1}));
  EXPECT_EQ(VoiceNumbers(Bank(), 1, 0), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(VoiceNumbers(Bank(), 1, 1), (std::vector<int>{0}));
  for (int job : {2, 3, 4}) {
    EXPECT_EQ(VoiceNumbers(Bank(), job, 0), (std::vector<int>{1, 2})) << job;
    EXPECT_EQ(VoiceNumbers(Bank(), job, 1), (std::vector<int>{0})) << job;
  }
  EXPECT_EQ(Her().mClips[BARK_MOVEORDER], (std::vector<int>{153, 154, 155}));
  EXPECT_EQ(Bank().Voices(2, 1)[0].mClips[BARK_EXERT].size(), 12u);
}

// The pick wraps around the number of voices: 2 mod 2 is voice 0, 3 mod 2 is voice 1. The counter
// steps before the clip is chosen, so three clips play as 1, 2, 0, and each voice keeps its own
// counter.
TEST_F(VoiceTest, PickChoosesTheVoiceAndClipsPlayInTurn) {
  auto name = [&](int cue) { return mMgr->CueName(cue); };
  EXPECT_EQ(name(Bank().Play(5 >> 1, 0, 1, BARK_MOVEORDER)), "F_Soldier_0_MOVEORDER_1");
  EXPECT_EQ(name(Bank().Play(2, 0, 1, BARK_MOVEORDER)), "F_Soldier_0_MOVEORDER_2");
  EXPECT_EQ(name(Bank().Play(2, 0, 1, BARK_MOVEORDER)), "F_Soldier_0_MOVEORDER_0");
  EXPECT_EQ(name(Bank().Play(7 >> 1, 0, 1, BARK_MOVEORDER)), "F_Soldier_1_MOVEORDER_1");
  // A kind with one clip always plays clip 0; a kind with none plays nothing.
  EXPECT_EQ(name(Bank().Play(0, 2, 1, BARK_UNITSELECT)), "F_Engineer_0_UNITSELECT_0");
  EXPECT_EQ(name(Bank().Play(0, 2, 1, BARK_UNITSELECT)), "F_Engineer_0_UNITSELECT_0");
  EXPECT_EQ(Bank().Play(0, 2, 1, BARK_ENGAGING), -1);
  // Three male soldier voices: 4 mod 3 = 1 is a place in the list 2, 3, 4, hence voice number 3.
  EXPECT_EQ(name(Bank().Play(4, 0, 0, BARK_DEATH)), "M_Soldier_3_DEATH_1");
}

TEST_F(VoiceTest, BarkPlaysTheClipThroughItsCue) {
  WriteCue(154);  // F_Soldier_0_MOVEORDER_1
  // Made anew after the cue file is written, with its counters back at 0, so the first move order
  // is clip 1, cue 154.
  mMgr = std::make_unique<CSoundMgr>();
  CombatVoice voice;
  voice.Bark(She(), BARK_MOVEORDER);
  ASSERT_EQ(CueBuffers(154).size(), 1u);
  EXPECT_TRUE(CueBuffers(154)[0]->playing);
}

TEST_F(VoiceTest, OneShotKindsDisarmAndOthersStayArmed) {
  CombatVoice voice;
  voice.Bark(She(), BARK_DEATH);
  EXPECT_EQ(Her().mNext[BARK_DEATH], 1);
  EXPECT_FALSE(voice.mArmed[BARK_DEATH]);
  mMgr->Update(1.0f);
  voice.Bark(She(), BARK_DEATH);
  EXPECT_EQ(Her().mNext[BARK_DEATH], 1);
  voice.Bark(She(), BARK_UNITSELECT);
  EXPECT_TRUE(voice.mArmed[BARK_UNITSELECT]);
  // Reset arms the kinds and clears the cooldown but leaves the bank's counters alone, so the next
  // death bark goes on to clip 2.
  voice.Reset();
  EXPECT_TRUE(voice.mArmed[BARK_DEATH]);
  EXPECT_FLOAT_EQ(voice.Cooldown(), 0.0f);
  voice.Bark(She(), BARK_DEATH);
  EXPECT_EQ(Her().mNext[BARK_DEATH], 2);
}

TEST_F(VoiceTest, CooldownGatesThreeKindsAndCountsDownWithFrames) {
  CombatVoice voice;
  voice.Bark(She(), BARK_MOVEORDER);
  EXPECT_FLOAT_EQ(voice.Cooldown(), 0.25f);
  EXPECT_EQ(Her().mNext[BARK_MOVEORDER], 1);
  voice.Bark(She(), BARK_EXERT);
  voice.Bark(She(), BARK_MOVEORDER);
  voice.Bark(She(), BARK_UNITSELECT);
  EXPECT_EQ(Her().mNext[BARK_EXERT], 0);
  EXPECT_EQ(Her().mNext[BARK_MOVEORDER], 1);
  EXPECT_EQ(Her().mNext[BARK_UNITSELECT], 0);
  EXPECT_TRUE(voice.mArmed[BARK_EXERT]);  // a gated bark that did not play stays armed
  // DEATH, ENGAGING and NEEDHELP pass the cooldown, each setting its own.
  voice.Bark(She(), BARK_DEATH);
  voice.Bark(She(), BARK_ENGAGING);
  voice.Bark(She(), BARK_NEEDHELP);
  EXPECT_EQ(Her().mNext[BARK_DEATH], 1);
  EXPECT_EQ(Her().mNext[BARK_ENGAGING], 0);  // one clip: stays on clip 0
  EXPECT_EQ(Her().mNext[BARK_NEEDHELP], 1);
  // The latest bark's cooldown replaces the one before, even when shorter: 0.1 now stands where
  // the move order had set 0.25.
  EXPECT_FLOAT_EQ(voice.Cooldown(), 0.1f);
  mMgr->Update(0.05f);
  voice.Bark(She(), BARK_UNITSELECT);
  EXPECT_EQ(Her().mNext[BARK_UNITSELECT], 0);
  // 0.05 + 0.06 = 0.11 s is past the 0.1 s cooldown, so the same bark that was held back above now
  // plays.
  mMgr->Update(0.06f);
  voice.Bark(She(), BARK_UNITSELECT);
  EXPECT_EQ(Her().mNext[BARK_UNITSELECT], 1);
}

// A refused speaker must cost nothing: no clip step, no disarming, no cooldown. Otherwise an
// enemy's death would silence the player's own crew.
TEST_F(VoiceTest, OnlyThePlayersCrewBarks) {
  CombatVoice voice;
  BarkSpeaker enemy = She();
  enemy.side = 1;
  voice.Bark(enemy, BARK_DEATH);
  BarkSpeaker drone = She();
  drone.hasCrew = false;
  voice.Bark(drone, BARK_DEATH);
  EXPECT_EQ(Her().mNext[BARK_DEATH], 0);
  EXPECT_TRUE(voice.mArmed[BARK_DEATH]);
  EXPECT_FLOAT_EQ(voice.Cooldown(), 0.0f);
}

TEST_F(VoiceTest, BarkWithTheVoicesOffStillSpendsTheKind) {
  GetSoundSettings().soundFlags = SOUND_EFFECTS_ON | SOUND_MUSIC_ON;
  CombatVoice voice;
  voice.Bark(She(), BARK_EXERT);
  EXPECT_FALSE(voice.mArmed[BARK_EXERT]);
  EXPECT_FLOAT_EQ(voice.Cooldown(), 0.2f);
}
