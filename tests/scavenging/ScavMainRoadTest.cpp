// The scavenging road through the program's Main on the null device: a new
// campaign from the title menu, a battle won at a site hands over to the
// scavenging page, the page's own button starts auto-play and later leaves
// the site, and the loot found reaches the base's stocks and survives a save
// and a load. The encounter table is the one the game installs.

#include <gtest/gtest.h>

#include <map>

#include "../hud/MainRoadFixture.h"
#include "app/commands/UIEvents.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/encounters/EncImp.h"
#include "battle/encounters/EncTable.h"
#include "events/EventCodes.h"
#include "events/scheduler/EventScheduler.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/TextElements.h"
#include "gui/widgets/UIButton.h"
#include "hud/BigPanel.h"
#include "research/TechItem.h"
#include "screens/ScavPage.h"
#include "screens/TextSources.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "worldmap/scavenging/RScav.h"

namespace {

class ScavMainRoadTest : public MainRoadTest {
 protected:
  // A frame of the interface: the page lays itself out and draws the map.
  void Draw() { mRoot->Update(); }
  // A new game whose squad holds six scavengers and whose hold carries
  // explosives, sonar and drills, with the battle at encounter e's site won
  // and handed over to its expedition.
  void StartExpedition(int32_t e) {
    EnterScratchRunFolder();
    mMain = std::make_unique<Main>();
    HUD* hud = HUD::Get();
    ASSERT_NE(hud, nullptr);
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
    EXPECT_TRUE(DeferredEvent::Get().Poll());
    LoadingFrame();
    ASSERT_FALSE(Game::Get()->mStopped);

    // Six scavengers in the squad.
    CPlayer& player = CPlayer::Get();
    for (int i = 0, placed = 0; i < player.CrewCount() && placed < 6; ++i) {
      CUnit* unit = player.Unit(i);
      unit->mJob = JOB_SCAVENGER;
      unit->mStats[ST_SCAVENGING].Current() = 150.0f;
      player.SetSquadSlot(kFirstSquadId + placed++, ItemRef::Encode(IK_CREW, i));
    }

    const int32_t cell = 2345;
    for (int32_t i = 0; i < EncTable::Get().Size(); ++i)
      if (EncTable::Get().At(i)->mCell == cell) EncTable::Get().At(i)->mCell = -1;
    EncTable::Get().At(e)->mCell = cell;
    EncTable::Get().At(e)->mStory.mNoScav = false;
    // Charges in the lander's hold: one slot each of explosives, sonar and
    // drills.
    player.InstallModule(59, "Explosives");
    player.InstallModule(60, "Sonar room detection");
    player.InstallModule(61, "Drills");
    RBattle::PrepareEncounter(e, cell, 0);
    RBattle* battle = RunningBattle();
    ASSERT_NE(battle, nullptr);
    // Fought: the hold released as the player's click would, the battle run
    // at normal speed until its end rules decide it (the first battles of a
    // campaign have the assist) and its report card comes; the card's
    // "Continue..." hands the won site to its expedition.
    EventScheduler::Get().mCountdown = 0.0f;
    Play(2);
    ASSERT_EQ(battle->mState, 2);
    PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
    for (int frame = 0; battle->mState != 4 && frame < 2000; ++frame) Play(1);
    ASSERT_EQ(battle->mState, 4);
    ASSERT_EQ(battle->mResult, BR_VICTORY);
    ChooseEventOption(1);  // "Continue..."
    Play(3);
  }
};

TEST_F(ScavMainRoadTest, AWonSiteIsScavengedFromThePageAndTheLootReachesTheStocks) {
  const int32_t e = 31;
  StartExpedition(e);
  ASSERT_FALSE(HasFatalFailure());
  HUD* hud = HUD::Get();
  RScav& scav = RScav::Get();
  ASSERT_TRUE(scav.Running());
  EXPECT_EQ(scav.mLevel, e);
  // The bunker's first research find is a blueprint of a project the
  // research state still has open.
  int32_t firstFind = -1;
  for (size_t i = 0; i < scav.mLootKinds.size() && firstFind < 0; ++i)
    if (scav.mLootKinds[i]->Group() == 1) firstFind = static_cast<int32_t>(i);
  ASSERT_GE(firstFind, 0) << "this bunker holds research finds";
  const auto* blueprint = dynamic_cast<const RLootBlueprint*>(scav.mLootKinds[firstFind].get());
  ASSERT_NE(blueprint, nullptr);
  ASSERT_NE(TechAt(blueprint->mTech), nullptr);
  EXPECT_GE(blueprint->mTech, 1);
  EXPECT_TRUE(TechAt(blueprint->mTech)->IsAvailable());
  EXPECT_FALSE(TechAt(blueprint->mTech)->mResearched);
  EXPECT_EQ(hud->CurrentScreenIndex(), HUD::kScavenge) << "the scavenging page shows";
  auto* page = dynamic_cast<UILayoutScav*>(hud->GetBigPanel()->Page(UILayoutScav::kSlot));
  ASSERT_NE(page, nullptr);
  Draw();
  Draw();
  EXPECT_TRUE(scav.mViewDrawn) << "the page drew the bunker";
  // The description list shows the site's header above the loot found.
  EXPECT_EQ(GetScavSrc().Text().rfind("Type:\t", 0), 0u);
  // Under the story page's screen the list is the story page's pick, and
  // the scavenging page keeps its own frame.
  const float columnX = page->mInfoBox->x;
  hud->ShowScreen(UILayoutScav::kStorySlot + HUD::kFirstPage);
  EXPECT_EQ(GetScavSrc().Text(), "None");  // the story page with nothing picked
  hud->ShowScreen(HUD::kScavenge);
  page->Layout();
  EXPECT_FLOAT_EQ(page->mInfoBox->x, columnX);
  EXPECT_TRUE(page->mInfoBox->visible);
  EXPECT_EQ(page->mCentreTitle->mLabel, "SCAVENGE LOCATION");
  EXPECT_GT(scav.mActionableNodes, 0);
  EXPECT_EQ(scav.Charges(SM_EXPLOSIVES), 3) << "a hold slot of explosives carries three charges";
  EXPECT_EQ(scav.Charges(SM_SONAR), 1);
  EXPECT_EQ(scav.Charges(SM_DRILLS), 5) << "a hold slot of drills carries five";
  EXPECT_EQ(scav.Charges(SM_HACK), 0);
  // Until "Scavenging" is researched the page offers no auto-completion:
  // the button leaves the site.
  EXPECT_EQ(page->mAction->mLabel, "Abandon Site");
  EXPECT_EQ(page->mAction->mEvent.code, SCAV_EXIT);
  // The description list shows the location from its text source.
  const auto listed = [page] {
    std::string text;
    for (UIRect* row : page->mDescription->mList->children)
      if (auto* line = dynamic_cast<InterfaceLeftAlignedText*>(row)) text += line->mText;
    return text;
  };
  EXPECT_NE(listed().find("Faction:"), std::string::npos) << listed();
  const int32_t scavenging = FindTechIndex("Scavenging");
  ASSERT_GE(scavenging, 0);
  TechAt(scavenging)->mResearched = true;
  Draw();
  EXPECT_EQ(page->mAction->mLabel, "Auto-Complete");

  std::map<int32_t, float> before;
  for (int t = 0; t < TechCount(); ++t) before[t] = TechAt(t)->mStock;
  Click(page->mAction);
  EXPECT_TRUE(scav.mAuto);
  for (int i = 0; i < 300 && scav.BestAction().first >= 0; ++i) {
    Play(2);
    Draw();
  }
  EXPECT_LT(scav.BestAction().first, 0);
  Draw();
  ASSERT_FALSE(scav.mCollected.empty());
  // And under it the loot found, as the expedition rebuilt its text.
  EXPECT_GT(page->mDescription->mList->children.size(), 6u);
  std::map<int32_t, float> found;
  for (const auto& piece : scav.mCollected)
    if (piece->TechIndex() >= 0) found[piece->TechIndex()] += piece->Amount();

  // Leaving: the first press asks for the exit, the second skips the wait.
  EXPECT_NE(page->mAction->mLabel.find("Return to Base"), std::string::npos);
  Click(page->mAction);
  EXPECT_TRUE(scav.mExitRequested);
  Draw();
  EXPECT_EQ(page->mAction->mLabel, "Skip");
  Click(page->mAction);
  Play(2);
  EXPECT_FALSE(scav.Running());
  EXPECT_FALSE(BattleActive()) << "the departure ended the battle record (state -1)";
  for (const auto& [tech, amount] : found)
    EXPECT_NEAR(TechAt(tech)->mStock, before[tech] + amount, 0.01f) << TechAt(tech)->mName;

  // Saved with the loot in the stocks; a load gives the stocks back.
  ASSERT_TRUE(Game::Get()->SaveSlot(3, "Scavenged"));
  for (const auto& [tech, amount] : found) TechAt(tech)->mStock = 0.0f;
  ASSERT_TRUE(Game::Get()->LoadSlot(3));
  EXPECT_FALSE(scav.Running());
  for (const auto& [tech, amount] : found)
    EXPECT_NEAR(TechAt(tech)->mStock, before[tech] + amount, 0.01f) << TechAt(tech)->mName << " after loading";
}

// The developer's encounter cycling: under the scavenging page each step
// builds the bunker of the next or the previous encounter; elsewhere the
// command leaves the arena's encounter alone.
TEST_F(ScavMainRoadTest, CyclingTheEncounterOnThePageBuildsItsBunker) {
  StartExpedition(31);
  ASSERT_FALSE(HasFatalFailure());
  HUD* hud = HUD::Get();
  RScav& scav = RScav::Get();
  RArena* arena = RArena::Get();
  ASSERT_EQ(scav.mLevel, 31);
  struct Row {
    int button, level;
  };
  for (const Row& r : {Row{1, 32}, Row{1, 33}, Row{4, 32}, Row{2, 32}}) {
    PostUIEvent(UIEvent{CT_CYCLE_LOCATION, -1}, r.button);
    EXPECT_EQ(arena->mEncounterIndex, r.level) << "button " << r.button;
    EXPECT_EQ(scav.mLevel, r.level) << "button " << r.button;
    EXPECT_TRUE(scav.Running());
    EXPECT_EQ(hud->CurrentScreenIndex(), HUD::kScavenge);
  }
  // The table wraps both ways.
  const int32_t last = EncTable::Get().Size() - 1;
  arena->mEncounterIndex = last;
  PostUIEvent(UIEvent{CT_CYCLE_LOCATION, -1}, 1);
  EXPECT_EQ(scav.mLevel, 0);
  PostUIEvent(UIEvent{CT_CYCLE_LOCATION, -1}, 4);
  EXPECT_EQ(scav.mLevel, last);
  // Away from the page the command is the arena's location cycling: the
  // bunker is not built again.
  hud->ShowScreen(-1);
  PostUIEvent(UIEvent{CT_CYCLE_LOCATION, -1}, 1);
  EXPECT_EQ(scav.mLevel, last);
}

}  // namespace
