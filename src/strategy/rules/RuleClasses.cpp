/*
 * Rules that compute their result specially. EquipMulti scales its own terms by an equipment
 * count; the others start from named rules through static handles, which rebind when the registry
 * changes, and do not consult terms, sub-rules or conditions of their own.
 */
#include "strategy/rules/RuleClasses.h"

#include "strategy/rules/RuleLinks.h"

RuleResult EquipMulti::Evaluate(const RuleQuery& query) {
  const CrewLinks* crew = CrewLinks::Get();
  if (!query.mCrew || !crew || mItem < 0) return RuleResult();
  int n = 0;
  for (int slot = 3; slot <= 6; ++slot)
    if (crew->EquippedItem(*query.mCrew, slot) == mItem) ++n;
  if (n == 0) return RuleResult();
  // Two slots holding the item double the add and percent, or raise them by half under the
  // diminishing transform.
  const float t = query.mTransform ? query.mTransform(static_cast<float>(n)) : static_cast<float>(n);
  const RuleResult base = EvaluateOwn(query);
  RuleResult result;
  result.mAdd = base.mAdd * t;
  result.mPercent = base.mPercent * t;
  // No query site reads this multiplier; it compounds like the percent would.
  result.mMultiplier = 1.0f + result.mPercent / 100.0f;
  return result;
}

RuleResult AmmoRule::Evaluate(const RuleQuery& query) {
  static RuleHandle perPack("Ammo each Pack");
  static RuleHandle capacity("Ammo Pack Capacity");
  RuleResult r = perPack.Evaluate(query);
  const RuleResult c = capacity.Evaluate(query);
  // With 50 percent per pack and 20 percent capacity this gives 120 x 50 / 100 = 60 percent.
  r.mPercent = (c.mPercent + 100.0f) * r.mPercent / 100.0f;
  return r;
}

RuleResult CrewRule::Evaluate(const RuleQuery& query) {
  static RuleHandle capacity("Crew Capacity");
  return capacity.Evaluate(query);
}

RuleResult FoodRule::Evaluate(const RuleQuery& query) {
  static RuleHandle supply("Food Supply");
  RuleResult r = supply.Evaluate(query);
  if (const BaseLinks* base = BaseLinks::Get()) r.mAdd += 10.0f * static_cast<float>(base->ClaimedGroundsites(4));
  return r;
}
