/*
 * Fills the tech items with notes, descriptions and bonus lines from a text file and passes the
 * bonuses to the rule engine. Loading gathers the raw texts first, then moves the bonus lines out
 * of each note into the first bonus text. Registration comes afterwards and, for modules, first
 * spreads that text over one or three levels. The spreading reads the first bonus text and
 * overwrites it with level 1, so it needs freshly loaded texts: a second run would start from the
 * reduced amounts.
 */
#include "research/ResearchTexts.h"

#include <cstdio>
#include <map>

#include "core/files/FileServices.h"
#include "core/files/LineReader.h"
#include "core/files/UnreadableFiles.h"
#include "research/TechItem.h"
#include "strategy/rules/Rule.h"
#include "strategy/rules/RuleBonus.h"

namespace {
const char* const kResTextPath = "Words/ResText.txt";

// Staff capacity by level (entries 0, 2, 4 for levels 1, 2, 3) and the scale of
// the other bonus lines, chosen by the module's staff sum.
const int32_t kStaff2[5] = {1, 1, 2, 2, 2};
const int32_t kStaff4[5] = {2, 2, 3, 3, 4};
const int32_t kStaff5[5] = {3, 3, 4, 5, 5};
const int32_t kStaff6[5] = {2, 3, 4, 5, 6};
const int32_t kStaff10[5] = {6, 7, 8, 9, 10};
const int32_t kStaff22[5] = {10, 13, 16, 19, 22};
// Divided by 5, entries 0, 2 and 4 give one, three and five fifths of the written amount.
const int32_t kOtherFifths[5] = {1, 2, 3, 4, 5};
// Divided by 2, level 1 gets nothing, level 2 half and level 3 the full amount.
const int32_t kOtherHalves[5] = {0, 1, 1, 2, 2};

struct LevelTables {
  const int32_t* mStaff = nullptr;
  const int32_t* mOther = nullptr;
  int mDivisor = 1;
  int mLevels = 1;
};

// A staff sum equals the last entry of its table, so the written text describes the top level. The
// sums 2, 4, 5, 6 and 10 find their tables only beside a non-staff line; 22 does so with or
// without one.
LevelTables ChooseTables(int staffSum, bool hasOtherLine) {
  LevelTables t;
  if (hasOtherLine) {
    switch (staffSum) {
      case 2: return {kStaff2, kOtherFifths, 5, 3};
      case 4: return {kStaff4, kOtherHalves, 2, 3};
      case 5: return {kStaff5, kOtherFifths, 5, 3};
      case 6: return {kStaff6, kOtherFifths, 5, 3};
      case 10: return {kStaff10, kOtherFifths, 5, 3};
      default: break;
    }
  }
  if (staffSum == 22) return {kStaff22, nullptr, 1, 3};
  if (staffSum != 0) {
    // No table fits this staff sum: three levels that each keep the lines as written.
    std::fprintf(stderr, "ResText: a module's staff sum of %d has no level table\n", staffSum);
    t.mLevels = 3;
    return t;
  }
  // Without staff there is a single level, which takes the last entry, 5 / 5, and so keeps the
  // amount.
  if (hasOtherLine) return {nullptr, kOtherFifths, 5, 1};
  return t;
}

void AppendLine(std::string& text, const std::string& line) {
  if (!text.empty()) text += '\n';
  text += line;
}

void RegisterLines(const std::string& text, int kind, int source) {
  for (const std::string& line : SplitLines(text)) AddBonusesFromText(kind, source, line);
}
}  // namespace

std::string TrimText(const std::string& text) {
  const char* blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Plain lines are appended to whatever current points at: the note or description of the last
// named item, or a shared block opened by a star line. A name line clears it, so text before the
// next note or description tag is ignored.
int ReadResearchText(const char* text) {
  int names = 0;
  // The map keeps its values in place as it grows, so current may point into it while further
  // blocks are added.
  std::map<std::string, std::string> blocks;
  TechItem* item = nullptr;
  std::string* current = nullptr;
  const bool skip = SkipBlankLines;
  SkipBlankLines = false;
  ReadBufferLines(
      text,
      [&](const std::string& line) {
        if (!line.empty() && line[0] == '*') {
          const std::string key = TrimText(line.substr(1));
          auto found = blocks.find(key);
          // The first star line with a key opens the block, and the lines after it define it;
          // later ones paste the block's text into the current target. A block is not pasted into
          // itself.
          if (found == blocks.end()) {
            current = &blocks[key];
          } else if (current && current != &found->second) {
            *current += '\n';
            *current += TrimText(found->second);
          }
          return;
        }
        if (line.size() > 4 && line[4] == ':') {
          const std::string key = line.substr(0, 4);
          const std::string value = TrimText(line.substr(5));
          if (key == "Name") {
            ++names;
            item = TechAt(FindTechIndex(value));
            current = nullptr;
          } else if (key == "Note" && item) {
            item->mNote = value;
            current = &item->mNote;
          } else if (key == "Desc" && item) {
            item->mDesc = value;
            current = &item->mDesc;
          }
          return;
        }
        if (current) {
          *current += '\n';
          *current += TrimText(line);
        }
      },
      nullptr);
  SkipBlankLines = skip;
  for (TechItem* each : GetTechList()) {
    each->mNote = TrimText(each->mNote);
    std::string& desc = each->mDesc;
    desc = TrimText(desc);
    // Three breaks become two; the search goes on after them, so four become three.
    for (size_t at = desc.find("\n\n\n"); at != std::string::npos; at = desc.find("\n\n\n", at + 2))
      desc.erase(at, 1);
    // The copy is needed because the split clears both outputs before reading its input, and the
    // note is one of them.
    const std::string note = each->mNote;
    SplitNoteBonuses(note, each->mNote, each->mBonusTexts[0]);
  }
  return names;
}

void LoadResearchTexts() {
  std::unique_ptr<char[]> text = ReadFileWhole(kResTextPath);
  if (!text) {
    std::fprintf(stderr, "%s is missing: the items have no notes, descriptions or bonuses\n", kResTextPath);
    return;
  }
  if (ReadResearchText(text.get()) == 0) ReportUnreadableFile(kResTextPath, "no \"Name:\" line");
}

void SplitNoteBonuses(const std::string& text, std::string& note, std::string& bonus) {
  note.clear();
  bonus.clear();
  for (const std::string& line : SplitLines(text)) {
    const char c = line[0];
    AppendLine((c == '+' || c == '-' || (c >= '0' && c <= '9')) ? bonus : note, line);
  }
}

int CrewCapacityBonus(const std::string& line) {
  bool staff = false;
  for (const char* name : {"Engineers", "Medical Staff", "Researchers", "Crew Capacity"})
    staff = staff || line.find(name) != std::string::npos;
  if (!staff) return 0;
  const BonusText bonus = ParseBonusText(line);
  return bonus.mOk ? bonus.mAmount : 0;
}

// Only the first word is replaced, and its plus and percent signs are looked up there: "+10% Food"
// with 6 becomes "+6% Food", or "6% Food" when the plus is dropped.
std::string RewriteBonusAmount(const std::string& line, int amount, bool dropPlus) {
  const size_t blank = line.find(' ');
  const std::string number = line.substr(0, blank);
  std::string out;
  if (number.find('+') != std::string::npos && !dropPlus) out += '+';
  out += std::to_string(amount);
  if (number.find('%') != std::string::npos) out += '%';
  if (blank != std::string::npos) out += line.substr(blank);
  return out;
}

// Example with a staff line of 5 and another line of 10: the levels get 3, 4, 5 for the staff and
// 2, 6, 10 for the other; the increases are 3, 1, 1 and 2, 4, 4.
void ModuleLevelTexts(TechItem& item) {
  if (item.mType != TT_MODULE) return;
  const std::vector<std::string> lines = SplitLines(item.mBonusTexts[0]);
  for (int k = 0; k < 3; ++k) item.mBonusTexts[k].clear(), item.mIncreaseTexts[k].clear();
  int staffSum = 0;
  std::string otherLine;
  for (const std::string& line : lines) {
    const int staff = CrewCapacityBonus(line);
    staffSum += staff;
    if (staff == 0) otherLine = line;
  }
  const LevelTables tables = ChooseTables(staffSum, !otherLine.empty());
  item.mLevelTable = tables.mStaff;
  item.mLevelMode = tables.mLevels;
  for (const std::string& line : lines) {
    const bool staffLine = CrewCapacityBonus(line) != 0;
    const int amount = ParseBonusText(line).mAmount;
    const bool dropPlus = staffLine || line.find("Food") != std::string::npos;
    int previous = 0;
    for (int k = 1; k <= tables.mLevels; ++k) {
      const int entry = tables.mLevels == 1 ? 4 : 2 * (k - 1);
      int value = amount;  // kept as written where no table applies
      // Integer division cuts: 3 in fifths gives 0, 1 and 3, and the line is left out of the level
      // where it comes to 0.
      if (staffLine && tables.mStaff) value = tables.mStaff[entry];
      else if (!staffLine && tables.mOther) value = amount * tables.mOther[entry] / tables.mDivisor;
      if (value > 0) AppendLine(item.mBonusTexts[k - 1], RewriteBonusAmount(line, value, dropPlus));
      if (value > previous) {
        std::string increase = RewriteBonusAmount(line, value - previous, false);
        if (increase[0] != '+') increase.insert(0, 1, '+');
        AppendLine(item.mIncreaseTexts[k - 1], increase);
      }
      previous = value;
    }
  }
}

void RegisterItemBonuses(TechItem& item) {
  if (item.mType == TT_MODULE) {
    ModuleLevelTexts(item);
    // A module term's source packs the item index above 16 bits of level.
    if (item.mIndex >= 32767) {
      std::fprintf(stderr, "ResText: module \"%s\" lies past row 32766; its bonuses are not registered\n",
                   item.mName.c_str());
      return;
    }
    // Level 2 of item 3 has the source 2 + 196608 = 196610.
    for (int k = 1; k <= item.mLevelMode; ++k) RegisterLines(item.mBonusTexts[k - 1], RTK_MODULE, k + 65536 * item.mIndex);
  } else if (item.mType == TT_TACTIC) {
    RegisterLines(item.mBonusTexts[0], RTK_TACTIC, item.mIndex);
  } else {
    RegisterLines(item.mBonusTexts[0], RTK_TECH, item.mIndex);
  }
}

void RegisterAllItemBonuses() {
  for (TechItem* item : GetTechList()) RegisterItemBonuses(*item);
}
