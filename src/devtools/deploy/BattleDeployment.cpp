/*
 * Fills the arena with units and sets each one down ready to fight. DeployBattleUnits restarts the
 * serial numbers, has the units made by the hook or from the encounter, then derives each place
 * from side, serial and spawn points. A place is moved to a free spot and to the ground before the
 * unit is teleported there and its occupied cell updated. Facing comes after that, because it is
 * worked out from the unit's position. Both the arena and the battlefield must exist, or nothing
 * happens.
 */
#include "devtools/deploy/BattleDeployment.h"

#include <cmath>
#include <vector>

#include "battle/ActorBrain.h"
#include "battle/ActorVisual.h"
#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/RMotor.h"
#include "battle/ShipTrack.h"
#include "core/math/Random.h"
#include "strategy/base/FreeSpot.h"
#include "strategy/crew/AutoEquip.h"

namespace {

// The class flag bits of units that stand at their own spawn point rather
// than in the player's block (turrets, flyers, hoverers).
constexpr uint32_t kNotInBlock = 0x2 | 0x4 | 0x8;

bool IsStructure(const RActor& unit) {
  return unit.mClassIndex == CritterClass::kCityTurret || unit.mClassIndex == CritterClass::kFortification;
}

// The arena's encounter, for a battle begun without a battle request (a
// trial whose battles are filled from their encounter).
void PopulateFromArena(RArena& arena) {
  if (arena.mBattle) {
    arena.mBattle->Populate();
    return;
  }
  // A temporary battle that carries just the encounter index; it is gone when this function
  // returns.
  RBattle fill;
  fill.mEncounter = arena.mEncounterIndex;
  fill.Populate();
}

// The spot at the ground's height there.
Vec3 OnGround(const RArena& arena, Vec3 p) {
  p.z = arena.GroundHeightAt(p);
  return p;
}

// Moves the unit's occupancy to the cell under p.
void Occupy(RArena& arena, RActor& unit, const Vec3& p) {
  // The casts drop the fraction, so x 12.9 falls in cell 12.
  arena.MoveOccupant(unit.mOccupantCell, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
}

}  // namespace

// Returned by reference so that a caller can assign its own filling function; while it is null,
// PopulateFromArena is used.
BattlePopulateHook& PopulateHook() {
  static BattlePopulateHook hook = nullptr;
  return hook;
}

// Units of the block share the middle point: with 5 points that is index 2. Others go round the
// points by serial, so serial 8 gets index 3. A negative serial counts as 0. For no points the
// result is 0, which is no valid index, so the caller checks for an empty list first.
int DeploySpawnIndex(int32_t serial, int count, bool block) {
  if (count <= 0) return 0;
  if (block) return count / 2;
  const int n = serial < 0 ? 0 : serial;
  return n % count;
}

Vec3 DeployBlockOffset(int32_t serial) {
  const int n = serial < 0 ? 0 : serial;
  const int c = n % 6, r = n / 6;
  // Six to a row, 1.1 apart. Serial 8 is column 2 of row 1, at (2.2, 1.1). The row's depth starts
  // over after three rows, shifted by 0.1: serial 20, in row 3, lands at (2.2, 0.3), and the
  // search for a free spot has to separate it from its neighbours.
  return Vec3(1.1f * float(c), 0.1f * float(r) + float(r % 3), 0.0f);
}

void FaceUnitToBattle(Vec3& direction, const RActor& unit) {
  RArena* arena = RArena::Get();
  if (!arena) {
    direction = Vec3(1.0f, 0.0f, 0.0f);
    return;
  }
  const int own = unit.mEnemy ? 2 : 1;
  const Vec3 home = arena->MainPoint(own);
  const Vec3 other = arena->MainPoint(own == 1 ? 2 : 1);
  const Vec3 p = unit.Position();
  // Points from the side's own main point to the unit, with the height left out, so the unit must
  // already stand in its place.
  Vec3 u(p.x - home.x, p.y - home.y, 0.0f);
  u.Normalise();
  Vec3 w(other.x - home.x, other.y - home.y, other.z - home.z);
  w.Normalise();
  const float r1 = RandGameRange(0.0f, 0.75f);
  const float r2 = RandGameRange(0.0f, 0.75f);
  // The outward direction weighs between 1 and 0.25, the direction to the other side's main point
  // between 0 and 0.75. The two draws are independent, so units of one side do not all face the
  // same way.
  direction = Vec3((1.0f - r2) * u.x + r1 * w.x, (1.0f - r2) * u.y + r1 * w.y, (1.0f - r2) * u.z + r1 * w.z);
  direction.Normalise();
}

void DeployBattleUnits() {
  RArena* arena = RArena::Get();
  RBattlefield* field = RBattlefield::Get();
  if (!arena || !field) return;
  AutoEquip::Get().Run(false, true);
  // Places follow from the serial, so numbering has to start at 0 before the units are made;
  // otherwise the block would begin in the middle of a row.
  RActor::sNextSerial = 0;
  if (BattlePopulateHook hook = PopulateHook()) hook();
  else PopulateFromArena(*arena);

  const Vec3 middle((arena->mPlayerMain.x + arena->mEnemyMain.x) * 0.5f,
                    (arena->mPlayerMain.y + arena->mEnemyMain.y) * 0.5f,
                    (arena->mPlayerMain.z + arena->mEnemyMain.z) * 0.5f);
  int structures = 0;
  // The walk may not change the list; a copy keeps it steady all the same.
  const std::vector<RActor*> units = field->List(0);
  for (RActor* unit : units) {
    const int side = unit->mEnemy ? 2 : 1;
    const std::vector<Vec3>& points = arena->SpawnPoints(side);
    // Only player units with none of the three flag bits stand in the block; enemies and the
    // player's turrets and flyers are spread over the spawn points.
    const bool block = side == 1 && (unit->mKindFlags & kNotInBlock) == 0;
    // A side without spawn points gathers at its main point.
    const Vec3 base = points.empty() ? arena->MainPoint(side)
                                     : points[DeploySpawnIndex(unit->mSerial, int(points.size()), block)];
    const Vec3 offset = DeployBlockOffset(unit->mSerial);
    const Vec3 wanted(base.x + offset.x, base.y + offset.y, base.z + offset.z);
    if (IsStructure(*unit)) {
      // A slot given beforehand is kept and does not use up a number.
      if (unit->mStructureSlot < 0) unit->mStructureSlot = structures++;
      const Vec3 p = OnGround(*arena, FindFreeSpot(wanted, 32.0f, 2, false));
      if (unit->mMotor) unit->mMotor->Teleport(p);
      Occupy(*arena, *unit, p);
      // Turns the turret towards the midpoint between the two main points; a midpoint straight
      // along +x gives heading 0.
      if (ShipTrack* turret = unit->mMotor ? unit->mMotor->GetTurretPart() : nullptr)
        turret->heading = std::atan2(middle.y - p.y, middle.x - p.x);
    } else {
      const Vec3 p = OnGround(*arena, FindFreeSpot(wanted, 6.0f, 1, block));
      if (unit->mMotor) unit->mMotor->Teleport(p);
      Occupy(*arena, *unit, p);
    }
    if (unit->mVisual) unit->mVisual->OnPlaced();
    if (unit->mBrain) unit->mBrain->SetOrderPoint(arena->MainPoint(side == 1 ? 2 : 1));
    Vec3 facing;
    FaceUnitToBattle(facing, *unit);
    if (unit->mMotor) unit->mMotor->SetFacing(facing);
    const bool flying = unit->IsFlyingKind();
    if (flying && arena->mLiveFlag && arena->Map()) {
      Vec3 p = unit->Position();
      // Flyers are lifted 22 to 26 above the ground, so over ground at 3 they hover between 25 and
      // 29. Only the height changes, so the occupied cell set above still holds.
      p.z = arena->GroundHeightAt(p) + RandGameRange(22.0f, 26.0f);
      if (unit->mMotor) unit->mMotor->Teleport(p);
    }
    // Keeps the low byte of the serial: 300 becomes 44.
    unit->mVariation = static_cast<uint8_t>(unit->mSerial & 0xff);
    if (unit->mBrain) {
      const int state = flying ? BS_AIR_IDLE : BS_ENGAGE_A;
      unit->mBrain->mState = state;
      // The timers are indexed by state, so the one set must belong to the state just given.
      unit->mBrain->mStateTimer[state] = 10.0f;
    }
    if (unit->mBrain) unit->InitStats();
  }

  // A scan in the second arena shows the enemy side alone.
  if (RArena::CurrentIndex() == 1 && !arena->mSimulationFlag)
    for (RActor* unit : field->List(0))
      if (!unit->mEnemy) {
        // The player's units go through the whole placing first and are killed only after that
        // loop has ended.
        unit->Kill();
        if (unit->mVisual) unit->mVisual->mDeathClock = 10.0f;
      }
}
