/*
 * Keeps one controller per effect type and a linked list of live shots, newest first. The
 * constructor builds the controllers from kSpecs, fills the gaps with base objects, and only then
 * reads the data rows into them. Fire takes a record from the pool, links it and lets the type's
 * controller set it up. Update ages it, moves it through that controller, asks the owner about
 * hits, and unlinks it once flight and linger are over. Removal goes through End, which gives back
 * what the shot holds before the record itself.
 */
#include "effects/weapons/FXMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/data/CSLibrary.h"
#include "core/data/CSTable.h"
#include "core/data/NamePool.h"
#include "effects/weapons/FXPool.h"
#include "effects/weapons/FXShotOwner.h"
#include "effects/weapons/controls/FXDirectFire.h"
#include "effects/weapons/controls/FXLaunchers.h"
#include "effects/weapons/controls/FXLightning.h"
#include "effects/weapons/controls/FXTwisters.h"
#include "effects/queue/FXQueue.h"
#include <cstring>

namespace {

FXMgr* gMgr = nullptr;

FXPool<FXShot>& ShotPool() {
  static FXPool<FXShot> pool;
  return pool;
}

// A controller's class and look; cues fire / impact / launch.
struct ControlSpec {
  int type;
  const char* className;
  float speed;
  bool randomSpeed;
  uint32_t colour;
  float head, streak;
  // A cue of 0 stays silent, since PlayCue starts only cues above 0.
  int fire, impact, launch;
  bool smokeTrail;
  float strandWidth, smokeLife, linger;
};

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Rows are stored by type, so their order is free. FX_PISTOL and FX_RIFLE share a class but get an
// object each. A className without an exact match in kMakers yields a plain FXControl.
const ControlSpec kSpecs[] = {
    {FX_MUZZLEFLASH, "FXMuzzleFlash", 0, false, kWhite, 0, 0, 0, 0, 0, false, 0, 0, 0},
    {FX_DONUT, "FXDonut", 0, false, kWhite, 0, 0, 0, 0, 0, false, 0, 0, 0},
    {FX_PISTOL, "FXRifle", 25, false, 0xFFFFCC55u, 1.0f, 4.0f, 43, 0, 0, false, 0, 0, 0},
    {FX_RIFLE, "FXRifle", 25, false, 0xFFFFCC55u, 1.0f, 4.0f, 43, 0, 0, false, 0, 0, 0},
    {FX_BITE, "FXSonic", 18, false, kWhite, 4.0f, 8.0f, 69, 0, 0, false, 0, 0, 0},
    {FX_SHOTGUN, "FXRifle", 25, true, 0xFF884400u, 0.3f, 4.0f, 0, 0, 0, false, 0, 0, 0},
    {FX_MACHINEGUN, "FXRifle", 25, true, 0xFF884400u, 0.3f, 4.0f, 0, 0, 0, false, 0, 0, 0},
    {FX_MINIGUN, "FXRifle", 25, false, 0xFFFFCC55u, 1.0f, 4.0f, 0, 0, 0, false, 0, 0, 0},
    {FX_SNIPER, "FXRifle", 35, false, 0x88FFFFFFu, 2.0f, 8.0f, 53, 0, 0, false, 0, 0, 0},
    {FX_GRENADELAUNCHER, "FXMortarTubes", 0, false, kWhite, 0, 0, 29, 26, 0, false, 0.25f, 0, 1.0f},
    {FX_SMOKELAUNCHER, "FXSmokeLauncher", 0, false, kWhite, 0, 0, 29, 52, 0, false, 0.25f, 0, 1.0f},
    {FX_POISONLAUNCHER, "FXPoisonLauncher", 0, false, kWhite, 0, 0, 29, 52, 0, false, 0.25f, 0, 1.0f},
    {FX_ROCKETLAUNCHER, "FXRocketLauncherTubes", 12, false, kWhite, 0, 0, 47, 44, 48, true, 1.0f, 0.3f, 2.0f},
    {FX_HOMINGROCKET, "FXHomingRocketTubes", 0, false, kWhite, 0, 0, 45, 44, 48, true, 0.5f, 0.2f, 1.0f},
    {FX_CANNON, "FXCannonTubes", 0, false, kWhite, 0, 0, 22, 26, 0, false, 0.5f, 0.1f, 0.5f},
    {FX_MORTAR, "FXMortarTubes", 0, false, kWhite, 0, 0, 66, 25, 67, false, 0.5f, 0, 1.5f},
    {FX_TORPEDO, "FXRocketLauncherTubes", 8, false, kWhite, 0, 0, 62, 61, 0, true, 1.0f, 0.5f, 2.0f},
    {FX_ZERORAY, "FXZeroRay", 0, false, kWhite, 0, 0, 63, 0, 0, false, 0, 0, 0},
    {FX_VORTEX, "FXVortex", 0, false, kWhite, 0, 0, 63, 0, 0, false, 0, 0, 0},
    {FX_PLASMA, "FXPlasmaTwist", 0, false, 0xFF0088FFu, 0, 0, 65, 0, 0, false, 0, 0, 0},
    {FX_LASER, "FXLaser", 0, false, 0xFFFF0000u, 0, 0, 23, 0, 0, false, 0, 0, 0},
    {FX_RAILGUN, "FXRailgun", 0, false, kWhite, 0, 0, 40, 0, 0, false, 0, 0, 0},
    {FX_STORMSTAFF, "FXStorm", 0, false, kWhite, 0, 0, 58, 57, 0, false, 0, 0, 0},
    {FX_SONIC, "FXSonic", 18, false, kWhite, 4.0f, 8.0f, 63, 0, 0, false, 0, 0, 0},
    {FX_BOMB, "FXBomb", 0, false, kWhite, 0, 0, 20, 0, 0, false, 0, 0, 0},
    {FX_SPELL_VOLGAR_BUFF, "FXSonic", 18, false, 0xFFFFFF00u, 4.0f, 8.0f, 58, 0, 0, false, 0, 0, 0},
    {FX_SPELL_VOLGAR_ATTACK, "FXSonic", 18, false, 0xFF44FF88u, 4.0f, 8.0f, 59, 0, 0, false, 0, 0, 0},
    {FX_SPELL_DOMINION_TIME, "FXSonic", 18, false, 0xFF00FFFFu, 4.0f, 8.0f, 60, 0, 0, false, 0, 0, 0},
    {FX_SPELL_DOMINION_ATTACK, "FXSonic", 18, false, 0xFFFF00FFu, 4.0f, 8.0f, 60, 0, 0, false, 0, 0, 0},
    {FX_SPELL_ORDER_FIRE_BREATH, "FXSonic", 18, false, 0xFFFF4400u, 4.0f, 8.0f, 18, 0, 0, false, 0, 0, 0},
    {FX_SPELL_ORDER_FIREBALL, "FXSonic", 18, false, 0xFFFFCC00u, 4.0f, 8.0f, 18, 0, 0, false, 0, 0, 0},
    {FX_SPELL_ORDER_ICE, "FXSonic", 18, false, kWhite, 4.0f, 8.0f, 57, 0, 0, false, 0, 0, 0},
    {FX_LIGHTNING_NATURAL, "FXLightning", 0, false, kWhite, 0, 0, 0, 0, 0, false, 0, 0, 0},
};

// The controller object of a class name; the base for a name it does not know.
FXControl* MakeControl(const char* name) {
  struct Maker {
    const char* name;
    FXControl* (*make)();
  };
  static const Maker kMakers[] = {
      {"FXMuzzleFlash", []() -> FXControl* { return new FXMuzzleFlash; }},
      {"FXDonut", []() -> FXControl* { return new FXDonut; }},
      {"FXRifle", []() -> FXControl* { return new FXRifle; }},
      {"FXSonic", []() -> FXControl* { return new FXSonic; }},
      {"FXMortarTubes", []() -> FXControl* { return new FXMortarTubes; }},
      {"FXSmokeLauncher", []() -> FXControl* { return new FXSmokeLauncher; }},
      {"FXPoisonLauncher", []() -> FXControl* { return new FXPoisonLauncher; }},
      {"FXRocketLauncherTubes", []() -> FXControl* { return new FXRocketLauncherTubes; }},
      {"FXHomingRocketTubes", []() -> FXControl* { return new FXHomingRocketTubes; }},
      {"FXCannonTubes", []() -> FXControl* { return new FXCannonTubes; }},
      {"FXZeroRay", []() -> FXControl* { return new FXZeroRay; }},
      {"FXVortex", []() -> FXControl* { return new FXVortex; }},
      {"FXPlasmaTwist", []() -> FXControl* { return new FXPlasmaTwist(0xFF0088FFu); }},
      {"FXLaser", []() -> FXControl* { return new FXLaser; }},
      {"FXRailgun", []() -> FXControl* { return new FXRailgun; }},
      {"FXStorm", []() -> FXControl* { return new FXStorm; }},
      {"FXBomb", []() -> FXControl* { return new FXBomb; }},
      {"FXLightning", []() -> FXControl* { return new FXLightning; }},
  };
  for (const Maker& m : kMakers)
    if (std::strcmp(m.name, name) == 0) return m.make();
  return new FXControl;
}

bool Finite(const FXWeaponParams& p) {
  // These are the fields LoadWeaponParams fills. A field missing here could carry a NaN or an
  // infinity into a controller unnoticed.
  const float v[] = {p.mPause, p.mCriticals, p.mMulti, p.mBurst, p.mBurstSep, p.mPreShoot, p.mInsta,
                     p.mRL,    p.mRM,        p.mRS,    p.mHitMod, p.mScatter, p.mAoE};
  for (float x : v)
    if (!std::isfinite(x)) return false;
  return true;
}

}  // namespace

FXMgr::FXMgr() {
  gMgr = this;
  CreateControls();
  for (int i = 0; i < FX_COUNT; ++i) {
    // After this loop every slot holds its own object, so GetControl gives null only for a type
    // out of range. A type that kSpecs leaves out gets a base controller with mType 0, not its own
    // number.
    if (mControls[i]) mControls[i]->mType = i;
    else {
      mControls[i] = new FXControl;
      mControls[i]->mType = 0;
    }
  }
  // Has to follow the loop above, because ApplyRow writes through mControls[index] without testing
  // for null.
  LoadWeaponParams();
  mShots = nullptr;
  LoadTextures();
}

void FXMgr::LoadTextures() { FXQueue::LoadTextures(); }

void FXMgr::Draw() {
  for (FXShot* shot = mShots; shot; shot = shot->mNext)
    if (FXControl* c = GetControl(shot->mType)) c->Draw(*shot);
}

FXMgr::~FXMgr() {
  // A manager built later may have taken the place, and its registration must survive this one's
  // end.
  if (gMgr == this) gMgr = nullptr;
  ClearShots();
  for (FXControl*& c : mControls) {
    delete c;
    c = nullptr;
  }
}

FXMgr* FXMgr::Get() { return gMgr; }

FXControl* FXMgr::GetControl(int type) const { return type >= 0 && type < FX_COUNT ? mControls[type] : nullptr; }

// Points into the controller, so it lasts only as long as that object. A type without a row still
// gives a pointer; HasRow tells the difference.
const FXWeaponParams* FXMgr::Params(int type) const {
  const FXControl* c = GetControl(type);
  return c ? &c->mParams : nullptr;
}

bool FXMgr::HasRow(int type) const { return type >= 0 && type < FX_COUNT && mHasRow[type]; }

void FXMgr::CreateControls() {
  // Every controller first, then the cues.
  for (const ControlSpec& s : kSpecs) {
    FXControl* c = MakeControl(s.className);
    c->mClass = s.className;
    c->mSpeed = s.speed;
    c->mRandomSpeed = s.randomSpeed;
    c->mColour = s.colour;
    c->mHead = s.head;
    c->mStreak = s.streak;
    c->mSmokeTrail = s.smokeTrail;
    c->mStrandWidth = s.strandWidth;
    c->mSmokeLife = s.smokeLife;
    c->mLinger = s.linger;
    // Null on the first call; otherwise the old object is freed, so a type listed twice keeps its
    // later row. mType is left to the constructor, which writes it afterwards.
    delete mControls[s.type];
    mControls[s.type] = c;
  }
  for (const ControlSpec& s : kSpecs) {
    mControls[s.type]->mCues[FXC_FIRE] = s.fire;
    mControls[s.type]->mCues[FXC_IMPACT] = s.impact;
    mControls[s.type]->mCues[FXC_LAUNCH] = s.launch;
  }
}

// The checks come before any write, so a refused row leaves the controller and mHasRow as they
// were. If two good rows share an index, the later one replaces the earlier.
bool FXMgr::ApplyRow(const char* key, int index, const FXWeaponParams& params) {
  const char* name = key ? key : "";
  if (index < 0 || index >= FX_COUNT) {
    std::fprintf(stderr, "ormhold: FX row %s: Index %d lies outside 0..38; the row is left out\n", name, index);
    return false;
  }
  if (!Finite(params)) {
    std::fprintf(stderr, "ormhold: FX row %s: a value is not a number; the row is left out\n", name);
    return false;
  }
  if (!(params.mScatter > 0.0f)) {
    std::fprintf(stderr, "ormhold: FX row %s: Scatter must be above 0; the row is left out\n", name);
    return false;
  }
  FXControl* c = mControls[index];
  c->mName = name;
  c->mParams = params;
  mHasRow[index] = true;
  return true;
}

int FXMgr::LoadWeaponParams() {
  if (!CSLibrary::Get()) return 0;
  NamePool& names = NamePool::Get();
  const uint32_t kIndex = names.Intern("Index");
  // The order has to match the fields of FXWeaponParams, because p is filled by position: v[11] is
  // Scatter and must land in mScatter.
  const char* const kColumns[] = {"Pause", "Criticals", "Multi",  "Burst",   "BurstSep", "PreShoot", "Insta",
                                  "RL",    "RM",        "RS",     "HitMod",  "Scatter",  "AoE"};
  uint32_t columns[13];
  for (int i = 0; i < 13; ++i) columns[i] = names.Intern(kColumns[i]);
  int refused = 0;
  for (int r = 0; r < FXCount(); ++r) {
    const CSTable* row = FXRowAt(r);
    if (!row) continue;
    float v[13];
    for (int i = 0; i < 13; ++i) v[i] = AnyToFloat(row->Get(columns[i]));
    const FXWeaponParams p{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12]};
    const std::string key = names.Name(FXNameAt(r));
    if (!ApplyRow(key.c_str(), AnyToInt(row->Get(kIndex)), p)) ++refused;
  }
  return refused;
}

// Without a source the shot starts at the origin; without a target it aims at its own start. The
// returned pointer goes stale once the shot ends, since the pool reuses the record.
FXShot* FXMgr::Fire(int type, const Vec3* source, const Vec3* target, FXShotOwner* owner, int value) {
  FXShot* shot = ShotPool().Take();
  shot->Reset();
  shot->mSource = source ? *source : Vec3(0.0f, 0.0f, 0.0f);
  shot->mTarget = target ? *target : shot->mSource;
  shot->mPosition = shot->mSource;
  shot->mElapsed = 0.0f;
  shot->mDuration = 0.2f;
  shot->mLinger = 0.0f;
  shot->mType = type;
  shot->mValue = value;
  shot->mOwner = owner;
  shot->mNext = mShots;
  mShots = shot;
  if (FXControl* c = GetControl(type)) {
    // Start comes after the defaults, so what it writes to duration or linger stands. PlayCue
    // finds the controller by mType, which must be set by now.
    c->Start(*shot);
    shot->PlayCue(FXC_LAUNCH, shot->mSource);
    shot->PlayCue(FXC_FIRE, shot->mSource);
  }
  return shot;
}

// The caller must already have unlinked the shot. Release comes before Give because the pool
// clears a record when handing it out again, and trail lists still hanging on it would be lost.
void FXMgr::End(FXShot* shot) {
  shot->Release();
  ShotPool().Give(shot);
}

void FXMgr::Update(float dt) {
  // Holds the address of the pointer leading to the current shot, so the first shot is unlinked
  // the same way as a later one.
  FXShot** link = &mShots;
  while (FXShot* shot = *link) {
    // Saved before the controller moves the shot, so the hit test covers the whole step and not
    // just its end point.
    const Vec3 before = shot->mPosition;
    shot->mElapsed += dt;
    FXControl* control = GetControl(shot->mType);
    if (control) control->Update(*shot, dt);
    // mDone makes impact and damage happen once, although the shot may stay listed through its
    // linger. A shot without an owner gets no hit test, impact or area damage here.
    if (FXShotOwner* owner = shot->mOwner; owner && !shot->mDone) {
      const bool area = owner->IsAreaWeapon();
      int struck = -1;
      if (!owner->IsInstantHit()) {
        struck = owner->FirstCrossed(before, shot->mPosition);
        if (struck >= 0) owner->Strike(struck, 1.0f);
      }
      // With duration 0.2, no linger and steps of 0.1, the second step reaches 0.2: the shot lands
      // here and is removed below in the same pass. An instant-hit shot keeps struck at -1 and
      // lands by time alone.
      if (shot->mElapsed >= shot->mDuration || struck >= 0) {
        shot->mDone = true;
        if (control) control->Impact(*shot);
        if (area) AreaDamage(owner, shot->mPosition, owner->AreaBase(), struck);
      }
    }
    // A hit does not remove the shot by itself: with duration 0.2 and linger 0.5 left unchanged,
    // one that strikes at 0.05 stays listed until 0.7.
    if (shot->mElapsed >= shot->mDuration + shot->mLinger) {
      *link = shot->mNext;
      End(shot);
    } else {
      link = &shot->mNext;
    }
  }
}

void FXMgr::ClearShots() {
  while (FXShot* shot = mShots) {
    mShots = shot->mNext;
    End(shot);
  }
}

void FXMgr::ForgetOwner(const FXShotOwner* owner) {
  FXShot** link = &mShots;
  while (FXShot* shot = *link) {
    // Has to happen before the owner is destroyed, because Update calls through mOwner. A null
    // owner matches the shots fired without one.
    if (shot->mOwner == owner) {
      *link = shot->mNext;
      End(shot);
    } else {
      link = &shot->mNext;
    }
  }
}

void FXMgr::AreaDamage(FXShotOwner* owner, const Vec3& point, float baseRadius, int struck) {
  if (!owner) return;
  const float radius = owner->AreaRadius(baseRadius);
  std::vector<FXAreaCandidate> hits;
  owner->HostilesWithin(point, radius, struck, hits);
  // Nearest first, because the factor falls with the place in the list. The stable sort keeps
  // units at equal distance in the order the owner listed them.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const FXAreaCandidate& a, const FXAreaCandidate& b) { return a.mDistance < b.mDistance; });
  float factor = 1.0f;
  for (const FXAreaCandidate& hit : hits) {
    // Lowered before the strike, so the nearest unit gets 0.75, the next 0.5625 and the third
    // about 0.42. Only a unit struck directly takes the full 1.0, and it is passed as the one to
    // exclude.
    factor *= 0.75f;
    owner->Strike(hit.mUnit, factor);
  }
}

// Counts shots that have landed but still linger.
int FXMgr::LiveCount() const {
  int n = 0;
  for (const FXShot* s = mShots; s; s = s->mNext) ++n;
  return n;
}
