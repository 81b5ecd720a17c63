/*
 * Turns bonus text into rule terms. AddBonusesFromText parses a line into amount, percent mark and
 * names, expands a skill group into single rule names, and has AddRuleBonus attach one term per
 * name to the current registry. The registry must exist first, or the bonuses are dropped.
 */
#include "strategy/rules/RuleBonus.h"

#include <cstdlib>
#include <memory>

#include "strategy/rules/Rule.h"

namespace {
// The order matters: "Weapon Skills" takes the first three entries and so leaves out Psi.
const char* const kCombatSkills[] = {"Light Weapons", "Heavy Weapons", "Energy Weapons", "Psi"};
const char* const kOtherSkills[] = {"Medical", "Engineering", "Research", "Scavenging"};

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

template <size_t N>
void AppendEach(std::vector<std::string>& out, const char* const (&names)[N], const std::string& suffix) {
  for (const char* name : names) out.push_back(name + suffix);
}
}  // namespace

BonusText ParseBonusText(const std::string& text) {
  BonusText bonus;
  if (text.empty()) return bonus;
  const char first = text[0];
  // A line must start with a sign or a digit; other text leaves mOk false, and AddBonusesFromText
  // skips it.
  if (first != '+' && first != '-' && (first < '0' || first > '9')) return bonus;
  bonus.mOk = true;
  const size_t blank = text.find(' ');
  // Only a plus sign is cut off, a minus stays for strtol. In "+15% Laser Damage" the blank is at
  // 4, so three characters from 1 give "15%".
  std::string amount = text.substr(first == '+' ? 1 : 0, blank == std::string::npos ? std::string::npos
                                                                                    : blank - (first == '+' ? 1 : 0));
  if (!amount.empty() && amount.back() == '%') {
    bonus.mPercent = true;
    amount.pop_back();
  }
  // Leading sign and digits; the value saturates instead of overflowing.
  const long value = std::strtol(amount.c_str(), nullptr, 10);
  bonus.mAmount = value > 1000000000L ? 1000000000 : value < -1000000000L ? -1000000000 : static_cast<int>(value);
  if (blank != std::string::npos) bonus.mNames = text.substr(blank + 1);
  return bonus;
}

std::vector<std::string> ExpandRuleGroup(const std::string& names) {
  std::vector<std::string> out;
  if (names == "Combat Skills Development") {
    AppendEach(out, kCombatSkills, " Development");
  } else if (names == "Non-Combat Skills Development") {
    AppendEach(out, kOtherSkills, " Development");
  } else if (names == "Skills Development") {
    AppendEach(out, kCombatSkills, " Development");
    AppendEach(out, kOtherSkills, " Development");
  } else if (names == "Combat Skills") {
    AppendEach(out, kCombatSkills, "");
  } else if (StartsWith(names, "Weapon Skills")) {
    // 13 is the length of "Weapon Skills"; the rest keeps its leading blank, so "Weapon Skills in
    // Crisis" yields "Light Weapons in Crisis" and two more.
    const std::string rest = names.substr(13);
    for (int i = 0; i < 3; ++i) out.push_back(kCombatSkills[i] + rest);
  } else if (StartsWith(names, "Skills")) {
    const std::string rest = names.substr(6);
    AppendEach(out, kCombatSkills, rest);
    // "Skills in Crisis" covers the four combat skills alone; another suffix, or none, yields all
    // eight.
    if (rest != " in Crisis") AppendEach(out, kOtherSkills, rest);
  } else if (names == "Non-Combat Skills") {
    AppendEach(out, kOtherSkills, "");
  } else if (names == "Other Skills Development") {
    // This list is every skill except Psi.
    for (const char* name : {"Light Weapons", "Heavy Weapons", "Energy Weapons", "Medical", "Engineering", "Research",
                             "Scavenging"})
      out.push_back(std::string(name) + " Development");
  } else if (names == "Other Skills") {
    // Here Light Weapons and Energy Weapons are the ones left out.
    for (const char* name : {"Heavy Weapons", "Psi", "Medical", "Engineering", "Research", "Scavenging"})
      out.push_back(name);
  } else {
    // An unrecognised group name also lands here and becomes a rule of its own, without an error.
    out.push_back(names);
  }
  return out;
}

void AddRuleBonus(const std::string& name, int kind, int sourceIndex, int flags, int amount, int /*weight*/) {
  RuleRegistry* registry = RuleRegistry::Get();
  if (!registry) return;
  auto term = std::make_unique<RuleTerm>();
  term->mRuleId = registry->BonusRuleId(name);
  term->mKind = kind;
  term->mSourceIndex = sourceIndex;
  term->mFlags = flags;
  term->mAmount = amount;
  registry->AddTerm(std::move(term));
}

void AddBonusesFromText(int kind, int sourceIndex, const std::string& text, int extraFlags) {
  const BonusText bonus = ParseBonusText(text);
  // An amount without names, such as "+5", adds nothing.
  if (!bonus.mOk || bonus.mNames.empty()) return;
  const int flags = (bonus.mPercent ? RTF_PERCENT : RTF_FLAT) | extraFlags;
  for (const std::string& name : ExpandRuleGroup(bonus.mNames))
    AddRuleBonus(name, kind, sourceIndex, flags, bonus.mAmount, 1);
}
