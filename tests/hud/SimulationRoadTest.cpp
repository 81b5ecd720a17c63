// The mission forecast through the program's own Main: on the intel page of
// a landed lander, the page's "Run Simulation" command (with the developer
// switch off, as a player has it) fights the site's encounter a hundred
// times in the scan arena and leaves its outcome for the chart; the squad's
// loadouts stay as they were, and leaving the page stops a simulation.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "MainRoadFixture.h"
#include "battle/RArena.h"
#include "battle/encounters/EncImp.h"
#include "battle/encounters/EncTable.h"
#include "core/data/DebugOpts.h"
#include "devtools/trials/SimulationTrial.h"
#include "devtools/trials/TrialMgr.h"
#include "hud/Loadouts.h"
#include "screens/IntelPage.h"
#include "strategy/links/ScreenLinks.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"

namespace {

class SimulationRoadTest : public MainRoadTest {
 protected:
  void SetUp() override {
    MainRoadTest::SetUp();
    mDebugKeys = DebugOptValue(DBG_ENABLE_DEBUG_KEYS);
    SetDebugOpt(DBG_ENABLE_DEBUG_KEYS, 1);  // the shipped value: no developer codes
    StartCampaignWithoutTutorial();
    ASSERT_FALSE(HasFatalFailure());
    MakeWeaponEffects();
    ManTheSquad();
  }
  void TearDown() override {
    SetDebugOpt(DBG_ENABLE_DEBUG_KEYS, mDebugKeys);
    MainRoadTest::TearDown();
  }
  // The lander landed at the first site with an active encounter, and the
  // intel page opened as its tab opens it.
  void OpenIntelAtASite() {
    const Site* target = nullptr;
    for (const Site& site : SiteList()) {
      if (site.mCell < 0 || (site.mFlags & 1) || target) continue;
      for (int32_t i : site.mEncounters)
        if (EncImp* e = EncTable::Get().At(i); e && !e->Done() && !target) {
          e->mBytes[1] = 1;
          if (GetEncounterAtCell(site.mCell) == i) target = &site;
        }
    }
    ASSERT_NE(target, nullptr);
    CPlayer::Get().mFlags |= (uint64_t{1} << 12) | (uint64_t{1} << 8);
    Lander& lander = Lander::Live();
    lander.mState = LANDER_ARRIVED;
    lander.mTargetCell = target->mCell;
    HUD::Get()->ShowScreen(HUD::kFirstPage + UIIntel::kPageId);
    ASSERT_EQ(ScreenLinks::ShownScreen(), SimulationTrial::kIntelScreen);
    ASSERT_GE(GetSelectedCellSite(), 0) << "the scan selects the target's cell";
  }
  static std::vector<LoadoutPair> Squad(int slot) {
    const LoadoutSlot* s = PlayerLoadouts().Slot(slot);
    return s ? s->sections[2] : std::vector<LoadoutPair>{};
  }
  int32_t mDebugKeys = 1;
  // The weapon-effect manager, which the game makes at its graphics start
  // (the null device has none): it holds the weapons' ranges and bursts.
};

bool Same(const std::vector<LoadoutPair>& a, const std::vector<LoadoutPair>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].code != b[i].code || a[i].value != b[i].value) return false;
  return true;
}

TEST_F(SimulationRoadTest, AHundredBattlesGiveTheChartAndTheChanceAndKeepTheLoadouts) {
  // Two loadouts the player made: the first slot and the last before
  // "REVERT".
  LoadoutCollection& loadouts = PlayerLoadouts();
  const int last = loadouts.RevertIndex() - 1;
  ASSERT_GT(last, 0);
  loadouts.Slot(0)->Capture(loadouts);
  loadouts.Slot(last)->Capture(loadouts);
  const std::vector<LoadoutPair> first = Squad(0), eighth = Squad(last);
  ASSERT_FALSE(first.empty());
  OpenIntelAtASite();

  PostUIEvent(UIEvent{SIMULATION_TRIALS, -1}, 1);
  ASSERT_TRUE(TrialMgr::Running()) << "the page's option runs the simulation";
  EXPECT_TRUE(RArena::GetAt(1)->mSimulationFlag);
  EXPECT_FALSE(RArena::GetAt(0)->mSimulationFlag) << "the live arena stands still";
  EXPECT_EQ(RArena::CurrentIndex(), 0);
  EXPECT_EQ(SimulationTrial::ResultText(), "");
  for (int frame = 0; frame < 20000 && TrialMgr::Running(); ++frame) Play(1);
  ASSERT_FALSE(TrialMgr::Running()) << "a hundred battles end by themselves";
  EXPECT_FALSE(RArena::GetAt(1)->mSimulationFlag);
  EXPECT_EQ(TrialIndex, SimulationTrial::kBattles);

  // A hundred samples and a hundred echoes of half their weight.
  const float* h = SimulationTrial::Histogram();
  EXPECT_FLOAT_EQ(std::accumulate(h, h + SimulationTrial::kBuckets, 0.0f), 150.0f);
  const std::string text = SimulationTrial::ResultText();
  ASSERT_EQ(text.rfind("SIM RESULTS\n\r", 0), 0u) << text;
  const size_t end = text.find("% Chance of Victory\n\r");
  ASSERT_NE(end, std::string::npos) << text;
  const int chance = std::stoi(text.substr(13, end - 13));
  EXPECT_GE(chance, 0);
  EXPECT_LE(chance, 100);
  // The units fought: the one that did the most damage has the whole share.
  bool leader = false;
  for (int serial = 0; serial < 200; ++serial) leader = leader || SimulationTrial::UnitDamageShare(serial) == 1.0f;
  EXPECT_TRUE(leader);
  EXPECT_TRUE(Same(Squad(0), first)) << "the simulation erased no loadout";
  EXPECT_TRUE(Same(Squad(last), eighth));

  // Opening the page again forgets the chart.
  HUD::Get()->ShowScreen(-1);
  HUD::Get()->ShowScreen(HUD::kFirstPage + UIIntel::kPageId);
  EXPECT_EQ(SimulationTrial::ResultText(), "");
}

TEST_F(SimulationRoadTest, LeavingThePageStopsTheSimulationAndTheGameRunsOn) {
  OpenIntelAtASite();
  PostUIEvent(UIEvent{SIMULATION_TRIALS, -1}, 1);
  ASSERT_TRUE(TrialMgr::Running());
  Play(1);
  HUD::Get()->ShowScreen(-1);
  Play(2);
  EXPECT_FALSE(TrialMgr::Running());
  EXPECT_FALSE(RArena::GetAt(1)->mSimulationFlag);
  EXPECT_LT(TrialIndex, SimulationTrial::kBattles);
  EXPECT_GE(GameClock::StoredLevel(), 3) << "unpaused";
  // The option given again while none runs starts a new one; given while
  // it runs, it finishes it.
  HUD::Get()->ShowScreen(HUD::kFirstPage + UIIntel::kPageId);
  PostUIEvent(UIEvent{SIMULATION_TRIALS, -1}, 1);
  ASSERT_TRUE(TrialMgr::Running());
  PostUIEvent(UIEvent{SIMULATION_TRIALS, -1}, 1);
  EXPECT_FALSE(TrialMgr::Running());
  EXPECT_FALSE(RArena::GetAt(1)->mSimulationFlag);
}

}  // namespace
