#pragma once
// What a slot of the strategy pages marks on its socket beside its content:
// a crippled body part of the selected crew member, the weapon a crew member
// in a squad slot carries, a base module's level or its building, and what
// the selected member's perk and ability slots need. The shell hands these
// to the framework's slots at start-up.

// Whether body-part slot 15..19 is crippled on the selected crew member; untreated
// is set when that member's own slot holds nothing (no augmentation on its
// way). False for other slots and without a selected member.
bool SlotWound(int slot, bool& untreated);

// The icon of the weapon crew member n shows: the first item among its two
// weapon slots' contents, then their former contents; -1 for none.
int CrewWeaponIcon(int crew);

// The mark of module slot 21..58 whose module holds an item: 1 with the
// level for a built module of ids below 51 whose item is worth 2 or more
// and has several levels; 2 for a module not built yet; 0 for none.
int ModuleSlotMark(int slot, int& level);

// The selected crew member's level, unlocked ability slots and psi skill
// (truncated); false without a selected member.
bool SelectedMemberSkills(int& level, int& abilitySlots, int& psi);
