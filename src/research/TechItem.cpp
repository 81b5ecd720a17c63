/*
 * Holds the one tech list and the fixed name tables, and works out the values other code asks of
 * an item. Items are reached by position through TechAt or by name through a linear scan, and text
 * lookups answer -1 when nothing matches. Weapon queries draw on GetWeaponFxValues, which reads
 * the effect manager or, while there is none, the sheet rows. Armour weight, medical charges and
 * the production multiplier go through named rules, with a query carrying the item's index. The
 * list is a shared global of plain pointers, and nothing here frees them.
 */
#include "research/TechItem.h"

#include <cstdint>
#include <cstring>

#include "battle/TextLookup.h"
#include "core/data/CSLibrary.h"
#include "core/data/NamePool.h"
#include "core/files/SArc.h"
#include "effects/weapons/FXMgr.h"
#include "strategy/difficulty/Difficulty.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/rules/Rule.h"

const char* const kResourceNames[kResourceCount] = {"Scrap",       "Machinery", "Chems",    "Tools",      "Electronics",
                                                    "BioTech",     "Polymers",  "Robotics", "Synthetics", "Cybernetics"};
const char* const kUnitClassNames[kUnitClassCount] = {"Assault", "Scout",   "Sniper",  "Skirmisher", "Heavy",
                                                      "Tank",    "Ranged",  "Support", "Shaman",     "Priest"};

namespace {
std::vector<TechItem*> gTechList;

struct TypeName {
  const char* mCode;
  const char* mDisplay;
};
// Row n describes TechType value n, so a new type needs its row at the same place as in the enum.
const TypeName kTypes[TT_COUNT] = {
    {"Resource", "Resource"},     {"Weapon", "Weapon"},
    {"Ability", "Ability"},       {"Armor", "Armor"},
    {"BaseDefense", "Defense"},   {"Drone", "Drone"},
    {"Robotics", "Robotics"},     {"Synthetics", "Synthetics"},
    {"Module", "Module"},         {"Tactic", "Tactic"},
    {"Signs", "Signs"},           {"UnitEquip", "Unit Equipment"},
    {"VehicleUpgrades", "Ship Upgrades"}, {"VehicleHold", "Scavenging"},
    {"VehicleCombat", "Combat"},  {"Ship", "Ship"},
    {"Creature", "Creature"}};

struct FlagName {
  const char* mCode;
  const char* mDisplay;
  int mIcon;
};
// Row n describes bit n of mFlags, in TechFlag order. Inserting a flag in the middle shifts the
// bits after it, and the total can't pass the 64 bits of the flag word. An icon of -1 means there
// is none.
const FlagName kFlags[TF_COUNT] = {
    {"BOMB", "Bomb", 967},           {"BUFF", "Buff", 227},
    {"HEAVY", "Heavy", 1003},        {"POWERED", "Powered Exoskeleton", 711},
    {"SHIELD", "Shield", 515},       {"TRANCE", "Trance", 774},
    {"BIO", "Bio", 801},             {"EMP", "EMP", 968},
    {"ENERGY", "Energy", 514},       {"EXPLOSIVE", "Explosive", 516},
    {"KINETIC", "Kinetic", 513},     {"PSI", "Psi", 961},
    {"STORM", "Storm", 751},         {"TEMPORAL", "Temporal", 994},
    {"LONGRANGE", "Long Range", 656}, {"SHORTRANGE", "Short Range", 655},
    {"AOE", "AoE", 547},             {"INDIRECT", "Indirect", 657},
    {"SCATTER", "Scatter", 547},     {"DEX", "Dexterity", 519},
    {"INT", "Intelligence", 520},    {"QUARTERS", "Living Space", 867},
    {"SPEED", "Speed", 6},           {"STEALTH", "Stealth", 709},
    {"STR", "Strength", 518},        {"TGH", "Toughness", -1},
    {"VISIBILITY", "Visibility", 64}, {"AGILE", "Agile", 6},
    {"AIMING", "Aiming", 642},       {"LEADERSHIP", "Leadership", 1000},
    {"MARKSMAN", "Marksman", 548},   {"MED", "Medical", 1006},
    {"PROD", "Engineering", 103},    {"REFLEX", "Reflexes", 6},
    {"RES", "Research", 104},        {"SCAV", "Scavenging", 875},
    {"TARGETING", "Targeting", 642}, {"ANTIARMOR", "Anti-Armor", 37},
    {"ANTICREATURE", "Anti-Creature", 37}, {"ANTISHIELD", "Anti-Shield", 37},
    {"HOVER", "Hover", 686},         {"RECOVERY", "Recovery", 912},
    {"CORE", "Core Module", 521},    {"RING", "Ring Module", 522},
    {"ROBO", "Robotic", 836},        {"SYNTH", "Synthetic", 808},
    {"UNIQUE", "Unique", 385},       {"ADV", "Advanced", -1},
    {"ATTACK", "Attack", -1},        {"EFFECT", "Effect", -1},
    {"FALLBACK", "Fallback", -1},    {"LOOT", "Resource", -1},
    {"PASSIVE", "Passive", -1},      {"NORES", "", -1}};

struct Category {
  const char* mName;
  int mIcon;
};
const Category kCategories[9] = {{"Science", 837},  {"Mechanics", 807},   {"Biology", 800},
                                 {"Chemistry", 834}, {"Arcane", 778},      {"Robotics", 836},
                                 {"Cybernetics", 870}, {"Synthetics", 808}, {"Nanotech", 768}};

const char* const kWeaponStyles[] = {"RIFLE", "STUB", "PISTOL", "HEAVY", "MASSIVE"};

// A float turned into a whole number without leaving the int range (NaN gives 0).
int ClampToInt(float value) {
  if (!(value == value)) return 0;
  // 2147483520 is the largest float below 2^31; the next one up is 2^31 itself, which an int can't
  // hold. Testing against it keeps the cast below within range.
  if (value >= 2147483520.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int>(value);
}

// Finds the row whose chosen text member equals the text exactly, case included. The overload
// below does the same for plain arrays of names.
template <class T, size_t N>
int PositionOf(const std::string& text, const T (&names)[N], const char* T::*field) {
  for (size_t i = 0; i < N; ++i)
    if (text == names[i].*field) return static_cast<int>(i);
  return -1;
}
template <size_t N>
int PositionOf(const std::string& text, const char* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (text == names[i]) return static_cast<int>(i);
  return -1;
}
}  // namespace

int32_t gResourceIndex[kResourceCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

std::vector<TechItem*>& GetTechList() { return gTechList; }
int TechCount() { return static_cast<int>(gTechList.size()); }
TechItem* TechAt(int index) {
  return index >= 0 && index < static_cast<int>(gTechList.size()) ? gTechList[index] : nullptr;
}

// Skips null entries, and with duplicate names the lowest index wins.
int SearchTechIndex(const std::string& name) {
  for (size_t i = 0; i < gTechList.size(); ++i)
    if (gTechList[i] && gTechList[i]->mName == name) return static_cast<int>(i);
  return -1;
}

// A blank cell means no item, so it is turned away here instead of matching an item that has no
// name.
int FindTechIndex(const std::string& name) { return name.empty() ? -1 : SearchTechIndex(name); }

const char* TechTypeName(int n) { return n >= 0 && n < TT_COUNT ? kTypes[n].mCode : nullptr; }
const char* TechTypeDisplayName(int n) { return n >= 0 && n < TT_COUNT ? kTypes[n].mDisplay : nullptr; }
const char* TechFlagName(int n) { return n >= 0 && n < TF_COUNT ? kFlags[n].mCode : nullptr; }
const char* TechFlagDisplayName(int n) { return n >= 0 && n < TF_COUNT ? kFlags[n].mDisplay : nullptr; }
int TechFlagIcon(int n) { return n >= 0 && n < TF_COUNT ? kFlags[n].mIcon : -1; }

uint64_t ParseTechFlags(const std::string& text) { return ParseFlagList(text, TechFlagName); }

int ModuleKindFromName(const std::string& name) {
  static const char* const kModules[] = {"Laboratory",   "Bio Lab",     "Chem Lab", "War Room",
                                         "Engineering Bay", "Factory",  "Cyber Lab", "Robo Forge",
                                         "Armory",       "Hydroponics", "Biodome",  "Dock",
                                         "Construction Platform", "Hangar", "Hatchery"};
  const int i = PositionOf(name, kModules);
  // Module kinds run on from 56 in the order of the list above: Laboratory is 56, Dock 67 and
  // Hatchery 70. Reordering the list renumbers them.
  return i < 0 ? -1 : 56 + i;
}

// Picks the slot in three passes, each overriding the one before: the type, then particular item
// names, then the slot name. A module named "Clinic" starts at 21 and ends at 46. Types without a
// case, such as TT_ROBOTICS, stay at -1 unless one of the names matches.
int SlotClassFor(int type, const std::string& name, const std::string& slotName) {
  int slot = -1;
  switch (type) {
    case TT_WEAPON: slot = 0; break;
    case TT_ARMOR: slot = 2; break;
    case TT_UNIT_EQUIP: slot = 3; break;
    case TT_ABILITY: slot = 7; break;
    case TT_SIGNS: slot = 20; break;
    case TT_MODULE: slot = 21; break;
    case TT_BASE_DEFENSE: slot = 50; break;
    case TT_SHIP: slot = 58; break;
    case TT_VEHICLE_HOLD:
    case TT_VEHICLE_COMBAT: slot = 59; break;
    case TT_VEHICLE_UPGRADES: slot = 67; break;
    case TT_DRONE:
    case TT_CREATURE: slot = 90; break;
    default: break;
  }
  static const std::pair<const char*, int> kByName[] = {{"Power", 39},   {"Cryogenics", 40}, {"Far Scan", 41},
                                                        {"Quarters", 42}, {"Clinic", 46},     {"Hospital", 47},
                                                        {"Academy", 48}, {"Temple", 49}};
  for (const auto& [n, s] : kByName)
    if (name == n) slot = s;
  // These body slots, 15 to 19, lie in the range that IsAugmentation tests, so a matching slot
  // name makes the item an augmentation whatever its type.
  static const std::pair<const char*, int> kBySlot[] = {{"Eye", 15}, {"Brain", 16}, {"Arm", 17}, {"Leg", 18},
                                                        {"Torso", 19}};
  for (const auto& [n, s] : kBySlot)
    if (slotName == n) slot = s;
  return slot;
}

int WeaponStyleFromName(const std::string& name) { return PositionOf(name, kWeaponStyles); }
// An item's "RFX" text names one of the effect manager's types.
int WeaponEffectFromName(const std::string& name) { return FXTypeFromName(name); }
const char* ResearchCategoryName(int category) {
  return category >= 0 && category < 9 ? kCategories[category].mName : "";
}

// Fills out for one weapon effect and tells whether a row was found; on false, out is left
// untouched, so callers must check the result before reading it.
bool GetWeaponFxValues(int fx, WeaponFxValues& out) {
  if (fx < 0) return false;
  // With the effect manager built, its rows are the ones the battle fights
  // with: a row it refused gives no values here either.
  if (const FXMgr* mgr = FXMgr::Get()) {
    if (!mgr->HasRow(fx)) return false;
    const FXWeaponParams& p = *mgr->Params(fx);
    out.mPause = p.mPause;
    out.mPreShoot = p.mPreShoot;
    out.mMulti = p.mMulti;
    out.mBurst = p.mBurst;
    out.mBurstSep = p.mBurstSep;
    out.mCriticals = p.mCriticals;
    out.mRangeLong = p.mRL;
    out.mRangeMax = p.mRM;
    return true;
  }
  // Without an effect manager the values come straight from the sheet. The row is found by its
  // "Index" cell, not by its position, and the first match is taken.
  if (!CSLibrary::Get()) return false;
  NamePool& names = NamePool::Get();
  const uint32_t index = names.Intern("Index");
  for (int i = 0; i < FXCount(); ++i) {
    const CSTable* row = FXRowAt(i);
    if (AnyToInt(row->Get(index)) != fx) continue;
    out.mPause = AnyToFloat(row->Get(names.Intern("Pause")));
    out.mPreShoot = AnyToFloat(row->Get(names.Intern("PreShoot")));
    out.mMulti = AnyToFloat(row->Get(names.Intern("Multi")));
    out.mBurst = AnyToFloat(row->Get(names.Intern("Burst")));
    out.mBurstSep = AnyToFloat(row->Get(names.Intern("BurstSep")));
    out.mCriticals = AnyToFloat(row->Get(names.Intern("Criticals")));
    out.mRangeLong = AnyToFloat(row->Get(names.Intern("RL")));
    out.mRangeMax = AnyToFloat(row->Get(names.Intern("RM")));
    return true;
  }
  return false;
}

bool IsMorgueReanimatorDone() {
  // If the item isn't in the list, FindTechIndex gives -1, TechAt turns that into null and the
  // answer is false.
  const TechItem* item = TechAt(FindTechIndex("Morgue Reanimator"));
  return item && item->mResearched;
}

// ---- Project

void Project::Serialise(SArc& arc) {
  // The order of these calls is the layout of the saved record, so moving, adding or dropping one
  // changes what existing saves mean. TechItem saves through this same method.
  arc.SerialiseInt(mProductionCode);
  arc.SerialiseInt(mTarget);
  arc.SerialiseFloat(mProgress);
  arc.SerialiseBool(mQueued);
  arc.SerialiseBool(mBuild);
  arc.SerialiseBool(mDone);
  arc.SerialiseBool(mBatch);
  arc.SerialiseInt(mCount);
}

// Clears the work but keeps mProductionCode, mBatch, mCount and mTotal. mBuild goes back to true,
// so a project that was recycling builds again afterwards.
bool Project::Reset() {
  mProgress = 0.0f;
  mTarget = -1;
  mQueued = false;
  mBuild = true;
  mDone = false;
  return false;
}

void Project::CompleteMessage() {
  const TechItem* target = TechAt(mTarget);
  Notify("Project Complete: " + (target ? target->mName : std::string()));
}

// ---- queries

float TechItem::GetScaledCost(int n) const {
  // The order fixes what n means: 0 research, 1 SubCost, 2 production cost, 3 production time. The
  // same n picks the difficulty factor.
  const float costs[4] = {mResCost, mSubCost, mProdCost, mProdTime};
  if (n < 0 || n > 3) return 0.0f;
  return costs[n] * DifficultyFactor(n);
}

float TechItem::GetDamage() const {
  // The halving for area weapons is done in whole numbers, so a primary value of 15 gives 7.
  return static_cast<float>(HasFlag(TF_AOE) ? mPrimary / 2 : mPrimary);
}

// Divides the shots of one firing cycle, Multi x Burst, by the cycle's length. With Multi 3, Burst
// 2, BurstSep 0.1, Pause 1 and PreShoot 0.5, the length is 1.8 and the result 6 / 1.8 = 3.33. It
// is 0 without an effect row or when the length isn't positive.
float TechItem::GetFireCycle() const {
  WeaponFxValues fx;
  if (mFX == -1 || !GetWeaponFxValues(mFX, fx)) return 0.0f;
  // A single burst has nothing to be separated from, so BurstSep adds time only when Multi is
  // above 1.
  const float spread = fx.mMulti > 1.0f ? fx.mMulti * fx.mBurstSep : 0.0f;
  const float length = fx.mPause + fx.mPreShoot + spread;
  return length > 0.0f ? fx.mMulti * fx.mBurst / length : 0.0f;
}

float TechItem::GetDamageRate() const {
  const float cycle = GetFireCycle();
  return mFX == -1 || cycle == 0.0f ? 0.0f : GetDamage() / cycle;
}

// The first flag that matches decides, so an item with both TF_ENERGY and TF_HEAVY is 10.
// GetCategoryName subtracts 8 from this number to index its labels, so the two must change
// together.
int TechItem::GetWeaponClass() const {
  if (HasFlag(TF_STORM)) return 11;
  if (HasFlag(TF_ENERGY)) return 10;
  if (HasFlag(TF_HEAVY)) return 9;
  return 8;
}

int TechItem::GetCriticals() const {
  WeaponFxValues fx;
  if (mFX == -1 || !GetWeaponFxValues(mFX, fx)) return 0;
  return ClampToInt(fx.mCriticals);
}

float TechItem::GetArmourWeight() const {
  const float weight = static_cast<float>(mWeight);
  // Other items return their plain weight; the rule applies to armour alone.
  if (mType != TT_ARMOR) return weight;
  static RuleHandle armourWeight("Armor Weight");
  RuleQuery query;
  query.mItem = mIndex;
  return armourWeight.Apply(weight, query);
}

// Items without TF_RECOVERY return mSecondary unchanged. The others go through the charges rule,
// and an item named "Medkit" then feeds that result into a second rule, so the order of the two
// matters. raw clears the query's mValid mark.
int TechItem::GetMedicalCharges(bool raw) const {
  float charges = static_cast<float>(mSecondary);
  if (HasFlag(TF_RECOVERY)) {
    static RuleHandle medical("Charges for Medical Items");
    static RuleHandle perMedkit("Use per Medkit");
    RuleQuery query;
    query.mValid = raw ? 0 : 1;
    query.mJobFilter = 9;
    query.mItem = mIndex;
    charges = medical.Apply(charges, query);
    if (mName == "Medkit") charges = perMedkit.Apply(charges, query);
  }
  return ClampToInt(charges);
}

// Mode 1 gives the middle entry for whatever level is asked. Mode 3 reads every second entry, so
// levels 1, 2 and 3 give entries 0, 2 and 4 of the five. A missing table, another mode or a level
// outside 1 to 3 in mode 3 gives 0.
int TechItem::GetLevelValue(int level) const {
  if (!mLevelTable) return 0;
  if (mLevelMode == 1) return mLevelTable[2];
  if (mLevelMode == 3 && level >= 1 && level <= 3) return mLevelTable[2 * (level - 1)];
  return 0;
}

int TechItem::GetMiddleLevelValue() const { return mLevelTable ? mLevelTable[2] : 0; }

// Keeps the name hidden until the item is researched or at least available.
std::string TechItem::DisplayName() const { return mResearched || mAvailable ? mName : "UNKNOWN TECH"; }
std::string TechItem::CategoryText() const { return ResearchCategoryName(mCategory); }
int TechItem::GetCategoryIcon() const { return mCategory >= 0 && mCategory < 9 ? kCategories[mCategory].mIcon : -1; }

// The first match wins, so the flag tests near the top outrank the type: an armour with TF_SHIELD
// reads "Unit Shield", not "Armor".
std::string TechItem::GetCategoryName() const {
  if (mType == TT_VEHICLE_COMBAT) return "Ship Combat";
  if (HasFlag(TF_POWERED)) return "Robotic Armor";
  if (HasFlag(TF_SHIELD)) return "Unit Shield";
  if (HasFlag(TF_SCAV)) return "Scavenging";
  if (mType == TT_ABILITY) {
    // Until it is researched, an ability shows one general label and doesn't give away its kind.
    if (!mResearched) return "Psi Ability";
    if (HasFlag(TF_STORM)) return "Psi Sarvane";
    if (HasFlag(TF_BUFF)) return "Trance";
    return "Psi Debuff";
  }
  if (mType == TT_ROBOTICS || mType == TT_SYNTHETICS) return "Augmentation";
  // A negative type means none was set, and the item is then labelled as plain research.
  if (mType < 0) return "Research";
  const char* display = TechTypeDisplayName(mType);
  std::string label = display ? display : "";
  if (mResearched && mType == TT_WEAPON) {
    if (HasFlag(TF_STORM)) return "Sarvane " + label;
    static const char* const kSkill[] = {"Light ", "Heavy ", "Energy "};
    // Class 11, the TF_STORM case, has already returned above, so 8 to 10 become 0 to 2. A
    // researched weapon with TF_HEAVY gives 1 and reads "Heavy Weapon".
    const int skill = GetWeaponClass() - 8;
    if (skill >= 0 && skill < 3) return kSkill[skill] + label;
  }
  if (mResearched && mType == TT_MODULE) {
    if (HasFlag(TF_MED)) return "Med. " + label;
    if (HasFlag(TF_PROD)) return "Prod. " + label;
    if (HasFlag(TF_RES)) return "Res. " + label;
  }
  return label;
}

// Counters 0 and 1 hold the incoming amounts of the two sides, 2 and 3 the outgoing ones; outgoing
// for side 1 goes to counter 3. side must be 0 or 1, as the range check covers the array and not
// the side.
void TechItem::AddFlow(bool incoming, int side, float amount) {
  const int counter = incoming ? side : side + 2;
  if (counter >= 0 && counter < 4) mBattleCounters[counter] += amount;
}

// Takes just the multiplier from the rule's result. CraftCount scales each ingredient by it when
// building and records it as the new units' cost factor.
float TechItem::ProdReq() const {
  static RuleHandle prodReq("ProdReq");
  RuleQuery query;
  query.mJobFilter = 5;
  query.mItem = mIndex;
  return prodReq.Evaluate(query).mMultiplier;
}
