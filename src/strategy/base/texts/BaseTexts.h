#pragma once
// The marked-up texts of the base pages and their tooltips: slots, modules
// under construction, slot contents, crew members, command links.

#include <cstdint>
#include <string>

#include "gui/text/TextHelpers.h"  // MakeTextLink, for the link-making pages

// The slot's name ("Weapon", "Squad", "TRASH"); "SLOT" outside every range.
std::string SlotLabel(int id);
// The tooltip of a slot of the page the HUD shows; empty without one.
std::string SlotTooltip(int id);
// Empty unless the module is still being built.
std::string ModuleBuildText(int id);
std::string ContentText(int32_t code);
std::string ItemText(int index);
std::string CrewTooltip(int index);
// The name of the tech item in the module, "None" for an empty one.
std::string ModuleItemName(int id);

// Jobs 0..4: the icon, colour and title the crew texts show.
struct JobDisplay {
  int mIcon;
  uint32_t mColour;
  const char* mTitle;
};
const JobDisplay* JobDisplayOf(int job);  // null outside 0..4
