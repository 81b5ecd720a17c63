#pragma once
// The small status indicators of a crew member (condition, auto-equip role,
// load, weapon, armour, whereabouts) as an icon, its colours and a tooltip
// text; the crippling text of a wounded member; and the impact of an
// augmentation or a Sign on the selected member.

#include <cstdint>
#include <string>

class CUnit;
class TechItem;

enum CrewIconKind : int { CI_CONDITION, CI_ROLE, CI_LOAD, CI_WEAPON, CI_ARMOUR, CI_WHEREABOUTS };

// Fills the icon (-1 none) with its colour and the second icon with its
// colour; the text only when a pointer is given.
void CrewStatusIcon(const CUnit& unit, int kind, int32_t& icon, uint32_t& colour, int32_t& icon2, uint32_t& colour2,
                    std::string* text);
std::string CrippledText(const CUnit& unit);
// The stats the item would change on the selected crew member: against the
// member without it when it is installed, else with it in its slot. Empty
// for an item that is no body part or Sign, or with no member selected.
std::string AugmentImpactText(const TechItem& item);
