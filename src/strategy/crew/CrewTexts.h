#pragma once
// Crew data as marked-up text: the crew member's description, the tooltip of
// a skill, a perk's requirement lines, a Sign item's bonus lines, and the
// small markup pieces they share. Every text reads the values at the call.

#include <string>

#include "gui/text/MarkupStyles.h"

class CUnit;
class TechItem;
struct Perk;

std::string MarkupValue(const std::string& text);       // palette 5
// The bar-chart tag of two fractions, each as a whole percentage.
std::string MarkupBar(float a, float b);
// One stat with its value and bar; value and second are clamped to
// 0..maximum. With a tooltip id above 0 each piece is a tooltip region.
std::string StatLineText(const std::string& label, float value, float second, float maximum,
                         const std::string* overrideText, int tipId, int tipArgument);
// Without one trailing carriage return, then one trailing line feed.
std::string TrimLineEnd(std::string text);
std::string PerkRequirementText(const Perk& perk);
std::string SignBonusText(const TechItem& item);
// Recalculates the member's stats first.
std::string CrewDescription(CUnit& unit);
// For the selected crew member; empty with none selected.
std::string SkillTooltip(int skill);
// "June 10, 1992": the birthday of someone this many years (of 365 days) old
// on 31 May 2032.
std::string BirthDateText(float age);
