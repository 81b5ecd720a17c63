/*
 * Gives stocks, research data, blueprints and scans their text, worth, room label and effect on
 * the player. Techs are handled as indices, and ScavLinks supplies their names, costs and parents;
 * a stock finds its resource row by matching the tech's name against the table. Lists are built
 * through OfferLoot, which lets a held piece absorb a new one, and Apply later passes the result
 * on. Finds other than stock reach the player partly or wholly as insight through
 * GrantFindInsight.
 */
#include "worldmap/scavenging/Loot.h"

#include <cmath>

#include "gui/text/MarkupStyles.h"
#include "platform/os/CRand.h"
#include "worldmap/scavenging/ScavLinks.h"

namespace {

constexpr int32_t kModuleType = 8;

// Room labels live in the same tech list as everything else, so a room is looked up by its tech
// name.
int32_t RoomIndex(const char* name) { return ScavLinks::Get().FindTech(name); }

// Cuts the fraction off, so 2.9 gives 2. Converting NaN, infinity or a float beyond the int range
// would be undefined, so those cases are settled before the cast.
int32_t TruncAmount(float a) {
  // Amounts stay within the stock limit, so a scaled piece never overflows.
  if (!std::isfinite(a) || a <= 0.0f) return 0;
  if (a >= 1.0e9f) return 1000000000;
  return static_cast<int32_t>(a);
}

// Keeps a tier usable as an index into the three-entry tables.
int32_t ClampTier(int32_t tier) { return tier < 0 ? 0 : tier > 2 ? 2 : tier; }

}  // namespace

std::string LootLine(const std::string& label, const std::string& value) {
  return "\t\t<r>" + label + ":  \b" + UIColourTag(5) + value + "<#>";
}

void OfferLoot(LootList& list, std::unique_ptr<RLoot> piece) {
  if (!piece) return;
  // The first taker in list order wins, and the absorbed piece is freed on return. Blueprints and
  // scans keep the base Merge, which refuses, so they stay separate entries.
  for (auto& held : list)
    if (held->Merge(*piece)) return;
  list.push_back(std::move(piece));
}

// ---- stock

void RLootStock::Describe(std::string& text) const {
  text += LootLine(ScavLinks::Get().TechName(mTech), "x" + std::to_string(mAmount));
}

float RLootStock::Value() const { return static_cast<float>(LootUnitValue(mTech)) * static_cast<float>(mAmount); }

int32_t RLootStock::ResourceRow() const { return LootResourceRowOf(mTech); }

int32_t RLootStock::Icon() const { return ScavLinks::Get().TechIcon(mTech); }

void RLootStock::Apply() {
  if (mAmount > 0) ScavLinks::Get().AddFoundStock(mTech, static_cast<float>(mAmount));
}

std::unique_ptr<RLoot> RLootStock::MakePiece(int32_t count) const {
  // A count of 0 or less yields the full amount instead of a division by zero. The division drops
  // the fraction: 100 in three gives pieces of 33.
  return std::make_unique<RLootStock>(mTech, count > 0 ? mAmount / count : mAmount);
}

bool RLootStock::Merge(const RLoot& other) {
  if (other.TechIndex() != mTech) return false;
  // Added as floats, so two large stocks cannot overflow an int before the limit applies. Above
  // 16777216 a float no longer holds every whole number, so small additions may be rounded.
  mAmount = TruncAmount(static_cast<float>(mAmount) + other.Amount());
  return true;
}

int32_t RLootStock::IconCount() const {
  const int32_t a = mAmount > 1 ? mAmount : 1;
  // Grows with the natural logarithm: 100 units give ln 200, about 5.3, so 5 icons. One unit gives
  // 0.69, which is raised to 1.
  const int32_t n = static_cast<int32_t>(std::log(2.0 * a));
  return n > 1 ? n : 1;
}

void RLootStock::Scale(float factor) { mAmount = TruncAmount(static_cast<float>(mAmount) * factor); }

int32_t RLootStock::RoomTech() const {
  const int32_t row = ResourceRow();
  // Drawn before the row is checked, so a call uses one random number with or without a row.
  const int32_t pick = os::CRand() % 3;
  return row < 0 ? RoomIndex("Quarters") : RoomIndex(LootResourceTable[row].rooms[pick]);
}

// ---- research data

void RLootRes::Describe(std::string& text) const {
  text += LootLine("Research ", "x" + std::to_string(static_cast<int32_t>(Value())));
}

void RLootRes::Apply() {
  // The level goes in as the insight tier; since merging adds levels up, a merged find earns more
  // than a single one.
  GrantFindInsight(mTech, mLevel);
  ScavLinks::Get().AddResearchPoints((1.0f + LootKinds::Get().mResearchFindBonus) * Value());
}

bool RLootRes::Merge(const RLoot& other) {
  // This test is what makes the cast below valid: a class that answers true must be an RLootRes.
  if (!other.IsResearch()) return false;
  const auto& res = static_cast<const RLootRes&>(other);
  // The tier stops at 2 because it picks the room, while level and points keep growing. Two finds
  // of tier and level 1 with 150 points become tier 2, level 2 and 300 points; the holder's tech
  // stays.
  mTier = mTier + res.mTier < 2 ? mTier + res.mTier : 2;
  mLevel += res.mLevel;
  mPoints += res.mPoints;
  return true;
}

int32_t RLootRes::RoomTech() const {
  static const char* const kRooms[3] = {"Quarters", "Academy", "Laboratory"};
  return RoomIndex(kRooms[ClampTier(mTier)]);
}

// ---- blueprint

void RLootBlueprint::Describe(std::string& text) const {
  text += LootLine(LootTierName(mTech, mTier), ScavLinks::Get().TechName(mTech));
}

float RLootBlueprint::Value() const { return ScavLinks::Get().ScaledCost(mTech, 0) / 3.0f; }

void RLootBlueprint::Apply() {
  static const float kMinimum[3] = {0.25f, 0.5f, 1.0f};
  GrantFindInsight(mTech, mTier);
  ScavLinks::Get().RaiseMinimum(mTech, kMinimum[ClampTier(mTier)]);
}

int32_t RLootBlueprint::RoomTech() const {
  // Labels the room after the module the tech descends from, with a fixed room for techs that have
  // none.
  const int32_t module = ModuleOfTech(mTech);
  return module >= 0 ? module : RoomIndex("Engineering Bay");
}

// ---- scan

void RLootScan::Describe(std::string& text) const {
  static const char* const kIntel[4] = {"Mission Data", "Transport Logs", "Ops Report", "Comms History"};
  // The mask keeps the index within the four entries.
  text += LootLine("Intel", kIntel[mKind & 3]);
}

void RLootScan::Apply() {
  // Looked up on the first call and kept, so it relies on tech indices staying the same while the
  // program runs.
  static const int32_t engineering = ScavLinks::Get().FindTech("Engineering");
  GrantFindInsight(engineering, mKind);
}

int32_t RLootScan::RoomTech() const {
  static const char* const kRooms[4] = {"War Room", "Engineering Bay", "Armory", "Far Scan"};
  return RoomIndex(kRooms[mKind & 3]);
}

// ---- shared operations

int32_t LootResourceRowNamed(const std::string& name) {
  for (int32_t r = 0; r < kLootResourceRows; ++r)
    if (name == LootResourceTable[r].name) return r;
  return -1;
}

int32_t LootResourceRowOf(int32_t tech) {
  if (tech < 0) return -1;
  return LootResourceRowNamed(ScavLinks::Get().TechName(tech));
}

int32_t LootUnitValueNamed(const std::string& name) {
  const int32_t row = LootResourceRowNamed(name);
  return row < 0 ? 0 : LootResourceTable[row].unitValue;
}

int32_t LootUnitValue(int32_t tech) {
  const int32_t row = LootResourceRowOf(tech);
  return row < 0 ? 0 : LootResourceTable[row].unitValue;
}

int32_t LootMinIndex(int32_t tech) {
  const int32_t row = LootResourceRowOf(tech);
  return row < 0 ? 0 : LootResourceTable[row].minIndex;
}

std::string LootTierName(int32_t tech, int32_t tier) {
  static const char* const kNotes[3] = {"Notes", "Analysis", "Codex"};
  static const char* const kParts[3] = {"Fragment", "Schematic", "Prototype"};
  static const char* const kPlans[3] = {"Dossier", "Plans", "Model"};
  const int32_t t = ClampTier(tier);
  const ScavLinks& links = ScavLinks::Get();
  // A tech without a positive cost here is named as notes whatever its type. The negated test
  // sends NaN the same way.
  if (!(links.ScaledCost(tech, 3) > 0.0f)) return kNotes[t];
  switch (links.TechType(tech)) {
    case 1:
    case 3:
    case 5:
    case 11: return kParts[t];
    default: return kPlans[t];
  }
}

int32_t ModuleOfTech(int32_t tech) {
  const ScavLinks& links = ScavLinks::Get();
  // The parent chain of a sound tech list is finite; a cap keeps a looped
  // one from hanging the build.
  for (int32_t steps = 0; tech >= 0 && steps <= links.TechCount(); ++steps) {
    // The tech itself is tested before its parents, so a module returns its own index.
    if (links.TechType(tech) == kModuleType) return tech;
    tech = links.TechFirstParent(tech);
  }
  return -1;
}
