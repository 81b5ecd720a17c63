/*
 * Builds battle units and hands them to the battlefield. SpawnActor makes one unit, MakeActorGroup
 * links one or three of them, and AddGroupToField passes the group on; SpawnActorGroups and
 * SpawnPlayerSide run that chain for plain classes and for the player's slots. PlaceForBattle is a
 * later, separate step that gives a unit its position, first state and stats.
 */
#include "battle/Spawning.h"

#include <memory>

#include "battle/ActorBrain.h"
#include "battle/ActorVisual.h"
#include "battle/BattleScreenLinks.h"
#include "battle/CritterClass.h"
#include "battle/DeedSet.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/RMotor.h"
#include "research/TechItem.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/insights/Insight.h"

namespace {

constexpr int kLastSquadId = 89;
constexpr int kLastBaseId = 93;
constexpr int kTypeDrone = 5;
constexpr int kTypeCreature = 16;

bool IsSingleClass(int classIndex) {
  return classIndex == CritterClass::kCityTurret || classIndex == CritterClass::kFortification;
}

// Item indices by name, looked up for each spawn: a reloaded tech table
// may hold them elsewhere. -1 for an item the table lacks.
struct SpawnItems {
  int suit = FindTechIndex("Flight Suit");
  int harness = FindTechIndex("Flight Harness");
  int rocketLauncher = FindTechIndex("Rocket Launcher");
  int fire = FindTechIndex("Fire");
  int sonic = FindTechIndex("Sonic");
  int carapace = FindTechIndex("Carapace Armor");
  int microplate = FindTechIndex("Microplate");
  int bioEnhance = FindTechIndex("Monster Bio Enhance");
  int cyborg = FindTechIndex("Monster Cyborg");
};

bool Researched(int item) {
  const TechItem* tech = TechAt(item);
  return tech && tech->mResearched;
}

int StockOf(int item) {
  const TechItem* tech = TechAt(item);
  return tech ? tech->StockCount() : 0;
}

// The member's own hover gear: an equipment item with the HOVER flag.
int OwnFlightItem(const CUnit& member) {
  // The lowest matching slot wins, and only an index is returned: nothing is taken from the member
  // or from the stock.
  for (int slot = 0; slot < kFirstLimitedSlot; ++slot) {
    const ItemRef ref = ItemRef::Decode(member.mSlots[slot].mContent);
    if (ref.mKind != IK_ITEM) continue;
    const TechItem* tech = TechAt(ref.mIndex);
    if (tech && (tech->mFlags & (uint64_t{1} << TF_HOVER))) return ref.mIndex;
  }
  return -1;
}

float InsightBonus(int insight) {
  const Insight* in = InsightAt(insight);
  return in ? in->Bonus() : 0.0f;
}

void AddGroupToField(std::vector<RActor*>& group) {
  // The field takes over the units. Without a field they are deleted here, since nobody else holds
  // them; either way the vector comes back empty and can be reused.
  if (RBattlefield* field = RBattlefield::Get()) field->AddGroup(group);
  else
    for (RActor* unit : group) delete unit;
  group.clear();
}

}  // namespace

// The caller owns the returned unit until it is handed to a battlefield. Any side other than 1
// counts as enemy.
RActor* SpawnActor(CUnit* crew, int side, int classIndex, int unitIndex, int flightItem) {
  auto* unit = new RActor(classIndex, crew);
  unit->mEnemy = side != 1;
  const CritterClass* row = CritterClass::Get(classIndex);
  uint32_t flags = row ? row->mFlags : 0;
  if (flightItem >= 0) {
    unit->mFlightItem = flightItem;
    // The low four bits choose the motor, so the class's own low three are cleared and bit 3 is
    // set: 0x11 becomes 0x18, and CreateMotor gets 8.
    flags = (flags & ~7u) | 8u;
  }
  unit->mKindFlags |= flags;
  unit->CreateMotor(flags & 15u);
  unit->mHealth = unit->mHealthMax = 100.0f;
  unit->mUnitIndex = unitIndex;
  return unit;
}

std::vector<RActor*>& MakeActorGroup(std::vector<RActor*>& group, CUnit* crew, int side, int classIndex,
                                     int unitIndex, int flightItem) {
  // Clearing drops only the pointers, so units left from an earlier group must already have been
  // handed over or they leak.
  group.clear();
  const int size = IsSingleClass(classIndex) ? 1 : 3;
  for (int i = 0; i < size; ++i) {
    RActor* unit = SpawnActor(crew, side, classIndex, unitIndex, flightItem);
    unit->mGroupRole = i;
    // Followers wait off the field until their leader deploys them.
    unit->mInactive = i > 0;
    group.push_back(unit);
  }
  if (size == 3) {
    // Entries are indexed by role: the leader holds its followers at 1 and 2, and each follower
    // holds the leader at 0. The followers are not linked to each other here.
    group[0]->mGroup[1] = group[1];
    group[0]->mGroup[2] = group[2];
    group[1]->mGroup[0] = group[0];
    group[2]->mGroup[0] = group[0];
  }
  return group;
}

void SpawnActorGroups(int count, int side, int classIndex, int unitIndex) {
  std::vector<RActor*> group;
  for (int i = 0; i < count; ++i) {
    MakeActorGroup(group, BlankCrewUnit(), side, classIndex, unitIndex, -1);
    AddGroupToField(group);
  }
}

// The unit must have a brain; the motor and the visual may be missing. Only the low byte of the
// count is kept, so 300 is stored as 44.
void PlaceForBattle(RActor& unit, const Vec3& p, const Vec3& orderPoint, int placed) {
  if (unit.mMotor) unit.mMotor->Teleport(p);
  if (unit.mVisual) unit.mVisual->OnPlaced();
  unit.mBrain->SetOrderPoint(orderPoint);
  unit.mVariation = static_cast<uint8_t>(placed);
  const int state = unit.IsAirborne() ? BS_AIR_IDLE : BS_ENGAGE_A;
  unit.mBrain->mState = state;
  // The timer belongs to the state chosen above, because each state has its own entry.
  unit.mBrain->mStateTimer[state] = 10.0f;
  unit.InitStats();
}

// Made on first use and kept until the program ends. Every caller gets the same record, so a
// change made through one unit would show in all units that point at it.
CUnit* BlankCrewUnit() {
  static std::unique_ptr<CUnit> blank;
  static bool fillPending = true;
  if (!blank) blank = std::make_unique<CUnit>(-1, 0);
  if (fillPending) {
    blank->MakeDummy(0);
    fillPending = false;
  }
  return blank.get();
}

void SpawnPlayerSide() {
  const SpawnItems items;
  CPlayer& player = CPlayer::Get();
  RArena* arena = RArena::Get();
  // Without an arena or a map there is no ground to stand on, so each crew member needs flight
  // gear to take part.
  const bool openAir = !arena || !arena->Map();
  // These are local tallies for this fill: they stop two members from claiming the same piece,
  // while the stock itself is not changed here.
  int harnessLeft = StockOf(items.harness), suitLeft = StockOf(items.suit);
  std::vector<RActor*> group;

  for (int id = kFirstSquadId; id <= kLastSquadId; ++id) {
    const ItemRef ref = ItemRef::Decode(player.SquadSlotContent(id));
    if (ref.mKind != IK_CREW) continue;
    CUnit* member = player.Unit(ref.mIndex);
    if (!member || !member->mDeployed) continue;
    int flight = -1;
    if (openAir) {
      flight = OwnFlightItem(*member);
      // Own gear comes first, then a harness, then a suit. With one of each in stock and three
      // members without gear, the first gets the harness, the second the suit and the third stays
      // out.
      if (flight < 0 && harnessLeft > 0 && items.harness >= 0) --harnessLeft, flight = items.harness;
      else if (flight < 0 && suitLeft > 0 && items.suit >= 0) --suitLeft, flight = items.suit;
      if (flight < 0) continue;  // nothing to fly with: left aboard
    }
    // All three units of the group share this one crew record.
    MakeActorGroup(group, member, 1, CritterClass::kCrew, -1, flight);
    AddGroupToField(group);
  }

  for (int id = kFirstAuxId; id <= kLastBaseId; ++id) {
    const ItemRef ref = ItemRef::Decode(player.SquadSlotContent(id));
    const TechItem* tech = ref.mKind == IK_ITEM ? TechAt(ref.mIndex) : nullptr;
    if (!tech) continue;
    int classIndex, weapon = items.rocketLauncher, armour = items.microplate;
    float damage = 1.0f;
    if (tech->mType == kTypeDrone) {
      classIndex = CritterClass::kDrone;
      // The insight's bonus is a percentage, so 50 gives a strength of 0.5; a missing insight
      // gives 0, not the default of 1.
      damage = InsightBonus(19) * 0.01f;
    } else if (tech->mType == kTypeCreature) {
      // The step is -1 with neither project, 0 with either one and 1 with both. An insight bonus
      // of 30 then gives a strength of 0.1, 0.3 or 0.5.
      int n = -1;
      if (Researched(items.bioEnhance)) n = 0;
      if (Researched(items.cyborg)) n += 1;
      damage = InsightBonus(18) * 0.01f + 0.2f * float(n);
      if (tech->mPrimary == 1) {
        classIndex = CritterClass::kFireCreature, weapon = items.fire, armour = items.carapace;
      } else {
        // Only the weapon changes here; the armour stays the microplate chosen at the top of the
        // loop.
        classIndex = CritterClass::kSonicCreature, weapon = items.sonic;
      }
    } else {
      continue;  // only drones and creatures serve from the base slots
    }
    MakeActorGroup(group, BlankCrewUnit(), 1, classIndex, -1, -1);
    for (RActor* unit : group) {
      unit->mBrain->mDeeds->AddWeapon(weapon, -1);
      // Position 2 is the one the stat resolutions use for a sidearm, so here the main weapon
      // fills it too.
      unit->mBrain->mDeeds->AddWeapon(weapon, 2);
      unit->mArmourItem = armour;
      unit->SetArmourItem(armour);
      unit->mStrength = damage;
    }
    AddGroupToField(group);
  }
}

void ApplySceneEnvironment(int kind) {
  (void)kind;
  // Arena: RArena::SetEnvironment(kind) stores the scene's environment preset;
  BattleRedrawEnvironmentMap();
  // Arena scene: CloudPuffs::Build() rebuilds the cloud puffs;
}
