#pragma once
// Every research project, item, resource, module, vehicle part, ship and
// creature type is one TechItem in the one tech list, in the row order of the
// "SortedTech" sheet; an item's list index is its identity everywhere.

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

class SArc;

// A unit of work the production queue can hold: a tech item, a base module
// or a production entry.
class Project {
 public:
  Project() = default;
  Project(const Project&) = delete;
  Project& operator=(const Project&) = delete;
  virtual ~Project() = default;
  virtual void Serialise(SArc& arc);
  virtual bool Reset();
  virtual void Complete() {}
  virtual void CompleteMessage();
  virtual int StockCount() const { return 0; }

  int32_t mProductionCode = -1;
  int32_t mTarget = -1;
  float mProgress = 0.0f;
  bool mQueued = false;
  bool mBuild = true;  // false recycles: a finished unit returns its ingredients
  bool mDone = false;
  bool mBatch = false;
  int32_t mCount = 0;
  int32_t mTotal = 0;  // not saved
};

enum TechType : int32_t {
  TT_RESOURCE, TT_WEAPON, TT_ABILITY, TT_ARMOR, TT_BASE_DEFENSE, TT_DRONE, TT_ROBOTICS, TT_SYNTHETICS, TT_MODULE,
  TT_TACTIC, TT_SIGNS, TT_UNIT_EQUIP, TT_VEHICLE_UPGRADES, TT_VEHICLE_HOLD, TT_VEHICLE_COMBAT, TT_SHIP, TT_CREATURE,
  TT_COUNT
};

// Bit numbers of the flag word.
enum TechFlag : int {
  TF_BOMB, TF_BUFF, TF_HEAVY, TF_POWERED, TF_SHIELD, TF_TRANCE, TF_BIO, TF_EMP, TF_ENERGY, TF_EXPLOSIVE, TF_KINETIC,
  TF_PSI, TF_STORM, TF_TEMPORAL, TF_LONGRANGE, TF_SHORTRANGE, TF_AOE, TF_INDIRECT, TF_SCATTER, TF_DEX, TF_INT,
  TF_QUARTERS, TF_SPEED, TF_STEALTH, TF_STR, TF_TGH, TF_VISIBILITY, TF_AGILE, TF_AIMING, TF_LEADERSHIP, TF_MARKSMAN,
  TF_MED, TF_PROD, TF_REFLEX, TF_RES, TF_SCAV, TF_TARGETING, TF_ANTIARMOR, TF_ANTICREATURE, TF_ANTISHIELD, TF_HOVER,
  TF_RECOVERY, TF_CORE, TF_RING, TF_ROBO, TF_SYNTH, TF_UNIQUE, TF_ADV, TF_ATTACK, TF_EFFECT, TF_FALLBACK, TF_LOOT,
  TF_PASSIVE, TF_NORES, TF_COUNT
};

constexpr int kResourceCount = 10;
// The largest stock of one item, either way: gains and spending stop there
// (a hundred thousand is the largest gift the game makes), and a saved stock
// beyond it is refused.
constexpr float kMaxStock = 1.0e9f;
constexpr int kUnitClassCount = 10;
extern const char* const kResourceNames[kResourceCount];
extern const char* const kUnitClassNames[kUnitClassCount];

class TechItem : public Project {
 public:
  TechItem() = default;
  ~TechItem() override = default;

  void Serialise(SArc& arc) override { Project::Serialise(arc); }
  void Complete() override;  // one produced unit is finished
  // The stock in whole units, held within +-kMaxStock (0 for no number).
  int StockCount() const override;

  bool HasFlag(int bit) const { return bit >= 0 && bit < 64 && (mFlags >> bit) & 1u; }

  // Queries.
  float GetScaledCost(int n) const;
  float GetDamage() const;
  float GetFireCycle() const;
  float GetDamageRate() const;
  int GetWeaponClass() const;
  int GetCriticals() const;
  float GetArmourWeight() const;
  int GetMedicalCharges(bool raw) const;
  int GetLevelValue(int level) const;
  int GetMiddleLevelValue() const;
  float GetProgress() const { return mResearched ? 1.0f : mResearchProgress; }
  bool IsAvailable() const { return mAvailable; }
  bool IsModule() const { return mType == TT_MODULE; }
  bool IsAugmentation() const { return mSlotClass >= 15 && mSlotClass <= 20; }
  bool IsLateTech() const { return mEnc > 299; }
  std::string GetDesc() const { return mDesc; }
  std::string DisplayName() const;
  std::string CategoryText() const;
  int GetCategoryIcon() const;
  std::string GetCategoryName() const;
  void AddEffectStat(int stat, float value) { mEffectModifiers.emplace_back(stat, value); }
  void AddFlow(bool incoming, int side, float amount);
  void RaiseMinimum(float blueprint) { mBlueprint = blueprint > mBlueprint ? blueprint : mBlueprint; }

  // Research (the spheres decide which project is current).
  bool ModuleRequirementMet() const;  // a researched module stands in the base
  bool IsCurrentProject() const;
  // Research cost after difficulty, blueprint and research bonuses; the
  // breakdown, when given, gets base, three savings and the final cost.
  int GetResearchCost(int32_t* breakdown = nullptr) const;
  void AddResearch(float points);
  void CompleteResearch();
  void SetResearched(bool researched);
  void UnlockChildren();
  // The encounter level handed down to the children without a sequence
  // weight of their own, and from them to theirs; a child met again on the
  // way (a loop in the tree data) is passed over.
  void HandDownEncounterLevel();
  void AnnounceAvailable();
  // Encounters until the item is revealed; -1 when it waits on no delay.
  int RevealDelay() const;
  // Marks parents (direction bit 1) and children (bit 2), recursively.
  void MarkRelated(std::vector<uint8_t>& marks, int direction) const;
  float GetIngredientAmount(int n) const;
  // Mode 2, or any mode with Shift held: weapons, abilities, armour and unit
  // equipment flip their equip mark, other items ask for the pointing
  // cursor; true either way. Otherwise nothing happens and false.
  bool ToggleEquip(int mode);
  // The value the developer ranking orders the items of one type by.
  int RankValue() const;

  // Marked-up texts of the pages, the research screen and the HUD.
  std::string Tooltip() const;   // the stat text
  std::string InfoText() const;  // the research page's description
  static std::string ProjectTooltip(int index);
  // The research screen's cards.
  int KindIcon() const;  // -1 for a kind without one
  bool NeedsModuleAlert() const;
  float RemainingDays() const;

  // Stocks and crafting.
  void AddStock(float amount, int row, float quality);
  void BlendCostFactor(float amount, float quality);
  void AddAmount(float amount, int row);
  int CraftCount(int count, bool checkOnly, int variant, float scale);
  int MaxCraftable() { return CraftCount(0, true, 0, 1.0f); }
  int ConsumeIngredients(int n) { return CraftCount(n, false, 0, 1.0f); }
  bool CanCraft(int variant, float scale) { return CraftCount(0, true, variant, scale) > 0; }
  int CraftOne(int variant, float scale) { return CraftCount(1, false, variant, scale); }
  // The multiplier of "ProdReq" for this item, engineers' job filter.
  float ProdReq() const;

  int32_t mIndex = -1;
  std::string mName;
  int32_t mResources[kResourceCount] = {};
  int32_t mSphere = -1;
  int32_t mSphereOrder = 0;
  int32_t mEDelay = 0;
  int32_t mResearchedAtEncounter = -1;
  float mResearchedAtDay = -1.0f;
  bool mEquipMark = false;
  float mDisplayedProgress = 0.0f;
  bool mResearched = false;
  bool mAvailable = false;
  bool mLocked = true;
  bool mNew = true;
  float mResearchProgress = 0.0f;
  std::string mShortName;
  std::string mNote;
  std::string mBonusTexts[3];
  std::string mIncreaseTexts[3];
  const int32_t* mLevelTable = nullptr;  // five entries, a fixed table
  std::string mDesc;
  int32_t mLevelMode = 1;
  std::string mCompatibility;
  int32_t mTotalLoot = 0, mTotalOps = 0;
  float mForecastAmount = 0.0f;
  int32_t mForecastKind = 0;
  int32_t mType = -1;
  int32_t mSlotClass = -1;
  int32_t mFaction = -1;
  int32_t mFX = -1;
  int32_t mWeaponStyle = -1;
  int32_t mIcon = 2;
  int32_t mThread = -1;
  int32_t mTechA = -1, mTechB = -1;
  int32_t mReqA = 0, mReqB = 0;
  int32_t mParent = 0;
  int32_t mSide = 0;
  int32_t mModuleKind = -1;
  float mPowerScale = 1.0f;
  int32_t mTargetDPS = 0, mPrimary = 0, mSecondary = 0, mWeight = 0;
  uint64_t mFlags = 0;
  int32_t mLifetimeCount = 0;
  int32_t mEnc = -1;
  float mSequence = 0.0f;
  float mCostFactor = 1.0f;
  int32_t mStartAmt = 0;
  int32_t mTechRank = 0;
  int32_t mCompatGroup = 0;
  int32_t mClassValues[kUnitClassCount] = {};
  int32_t mAgro = 0, mFocus = 0;
  float mBlueprint = 0.0f;
  int32_t mBuiltCount = 0;
  int32_t mModificationCount = 0;
  bool mOptionFired = false;
  std::vector<TechItem*> mThreadFollowers;
  std::vector<TechItem*> mChildren;
  std::vector<int32_t> mParentIndices;
  std::vector<TechItem*> mParents;
  int32_t mSubtreeSize = -1;
  int32_t mAncestorCount = 0, mDescendantCount = 0;  // counted by the dependency export
  int32_t mDepth = -1;
  float mResCost = 0.0f, mSubCost = 0.0f, mProdCost = 0.0f, mProdTime = 0.0f;
  int32_t mBranch = -1;
  int32_t mCategory = -1;
  std::vector<std::pair<int32_t, float>> mIngredients;  // (resource item, amount), by item index
  float mPX = 0.0f, mPY = 0.0f;
  float mSparkLevel = 0.0f, mGlowLevel = 0.0f;
  bool mSelection = false;
  float mStock = 0.0f;
  bool mVisible = true;
  bool mShown = false;
  float mBattleCounters[4] = {};
  float mEffectDuration = 0.0f;
  int32_t mEffectColour = 0;
  std::vector<std::pair<int32_t, float>> mEffectModifiers;
};

// The tech list and the resource index table.
std::vector<TechItem*>& GetTechList();
TechItem* TechAt(int index);  // null outside the list
int TechCount();
int FindTechIndex(const std::string& name);  // -1 for the empty name
// The first item of exactly this name, the empty one included; -1 for none.
int SearchTechIndex(const std::string& name);
// The developer export's cost guess: ResCost and SubCost from each item's
// depth within its branch.
void EstimateCostsByDepth();
// The developer export's production costs: within each Type, ProdCost from
// the item's rank along that Type's cost curve.
void RankProductionCosts();
// The research reports under "Out\\": ResReq, ResTypes, ResFlags,
// ResourceFlows and TechDep.
void ExportTechDependencies();
// "", ".", ".." or "..." by the quarter second of the real time given.
std::string AnimatedDots(double realTime);
// The text and "\r\n".
void WriteTextLine(const std::string& text, FILE* file);
extern int32_t gResourceIndex[kResourceCount];

const char* TechTypeName(int n);         // null past the last
const char* TechTypeDisplayName(int n);  // null past the last
const char* TechFlagName(int n);         // null past the last
const char* TechFlagDisplayName(int n);
int TechFlagIcon(int n);
uint64_t ParseTechFlags(const std::string& text);
int ModuleKindFromName(const std::string& name);
int SlotClassFor(int type, const std::string& name, const std::string& slotName);
int WeaponStyleFromName(const std::string& name);
int WeaponEffectFromName(const std::string& name);  // 0..38, -1 when none
const char* ResearchCategoryName(int category);     // "" outside 0..8

// The sheet values of a weapon effect's row of the "FX" table.
struct WeaponFxValues {
  float mPause = 0, mPreShoot = 0, mMulti = 0, mBurst = 0, mBurstSep = 0, mCriticals = 0;
  float mRangeLong = 0, mRangeMax = 0;  // RL and RM
};
bool GetWeaponFxValues(int fx, WeaponFxValues& out);

bool IsMorgueReanimatorDone();
