/*
 * Builds and tears down one battle unit and answers questions about it. Construction makes the
 * stats, brain and visual, while the motor comes from a separate CreateMotor call; until then the
 * position reads as the origin and SetPosition has no effect. Names, squad and traits are looked
 * up through the crew record, the class row and the unit row, with fixed fallbacks where one is
 * absent. Focus and hover are process-wide pointers that own nothing, so the destructor clears
 * them before a deleted unit can be reached through them.
 */
#include "battle/RActor.h"

#include "battle/ActorBrain.h"
#include "battle/ActorStats.h"
#include "battle/ActorVisual.h"
#include "battle/CritterClass.h"
#include "battle/RBattlefield.h"
#include "battle/RMotorFly.h"
#include "battle/RMotorTurret.h"
#include "battle/RMotorVO.h"
#include "battle/StatResolution.h"
#include "core/math/Random.h"
#include "research/TechItem.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewStats.h"

int32_t RActor::sNextSerial = 0;

RActor::RActor(int32_t classIndex, CUnit* crew) : mCrew(crew), mClassIndex(classIndex) {
  mSerial = sNextSerial++;
  // The battle counts each unit's bark cooldown while the unit is on the field.
  mVoice.mOwnerCounts = true;
  mRank = RandGameInt(5);
  mVariation = static_cast<uint8_t>(RandGameU32());
  mAvoidTimer = RandGameFloat(1.0f);
  // The stats come first: the brain and the visual may read them.
  mStats = new ActorStats(this);
  mBrain = new ActorBrain(this);
  mVisual = new ActorVisual(this);
}

RActor::~RActor() {
  delete mResolution;
  delete mStats;
  // Stat() gives 0 for null stats, so a query made during the rest of the teardown does not read
  // freed memory.
  mStats = nullptr;
  if (GetFocused() == this) {
    SetFocused(nullptr, true);
    sFocusLock = false;
  }
  // Hover is dropped even if another unit holds it.
  SetHovered(nullptr);
  delete mMotor;
  delete mVisual;
  delete mBrain;
}

void RActor::CreateMotor(uint32_t kind) {
  if (kind == 0) kind = AMK_WALK;
  // Replaces just the low four bits and keeps the rest: flags 0x21 with kind 4 become 0x24.
  mKindFlags = (mKindFlags & ~static_cast<uint32_t>(AMK_MASK)) | (kind & AMK_MASK);
  // The position lives in the motor, and nothing here carries it over to the new one.
  delete mMotor;
  if (kind == AMK_WALK) {
    mMotor = new RMotorVO();
    if (mVisual) mVisual->CreateGait();
  } else if (kind == AMK_FLY || kind == AMK_HOVER) {
    mMotor = new RMotorFly();
  } else {
    mMotor = new RMotorTurret();
  }
  mMotor->mOwner = this;
}

// ---- positions

void RActor::GetPosition(Vec3& out) const {
  if (mMotor) mMotor->GetPosition(out);
  else out = Vec3(0.0f, 0.0f, 0.0f);
}

Vec3 RActor::Position() const {
  Vec3 p;
  GetPosition(p);
  return p;
}

void RActor::SetPosition(const Vec3& p) {
  if (mMotor) mMotor->SetPosition(p);
}

// ---- queries

CUnit* RActor::GetCrew() const { return mCrew && !mCrew->mDummy ? mCrew : nullptr; }

// Without stats each index reads 0, so StatSet() is false for it.
float RActor::Stat(int index) const { return mStats ? mStats->Get(index) : 0.0f; }

int RActor::GetTargetSide() const {
  const int own = GetSide();
  // A confused unit picks its targets from its own side.
  if (StatSet(AS_CONFUSED)) return own;
  return own == 1 ? 2 : 1;
}

const CritterClass* RActor::GetClass() const { return CritterClass::Get(mClassIndex); }

bool RActor::IsAirborne() const {
  const CritterClass* c = GetClass();
  return c && (c->mFlags & (CF_FLY | CF_HOVER)) != 0;
}

bool RActor::IsTurretClass() const {
  const CritterClass* c = GetClass();
  return c && (c->mFlags & CF_TURRET) != 0;
}

int RActor::GetSquad() const {
  if (mEnemy) return -1;
  if (const CUnit* crew = GetCrew()) return crew->mFireteam;
  return mClassIndex == 3 || mClassIndex == 4 ? 8 : 9;
}

int RActor::TargetPreference() const {
  if (mEnemy) return 1;
  // The squad setting is shifted down by 2, so a setting of 3 gives 1, the same preference an
  // enemy has, and a weight of 0.5.
  return RBattlefield::SquadSetting(1, GetSquad()) - 2;
}

int RActor::EngageStyle() const {
  if (mEnemy) return 1;
  return RBattlefield::SquadSetting(2, GetSquad()) - 5;
}

float RActor::TargetPreferenceWeight() const {
  return mEnemy ? 0.5f : 0.5f * static_cast<float>(TargetPreference());
}

float RActor::EngageStyleWeight() const { return mEnemy ? 0.5f : 0.5f * static_cast<float>(EngageStyle()); }

int RActor::GetTrait(int type) const {
  // Also keeps the index into the class's affinity table within range.
  if (type < 0 || type >= DT_COUNT) return 0;
  const CUnit* crew = GetCrew();
  if (crew && (type == DT_BIO || type == DT_EMP)) {
    const float r = BodyAugmentShare(*crew, uint64_t{1} << TF_ROBO);
    const float s = BodyAugmentShare(*crew, uint64_t{1} << TF_SYNTH);
    if (type == DT_BIO) {
      // The two types run in opposite directions: a high v means vulnerable to DT_BIO but
      // resistant to DT_EMP. With r = 0 and s = 1, v is 50 for DT_BIO, giving -1, and 80 for
      // DT_EMP, giving 0.
      const float v = 100.0f * ((1.0f - r) - 0.5f * s);
      return v >= 81.0f ? 1 : v >= 61.0f ? 0 : -1;
    }
    const float v = 100.0f * ((1.0f - r) - 0.2f * s);
    return v < 41.0f ? 1 : v < 81.0f ? 0 : -1;
  }
  const CritterClass* c = GetClass();
  return c ? c->mAffinity[type] : 0;
}

const CritterUnit* RActor::GetCritterUnit() const {
  const CritterClass* c = GetClass();
  if (!c || mUnitIndex < 0 || c->mUnits.empty() || mUnitIndex >= static_cast<int>(c->mUnits.size())) return nullptr;
  // Two steps: mUnitIndex picks an entry in the class's own list, and that entry is the key for
  // the unit lookup.
  return CritterUnit::Get(c->mUnits[static_cast<size_t>(mUnitIndex)]);
}

int RActor::GetUnitThreat() const {
  const CritterUnit* u = GetCritterUnit();
  // A unit without a unit row counts as threat 10.
  return u ? static_cast<int>(u->mThreat) : 10;
}

float RActor::ArmourCondition() const {
  // A maximum of zero gives 0 instead of a division by zero.
  return mArmourDurabilityMax > 0.0f ? mArmourDurability / mArmourDurabilityMax : 0.0f;
}

BarkSpeaker RActor::Speaker() const {
  BarkSpeaker s;
  s.side = mEnemy ? 1 : 0;
  if (const CUnit* crew = GetCrew()) {
    s.hasCrew = true;
    s.statId = crew->mStatId;
    s.job = crew->mJob;
    s.sex = crew->mSex;
  }
  return s;
}

void RActor::Bark(int kind) { mVoice.Bark(Speaker(), kind); }

// ---- names

namespace {
const char* const kSquadLabels[10] = {"1:Alpha", "2:Bravo", "3:Charlie", "4:Delta", "5:Echo",
                                      "6:Foxtrot", "7:Golf", "8:Hotel", "9:India", "10:Juliet"};
}

void RActor::GetName(std::string& out) const {
  if (const CUnit* crew = GetCrew()) {
    out = crew->mName;
    return;
  }
  // Class 34 is named by its unit row even on the player's side.
  if (mEnemy || mClassIndex == 34) {
    const CritterUnit* u = GetCritterUnit();
    out = u ? u->mName : std::string();
    return;
  }
  const CritterClass* c = GetClass();
  out = c ? c->mName : std::string();
}

void RActor::GetTypeLabel(std::string& out) const {
  const CritterClass* c = GetClass();
  out = c ? c->mName : std::string();
  if (const CritterUnit* u = GetCritterUnit()) out += ": " + u->mName;
}

void RActor::GetGroupLabel(std::string& out) const {
  if (const CUnit* crew = GetCrew()) {
    const int squad = crew->mFireteam;
    // Labels are numbered one above the squad: 0 gives "1:Alpha". Squads outside 0 to 9 are
    // clamped, so 12 gives "10:Juliet".
    out = kSquadLabels[squad < 1 ? 0 : squad > 9 ? 9 : squad];
    return;
  }
  if (!mEnemy && (mClassIndex == 3 || mClassIndex == 4)) {
    out = "9:Creatures";
    return;
  }
  if (!mEnemy && mClassIndex == 15) {
    out = "0:DRONES";
    return;
  }
  const CritterClass* c = GetClass();
  out = c ? c->mName : std::string();
}

void RActor::GetDebugLabel(std::string& out) const {
  if (const CUnit* crew = GetCrew()) out = crew->mName;
  else GetTypeLabel(out);
  // The serial tells units of the same name apart.
  out += ":" + std::to_string(mSerial);
}

// ---- focus and hover

namespace {
RActor* gFocused = nullptr;
RActor* gHovered = nullptr;
}  // namespace

bool RActor::sFocusLock = false;

RActor* RActor::GetFocused() { return gFocused; }

RActor* RActor::SetFocused(RActor* unit, bool quiet) {
  // Must run before gFocused changes, since the comparison keeps an already focused unit from
  // barking again.
  if (!quiet && unit && unit != gFocused) unit->Bark(BARK_UNITSELECT);
  gFocused = unit;
  return quiet ? unit : nullptr;
}

RActor* RActor::GetHovered() { return gHovered; }
void RActor::SetHovered(RActor* unit) { gHovered = unit; }

void RActor::ResetShotClock() { BattleClock::sSinceLastShot = 0.0f; }

// ---- small helpers

int CountEnemyUnits() {
  int n = 0;
  SideIter it;
  it.Begin(SIF_LIVING | SIF_ACTIVE | SIF_NOT_FIRST_FOLLOWER, 2);
  while (it.Next()) ++n;
  return n;
}

uint32_t ItemFlagColour(uint64_t flags) {
  // Starts as opaque black; an item with both flags ends as 0xFF00FFFF.
  uint32_t colour = 0xFF000000u;
  if (flags & (uint64_t{1} << TF_KINETIC)) colour |= 0x0000FF00u;
  if (flags & (uint64_t{1} << TF_ENERGY)) colour |= 0x000000FFu;
  return colour;
}
