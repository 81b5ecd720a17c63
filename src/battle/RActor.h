#pragma once
// One unit of a tactical battle: a crew member of the player's squads, an
// allied drone or creature, a city turret or an enemy creature. It owns its
// brain, motor, visual, stat resolution and block of effect-driven stats,
// and carries its health, shield and armour pools and the links of an enemy
// group (a leader and its two followers). The battlefield owns the units.

#include <cstdint>
#include <string>

#include "app/audio/CombatVoice.h"
#include "core/math/Vec3.h"
#include "strategy/rules/Rule.h"

class ActorBrain;
class ActorStats;
class ActorVisual;
class CUnit;
class RMotor;
class StatResolution;
class WeaponState;
class CritterClass;
class CritterUnit;

// Low four bits of the kind flags: how the unit moves.
enum ActorMotorKind : uint32_t { AMK_WALK = 1, AMK_TURRET = 2, AMK_FLY = 4, AMK_HOVER = 8, AMK_MASK = 15 };

// Damage types a unit can be vulnerable (1) or resistant (-1) to.
enum DamageType : int { DT_KINETIC, DT_ENERGY, DT_BIO, DT_EMP, DT_TEMPORAL, DT_PSI, DT_COUNT };

class RActor {
 public:
  RActor(int32_t classIndex, CUnit* crew);
  ~RActor();
  RActor(const RActor&) = delete;
  RActor& operator=(const RActor&) = delete;

  // ---- set-up
  // kind 0 becomes a walker; the low four kind bits become the kind.
  void CreateMotor(uint32_t kind);
  void InitStats();
  void SetArmourItem(int32_t item);
  void AddShieldItem(int32_t item);
  int32_t GetSidearm() const;

  // ---- queries
  void GetPosition(Vec3& out) const;
  Vec3 Position() const;
  void SetPosition(const Vec3& p);
  // The crew member behind the unit; null for creatures (the shared blank record).
  CUnit* GetCrew() const;
  int GetSide() const { return mEnemy ? 2 : 1; }
  int GetTargetSide() const;
  bool IsAirborne() const;
  // The unit moves as a flyer or a hoverer: its class flies, or a flight
  // item made a flyer of it when it was spawned.
  bool IsFlyingKind() const { return (mKindFlags & (AMK_FLY | AMK_HOVER)) != 0; }
  bool IsTurretClass() const;
  float GetShield() const { return mShield; }
  float GetShieldMax() const { return mShieldMax; }
  // -1 for enemies; the crew member's squad 0..9; 8 for allied creatures, 9 for other allies.
  int GetSquad() const;
  int TargetPreference() const;
  int EngageStyle() const;
  float TargetPreferenceWeight() const;
  float EngageStyleWeight() const;
  int GetTrait(int type) const;
  const CritterClass* GetClass() const;
  const CritterUnit* GetCritterUnit() const;
  int GetUnitThreat() const;
  int32_t GetArmourItem() const;
  float GetMoveSpeed() const;
  float TotalPoints() const { return mHealth + mShield + mArmourDurability; }
  float ArmourCondition() const;
  bool IsAlive() const { return mAlive; }
  bool IsActive() const { return !mInactive; }
  float Stat(int index) const;
  // Flag-like stats count as set over 0.5.
  bool StatSet(int index) const { return Stat(index) > 0.5f; }
  BarkSpeaker Speaker() const;
  void Bark(int kind);

  // ---- names
  void GetName(std::string& out) const;
  void GetTypeLabel(std::string& out) const;
  void GetGroupLabel(std::string& out) const;
  void GetDebugLabel(std::string& out) const;

  // ---- actions
  // One step: status effects, the brain, the motor and the visual.
  void Tick();
  float GetTimeScale() const;
  void ChangeHealth(float delta, bool silent = false);
  void Kill();
  // One attack of the weapon with the damage factor, while a fight runs;
  // true when it hit (the target did not evade).
  bool Attack(WeaponState* shot, float factor);
  // A decoy (first follower) absorbs a hit at a tenth of its health.
  void DecoyHit();
  void RedeployFollower(int i);
  void UpdateStatus(float dt);
  static void ResetShotClock();

  // ---- focus and hover (process-wide)
  static RActor* GetFocused();
  // Barks "selected" on a newly focused unit unless quiet; gives the unit when quiet.
  static RActor* SetFocused(RActor* unit, bool quiet);
  static RActor* GetHovered();
  static void SetHovered(RActor* unit);
  static bool sFocusLock;

  // The counter every construction takes its serial from.
  static int32_t sNextSerial;

  ActorBrain* mBrain = nullptr;
  RMotor* mMotor = nullptr;
  CombatVoice mVoice;
  ActorVisual* mVisual = nullptr;
  bool mStatsReady = false;
  StatResolution* mResolution = nullptr;
  ActorStats* mStats = nullptr;
  CUnit* mCrew = nullptr;
  int32_t mArmourItem = -1;
  int32_t mSerial = 0;
  int32_t mReportSlot = -1;
  int32_t mStructureSlot = -1;
  // The map cell the unit's deployment counted it in (-1 none).
  int32_t mOccupantCell = -1;
  uint8_t mVariation = 0;
  int32_t mClassIndex = -1;
  int32_t mUnitIndex = -1;
  uint32_t mKindFlags = 0;
  float mStrength = 1.0f;
  int32_t mRank = 0;
  uint8_t mListed = 0;
  float mArmourValue = 0.0f;
  uint32_t mArmourFlags[2] = {0, 0};
  float mArmourDurability = 0.0f;
  float mArmourDurabilityMax = 0.0f;
  float mEvasion = 0.0f;
  float mMoveSpeed = 0.0f;
  bool mCanSprint = false;
  int32_t mRifleItem = -1;
  int32_t mLauncherItem = -1;
  // The flight gear the unit flies with in the open air, -1 none.
  int32_t mFlightItem = -1;
  // Kept at 6.0 for the unit's record; nothing reads it.
  float mSpare = 6.0f;
  bool mEnemy = false;
  bool mTrialMark = false;
  bool mAlive = true;
  float mHealth = 0.0f;
  float mHealthMax = 0.0f;
  float mHealPool = 0.0f;
  float mAvoidTimer = 0.0f;
  float mShield = 0.0f;
  float mShieldMax = 0.0f;
  RuleResult mVisibilityRule{-1.0f, 0.0f, 1.0f};
  RuleResult mSpeedRule{-1.0f, 0.0f, 1.0f};
  bool mInactive = false;
  int32_t mGroupRole = -1;
  RActor* mGroup[3] = {nullptr, nullptr, nullptr};
};

// Health after damage delta (< 0) to a player's unit in a base defence with
// the given number of defenders standing: the damage shrinks while few are
// left, and with three or fewer a unit keeps 0, 10 or 20 % of its maximum by
// its serial.
float DefenceHealthAfter(float health, float delta, int defenders, int32_t serial, float healthMax);

// The number of enemy units alive, on the field and not first followers.
int CountEnemyUnits();
// The item's damage-type colour: green for KINETIC, blue for ENERGY, opaque.
uint32_t ItemFlagColour(uint64_t flags);
