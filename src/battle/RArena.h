#pragma once
// Everything one tactical battle consists of. The program keeps exactly two
// arenas: 0 the live battle, 1 the intelligence screen's unit view and its
// simulated trial. A process-wide current index picks the one that every
// battle service works on; between frames it is 0.

#include <cstdint>
#include <vector>

#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "core/math/Vec3.h"
#include "terrain/CCubeMap.h"
#include "terrain/GenCtx.h"
#include "terrain/view/RTerrain.h"

class RArena {
 public:
  static constexpr int kCount = 2;

  RArena();
  ~RArena();
  RArena(const RArena&) = delete;
  RArena& operator=(const RArena&) = delete;

  // The arena of index 0 or 1; the first call builds both.
  static RArena* GetAt(int index);
  static RArena* Get();
  static int CurrentIndex();
  static void SetCurrent(int index);
  // Each arena is built and destroyed while it is current; index 0 after.
  static void CreateBoth(RArena** table);
  static void DestroyBoth(RArena** table);
  // The device is going: both arenas' terrains release what they made on
  // it. Builds no arena.
  static void ReleaseDeviceObjects();

  // The battle's once-per-frame entry: arena 0 unless time is held or arena 1
  // runs a simulation, then arena 1 while it simulates.
  static void UpdateAll();
  // One frame's worth of steps of the current arena: one, or 25 fixed steps
  // of 0.05 s while it simulates.
  static void StepCurrent();
  // One step of the current arena by the game time step.
  static void Step();
  // The cursor's point on the plane z = -2 and the camera eye, for the
  // tactical input.
  static void StoreViewPoints();
  // Arena 1 shows a mission's units without fighting them.
  static bool IsPreview(int kind);

  // A world coordinate truncated toward zero to a cell coordinate; far-off
  // or non-finite values give -1, off every map.
  static int32_t CellCoord(float v);

  // The battle map, or null in the open field.
  CCubeMap* Map() { return mTerrainFlag ? &mMap : nullptr; }
  const CCubeMap* Map() const { return mTerrainFlag ? &mMap : nullptr; }
  // The ground height at (x, y); flat in the open field.
  float GroundHeightAt(const Vec3& p) const;
  // The ground cell type 0..4 under (x, y); 0 in the open field, 4 off the map.
  int CellTypeAt(const Vec3& p) const;
  // Whether the running battle defends the player's base (a raid).
  bool IsBaseDefence() const;
  // A battle request runs and has no result yet.
  bool BattleUndecided() const;
  // The player may retreat: progress flag 12 and no city battle.
  bool CanEvacuate() const;
  // A location's settings become the arena's: its live flag, terrain flag,
  // rock kind and its own copy of them.
  void ApplyLocation(const GenCtx& ctx);
  // The location settings reach the current arena from GenCtx::Randomise,
  // and RTerrain::Get reaches the current arena's terrain.
  static void InstallLocationApplier();
  static void RemoveLocationApplier();

  // Prepares the current arena for a new battle: no shots in flight, the
  // cursor point and attack direction zeroed, the map built for the
  // location (null: the shared default settings; the same location's map is
  // not built again), the battlefield prepared, and in the open field the
  // sky scene's cloud puffs built. A generated map without an entrance for
  // a side is fought in the open field.
  void Setup(GenCtx* context);
  // Claims a steady light for each structure point (two at the centre on a
  // city map).
  void PlaceStructures();
  // On a battle map, the terrain's occupancy update; nothing in the open
  // field.
  void MoveOccupant(int32_t& recordedCell, int32_t x, int32_t y);

  // The developer's encounter cycling: step 1 moves the encounter index on
  // by one, step 4 back by one (other steps keep it), wrapping over the
  // encounter table; from no encounter, on goes to the first and back to the
  // last. The caller rebuilds the bunker while the scavenging page shows.
  void CycleEncounter(int step);

  // The location commands (battle/ArenaLocation). StartAt loads a location
  // into the current arena: the lander's fixed encounter cleared, a running
  // request marked over at once, the scheduler's first queue dropped, the
  // encounter started, the lander's trip ended and the big HUD screen closed.
  static void StartAt(const GenCtx& context, int index);
  // Steps the remembered site position (+1 for step 1, -1 for step 4, else
  // stays) round the world sites and loads that site's location, keeping the
  // HUD screen shown (the scavenging screen on a new bunker).
  static void CycleLocation(int step);
  // Kind 2 the raid set-up; kind 1 while the live flag is set the static
  // default set-up; otherwise the selected world-map cell's site, if any.
  static void ToggleLocation(int kind);
  // The static default set-up, after a saved game is loaded.
  static void StartDefault();
  // The frame's view drawing: the 3D unit view's while arena 1 is current,
  // else the scene view (the sky and the current arena's scene).
  static void RouteViewDraw();
  // The position after a step over count sites, and the one remembered.
  static int CycleStep(int position, int step, int count);
  static int CyclePosition();
  // The camera rig is the shell's (app/cameras/CameraRig). The terrain
  // (mMap) holds the arena's environment preset row.
  // The ground cell type under a point (0 in the open field).
  int TypeAt(const Vec3& p) const { return CellTypeAt(p); }
  // Side 1's or side 2's spawn points (point 0 is the side's main point).
  const std::vector<Vec3>& SpawnPoints(int side) const { return side == 2 ? mEnemySpawns : mPlayerSpawns; }
  Vec3& MainPoint(int side) { return side == 2 ? mEnemyMain : mPlayerMain; }

  // The settings of the place the battle is fought at, with their map
  // configuration; the first field is the source of the live flag.
  GenCtx mGenCtx;
  // 1 on a generated battle map, 0 in the open field.
  uint8_t mTerrainFlag = 1;
  // Set while the arena holds a location's battle set-up.
  uint8_t mLiveFlag = 0;
  int32_t mEncounterIndex = -1;
  int32_t mRockKind = 1;
  // Set while a simulated battle runs here.
  uint8_t mSimulationFlag = 0;
  // The battle map: the terrain, whose build fills the points below.
  RTerrain mMap;
  RBattlefield mField;
  // The arena's battle request, and the running one (it), null while no
  // battle is under way.
  RBattle mRequest;
  RBattle* mBattle = nullptr;
  // Set by a full RBattlefield::Begin: its units fight whether or not a
  // battle request runs (a location loaded by the developer's location
  // commands is fought without one).
  uint8_t mFightFlag = 0;
  // Attacks land: a battle request runs, or a begun battle fights.
  bool FightRuns() const { return mBattle != nullptr || mFightFlag != 0; }
  std::vector<Vec3> mPlayerSpawns;
  std::vector<Vec3> mEnemySpawns;
  Vec3 mPlayerMain{0.0f, 0.0f, 0.0f};
  Vec3 mEnemyMain{0.0f, 0.0f, 0.0f};
  std::vector<Vec3> mStructurePoints;
};
