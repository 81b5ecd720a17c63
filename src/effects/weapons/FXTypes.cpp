/*
 * Turns an effect type's name into its number and back through one table, where a name's position
 * is its number.
 */
#include "effects/weapons/FXTypes.h"

namespace {
// The order has to follow the FX_ numbering. An entry too few would leave a null pointer at the
// end, which the comparison in FXTypeFromName can't take.
const char* const kNames[FX_COUNT] = {
    "DEFAULTNULL",         "MUZZLEFLASH",          "DONUT",
    "PISTOL",              "RIFLE",                "BITE",
    "SHOTGUN",             "MACHINEGUN",           "MINIGUN",
    "SNIPER",              "GRENADELAUNCHER",      "SMOKELAUNCHER",
    "POISONLAUNCHER",      "ROCKETLAUNCHER",       "HOMINGROCKET",
    "CANNON",              "MORTAR",               "TORPEDO",
    "ZERORAY",             "VORTEX",               "PLASMA",
    "LASER",               "RAILGUN",              "STORMSTAFF",
    "SONIC",               "BOMB",                 "MINE",
    "EXPLODE_CITY",        "SPELL_VOLGAR_BUFF",    "SPELL_VOLGAR_ATTACK",
    "SPELL_DOMINION_TIME", "SPELL_DOMINION_ATTACK", "SPELL_DOMINION_HEAL",
    "SPELL_ORDER_FIRE_BREATH", "SPELL_ORDER_FIREBALL", "SPELL_ORDER_ICE",
    "ENERGY_SHIELD_PERSONAL", "ENERGY_SHIELD_BUILDING", "LIGHTNING_NATURAL"};
}  // namespace

// Exact, case-sensitive match: "PISTOL" gives 3, an unknown name -1, which FXTypeName answers with
// an empty string.
int FXTypeFromName(const std::string& name) {
  for (int i = 0; i < FX_COUNT; ++i)
    if (name == kNames[i]) return i;
  return -1;
}

const char* FXTypeName(int type) { return type >= 0 && type < FX_COUNT ? kNames[type] : ""; }
