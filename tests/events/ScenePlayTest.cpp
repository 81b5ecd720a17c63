// The story's cutscene actions through the cutscene links: a scene row
// starts its cutscene and sets its flags, ending a live battle first when it
// interrupts; the final battle's check and the ending choice start theirs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/scheduler/EventLinks.h"
#include "events/story/CampaignCallbacks.h"
#include "events/story/ScriptActions.h"
#include "strategy/links/CutsceneLinks.h"

namespace {

std::vector<std::string> gCalls;
bool gBattle = false;

class ScenePlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    gBattle = false;
    mOldCutscenes = GetCutsceneLinks();
    mOldEvents = GetEventLinks();
    CutsceneLinks cutscenes;
    cutscenes.start = [](int id) { gCalls.push_back("start " + std::to_string(id)); };
    cutscenes.setFlags = [](int flags) { gCalls.push_back("flags " + std::to_string(flags)); };
    SetCutsceneLinks(cutscenes);
    EventLinks events = mOldEvents;
    events.battleActive = [] { return gBattle; };
    events.setBattleState = [](int state) {
      gCalls.push_back("battle " + std::to_string(state));
      gBattle = false;
    };
    events.battleResult = [] { return 0; };
    events.setBattleResult = [](int) {};
    SetEventLinks(events);
  }
  void TearDown() override {
    SetCutsceneLinks(mOldCutscenes);
    SetEventLinks(mOldEvents);
  }
  CutsceneLinks mOldCutscenes;
  EventLinks mOldEvents;
};

TEST_F(ScenePlayTest, ASceneRowStartsItsCutsceneThenSetsItsFlags) {
  PlayScene(7, 2, false).Invoke("INIT ENC:3");
  EXPECT_EQ(gCalls, (std::vector<std::string>{"start 7", "flags 2"}));
  // Without the interrupt a live battle runs on under the scene.
  gCalls.clear();
  gBattle = true;
  PlayScene(17, 1, false).Invoke("MISSION COMPLETE:O30");
  EXPECT_EQ(gCalls, (std::vector<std::string>{"start 17", "flags 1"}));
}

TEST_F(ScenePlayTest, AnInterruptingSceneEndsTheLiveBattleFirst) {
  gBattle = true;
  PlayScene(14, 1, true).Invoke("BATTLE WON:M10");
  EXPECT_EQ(gCalls, (std::vector<std::string>{"battle -1", "start 14", "flags 1"}));
  // No battle: nothing to end.
  gCalls.clear();
  PlayScene(13, 1, true).Invoke("BATTLE WON:V10");
  EXPECT_EQ(gCalls, (std::vector<std::string>{"start 13", "flags 1"}));
}

TEST_F(ScenePlayTest, TheFinalBattlesCheckAndTheEndingStartTheirScenes) {
  CheckFinalBattle("BATTLE COMPLETE:X3");
  PlayEnding("CUTSCENE FINISHED:OUTRO");  // no faction's last mission done: "E1"
  EXPECT_EQ(gCalls, (std::vector<std::string>{"start 22", "start 18"}));
}

}  // namespace
