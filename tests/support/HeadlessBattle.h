#pragma once
// A whole battle fought without a window, on the packed data of the run
// folder: a location's generated map in arena 0, groups of creatures and
// raiders for both sides at their main points, then battle steps of 0.05 s
// until one side has nobody left on the field or the time limit is reached.
// The tests and the benchmark share it.

#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/clock/GameClock.h"
#include "battle/ActorBrain.h"
#include "battle/CritterClass.h"
#include "battle/EffectDefinitions.h"
#include "battle/Formations.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/RMotor.h"
#include "battle/Spawning.h"
#include "core/data/CDatum.h"
#include "core/data/CSLibrary.h"
#include "core/data/NamePool.h"
#include "core/files/PakFile.h"
#include "core/math/Noise.h"
#include "core/math/Random.h"
#include "effects/weapons/FXMgr.h"
#include "platform/os/CRand.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "strategy/crew/CUnit.h"
#include "strategy/insights/Insight.h"
#include "support/RunFolder.h"
#include "terrain/GenCtx.h"
#include "terrain/MapGen.h"
#include "terrain/MapPalette.h"

namespace testsupport {

// One group: a class and the position of its unit row in the class's list;
// for the crew class, a crew member carrying the named weapon, a flak
// jacket and a medkit.
struct BattleGroup {
  int classIndex;
  int unitPosition;
  const char* crewWeapon = nullptr;
};

struct BattleResult {
  float elapsed = 0.0f;
  int survivors[2] = {0, 0};  // living units on the field, the player's and the enemy's
  bool sideGone = false;      // ended because one side had nobody left
  bool finite = true;         // no NaN or infinity in any position or pool
  bool onOpenCells = true;    // every walker on the field, living or fallen, stands on open ground
  double checksum = 0.0;      // positions and health of every unit at the end
  double stepCpuSeconds = 0.0;  // processor time of the battle steps alone, the set-up left out
};

class HeadlessBattle {
 public:
  // The data the battle reads, loaded as the game loads it; false without
  // the packed run folder.
  bool Load() {
    mOldDir = EnterPackedRunFolder();
    if (mOldDir.empty()) return false;
    mNames = std::make_unique<NamePool>();
    mLibrary = std::make_unique<CSLibrary>();
    mResearch = std::make_unique<RResearch>();
    LoadInsights();
    CritterClass::LoadAll();
    CritterUnit::LoadAll();
    InitEffectDefinitions();
    InitNoise();
    mEffects = std::make_unique<FXMgr>();
    return true;
  }
  void Unload() {
    RArena::SetCurrent(0);
    RBattlefield::Get()->ClearActors();
    Crew().clear();
    RArena::Get()->mFightFlag = 0;
    RArena::Get()->mTerrainFlag = 0;
    RArena::Get()->mMap.Resize(GridSize{0, 0});
    mEffects.reset();
    CritterUnit::FreeAll();
    CritterClass::FreeAll();
    ClearInsights();
    mResearch.reset();
    mLibrary.reset();
    CDatumRegistry::Get().Clear();
    mNames.reset();
    if (!mOldDir.empty()) std::filesystem::current_path(mOldDir);
    PakManager::Get().LoadDirectories();
  }

  // The location's map becomes arena 0's battle map, with each side's main
  // point and spawn points on its entrances.
  static void BuildMap(int location) {
    RArena::SetCurrent(0);
    RArena& arena = *RArena::Get();
    GenCtx ctx;
    ctx.Randomise(location, true);
    MapGrid grid;
    MapGen::GenerateGrid(grid, ctx);
    CCubeMap& map = arena.mMap;
    map.Resize(GridSize{grid.width, grid.height});
    std::vector<Vec3> entrances[2];
    for (int y = 0; y < grid.height; ++y)
      for (int x = 0; x < grid.width; ++x) {
        const uint8_t code = grid.At(x, y);
        const MapPaletteRow* row = MapPalette::Row(code);
        GridCell& cell = map.CellAt(x, y);
        cell.Type = row ? row->type : uint8_t{kCellRockWall};
        cell.Elevation = 0.0f;
        const Vec3 centre(float(x) + 0.5f, float(y) + 0.5f, 0.0f);
        if (code == kMapMainA) entrances[0].insert(entrances[0].begin(), centre);
        if (code == kMapMainB) entrances[1].insert(entrances[1].begin(), centre);
        if (code == kMapFurtherA && entrances[0].size() < 5) entrances[0].push_back(centre);
        if (code == kMapFurtherB && entrances[1].size() < 5) entrances[1].push_back(centre);
      }
    map.ComputeClearance();
    map.ComputeGradients();
    map.ComputeEdges();
    arena.mTerrainFlag = 1;
    for (int s = 0; s < 2; ++s)
      if (entrances[s].empty()) entrances[s].push_back(Vec3(s ? 100.0f : 28.0f, 64.0f, 0.0f));
    arena.mPlayerSpawns = entrances[0];
    arena.mEnemySpawns = entrances[1];
    arena.mPlayerMain = entrances[0][0];
    arena.mEnemyMain = entrances[1][0];
  }

  // Both sides' groups around their main points on free cells, each set up
  // as a battle sets up the units it places.
  static void Spawn(const std::vector<BattleGroup>& player, const std::vector<BattleGroup>& enemy) {
    RArena& arena = *RArena::Get();
    RBattlefield& field = *RBattlefield::Get();
    std::vector<RActor*> group;
    int placed = 0;
    for (int side = 1; side <= 2; ++side) {
      const Vec3 main = side == 1 ? arena.mPlayerMain : arena.mEnemyMain;
      for (const BattleGroup& g : side == 1 ? player : enemy) {
        CUnit* crew = BlankCrewUnit();
        if (g.crewWeapon) {
          Crew().push_back(std::make_unique<CUnit>(static_cast<int32_t>(Crew().size()), -1));
          crew = Crew().back().get();
          crew->mJob = JOB_SOLDIER;
          crew->mSlots[0].mContent = FindTechIndex(g.crewWeapon);
          crew->mSlots[kArmourSlot].mContent = FindTechIndex("Flak Jacket");
          crew->mSlots[3].mContent = FindTechIndex("Medkit");  // the first carried slot
        }
        MakeActorGroup(group, crew, side, g.classIndex, g.unitPosition, -1);
        field.AddGroup(group);
        for (RActor* unit : group) {
          const float a = 2.399963f * float(placed);
          Vec3 p(main.x + 3.0f * std::cos(a), main.y + 3.0f * std::sin(a), 0.0f);
          Vec3 free = main;
          if (!NearestFreeCell(p, 8, free) && !NearestFreeCell(main, 12, free)) free = main;
          PlaceForBattle(*unit, free, main, placed++);
        }
      }
    }
  }

  // The crew members of the battles fought, kept until the data goes.
  static std::vector<std::unique_ptr<CUnit>>& Crew() {
    static std::vector<std::unique_ptr<CUnit>> crew;
    return crew;
  }

  // A whole battle from the seed.
  static BattleResult Fight(int location, uint32_t seed, const std::vector<BattleGroup>& player,
                            const std::vector<BattleGroup>& enemy, float timeLimit) {
    BuildMap(location);
    RBattlefield& field = *RBattlefield::Get();
    field.ResetSettings();
    field.Begin(true);
    os::CSRand(seed);
    SeedGameRand(static_cast<int32_t>(seed));
    // Serials weigh in target choice: every battle numbers its units from 0.
    RActor::sNextSerial = 0;
    Spawn(player, enemy);
    GameClock::SetGameDelta(0.05f);
    BattleResult result;
    const std::clock_t stepStart = std::clock();
    while (BattleClock::sElapsed < timeLimit) {
      RArena::Step();
      if (SideAlive(1) == 0 || SideAlive(2) == 0) {
        result.sideGone = true;
        break;
      }
    }
    result.stepCpuSeconds = double(std::clock() - stepStart) / CLOCKS_PER_SEC;
    GameClock::SetGameDelta(0.0f);
    Inspect(result);
    return result;
  }

  static int SideAlive(int side) {
    int n = 0;
    SideIter it;
    it.Begin(SIF_LIVING | SIF_ACTIVE, side);
    while (it.Next()) ++n;
    return n;
  }

  static void Inspect(BattleResult& result) {
    result.elapsed = BattleClock::sElapsed;
    result.survivors[0] = SideAlive(1);
    result.survivors[1] = SideAlive(2);
    const CCubeMap* map = RArena::Get()->Map();
    for (RActor* unit : RBattlefield::Get()->List(0)) {
      const Vec3 p = unit->Position();
      for (float v : {p.x, p.y, p.z, unit->mHealth, unit->mShield, unit->mArmourDurability})
        if (!std::isfinite(v)) result.finite = false;
      result.checksum += double(p.x) * 1.7 + double(p.y) * 3.1 + double(unit->mHealth) * 0.37;
      if (unit->mInactive || unit->IsFlyingKind() || !map) continue;
      if (map->TypeAt(RArena::CellCoord(p.x), RArena::CellCoord(p.y)) != kCellOpen) result.onOpenCells = false;
    }
  }

 private:
  std::filesystem::path mOldDir;
  std::unique_ptr<NamePool> mNames;
  std::unique_ptr<CSLibrary> mLibrary;
  std::unique_ptr<RResearch> mResearch;
  std::unique_ptr<FXMgr> mEffects;
};

}  // namespace testsupport
