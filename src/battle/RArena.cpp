#include "battle/RArena.h"

#include <cmath>
#include <cstdio>

#include "app/clock/GameClock.h"
#include "battle/ArenaSceneLinks.h"
#include "battle/BattleCameraLinks.h"
#include "battle/BattlePicking.h"
#include "battle/CityRing.h"
#include "battle/TacticalInput.h"
#include "battle/TrialStepLinks.h"
#include "battle/encounters/EncTable.h"
#include "core/math/Noise.h"
#include "core/tweaks/Tweaks.h"
#include "effects/labels/WorldLabels.h"
#include "effects/lights/TransientLights.h"
#include "effects/weapons/FXMgr.h"
#include "effects/particles/ParticleSystem.h"
#include "platform/os/CRand.h"
#include "strategy/base/FreeSpot.h"
#include "strategy/base/Player.h"

namespace {
int gCurrentArena = 0;

// A simulated battle advances this many fixed steps per frame.
constexpr int kSimulationSteps = 25;
constexpr float kSimulationStep = 0.05f;

struct ArenaTable {
  RArena* slots[RArena::kCount] = {nullptr, nullptr};
  bool built = false;
  ~ArenaTable() { RArena::DestroyBoth(slots); }
};

ArenaTable& Table() {
  static ArenaTable table;
  return table;
}
}  // namespace

RArena::RArena() {
  mGenCtx.Live = 1;
  mGenCtx.Verbose = false;
  mGenCtx.Structure = 0;
  mGenCtx.City = false;
  mGenCtx.Terrain = true;
  // The arena starts in the open field, until a location is set up.
  mTerrainFlag = 0;
  mMap.Attach({&mTerrainFlag, &mGenCtx, &mPlayerSpawns, &mEnemySpawns, &mPlayerMain, &mEnemyMain, &mStructurePoints});
}

namespace {
// The structure lights' sets and colours, live in the tweak registry; the
// registry's city entries are left out, as no light reads them.
void OfferLightTweaks() {
  static bool sDone = false;
  if (sDone) return;
  sDone = true;
  static const float kMin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  static const float kMax[4] = {100.0f, 100.0f, 100.0f, 10.0f};
  Tweaks::AddParam("als.gBunkerParam", TransientLights::sMainSet, kMin, kMax, "Height", "Radius", "Sep", "Intensity");
  Tweaks::AddParam("als.gAmbientParam", TransientLights::sSecondarySet, kMin, kMax, "Height", "Radius", "Sep",
                   "Intensity");
  Tweaks::AddColour("als.gBunkerCol", TransientLights::sMainColour);
  Tweaks::AddColour("als.gAmbientCol", TransientLights::sSecondaryColour);
}
}  // namespace

void RArena::ApplyLocation(const GenCtx& ctx) {
  OfferLightTweaks();
  mLiveFlag = ctx.Live;
  mTerrainFlag = ctx.Terrain ? 1 : 0;
  mRockKind = ctx.Config.CliffMode;
  mGenCtx = ctx;
  TransientLights::SetMapParams(ctx.Config.Structure, ctx.Config.Land);
}

namespace {
void ApplyToCurrentArena(const GenCtx& ctx) {
  if (RArena* arena = RArena::Get()) arena->ApplyLocation(ctx);
}
}  // namespace

namespace {
RTerrain* CurrentTerrain() { return &RArena::Get()->mMap; }

// The current arena's battle map as the free-spot searches read it: a cell
// is free when it is open ground that no unit counts in.
const BattleGridView* CurrentArenaGrid() {
  static BattleGridView view;
  RArena* arena = RArena::Get();
  CCubeMap* map = arena ? arena->Map() : nullptr;
  if (!map || map->mWidth <= 0 || map->mHeight <= 0) return nullptr;
  view.mWidth = map->mWidth;
  view.mHeight = map->mHeight;
  view.mIsFree = [map](int32_t index) {
    const int32_t x = index % map->mWidth, y = index / map->mWidth;
    if (!map->InBounds(x, y)) return false;
    const GridCell& cell = map->CellAt(x, y);
    return cell.Type == kCellOpen && cell.Occupants == 0 && cell.Occupied == 0;
  };
  return &view;
}
}  // namespace

void RArena::InstallLocationApplier() {
  GenCtx::SetApplier(&ApplyToCurrentArena);
  RTerrain::SetGetter(&CurrentTerrain);
  SetBattleGridSource(&CurrentArenaGrid);
}

void RArena::RemoveLocationApplier() {
  if (GenCtx::GetApplier() == &ApplyToCurrentArena) GenCtx::SetApplier(nullptr);
  RTerrain::SetGetter(nullptr);
  SetBattleGridSource(nullptr);
}

RArena::~RArena() = default;

RArena* RArena::GetAt(int index) {
  ArenaTable& table = Table();
  if (!table.built) {
    table.built = true;
    CreateBoth(table.slots);
  }
  return index >= 0 && index < kCount ? table.slots[index] : nullptr;
}

RArena* RArena::Get() { return GetAt(gCurrentArena); }

void RArena::CycleEncounter(int step) {
  const int n = EncTable::Get().Size();
  const int by = step == 1 ? 1 : step == 4 ? -1 : 0;
  if (n <= 0 || by == 0) return;
  if (mEncounterIndex < 0 || mEncounterIndex >= n)
    mEncounterIndex = by > 0 ? 0 : n - 1;
  else
    mEncounterIndex = (mEncounterIndex + by + n) % n;
}

int RArena::CurrentIndex() { return gCurrentArena; }

void RArena::ReleaseDeviceObjects() {
  const ArenaTable& table = Table();
  if (!table.built) return;
  for (RArena* arena : table.slots)
    if (arena) arena->mMap.ReleaseDeviceObjects();
}

void RArena::SetCurrent(int index) {
  gCurrentArena = index;
  TransientLights::SetCurrentState(index);
}

void RArena::CreateBoth(RArena** table) {
  for (int i = 0; i < kCount; ++i) {
    SetCurrent(i);
    table[i] = new RArena();
  }
  SetCurrent(0);
}

void RArena::DestroyBoth(RArena** table) {
  for (int i = 0; i < kCount; ++i) {
    SetCurrent(i);
    delete table[i];
    table[i] = nullptr;
  }
  SetCurrent(0);
}

int32_t RArena::CellCoord(float v) { return std::fabs(v) < 1e6f ? static_cast<int32_t>(v) : -1; }

float RArena::GroundHeightAt(const Vec3& p) const {
  if (const CCubeMap* map = Map()) return map->HeightAt(p);
  // The open field's ground lies at the height of the arena's centre point.
  return CityRing::Centre().z;
}

int RArena::CellTypeAt(const Vec3& p) const {
  const CCubeMap* map = Map();
  if (!map) return 0;
  return map->TypeAt(CellCoord(p.x), CellCoord(p.y));
}

bool RArena::IsBaseDefence() const { return mBattle && mBattle->mState >= 0 && (mBattle->mFlags & BF_RAID) != 0; }

bool RArena::BattleUndecided() const { return mBattle && mBattle->mState >= 0 && mBattle->mResult == BR_NONE; }

bool RArena::CanEvacuate() const { return CPlayer::Get().IsFlag12() && !mGenCtx.City; }

void RArena::UpdateAll() {
  for (int pass = 0; pass < kCount; ++pass) {
    RArena* arena = GetAt(pass);
    if (!arena) continue;
    if (pass == 1 && !arena->mSimulationFlag) continue;
    if (ParticleSystem* particles = ParticleSystem::Get()) particles->Update(GameClock::EffectDelta());
    if (pass == 0) {
      if (GameClock::SpeedLevel() == 2) {
        if (FXMgr* fx = FXMgr::Get()) fx->Update(GameClock::EffectDelta());
        continue;
      }
      const RArena* other = GetAt(1);
      if (other && other->mSimulationFlag) continue;
    }
    SetCurrent(pass);
    StepCurrent();
  }
  SetCurrent(0);
}

void RArena::StepCurrent() {
  RArena* arena = Get();
  if (!arena) return;
  WorldLabels::SetSimulating(arena->mSimulationFlag != 0);
  const float saved = GameClock::GameDelta();
  const bool simulating = arena->mSimulationFlag != 0;
  int steps = 1;
  if (simulating) {
    GameClock::SetGameDelta(kSimulationStep);
    steps = kSimulationSteps;
  }
  for (int i = 0; i < steps; ++i) {
    if (simulating) {
      const auto checkEnd = GetTrialStepLinks().checkEnd;
      if (checkEnd && !checkEnd()) break;
    }
    Step();
    if (simulating && !arena->mSimulationFlag) break;
  }
  GameClock::SetGameDelta(saved);
}

void RArena::Step() {
  RArena* arena = Get();
  if (!arena) return;
  arena->mField.Tick(GameClock::GameDelta(), true);
  if (FXMgr* fx = FXMgr::Get()) fx->Update(GameClock::GameDelta());
  if (CurrentIndex() == 0 && !arena->mSimulationFlag && arena->mBattle && arena->mBattle->mState == -1)
    arena->mBattle = nullptr;
  StoreViewPoints();
}

void RArena::StoreViewPoints() {
  TacticalInput& input = TacticalInput::Get();
  // No view, a ray along the plane, or a screen without a size leaves the
  // last point.
  const auto cursorRay = GetBattlePickLinks().cursorRay;
  Ray ray{};
  if (cursorRay && cursorRay(ray)) CursorGroundPoint(ray, input.mSaved.mCursorPoint);
  const auto locationEye = GetBattleCameraLinks().locationEye;
  if (!locationEye) return;
  const Vec3 eye = locationEye();
  if (std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z)) input.mEye = eye;
}

bool RArena::IsPreview(int kind) {
  const RArena* arena = GetAt(1);
  return CurrentIndex() == 1 && arena && !arena->mSimulationFlag && kind != 2;
}

void RArena::Setup(GenCtx* context) {
  if (FXMgr* fx = FXMgr::Get()) fx->ClearShots();
  TacticalInput::Get().mSaved.mCursorPoint = Vec3(0.0f, 0.0f, 0.0f);
  RBattlefield::sAttackDirection = Vec3(0.0f, 0.0f, 0.0f);
  // The map generator's noise tables: made by the graphics start-up, and by
  // nothing in a headless game. They come out the same every time, so they
  // are made here again, keeping the process-wide generator where it was.
  const unsigned crand = os::CRandState();
  InitNoise();
  os::CSRand(crand);
  mMap.Setup(context);
  // The terrain's build leaves the location's settings in mGenCtx; the
  // arena takes them whether or not the location applier is installed.
  const GenCtx applied = mGenCtx;
  ApplyLocation(applied);
  // A cell centre lies at x + 0.5, so a main point at the origin is one the
  // map never gave: the generator found no entrance for that side.
  const Vec3 origin(0.0f, 0.0f, 0.0f);
  if (mTerrainFlag && (mMap.mWidth <= 0 || (mPlayerMain.x == origin.x && mPlayerMain.y == origin.y) ||
                       (mEnemyMain.x == origin.x && mEnemyMain.y == origin.y))) {
    std::printf("Location %d: the map has no entrances; the battle is fought in the open field\n", mGenCtx.Seed);
    mTerrainFlag = 0;
    mMap.mLastBuilt = -1;
    mStructurePoints.clear();
    mMap.PrepareOpenField();
  }
  mField.Prepare();
  if (!mTerrainFlag)
    if (const auto build = GetArenaSceneLinks().buildCloudPuffs) build();
}

void RArena::PlaceStructures() {
  TransientLights& lights = TransientLights::Get();
  auto claim = [&lights](const Vec3& at, int behaviour) {
    const int slot = lights.FindFree(0);
    if (slot < 0) return;
    lights.Set(slot, at, lights.Slot(slot).mRadius, lights.Slot(slot).mColour, lights.Slot(slot).mIntensity);
    lights.SetBehaviour(slot, behaviour);
  };
  if (mGenCtx.City) {
    claim(Vec3(0.0f, 0.0f, 0.0f), LB_CITY_CENTRE);
    claim(Vec3(0.0f, 0.0f, 0.0f), LB_CITY_CIRCLING);
    return;
  }
  for (size_t i = 0; i < mStructurePoints.size(); ++i)
    claim(mStructurePoints[i], i == 0 ? LB_MAIN_STRUCTURE : LB_SECONDARY_STRUCTURE);
}

void RArena::MoveOccupant(int32_t& recordedCell, int32_t x, int32_t y) {
  if (mTerrainFlag) mMap.MoveOccupant(recordedCell, x, y);
}
