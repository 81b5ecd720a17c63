/*
 * Keeps one crew member's state, slots, wounds, load, experience and healing, and its record in a
 * save. PutInSlot and ClearSlot keep the base's stock in step with the slots; StoreInSlot and
 * StoreInSlotPlain write a slot without touching stock. New experience, a perk or a limb raises
 * mDirty, and the recalculation waits for RecalcIfDirty, which UpdateBlends calls. Tick has two
 * passes that share the medical counters: pass 0 adds up the demand for care and pass 1 heals by
 * the share that supply covers, so pass 0 must be finished for the whole crew before pass 1
 * starts.
 */
#include "strategy/crew/CUnit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/files/SArc.h"
#include "gui/tree/UIColours.h"
#include "platform/os/CRand.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/Identity.h"
#include "strategy/crew/PerkList.h"
#include "strategy/links/AchievementLinks.h"
#include "strategy/links/TimeNudge.h"
#include "strategy/rules/Rule.h"

int32_t CUnit::sNextId = 0;
float CUnit::sMedicalSupply = 0.0f;
float CUnit::sMedicalDemand = 0.0f;

namespace {

// Entry n - 1 is the experience level n needs: 50000 lies between 40000 and 65000 and gives level
// 3.
constexpr int kLevelTable[9] = {0, 15000, 40000, 65000, 94000, 130000, 175000, 230000, 300000};
// A slot code below 1000 is a tech index; a perk is stored as 2000 plus its number, so perk 7 is
// 2007.
constexpr int kPerkKind = 2;

bool IsSlotId(int n) { return n >= 0 && n < kCrewSlotCount; }

// Stocked items (the batch-built kinds) leave and return to the stock when
// they go into or out of an equipment slot.
bool IsStockItem(const TechItem& item) { return item.mBatch; }

}  // namespace

CUnit::CUnit(int32_t id, int32_t identityIndex) {
  for (int i = 0; i < kCrewSlotCount; ++i) mSlots[i].mId = i;
  if (id < 0) mId = sNextId++;
  else mId = id;
  mIdentityIndex = identityIndex;
  RebuildIdentity();
  mDescription.clear();
  mStats[ST_HEALTH].Current() = mStats[ST_MAXHP].Current();
  mState = mTargetState = CS_RESERVE;
  mTransition = 0.0f;
  mDeadBlend = 0.0f;
  mCryoBlend = 1.0f;
  for (float& share : mJobXp) share = 0.0f;
}

CUnit::~CUnit() { delete mIdentity; }

void CUnit::MakeDummy(int n) {
  mDummy = true;
  mId = 0;
  mName = "Dummy " + std::to_string(n);
  mDescription = "Dummy Desc";
  for (int s = 0; s < ST_COUNT; ++s) mStats[s].Current() = 50.0f;
  mStats[ST_HEALTH].Current() = 100.0f;
  mStats[ST_MAXHP].Current() = 100.0f;
  mJob = JOB_SOLDIER;
  mSlots[kArmourSlot].mContent = -1;
  const int vest = FindTechIndex("Armored Vest");
  // StoreInSlot rather than PutInSlot, so the dummy's vest does not come out of the stock.
  if (vest >= 0) StoreInSlot(kArmourSlot, vest);
}

// ---- experience and level

void CUnit::AddXp(float amount) {
  mXp += amount;
  if (mJob >= 0 && mJob < JOB_COUNT) mJobXp[mJob] += amount;
  mDirty = true;
  CPlayer::Get().SetDirty();
  RequestStateRefresh();  // the scheduler's tiny step brings a paused campaign up to date
}

int CUnit::LevelFromXp(float xp) {
  for (int level = 9; level > 1; --level)
    if (xp >= static_cast<float>(kLevelTable[level - 1])) return level;
  return 1;
}

int CUnit::XpForLevel(int n) {
  if (n <= 0) return 0;
  if (n > 9) return kLevelTable[8];
  return kLevelTable[n - 1];
}

void CUnit::RefreshLevel() {
  mLevel = LevelFromXp(mXp);
  const float x = std::min(std::max(mXp, 0.0f), 300000.0f) / 300000.0f;
  mXpCurve = std::pow(x, 0.54f);
}

// ---- states

void CUnit::SetState(int state, bool now) {
  // Without now just the target changes, and while mState differs from it the unit is neither
  // deployable nor counted as settled in Tick.
  mTransition = 0.0f;
  mTargetState = state;
  if (now) mState = state;
  else mTransitionStamp = CPlayer::Get().NextSequence();
}

void CUnit::SetBlend(bool cryo, bool on) { (cryo ? mCryoBlend : mDeadBlend) = on ? 1.0f : 0.0f; }

namespace {
float StepTowards(float value, float target, float rate) {
  if (value < target) return std::min(value + rate, target);
  return std::max(value - rate, target);
}
}  // namespace

void CUnit::UpdateBlends(float rate) {
  mCryoBlend = StepTowards(mCryoBlend, (mState == CS_CRYO || mState == CS_RESERVE) ? 1.0f : 0.0f, rate);
  mDeadBlend = StepTowards(mDeadBlend, mState == CS_DEAD ? 1.0f : 0.0f, rate);
  RecalcIfDirty();
}

// 0 dead, 1 wounded, 2 below 80% health, 3 fit. A wound outranks health, so a wounded unit at full
// health is still 1.
int CUnit::ConditionClass() const {
  if (mState == CS_DEAD) return 0;
  if (mWounds) return 1;
  if (HealthRatio() < 0.8f) return 2;
  return 3;
}

bool CUnit::CanDeploy() const {
  const int condition = ConditionClass();
  return mState == CS_AWAKE && mTargetState == CS_AWAKE && (condition == 2 || condition == 3);
}

int CUnit::DutyCode() const {
  if (mState == CS_CRYO || mState == CS_RESERVE) return 1;
  if (mState == CS_DEAD || mState == CS_GONE) return 2;
  const int condition = ConditionClass();
  // Two out of three ids in condition 2 get code 4, picked by id so the answer is the same from
  // call to call: id 9 carries on to the job codes, id 10 does not.
  if (condition == 1 || (condition == 2 && mId % 3 != 0)) return 4;
  if (mJob == JOB_MEDICAL) return 7;
  if (mJob == JOB_RESEARCH) return 6;
  return 5;
}

bool CUnit::IsOffDuty() const {
  const int code = DutyCode();
  return code < 0 || (code > 2 && code != 4);
}

// ---- slots

int32_t CUnit::SlotItem(int n) const {
  if (!IsSlotId(n)) return -1;
  const int32_t code = mSlots[n].mContent;
  // Perk codes and empty slots both come out as -1, so the result can go straight to TechAt.
  return code >= 0 && code < 1000 ? code : -1;
}

void CUnit::NoteSlotContent(int n, int32_t code) {
  if (n >= kFirstLimbSlot && mSlots[n].mContent != code) mFaceTile = true;
  mSlots[n].mContent = code;
}

void CUnit::ClearSlot(int n) {
  if (!IsSlotId(n) || mSlots[n].mContent < 0) return;
  const int32_t item = SlotItem(n);
  NoteSlotContent(n, -1);
  TechItem* tech = TechAt(item);
  if (!tech) return;
  if (n < 7 && IsStockItem(*tech)) tech->AddStock(1.0f, 6, 1.0f);
  if (tech->mSlotClass >= 15) tech->CraftCount(-1, false, 0, 1.0f);
}

void CUnit::ClearSlotRemember(int n) {
  if (!IsSlotId(n)) return;
  const int32_t former = mSlots[n].mContent;
  ClearSlot(n);
  mSlots[n].mPrevious = former;
}

// Progress starts at 0 for perks, which Tick then raises, and for items of slot class 15 and up,
// which also get a stamp; anything else is complete at once.
void CUnit::StoreInSlot(int n, int32_t code) {
  if (!IsSlotId(n)) return;
  CrewSlot& slot = mSlots[n];
  NoteSlotContent(n, code);
  const TechItem* tech = code >= 0 && code < 1000 ? TechAt(code) : nullptr;
  if (tech && tech->mSlotClass > 14) {
    slot.mProgress = 0.0f;
    slot.mStamp = CPlayer::Get().NextSequence();
  } else if (code / 1000 == kPerkKind) {
    slot.mProgress = 0.0f;
  } else {
    slot.mProgress = 1.0f;
  }
}

void CUnit::StoreInSlotPlain(int n, int32_t code) {
  if (!IsSlotId(n)) return;
  NoteSlotContent(n, code);
  mSlots[n].mProgress = code >= 0 ? 1.0f : 0.0f;
}

void CUnit::PutInSlot(int n, int32_t code) {
  if (!IsSlotId(n)) return;
  // The old content goes first, even when code is negative, so a negative code just empties the
  // slot and a swap returns the former stocked item.
  ClearSlot(n);
  if (code < 0) return;
  TechItem* tech = code < 1000 ? TechAt(code) : nullptr;
  if (tech && tech->mSlotClass >= 15) tech->ConsumeIngredients(1);
  StoreInSlot(n, code);
  if (tech && IsStockItem(*tech)) tech->AddStock(-1.0f, 6, 1.0f);
  if (code / 1000 == kPerkKind) {
    mDirty = true;
    CPlayer::Get().SetDirty();
  }
  if (n >= kFirstLimbSlot) mDirty = true;
}

bool CUnit::CanUseSlot(int id) const {
  if ((id == 1 || id == 5 || id == 6) && mJob != JOB_SOLDIER) return false;
  if (id >= kFirstPerkSlot && id < kFirstLimbSlot) return id - kFirstPerkSlot < PerkSlotCount();
  if (id >= kFirstLimitedSlot && id < kFirstPerkSlot) return id - kFirstLimitedSlot < LimitedSlotCount();
  if (id == kSignSlot) {
    // The index is kept while it still names the item (a reloaded table may move it).
    static int signs = -1;
    if (!TechAt(signs) || TechAt(signs)->mName != "Volgar Signs") signs = FindTechIndex("Volgar Signs");
    const TechItem* tech = TechAt(signs);
    return tech && tech->mResearched;
  }
  return true;
}

// Levels 1 and 2 give none, 3 gives one, 9 gives four.
int CUnit::PerkSlotCount() const { return (mLevel - 1) / 2; }

int CUnit::FreePerkSlots() const {
  int n = 0;
  for (int i = 0; i < PerkSlotCount() && i < 4; ++i)
    if (mSlots[kFirstPerkSlot + i].mContent < 0) ++n;
  return n;
}

int CUnit::LimitedSlotCount() const {
  // Psi 80 gives 3 - 1 = 2; below 50 there is none, and from 125 the count stays at 4.
  const int n = static_cast<int>(mStats[ST_PSI].Current() / 25.0f) - 1;
  return std::clamp(n, 0, 4);
}

int CUnit::PerkCount(int perk) const {
  int n = 0;
  for (int i = kFirstPerkSlot; i < kFirstLimbSlot; ++i)
    if (mSlots[i].mContent == kPerkKind * 1000 + perk) ++n;
  if (perk >= 0 && InnateTrait() == perk) ++n;
  return n;
}

int CUnit::InnateTrait() const { return mIdentity ? mIdentity->mTrait : -1; }

// ---- wounds

bool CUnit::HasWound(int id) const {
  if (id < kFirstLimbSlot || id >= kSignSlot) return false;
  return (mWounds >> (id - kFirstLimbSlot)) & 1u;
}

bool CUnit::CanCripple(int id) const {
  // Only limbs 17 and 18 can be spared by the rule, which must bring the 1 down to 0.5 or less.
  if (id != 17 && id != 18) return true;
  static RuleHandle cripple("Chance to Cripple a Limb");
  RuleQuery query;
  query.mCrew = this;
  return cripple.Apply(1.0f, query) > 0.5f;
}

void CUnit::SetWound(int id, bool heal) {
  if (id < kFirstLimbSlot || id >= kSignSlot) return;
  const uint32_t bit = 1u << (id - kFirstLimbSlot);
  if (heal) mWounds &= ~bit;
  else if (SlotItem(id) < 0 && CanCripple(id)) mWounds |= bit;
  // Also reached when one wound is healed and others remain; healing the last one does not deploy
  // the unit again.
  if (mWounds) {
    mDeployed = false;
    CPlayer::Get().RefreshSquads();
  }
}

void CUnit::RandomWound() {
  const int r = os::CRand();
  for (int i = 0; i < 5; ++i) {
    // Starts at a random limb and walks round: r = 13 tries 3, 4, 0, 1, 2. Limbs already wounded
    // are passed over, but the first sound one settles it: if it holds an item or cannot be
    // crippled, there is no wound.
    const int k = (r % 5 + i) % 5;
    if (mWounds & (1u << k)) continue;
    if (SlotItem(kFirstLimbSlot + k) >= 0 || !CanCripple(kFirstLimbSlot + k)) return;
    mWounds |= 1u << k;
    mDeployed = false;
    CPlayer::Get().RefreshSquads();
    return;
  }
}

// ---- load

int CUnit::CarriedWeight() const {
  int total = mJob != JOB_SOLDIER ? kCarryBase : 0;
  // The sum is cut to a whole number after each item, so two items of 2.5 add 4, not 5.
  for (int n = 0; n < 7; ++n)
    if (const TechItem* tech = TechAt(SlotItem(n)))
      total = static_cast<int>(static_cast<float>(total) + tech->GetArmourWeight());
  return total;
}

int CUnit::CarryCapacity() const {
  const float strength = mStats[ST_STR].Current();
  const TechItem* armour = TechAt(SlotItem(kArmourSlot));
  // Powered armour weighing 40 on a unit of strength 50 gives 60 + 50 = 110, so it more than
  // carries itself.
  if (armour && armour->HasFlag(TF_POWERED)) return static_cast<int>(armour->GetArmourWeight() * 1.5f + strength);
  return static_cast<int>(strength);
}

int CUnit::LoadThreshold(int level) const {
  const int c = std::max(CarryCapacity(), kCarryBase);
  return c * (level <= 0 ? 1 : level >= 2 ? 3 : 2);
}

int CUnit::LoadLevel() const {
  const int weight = CarriedWeight();
  if (weight <= LoadThreshold(0)) return 0;
  return weight > LoadThreshold(1) ? 2 : 1;
}

void CUnit::LoadStatus(int32_t& code, uint32_t& colour, int32_t& icon, uint32_t defaultColour) const {
  icon = -1;
  colour = defaultColour;
  const int weight = CarriedWeight();
  if (mState != CS_AWAKE && weight <= AutoEquipBase()) {
    code = -1;
    return;
  }
  // Tested from the heaviest down; the top two bands share code 1004 and differ by colour and
  // icon.
  if (weight > LoadThreshold(2)) {
    code = 1004;
    colour = GetUIColour(9);
    icon = 359;
  } else if (weight > LoadThreshold(1)) {
    code = 1004;
  } else if (weight > LoadThreshold(0)) {
    code = 1003;
  } else {
    code = 1002;
  }
}

// ---- stats

void CUnit::RecalcIfDirty() {
  if (!mDirty) return;
  RecalcStats();
  mDirty = false;
}

float CUnit::HealthRatio() const { return mStats[ST_HEALTH].Current() / mStats[ST_MAXHP].Current(); }

float CUnit::StatSum() const {
  float sum = 0.0f;
  for (int n = 0; n < ST_COUNT; ++n) sum += mStats[n].Current();
  return sum;
}

float CUnit::WeaponSkill(int item) const {
  const TechItem* tech = TechAt(item);
  const int skill = tech ? tech->GetWeaponClass() : -1;
  return skill >= ST_LIGHT && skill <= ST_PSI ? mStats[skill].Current() : 0.0f;
}

// ---- the per-step update

void CUnit::Tick(float dt, int pass) {
  const bool settledAwake = mState == CS_AWAKE && mTargetState == CS_AWAKE;
  if (settledAwake) {
    if (pass == 0) {
      mTimeOnDuty += dt;
    } else {
      // Comes before the dt test below, so a step of zero still brings the level up to date.
      RefreshLevel();
      // A crew member of level 3 or more opens the research state's crew category.
      if (mLevel >= 3)
        if (RResearch* research = RResearch::Get()) research->mCategoryUnlocked[2] = true;
      ReportLevel(mLevel);
    }
  }
  // Perks and other codes from 1000 up fill in over 1 unit of dt; tech items keep their progress
  // here.
  if (pass == 1)
    for (CrewSlot& slot : mSlots)
      if (slot.mContent >= 1000 && slot.mProgress < 1.0f) slot.mProgress = std::min(slot.mProgress + dt, 1.0f);
  if (dt <= 0.0f) return;

  float h = mStats[ST_HEALTH].Current();
  const float m = mStats[ST_MAXHP].Current();
  int wounds = 0;
  for (int i = 0; i < 5; ++i) wounds += (mWounds >> i) & 1u;
  // Each wound takes a sixth off the ceiling: two wounds on 120 leave 80.
  const float woundMax = m * (1.0f - static_cast<float>(wounds) / 6.0f);
  const float missing = 1.0f - h / m;
  if (pass == 0) {
    if (h / m < 0.8f && woundMax > h && settledAwake) {
      static RuleHandle healing("Healing Rate");
      static RuleHandle minor("Wounds Treated as Minor");
      RuleQuery query;
      query.mJobFilter = 7;
      float rate = healing.Apply(1.0f, query);
      // Damage smaller than the minor share doubles the rate and so halves the care this unit asks
      // for.
      if (minor.PercentFraction(query) > missing) rate *= 2.0f;
      sMedicalDemand += dt / rate;
    }
    return;
  }
  if (missing > 0.000000001f && mState != CS_DEAD) {
    // Supply 2 against demand 4 gives 0.5, and however short the supply, the share stays at 0.25
    // or more. With supply and demand both 0 the first branch is taken, which avoids dividing by
    // zero.
    const float share = sMedicalSupply >= sMedicalDemand ? 1.0f : std::max(0.25f, sMedicalSupply / sMedicalDemand);
    h += woundMax * dt * share / 30.0f;
  }
  // Also pulls health down when a new wound has lowered the ceiling beneath it.
  mStats[ST_HEALTH].Current() = std::min(h, woundMax);
}

// ---- saving

bool CUnit::Serialise(SArc& arc) {
  // The order of these calls is the save format; a false return leaves the unit partly loaded.
  arc.SerialiseInt(mIdentityIndex);
  if (arc.IsLoading()) {
    if (mIdentityIndex < -1 || mIdentityIndex >= IdentityTableSize()) return false;  // -1: no identity
    RebuildIdentity();
  }
  arc.SerialiseBool(mReservedFlag);
  arc.SerialiseBool(mAutoEquip);
  arc.SerialiseBool(mDeployed);
  arc.SerialiseInt(mState);
  arc.SerialiseInt(mTargetState);
  arc.SerialiseFloat(mTransition);
  arc.SerialiseInt(mTransitionStamp);
  arc.SerialiseUInt(mWounds);
  arc.SerialiseFloat(mDeadBlend);
  arc.SerialiseFloat(mCryoBlend);

  int32_t slots = kCrewSlotCount;
  arc.SerialiseInt(slots);
  // A save with fewer slots is accepted and the rest keep their values; more would run past
  // mSlots.
  if (slots < 0 || slots > kCrewSlotCount) return false;
  for (int i = 0; i < slots; ++i) {
    arc.SerialiseInt(mSlots[i].mContent);
    arc.SerialiseFloat(mSlots[i].mProgress);
    arc.SerialiseInt(mSlots[i].mStamp);
    if (SaveVersion > 100) arc.SerialiseInt(mSlots[i].mPrevious);
  }
  // Perk slots from saves before 109 are read to keep the position, then emptied.
  if (arc.IsLoading() && SaveVersion < 109)
    for (int i = kFirstPerkSlot; i < kFirstLimbSlot; ++i) mSlots[i].mContent = -1;

  int32_t reserved = 0;
  arc.SerialiseInt(reserved);
  arc.SerialiseInt(mJob);
  arc.SerialiseInt(mRole);
  arc.SerialiseInt(mReserved2);
  arc.SerialiseInt(mSex);
  arc.SerialiseInt(mId);
  int32_t identity = mIdentityIndex;
  arc.SerialiseInt(identity);
  if (arc.IsLoading() && identity != mIdentityIndex) return false;

  arc.SerialiseInt(mLevel);
  arc.SerialiseFloat(mXp);
  int32_t shares = JOB_COUNT;
  arc.SerialiseInt(shares);
  if (shares < 0 || shares > JOB_COUNT) return false;
  for (int i = 0; i < shares; ++i) arc.SerialiseFloat(mJobXp[i]);
  arc.SerialiseFloat(mXpCurve);
  arc.SerialiseDouble(mTimeOnDuty);
  if (arc.IsLoading()) {
    // Experience drives the skills; a NaN or an infinity there is refused.
    if (!std::isfinite(mXp)) return false;
    // The level is one of the experience table's (a new member's is 1).
    if (mLevel < 1 || mLevel > 9) return false;
    for (const float share : mJobXp)
      if (!std::isfinite(share)) return false;
  }
  if (!mStats.Serialise(arc)) return false;
  arc.SerialiseString(mName);
  if (SaveVersion >= 102) arc.SerialiseBool(mSpare);
  if (SaveVersion >= 133) arc.SerialiseInt(mFireteam);
  if (arc.IsLoading()) {
    // Stats are worked out again after a load, and mAvailable is derived since it is not saved.
    mDirty = true;
    mAvailable = !mDeployed;
  }
  return !arc.Failed();
}
