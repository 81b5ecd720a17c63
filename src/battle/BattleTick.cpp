// The battlefield's course: a battle's start, its set-up after the map is
// built, one battle step, the units' update and the player's special
// commands.

#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/ActorBrain.h"
#include "battle/ActorStats.h"
#include "battle/ArenaSceneLinks.h"
#include "battle/BattleCameraLinks.h"
#include "battle/BattleScreenLinks.h"
#include "battle/BattleStats.h"
#include "battle/CityRing.h"
#include "battle/CritterClass.h"
#include "battle/EncounterStart.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/RMotor.h"
#include "battle/TrialStepLinks.h"
#include "core/data/DebugOpts.h"
#include "core/math/Random.h"
#include "devtools/deploy/BattleDeployment.h"
#include "effects/weapons/FXMgr.h"
#include "gui/pages/ProtoPage.h"
#include "platform/os/CRand.h"
#include "platform/os/OsTime.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/insights/Insight.h"

namespace {
// The sudden death of simulated battles starts after this long.
constexpr float kSuddenDeathTime = 90.0f;
// The cinematic camera cuts this often.
constexpr float kCutInterval = 3.0f;
// The player's base device slots that may hold a Mega-Bomb or an EMP.
constexpr int kFirstDeviceSlot = 59;
constexpr int kLastDeviceSlot = 66;

unsigned gSimulationSeed = 0;

// The base's devices whose target is the named item. The item's index is
// kept while it still names that item: a lookup made before the tech table
// loads finds nothing, and a reload may move the item, so both look again.
int CountDevices(const char* name, int& cachedIndex) {
  const TechItem* item = TechAt(cachedIndex);
  if (!item || item->mName != name) cachedIndex = FindTechIndex(name);
  const int index = cachedIndex;
  if (index < 0) return 0;
  int n = 0;
  for (int id = kFirstDeviceSlot; id <= kLastDeviceSlot; ++id)
    if (const RModule* module = CPlayer::Get().ModuleById(id))
      if (module->mTarget == index) ++n;
  return n;
}

// Percent; without the insight sheet a bonus stands at its neutral 100.
float InsightBonus(int row) {
  const Insight* insight = InsightAt(row);
  return insight ? insight->Bonus() : 100.0f;
}
}  // namespace

void RBattlefield::Begin(bool full) {
  SetPageDirty();
  os::CSRand(BattleSeedClock() + static_cast<unsigned>(os::CRand()));
  if (const RArena* current = RArena::Get()) StartEncounterBattle(static_cast<uint32_t>(current->mGenCtx.Seed));
  if (FXMgr* fx = FXMgr::Get()) fx->ClearShots();
  ClearActors();
  BattleClock::Zero();

  RArena* arena = RArena::Get();
  if (CCubeMap* map = arena ? arena->Map() : nullptr) {
    map->ClearOccupancy();
    const int cx = RArena::CellCoord(arena->mEnemyMain.x - 0.5f);
    const int cy = RArena::CellCoord(arena->mEnemyMain.y - 0.5f);
    for (int y = std::max(cy - 6, 0); y <= std::min(cy + 6, map->mHeight - 1); ++y)
      for (int x = std::max(cx - 6, 0); x <= std::min(cx + 6, map->mWidth - 1); ++x) map->CellAt(x, y).Occupants = 1;
  }
  if (!full) return;
  // Units of a fully begun battle fight, a battle request or not.
  if (arena) arena->mFightFlag = 1;
  // The city's turrets have their mounts before the first frame draws them.
  CityRing::Get().PlaceMounts();

  // A battle on a location is deployed: a battle request's, or a trial's
  // (which may run without one).
  if (arena && arena->mLiveFlag && (arena->mBattle || arena->mSimulationFlag)) DeployBattleUnits();
  const TrialStepLinks& trialLinks = GetTrialStepLinks();
  const bool seeded = trialLinks.keepsSeeds && trialLinks.keepsSeeds();
  if (arena && arena->mSimulationFlag && !seeded) {
    os::CSRand(BattleSeedClock() + gSimulationSeed);
    gSimulationSeed = static_cast<unsigned>(os::CRand());
    SeedGameRand(os::CRand());
  }
  mGauge = -1.0f;
  mGaugeRate = 0.0f;
  CurrentBattleStats().Reset();
  mClouds.clear();
  mTracers.clear();
  CPlayer::Get().mMorale.BeginBattle();
  if (const auto resetWeather = GetArenaSceneLinks().resetWeather) resetWeather();

  GameClock::SetGameDelta(0.01f);
  Tick(0.01f, false);
  GameClock::SetGameDelta(0.0f);
}

void RBattlefield::Prepare() {
  RArena* arena = RArena::Get();
  if (!arena) return;
  arena->mPlayerMain.z = arena->GroundHeightAt(arena->mPlayerMain);
  arena->mEnemyMain.z = arena->GroundHeightAt(arena->mEnemyMain);
  Vec3 d(arena->mEnemyMain.x - arena->mPlayerMain.x, arena->mEnemyMain.y - arena->mPlayerMain.y, 0.0f);
  d.Normalise();
  sAttackDirection = Vec3(d.x * 2.0f, d.y * 2.0f, 0.0f);
  arena->PlaceStructures();
  mSideDamage[0] = mSideDamage[1] = 1.0f;
  if (RArena::CurrentIndex() == 1)
    if (const RArena* live = RArena::GetAt(0))
      for (int i = 0; i < ACT_SLOT_COUNT; ++i) mActionSlots[i] = live->mField.mActionSlots[i];
  static int sMegaBomb = -1, sEmp = -1;
  mActionSlots[ACT_MEGA_BOMB] = CountDevices("Mega-Bomb", sMegaBomb);
  mActionSlots[ACT_EMP] = CountDevices("EMP", sEmp);
  mActionSlots[ACT_EVAC] = arena->CanEvacuate() ? 1 : 0;
}

void RBattlefield::Tick(float dt, bool trialStep) {
  if (DebugOptValue(DBG_RENDER_ACTORS) != 1) return;
  BattleClock::sElapsed += dt;

  RArena* arena = RArena::Get();
  if (GameClock::SpeedLevel() >= 3) BattleClock::sCutTimer += GameClock::FrameDelta();
  const BattleCameraLinks& cameras = GetBattleCameraLinks();
  if (BattleClock::sCutTimer > kCutInterval && arena && arena->mLiveFlag && cameras.currentShot &&
      cameras.currentShot() >= 0 && mActionSlots[ACT_CAMERA] == 1) {
    if (cameras.pickDistantShot) cameras.pickDistantShot();
    BattleClock::sCutTimer = 0.0f;
  }

  PickHovered();
  AgeCloudZones(dt);
  AgeTracers(dt);
  SeparateActors();
  UpdateActors();

  if (arena && arena->mSimulationFlag && BattleClock::sElapsed > kSuddenDeathTime) {
    for (RActor* unit : mLists[0])
      if (SideIter::Passes(*unit, SIF_LIVING | SIF_ACTIVE)) unit->ChangeHealth(-5.0f * dt);
  }
  // After an ordinary step of a trial battle the trial may end the battle.
  if (trialStep && arena && arena->mSimulationFlag) {
    const TrialStepLinks& trials = GetTrialStepLinks();
    if (trials.isBattleOver && trials.nextBattle && trials.isBattleOver()) {
      BattleClock::sSimulatedTotal += BattleClock::sElapsed;
      ++BattleClock::sSimulatedBattles;
      trials.nextBattle();
    }
  }
  if (const auto queueStep = GetTrialStepLinks().queueStep) queueStep();
}

bool RBattlefield::sNeighbourGrid = true;

void RBattlefield::SeparateActors() {
  // The motors keep their units apart by their own steering and take these
  // offers as no-ops; the pass still makes them in its fixed order.
  const Vec3 zero(0.0f, 0.0f, 0.0f);
  for (RActor* unit : mLists[0])
    if (unit->mMotor) unit->mMotor->ResetPush(zero);

  auto solid = [](const RActor* u) { return u->mAlive && u->mMotor && (u->mKindFlags & CF_WALK) != 0; };
  const RArena* field = RArena::Get();
  const CCubeMap* fieldMap = field ? field->Map() : nullptr;
  // The solid units' separation points, in list order; every pair closer
  // than 4 is pushed, the earlier unit by the later.
  mSeparationPoints.clear();
  mSeparationIds.clear();
  for (uint32_t i = 0; i < mLists[0].size(); ++i) {
    RActor* a = mLists[0][i];
    if (!solid(a)) continue;
    Vec3 p;
    a->mMotor->GetSeparationPosition(p);
    mSeparationPoints.push_back(p);
    mSeparationIds.push_back(i);
  }
  const size_t n = mSeparationPoints.size();
  if (sNeighbourGrid)
    mSeparationGrid.BuildPoints(mSeparationPoints, fieldMap ? fieldMap->mWidth : 0, fieldMap ? fieldMap->mHeight : 0);
  else
    mSeparationGrid.Clear();
  for (size_t i = 0; i < n; ++i) {
    const Vec3 pa = mSeparationPoints[i];
    RActor* a = mLists[0][mSeparationIds[i]];
    const uint32_t later = uint32_t(i) + 1;
    if (!mSeparationGrid.Collect(pa.x - 4.0f, pa.y - 4.0f, pa.x + 4.0f, pa.y + 4.0f, mSeparationNear, later)) {
      mSeparationNear.clear();
      for (uint32_t k = later; k < n; ++k) mSeparationNear.push_back(k);
    }
    for (uint32_t j : mSeparationNear) {
      const Vec3 pb = mSeparationPoints[j];
      const float dx = pa.x - pb.x, dy = pa.y - pb.y;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d > 0.0001f && d < 4.0f) {
        const float push = (4.0f - d) / 4.0f;
        a->mMotor->AddPush(Vec3(dx / d * push, dy / d * push, 0.0f));
      }
    }
  }
  mSeparationGrid.Clear();

  const RArena* arena = RArena::Get();
  const CCubeMap* map = arena ? arena->Map() : nullptr;
  if (!map) return;
  for (RActor* unit : mLists[0]) {
    if (!solid(unit)) continue;
    Vec3 p;
    unit->mMotor->GetSeparationPosition(p);
    const int32_t x = RArena::CellCoord(p.x), y = RArena::CellCoord(p.y);
    if (!map->InBounds(x, y)) continue;
    const GridCell& cell = map->CellAt(x, y);
    const float r = (unit->mKindFlags & CF_LARGE) ? 10.0f : 3.0f;
    const float amount = (r - static_cast<float>(cell.Clearance)) * 2.0f / r;
    if (amount > 0.0f) unit->mMotor->AddWallPush(Vec3(cell.Gradient.x * amount, cell.Gradient.y * amount, 0.0f));
  }
}

void RBattlefield::UpdateActors() {
  // The player's units on the field count their bark cooldowns in real time,
  // paused or not.
  for (RActor* unit : mLists[1])
    if (SideIter::Passes(*unit, SIF_ACTIVE)) unit->mVoice.CountDown(GameClock::FrameDelta());
  const float step = GameClock::GameDelta();
  if (step <= 1e-9f) return;
  // The neighbour walks of the step look through the grid; it follows each
  // unit (and the followers its step may place) as it moves, and the units
  // the step adds.
  const RArena* arena = RArena::Get();
  const CCubeMap* map = arena ? arena->Map() : nullptr;
  if (sNeighbourGrid) mGrid.Build(mLists[0], map ? map->mWidth : 0, map ? map->mHeight : 0);
  for (size_t i = 0; i < mLists[0].size(); ++i) {
    RActor* unit = mLists[0][i];
    if (unit->mInactive) continue;
    if (ActorBrain* brain = unit->mBrain) {
      if (brain->mReplanTimer >= 0.0f) brain->mReplanTimer -= step;
      brain->mAlertDelay = std::max(0.0f, brain->mAlertDelay - step);
    }
    unit->Tick();
    mGrid.Sync();
    mGrid.Refresh(unit);
    for (const RActor* member : unit->mGroup) mGrid.Refresh(member);
  }
  mGrid.Clear();
  mSideDamage[0] = mSideDamage[1] = 1.0f;
  for (RActor* unit : mLists[0])
    if (SideIter::Passes(*unit, SIF_LIVING | SIF_ACTIVE))
      mSideDamage[unit->mEnemy ? 1 : 0] *= 1.0f + 0.01f * unit->Stat(AS_SIDE_DAMAGE_TAKEN);
}

void RBattlefield::UseCommand(int code) {
  const int slot = ActionSlotOfCommand(code);
  switch (slot) {
    case ACT_SHOW_HUD:
    case ACT_SHOW_ICONS:
      mActionSlots[slot] = mActionSlots[slot] ? 0 : 1;
      break;
    case ACT_MEGA_BOMB:
      if (mActionSlots[slot] > 0) {
        --mActionSlots[slot];
        MegaBomb();
      }
      break;
    case ACT_EMP:
      if (mActionSlots[slot] > 0) {
        --mActionSlots[slot];
        EmpBlast();
      }
      break;
    case ACT_EVAC: {
      const RArena* arena = RArena::Get();
      if (arena && arena->BattleUndecided()) {
        if (mActionSlots[ACT_EVAC]) arena->mBattle->CheckEnd(true);
      } else {
        CPlayer::Get().SetFlag(22);
      }
      break;
    }
    case ACT_SQUAD_STYLE:
    case ACT_SQUAD_ATTACK:
    case ACT_SQUAD_TARGET:
      break;  // squad orders are applied per squad by the HUD
    default:
      SetCameraMode(code);
      break;
  }
}

void RBattlefield::SetCameraMode(int mode) {
  int32_t& camera = mActionSlots[ACT_CAMERA];
  // Only the two modes are stored; a code past them is no camera command.
  if (mode > 1) return;
  if (mode < 0) camera = camera == 1 ? 0 : 1;
  else camera = mode;
  if (camera == 1) {
    if (const auto pick = GetBattleCameraLinks().pickDistantShot) pick();
    BattleClock::sCutTimer = 0.0f;
  }
}

void RBattlefield::MegaBomb() {
  BattleScreenFlash(true, 0xFFFFFFFFu, 0x0088DDFFu, 0.75f);
  BattleScreenFlash(false, 0x88FF8800u, 0x00FF0000u, 3.0f);
  BattlePostFlash(2.0f);
  const float b = (InsightBonus(9) + InsightBonus(10)) * 0.01f * 0.5f;
  static int sItem = -2;
  if (sItem == -2) sItem = FindTechIndex("Mega-Bomb");
  const TechItem* item = TechAt(sItem);
  for (size_t i = 0; i < mLists[0].size(); ++i) {
    RActor* unit = mLists[0][i];
    if (!SideIter::Passes(*unit, SIF_LIVING | SIF_ACTIVE)) continue;
    const float c = (item ? InsightSideMultiplier(*item, unit) : 1.0f) * b;
    // The blast leaves the unit slower to dodge and to move.
    unit->mEvasion *= 1.0f - 0.2f * c;
    unit->mMoveSpeed *= 1.0f - 0.1f * c;
    unit->ChangeHealth(-0.3f * unit->mHealth * c);
  }
}

void RBattlefield::EmpBlast() {
  BattleScreenFlash(true, 0xFFFFFFFFu, 0x0088DDFFu, 0.2f);
  BattleScreenFlash(false, 0x88000055u, 0x000088FFu, 0.6f);
  BattlePostFlash(1.0f);
  const float b = InsightBonus(12) * 0.01f;
  static int sItem = -2;
  if (sItem == -2) sItem = FindTechIndex("EMP");
  const TechItem* item = TechAt(sItem);
  for (size_t i = 0; i < mLists[0].size(); ++i) {
    RActor* unit = mLists[0][i];
    if (!SideIter::Passes(*unit, SIF_LIVING | SIF_ACTIVE)) continue;
    const float m = item ? InsightSideMultiplier(*item, unit) : 1.0f;
    if (m < 0.5f) continue;
    if (unit->mStats && sItem >= 0) unit->mStats->AddEffect(nullptr, sItem, m * b, 1.0f);
    unit->ChangeHealth(-0.1f * unit->mHealth * b * m);
  }
}
