/*
 * Holds the list of item names the game relies on and checks them against the loaded tech list. A
 * lookup goes through FindNeededTech, which asks FindTechIndex and hands a name with a negative
 * result to Report. The reports are file-wide state, so a name missed by several callers prints
 * one message until ClearMissingTechReports empties it. A load therefore clears first, does its
 * own lookups and then runs ReportMissingTechNames over the whole list.
 */
#include "research/TechNames.h"

#include <cstdio>
#include <set>

#include "research/TechItem.h"

namespace {
// The set tells whether a name was already reported; the vector keeps the order of reports, which
// the sorted set loses. Both must be filled and cleared together.
std::set<std::string> gReported;
std::vector<std::string> gReportOrder;

void Report(const std::string& name) {
  if (!gReported.insert(name).second) return;
  gReportOrder.push_back(name);
  std::fprintf(stderr, "SortedTech: no item named \"%s\", which the game looks up by name\n", name.c_str());
}
}  // namespace

// Built on the first call and kept, so the returned reference stays valid.
const std::vector<std::string>& NeededTechNames() {
  static const std::vector<std::string> names = {
      // resources
      "Scrap", "Machinery", "Chems", "Tools", "Electronics", "BioTech", "Polymers", "Robotics", "Synthetics",
      "Cybernetics",
      // branch roots and category subtrees
      "Science", "Engineering", "Bio", "Chems", "Arcane", "Robo Forge", "Cyber Lab", "Synthetics", "Nanotech",
      // items with a fixed category or slot class
      "Tactical Radio", "Cryogenics", "Power", "Quarters", "Far Scan", "Cedar", "Morgue", "Clinic", "Hospital",
      "Academy", "Temple",
      // base modules and their substitutes
      "Laboratory", "Bio Lab", "Chem Lab", "War Room", "Engineering Bay", "Factory", "Armory", "Hydroponics",
      "Biodome", "Dock", "Construction Platform", "Hangar", "Hatchery",
      // lander hulls and upgrades, base devices
      "Condor", "Hawk", "Raven", "Turbo Jet", "Refuel Cells", "Storm Shield", "Gravitron", "Mega-Bomb", "EMP",
      // items the rule conditions name
      "Laser", "Antimissile defenses", "Machinegun", "Minigun", "Ammo Pack", "Mortar", "Shotgun", "Pistol",
      "Gas Grenade", "Plague", "Sniper Rifle", "Fireball", "Plasma", "Rocket Launcher", "Grenade Launcher", "Cyclone",
      "Stun Grenade", "Lightning Storm", "Smoke Grenade", "Poison Dart", "Sonic", "Vortex Gun", "Illusions",
      "Timeshift", "Terror", "Medkit", "Railgun", "Wave",
      // armour tiers, shields and the rest looked up by name
      "Flak Jacket", "Microplate", "Polycarbon Exo", "Chitin Plate", "Light Scales", "Dense Scales", "Armored Vest",
      "Combat Armor", "Titan", "Spectrum Shield", "Morgue Reanimator", "Volgar Signs", "Rifle", "Flight Suit",
      "Flight Harness", "Vision X Goggles", "Fire", "Bite"};
  return names;
}

int FindNeededTech(const std::string& name) {
  const int index = FindTechIndex(name);
  // The negative index still goes back to the caller, who must test it before using it as a list
  // position.
  if (index < 0) Report(name);
  return index;
}

int ReportMissingTechNames() {
  int missing = 0;
  for (const std::string& name : NeededTechNames())
    if (FindNeededTech(name) < 0) ++missing;
  return missing;
}

void ClearMissingTechReports() {
  gReported.clear();
  gReportOrder.clear();
}

const std::vector<std::string>& MissingTechReports() { return gReportOrder; }
