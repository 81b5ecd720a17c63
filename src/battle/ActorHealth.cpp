// The unit's health, shield and armour pools: damage and healing, the
// per-frame status drains, and the deployment of a leader's followers.

#include <algorithm>

#include "app/clock/GameClock.h"
#include "battle/ActorBrain.h"
#include "battle/AttackRecord.h"
#include "battle/ActorStats.h"
#include "battle/ActorVisual.h"
#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/RMotor.h"
#include "core/data/DebugOpts.h"
#include "effects/puffs/PuffBursts.h"
#include "strategy/rules/Rule.h"

// Each active defender adds a tenth of the damage, up to the whole at ten. With three or fewer
// left, a floor of 0, 10 or 20 % of maximum applies, picked by serial. For example, 3 defenders
// and a delta of -50 cost 15; a unit with serial 7 (k = 2) and 30 of 100 health would drop to 15
// but stops at 20.
float DefenceHealthAfter(float health, float delta, int defenders, int32_t serial, float healthMax) {
  const float share = std::min(1.0f, 0.1f * static_cast<float>(defenders));
  health += share * delta;
  if (defenders <= 3) {
    const int k = (serial / 3) % 3;
    health = std::max(health, 0.1f * static_cast<float>(k) * healthMax);
  }
  return health;
}

// Returns the frame's seconds as this unit lives them, not a bare factor: a stat of 50 makes time
// run 1.5 times as fast. Stun is applied after the floor so that it gives exactly zero.
float RActor::GetTimeScale() const {
  float f = 1.0f + Stat(AS_TIME_SCALE) / 100.0f;
  if (f < 0.0f) f = 1e-9f;
  if (StatSet(AS_STUNNED)) f = 0.0f;
  return GameClock::GameDelta() * f;
}

void RActor::Tick() {
  const float dt = GetTimeScale();
  // Status goes first, so the brain and motor act on this frame's health and follower changes.
  UpdateStatus(dt);
  if (mBrain) mBrain->Tick(dt);
  if (mMotor) mMotor->Update(dt);
  if (mVisual) mVisual->Tick(dt);
}

void RActor::ChangeHealth(float delta, bool silent) {
  if (!mAlive) return;
  if (delta < 0.0f) {
    const RBattlefield* field = RBattlefield::Get();
    const float sideFactor = field ? field->mSideDamage[mEnemy ? 1 : 0] : 1.0f;
    // Only damage is scaled, never healing. With a stat of 50 and a side factor of 2, -10 becomes
    // -30. The clamp below keeps a stat under -100 from turning damage into healing.
    delta = delta * (1.0f + Stat(AS_DAMAGE_TAKEN) / 100.0f) * sideFactor;
    if (delta > 0.0f) delta = 0.0f;
  }
  const float old = mHealth;
  const RArena* arena = RArena::Get();
  if (arena && arena->IsBaseDefence() && delta < 0.0f && !mEnemy) {
    mHealth = DefenceHealthAfter(mHealth, delta, BattleSideCountActive(1), mSerial, mHealthMax);
  } else {
    mHealth += delta;
  }
  mHealth = std::min(mHealth, mHealthMax);
  // Unless the option is on, health stops at 1 and this method can't kill.
  if (!IsDebugOpt(DBG_HARM_ACTORS)) mHealth = std::max(mHealth, 1.0f);
  if (mHealth < 0.0f) {
    mHealth = 0.0f;
    mAlive = false;
    Bark(BARK_DEATH);
  }
  if (mHealth < mHealthMax * 0.5f) Bark(BARK_EXERT);
  if (!silent) {
    // The change is measured after the caps: healing 20 at 95 of 100 shows as 5.
    if (mVisual) mVisual->AddHealing(mHealth - old);
  }
}

// Leaves mHealth untouched, so mAlive and not the health tells whether a unit is dead.
void RActor::Kill() {
  mAlive = false;
  Bark(BARK_DEATH);
}

bool RActor::Attack(WeaponState* shot, float factor) {
  const RArena* arena = RArena::Get();
  if (!arena || !arena->FightRuns() || !shot) return false;
  const float before = TotalPoints();
  // Building the record carries out the attack on this unit, so the points have to be read before
  // it and compared after it.
  const AttackRecord record(this, shot, factor);
  const float lost = before - TotalPoints();
  if (mVisual) mVisual->AddDamage(lost);
  return record.Hit();
}

void RActor::DecoyHit() {
  mHealth -= 0.1f * mHealthMax;
  if (mHealth < 0.0f) {
    mInactive = true;
    PuffBursts::SpawnShieldBreak(Position());
  }
}

void RActor::UpdateStatus(float dt) {
  // Self-repair of REGEN classes spends a pool of percent of maximum health.
  if (mKindFlags & CF_REGEN) {
    // At most 5 % of maximum health a second, taken from the pool. With a maximum of 200 and dt
    // 0.1, 0.5 leaves the pool and 1 health is gained.
    const float d = std::min(mHealPool, 5.0f * dt);
    if (d > 0.0f && mHealth < mHealthMax) {
      mHealPool -= d;
      ChangeHealth(d * mHealthMax / 100.0f, false);
    }
  }
  const float regen = Stat(AS_REGENERATION);
  if (regen != 0.0f) {
    static RuleHandle sRegen("Regen in Combat");
    RuleQuery query;
    query.mValid = mEnemy ? 0 : 1;
    query.SetBattleUnit(this);
    ChangeHealth(dt * sRegen.Apply(regen, query), false);
  }

  // Read after the healing above, which would otherwise hide part of the loss shown for the
  // drains.
  const float before = TotalPoints();
  const float drain = Stat(AS_HEALTH_DRAIN);
  if (drain != 0.0f) ChangeHealth(-dt * drain, false);
  const float wear = Stat(AS_ARMOUR_DRAIN);
  if (wear != 0.0f) mArmourDurability = std::max(0.0f, mArmourDurability - dt * wear);
  float shieldLoss = Stat(AS_SHIELD_DRAIN);
  if (shieldLoss != 0.0f) {
    if (mEnemy) {
      static RuleHandle sDisruption("Shield Disruption from Psi Attack");
      RuleQuery query;
      query.mUnit = this;
      shieldLoss = sDisruption.Apply(shieldLoss, query);
    }
    mShield = std::max(0.0f, mShield - dt * shieldLoss);
  }
  const float lost = before - TotalPoints();
  if (mVisual) mVisual->AddDamage(lost);

  // Only the leader switches followers: stat AS_DEPLOY_FIRST governs follower 1 and the next stat
  // follower 2. Comparing with mInactive makes each switch, and its puff, happen once per change.
  if (mGroupRole == 0) {
    for (int i = 1; i <= 2; ++i) {
      RActor* follower = mGroup[i];
      if (!follower) continue;
      const bool deploy = StatSet(AS_DEPLOY_FIRST + i - 1);
      if (deploy && follower->mInactive) {
        RedeployFollower(i);
        PuffBursts::SpawnShieldBreak(follower->Position());
      } else if (!deploy && !follower->mInactive) {
        follower->mInactive = true;
        PuffBursts::SpawnShieldBreak(follower->Position());
      }
    }
  }
  if (mGroupRole == 1 && mGroup[0] && !mGroup[0]->mAlive) mInactive = true;

  // Uses the unscaled game delta: with the unit's own time a stun would stop its own countdown and
  // never end. Running last, it prepares the stats that the next frame's status step reads.
  if (mStats) mStats->Tick(GameClock::GameDelta());
}

void RActor::RedeployFollower(int i) {
  if (i < 1 || i > 2) return;
  RActor* f = mGroup[i];
  if (!f) return;
  const Vec3 at = Position();
  f->SetPosition(at);
  if (f->mMotor) {
    Vec3 goal = at;
    f->mMotor->RandomPointNear(goal, 6);
    f->mMotor->SetTarget(goal, false);
  }
  if (f->mBrain) f->mBrain->mReplanTimer = 0.5f;
  f->mInactive = false;
  // A role 1 follower returns with 1 health, any other with the leader's current health.
  f->mHealth = f->mGroupRole == 1 ? 1.0f : mHealth;
}
