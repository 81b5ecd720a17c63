/*
 * Keeps the list of insights and the rules by which they are acquired, levelled and turned into
 * factors. LoadInsights has to fill the list first; from then on a record's position is its mId,
 * which also selects its level and acquired bit in RResearch, where the player's progress lives.
 * AppliesTo is the shared matching test: AcquireInsightsForItem uses it to set bits, and the two
 * item multipliers use it to choose bonuses. InsightCommand trades insight points for levels,
 * which Bonus reads afresh on each call.
 */
#include "strategy/insights/Insight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/data/CSLibrary.h"
#include "core/data/NamePool.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "render/textures/IconNames.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/rules/RuleLinks.h"

namespace {
// Pointers from InsightAt point into this vector, so they must not be kept across LoadInsights or
// ClearInsights.
std::vector<Insight> gInsights;
std::vector<InsightFlash> gFlashes;
// Where the insight page drew the hovered insight's next level pip.
float gNextLevelPoint[2] = {};

// The 64-bit one matters: shifting a plain int would not reach the upper flags.
constexpr uint64_t Bit(int n) { return uint64_t{1} << n; }

const char* const kModuleKinds[4] = {"WAREHOUSE", "AUTOFAC", "HYDRODOME", "ARCOLOGY"};

std::string Text(const CSTable& row, const char* column) {
  return NamePool::Get().Name(AnyToText(row.Get(NamePool::Get().Intern(column))));
}
// The absent value stands in only for an empty cell. A written 0 stays 0, which is why Bind still
// has to check the maximum bonus.
int Int(const CSTable& row, const char* column, int absent) {
  const boost::any& cell = row.Get(NamePool::Get().Intern(column));
  return cell.empty() ? absent : AnyToInt(cell);
}
float Float(const CSTable& row, const char* column) { return AnyToFloat(row.Get(NamePool::Get().Intern(column))); }

// Tries the text as an item, then as a type name, a module kind and last as flags, and stops at
// the first that fits. One rule therefore sets one kind of target, and an item whose name equals a
// type name wins over the type.
void ReadAcquire(Insight& insight, const std::string& text) {
  if (text.empty()) return;
  insight.mItem = SearchTechIndex(text);
  if (insight.mItem >= 0) return;
  for (int t = 0; TechTypeName(t); ++t)
    if (text == TechTypeName(t)) {
      insight.mType = t;
      return;
    }
  for (int k = 0; k < 4; ++k)
    if (text == kModuleKinds[k]) {
      insight.mModuleKind = k;
      return;
    }
  insight.mFlagMask = ParseTechFlags(text);
  // An explosive rule also covers kinetic and energy items; AppliesTo takes these two bits out
  // again while acquiring.
  if (insight.mFlagMask & Bit(TF_EXPLOSIVE)) insight.mFlagMask |= Bit(TF_KINETIC) | Bit(TF_ENERGY);
}

void Bind(Insight& insight, const CSTable& row) {
  const std::string icon = Text(row, "Icon");
  insight.mIcon = icon.empty() ? -1 : FindIconCell(icon.c_str());
  insight.mMinBonus = Int(row, "MinBonus", 100);
  insight.mMaxBonus = Int(row, "MaxBonus", 100);
  insight.mDepth = Int(row, "Depth", 0);
  insight.mMaxLevel = Int(row, "MaxLevel", 0);
  insight.mName = Text(row, "Name");
  insight.mPrettyName = Text(row, "NamePretty");
  insight.mSection = Text(row, "Section");
  insight.mTip = Text(row, "Tip");
  // The sheet writes line breaks as a backslash and an n. The pair shrinks to one character, so
  // the search goes on right behind it at + 1.
  for (size_t at = insight.mTip.find("\\n"); at != std::string::npos; at = insight.mTip.find("\\n", at + 1))
    insight.mTip.replace(at, 2, "\n");
  insight.mX = Float(row, "X");
  insight.mY = Float(row, "Y");
  // Outside the grid's 5.666 x 9 cells a position or a connector would draw
  // off the page; non-finite values read as 0.
  auto within = [](float v, float high) { return std::isfinite(v) ? std::clamp(v, 0.0f, high) : 0.0f; };
  // The limits stay one cell short of the grid's size, which leaves room for the button itself.
  insight.mGridX = within(Float(row, "GridX"), 4.666f);
  insight.mGridY = within(Float(row, "GridY"), 8.0f);
  insight.mLink = Int(row, "Link", 0) != 0;
  insight.mLinkHeight = within(Float(row, "LinkHeight"), 9.0f);
  ReadAcquire(insight, Text(row, "Aquire"));
  // A zero bonus or level would divide by zero in every factor.
  if (insight.mMaxBonus == 0 || insight.mMaxLevel < 0) {
    std::fprintf(stderr, "Insight: \"%s\" has max bonus %d and max level %d; read as 100 and 0\n",
                 insight.mName.c_str(), insight.mMaxBonus, insight.mMaxLevel);
    if (insight.mMaxBonus == 0) insight.mMaxBonus = 100;
    insight.mMaxLevel = std::max(insight.mMaxLevel, 0);
  }
}

RResearch* State() { return RResearch::Get(); }
}  // namespace

std::vector<Insight>& GetInsights() { return gInsights; }
Insight* InsightAt(int position) {
  return position >= 0 && position < static_cast<int>(gInsights.size()) ? &gInsights[position] : nullptr;
}

void LoadInsights() {
  gInsights.clear();
  // All records exist even when the sheet is short, so positions up to kInsightCount - 1 stay
  // valid and a missing row leaves the defaults with only mId set.
  gInsights.resize(kInsightCount);
  const std::vector<int> order = RowsByNumber(InsightTable());
  for (int i = 0; i < kInsightCount; ++i) {
    Insight& insight = gInsights[i];
    insight.mId = i;
    if (i >= static_cast<int>(order.size())) {
      std::fprintf(stderr, "Insight: the sheet has %zu rows; insight %d keeps its defaults\n", order.size(), i);
      continue;
    }
    Bind(insight, *InsightRowAt(order[i]));
    const std::string key = NamePool::Get().Name(InsightNameAt(order[i]));
    // The id indexes the research state's levels and bits: it must be the position.
    if (key != std::to_string(i))
      std::fprintf(stderr, "Insight: row \"%s\" stands at position %d and is numbered %d\n", key.c_str(), i, i);
  }
}

void ClearInsights() { gInsights.clear(); }

int Insight::Level() const {
  const RResearch* state = State();
  return state && mId >= 0 && mId < kInsightCount ? state->mInsightLevels[mId] : 0;
}

bool Insight::IsAcquired() const {
  const RResearch* state = State();
  return state && mId >= 0 && mId < 64 && (state->mInsightMask >> mId & 1u);
}

void Insight::Acquire(int id) {
  if (RResearch* state = State(); state && id >= 0 && id < 32) state->mInsightMask |= Bit(id);
}

// Interpolates linearly by level. With bonuses 100 to 150 and 5 levels, level 2 gives 100 x 0.6 +
// 150 x 0.4 = 120. A top level of 0 skips the division and yields the minimum bonus.
float Insight::Bonus() const {
  const float f = mMaxLevel > 0 ? static_cast<float>(Level()) / static_cast<float>(mMaxLevel) : 0.0f;
  return static_cast<float>(mMinBonus) * (1.0f - f) + static_cast<float>(mMaxBonus) * f;
}

bool Insight::AppliesTo(const TechItem& item, bool acquiring) const {
  uint64_t flags = item.mFlags;
  uint64_t mask = mFlagMask;
  if (!acquiring) {
    // In use, an explosive item benefits from kinetic and energy insights as well.
    if (flags & Bit(TF_EXPLOSIVE)) flags |= Bit(TF_KINETIC) | Bit(TF_ENERGY);
  } else {
    // While acquiring, kinetic and energy bits count only for insights 9 and 10. Otherwise a
    // purely kinetic item would also acquire an explosive insight, whose mask was widened in
    // ReadAcquire.
    mask &= ~(Bit(TF_KINETIC) | Bit(TF_ENERGY));
    if (mId == 9) mask |= Bit(TF_KINETIC);
    if (mId == 10) mask |= Bit(TF_ENERGY);
  }
  // One match is enough. The checks for -1 keep an insight without an item or type rule from
  // matching an item that has none either.
  return (mItem >= 0 && item.mIndex == mItem) || (flags & mask) != 0 || (item.mType != -1 && item.mType == mType);
}

std::string Insight::DescribeLevels() const {
  std::string text;
  const int current = Level();
  for (int i = 0; i <= mMaxLevel; ++i) {
    text += MakeColourTag(GetUIColour(i == current ? 5 : i < current ? 4 : 7));
    if (i == 0)
      text += MakeIconTag(9) + " Initial";
    else
      text += MakeIconTag(i > current ? 1010 : 1008) + " Level " + std::to_string(i);
    int value;
    // Level 0 is handled first, so the division below is not reached when the top level is 0.
    if (i == 0) {
      value = mMinBonus;
    } else if (i == mMaxLevel) {
      value = mMaxBonus;
    } else {
      const float f = static_cast<float>(i) / static_cast<float>(mMaxLevel);
      const int v = static_cast<int>(static_cast<float>(mMinBonus) * (1.0f - f) + f * static_cast<float>(mMaxBonus));
      // Levels in between are rounded to the nearest 5 for display only. From 100 to 150 in 3
      // levels, level 1 is 116 after truncation and shows (116 + 2) / 5 x 5 = 115, while Bonus
      // keeps the exact value.
      value = (v + 2) / 5 * 5;
    }
    text += ":\t\t<r>" + std::to_string(value) + "%<#>\n\n";
  }
  return text;
}

void AcquireInsightsForItem(int item) {
  const TechItem* tech = TechAt(item);
  if (!tech) return;
  for (int i = 0; i < static_cast<int>(gInsights.size()) && i < kInsightCount; ++i)
    if (gInsights[i].AppliesTo(*tech, true)) Insight::Acquire(i);
}

float InsightMultiplier(const TechItem& item, const RActor* unit) {
  const BattleLinks* battle = BattleLinks::Get();
  // Units of a side other than 0 get no insight bonus. Without a unit the item is rated as if side
  // 0 held it.
  if (unit && battle && battle->SideByte(*unit) != 0) return 1.0f;
  float result = 1.0f;
  // Bonuses multiply. IsAcquired is not asked, so an insight still at level 0 contributes its
  // minimum bonus.
  for (const Insight& insight : gInsights)
    if (insight.AppliesTo(item, false)) result *= insight.Bonus() * 0.01f;
  if (item.mType == TT_WEAPON || item.mType == TT_ABILITY || item.mType == TT_UNIT_EQUIP) {
    float b = 0.0f;
    const struct {
      int32_t column;
      int first;
    } kTerms[2] = {{item.mAgro, 20}, {item.mFocus, 22}};
    for (int k = 0; k < 2; ++k) {
      // An offset of 1 is neutral. Lower offsets use insight 20 or 22, higher ones 21 or 23.
      const int n = unit && battle ? battle->TacticOffset(*unit, k) - 1 : 0;
      if (n == 0) continue;
      const Insight* insight = InsightAt(kTerms[k].first + (n >= 0 ? 1 : 0));
      const float bonus = insight ? insight->Bonus() * 0.01f : 1.0f;
      // A column of 50 has no effect. With column 100 and a bonus of 1, offset 2 adds 0.3 and
      // offset 0 takes 0.3 away, which the floor below then limits to a factor of 0.75.
      b += (static_cast<float>(kTerms[k].column - 50) / 50.0f) * 0.3f * static_cast<float>(n) * bonus;
    }
    result *= std::max(1.0f + b, 0.75f);
  }
  return result;
}

float InsightSideMultiplier(const TechItem& item, const RActor* unit) {
  const BattleLinks* battle = BattleLinks::Get();
  const Insight* first = InsightAt(0);
  // Against a unit of another side than 0 the extra for a weak spot is scaled by insight 0; in
  // other cases it is the full 1, which doubles the factor.
  const float a = unit && battle && battle->SideByte(*unit) != 0 && first ? first->BonusFraction() : 1.0f;
  float result = 1.0f;
  // Insights 9..14 stand in the same order as susceptibilities 0..5. Matches multiply, so one
  // weakness at a = 1 and one resistance give 2 x 0.25 = 0.5.
  for (int k = 0; k < 6; ++k) {
    const Insight* insight = InsightAt(9 + k);
    if (!insight || !insight->AppliesTo(item, false)) continue;
    const float s = unit && battle ? battle->Susceptibility(*unit, k) : 0.0f;
    if (s < 0.0f) result *= 0.25f;
    else if (s > 0.0f) result *= 1.0f + a;
  }
  return result;
}

// Reads three neighbouring insights starting at first. Stat 2 takes the mean of the second and
// third, and a missing insight or another stat counts as 1.
float InsightStatFraction(int first, int statType) {
  auto fraction = [](int n) {
    const Insight* insight = InsightAt(n);
    return insight ? insight->BonusFraction() : 1.0f;
  };
  switch (statType) {
    case 1: case 5: return fraction(first);
    case 6: return fraction(first + 1);
    case 7: return fraction(first + 2);
    case 2: return (fraction(first + 1) + fraction(first + 2)) * 0.5f;
    default: return 1.0f;
  }
}

void InsightCommand(int position, int action) {
  Insight* insight = InsightAt(position);
  RResearch* state = State();
  if (!insight || !state || !insight->IsAcquired() || insight->mId < 0 || insight->mId >= kInsightCount) return;
  PlayerLinks* player = PlayerLinks::Get();
  int32_t& level = state->mInsightLevels[insight->mId];
  if (action == 1) {
    // A level costs one whole point, so the balance cannot drop below 0 here. Without player links
    // nothing can be raised.
    if (player && player->InsightPoints() >= 1.0f && level < insight->mMaxLevel) {
      player->SetInsightPoints(player->InsightPoints() - 1.0f);
      ++level;
      InsightFlashAdd(gNextLevelPoint[0], gNextLevelPoint[1]);
    }
  } else if (action == 4) {
    if (level > 0) {
      // Lowering returns the point that raising took.
      if (player) player->SetInsightPoints(player->InsightPoints() + 1.0f);
      --level;
    }
  }
  PlayerMarkDirty();
}

int InsightUpgradePotential() {
  int sum = 0;
  for (const Insight& insight : gInsights)
    if (insight.IsAcquired() && insight.Level() < insight.mMaxLevel) sum += insight.mMaxLevel - insight.Level();
  return sum;
}

int InsightUpgradesAvailable() {
  const PlayerLinks* player = PlayerLinks::Get();
  const float points = player ? std::max(player->InsightPoints(), 0.0f) : 0.0f;
  // Truncation drops part points: 2.9 points with 5 levels open allow 2 upgrades.
  return static_cast<int>(std::min(static_cast<float>(InsightUpgradePotential()), points));
}

std::vector<InsightFlash>& GetInsightFlashes() { return gFlashes; }
void InsightFlashAdd(float x, float y) { gFlashes.push_back({x, y, 0.0f}); }
void InsightFlashTick(float frameDelta) {
  for (InsightFlash& flash : gFlashes) flash.mAge += 2.0f * frameDelta;
  gFlashes.erase(std::remove_if(gFlashes.begin(), gFlashes.end(), [](const InsightFlash& f) { return f.mAge >= 1.0f; }),
                 gFlashes.end());
}
void InsightFlashClear() { gFlashes.clear(); }
void SetInsightNextLevelPoint(float x, float y) { gNextLevelPoint[0] = x, gNextLevelPoint[1] = y; }
