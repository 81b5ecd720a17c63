#pragma once
// A staff group of the base (0 medical, 1 engineers, 2 researchers): its head
// count and skill turn into a rate of work per day.

#include <cstdint>
#include <string>

#include "strategy/rules/Rule.h"

class StaffGroup {
 public:
  StaffGroup(int kind, const char* countRule, const char* rateRule);

  // The head count; the skill ratio (50 + the members' skill) / (50 x (n + 1)).
  int Count(float* skillRatio = nullptr) const;
  // Staff the group can use: the head-count rule's additive term plus two
  // per claimed groundsite of the group's kinds.
  int Capacity(int* ruleTerm = nullptr, int* sites = nullptr) const;
  float Update();

  int DutyCode() const;
  int SkillStat() const;
  // The work of the k-th worker above capacity, summed: 0.075 x (11 - k) each.
  static float OverCapacityBonus(int extra);

  int32_t mKind;
  mutable RuleHandle mCountRule;  // binds on first use
  RuleHandle mRateRule;
  float mRate = 1.0f;
};

// The time the player's staff group (0..2) needs for an amount of work, as
// a short duration.
std::string StaffTimeText(float work, int group);
