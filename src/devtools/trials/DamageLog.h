#pragma once
// The damage log: for every tech item, the damage dealt with it by the
// player side and by the enemy side and what it took off for each, from
// the items' four battle counters, written to "Out\\DamageLog.csv".

#include <string>

class TechItem;

namespace DamageLog {
// "Out\\DamageLog.csv" afresh: the header, then one line per item that
// dealt or took off damage.
void Dump();
// The item's line, or "" when it is left out: listed when its first,
// second or fourth counter is above 0 or its third above 1. The name is
// one quoted CSV field.
std::string Line(const TechItem& item);
}  // namespace DamageLog

// Every tech item's four battle counters back to 0.
void ResetTechDamage();
