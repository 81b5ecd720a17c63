// The cutscene table and its one current cutscene in a Game with the
// campaign wiring: starting, advancing, the end of a cutscene (its End, then
// its trigger, which may start the next), freezing, skipping and the
// auto-play skip timer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "app/game/Game.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/EasyScript.h"
#include "cutscenes/PlayScript.h"
#include "events/TriggerRegistry.h"
#include "strategy/base/Player.h"

namespace {

// What each "CUTSCENE FINISHED:" trigger saw: its name and the cutscene
// current when it fired.
struct Fired {
  std::string name;
  int current;
};
std::vector<Fired> gFired;

class Recorder : public ScriptFunctor {
 public:
  void Invoke(const std::string& trigger) override {
    const PlayScript* now = GetCurrentCutscene();
    gFired.push_back({trigger, now ? now->mId : -1});
  }
};

class CutsceneControlTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    mGame = std::make_unique<Game>();
    gFired.clear();
    for (int id = 0; id < kCutsceneCount; ++id)
      RegisterTrigger(std::string("CUTSCENE FINISHED:") + CutsceneName(id), new Recorder);
  }
  void TearDown() override {
    StartCutscene(-1);
    mGame.reset();
    AppTest::TearDown();
  }
  static int CurrentId() { return GetCurrentCutscene() ? GetCurrentCutscene()->mId : -1; }

  std::unique_ptr<Game> mGame;
};

TEST_F(CutsceneControlTest, TheTableHoldsTwentyFiveScenesUnderTheirNames) {
  for (int id = 0; id < 25; ++id) {
    ASSERT_NE(CutsceneAt(id), nullptr) << id;
    EXPECT_EQ(CutsceneAt(id)->mId, id);
  }
  EXPECT_EQ(CutsceneAt(25), nullptr);
  // The two launch entries are separate objects of one kind.
  EXPECT_NE(CutsceneAt(7), CutsceneAt(8));
  const struct {
    int id;
    const char* name;
  } names[] = {{0, "INTRO_1"},  {7, "ORMHOLD_LAUNCH_MISSION"}, {8, "ORMHOLD_LAUNCH_OUTRO"}, {13, "FINAL_VOLGAR"},
               {17, "OUTRO"},   {22, "Z2"},                    {24, "END_BEST"},            {25, "UNINITIALISED"}};
  for (const auto& row : names) EXPECT_STREQ(CutsceneName(row.id), row.name);
  EXPECT_STREQ(CutsceneName(26), "");
  EXPECT_NE(dynamic_cast<EasyScript*>(CutsceneAt(18)), nullptr);
}

TEST_F(CutsceneControlTest, AnIdOutsideTheTableMakesNoneCurrentButSetsTheFlags) {
  for (int id : {25, -1, 26}) {
    StartCutscene(kCutEnd);
    SetCutsceneFlags(7);
    StartCutscene(id);
    EXPECT_EQ(GetCurrentCutscene(), nullptr) << id;
    EXPECT_EQ(GetCutsceneFlags(), 1) << id;
    EXPECT_FALSE(IsCutscenePlaying());
  }
  AdvanceCutscene(1, 1);  // nothing to advance
  EXPECT_TRUE(gFired.empty());
}

TEST_F(CutsceneControlTest, TheClockStepsBySpeedTimesTheGameStepAndTheProgressFollows) {
  StartCutscene(kCutEnd);  // 64 s at speed 1
  PlayScript& end = *GetCurrentCutscene();
  EXPECT_EQ(end.mDuration, 64.0f);
  AdvanceCutscene(16.0f, 0.1f);
  EXPECT_FLOAT_EQ(end.mTime, 16.0f);
  EXPECT_FLOAT_EQ(end.mProgress, 0.25f);
  StartCutscene(kCutIntroAttack);  // 24 s at speed 2
  PlayScript& attack = *GetCurrentCutscene();
  AdvanceCutscene(3.0f, 0.1f);
  EXPECT_FLOAT_EQ(attack.mStep, 6.0f);
  EXPECT_FLOAT_EQ(attack.mProgress, 0.25f);
  // Replaced by another start: no End, no trigger.
  EXPECT_TRUE(gFired.empty());
}

// The launch outro's end launches the base and starts the arrival; its own
// trigger fires after that start, so the arrival is current when it does.
TEST_F(CutsceneControlTest, AnEndThatStartsTheNextLeavesItCurrentAndFiresAfter) {
  ASSERT_FALSE(CPlayer::Get().IsFlag(12));
  StartCutscene(kCutLaunchOutro);
  EXPECT_EQ(GetCurrentCutscene()->mDuration, 24.0f);
  AdvanceCutscene(24.5f, 0.1f);  // speed 1: past its 24 seconds
  EXPECT_EQ(CurrentId(), kCutLaunchOutro);
  EXPECT_TRUE(gFired.empty());
  AdvanceCutscene(0.5f, 0.1f);
  ASSERT_EQ(gFired.size(), 1u);
  EXPECT_EQ(gFired[0].name, "CUTSCENE FINISHED:ORMHOLD_LAUNCH_OUTRO");
  EXPECT_EQ(gFired[0].current, kCutOrmholdArrive);
  EXPECT_EQ(CurrentId(), kCutOrmholdArrive);
  // The launch hand-off: the base-building tabs' flag and the launched flag.
  EXPECT_TRUE(CPlayer::Get().IsFlag(12));
  EXPECT_TRUE(CPlayer::Get().IsFlag(5));
  // The arrival took the rest of that frame's step: 12 s at speed 1.
  const PlayScript& arrive = *GetCurrentCutscene();
  EXPECT_EQ(arrive.mDuration, 12.0f);
  EXPECT_FLOAT_EQ(arrive.mTime, 0.5f);
  for (int i = 0; i < 12; ++i) AdvanceCutscene(1.0f, 0.1f);
  AdvanceCutscene(0.1f, 0.1f);
  ASSERT_EQ(gFired.size(), 2u);
  EXPECT_EQ(gFired[1].name, "CUTSCENE FINISHED:ORMHOLD_ARRIVE");
  EXPECT_EQ(gFired[1].current, -1);
}

TEST_F(CutsceneControlTest, AFrozenSceneStaysCurrentWithItsClockStillAndCannotBeSkipped) {
  StartCutscene(kCutMechanistOrmhold);  // the siege dressing freezes itself
  EXPECT_EQ(GetCutsceneFlags(), 2);
  for (int i = 0; i < 50; ++i) AdvanceCutscene(1.0f, 0.1f);
  EXPECT_EQ(CurrentId(), kCutMechanistOrmhold);
  EXPECT_EQ(GetCurrentCutscene()->mTime, 0.0f);
  EXPECT_FALSE(IsCutscenePlaying());
  EXPECT_FALSE(IsCutsceneBlocking());
  EXPECT_FALSE(CanSkipCutscene());
  SkipCutscene();
  EXPECT_EQ(CurrentId(), kCutMechanistOrmhold);
  EXPECT_TRUE(gFired.empty());
  // Flags 0 run in the background: the clock moves, nothing is held.
  SetCutsceneFlags(0);
  AdvanceCutscene(1.0f, 0.1f);
  EXPECT_FLOAT_EQ(GetCurrentCutscene()->mTime, 2.0f);
  EXPECT_FALSE(IsCutscenePlaying());
}

// The skip runs the scene to its end in 0.1-second game steps; the wiring's
// next scene (the first landing) is skipped on until it freezes at 6 s as
// the background of the first mission (flags 2), which stops the skip. With
// no story loaded its "O1" entry is not locked, so it never goes to the
// background at 3 s.
TEST_F(CutsceneControlTest, TheSkipEndsTheSceneAndStopsAtANextOneThatCannotBeSkipped) {
  StartCutscene(kCutIntroAttack);
  ASSERT_TRUE(CanSkipCutscene());
  SkipCutscene();
  ASSERT_EQ(gFired.size(), 1u);
  EXPECT_EQ(gFired[0].name, "CUTSCENE FINISHED:INTRO_ATTACK");
  EXPECT_EQ(CurrentId(), kCutO1Intro);
  EXPECT_EQ(GetCutsceneFlags(), 2);
  EXPECT_FLOAT_EQ(GetCurrentCutscene()->mTime, 6.0f);
  EXPECT_FALSE(CanSkipCutscene());
}

// A script that never ends within the skip's thousand steps stays current.
TEST_F(CutsceneControlTest, TheSkipTakesAtMostAThousandSteps) {
  auto* outro = static_cast<EasyScript*>(CutsceneAt(kCutOutro));
  outro->LoadText("Wait: 5000\n");
  StartCutscene(kCutOutro);
  SkipCutscene();
  EXPECT_EQ(CurrentId(), kCutOutro);
  EXPECT_NEAR(GetCurrentCutscene()->mTime, 1000 * 0.1f * 2.0f, 0.05f);
  EXPECT_TRUE(gFired.empty());
}

TEST_F(CutsceneControlTest, TheSkipTimerStepsAtHalfASecondAndEndsScripts) {
  StartCutscene(kCutEnd);
  SetCutsceneSkipTimer(10.0f);
  EXPECT_TRUE(IsCutsceneSkipTimerRunning());
  CutsceneSkipTick(0.1f);  // the skip: 64 s in half-second steps
  EXPECT_EQ(CurrentId(), -1);
  ASSERT_EQ(gFired.size(), 1u);
  EXPECT_EQ(gFired[0].name, "CUTSCENE FINISHED:END");
  // A script scene ends at its next update whatever its position.
  auto* e1 = static_cast<EasyScript*>(CutsceneAt(kCutE1));
  e1->LoadText("Wait: 100\nSparks:\nStill here.\n");
  StartCutscene(kCutE1);
  AdvanceCutscene(0.1f, 0.1f);  // done: it finishes at the next advance
  EXPECT_EQ(CurrentId(), kCutE1);
  AdvanceCutscene(0.1f, 0.1f);
  EXPECT_EQ(gFired.back().name, "CUTSCENE FINISHED:E1");
  EXPECT_EQ(CurrentId(), kCutEnd);  // the campaign wiring's closing scene
  ClearCutsceneSkipTimer();
  EXPECT_FALSE(IsCutsceneSkipTimerRunning());
}

}  // namespace
