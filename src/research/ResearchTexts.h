#pragma once
// Research texts: each item's description, note and rule bonuses from
// "Words/ResText.txt", the module level texts, and the registration of every
// item's bonuses with the rule engine.

#include <string>
#include <vector>

class TechItem;

void LoadResearchTexts();
// Reads the file's text (the loader's line rules apply) into the items; the
// number of "Name:" lines. A file without one is reported as unreadable.
int ReadResearchText(const char* text);
void SplitNoteBonuses(const std::string& text, std::string& note, std::string& bonus);
int CrewCapacityBonus(const std::string& line);
std::string RewriteBonusAmount(const std::string& line, int amount, bool dropPlus);
void ModuleLevelTexts(TechItem& item);
void RegisterItemBonuses(TechItem& item);
void RegisterAllItemBonuses();

std::string TrimText(const std::string& text);
std::vector<std::string> SplitLines(const std::string& text);  // empty lines dropped
