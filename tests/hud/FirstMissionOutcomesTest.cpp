// The first mission's battle over fifty seeds, as a new campaign at Normal
// fights it with two and with four crew members of its starting crew and
// stocks, with the assist of the first battles and with retreats open (no
// assist): the end rules' results, the battle time and each side's weapon
// damage, printed. A survey for balancing rather than a check, so it is off
// by default: run it with --gtest_also_run_disabled_tests.

#include <gtest/gtest.h>

#include <cstdio>

#include "battle/RBattle.h"
#include "support/FirstMissionBattle.h"

namespace {

TEST(FirstMissionOutcomes, DISABLED_FiftySeedsFoughtByTheBrains) {
  constexpr int kSeeds = 50;
  for (const int crew : {2, 4})
    for (const bool assist : {true, false}) {
      int results[5] = {0, 0, 0, 0, 0};
      double elapsed = 0.0, dealt[2] = {0.0, 0.0};
      int bothFired = 0, survivors[2] = {0, 0};
      for (int seed = 1; seed <= kSeeds; ++seed) {
        testsupport::FirstMissionBattle battle;
        ASSERT_TRUE(battle.Begin(crew, 1, assist));
        const testsupport::MissionOutcome o = battle.Fight(static_cast<uint32_t>(seed));
        battle.End();
        ASSERT_GE(o.result, BR_VICTORY) << "seed " << seed << ": undecided";
        ++results[o.result];
        elapsed += o.elapsed;
        dealt[0] += o.dealt[0];
        dealt[1] += o.dealt[1];
        survivors[0] += o.survivors[0];
        survivors[1] += o.survivors[1];
        if (o.dealt[0] > 0.0f && o.dealt[1] > 0.0f) ++bothFired;
      }
      std::printf(
          "crew %d, %s: %d victories, %d defeats, %d retreats; %.1f s on average; weapon damage dealt "
          "%.0f by the squad and %.0f by the enemy on average; both sides hit in %d battles; survivors on "
          "average %.1f of the squad's units and %.1f of the enemy's\n",
          crew, assist ? "assist" : "no assist", results[BR_VICTORY], results[BR_DEFEAT], results[BR_RETREAT],
          elapsed / kSeeds, dealt[0] / kSeeds, dealt[1] / kSeeds, bothFired, double(survivors[0]) / kSeeds,
          double(survivors[1]) / kSeeds);
    }
}

}  // namespace
