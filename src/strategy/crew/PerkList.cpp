/*
 * Turns tagged text lines into trait and perk records and answers questions about them. ReadFile
 * hands each line, without its newline, to PerkFileLine, where the first character decides the
 * treatment: a digit starts a record, and later lines fill that record through mCurrent until the
 * next digit line. Effect lines also register rule bonuses under the record's list index.
 * FinishPerks has to run before PerkCategoryFlags, which compares the job it sets.
 */
#include "strategy/crew/PerkList.h"

#include <cstring>

#include "core/data/TextFile.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "render/textures/IconNames.h"
#include "research/TechItem.h"
#include "strategy/crew/CUnit.h"
#include "strategy/rules/Rule.h"
#include "strategy/rules/RuleBonus.h"

// Since '&' is in this list, CleanText keeps it as it is; the change to '+' happens only under a
// keep list without it.
const char* const kPerkKeepList = "^-+% /',.:;[]!?()*\"@&|";

namespace {

bool IsPlain(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Windows-1252 letters folded to their base letter; 0 for the others.
char FoldAccent(unsigned char c) {
  switch (c) {
    case 0xE1: case 0xE0: case 0xE2: case 0xE3: return 'a';
    case 0xC1: return 'A';
    case 0xE7: return 'c';
    case 0xC7: return 'C';
    case 0xE9: case 0xE8: case 0xEA: case 0xEB: return 'e';
    case 0xC9: return 'E';
    case 0xED: case 0xEE: return 'i';
    case 0xF1: return 'n';
    case 0xD1: return 'N';
    case 0xF3: case 0xF6: return 'o';
    case 0xD6: return 'O';
    case 0xFA: case 0xF9: case 0xFC: return 'u';
    case 0xDC: return 'U';
    default: return 0;
  }
}

struct CategoryRow {
  const char* mName;
  int mIcon;
  int mJob;
};
constexpr CategoryRow kCategories[] = {{"COMBAT", 934, 0},     {"PSI", 961, 0},      {"MEDICAL", 846, 4},
                                       {"PRODUCTION", 866, 2}, {"RESEARCH", 838, 3}, {"SCAVENGER", 875, 1},
                                       {"MISC", 40, 255}};

// The search resumes after the inserted text, so a replacement is not scanned again and three
// newlines under "\n\n" to "\n" become two. The from string must not be empty, as an empty one
// matches at every position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

std::string CleanText(const std::string& text, const char* keep) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // The test of c against zero matters because strchr also finds the terminator, which would
    // count a NUL as a kept character.
    if (IsPlain(c) || (keep && c && std::strchr(keep, c))) out += ch;
    else if (c == '_') out += ' ';
    else if (c == '&') out += '+';
    else if (c == 0x92) out += '\'';
    else if (const char folded = FoldAccent(c)) out += folded;
    else out += ch;  // "-,;.'/+ *" and everything else stay as they are
  }
  return out;
}

int PerkCategoryIcon(const std::string& category) {
  for (const CategoryRow& row : kCategories)
    if (category == row.mName) return row.mIcon;
  return 40;
}

int PerkCategoryJob(const std::string& category) {
  for (const CategoryRow& row : kCategories)
    if (category == row.mName) return row.mJob;
  return 255;
}

void PerkReader::ReadFile(const char* path) {
  TextFile file;
  if (!file.Open(path, "rb")) return;
  char buffer[4096];
  while (file.GetLine(buffer, sizeof buffer)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    PerkFileLine(line);
  }
}

void PerkReader::PerkFileLine(const std::string& line) {
  if (line.size() <= 1) return;
  const char first = line[0];
  const std::string rest = line.substr(1);
  if (first == '*') {
    // The category stays in force for the records that follow, until another star line replaces
    // it.
    mCategory = rest;
  } else if (first == '!') {
    if (mCurrent) mCurrent->mIcon = FindIconCell(rest.c_str());
  } else if (first == '.') {
    if (mCurrent) AddPerkEffect(CleanText(rest, kPerkKeepList));
  } else if (first >= '0' && first <= '9') {
    Perk* perk = new Perk;
    const size_t blank = line.find(' ');
    perk->mName = blank == std::string::npos ? std::string() : CleanText(line.substr(blank + 1), kPerkKeepList);
    perk->mCategory = mCategory;
    // This is the default icon; a later '!' line of the same record overrides it.
    perk->mIcon = PerkCategoryIcon(mCategory);
    // The id is the index the record is about to get, so it must be taken before push_back. Rule
    // bonuses and slot codes find the record by this index.
    perk->mId = static_cast<int32_t>(mList.size());
    mList.push_back(perk);
    mCurrent = perk;
  } else if (first == '@') {
    if (mCurrent) ParseRequirement(rest);
  } else if (mCurrent) {
    if (!mCurrent->mDescription.empty()) mCurrent->mDescription += "\n\r";
    // Each full stop turns into a line break as well, so "One. Two" is stored as "One", a break,
    // then " Two". FinishPerks later evens out the doubled breaks.
    mCurrent->mDescription += CleanText(ReplaceAll(line, ".", "\n\r"), kPerkKeepList);
  }
}

void PerkReader::ParseRequirement(const std::string& text) {
  const size_t blank = text.find(' ');
  // Without a blank, find gives npos and the whole text becomes the key, with an empty value and n
  // at 0.
  const std::string key = text.substr(0, blank);
  const std::string value = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  const int n = std::atoi(value.c_str());
  if (key == "TECHFLAG") mCurrent->mRequiredTechFlags = static_cast<int32_t>(ParseTechFlags(value) & 0xFFFFFFFFu);
  else if (key == "PERK") mCurrent->mRequiredPerk = FindPerkIn(mList, value);
  else if (key == "LEV") mCurrent->mRequiredLevel = n;
  else if (key == "PROJ") mCurrent->mRequiredProjects = n;
  else {
    // Any other key is taken as a stat's short name, so "STR 60" asks for a Strength of at least
    // 60.
    mCurrent->mRequiredStat = FindStatByShortName(key.c_str());
    mCurrent->mRequiredStatValue = n;
  }
}

// The first letter gives the scope and an optional '^' after it sets the mark: "T^+5% X" is a team
// effect, marked, with "+5% X" left to parse and show. The bonus is registered once for each name
// the rule group expands to.
void PerkReader::AddPerkEffect(const std::string& cleaned) {
  if (cleaned.empty()) return;
  const char scope = cleaned[0];
  std::string line = cleaned.substr(1);
  const int kind = scope == 'I' ? RTK_PERK_SELF : scope == 'S' ? RTK_PERK_STAFF : scope == 'T' ? RTK_PERK_TEAM : 255;
  int flags = 0;
  if (!line.empty() && line[0] == '^') {
    line.erase(0, 1);
    flags |= RTF_PERK_MARK;
  }
  const BonusText bonus = ParseBonusText(line);
  if (bonus.mOk) {
    flags |= bonus.mPercent ? RTF_PERCENT : RTF_FLAT;
    for (const std::string& name : ExpandRuleGroup(bonus.mNames))
      AddRuleBonus(name, kind, mCurrent->mId, flags, bonus.mAmount, 1);
  }
  // The display text is added even when the bonus did not parse, so an effect line without a rule
  // term still shows.
  std::string& effects = mCurrent->mEffects;
  if (!effects.empty()) effects += "\n\n";
  if (scope != 'I') effects += MakeMiniIconTag(397);
  if (flags & RTF_PERK_MARK) effects += MakeMiniIconTag(398);
  effects += ' ';
  // A leading minus is shown in the colour for bad effects, except in the two phrases where a
  // reduction helps the crew.
  const bool bad = !line.empty() && line[0] == '-' && line.find("-5% Resource Requirements") == std::string::npos &&
                   line.find("-100% Chance to Cripple a Limb") == std::string::npos;
  effects += MakeColourTag(GetUIColour(bad ? 9 : 10));
  effects += line;
  effects += "<#>";
}

// Removing the carriage returns first lets doubled newlines meet: "a\n\r\n\rb" becomes "a\n\nb",
// then "a\nb", and finally "a\n\rb". One trailing newline is dropped before the pairs are
// restored.
void FinishPerks(std::vector<Perk*>& list) {
  for (Perk* perk : list) {
    std::string d = ReplaceAll(perk->mDescription, "\r", "");
    d = ReplaceAll(d, "\n\n", "\n");
    if (!d.empty() && d.back() == '\r') d.pop_back();
    if (!d.empty() && d.back() == '\n') d.pop_back();
    perk->mDescription = ReplaceAll(d, "\n", "\n\r");
    perk->mJob = PerkCategoryJob(perk->mCategory);
  }
}

int FindPerkIn(const std::vector<Perk*>& list, const std::string& name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->mName == name) return static_cast<int>(i);
  return -1;
}

bool PerkRequirementMet(const Perk& perk, const CUnit& crew, uint64_t insightMask, int completions) {
  // Sharing a single flag with the mask is enough; not all the required flags have to be present.
  if (perk.mRequiredTechFlags > 0 && !(static_cast<uint64_t>(static_cast<uint32_t>(perk.mRequiredTechFlags)) & insightMask))
    return false;
  if (perk.mRequiredPerk >= 0 && crew.PerkCount(perk.mRequiredPerk) <= 0) return false;
  if (perk.mRequiredLevel > 0 && crew.mLevel < perk.mRequiredLevel) return false;
  // The range test keeps the -1 of an unknown stat name from being used as an index.
  if (perk.mRequiredStat >= 0 && perk.mRequiredStat < ST_COUNT &&
      crew.mStats.Value(perk.mRequiredStat) < static_cast<float>(perk.mRequiredStatValue))
    return false;
  if (perk.mRequiredProjects >= 0 && completions < perk.mRequiredProjects) return false;
  return true;
}

void CountPerkHolders(std::vector<Perk*>& list, const std::vector<CUnit*>& crew) {
  for (Perk* perk : list) perk->mHolders = perk->mDeployedHolders = 0;
  for (const CUnit* unit : crew)
    for (int slot = kFirstPerkSlot; slot < kFirstLimbSlot; ++slot) {
      const int32_t code = unit->mSlots[slot].mContent;
      // Perk slots hold 2000 plus the list index: 2007 gives 2007 / 1000 = 2 and 2007 % 1000 = 7,
      // so list[7]. Codes of other kinds, or past the end of the list, are skipped.
      if (code / 1000 != 2 || code % 1000 >= static_cast<int>(list.size())) continue;
      Perk* perk = list[code % 1000];
      ++perk->mHolders;
      if (unit->mDeployed) ++perk->mDeployedHolders;
    }
}

void PerkCategoryFlags(const std::vector<Perk*>& list, int traitCount, const CUnit* crew, uint64_t insightMask,
                       int completions, uint8_t flags[kPerkCategoryGroups]) {
  for (int i = 0; i < kPerkCategoryGroups; ++i) flags[i] = crew ? 0 : 1;
  if (!crew) return;
  int group = 0;
  const std::string* previous = nullptr;
  // A group is a run of learnable perks with the same category, so COMBAT, COMBAT, PSI, COMBAT
  // uses three flags. A category with no learnable perk takes no flag, and traits are skipped
  // because they come first in the list.
  for (size_t i = static_cast<size_t>(traitCount); i < list.size() && group < kPerkCategoryGroups; ++i) {
    const Perk& perk = *list[i];
    if (!PerkRequirementMet(perk, *crew, insightMask, completions)) continue;
    if (previous && *previous == perk.mCategory) continue;
    previous = &perk.mCategory;
    flags[group++] = (perk.mJob == crew->mJob || perk.mCategory == "MISC") ? 1 : 0;
  }
}
