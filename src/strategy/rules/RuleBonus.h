#pragma once
// Bonus texts: a signed whole number, an optional "%", a blank and the rule
// names ("+15% Laser Damage", "-2 Armor Weight"). Items and perks register
// theirs as terms of the named rules while they load.

#include <string>
#include <vector>

struct BonusText {
  bool mOk = false;
  int mAmount = 0;
  bool mPercent = false;
  std::string mNames;  // everything after the first blank
};

BonusText ParseBonusText(const std::string& text);
// Skill groups ("Combat Skills", "Skills in Crisis", ...) become their skill
// rules; any other text is one rule name.
std::vector<std::string> ExpandRuleGroup(const std::string& names);
void AddRuleBonus(const std::string& name, int kind, int sourceIndex, int flags, int amount, int weight);
// One line of a bonus field; a line that is no bonus adds nothing.
void AddBonusesFromText(int kind, int sourceIndex, const std::string& text, int extraFlags = 0);
