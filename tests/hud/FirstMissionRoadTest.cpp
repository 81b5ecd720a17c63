// The first mission through the program's own Main, headless, on the road a
// player takes by mouse (the X-server smoke road firstmission_run.sh takes
// the same one): each step posts the event its button carries or drops on
// the slot its drag ends on. New Game; the story's cards read up to the
// first mission's, whose first choice opens the cryo page; two sleepers
// woken with the cryo button; both dropped into the squad; the squad page's
// mission button; the lander's battle from the envelope; the fight with its
// fireteam picked, its target priority chosen, paused and resumed; the
// result card; the site's expedition, a room explored and the site left;
// the save from the in-game menu's slot list; a new game and the load: the
// campaign comes back with its won battle. Then on to the second mission:
// the story's cards read to the third ("Safe Harbour"), whose first choice
// opens the Map page; the site clicked on the globe and set as the mission
// target; the raid on it deployed from the site; the fight to its outcome
// card.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "MainRoadFixture.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "events/StoryDB.h"
#include "events/scheduler/EventScheduler.h"
#include "hud/BigPanel.h"
#include "gui/pages/ComboButton.h"
#include "hud/TacticalUI.h"
#include "screens/PageTaps.h"
#include "screens/UnitPages.h"
#include "screens/UILayoutMap.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/WorldLinks.h"

namespace {

constexpr int kMapPageScreen = 35;

class FirstMissionRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    EnterFreePlay();
  }
  void TearDown() override {
    if (RBattle* battle = RunningBattle()) battle->SetState(-1);
    MainRoadTest::TearDown();
  }
  // The crew members in cryo, in crew order.
  static std::vector<int> Sleepers() {
    std::vector<int> out;
    for (int i = 0; i < CPlayer::Get().CrewCount(); ++i)
      if (CPlayer::Get().Unit(i)->mState == CS_CRYO) out.push_back(i);
    return out;
  }

};

TEST_F(FirstMissionRoadTest, TheFirstMissionFromTheTitleMenuToTheLoadedCampaignWithItsWonBattle) {
  mMain = std::make_unique<Main>();
  Game* game = Game::Get();
  PostUIEvent(UIEvent{START_GAME, -1}, 1);
  PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 1}, 1);
  LoadingFrame();
  ASSERT_FALSE(game->mStopped);
  HUD* hud = HUD::Get();
  CPlayer& player = CPlayer::Get();

  // Before the first mission no page offers the cryo bay: twelve sleep.
  EXPECT_FALSE(player.IsFlag(1));
  const std::vector<int> asleep = Sleepers();
  ASSERT_EQ(asleep.size(), 12u);

  // The story's cards, each answered with its first choice: the first
  // mission's "Launch the lander." starts it, which opens the cryo bay.
  StoryEntry& mission = *StoryDB::Get()->FindEntry("O1");
  PlayUntilStoryRuns(mission);
  ASSERT_EQ(mission.mStatus, STORY_RUNNING);
  EXPECT_TRUE(player.IsFlag(1));
  PostUIEvent(UIEvent{HIT_TOP, 0}, 1);  // the cryo tab
  ASSERT_EQ(hud->CurrentScreenIndex(), kCryoPageScreen);

  // Two sleepers, each picked from the cryo list and woken by the button;
  // they leave the cryo list for the crew once the thaw is done.
  const int first = asleep[0], second = asleep[1];
  for (const int crew : {first, second}) {
    PostUIEvent(UIEvent{TAP_UNIT, crew}, 1);
    PostUIEvent(UIEvent{CRYO_THAW, -1}, 1);
  }
  // The thaw runs while time does: the time bar's play button.
  PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
  for (int frame = 0; frame < 400 && player.Unit(second)->mState != CS_AWAKE; ++frame) Play(1);
  EXPECT_EQ(player.Unit(first)->mState, CS_AWAKE);
  EXPECT_EQ(player.Unit(second)->mState, CS_AWAKE);
  EXPECT_EQ(Sleepers().size(), 10u);
  const std::vector<int> still = Sleepers();
  EXPECT_EQ(std::count(still.begin(), still.end(), first), 0);

  // The mission tab opens the squad page; each crew member is dropped from
  // the crew list onto a squad slot (78 and 79), as the drag ends.
  PostUIEvent(UIEvent{HIT_TOP, 6}, 1);
  ASSERT_EQ(hud->CurrentScreenIndex(), kSquadPageScreen);
  auto* squad = dynamic_cast<UISquad*>(hud->GetBigPanel()->Page(22));
  ASSERT_NE(squad, nullptr);
  squad->DropOnSlot(78, DRAGITEM, 1000 + first);
  squad->DropOnSlot(79, DRAGITEM, 1000 + second);
  EXPECT_EQ(squad->SlotContent(78), 1000 + first);
  EXPECT_EQ(squad->SlotContent(79), 1000 + second);

  // The page's mission button ("Deploy") launches the lander to the first
  // mission's site.
  // The button shows once the lander stands ready for the site, frames of
  // play after the page first lays it out (the HUD may build its pages anew
  // meanwhile: the button is looked up each frame).
  const auto deployButton = [hud]() -> UIOption* {
    auto* page = dynamic_cast<UISquad*>(hud->GetBigPanel()->Page(22));
    return page ? page->mMission.mOption1 : nullptr;
  };
  const auto ready = [&] {
    const UIOption* b = deployButton();
    return b && b->visible && b->mEvent.code == LAUNCHER_LAUNCH;
  };
  for (int frame = 0; frame < 200 && !ready(); ++frame) {
    Play(1);
    DrawFrames(1);
  }
  ASSERT_TRUE(ready()) << "the squad page offers its mission button";
  const UIOption* deploy = deployButton();
  EXPECT_NE(deploy->mLabel.find("Deploy"), std::string::npos) << deploy->mLabel;
  PostUIEvent(UIEvent{deploy->mEvent.code, deploy->mEvent.argument}, 1);
  // The envelope opens the lander's battle: its intro holds the fight until
  // the squad is ready.
  for (int frame = 0; frame < 200 && !RunningBattle(); ++frame) {
    Play(1);
    if (!RunningBattle()) PostUIEvent(UIEvent{TAP_MENU_MESSAGE, 0}, 1);
  }
  RBattle* battle = RunningBattle();
  ASSERT_NE(battle, nullptr);
  EventScheduler::Get().mCountdown = 0.0f;  // the intro's click: the squad is ready
  for (int frame = 0; frame < 20 && battle->mState < 2; ++frame) Play(1);
  ASSERT_EQ(battle->mState, 2);

  // The fireteam's header picks its leader; its target-priority chooser
  // takes "Weak"; the time bar pauses the fight and lets it run again.
  const RActor* leader = RArena::Get()->mField.List(1)[0];
  PostUIEvent(UIEvent{HUD_TAP_UNIT_HEADER, leader->mSerial}, 1);
  ASSERT_NE(RActor::GetFocused(), nullptr);
  EXPECT_EQ(RActor::GetFocused()->GetSquad(), 0);
  // Fireteam 0's third chooser lists the target priorities Proximity,
  // Weak, Strong, Wounded, Healthy (tactic ids 8..12).
  ASSERT_NE(hud->Tactical(), nullptr);
  ComboButtonFormation* target = hud->Tactical()->Chooser(0, 2);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->OptionLabel(1), "Weak");
  target->Select(1);
  EXPECT_EQ(RBattlefield::SquadRow(0)[2], 9);
  PostUIEvent(UIEvent{SET_GAME_SPEED, 1}, 1);
  EXPECT_EQ(GameClock::StoredLevel(), 1);
  PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
  EXPECT_EQ(GameClock::StoredLevel(), 3);

  // The fight to its result card: the first mission always counts as a
  // mission complete.
  for (int frame = 0; battle->mState != 4 && frame < 20000; ++frame) Play(1);
  ASSERT_EQ(battle->mState, 4);
  EXPECT_EQ(battle->mResult, BR_COMPLETE);
  ASSERT_EQ(hud->CurrentScreenIndex(), HUD::kMessage);
  EXPECT_EQ(REvents::Get()->Current()->Title(), "Battle Won");
  ChooseEventOption(0);
  Play(3);

  // The site's expedition: its first room explored (the click's action on
  // the hovered node), then the page's button leaves the site.
  RScav& scav = RScav::Get();
  ASSERT_TRUE(scav.Running());
  EXPECT_EQ(hud->CurrentScreenIndex(), HUD::kScavenge);
  const size_t logged = scav.mLog.size();
  scav.UseAction(scav.BestAction());
  EXPECT_GT(scav.mLog.size(), logged) << "the action wrote its line";
  LeaveTheSite();
  EXPECT_EQ(RunningBattle(), nullptr);
  EXPECT_EQ(Lander::Live().mState, LANDER_HOME);

  // The in-game menu's "Save Game", slot 1; a new game; the load of slot 1.
  ASSERT_EQ(player.mNemesis.mBattles.size(), 1u);
  PostUIEvent(UIEvent{SAVE_GAME, 1}, 1);
  ASSERT_TRUE(std::filesystem::exists(UserPath("Save/Game1.sav")));
  game->NewGame(0, -1);
  EXPECT_TRUE(player.mNemesis.mBattles.empty());
  PostUIEvent(UIEvent{LOAD_GAME, 1}, 1);
  ASSERT_EQ(player.mNemesis.mBattles.size(), 1u) << "the loaded campaign holds its battle";
  EXPECT_EQ(player.mNemesis.mBattles[0].mResult, static_cast<float>(BR_COMPLETE));
  EXPECT_EQ(player.Unit(first)->mState, CS_AWAKE);
  EXPECT_EQ(player.Unit(second)->mState, CS_AWAKE);

  // ---- On to the second mission -----------------------------------------
  // The story's cards read on from the loaded campaign until the third
  // ("Safe Harbour"), whose first choice opens the Map page on its site.
  mAnswered.insert("O3:0");
  PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
  EventMessage* harbourCard = nullptr;
  for (int frame = 0; !harbourCard && frame < 20000; ++frame) {
    Play(1);
    for (EventMessage* m : REvents::Get()->InPlay())
      if (m->mName == "O3:0") harbourCard = m;
    if (!harbourCard) ReadDueStoryCards();
    if (GameClock::StoredLevel() != 5) PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
  }
  ASSERT_NE(harbourCard, nullptr) << "the third story card came";
  EXPECT_EQ(harbourCard->Title(), "Safe Harbour");
  if (hud->CurrentScreenIndex() != HUD::kMessage || REvents::Get()->Current() != harbourCard)
    REvents::Get()->Show(harbourCard);
  EXPECT_NE(ChoiceLabel(0).find("Take the harbour."), std::string::npos) << ChoiceLabel(0);
  ChooseEventOption(0);
  Play(1);
  ASSERT_EQ(hud->CurrentScreenIndex(), kMapPageScreen);
  StoryEntry& harbour = *StoryDB::Get()->FindEntry("O3");
  EXPECT_EQ(harbour.mStatus, STORY_RUNNING);
  const int32_t site = WorldEncounters::Get()->Cell(harbour.GetEncounter());
  ASSERT_GE(site, 0);

  // The page's main button, looked up each frame (the HUD may rebuild it).
  const auto mainButton = [hud]() -> UIOption* {
    auto* page = dynamic_cast<UILayoutMap*>(hud->GetBigPanel()->Page(UILayoutMap::kPageId));
    return page ? page->mPanels.mOption1 : nullptr;
  };
  const auto frames = [this](int n) {
    for (int i = 0; i < n; ++i) {
      Play(1);
      DrawFrames(1);
    }
  };
  // A click on the site on the globe selects it; the button sets it as the
  // mission target.
  WorldLinks* links = WorldLinks::Get();
  ASSERT_NE(links, nullptr);
  links->PerformTarget(site, 1);
  EXPECT_EQ(GetSelectedCell(), site);
  frames(2);
  ASSERT_NE(mainButton(), nullptr);
  ASSERT_TRUE(mainButton()->visible);
  EXPECT_EQ(mainButton()->mLabel, "Set Mission Target");
  PostUIEvent(UIEvent{mainButton()->mEvent.code, mainButton()->mEvent.argument}, 1);
  frames(2);
  EXPECT_EQ(Lander::Live().mState, LANDER_LAUNCHING);
  EXPECT_EQ(Lander::Live().mTargetCell, site);
  // The raid on the harbour is deployed from the chosen site: its button
  // starts the battle, a click on the site again does the same.
  EXPECT_EQ(GetSelectedCell(), site);
  ASSERT_TRUE(mainButton()->visible) << "the site offers its mission button";
  EXPECT_NE(mainButton()->mLabel.find("Deploy"), std::string::npos) << mainButton()->mLabel;
  ASSERT_EQ(mainButton()->mEvent.code, LAUNCHER_EXPLORE);
  EXPECT_EQ(links->DescribeTarget(site, 1), "Deploy");
  PostUIEvent(UIEvent{mainButton()->mEvent.code, mainButton()->mEvent.argument}, 1);
  for (int frame = 0; frame < 200 && !RunningBattle(); ++frame) {
    Play(1);
    if (!RunningBattle()) PostUIEvent(UIEvent{TAP_MENU_MESSAGE, 0}, 1);
  }
  RBattle* raid = RunningBattle();
  ASSERT_NE(raid, nullptr) << "the Deploy started the harbour's battle";
  EventScheduler::Get().mCountdown = 0.0f;  // the intro's click
  for (int frame = 0; frame < 20 && raid->mState < 2; ++frame) Play(1);
  ASSERT_EQ(raid->mState, 2);
  // The time bar's play button runs the fight, to its outcome card, won or
  // lost.
  PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
  for (int frame = 0; raid->mState != 4 && frame < 40000; ++frame) Play(1);
  ASSERT_EQ(raid->mState, 4);
  ASSERT_EQ(hud->CurrentScreenIndex(), HUD::kMessage);
  // The card is headed by the battle's grade, in capitals.
  const std::string outcome = REvents::Get()->Current()->Title();
  const std::set<std::string> grades = {
      "OVERWHELMING VICTORY", "DECISIVE VICTORY",   "CHALLENGING VICTORY", "NARROW VICTORY", "PYRRHIC VICTORY",
      "TOTAL MASSACRE",       "DEVASTATING DEFEAT", "CRUSHING DEFEAT",     "CLOSE DEFEAT",   "UNLUCKY DEFEAT"};
  EXPECT_EQ(grades.count(outcome), 1u) << outcome;
  EXPECT_EQ(player.mNemesis.mBattles.size(), 2u);
}

}  // namespace
