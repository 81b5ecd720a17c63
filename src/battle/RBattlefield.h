#pragma once
// The battle's units and the state they share: the three unit lists (all,
// the player's side, the enemy's), the per-side damage factors, the action
// slots of the player's special commands, the smoke and poison clouds that
// block lines of fire, the shot tracers and the squads' settings. Each arena
// embeds one; RBattlefield::Get gives the current arena's.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/UnitGrid.h"
#include "core/math/Vec3.h"

class RActor;

// The filters of a side walk; a unit is skipped when any set flag rejects it.
enum SideIterFlag : int {
  SIF_LIVING = 1,                // rejects dead units
  SIF_INACTIVE = 2,              // rejects units on the field
  SIF_ACTIVE = 4,                // rejects units off the field
  SIF_NOT_FIRST_FOLLOWER = 8,    // rejects group role 1
  SIF_GROUP_HEAD = 16,           // rejects every group role but 0
};

// The nine action slots.
enum ActionSlot : int {
  ACT_CAMERA = 0,
  ACT_SQUAD_STYLE = 1,
  ACT_SQUAD_ATTACK = 2,
  ACT_SQUAD_TARGET = 3,
  ACT_MEGA_BOMB = 4,
  ACT_EMP = 5,
  ACT_EVAC = 6,
  ACT_SHOW_HUD = 7,
  ACT_SHOW_ICONS = 8,
  ACT_SLOT_COUNT = 9
};

// A timed circle of smoke (kind 2) or poison gas (kind 3).
struct CloudZone {
  float mAge = 0.0f;
  float mLifetime = 0.0f;
  Vec3 mCentre{0.0f, 0.0f, 0.0f};
  float mRadius = 0.0f;
  const void* mOwner = nullptr;  // always empty
  int32_t mKind = 2;
};

// A line drawn for a while where a line of fire was tested.
struct Tracer {
  float mAge = 0.0f;
  float mLifetime = 0.0f;
  Vec3 mFrom{0.0f, 0.0f, 0.0f};
  Vec3 mTo{0.0f, 0.0f, 0.0f};
  uint32_t mColour = 0;
};

// The process-wide battle timers.
struct BattleClock {
  static float sElapsed;      // battle time in seconds, 0 at battle start
  static float sCutTimer;     // the cinematic camera's time since its last cut
  static float sPhase[3];     // the intro phases: before, during and after the fighting
  static float sSinceLastShot;
  static float sSimulatedTotal;
  static int32_t sSimulatedBattles;
  static void Zero();
};

// Walks one list of the current battlefield in order (side 0 all units).
class SideIter {
 public:
  void Begin(int flags, int side);
  RActor* Next();
  // Whether a unit passes the filter flags.
  static bool Passes(const RActor& unit, int flags);

 private:
  int mSide = 0;
  int mFlags = 0;
  size_t mPosition = 0;
  const std::vector<RActor*>* mList = nullptr;
};

class RBattlefield {
 public:
  static constexpr int kSquadCount = 10;

  RBattlefield();
  ~RBattlefield();
  RBattlefield(const RBattlefield&) = delete;
  RBattlefield& operator=(const RBattlefield&) = delete;

  static RBattlefield* Get();

  // Action slots to their start values and every squad row to (3, 6, 8, 6).
  void ResetSettings();
  void AddActor(RActor* unit);
  void AddGroup(const std::vector<RActor*>& group);
  // Deletes every unit and empties the lists.
  void ClearActors();
  void Reset();
  const std::vector<RActor*>& List(int n) const { return mLists[n]; }

  // ---- the battle's course
  void Begin(bool full);
  void Prepare();
  void Tick(float dt, bool trialStep);
  void SeparateActors();
  void UpdateActors();
  // The unit under the cursor becomes hovered (see BattlePicking.cpp).
  void PickHovered();
  // The unit of list 0 nearest to the ray, within reach of it; followers
  // off the field are passed over. Null when none is near enough.
  RActor* PickUnitOnRay(const Vec3& origin, const Vec3& direction, float reach) const;

  // ---- commands
  int32_t* GetActionSlot(int i) { return &mActionSlots[i]; }
  void UseCommand(int code);
  void SetCameraMode(int mode);
  void MegaBomb();
  void EmpBlast();
  // After a won battle: the crew's wound grades, quotas and medical points
  // (CrewWounds.cpp); when the post-battle screens close, the final grades.
  void AwardCrew();
  void ApplyCrewRecovery();

  // ---- squads (process-wide)
  // type 1 style, 2 attack, 3 target priority; the formation row is column 3.
  static int32_t SquadSetting(int type, int squad);
  static int32_t (&SquadRow(int squad))[4];
  void AssignSquadKey(int unitIndex);

  // ---- clouds and tracers
  void AddCloudZone(const Vec3& centre, float radius, float lifetime, int kind);
  int CountCloudZones(int side, const void* deed) const;
  // Whether a cloud blocks the line; every test leaves a tracer.
  bool LineThroughClouds(const Vec3& from, const Vec3& to);
  void AddTracer(const Vec3& from, const Vec3& to, float lifetime, uint32_t colour);
  void AgeCloudZones(float dt);
  void AgeTracers(float dt);
  const std::vector<CloudZone>& Clouds() const { return mClouds; }
  const std::vector<Tracer>& Tracers() const { return mTracers; }

  // ---- region query (one at a time)
  void RegionBegin(int x, int y, int reach);
  RActor* RegionNext();

  // ---- neighbour queries
  // The positions in list 0 of the units that may stand in the box,
  // ascending: while the units take their step the grid narrows them to
  // the squares the box meets, otherwise every unit is one.
  void UnitsNear(float x0, float y0, float x1, float y1, std::vector<uint32_t>& out) const;
  // Whether the separation pass and the units' step use the grid; off, they
  // walk the whole list, the reference the grid's results are held to.
  static bool sNeighbourGrid;

  // ---- focus
  void FocusByIcon(int icon, bool quiet);
  // The centre and radius of the box around the living units on the field
  // that also pass the filter (0 none); false when none passes.
  bool BoundsOf(int filter, Vec3& centre, float& radius) const;

  std::vector<RActor*> mLists[3];
  float mGauge = -1.0f;
  float mGaugeRate = 0.0f;
  // Damage taken by a unit is multiplied by its side's factor (0 the player's).
  float mSideDamage[2] = {1.0f, 1.0f};
  int32_t mMedicalPoints = 0;
  int32_t mMedicalPointsCopy = 0;
  int32_t mWoundCounts[3] = {0, 0, 0};
  std::vector<CloudZone> mClouds;
  std::vector<Tracer> mTracers;
  int32_t mActionSlots[ACT_SLOT_COUNT] = {0, 0, 0, 0, 0, 0, 1, 1, 1};

  // From the player's main point toward the enemy's, horizontal, length 2.
  static Vec3 sAttackDirection;

 private:
  struct Region {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    size_t next = 0;
    bool collected = false;  // the walk has asked the grid
    bool narrowed = false;   // walks the candidates from the grid, not list 0
    std::vector<uint32_t> candidates;
  } mRegion;
  // The units of list 0 by where they stand, built for the units' step.
  UnitGrid mGrid;
  UnitGrid mSeparationGrid;
  std::vector<Vec3> mSeparationPoints;
  std::vector<uint32_t> mSeparationIds, mSeparationNear;
};

// The special-action slot of a combat command code 0..17, -1 for others.
int ActionSlotOfCommand(int code);
// 0, 1, 2 for the action slots 1, 2, 3; -1 otherwise.
int SquadSettingOfSlot(int slot);
// The number key of a squad: 1..9 for squads 0..8, 0 for squad 9.
int SquadKeyNumber(int squad);
// The squad of a number key: "1".."9" give 0..8, "0" gives 9.
int SquadFromKey(int character);

// ---- side queries over the current battlefield
int BattleSideCountActive(int side);
float BattleSideDamageRatio(int side);
// The side's remaining strength 0..1 over its units on the field that are
// leaders or single units: h (a + h) / (H (H + A)) with H and A the maximum
// health and armour of all, h and a the health and armour of the living;
// 0 when H is 0.
float BattleSideStrength(int side);
float BattleSideMeanBravery(int side);
RActor* BattleSideNearestUnit(int side, const Vec3& point, float radius);
void BattleSideKillAll(int side);
// The battle's line of the developer menu: the current arena's encounter,
// its battle record's state (-1 while none runs) and the living units of
// each side, as "\nBattle: Enc 12  State 2  Units 6 v 9\n".
std::string BattleDebugText();
