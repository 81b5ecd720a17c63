#pragma once
// The effect lists of the named buff, ailment and equipment items, and the
// rule terms that strengthen and lengthen an effect.

#include <string>

class TechItem;
struct RuleQuery;

// Fills the effect duration, colour and pairs of the named items. Runs once
// the tech table is loaded; gives how many of the names the table lacks
// (those are left out).
int InitEffectDefinitions();
// The item of exactly that name, or null.
TechItem* TechItemByName(const std::string& name);

// The strength the rules give an effect of the item: "EffectStrength"
// applied to 1, or to "Impact of Trances" of 1 for a trance.
float EffectRuleStrength(const TechItem& item, const RuleQuery& query);
// A duration through "EffectDuration".
float EffectRuleDuration(float duration, const RuleQuery& query);
// The whole seconds an item's tooltip shows as its "Duration": 0 for an
// item without effect pairs.
int EffectDurationForItem(const TechItem& item);
