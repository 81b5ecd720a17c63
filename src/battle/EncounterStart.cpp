#include "battle/EncounterStart.h"

#include <cstdio>
#include <string>

#include "app/clock/GameClock.h"
#include "battle/ArenaSceneLinks.h"
#include "battle/BattleRequestLinks.h"
#include "battle/CritterClass.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/Spawning.h"
#include "battle/TacticalInput.h"
#include "battle/encounters/EncTable.h"
#include "core/math/Noise.h"
#include "core/math/Random.h"
#include "platform/os/CRand.h"
#include "effects/lights/TransientLights.h"
#include "research/TechItem.h"
#include "strategy/links/CampaignLinks.h"
#include "terrain/CCubeMap.h"
#include "terrain/GenCtx.h"
#include "terrain/MapGen.h"
#include "terrain/MapPalette.h"

namespace {

// The tint palette has eight entries for the ten weapon kinds; kinds 8 and
// 9 take entry 0 when their draw asks for a tint.
constexpr uint32_t kTintPalette[8] = {0xff4488ff, 0, 0xff00ff00, 0xff0000ff, 0xffff00ff, 0xffffff00, 0xffff8800, 0xff888888};

struct NameList {
  const char* names[8];
  int count;
};
// By selector 0..9: the primary and the alternative weapons.
const NameList kPrimary[10] = {
    {{"Rifle", "Pistol"}, 2},
    {{"Rifle", "Shotgun"}, 2},
    {{"Rifle", "Machinegun", "Shotgun"}, 3},
    {{"Rifle", "Machinegun", "Grenade Launcher", "Laser", "Sniper Rifle"}, 5},
    {{"Machinegun", "Plasma"}, 2},
    {{"Laser", "Storm Staff"}, 2},
    {{"Laser", "Storm Staff"}, 2},
    {{"Rifle", "Machinegun", "Shotgun"}, 3},
    {{"Rifle", "Machinegun", "Grenade Launcher", "Laser", "Sniper Rifle"}, 5},
    {{"Rifle", "Pistol"}, 2},
};
const NameList kAlternative[10] = {
    {{"Cannon", "Grenade Launcher", "Minigun", "Guided Missiles", "Mortar", "Plasma", "Railgun", "Rocket Launcher"}, 8},
    {{"Mortar", "Rocket Launcher"}, 2},
    {{"Mortar", "Rocket Launcher", "Cannon"}, 3},
    {{"Minigun", "Mortar", "Rocket Launcher", "Vortex Gun"}, 4},
    {{"Railgun", "Guided Missiles"}, 2},
    {{"Laser", "Storm Staff", "Zero-Ray", "Sonic", "Wave"}, 5},
    {{"Laser", "Storm Staff", "Zero-Ray", "Sonic", "Wave"}, 5},
    {{"Mortar", "Rocket Launcher", "Cannon"}, 3},
    {{"Minigun", "Mortar", "Rocket Launcher", "Vortex Gun"}, 4},
    {{"Cannon", "Grenade Launcher", "Minigun", "Guided Missiles", "Mortar", "Plasma", "Railgun", "Rocket Launcher"}, 8},
};

// A name of the list by one draw: "& 1" for two names, "% 3", "& 3", "% 5", "& 7".
const char* DrawName(const NameList& list) {
  const uint32_t r = RandGameU32();
  switch (list.count) {
    case 2: return list.names[r & 1];
    case 3: return list.names[r % 3];
    case 4: return list.names[r & 3];
    case 5: return list.names[r % 5];
    default: return list.names[r & 7];
  }
}

int32_t DrawPick(int k, const NameList* lists) {
  int s = k;
  if (k == 0) {
    static const int kFirst[4] = {0, 2, 3, 4};
    s = kFirst[RandGameU32() & 3];
  }
  return FindTechIndex(DrawName(lists[s]));
}

}  // namespace

BattleWeaponPicks& BattleWeaponPicks::Get() {
  static BattleWeaponPicks picks{};
  return picks;
}

bool BuildBattleMap(const GenCtx& ctx, CCubeMap& map, std::vector<Vec3> (&spawns)[2]) {
  // The generator's noise tables: made by the graphics start-up, and by
  // nothing in a headless game. They come out the same every time, so they
  // are made here again, keeping the process-wide generator where it was.
  const unsigned crand = os::CRandState();
  InitNoise();
  os::CSRand(crand);
  MapGrid grid;
  MapGen::GenerateGrid(grid, ctx);
  // The map image is a developer's picture of the grid, never read back.
  if (ctx.Verbose) MapGen::WriteImage(grid, "Map/Auto.BMP");
  spawns[0].clear();
  spawns[1].clear();
  if (!grid.Sound() || grid.width > CCubeMap::kMaxLoadSide || grid.height > CCubeMap::kMaxLoadSide) {
    map.Resize(GridSize{0, 0});
    return false;
  }
  map.Resize(GridSize{grid.width, grid.height});
  std::vector<Vec3> further[2];
  for (int32_t y = 0; y < grid.height; ++y)
    for (int32_t x = 0; x < grid.width; ++x) {
      const uint8_t code = grid.At(x, y);
      const MapPaletteRow* row = MapPalette::Row(code);
      map.CellAt(x, y).Type = row ? row->type : uint8_t{kCellRockWall};
      const Vec3 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f);
      if (code == kMapMainA || code == kMapMainB) spawns[code - kMapMainA].insert(spawns[code - kMapMainA].begin(), centre);
      if (code == kMapFurtherA || code == kMapFurtherB) further[code - kMapFurtherA].push_back(centre);
    }
  for (int side = 0; side < 2; ++side) {
    if (spawns[side].empty()) {
      map.Resize(GridSize{0, 0});
      spawns[0].clear();
      spawns[1].clear();
      return false;
    }
    spawns[side].resize(1);
    spawns[side].insert(spawns[side].end(), further[side].begin(), further[side].end());
  }
  for (int32_t y = 0; y < grid.height; ++y)
    for (int32_t x = 0; x < grid.width; ++x) {
      const Vec3 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f);
      map.CellAt(x, y).Elevation = TerrainNoiseHeight(centre, ctx, spawns[0][0], spawns[1][0]);
    }
  map.ComputeClearance();
  map.ComputeGradients();
  map.ComputeEdges();
  return true;
}

void StartEncounter(const GenCtx& settings, int index) {
  RArena* arena = RArena::Get();
  if (!arena) return;
  arena->mEncounterIndex = index;
  GameClock::SetSpeedLevel(3);
  TransientLights::Get().ResetAll();
  GenCtx ctx = settings;
  arena->Setup(&ctx);
  arena->mField.Begin(true);
  const BattleRequestLinks& links = GetBattleRequestLinks();
  if (links.resetCameraRig) links.resetCameraRig();
  if (!arena->mTerrainFlag)
    if (const auto scatter = GetArenaSceneLinks().scatterCloudPuffs) scatter();
  // Terrain: ResetArenaTrails () clears the lander trails of the scenery;
  // Effects: ParticleSystem::ClearAll ();
  FireTrigger("INIT ENC:" + std::to_string(index));
  // HUD: unless the HUD shows screen 36, the over-UI flash from the preset's colour 10 over 0.25 s;
  TacticalInput::Get().mBarks.Reset();
}

void StartEncounterBattle(uint32_t seed) {
  SeedGameRand(static_cast<int32_t>(seed));
  BattleWeaponPicks& picks = BattleWeaponPicks::Get();
  for (int32_t& item : picks.mItems) item = -1;
  for (int k = 0; k < BattleWeaponPicks::kKinds; ++k)
    picks.mTints[k] = (RandGameU32() & 1) ? kTintPalette[k < 8 ? k : 0] : 0u;
  for (int k = 0; k < BattleWeaponPicks::kKinds; ++k) {
    picks.mItems[k] = DrawPick(k, kPrimary);
    picks.mItems[BattleWeaponPicks::kKinds + k] = DrawPick(k, kAlternative);
  }
}

void SpawnEncounter(int side, const EncImp* encounter) {
  if (!encounter) return;
  for (const IMP_UNIT& u : encounter->mUnits) {
    if (u.Unit < 0 || u.Num <= 0) continue;
    SpawnActorGroups(u.Num > EncTable::kMaxGroups ? EncTable::kMaxGroups : u.Num, side, u.Unit, u.SubClass);
  }
}
