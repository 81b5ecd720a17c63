// The weapon's fire update: the cooldown at the unit's rate of fire, the
// trigger, ammunition, and the shots each effect type launches.

#include <cmath>

#include "battle/ActorBrain.h"
#include "battle/ActorVisual.h"
#include "battle/DeedSet.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/WeaponState.h"
#include "core/data/DebugOpts.h"
#include "core/math/Random.h"
#include "effects/weapons/FXMgr.h"
#include "effects/weapons/VecOps.h"

namespace {
// The sound cues of the fire rules.
constexpr int kShotgunCue = 51;
constexpr int kMachinegunLoop = 30;
constexpr int kMinigunSpinUp = 38;
constexpr int kMinigunLoop = 36;
constexpr int kMinigunSpinDown = 35;

// The impact markers of the launchers.
constexpr uint32_t kMarkerHigh = 0xFFFFFF00u;
constexpr uint32_t kMarkerGround = 0xFF00FF00u;
constexpr float kMarkerLife = 100.0f;

FXShot* Fire(int type, const Vec3& from, const Vec3& to, FXShotOwner* owner, int value = 0) {
  FXMgr* fx = FXMgr::Get();
  return fx ? fx->Fire(type, &from, &to, owner, value) : nullptr;
}

// The smoke ring at the muzzle, out along the shot's first travel.
void Donut(const Vec3& from, const FXShot* shot) {
  if (!shot) return;
  const Vec3 along = vecops::Add(shot->mPosition, vecops::Sub(shot->mTarget, shot->mSource));
  Fire(FX_DONUT, from, along, nullptr);
}
}  // namespace

// One step of the weapon: both clocks advance, and with the trigger held and the cooldown run out
// the step goes on to the hit, the ammunition and the effects. The cooldown keeps falling below
// zero, which the minigun uses to time its spin-up.
void WeaponState::Update(float dt) {
  // A negative mAdd marks a rate not evaluated yet; the result is kept and scales the time of
  // later updates too.
  if (mRateRule.mAdd < 0.0f) {
    static RuleHandle sRate("RateOfFireRule");
    mRateRule = sRate.Evaluate(OwnerQuery());
  }
  const float a = mRateRule.ApplyTo(dt);
  mCooldown -= a;
  mBurstClock += a;
  if (!mTrigger || mCooldown > 0.0f) return;

  const int style = Style();
  Vec3 from = mShotStart;
  Vec3 to = mShotEnd;
  // The hit is settled first because it may move the end point, and the effects are then drawn to
  // the moved point.
  if (mInstant) InstantHit(from, to);

  if (IsDebugOpt(DBG_USE_AMMO) && !mUnlimited && mShotsLeft > 0) {
    --mShotsLeft;
    // The step from 1 to 0 makes the owner's brain weigh its deeds again, now that this weapon has
    // no shots left.
    if (mShotsLeft == 0 && mOwner && mOwner->mBrain) mOwner->mBrain->mDeeds->RefreshWeights();
  }
  FireEffects(style, from, to);
}

void WeaponState::FireEffects(int style, Vec3 from, const Vec3& to) {
  const RArena* arena = RArena::Get();
  switch (style) {
    case FX_PISTOL:
    case FX_RIFLE:
    case FX_SNIPER:
      Fire(FX_MUZZLEFLASH, from, to, nullptr);
      Fire(style, from, to, this);
      break;
    case FX_SHOTGUN:
      PlayPositionalSound(from, kShotgunCue);
      Fire(FX_MUZZLEFLASH, from, to, nullptr);
      for (int i = 0; i < 12; ++i) Fire(style, from, vecops::Add(to, RandGameVec3()), this, i);
      break;
    case FX_MACHINEGUN:
      mBurstFinished = false;
      if (mShotsInBurst == 0) {
        // A full burst clock lets the first round leave at once instead of after one separation.
        mBurstClock = mBurstSep;
        if (mSounds[1] < 0) StartLoop(kMachinegunLoop, from);
      }
      if (mBurstSep <= mBurstClock) {
        if (mShotsInBurst % 4 == 0) Fire(FX_MUZZLEFLASH, from, to, nullptr);
        ++mShotsInBurst;
        Fire(style, from, vecops::Add(to, vecops::Scale(RandGameVec3(), 0.5f)), this);
        // Subtracting keeps the overshoot: with a separation of 0.1 and a clock of 0.112, the wait
        // for the next round starts from 0.012. One update fires one round at most.
        mBurstClock -= mBurstSep;
      }
      break;
    case FX_MINIGUN:
      if (mBurstFinished) {
        // From zero the cooldown counts down as the spin-up timer: with mPreShoot 0.5 the updates
        // return until it is below -0.5. That return skips EndShot, so the trigger stays held.
        mCooldown = 0.0f;
        PlayPositionalSound(from, kMinigunSpinUp);
        mBurstFinished = false;
      }
      // The barrels spin PreShoot seconds before the first round.
      if (mCooldown >= -mPreShoot) return;
      if (mShotsInBurst == 0) {
        mBurstClock = mBurstSep;
        if (mSounds[1] < 0) StartLoop(kMinigunLoop, from);
      }
      if (mBurstSep <= mBurstClock) {
        // Each round leaves the barrels as they turn now, not where the aim
        // found them.
        if (mOwner && mOwner->mVisual) mOwner->mVisual->MuzzlePoint(from, mPause);
        if (mShotsInBurst % 6 == 0) Fire(FX_MUZZLEFLASH, from, to, nullptr);
        ++mShotsInBurst;
        Fire(style, from, vecops::Add(to, vecops::Scale(RandGameVec3(), 0.5f)), this);
        mBurstClock -= mBurstSep;
      }
      break;
    case FX_GRENADELAUNCHER:
    case FX_ROCKETLAUNCHER:
    case FX_CANNON:
    case FX_MORTAR: {
      if (arena && arena->Map()) {
        RBattlefield& field = *RBattlefield::Get();
        field.AddTracer(to, Vec3(to.x + 0.5f, to.y, to.z + 1.0f), kMarkerLife, kMarkerHigh);
        field.AddTracer(to, Vec3(to.x - 0.5f, to.y, to.z + 1.0f), kMarkerLife, kMarkerHigh);
        const float ground = arena->GroundHeightAt(to);
        const Vec3 g(to.x, to.y, ground);
        field.AddTracer(g, Vec3(to.x + 0.5f, to.y + 0.1f, ground + 1.0f), kMarkerLife, kMarkerGround);
        field.AddTracer(g, Vec3(to.x - 0.5f, to.y + 0.1f, ground + 1.0f), kMarkerLife, kMarkerGround);
      }
      Donut(from, Fire(style, from, to, this));
      break;
    }
    case FX_SMOKELAUNCHER:
      // The smoke shot is aimed halfway: from x 0 to x 10 it goes to x 5.
      Donut(from, Fire(style, from, vecops::Scale(vecops::Add(from, to), 0.5f), this));
      break;
    case FX_POISONLAUNCHER:
      Donut(from, Fire(style, from, to, this));
      break;
    case FX_RAILGUN:
      Fire(FX_MUZZLEFLASH, from, to, nullptr);
      Donut(from, Fire(style, from, to, this));
      break;
    case FX_HOMINGROCKET:
      Fire(FX_DONUT, from, to, this);
      for (int i = 0; i < 3; ++i) Fire(style, from, vecops::Add(to, RandGameVec3()), this, i);
      break;
    case FX_TORPEDO:
      Fire(FX_DONUT, from, to, nullptr);
      Fire(style, from, to, this);
      break;
    default:
      // A negative style launches nothing but still ends the shot below.
      if (style >= 0) Fire(style, from, to, this);
      break;
  }
  EndShot(style, from);
}

void WeaponState::StartLoop(int cue, const Vec3& at) {
  // Slot 1 holds the playing sound and slot 0 its cue. A negative handle sets the cue to -1 as
  // well, so the pair agrees when EndShot stops it.
  mSounds[1] = PlayPositionalSound(at, cue);
  mSounds[0] = mSounds[1] >= 0 ? cue : -1;
}

// A single shot releases the trigger and starts the pause at once. A burst returns with the
// trigger held until mBurst rounds are out, so the following updates come back to FireEffects.
void WeaponState::EndShot(int style, const Vec3& from) {
  if (!mBursting) {
    mTrigger = false;
    mCooldown = mPause;
    return;
  }
  if (mShotsInBurst < mBurst) return;
  mCooldown = mPause;
  mShotsInBurst = 0;
  // Makes the minigun spin up again at its next burst.
  mBurstFinished = true;
  mTrigger = false;
  if (style == FX_MINIGUN) PlayPositionalSound(from, kMinigunSpinDown);
  StopPositionalSound(mSounds[0], mSounds[1]);
  mSounds[0] = mSounds[1] = -1;
}

void WeaponState::InstantHit(const Vec3& from, Vec3& to) {
  RActor* t = HitScan(from, to);
  if (!t) return;
  const Vec3 d = vecops::Unit(vecops::Sub(to, from));
  // The end moves to the target's distance along the same line, so a hit is drawn as far as the
  // target.
  to = vecops::Add(from, vecops::Scale(d, vecops::Distance(t->Position(), from)));
  if (t->Attack(this, 1.0f)) return;
  // A miss ends beside the target.
  float g = RandGameRange(1.0f, 0.5f);
  if (RandGameU32() & 1u) g = -g;
  // Swapping x and y with one sign changed gives the level sideways direction: an aim of (1, 0, 0)
  // gives (0, -1, 0). The random low bit above picks the side.
  to = vecops::Add(to, vecops::Scale(Vec3(d.y, -d.x, 0.0f), g));
}
