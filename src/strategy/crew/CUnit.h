#pragma once
// One crew member of the player: job, level and experience, the stat block,
// 21 slots (equipment 0..6, psi abilities 7..10, perks 11..14, limbs 15..19,
// the Sign 20), the wound mask over the limbs, the cryo state with its timed
// transition, and the identity record it was generated from.

#include <cstdint>
#include <string>

#include "strategy/crew/StatBlock.h"

class SArc;
struct Identity;

enum CrewState : int32_t { CS_AWAKE, CS_CRYO, CS_RESERVE, CS_DEAD, CS_GONE };
enum CrewJob : int32_t { JOB_NONE = -1, JOB_SOLDIER, JOB_SCAVENGER, JOB_ENGINEER, JOB_RESEARCH, JOB_MEDICAL, JOB_COUNT };

constexpr int kCrewSlotCount = 21;
constexpr int kFirstLimitedSlot = 7;
constexpr int kFirstPerkSlot = 11;
constexpr int kFirstLimbSlot = 15;
constexpr int kSignSlot = 20;
constexpr int kArmourSlot = 2;
constexpr int kCarryBase = 30;

struct CrewSlot {
  int32_t mId = 0;
  int32_t mPrevious = -1;
  int32_t mStamp = 0;
  int32_t mContent = -1;  // ItemRef: kind x 1000 + index
  float mProgress = 1.0f;
};

class CUnit {
 public:
  CUnit(int32_t id, int32_t identityIndex);
  ~CUnit();
  CUnit(const CUnit&) = delete;
  CUnit& operator=(const CUnit&) = delete;

  void MakeDummy(int n);
  // The identity record from the table row, copied into the crew member (stats recomputed).
  void RebuildIdentity();

  // Experience and level.
  void AddXp(float amount);
  static int LevelFromXp(float xp);
  static int XpForLevel(int n);
  void RefreshLevel();

  // States and display blends.
  void SetState(int state, bool now);
  void SetBlend(bool cryo, bool on);
  void UpdateBlends(float rate);
  int ConditionClass() const;
  // Awake with no state change under way, and hurt at worst.
  bool CanDeploy() const;
  int DutyCode() const;
  bool IsOffDuty() const;

  // Slots (ids 0..20; other ids are ignored).
  void ClearSlot(int n);
  void ClearSlotRemember(int n);
  void PutInSlot(int n, int32_t code);
  void StoreInSlot(int n, int32_t code);       // content, progress and stamp only
  void StoreInSlotPlain(int n, int32_t code);  // the squad pages' form: content and progress
  bool CanUseSlot(int id) const;
  int PerkSlotCount() const;
  int FreePerkSlots() const;
  int LimitedSlotCount() const;
  int PerkCount(int perk) const;
  int InnateTrait() const;
  int32_t ArmourContent() const { return mSlots[kArmourSlot].mContent; }
  int32_t SlotItem(int n) const;  // the tech index in slot n, -1 when it holds none
  // The face atlas tile that holds this member's face: its crew id (the
  // atlas is filled in crew order, and a redrawn face goes to the same tile).
  int32_t FaceTile() const { return mId; }

  // Wounds.
  bool HasWound(int id) const;
  bool CanCripple(int id) const;
  void SetWound(int id, bool heal);
  void RandomWound();

  // Load.
  int CarriedWeight() const;
  int CarryCapacity() const;
  int LoadThreshold(int level) const;
  int LoadLevel() const;
  void LoadStatus(int32_t& code, uint32_t& colour, int32_t& icon, uint32_t defaultColour) const;
  int AutoEquipBase() const { return mJob != JOB_SOLDIER ? kCarryBase : 0; }
  int AutoEquipPicks() const { return mJob != JOB_SOLDIER ? 2 : 4; }

  // The description text, built when the cache is empty.
  const std::string& Description();

  // Stats.
  void RecalcStats();
  void RecalcIfDirty();
  float HealthRatio() const;
  float StatSum() const;
  float WeaponSkill(int item) const;

  void Tick(float dt, int pass);
  // False when a loaded record does not fit the tables (the saved game is refused).
  bool Serialise(SArc& arc);

  // The crew counter the next new crew member takes its id from.
  static int32_t sNextId;
  // Set by the player's step before the crew's ticks: the medical staff's
  // work for this step and the care the patients ask for.
  static float sMedicalSupply;
  static float sMedicalDemand;

  bool mReservedFlag = false;
  bool mAutoEquip = true;
  bool mDeployed = false;
  uint32_t mWounds = 0;
  bool mDummy = false;
  double mTimeOnDuty = 0.0;
  int32_t mState = CS_RESERVE;
  int32_t mTargetState = CS_RESERVE;
  float mTransition = 0.0f;
  int32_t mShownState = 0;
  float mCachedJobSkill = 0.0f;
  float mDeadBlend = 0.0f;
  float mCryoBlend = 1.0f;
  bool mSpare = false;
  bool mDirty = true;
  CrewSlot mSlots[kCrewSlotCount];
  int32_t mReserved1 = 0;
  int32_t mJob = JOB_NONE;
  int32_t mRole = 0;
  int32_t mReserved2 = -1;
  int32_t mSex = 0;
  int32_t mId = 0;
  int32_t mFireteam = 0;
  int32_t mIdentityIndex = -1;
  int32_t mFaceId = 0;
  // The face must be redrawn into its atlas tile: set when the content of a
  // limb slot or the Sign slot changes (the face shows augmentations and the
  // Sign's tattoo); the portrait service clears it once the tile is redrawn.
  bool mFaceTile = false;
  int32_t mStatId = 0;
  int32_t mLevel = 1;
  float mXp = 0.0f;
  float mJobXp[JOB_COUNT] = {};
  float mXpCurve = 0.0f;
  StatBlock mStats;
  std::string mName;
  std::string mDescription;
  int32_t mLoadCode = -1;
  uint32_t mLoadColour = 0;
  int32_t mLoadIcon = -1;
  Identity* mIdentity = nullptr;
  int32_t mTransitionStamp = 0;
  // The wound grade of the last won battle (0 dead, 1 critical, 2 wounded,
  // 3 unhurt) and the grade first aid has raised it to; not saved.
  int32_t mWoundGrade = 3;
  int32_t mFinalGrade = 3;
  // The base screen's training pick (a "UNIT_TRAINING" record, -1 none); not saved.
  int32_t mTraining = -1;
  // The Sign was taken out on the medical page; not saved.
  bool mSignsRemoved = false;
  // Set for a new crew member, cleared once it is put into a squad; the crew
  // rows mark such members. Not saved: loading derives it from the squad
  // pick (a member picked for a squad is no longer new).
  bool mAvailable = true;

 private:
  // Every change of a slot's content goes through here: a limb's or the
  // Sign's new content marks the face for redrawing.
  void NoteSlotContent(int n, int32_t code);
};
