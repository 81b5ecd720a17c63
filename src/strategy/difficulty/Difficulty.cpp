/*
 * Turns the current difficulty level into the factors, thresholds and texts that other rules use.
 * Nothing is cached: the functions that depend on the level ask CurrentDifficulty again on each
 * call, which limits it to a row of the table. The threat curve and the morale base also move with
 * the battle's threat progress, which counts as 0 without battle links.
 */
#include "strategy/difficulty/Difficulty.h"

#include <algorithm>

#include "strategy/rules/RuleLinks.h"

namespace {
struct Level {
  const char* mName;
  const char* mDescription;
  float mRage;
  float mMoraleSlope;
  float mThreatSlope;
  float mThreatStart;
  float mThreatEnd;
  std::pair<float, float> mNemesis;
  std::pair<float, float> mNemesisBounds;
};
// The rows are filled by position, so a new field in Level must be added at the same place in all
// four. The row index is the level number.
const Level kLevels[4] = {
    {"Casual", "Have fun with a lighter challenge.", -0.25f, 0.0f, 1.5f, 2.7f, -0.7f, {1.8f, 1.5f}, {0.5f, 1.2f}},
    {"Normal", "Good challenge for beginners.", 0.0f, -0.5f, 1.0f, 2.6f, -1.1f, {1.7f, 1.3f}, {0.9f, 1.3f}},
    {"Tough", "Harder challenge for experienced players.", 0.25f, -1.0f, 0.9f, 2.5f, -1.7f, {1.65f, 1.25f},
     {1.0f, 1.35f}},
    {"Extreme", "Experts Only - a high risk campaign!", 0.5f, -2.0f, 0.8f, 2.4f, -1.9f, {1.6f, 1.2f},
     {1.1f, 1.4f}}};

// Needs no bounds check of its own, because CurrentDifficulty returns only 0..3.
const Level& Current() { return kLevels[CurrentDifficulty()]; }

float ThreatProgress() {
  const BattleLinks* battle = BattleLinks::Get();
  return battle ? std::clamp(battle->ThreatProgress(), 0.0f, 1.0f) : 0.0f;
}
}  // namespace

int DifficultyCount() { return 4; }
int DefaultDifficulty() { return 1; }

int CurrentDifficulty() {
  const BaseLinks* base = BaseLinks::Get();
  // A saved level outside the table is read as the default, not past its end.
  const int level = base ? base->Difficulty() : DefaultDifficulty();
  return level >= 0 && level < 4 ? level : DefaultDifficulty();
}

const char* DifficultyName(int level) { return level >= 0 && level < 4 ? kLevels[level].mName : ""; }
const char* DifficultyDescription(int level) { return level >= 0 && level < 4 ? kLevels[level].mDescription : ""; }
const char* CurrentDifficultyName() { return Current().mName; }
bool DifficultyIsExtreme() { return CurrentDifficulty() == 3; }

float DifficultyFactor(int kind) {
  // Spreads levels 0..3 over 0..1. For kind 0, Normal has t = 1/3 and gets 1.25 x 2/3 + 1.6 x 1/3,
  // about 1.37.
  const float t = static_cast<float>(CurrentDifficulty()) / 3.0f;
  if (kind == 0) return 1.25f * (1.0f - t) + 1.6f * t;
  if (kind == 3) return 5.0f * (1.0f - t) + 7.0f * t;
  return 1.0f;
}

float DifficultyThreatCurve(float x) {
  const Level& level = Current();
  // The offset moves from the level's start value to its end value as progress grows. On Normal at
  // progress 0.5 with x = 1: 1.0 + (0.5 x -1.1 + 0.5 x 2.6 - 0.2) = 1.55.
  const float p = ThreatProgress();
  return level.mThreatSlope * x + (p * level.mThreatEnd + (1.0f - p) * level.mThreatStart - 0.2f);
}

int DifficultyThreatThreshold(bool hasEncounter, bool siteFlag) {
  // The base is 2 to 4. Casual caps it to 2 and Normal to 3, while Tough gives 3 to 5 and Extreme
  // 4 to 6.
  const int base = 2 + (hasEncounter ? 1 : 0) + (siteFlag ? 1 : 0);
  switch (CurrentDifficulty()) {
    case 0: return std::min(base, 2);
    case 1: return std::min(base, 3);
    case 2: return base + 1;
    default: return base + 2;
  }
}

float DifficultyRageFactor() { return Current().mRage; }
float DifficultyMoraleBase() { return ThreatProgress() * Current().mMoraleSlope; }
std::pair<float, float> DifficultyNemesisTarget() { return Current().mNemesis; }
std::pair<float, float> DifficultyNemesisBounds() { return Current().mNemesisBounds; }

float ThreatScale(float a) { return (1 - a / 199) * 100 + a / 199 * 2100; }
