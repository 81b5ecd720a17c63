/*
 * Keeps the counter names and the one shared tally; the order of the names is the order of the
 * columns.
 */
#include "devtools/trials/DamageTally.h"

const char* const DamageTally::kNames[kCount] = {
    "SHOTS",  "HITS",   "AFTER_EVADE", "BASE_DAMAGE", "AFTER_CRIT",     "AFTER_DEFENSE", "AFTER_TWEAK", "ACTUAL_DMG",
    "OVERKILL", "SHOTS_SECONDARY", "P_DMG", "P_HEAT", "P_KINETIC", "P_ENERGY", "P_ARCANE", "P_AFTER_SHIELD",
    "E_DMG",  "E_HEAT", "E_KINETIC",   "E_ENERGY",    "E_ARCANE",       "E_AFTER_SHIELD"};

DamageTally& DamageTally::Get() {
  static DamageTally tally;
  return tally;
}

// Replaces what out held and leaves a comma after the last name too.
void DamageTally::Header(std::string& out) {
  out.clear();
  for (const char* name : kNames) {
    out += name;
    out += ',';
  }
}
