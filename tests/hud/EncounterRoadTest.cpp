// From a site to a battle and back, through the program's own Main on the
// packed data: a new campaign, the battle of the first mission's encounter
// started through the battle request on its site's generated map with both
// sides placed, a retreat that the story's script still counts as the
// mission complete; a regular site's retreat with its loss, card and
// report; saved and loaded while the battle runs and after it.

#include <gtest/gtest.h>

#include <string>

#include "MainRoadFixture.h"
#include "app/commands/UIEvents.h"
#include "events/EventCodes.h"
#include "battle/BattleStats.h"
#include "battle/FirstAid.h"
#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "gui/text/Tag.h"
#include "research/TechItem.h"
#include "strategy/base/RModule.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "battle/encounters/EncTable.h"
#include "events/scheduler/EventLinks.h"
#include "events/scheduler/EventScheduler.h"
#include "hud/HUD.h"
#include "events/screen/REvents.h"
#include "events/messages/EventMessage.h"
#include "hud/MessagePage.h"
#include "hud/SaveSlots.h"
#include "hud/TooltipText.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/rules/RuleLinks.h"
#include "worldmap/Sites.h"

namespace {

class EncounterRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterScratchRunFolder();
    mMain = std::make_unique<Main>();
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
    LoadingFrame();
    ASSERT_FALSE(Game::Get()->mStopped);
  }
  // The scheduler's hold at the battle's start, released as a click would.
  static void Release() { EventScheduler::Get().mCountdown = 0.0f; }
  // Frames until the countdown the end rules set has run out.
  void PlayOut(int frames) {
    for (int i = 0; i < frames && RunningBattle() && RunningBattle()->mState >= 0; ++i) Play(1);
  }
};

TEST_F(EncounterRoadTest, TheFirstMissionsBattleStartsOnItsMapAndARetreatStillCompletesTheMission) {
  EncTable& table = EncTable::Get();
  ASSERT_EQ(table.Size(), 212);
  EncImp* encounter = table.ForStory("O1");
  ASSERT_NE(encounter, nullptr);  // the first mission's code names the first creature force
  EXPECT_EQ(encounter->mFaction, 1);
  EXPECT_EQ(encounter->mFlags & 1u, 1u);  // the first mission's encounter is a special one
  EXPECT_EQ(table.At(202)->mFlags & 1u, 0u);
  EXPECT_EQ(table.At(203)->mFlags & 1u, 1u);
  EXPECT_FALSE(encounter->mUnits.empty());
  ManTheSquad();
  // The campaign's progress flag 12 opens retreats (and ends the assist of
  // the first battles).
  CPlayer::Get().SetFlag(12);
  const float day = GameCalendar::Get().mDay;

  // Started by the mission's code here (the road through the lander is the
  // story road test's).
  ASSERT_TRUE(RBattle::PrepareStoryBattle("O1"));
  RArena& arena = *RArena::Get();
  ASSERT_NE(RunningBattle(), nullptr);
  EXPECT_EQ(RunningBattle()->mState, 0);
  ASSERT_NE(arena.Map(), nullptr);
  EXPECT_EQ(arena.Map()->mWidth, 128);
  EXPECT_EQ(arena.mEncounterIndex, encounter->mEncID);
  EXPECT_GT(arena.mField.List(2).size(), 0u);
  EXPECT_EQ(arena.mField.List(1).size(), 6u);  // two crew members, each leading a group of three
  EXPECT_FLOAT_EQ(EventScheduler::Get().mCountdown, -1.0f);

  // Held: nothing moves until the player is ready.
  Play(5);
  EXPECT_EQ(RunningBattle()->mState, 0);
  Release();
  Play(2);
  EXPECT_EQ(RunningBattle()->mState, 2);
  EXPECT_EQ(GameCalendar::Get().mDay, day);  // campaign time stands during the battle

  // The retreat through the battlefield's special action.
  RBattlefield& field = arena.mField;
  ASSERT_EQ(*field.GetActionSlot(ACT_EVAC), 1);
  EXPECT_EQ(RunningBattle()->mAssist, 0);
  field.UseCommand(15);
  ASSERT_EQ(RunningBattle()->mResult, BR_RETREAT);
  EXPECT_EQ(RunningBattle()->mState, 3);
  EXPECT_EQ(RBattle::GradeText(), "Tactical Retreat");
  PlayOut(10);
  // The story's script makes the first mission's battle complete whatever
  // its end ("BATTLE COMPLETE:O1"): finished without a loss, the medical
  // part in the report, and the mission's own result card.
  EXPECT_EQ(RunningBattle()->mResult, BR_COMPLETE);
  EXPECT_FLOAT_EQ(encounter->mLosses, 0.0f);
  EXPECT_TRUE(encounter->Done());
  const std::string report = BattleReportText();
  EXPECT_NE(report.find("MEDICAL STATUS:"), std::string::npos);
  EXPECT_NE(report.find("THREAT ANALYSIS:"), std::string::npos);
  EXPECT_NE(report.find("TERRAN PERFORMANCE:"), std::string::npos);
  // The result card on the message page; its one choice ends the battle,
  // and the campaign goes on.
  PlayOut(10);
  ASSERT_EQ(HUD::Get()->CurrentScreenIndex(), HUD::kMessage);
  ASSERT_NE(REvents::Get()->Current(), nullptr);
  EXPECT_EQ(REvents::Get()->Current()->Title(), "Battle Won");
  EXPECT_EQ(RunningBattle()->mState, 4);
  ChooseEventOption(0);
  Play(2);
  // The won site is scavenged; leaving it ends the battle.
  LeaveTheSite();
  EXPECT_EQ(RunningBattle(), nullptr);
  EXPECT_EQ(arena.Map(), nullptr);
  GameClock::SetSpeedLevel(3);
  Play(20);
  EXPECT_GT(GameCalendar::Get().mDay, day);

  // Saved after the battle; the finished encounter comes back on loading.
  ASSERT_TRUE(Game::Get()->SaveSlot(3, "After"));
  encounter->mBytes[2] = 0;
  ASSERT_TRUE(Game::Get()->LoadSlot(3));
  EXPECT_TRUE(table.ForStory("O1")->Done());
}

TEST_F(EncounterRoadTest, ARetreatFromARegularSiteCostsHalfALossWithItsCardAndReport) {
  ManTheSquad();
  CPlayer::Get().SetFlag(12);
  // The first regular site: an encounter no story entry is hooked to.
  int32_t regular = 1;
  while (EncTable::Get().At(regular) && EncTable::Get().At(regular)->HasStory()) ++regular;
  EncImp* encounter = EncTable::Get().At(regular);
  ASSERT_NE(encounter, nullptr);
  ASSERT_FALSE(encounter->HasStory());
  const int32_t cell = encounter->mCell;
  RBattle::PrepareEncounter(regular, cell, 0);
  ASSERT_NE(RArena::Get()->Map(), nullptr);  // the site's generated map
  // The rules' desert and lava conditions see the site's terrain.
  const Site* site = GetSiteOfCell(cell);
  ASSERT_NE(site, nullptr);
  ASSERT_FALSE(site->mLocation.Config.Name.empty());
  EXPECT_EQ(BattleLinks::Get()->LiveSiteTerrain(), site->mLocation.Config.Name);
  Release();
  Play(2);
  ASSERT_EQ(RunningBattle()->mState, 2);
  RBattlefield& field = RArena::Get()->mField;
  ASSERT_EQ(*field.GetActionSlot(ACT_EVAC), 1);
  field.UseCommand(15);
  ASSERT_EQ(RunningBattle()->mResult, BR_RETREAT);
  EXPECT_EQ(RunningBattle()->mState, 3);
  EXPECT_EQ(RBattle::GradeText(), "Tactical Retreat");
  PlayOut(10);
  // The outcome: the losses, no wounds for a retreat, and the report.
  EXPECT_FLOAT_EQ(encounter->mLosses, 0.5f);
  EXPECT_FALSE(encounter->Done());
  const std::string report = BattleReportText();
  EXPECT_EQ(report.find("MEDICAL STATUS:"), std::string::npos);
  EXPECT_NE(report.find("THREAT ANALYSIS:"), std::string::npos);
  for (int i = 0; i < CPlayer::Get().CrewCount(); ++i) EXPECT_EQ(CPlayer::Get().Unit(i)->mWoundGrade, 3);
  PlayOut(10);
  ASSERT_EQ(HUD::Get()->CurrentScreenIndex(), HUD::kMessage);
  EXPECT_EQ(REvents::Get()->Current()->Title(), "Tactical Retreat");
  ChooseEventOption(0);
  Play(2);
  EXPECT_EQ(RunningBattle(), nullptr);
  // Saved with its losses; they come back on loading.
  ASSERT_TRUE(Game::Get()->SaveSlot(3, "After"));
  encounter->mLosses = 0.0f;
  ASSERT_TRUE(Game::Get()->LoadSlot(3));
  EXPECT_FLOAT_EQ(EncTable::Get().At(regular)->mLosses, 0.5f);
}

// The developers' battle commands, posted as the developer menu's links post
// them: RESET_COMBAT begins the fight again (a fallen enemy stands again,
// the battle still fought), SUICIDE kills every enemy and the battle is won.
TEST_F(EncounterRoadTest, TheDevelopersBattleCommandsRestartTheFightAndKillTheEnemy) {
  ManTheSquad();
  CPlayer::Get().SetFlag(12);
  RBattle::PrepareEncounter(7, EncTable::Get().At(7)->mCell, 0);
  Release();
  Play(2);
  ASSERT_EQ(RunningBattle()->mState, 2);
  const int enemies = BattleSideCountActive(2);
  ASSERT_GT(enemies, 0);
  SideIter it;
  it.Begin(0, 2);
  RActor* first = it.Next();
  ASSERT_NE(first, nullptr);
  first->mHealth = 0.0f;
  first->Kill();
  ASSERT_EQ(BattleSideCountActive(2), enemies - 1);
  PostUIEvent(UIEvent{RESET_COMBAT, 0}, 1);
  Play(1);
  EXPECT_EQ(BattleSideCountActive(2), enemies);
  EXPECT_EQ(RunningBattle()->mState, 2);
  PostUIEvent(UIEvent{SUICIDE, 0}, 1);
  Play(1);
  EXPECT_EQ(BattleSideCountActive(2), 0);
  EXPECT_GT(BattleSideCountActive(1), 0);
  PlayOut(10);
  EXPECT_EQ(RunningBattle()->mResult, BR_VICTORY);
}

// First aid on the report: each step makes the report again, and the page
// that shows it takes the new text (the aided member's health in the aid
// colour).
TEST_F(EncounterRoadTest, FirstAidRewritesTheReportOnTheMessagePage) {
  ManTheSquad();
  CPlayer::Get().SetFlag(12);
  RBattle::PrepareEncounter(7, EncTable::Get().At(7)->mCell, 0);
  Release();
  Play(2);
  ASSERT_EQ(RunningBattle()->mState, 2);
  // The enemy falls at once by the developers' kill-all rather than by a
  // fight, whose outcome is the battle's luck: the test follows the report
  // of a won battle.
  BattleSideKillAll(2);
  PlayOut(10);
  ASSERT_EQ(RunningBattle()->mResult, BR_VICTORY);
  // The first crew member's record badly hurt, one medical action to give.
  BattleStats& stats = CurrentBattleStats();
  int record = 0;
  while (record < int(stats.mRecords.size()) && !stats.mRecords[size_t(record)].mCrew) ++record;
  ASSERT_LT(record, int(stats.mRecords.size()));
  CUnit* crew = stats.mRecords[size_t(record)].mCrew;
  crew->mWoundGrade = crew->mFinalGrade = 1;
  RBattlefield& field = RArena::Get()->mField;
  field.mMedicalPoints = field.mMedicalPointsCopy = 1;
  ASSERT_NE(GetEventLinks().showBattleReport, nullptr);
  GetEventLinks().showBattleReport();
  ASSERT_EQ(HUD::Get()->CurrentScreenIndex(), HUD::kMessage);
  const auto pageText = [] {
    std::string text;
    for (const auto& page : UIMessage::Get()->Pages())
      for (const std::string& line : page) text += line + "\n";
    return text;
  };
  const std::string aidColour = MakeColourTag(0xff224488);
  // The report's crew line carries the first-aid tooltip (id 40), at the
  // pointer: the record's state and the aid that can be given.
  TooltipText::Placement at;
  const std::string tip = TooltipText::Compose(40, record, at);
  EXPECT_NE(tip.find("Critical Wounds"), std::string::npos) << tip;
  EXPECT_NE(tip.find("Give Aid"), std::string::npos) << tip;
  EXPECT_EQ(at.rule, TooltipText::Placement::POINTER);
  EXPECT_EQ(TooltipText::Compose(40, int(stats.mRecords.size()), at), "");
  // The result card's report line previews the battle's casualties and
  // medic actions in its tooltip (id 41), beside the pointer.
  const int32_t counts[3] = {stats.mGradeCounts[0], stats.mGradeCounts[1], stats.mGradeCounts[2]};
  stats.mGradeCounts[0] = 0, stats.mGradeCounts[1] = 2, stats.mGradeCounts[2] = 1;
  const std::string preview = TooltipText::Compose(41, -1, at);
  EXPECT_NE(preview.find("REPORT PREVIEW"), std::string::npos) << preview;
  EXPECT_NE(preview.find(" 2 Critical Wounds<#>"), std::string::npos) << preview;
  EXPECT_NE(preview.find(" 1 Wounded<#>"), std::string::npos) << preview;
  EXPECT_EQ(preview.find("Fatal Wounds"), std::string::npos) << preview;
  EXPECT_NE(preview.find("Medic Actions:"), std::string::npos) << preview;
  EXPECT_EQ(at.rule, TooltipText::Placement::POINTER_OFFSET);
  EXPECT_EQ(at.dx, 8.0f);
  for (int g = 0; g < 3; ++g) stats.mGradeCounts[g] = counts[g];
  const std::string before = pageText();
  ASSERT_NE(before.find("MEDICAL STATUS:"), std::string::npos);
  EXPECT_EQ(before.find(aidColour), std::string::npos);
  FirstAidAction(record, 1);
  EXPECT_EQ(crew->mFinalGrade, 2);
  EXPECT_EQ(field.mMedicalPoints, 0);
  EXPECT_NE(pageText().find(aidColour), std::string::npos);
  FirstAidAction(record, 4);  // taken back: the page as it was
  EXPECT_EQ(pageText(), before);
}

TEST_F(EncounterRoadTest, ASaveMadeMidBattleLoadsBackTheCampaignWithoutTheBattle) {
  ManTheSquad();
  CPlayer::Get().SetFlag(12);
  EncImp* encounter = EncTable::Get().ForStory("O1");
  ASSERT_NE(encounter, nullptr);
  encounter->mLosses = 1.0f;  // an earlier defeat
  ASSERT_TRUE(Game::Get()->SaveSlot(4, "Before"));
  ASSERT_TRUE(RBattle::PrepareStoryBattle("O1"));
  Release();
  Play(2);
  ASSERT_EQ(RunningBattle()->mState, 2);
  encounter->mLosses = 3.0f;
  // No autosave while the battle runs; its timer waits.
  AutosaveTimer() = 301.0f;
  Play(1);
  EXPECT_GT(AutosaveTimer(), 300.0f);
  ASSERT_TRUE(Game::Get()->SaveSlot(2, "Mid"));
  const float day = GameCalendar::Get().mDay;

  // Loaded while the battle runs: the battle is let go, the arena is back in
  // the open field, and the campaign's time runs again.
  ASSERT_TRUE(Game::Get()->LoadSlot(2));
  EXPECT_EQ(RunningBattle(), nullptr);
  EXPECT_EQ(RArena::Get()->Map(), nullptr);
  EXPECT_EQ(RArena::Get()->mEncounterIndex, -1);
  EXPECT_FLOAT_EQ(encounter->mLosses, 3.0f);
  GameClock::SetSpeedLevel(3);
  Play(20);
  EXPECT_GT(GameCalendar::Get().mDay, day);
  EXPECT_LT(AutosaveTimer(), 300.0f);  // the autosave came once the battle was gone
  ASSERT_TRUE(Game::Get()->LoadSlot(4));
  EXPECT_FLOAT_EQ(encounter->mLosses, 1.0f);
}

TEST_F(EncounterRoadTest, ARaidOnTheBaseIsFoughtInTheOpenWithTheCityRingsTurretsFirst) {
  ManTheSquad();
  CPlayer::Get().SetFlag(12);
  RModule* module = CPlayer::Get().ModuleById(52);
  ASSERT_NE(module, nullptr);
  ASSERT_NE(TechAt(0), nullptr);
  module->mTarget = 0;
  RBattle::PrepareEncounter(5, -1, BF_RAID);
  RArena& arena = *RArena::Get();
  EXPECT_TRUE(arena.IsBaseDefence());
  EXPECT_EQ(arena.Map(), nullptr);  // the raid's set-up has no generated map
  ASSERT_EQ(arena.mField.List(1).size(), 7u);
  const RActor* turret = arena.mField.List(1)[0];
  EXPECT_EQ(turret->mClassIndex, CritterClass::kCityTurret);
  EXPECT_EQ(turret->mStructureSlot, 2);
  EXPECT_EQ(turret->GetCrew(), nullptr);
  EXPECT_GT(arena.mField.List(2).size(), 0u);
  // The open field's main points and their four scattered spawn points each.
  EXPECT_EQ(arena.SpawnPoints(1).size(), 5u);
  EXPECT_FLOAT_EQ(arena.mPlayerMain.x, 15.0f);
  EXPECT_FLOAT_EQ(arena.mEnemyMain.x, 112.0f);
  RunningBattle()->SetState(-1);
}

}  // namespace
