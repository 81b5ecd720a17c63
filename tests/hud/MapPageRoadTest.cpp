// The world map page of a real new game, drawn and clicked through the UI
// tree: the mission tab opens it (or the squad page while no squad member
// is fit), a selected site offers its target, the target its launch and
// cancel, and the buttons move the lander.

#include <memory>
#include <vector>

#include "MainRoadFixture.h"
#include "app/commands/UIEvents.h"
#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "gui/text/Tag.h"
#include "hud/BigPanel.h"
#include "hud/DeferredEvent.h"
#include "hud/HUD.h"
#include "screens/MissionPanels.h"
#include "screens/UILayoutMap.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/StatBlock.h"
#include "screens/MapPanelTexts.h"
#include "worldmap/Lander.h"
#include "worldmap/MissionBrief.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldFixture.h"

namespace {

constexpr int kMapScreen = 35, kSquadScreen = 37;

class MapPageRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterScratchRunFolder();
    // The HUD lays its big panel over the screen it is built for.
    mOldScreen = UIScreenSize;
    UIScreenSize = {1280, 720};
    mMain = std::make_unique<Main>();
    // The first frame settles the HUD on that screen.
    Frame();
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
    ASSERT_TRUE(DeferredEvent::Get().Poll());
    ASSERT_TRUE(DeferredEvent::Get().Arm());
    mHud = HUD::Get();
    ASSERT_NE(mHud, nullptr);
    // Into the running game: no menu panel over the pages.
    mHud->ShowMenu(-1);
  }
  void TearDown() override {
    WorldEncounters::Install(nullptr);
    RebuildSiteEncounters();
    Lander::Live() = Lander{};
    MainRoadTest::TearDown();
    UIScreenSize = mOldScreen;
  }
  // One encounter at the first site that is not the base, on an explored cell.
  int32_t PlaceEncounter() { return worldtest::PlaceEncounterAtFirstSite(mTable); }
  // A crew member in good health goes into the first squad slot.
  static void FitSquadMember() {
    CPlayer& player = CPlayer::Get();
    for (int i = 0; i < player.CrewCount(); ++i) {
      if (player.Unit(i)->ConditionClass() < 2) continue;
      player.SetSquadSlot(kFirstSquadId, 1000 + i);
      return;
    }
  }
  // One frame: the game's post-update (the shown page's step), then the
  // interface: the HUD places its panels, the tree draws.
  static void Frame() {
    Game::Get()->PostUpdate(0.0f);
    Drawn();
  }
  // The interface's half of a frame alone: what the drawing does.
  static void Drawn() {
    HUD::Get()->Update();
    UIRoot::Get()->Update();
  }

  HUD* mHud = nullptr;
  worldtest::FakeEncounters mTable;
  UIScreenSizeRecord mOldScreen{};
};

}  // namespace

TEST_F(MapPageRoadTest, TheMissionTabsMapPageIsTheWorldMapPage) {
  BigPanel* panel = mHud->GetBigPanel();
  ASSERT_NE(panel, nullptr);
  auto* page = dynamic_cast<UILayoutMap*>(panel->Page(UILayoutMap::kPageId));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(UILayoutMap::Get(), page);
  EXPECT_EQ(page->mName, "Map");
  EXPECT_EQ(page->mTabGroup, 6);
  EXPECT_EQ(page->mIconId, 874);
  // The page waits for player flag 7.
  CPlayer::Get().ClearFlag(7);
  EXPECT_FALSE(page->IsAvailable());
  CPlayer::Get().SetFlag(7);
  EXPECT_TRUE(page->IsAvailable());
}

TEST_F(MapPageRoadTest, WithNoFitSquadMemberTheSquadPageOpensInstead) {
  for (int id = kFirstSquadId; id < kFirstSquadId + kSquadSlots; ++id) CPlayer::Get().SetSquadSlot(id, -1);
  mHud->ShowScreen(kMapScreen);
  EXPECT_EQ(mHud->CurrentScreenIndex(), kSquadScreen);
  FitSquadMember();
  mHud->ShowScreen(kMapScreen);
  EXPECT_EQ(mHud->CurrentScreenIndex(), kMapScreen);
  // Once the base has launched (flag 12) the map opens without a squad.
  for (int id = kFirstSquadId; id < kFirstSquadId + kSquadSlots; ++id) CPlayer::Get().SetSquadSlot(id, -1);
  mHud->ShowScreen(-1);
  CPlayer::Get().SetFlag(12);
  mHud->ShowScreen(kMapScreen);
  EXPECT_EQ(mHud->CurrentScreenIndex(), kMapScreen);
}

TEST_F(MapPageRoadTest, TheButtonsSetTheTargetLaunchAndCancel) {
  const int32_t cell = PlaceEncounter();
  ASSERT_GE(cell, 0);
  ASSERT_EQ(GetEncounterAtCell(cell), 0);
  FitSquadMember();
  mHud->ShowScreen(kMapScreen);
  ASSERT_EQ(mHud->CurrentScreenIndex(), kMapScreen);
  UILayoutMap* page = UILayoutMap::Get();
  ASSERT_NE(page, nullptr);
  UIOption* main = page->mPanels.mOption1;
  UIOption* cancel = page->mPanels.mOption2;
  // Nothing selected: no button.
  SelectCell(-1);
  Frame();
  EXPECT_FALSE(main->visible);
  EXPECT_FALSE(cancel->visible);

  SelectCell(cell);
  Frame();
  ASSERT_TRUE(main->visible);
  EXPECT_EQ(main->mLabel, "Set Mission Target");
  EXPECT_FALSE(cancel->visible);
  EXPECT_FALSE(main->mHighlighted);
  // Not side by side: the main button spans the column.
  EXPECT_FLOAT_EQ(main->width, page->mPanels.mLocationArea->width - 60);
  Click(main);
  EXPECT_EQ(Lander::Live().mState, LANDER_LAUNCHING);
  EXPECT_EQ(Lander::Live().mTargetCell, cell);

  Frame();
  ASSERT_TRUE(main->visible);
  EXPECT_EQ(main->mLabel, MakeIconTag(364) + " Launch");
  EXPECT_TRUE(main->mHighlighted);
  EXPECT_FALSE(main->mDimmed);
  EXPECT_EQ(main->mEvent.code, LAUNCHER_LAUNCH);
  ASSERT_TRUE(cancel->visible);
  EXPECT_EQ(cancel->mLabel, "Cancel");
  // Side by side: two thirds and nearly a half of the column.
  const float w = page->mPanels.mLocationArea->width - 60;
  EXPECT_FLOAT_EQ(main->width, 0.666f * w);
  EXPECT_FLOAT_EQ(cancel->width, 0.45f * w);
  // The lander panel selects the target again and focuses the globe on it.
  SelectCell(-1);
  Frame();
  Click(page->mLander);
  EXPECT_EQ(GetSelectedCell(), cell);
  EXPECT_EQ(WorldMapView::Get().mPendingFocusCell, cell);
  Frame();
  Click(main);
  EXPECT_EQ(Lander::Live().mState, LANDER_TRAVELLING);

  // In flight the main button hides; Cancel ends the trip.
  Frame();
  EXPECT_FALSE(main->visible);
  ASSERT_TRUE(cancel->visible);
  Click(cancel);
  EXPECT_EQ(Lander::Live().mState, LANDER_HOME);
}

TEST_F(MapPageRoadTest, AnEmptySquadGreysTheLaunchAndTheClickDoesNothing) {
  const int32_t cell = PlaceEncounter();
  ASSERT_GE(cell, 0);
  CPlayer::Get().SetFlag(12);  // the map opens without a squad
  for (int id = kFirstSquadId; id < kFirstSquadId + kSquadSlots; ++id) CPlayer::Get().SetSquadSlot(id, -1);
  mHud->ShowScreen(kMapScreen);
  ASSERT_EQ(mHud->CurrentScreenIndex(), kMapScreen);
  LanderGoto(cell);
  SelectCell(cell);
  UIOption* main = UILayoutMap::Get()->mPanels.mOption1;
  Frame();
  ASSERT_TRUE(main->visible);
  EXPECT_TRUE(main->mDimmed);
  EXPECT_FALSE(main->mHighlighted);
  EXPECT_EQ(main->mLabel, "Launch    " + MakeColourTag(0x44FF0000u) + MakeIconTag(356) + "<#>");
  EXPECT_EQ(main->mEvent.code, -1);
  Click(main);
  EXPECT_EQ(Lander::Live().mState, LANDER_LAUNCHING);
}

TEST_F(MapPageRoadTest, AnEncounterReachedWithoutAFlightBecomesTheTargetWhileThePageShows) {
  const int32_t cell = PlaceEncounter();
  ASSERT_GE(cell, 0);
  mTable.mRows[0].flags = 1;
  FitSquadMember();
  mHud->ShowScreen(kMapScreen);
  ASSERT_EQ(mHud->CurrentScreenIndex(), kMapScreen);
  ASSERT_EQ(Lander::Live().mState, LANDER_HOME);
  SelectCell(cell);
  Frame();
  EXPECT_EQ(Lander::Live().mTargetCell, cell);
  EXPECT_EQ(Lander::Live().mState, LANDER_LAUNCHING);
  // It is fought where it stands: the button deploys.
  UIOption* main = UILayoutMap::Get()->mPanels.mOption1;
  ASSERT_TRUE(main->visible);
  EXPECT_EQ(main->mLabel, MakeIconTag(364) + " Deploy");
}

// The page's frame step, not its drawing, makes the encounter reached
// without a flight the lander's target: a headless run gets it from the
// post-update alone, and drawing alone changes nothing; on the squad page
// as on the Map page.
TEST_F(MapPageRoadTest, TheFrameStepNotTheDrawingSetsTheLandersTarget) {
  const int32_t cell = PlaceEncounter();
  ASSERT_GE(cell, 0);
  mTable.mRows[0].flags = 1;
  FitSquadMember();
  for (const int screen : {kMapScreen, kSquadScreen}) {
    SCOPED_TRACE(screen);
    Lander::Live() = Lander{};
    mHud->ShowScreen(screen);
    ASSERT_EQ(mHud->CurrentScreenIndex(), screen);
    SelectCell(cell);
    Drawn();
    EXPECT_EQ(Lander::Live().mState, LANDER_HOME) << "the drawing left the lander alone";
    EXPECT_EQ(Lander::Live().mTargetCell, -1);
    Game::Get()->PostUpdate(0.0f);
    EXPECT_EQ(Lander::Live().mState, LANDER_LAUNCHING);
    EXPECT_EQ(Lander::Live().mTargetCell, cell);
  }
  // With no page shown the step does nothing.
  Lander::Live() = Lander{};
  mHud->ShowScreen(-1);
  Game::Get()->PostUpdate(0.0f);
  EXPECT_EQ(Lander::Live().mState, LANDER_HOME);
}

TEST_F(MapPageRoadTest, TheSquadWidgetsReadTheSquadsArmourScavengingAndMedicalFigures) {
  CPlayer& player = CPlayer::Get();
  for (int id = kFirstSquadId; id < kFirstSquadId + kSquadSlots; ++id) player.SetSquadSlot(id, -1);
  std::vector<int> awake;
  for (int i = 0; i < player.CrewCount(); ++i) {
    CUnit* unit = player.Unit(i);
    unit->mRole = 0;
    unit->mJob = JOB_SOLDIER;
    unit->mStats[ST_MEDICAL].Current() = 0.0f;
    // A new campaign's crew sleep in cryo: four are woken.
    if (awake.size() < 4 && !unit->mDummy) unit->mState = CS_AWAKE, awake.push_back(i);
  }
  ASSERT_GE(awake.size(), 4u);
  // Two scavengers of 100 and 80 and a member of another job with 60; an
  // engineer's 250 and a researcher's 150 give the two bonuses.
  struct Member {
    int32_t job;
    float scav, engineering, research, medical;
  };
  const Member members[4] = {{JOB_SCAVENGER, 100, 0, 0, 300},
                             {JOB_SCAVENGER, 80, 0, 0, 0},
                             {JOB_ENGINEER, 60, 250, 0, 0},
                             {JOB_RESEARCH, 0, 0, 150, 300}};
  for (int k = 0; k < 4; ++k) {
    CUnit* unit = player.Unit(awake[static_cast<size_t>(k)]);
    unit->mJob = members[k].job;
    unit->mStats[ST_SCAVENGING].Current() = members[k].scav;
    unit->mStats[ST_ENGINEERING].Current() = members[k].engineering;
    unit->mStats[ST_RESEARCH].Current() = members[k].research;
    unit->mStats[ST_MEDICAL].Current() = members[k].medical;
    player.SetSquadSlot(kFirstSquadId + k, 1000 + awake[static_cast<size_t>(k)]);
  }
  const SquadStats stats = GatherSquadStats();
  EXPECT_EQ(MissionWidgetValue(2, stats), 75);
  EXPECT_NE(SquadStatText(2).find("Squad Armor:\t\t75%"), std::string::npos);
  // Weighted 100 + 80 / 2 for the scavengers and 30 / 4 for the rest, over 200.
  const std::string scav = SquadStatText(4);
  EXPECT_NE(scav.find("Scavengers:\t\t+70%\n    Rest of Team:\t\t+3%<#>\r\n\tSkill:\t73%"), std::string::npos)
      << scav;
  EXPECT_NE(SquadStatText(5).find("Salvage Quantity Bonus: 25%"), std::string::npos);
  EXPECT_NE(SquadStatText(6).find("Research Find Bonus: 15%"), std::string::npos);
  // Every awake crew member's medical value over 200: 600 / 200.
  EXPECT_NE(SquadStatText(7).find("Medical Actions:\t\t3\r\n"), std::string::npos);
}

namespace {
// The page's UIOption widgets in tree order: the main button, then Cancel.
void CollectOptions(UIRect* element, std::vector<UIOption*>& out) {
  if (auto* option = dynamic_cast<UIOption*>(element)) out.push_back(option);
  for (UIRect* child : element->children) CollectOptions(child, out);
}
}  // namespace

TEST_F(MapPageRoadTest, TheDecoyPageSendsTheDecoysOnceSixAreChosen) {
  constexpr int kDecoyScreen = 43;
  CPlayer& player = CPlayer::Get();
  mHud->ShowScreen(kDecoyScreen);
  ASSERT_EQ(mHud->CurrentScreenIndex(), kDecoyScreen);
  std::vector<UIOption*> options;
  CollectOptions(mHud->CurrentScreen(), options);
  ASSERT_EQ(options.size(), 2u);
  UIOption* main = options[0];
  Frame();
  EXPECT_FALSE(main->visible);
  int placed = 0;
  for (int i = 0; i < player.CrewCount() && placed < 6; ++i)
    if (player.Unit(i)->ConditionClass() >= 2) player.SetSquadSlot(kFirstDecoyId + placed++, 1000 + i);
  ASSERT_EQ(placed, 6);
  Frame();
  ASSERT_TRUE(main->visible);
  EXPECT_EQ(main->mLabel, MakeIconTag(364) + " Deploy Decoys");
  EXPECT_TRUE(main->mHighlighted);
  EXPECT_EQ(main->mEvent.code, SEND_DECOY);
}

TEST_F(MapPageRoadTest, TheGameInstallsTheBriefAndTheMapsActionLinks) {
  // The brief reads the player's squad through the links the game installs.
  ASSERT_NE(BriefLinks::Get(), nullptr);
  for (int id = kFirstSquadId; id < kFirstSquadId + kSquadSlots; ++id) CPlayer::Get().SetSquadSlot(id, -1);
  EXPECT_EQ(BriefLinks::Get()->LaunchSquad().SquadJobCount(-1), 0);
  FitSquadMember();
  EXPECT_EQ(BriefLinks::Get()->LaunchSquad().SquadJobCount(-1), 1);
  // The world map's cell tooltip and click reach the mission actions.
  const int32_t cell = PlaceEncounter();
  ASSERT_GE(cell, 0);
  WorldLinks* links = WorldLinks::Get();
  ASSERT_NE(links, nullptr);
  SelectCell(-1);
  EXPECT_EQ(links->DescribeTarget(cell, 1), "Select Location");
  links->PerformTarget(cell, 1);
  EXPECT_EQ(GetSelectedCell(), cell);
  EXPECT_EQ(links->DescribeTarget(cell, 1), "Set Mission Target");
  links->PerformTarget(cell, 1);
  EXPECT_EQ(Lander::Live().mTargetCell, cell);
  EXPECT_EQ(links->DescribeTarget(cell, 4), "Cancel Mission");
  links->PerformTarget(cell, 4);
  EXPECT_EQ(Lander::Live().mState, LANDER_HOME);

  // A left release over the shown map reaches its hovered cell before any
  // element: the cell is selected, as the map's click does.
  SelectCell(-1);
  RWorldMap& map = RWorldMap::Get();
  WorldMapView& view = WorldMapView::Get();
  view.mRect[0] = 300, view.mRect[1] = 200, view.mRect[2] = 600, view.mRect[3] = 300;
  view.mMouseX = 600, view.mMouseY = 350;
  view.mHoverX = cell % map.Width(), view.mHoverY = cell / map.Width();
  map.mActive = false;  // not drawn this frame: the release is not the map's
  OnMouseUp(1, 600, 350);
  EXPECT_EQ(GetSelectedCell(), -1);
  map.mActive = true;
  OnMouseUp(1, 600, 350);
  EXPECT_EQ(GetSelectedCell(), cell);
  map.mActive = false;
}
