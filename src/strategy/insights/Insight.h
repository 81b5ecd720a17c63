#pragma once
// Insights: 31 levelled bonuses from the "Insight" sheet. The player
// acquires one when an item matching its acquisition rule is researched or
// found, then raises its level with insight points. The acquired bits and
// the levels are part of the research state; the records never change
// between loading and clearing.

#include <cstdint>
#include <string>
#include <vector>

class RActor;
class TechItem;

constexpr int kInsightCount = 31;

class Insight {
 public:
  int Level() const;
  bool IsAcquired() const;
  static void Acquire(int id);
  // Percent: min bonus at level 0 up to max bonus at the top level.
  float Bonus() const;
  float BonusFraction() const { return Bonus() / static_cast<float>(mMaxBonus); }
  bool AppliesTo(const TechItem& item, bool acquiring) const;
  // The tooltip: one block per level with its value.
  std::string DescribeLevels() const;

  int32_t mId = -1;
  int32_t mIcon = -1;
  int32_t mMinBonus = 100;
  int32_t mMaxBonus = 100;
  int32_t mDepth = 0;
  int32_t mMaxLevel = 0;
  std::string mName, mPrettyName, mSection, mTip;
  float mX = 0.0f, mY = 0.0f;
  // The insight page's grid: the button's cell (in cell units), and on the
  // first button of a group the connector to its left, mLinkHeight button
  // heights tall, labelled with the section.
  float mGridX = 0.0f, mGridY = 0.0f;
  bool mLink = false;
  float mLinkHeight = 0.0f;
  int32_t mItem = -1;
  uint64_t mFlagMask = 0;
  int32_t mType = -1;
  int32_t mModuleKind = -1;
};

std::vector<Insight>& GetInsights();
Insight* InsightAt(int position);  // null outside the list

// Fills 31 records from rows 0..30 of the sheet.
void LoadInsights();
void ClearInsights();
// Sets the acquired bit of every insight the item matches.
void AcquireInsightsForItem(int item);

// The damage factor of an item in the hands of a unit (null: no unit).
float InsightMultiplier(const TechItem& item, const RActor* unit);
// The damage-type factor of a hit on a unit.
float InsightSideMultiplier(const TechItem& item, const RActor* unit);
float InsightStatFraction(int first, int statType);
// Action 1 raises, action 4 lowers the level of an acquired insight.
void InsightCommand(int position, int action);
int InsightUpgradePotential();
int InsightUpgradesAvailable();

struct InsightFlash {
  float mX, mY, mAge;
};
std::vector<InsightFlash>& GetInsightFlashes();
void InsightFlashAdd(float x, float y);
// Ages the flashes by twice the frame's real time step; a flash lasts 0.5 s.
void InsightFlashTick(float frameDelta);
void InsightFlashClear();
// The screen point (UI pixels) where a level bought next starts its flash:
// the insight page sets it while drawing the hovered insight's pips.
void SetInsightNextLevelPoint(float x, float y);
