#pragma once
// The rules of special classes: each overrides the evaluation.

#include "strategy/rules/Rule.h"

// Applies its own terms once per crew equipment slot (3 to 6) holding the item.
class EquipMulti : public Rule {
 public:
  EquipMulti(const std::string& name, int item) : Rule(name), mItem(item) {}
  RuleResult Evaluate(const RuleQuery& query) override;
  int32_t mItem;
};

// "Ammo each Pack" with its percent raised by "Ammo Pack Capacity".
class AmmoRule : public Rule {
 public:
  using Rule::Rule;
  RuleResult Evaluate(const RuleQuery& query) override;
};

// The housing capacity: the result of "Crew Capacity".
class CrewRule : public Rule {
 public:
  using Rule::Rule;
  RuleResult Evaluate(const RuleQuery& query) override;
};

// "Food Supply" plus 10 for every claimed groundsite of kind 4.
class FoodRule : public Rule {
 public:
  using Rule::Rule;
  RuleResult Evaluate(const RuleQuery& query) override;
};
