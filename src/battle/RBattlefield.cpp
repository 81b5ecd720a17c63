/*
 * Keeps a battle's unit lists and the settings that go with them. AddActor files a unit in list 0
 * and in its side's list, and the battlefield then owns it: ClearActors, run by Reset and by the
 * destructor, deletes it. The squad rows and the clock are process-wide. The functions at the end
 * turn command codes and number keys into slots and squads.
 */
#include "battle/RBattlefield.h"

#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/TacticalInput.h"
#include "strategy/crew/CUnit.h"

namespace {
int32_t gSquadRows[RBattlefield::kSquadCount][4];
}  // namespace

float BattleClock::sElapsed = 0.0f;
float BattleClock::sCutTimer = 0.0f;
float BattleClock::sPhase[3] = {0.0f, 0.0f, 0.0f};
float BattleClock::sSinceLastShot = 0.0f;
float BattleClock::sSimulatedTotal = 0.0f;
int32_t BattleClock::sSimulatedBattles = 0;

// The time since the last shot and the simulated-battle totals keep their values.
void BattleClock::Zero() {
  sElapsed = 0.0f;
  sCutTimer = 0.0f;
  sPhase[0] = sPhase[1] = sPhase[2] = 0.0f;
}

Vec3 RBattlefield::sAttackDirection{0.0f, 0.0f, 0.0f};

RBattlefield::RBattlefield() {
  // mStats = new BattleStats();
  ResetSettings();
}

RBattlefield::~RBattlefield() {
  ClearActors();
  // delete mStats;
}

RBattlefield* RBattlefield::Get() {
  RArena* arena = RArena::Get();
  return arena ? &arena->mField : nullptr;
}

void RBattlefield::ResetSettings() {
  mActionSlots[ACT_CAMERA] = 0;
  mActionSlots[ACT_MEGA_BOMB] = 0;
  mActionSlots[ACT_EMP] = 0;
  mActionSlots[ACT_EVAC] = 1;
  mActionSlots[ACT_SHOW_HUD] = 1;
  mActionSlots[ACT_SHOW_ICONS] = 1;
  // The rows are shared, so constructing another battlefield also puts every squad back to these
  // values.
  for (auto& row : gSquadRows) {
    row[0] = 3;
    row[1] = 6;
    row[2] = 8;
    row[3] = 6;
  }
}

// A unit must be added only once, since ClearActors deletes each entry of list 0. Its side is read
// here; a later change of mEnemy does not move it between the lists.
void RBattlefield::AddActor(RActor* unit) {
  if (!unit) return;
  mLists[0].push_back(unit);
  mLists[unit->mEnemy ? 2 : 1].push_back(unit);
}

void RBattlefield::AddGroup(const std::vector<RActor*>& group) {
  for (RActor* unit : group) AddActor(unit);
}

void RBattlefield::ClearActors() {
  // The lists are emptied first, so a unit's destructor never sees its neighbours.
  std::vector<RActor*> units;
  units.swap(mLists[0]);
  mLists[1].clear();
  mLists[2].clear();
  // The region walk and both grids describe the old list, so they are dropped before its units are
  // deleted.
  mRegion = Region();
  mGrid.Forget();
  mSeparationGrid.Forget();
  for (RActor* unit : units) delete unit;
}

void RBattlefield::Reset() {
  // FXMgr::ClearShots();
  ClearActors();
}

// ---- squads

int32_t (&RBattlefield::SquadRow(int squad))[4] {
  return gSquadRows[squad < 0 ? 0 : squad >= kSquadCount ? kSquadCount - 1 : squad];
}

int32_t RBattlefield::SquadSetting(int type, int squad) {
  if (type < 1 || type > 3 || squad < 0 || squad >= kSquadCount) return 0;
  return gSquadRows[squad][type - 1];
}

void RBattlefield::AssignSquadKey(int unitIndex) {
  int32_t key = 0;
  if (!TacticalInput::Get().mPendingKey.Take(key)) return;
  if (key < '1' || key > '8' || unitIndex < 0 || unitIndex >= static_cast<int>(mLists[0].size())) return;
  if (CUnit* crew = mLists[0][static_cast<size_t>(unitIndex)]->GetCrew()) crew->mFireteam = key - '1';
}

int ActionSlotOfCommand(int code) {
  if (code < 0 || code > 17) return -1;
  if (code <= 1) return 0;
  if (code <= 4) return 1;
  if (code <= 7) return 2;
  if (code <= 12) return 3;
  // Codes 13 to 17 have a slot each: 13 gives 4, 17 gives 8.
  return code - 9;
}

int SquadSettingOfSlot(int slot) { return slot >= 1 && slot <= 3 ? slot - 1 : -1; }

int SquadKeyNumber(int squad) {
  if (squad < 0 || squad > 9) return -1;
  return squad == 9 ? 0 : squad + 1;
}

int SquadFromKey(int character) {
  if (character == '0') return 9;
  if (character >= '1' && character <= '9') return character - '1';
  return -1;
}
