/*
 * Keeps a fixed table of effect durations, colours and stat changes and writes it into the tech
 * items of the same names. Other battle code then reads the effects from the items, not from the
 * table: a deed's reuse check goes through the stat list and the cast flash through the colour.
 * InitEffectDefinitions therefore has to run after the tech table is loaded and before those
 * readers. The remaining functions pass strength and duration through the rules, and
 * EffectDurationForItem joins both with the insight multiplier for display.
 */
#include "battle/EffectDefinitions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "research/TechItem.h"
#include "strategy/insights/Insight.h"
#include "strategy/rules/Rule.h"

namespace {

// The bytes run alpha, red, green, blue from the top. Full alpha keeps each colour different from
// 0, which stands for no colour.
constexpr uint32_t kBlue = 0xFF0088FFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kPale = 0xFFDDDDFFu;

struct EffectDefinition {
  const char* mName;
  float mDuration;  // 0 lasts for the rest of the battle
  uint32_t mColour;  // 0 never shows in the status text
  // An initializer_list only points at its values. That works here because the arrays behind a
  // static table last as long as the table; an entry copied from a temporary would point at dead
  // storage.
  std::initializer_list<std::pair<int, float>> mPairs;
};

// Stat indices as in ActorStat.
const EffectDefinition kDefinitions[] = {
    {"Focus", 0, kBlue, {{0, 25}}},
    {"Haste", 0, kBlue, {{7, 50}, {4, 40}}},
    {"Hero", 0, kBlue, {{8, 10}, {9, -5}, {10, -2}}},
    {"Confuse", 4, kRed, {{12, 1}, {15, 1}, {16, 8}, {4, -60}}},
    {"Slow", 12, kRed, {{7, -50}, {4, -120}}},
    {"Venom", 4, kGreen, {{17, 20}}},
    {"Illusions", 1, kRed, {{12, 1}, {15, 1}, {16, 5}}},
    {"Hallucinations", 1.5f, kRed, {{11, 1}, {16, 5}}},
    {"Terror", 4, kRed, {{14, 1}, {15, 1}}},
    {"Plague", 3, kGreen, {{18, 5}}},
    {"Phase", 16, kPale, {{20, 1}, {4, 75}, {9, -50}}},
    {"Squall", 2, 0, {{11, 1}}},
    {"Cyclone", 1, 0, {{11, 1}}},
    {"Lightning Strike", 2, 0, {{11, 1}, {13, 1}}},
    {"Lightning Storm", 1, 0, {{11, 1}, {13, 1}}},
    {"Storm Staff", 0, 0, {{25, 50}, {26, 100}}},
    {"Chrono-Jolt", 6, kRed, {{13, 1}, {15, 1}, {7, -50}}},
    {"Timeshift", 25, kPale, {{21, 1}, {9, -75}, {4, 95}}},
    {"Stop Time", 8, kRed, {{11, 1}, {13, 1}, {9, 50}, {8, -50}, {4, -75}}},
    {"Bezerk", 0, kBlue, {{5, 50}, {8, 25}, {9, -25}}},
    {"Medkit", 0, kBlue, {{19, 1}}},
    {"Poison Dart", 3, kGreen, {{18, 5}}},
    {"Poison Spit", 3, kGreen, {{18, 5}}},
    {"MedShot", 0, kBlue, {{19, 2}}},
    {"Tactical Nano Medic", 0, kBlue, {{19, 3}}},
    {"Smoke Grenade", 8, 0, {{11, 1}}},
    {"Stun Dart", 8, kRed, {{11, 1}, {13, 1}, {4, -50}, {9, 25}}},
    {"Gas Grenade", 6, kGreen, {{18, 5}}},
    {"Stun Grenade", 8, kRed, {{11, 1}, {13, 1}, {4, -50}, {9, 25}}},
    {"Binoculars", 0, 0, {{2, 1}}},
    {"Tactical Radio", 0, 0, {{1, 1}, {10, -5}}},
    {"Vision X Goggles", 0, 0, {{3, 1}, {0, 20}}},
    {"Sprint Boots", 0, 0, {{6, 10}, {4, 75}}},
    {"Cloak", 0, 0, {{23, 1}, {4, 120}}},
    {"EMP", 8, kRed, {{24, 1}, {16, 10}, {11, 1}, {13, 1}}},
};

RuleHandle gEffectStrength("EffectStrength");
RuleHandle gEffectDuration("EffectDuration");
RuleHandle gTranceImpact("Impact of Trances");

}  // namespace

int InitEffectDefinitions() {
  int missing = 0;
  for (const EffectDefinition& definition : kDefinitions) {
    TechItem* item = TechItemByName(definition.mName);
    if (!item) {
      ++missing;
      continue;
    }
    item->mEffectDuration = definition.mDuration;
    // The cast keeps the bits, though full alpha makes the stored number negative. Readers must
    // test for != 0, not > 0, and cast back as HeldItemTint does.
    item->mEffectColour = static_cast<int32_t>(definition.mColour);
    item->mEffectModifiers.clear();  // a second run gives the same lists
    for (const auto& [stat, amount] : definition.mPairs) item->AddEffectStat(stat, amount);
  }
  return missing;
}

TechItem* TechItemByName(const std::string& name) { return TechAt(FindTechIndex(name)); }

float EffectRuleStrength(const TechItem& item, const RuleQuery& query) {
  // For a trance the two rules are chained: the result of the first is the base of the second.
  const float base = item.HasFlag(TF_TRANCE) ? gTranceImpact.Apply(1.0f, query) : 1.0f;
  return gEffectStrength.Apply(base, query);
}

float EffectRuleDuration(float duration, const RuleQuery& query) { return gEffectDuration.Apply(duration, query); }

int EffectDurationForItem(const TechItem& item) {
  if (item.mEffectModifiers.empty()) return 0;
  RuleQuery query;  // valid, the player's side, no unit
  query.mItem = item.mIndex;
  const float s = EffectRuleStrength(item, query);
  const float d = EffectRuleDuration(item.mEffectDuration, query);
  const float m = InsightMultiplier(item, nullptr);
  // Half of the duration is fixed and half scales with insight and strength. For d = 8, m * s = 1
  // gives 8 seconds and m * s = 1.5 gives 1.25 * 8 = 10; a product of 0 still leaves 4.
  const double seconds = ((m * s) * 0.5f + 0.5f) * d;
  // Rule bonuses come from the sheets: a vast or undefined product must not
  // reach the cast.
  if (std::isnan(seconds)) return 0;
  // Converting a double outside the int range is undefined, so the clamp comes before the cast,
  // which drops the fraction: 4.4 becomes 4.
  return static_cast<int>(std::clamp(seconds, double(INT32_MIN), double(INT32_MAX)));
}
