// The progress statistics and log on the program's own road: a new campaign
// through Main on the shipped data, the game's own completion routines of
// research, production, modules, cryo and revival, a finished encounter,
// the developer's dump command and a save and load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/shell/Main.h"
#include "devtools/progress/ProgressLog.h"
#include "devtools/progress/ProgressStats.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/scheduler/EventScheduler.h"
#include "hud/MainRoadFixture.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/Identity.h"
#include "strategy/crew/PerkList.h"
#include "support/TestFiles.h"

namespace {

class ProgressRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    TutorialMgr::SetEnabled(false);  // free play; the road fixture puts the switch back
  }
  // The first tech item the test may take for the role, past the ones taken.
  static TechItem* FindItem(bool (*fits)(const TechItem&), const std::vector<const TechItem*>& taken) {
    for (TechItem* item : GetTechList()) {
      bool used = false;
      for (const TechItem* t : taken) used = used || t == item;
      if (item && !used && fits(*item)) return item;
    }
    return nullptr;
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find('\n', at);
      lines.push_back(text.substr(at, end - at));
      at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
  }
};

bool Researchable(const TechItem& item) { return !item.mResearched && !item.IsModule() && item.GetResearchCost() > 0; }
bool Buildable(const TechItem& item) { return item.mResearched && !item.IsModule() && item.mType != TT_RESOURCE; }

TEST_F(ProgressRoadTest, ACampaignsActionsAreCountedPerTurnAndReported) {
  StartGameFromMenus();
  ASSERT_FALSE(HasFatalFailure());
  CPlayer& player = CPlayer::Get();

  // A new player state: turn 0 alone, nothing counted, nothing finished.
  ASSERT_EQ(ProgressLog::Get().TurnCount(), 1);
  EXPECT_TRUE(ProgressLog::Get().Turns()[0].mCounters.empty());
  EXPECT_EQ(ProgressStats::EncounterCount(), 0);

  // Research completed, an item produced, the power module completed and
  // upgraded, a sleeper woken and a dead member revived, all in turn 0.
  TechItem* researched = FindItem(&Researchable, {});
  ASSERT_NE(researched, nullptr);
  researched->AddResearch(static_cast<float>(researched->GetResearchCost()) * 2.0f);
  ASSERT_TRUE(researched->mResearched);
  TechItem* built = FindItem(&Buildable, {researched});
  ASSERT_NE(built, nullptr);
  const int builtBefore = built->mBuiltCount;
  built->Complete();
  RModule* power = player.ModuleById(39);
  ASSERT_NE(power, nullptr);
  TechItem* powerItem = power->Tech();
  ASSERT_NE(powerItem, nullptr);
  ASSERT_EQ(powerItem->mName, "Power");
  const int powerBuilt = powerItem->mBuiltCount;
  const int powerUpgrades = powerItem->mModificationCount;
  power->OnComplete();
  const int level = power->mLevel;
  ASSERT_LT(level, 3);
  power->mStepProgress = 0.0f;
  power->AdvanceUpgrade(1.0e9f);
  ASSERT_EQ(power->mLevel, level + 1);

  int sleeper = -1, corpse = -1;
  for (int i = 0; i < player.CrewCount(); ++i) {
    if (player.Unit(i)->mState != CS_CRYO) continue;
    if (sleeper < 0) sleeper = i;
    else if (corpse < 0) corpse = i;
  }
  ASSERT_GE(corpse, 0) << "a new crew sleeps in cryo";
  player.Unit(sleeper)->mTargetState = CS_AWAKE;
  player.Unit(corpse)->mState = CS_DEAD;
  player.Unit(corpse)->mTargetState = CS_AWAKE;
  player.mCryo.Advance(sleeper, 100.0f);
  player.mCryo.Advance(corpse, 100.0f);
  ASSERT_EQ(player.Unit(sleeper)->mState, CS_AWAKE);
  ASSERT_EQ(player.Unit(corpse)->mState, CS_AWAKE);
  researched->AddResearch(1.0f);  // a completed project completes again

  // The first mission's encounter finished as the scheduler finishes it:
  // turn 1 begins and the next research counts there.
  const int32_t e = StoryDB::Get()->FindEntry("O1")->GetEncounter();
  ASSERT_GE(e, 0);
  EventScheduler::Get().FinishEncounter(e);
  EXPECT_EQ(ProgressStats::EncounterCount(), 1);
  ASSERT_EQ(ProgressLog::Get().TurnCount(), 2);
  TechItem* later = FindItem(&Researchable, {researched, built});
  ASSERT_NE(later, nullptr);
  later->AddResearch(static_cast<float>(later->GetResearchCost()) * 2.0f);

  // The crew's slots as the statistics count them: an item in two slots of
  // one member and one of another, a perk in a perk slot, an innate trait
  // on two members; nothing else.
  const CrewManager* crew = CrewManager::Get();
  ASSERT_NE(crew, nullptr);
  ASSERT_GT(crew->TraitCount(), 0);
  ASSERT_GT(crew->PerkCount(), crew->TraitCount());
  const int trait = crew->TraitCount() - 1;
  const int perk = crew->TraitCount();
  for (int i = 0; i < player.CrewCount(); ++i) {
    CUnit* unit = player.Unit(i);
    for (CrewSlot& slot : unit->mSlots) slot.mContent = -1;
    if (unit->mIdentity) unit->mIdentity->mTrait = i < 2 ? trait : -1;
  }
  ASSERT_NE(player.Unit(1)->mIdentity, player.Unit(0)->mIdentity);
  player.Unit(0)->mSlots[3].mContent = built->mIndex;
  player.Unit(0)->mSlots[4].mContent = built->mIndex;
  player.Unit(1)->mSlots[3].mContent = built->mIndex;
  player.Unit(0)->mSlots[kFirstPerkSlot].mContent = ItemRef::Encode(IK_PERK, perk);

  PostUIEvent(UIEvent{DUMP_PROGRESS, 0}, 1);

  EXPECT_EQ(testsupport::ReadFile("Out/ProgressScriptEnc.csv"),
            "Enc,PAction,Type,Count,Sub\n"
            "0,RES," + researched->mName + ",2,\n"
            "0,BUILD," + built->mName + ",1,\n"
            "0,BUILD,Power,1,\n"
            "0,MODU,Power,1," + std::to_string(level + 1) + "\n"
            "0,CRYO,,1,\n"
            "0,RESUS,,1,\n"
            "1,RES," + later->mName + ",1,\n");
  const std::vector<std::string> turns = Lines(testsupport::ReadFile("Out/ProgressScriptTurn.csv"));
  ASSERT_EQ(turns.size(), 3u);
  EXPECT_EQ(turns[0], "Enc,Month,TimeStamp,Insight");
  EXPECT_EQ(turns[1].substr(0, 4), "0,0,");
  EXPECT_EQ(turns[2].substr(0, 2), "1,");

  const std::vector<std::string> stats = Lines(testsupport::ReadFile("Out/GameProgress.csv"));
  ASSERT_EQ(stats.size(), 1 + GetTechList().size() + static_cast<size_t>(crew->PerkCount()));
  EXPECT_EQ(stats[0], "ID,Type,Item,Count,Upgrades,Equipped");
  EXPECT_EQ(stats[1 + built->mIndex], std::to_string(built->mIndex) + ",R," + built->mName + "," +
                                          std::to_string(builtBefore + 1) + "," +
                                          std::to_string(built->mModificationCount) + ",3");
  EXPECT_EQ(stats[1 + powerItem->mIndex], std::to_string(powerItem->mIndex) + ",R,Power," +
                                              std::to_string(powerBuilt + 1) + "," +
                                              std::to_string(powerUpgrades + 1) + ",0");
  const size_t perksAt = 1 + GetTechList().size();
  EXPECT_EQ(stats[perksAt + trait], std::to_string(trait) + ",T," + crew->PerkAt(trait)->mName + ",0,0,2");
  EXPECT_EQ(stats[perksAt + perk], std::to_string(perk) + ",P," + crew->PerkAt(perk)->mName + ",0,0,1");
  EXPECT_EQ(stats[perksAt].substr(0, 4), "0,T,");

  // Saved and loaded by the game: every turn comes back as it was.
  const std::vector<ProgressTurn> before = ProgressLog::Get().Turns();
  ASSERT_TRUE(Game::Get()->SaveSlot(3, "Progress"));
  later->AddResearch(1.0f);
  ASSERT_NE(ProgressLog::Get().Turns(), before);
  ASSERT_TRUE(Game::Get()->LoadSlot(3));
  EXPECT_EQ(ProgressLog::Get().Turns(), before);
  EXPECT_EQ(ProgressStats::EncounterCount(), 1);

  // A new game sets the log up anew.
  Game::Get()->NewGame(0, 2);
  ASSERT_EQ(ProgressLog::Get().TurnCount(), 1);
  EXPECT_TRUE(ProgressLog::Get().Turns()[0].mCounters.empty());
  EXPECT_EQ(ProgressStats::EncounterCount(), 0);
}

}  // namespace
