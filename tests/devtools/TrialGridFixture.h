#pragma once
// The encounter trials on a battle built in code: a laid-out encounter
// table of 212 empty encounters fought in the open field, a scratch working
// folder for the reports under "Out\", and a walk through a trial's grid in
// which the test sets both sides of every battle before it ends.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/BattleStatScale.h"
#include "battle/encounters/EncTable.h"
#include "devtools/deploy/BattleDeployment.h"
#include "devtools/trials/CombatTrials.h"
#include "devtools/trials/TrialMgr.h"
#include "support/ScratchFolder.h"

namespace trialtest {

class EncounterTrialTest : public battletest::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ASSERT_TRUE(mScratch.MakeAndEnter("trials"));
    EncTable& table = EncTable::Get();
    table.Clear();
    std::vector<EncSlot> slots;
    EncTable::Layout(slots);
    table.Instantiate(slots);
    for (int i = 0; i < table.Size(); ++i) {
      table.At(i)->SiteGenCtx().Terrain = false;
      table.At(i)->SiteGenCtx().City = false;
    }
    RArena::Get()->mBattle = nullptr;
  }
  void TearDown() override {
    CurrentTrial = &CombatTrials::Encounters();
    TrialMgr::Stop();
    StatScaleHook() = nullptr;
    PopulateHook() = nullptr;
    RArena::Get()->mSimulationFlag = 0;
    RArena::Get()->mBattle = nullptr;
    EncTable::Get().Clear();
    mScratch.Remove();
    BattleTest::TearDown();
  }

  // Both sides of the battle anew: a unit of side 1 with health h1 of 100
  // and one of side 2 with h2 of 100; a negative health puts no unit there.
  void Sides(float h1, float h2) {
    Field().ClearActors();
    if (h1 >= 0.0f) Add(1, Vec3(10, 10, 0), h1);
    if (h2 >= 0.0f) Add(2, Vec3(60, 10, 0), h2);
  }

  // Walks the running trial's grid to its end (or the limit): before each
  // battle ends, sides(row, a, b, repeat) sets the field. The battles walked.
  int RunGrid(const std::function<void(int, int, int, int)>& sides, int limit = 100000) {
    int battles = 0;
    while (TrialMgr::Running() && battles < limit) {
      int row, a, b, repeat;
      TrialMgr::CellOf(row, a, b, repeat);
      sides(row, a, b, repeat);
      TrialMgr::NextBattle();
      ++battles;
    }
    return battles;
  }

  // The lines of a report written under "Out\".
  static std::vector<std::string> Lines(const std::string& name) {
    std::vector<std::string> lines;
    std::ifstream in("Out/" + name);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The comma-separated fields of a line (a trailing comma gives no field).
  static std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
      if (c == ',') {
        fields.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    if (!field.empty()) fields.push_back(field);
    return fields;
  }

  testsupport::ScratchFolder mScratch;
};

}  // namespace trialtest
