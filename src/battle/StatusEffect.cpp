/*
 * Adds an item's stat modifiers, scaled by magnitude; without the item nothing changes.
 */
#include "battle/StatusEffect.h"

#include "battle/ActorStats.h"
#include "research/TechItem.h"

void StatusEffect::ApplyTo(ActorStats& stats) const {
  const TechItem* item = TechAt(mItem);
  if (!item) return;
  for (const auto& [stat, amount] : item->mEffectModifiers) stats.AddToStat(stat, amount * mMagnitude);
}
