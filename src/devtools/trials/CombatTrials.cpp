/*
 * Defines four battle grids on top of TrialMgr and fills the two sides of their battles. Each
 * Start sets the grid's dimensions and then calls AllocResults; PopulateSide later spawns the
 * groups for the current cell. The encounter trial gathers its wins over a row's repeats in the
 * global EncWins and prints them on the last one. The unit trial feeds the grid's results back
 * into its group counts and fights the grid again.
 */
#include "devtools/trials/CombatTrials.h"

#include <cstdio>

#include "battle/ActorBrain.h"
#include "battle/CritterClass.h"
#include "battle/DeedSet.h"
#include "battle/EncounterStart.h"
#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "battle/Spawning.h"
#include "battle/encounters/EncTable.h"
#include "devtools/trials/TrialEncounters.h"
#include "strategy/base/OutputFile.h"

int32_t EncWins = 0;

namespace {

constexpr int kSoldierClass = 32;

struct Groups {
  int count;
  int classIndex;
};
struct Army {
  const char* name;
  Groups groups[8];
  // The entries of groups in use; the rest are zero and are not spawned.
  int size;
};
// The faction armies by variant: count x class, in spawn order.
const Army kArmies[6] = {
    {"PLAYER", {{10, 32}}, 1},
    {"GREEN", {{10, 6}, {8, 5}, {1, 8}, {4, 6}, {1, 9}, {1, 10}, {2, 7}}, 7},
    {"GREY", {{2, 15}, {4, 11}, {1, 18}, {1, 13}, {1, 16}, {2, 14}, {2, 12}, {1, 17}}, 8},
    {"NECRO", {{1, 22}, {5, 20}, {2, 21}, {3, 19}}, 4},
    {"WHITE", {{6, 23}, {3, 24}, {3, 25}, {1, 26}, {2, 27}, {1, 28}}, 6},
    {"PURE", {{6, 23}, {6, 33}, {6, 25}, {6, 35}}, 4},
};

// Classes 33 to 38 start at 0 groups; the floor in OnGridEnd lifts them to 1 after the first grid.
constexpr float kInitialGroupCounts[UnitTrial::kClasses] = {10, 8, 9, 7, 10, 5, 23, 6, 16, 10, 10, 14, 23, 9,
                                                            3,  4, 5, 4, 6, 3, 18, 5, 4, 6,  2,  23, 8, 6,
                                                            4,  6, 5, 2, 3, 0, 0,  0, 0, 0, 0};

void SpawnArmy(int side, int variant) {
  if (variant < 0 || variant >= 6) return;
  const Army& army = kArmies[variant];
  // Slot 0 takes the first subclass of each class.
  for (int i = 0; i < army.size; ++i) SpawnActorGroups(army.groups[i].count, side, army.groups[i].classIndex, 0);
}

}  // namespace

namespace CombatTrials {

// Made on first use and alive until the program ends, so CurrentTrial can fall back to it when
// another trial is deleted.
EncTrial& Encounters() {
  static EncTrial trial;
  return trial;
}
MixedTrial& Mixed() {
  static MixedTrial trial;
  return trial;
}
TimeTrial& Time() {
  static TimeTrial trial;
  return trial;
}
UnitTrial& Units() {
  static UnitTrial trial;
  return trial;
}

// Integer division makes the steps: row 7 gives 175 / 200 = 0 and 5 groups, row 8 gives 1 and 6
// groups.
int SoldierGroups(int row) { return (row * 25) / 200 + 5; }

int PickUnitWeapon(const RActor& unit) {
  // A negative class is sent to kind 0, because its remainder would be a negative index.
  const int kind = unit.mClassIndex < 0 ? 0 : unit.mClassIndex % BattleWeaponPicks::kKinds;
  return BattleWeaponPicks::Get().mItems[kind];
}

void SpawnArmedSquad(int side, int tech) {
  SpawnActorGroups(8, side, kSoldierClass, 0);
  if (tech < 0) return;
  // The walk covers whatever the side has on the field, so the squad has to be spawned first and
  // units already there are armed as well.
  SideIter it;
  it.Begin(0, side);
  while (RActor* unit = it.Next())
    if (unit->mBrain && unit->mBrain->mDeeds) unit->mBrain->mDeeds->AddWeapon(tech, -1);
}

}  // namespace CombatTrials

// ---- the encounter trial

std::string EncTrial::WinLine(int row, int wins, int repeats) {
  // No battle fought is no win: the rate is 0, never a share of nothing.
  const int rate = repeats > 0 ? wins * 100 / repeats : 0;
  char line[64];
  // The rate is cut to a whole number: 2 wins in 3 battles print as 66%.
  std::snprintf(line, sizeof line, "%d: Wins %d%%\n", row, rate);
  return line;
}

void EncTrial::Start() {
  int rows = EncTable::Get().Size();
  // The limit can only shorten the run; one above the table's size has no effect.
  if (mRowLimit > 0 && mRowLimit < rows) rows = mRowLimit;
  TrialRows = rows;
  TrialVariantsA = 1;
  TrialVariantsB = 1;
  TrialRepeats = mRepeats;
  TrialMgr::AllocResults();
  PrepareOutputFile(mOutPath, "Trials.txt", false);
  // Clears wins left over from a run that stopped in the middle of a row.
  EncWins = 0;
}

void EncTrial::BeginRow(int row) { StartEncounterAtSite(row); }

void EncTrial::PopulateSide(int side, int) {
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  if (side == 2) {
    SpawnEncounter(2, EncTable::Get().At(row));
    return;
  }
  SpawnActorGroups(CombatTrials::SoldierGroups(row), 1, kSoldierClass, 0);
  // The soldiers are spawned before this and armed after it; the loop below needs them on the
  // field.
  StartEncounterBattle(0);
  SideIter it;
  it.Begin(0, 1);
  while (RActor* unit = it.Next()) {
    const int weapon = CombatTrials::PickUnitWeapon(*unit);
    if (weapon >= 0 && unit->mBrain && unit->mBrain->mDeeds) unit->mBrain->mDeeds->AddWeapon(weapon, -1);
  }
}

void EncTrial::Report() {
  int alive1, alive2, dead1, dead2;
  CountSides(alive1, alive2, dead1, dead2);
  // A tie counts as a win for side 1, even when neither side has anyone left.
  if (alive1 >= alive2) ++EncWins;
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  // Earlier repeats only add to EncWins. With 10 repeats the line is written at repeat 9, and the
  // count is then cleared for the next row.
  if (repeat != TrialRepeats - 1) return;
  const std::string line = WinLine(row, EncWins, TrialRepeats);
  AppendToFile(mOutPath, "%s", line.c_str());
  std::fputs(line.c_str(), stdout);
  // Flushed so that each line shows at once even when the output goes to a pipe or file.
  std::fflush(stdout);
  EncWins = 0;
}

// ---- faction armies

void MixedTrial::Start() {
  TrialRows = 1;
  TrialVariantsA = 6;
  TrialVariantsB = 6;
  TrialMgr::AllocResults();
}

void MixedTrial::PopulateSide(int side, int variant) { SpawnArmy(side, variant); }

std::string MixedTrial::VariantName(int index) const {
  return index >= 0 && index < 6 ? kArmies[index].name : std::string();
}

// A single cell of variant 0 against variant 0, so the inherited PopulateSide gives both sides the
// PLAYER army.
void TimeTrial::Start() {
  TrialRows = 1;
  TrialVariantsA = 1;
  TrialVariantsB = 1;
  TrialMgr::AllocResults();
  mTimer = std::make_unique<ProfileTimer>();
  mTimer->Start("TimeTrial");
}

void TimeTrial::OnGridEnd() { mTimer.reset(); }

// ---- single classes

void UnitTrial::Start() {
  TrialRows = 1;
  TrialVariantsA = kClasses;
  TrialVariantsB = kClasses;
  TrialMgr::AllocResults();
  mPasses = 0;
  for (int i = 0; i < kClasses; ++i) mGroupCounts[i] = kInitialGroupCounts[i];
}

void UnitTrial::PopulateSide(int side, int variant) {
  if (variant < 0 || variant >= kClasses) return;
  int row, a, b, repeat;
  CellOf(row, a, b, repeat);
  // Class 35 against itself leaves side 2 without groups.
  if (side == 2 && a == 35 && b == 35) return;
  // The count is kept as a fraction and cut only here: 9.64 still fields 9 groups.
  SpawnActorGroups(static_cast<int>(mGroupCounts[variant]), side, variant, 0);
}

std::string UnitTrial::VariantName(int index) const {
  const CritterClass* c = CritterClass::Get(index);
  return c ? c->mName : std::string();
}

void UnitTrial::OnGridEnd() {
  for (int i = 0; i < kClasses; ++i) {
    double sum = 0.0;
    int n = 0;
    for (int row = 0; row < TrialRows; ++row)
      for (int b = 0; b < TrialVariantsB; ++b) {
        // The battle index of repeat 0 divided by the repeats gives the cell's place in
        // TrialResults; places outside the results are left out of the mean.
        const int cell = CellIndex(row, i, b, 0) / std::max(TrialRepeats, 1);
        if (cell < 0 || cell >= static_cast<int>(TrialResults.size())) continue;
        sum += TrialResults[cell];
        ++n;
      }
    const double m = n > 0 ? sum / n : 0.0;
    // A class with a mean below 0 gains 0.36 of a group, and one at 0 or above loses as much. The
    // change adds up over passes: 10 becomes 9.64, 9.28, then 8.92, and fields 8 from there.
    mGroupCounts[i] += m < 0.0 ? 0.36f : -0.36f;
    if (mGroupCounts[i] < 1.0f) mGroupCounts[i] = 1.0f;
  }
  if (mPasses < kPasses) {
    ++mPasses;
    TrialMgr::Rewind();
    TrialMgr::NextBattle();
  }
}
