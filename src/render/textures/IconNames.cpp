// The names of the icon sheet's cells, by cell number (32 x 32 cells; an
// empty name marks a cell without icon). Data tables name icons by these.

#include "render/textures/IconNames.h"

#include <array>
#include <cstring>

namespace {

// Pairs a cell number with the name that data tables use for it. GetIconName reads the pairs
// through an array indexed by cell, while FindIconCell walks them directly.
struct NamedCell {
  // Row times 32 plus column, counted from the sheet's top-left corner: cell 79 is row 2, column
  // 15, since 2 x 32 + 15 = 79. It must stay within 0 to 1023, because it later indexes a
  // 1024-entry array without a bounds check.
  int cell;
  // A string literal, so it lives as long as the program and GetIconName can hand out the pointer
  // itself; callers must not free it. It must not be null, because FindIconCell passes it to
  // strcmp.
  const char* name;
};

// The cells are not in strictly rising order: 137 follows 128, and 129 comes only after 144, so a
// search by number can't bisect this list. Numbers left out, such as 18 to 31, become cells
// without icon. Many names differ only in their endings (HEART is 70, HEART2 is 41, HEART_1 is 80,
// HEARTS is 624). Entries 354 and 355 are the same cells as kTimerBackHalfCell and
// kTimerFrontHalfCell in DecodeRules.h, so moving them means changing both places. Names such as
// _r1 are ordinary entries to the lookups: FindIconCell gives 129 for it.
constexpr NamedCell kNamedCells[] = {
    {0, "0"}, {1, "GLOW"}, {2, "SKULL"}, {3, "PAUSE"}, {4, "SLOW"}, {5, "FAST"}, {6, "SUPER"},
    {7, "PATROL"}, {8, "CARAVAN"}, {9, "TRIANGLE"}, {10, "CROSS"}, {11, "LBUT"}, {12, "RBUT"},
    {13, "BALL"}, {14, "TWIST"}, {15, "SCROLL_DOWN_ARROW"}, {16, "SCROLL_UP_ARROW"}, {17, "REPLAY"},
    {32, "TOWN"}, {33, "CITY"}, {34, "CAVE"}, {35, "PRODUCTION"}, {36, "FORTRESS"}, {37, "RUIN"},
    {38, "BUNKER"}, {39, "MENU_MESSAGE"}, {40, "STAR"}, {41, "HEART2"}, {42, "SHIELD2"},
    {43, "LED_OFF"}, {44, "LED_ON"}, {45, "DAMAGE"}, {46, "BLUEPRINT"}, {47, "FIST"},
    {48, "BLUEPRINT_HI"}, {49, "BLUEPRINT_ROLL"}, {64, "EYE"}, {65, "SHIELD"}, {66, "HAMMER"},
    {67, "WATER"}, {68, "APPLE"}, {69, "BOX"}, {70, "HEART"}, {71, "STORES"}, {72, "TRADE"},
    {73, "BALLOON"}, {74, "PRAY"}, {75, "MEDICAL"}, {76, "GEM"}, {77, "CHAIN"}, {78, "HEART_LIL"},
    {79, "1"}, {80, "HEART_1"}, {81, "HEART_2"}, {82, "HEART_3"}, {96, "SCAV_CAVEIN"},
    {97, "SCAV_LOCK"}, {98, "SCAV_VAULT"}, {99, "SCAV_CODE"}, {100, "SCAV_CYBER"},
    {101, "MENU_CRYO"}, {102, "MENU_CREW"}, {103, "MENU_ENG"}, {104, "MENU_RES"}, {105, "MENU_MAP"},
    {106, "MENU_MENU"}, {107, "EXIT"}, {108, "EXIT_WIDE"}, {109, "EXIT_CORNER"},
    {128, "RES_BUBBLE"}, {137, "RES_NODE"}, {140, "RES_NODE_LIT"}, {143, "RES_LINK"}, {144, "RES_GLOW"},
    // The cells the research sprites cover.
    {129, "_r1"}, {138, "_r2"}, {139, "_r3"}, {141, "_r4"}, {142, "_r5"}, {145, "_r6"}, {146, "_r7"},
    {160, "_r8"}, {161, "_r9"}, {169, "_r10"}, {170, "_r11"}, {171, "_r12"}, {172, "_r13"},
    {173, "_r14"}, {174, "_r15"}, {176, "_r16"}, {177, "_r17"}, {178, "_r18"}, {201, "_r19"},
    {202, "_r20"}, {203, "_r21"}, {204, "_r22"}, {205, "_r23"}, {206, "_r24"}, {208, "_r25"},
    {209, "_r26"}, {210, "_r27"},
    {162, "BUNKER_SHROOM"}, {163, "BUNKER_BUNKER"}, {164, "BUNKER_BLADE"}, {192, "SLOT"},
    {193, "SLOT_BACK_SELECT"}, {194, "SLOT_BACK"}, {195, "SLOT_R"}, {196, "SLOT_R_BACK_SELECT"},
    {197, "SLOT_R_BACK"}, {198, "SLOT_O"}, {199, "SLOT_O_BACK_SELECT"}, {200, "SLOT_O_BACK"},
    {224, "CORNER"}, {225, "ITEM_RIFLE"}, {226, "BALL_CROSS"}, {227, "BALL_TICK"},
    {228, "CATALYST_DOCK"}, {229, "CATALYST"}, {230, "CATALYST_HALF"}, {231, "FAC_ANCIENTS"},
    {232, "FAC_TERRAN"}, {233, "FAC_CREATURE"}, {234, "FAC_VOLGAR"}, {235, "FAC_MECHANIST"},
    {236, "FAC_DOMINION"}, {237, "FAC_ORDER"}, {238, "FAC_ARCANE"}, {239, "FAC_UNKNOWN"},
    {240, "FAC_GLOBE"}, {241, "FAC_V_SPLINTER"}, {242, "FAC_M_SPLINTER"}, {256, "STATBAR"},
    {257, "CAM_CAM"}, {258, "CAM_MANUAL"}, {259, "CAM_CINEMATIC"}, {260, "CATALYST_SMOKE"},
    {261, "ARTEFACT0"}, {262, "ARTEFACT1"}, {288, "SPIRE"}, {289, "REFUEL"}, {290, "MILITARY"},
    {291, "LAB"}, {292, "CLOUDCITY"}, {293, "FACTORY"}, {294, "TEMPLE"}, {320, "PRIORITY_PAUSED"},
    {321, "PRIORITY_LOW"}, {322, "PRIORITY_NORMAL"}, {323, "PRIORITY_HIGH"},
    {324, "PRIORITY_URGENT"}, {325, "SPHERE"}, {326, "MEDIC_PLUS"}, {352, "TIMER_BACK"},
    {353, "TIMER_FRONT"}, {354, "TIMER_BACK_HALF"}, {355, "TIMER_FRONT_HALF"}, {356, "NO_ENTRY"},
    {357, "TARGET_OUTER"}, {358, "TARGET_INNER"}, {359, "ALERT"}, {360, "QUERY"}, {361, "TARGET"},
    {362, "RING_HALF"}, {363, "RING"}, {364, "TARGET_ALARM"}, {365, "DROPLET"}, {366, "DRIP"},
    {367, "UPGRADE"}, {368, "UPGRADE_OVER"}, {369, "THICK_RING_HALF"}, {370, "THICK_RING"},
    {384, "DOT_0"}, {385, "DOT_1"}, {386, "DOT_2"}, {387, "DOT_3"}, {388, "DOT_4"}, {389, "DOT_5"},
    {390, "DOT_6"}, {391, "DOT_7"}, {392, "DOT_8"}, {393, "DOT_9"}, {394, "DOT_ELLIPSIS"},
    {395, "DOT_9_PLUS"}, {396, "BONUS_SOLO"}, {397, "BONUS_TEAM"}, {398, "BONUS_MAX"},
    {399, "WARN_FOOD"}, {400, "WARN_HOUSE"}, {401, "WARN_REPAIR"}, {402, "UNUSED101"},
    {428, "HELP_CIRCLE"}, {429, "_h1"}, {430, "HELP_CURSOR"}, {431, "_h2"},
    {432, "HELP_CURSOR_SML"}, {433, "HELP_NOTES"}, {434, "HELP_DRAG_POINTER"}, {448, "RAVEN_TOP"},
    {449, "HAWK_TOP"}, {450, "CONDOR_TOP"}, {451, "RAVEN"}, {452, "HAWK"}, {453, "CONDOR"},
    {454, "RAVEN_SIDE"}, {455, "RAVEN_SIDE2"}, {456, "HAWK_SIDE"}, {457, "HAWK_SIDE2"},
    {458, "CONDOR_SIDE"}, {459, "CONDOR_SIDE2"}, {460, "_h3"}, {461, "_h4"}, {462, "_h5"},
    {463, "_h6"}, {464, "_h7"}, {465, "HELP_TIP"}, {466, "HELP_TIP_DOUBLE"}, {490, "HELP_TASK"},
    {491, "_h8"}, {492, "_h9"}, {493, "HELP_TASK_EXIT"}, {494, "_h10"}, {495, "HELP_KEY_BLANK"},
    {496, "HELP_TICK"}, {497, "HELP_ARROW"}, {498, "HELP_ZOOM"}, {512, "DMG_HEAT"},
    {513, "DMG_KINETIC"}, {514, "DMG_ENERGY"}, {515, "SHIELD_BLANK"}, {516, "DMG_EXPLOSIVE"},
    {517, "EQUIP"}, {518, "STR"}, {519, "DEX"}, {520, "INT"}, {521, "CORE_MODULE"},
    {522, "RING_MODULE"}, {523, "HELP_CONNECTOR"}, {524, "HELP_LBUT"}, {525, "HELP_RBUT"},
    {526, "HELP_WHEEL"}, {527, "HELP_I_KEY"}, {544, "C_CARE"}, {545, "C_EQUAL"}, {546, "C_AGRO"},
    {547, "C_ASSAULT"}, {548, "C_FOCUS"}, {549, "C_LO_HEALTH"}, {550, "C_HI_HEALTH"},
    {551, "C_WEAK"}, {552, "C_STRONG"}, {553, "C_CLOSE"}, {554, "C_YINYANG"}, {555, "C_BALANCE"},
    {556, "LOCATE"}, {557, "TARGET_OPEN"}, {558, "TARGET_LOCK"}, {559, "LOCATE_FLY"},
    {560, "HELP_HIGHLIGHT"}, {561, "HELP_HIGHLIGHT_EDGE"}, {576, "CRITTER"}, {577, "FLOATER"},
    {578, "ELEPHANT"}, {579, "EAGLE"}, {580, "DRAGON"}, {581, "GOBLIN"}, {582, "BARBARIAN"},
    {583, "STORMRIDER"}, {584, "WARLOCK"}, {585, "SHAMAN"}, {586, "TROLL"}, {587, "CYBORG"},
    {588, "GOLDELF"}, {589, "TEMPLAR"}, {590, "COMBATDRONE"}, {591, "HEAVYMECH"}, {608, "GOLEM"},
    {609, "BLACKKNIGHT"}, {610, "HARPIE"}, {611, "REANIMATED"}, {612, "DARKANGEL"},
    {613, "NECROMANCER"}, {614, "PRIEST"}, {615, "ACOLYTE"}, {616, "SERAPH"}, {617, "ORACLE"},
    {618, "ARCHANGEL"}, {619, "BOSS"}, {620, "ARCANESOLDIER"}, {621, "TURRETAERIAL"},
    {622, "TURRET"}, {623, "SPADES"}, {624, "HEARTS"}, {625, "CLUBS"}, {626, "DIAMONDS"},
    {640, "RL_ASSAULT"}, {641, "RL_SCOUT"}, {642, "RL_SNIPER"}, {643, "RL_SKIRMISHER"},
    {644, "RL_HEAVY"}, {645, "RL_TANK"}, {646, "RL_RANGED"}, {647, "RL_SUPPORT"},
    {648, "RL_SHAMAN"}, {649, "RL_PRIEST"}, {650, "LOCKPICK"}, {651, "HACKING"}, {652, "SORT"},
    {653, "AZ"}, {654, "XP"}, {655, "RANGE_SHORT"}, {656, "RANGE_LONG"}, {657, "INDIRECT"},
    {672, "S_LEG"}, {673, "S_ARM"}, {674, "S_TORSO"}, {675, "S_BRAIN1"}, {676, "S_BRAIN2"},
    {677, "S_EYE"}, {678, "R_LEG"}, {679, "R_ARM"}, {680, "R_TORSO"}, {681, "R_BRAIN1"},
    {682, "R_BRAIN2"}, {683, "R_EYE"}, {684, "COMBAT_HUD"}, {685, "COMBAT_ICO"},
    {686, "FLIGHTHARNESS"}, {687, "FLIGHTSUIT"}, {688, "MOTHBALL"}, {689, "MBUT"}, {704, "FLAK"},
    {705, "CARAPACE"}, {706, "MICROPLATE"}, {707, "MONO"}, {708, "FLEXIBLE"}, {709, "CAMO"},
    {710, "IMPACT"}, {711, "EXO"}, {712, "POLYCARBON"}, {713, "VORTEX"}, {714, "POISONGAS"},
    {715, "DART"}, {716, "POLYMER"}, {717, "ARCFIRE_AOE"}, {718, "ARCLIGHTNING_AOE"},
    {719, "ARCSTORM_AOE"}, {720, "POISON_AOE"}, {736, "PSYBUF0"}, {737, "PSYBUF1"},
    {738, "PSYBUF2"}, {739, "PSYILL0"}, {740, "PSYILL1"}, {741, "PSYILL2"}, {742, "PSYDEB0"},
    {743, "PSYDEB1"}, {744, "PSYDEB2"}, {745, "SIGN0"}, {746, "SIGN1"}, {747, "SIGN2"},
    {748, "SIGN3"}, {749, "SIGN4"}, {750, "SIGN_BLANK"}, {751, "TUNNEL"}, {752, "CREATURE_ARMOR1"},
    {753, "CREATURE_ARMOR2"}, {754, "CREATURE_ARMOR3"}, {768, "DOMTECH"}, {769, "ARCFIRE"},
    {770, "ARCLIGHTNING"}, {771, "ARCSTORM"}, {772, "POISON"}, {773, "STUN"}, {774, "VOLBUFF"},
    {775, "VOLDEBUFF"}, {776, "AI"}, {777, "ANTHRO"}, {778, "ARCANE"}, {779, "ARMORSTANDARD"},
    {780, "ARMORHITECH"}, {781, "ARMORPOWER"}, {782, "TORPEDO"}, {783, "LASER"}, {784, "CLOVER"},
    {785, "ENTER"}, {786, "RING_MOVE"}, {800, "BIO"}, {801, "GENETICS"}, {802, "COMBAT"},
    {803, "CREATURE"}, {804, "CRYO"}, {805, "DRONE"}, {806, "ELECTRONICS"}, {807, "ENG"},
    {808, "SYNTH"}, {809, "ARTEYE"}, {810, "CYBERCREATURE"}, {811, "MATERIALS"}, {812, "SURGERY"},
    {813, "REANIMATOR"}, {814, "COMPUTER"}, {815, "MORGUE"}, {816, "HOURGLASS0"},
    {817, "HOURGLASS1"}, {818, "HOURGLASS2"}, {832, "STASIS"}, {833, "XRAY"}, {834, "CHEMS"},
    {835, "SENSOR"}, {836, "ROBO"}, {837, "PHYSICS"}, {838, "LIBRARY"}, {839, "TRAINING"},
    {840, "HANGAR"}, {841, "HATCHERY"}, {842, "FORGE"}, {843, "FOUNDRY"}, {844, "HYDRO"},
    {845, "ADVHYDRO"}, {846, "CLINIC"}, {847, "ARMORY"}, {848, "RING_OCT"},
    {849, "FORMATION_WEDGE"}, {850, "FORMATION_VEE"}, {851, "FORMATION_TBAR"},
    {852, "FORMATION_CIRCLE"}, {853, "FORMATION_LINE"}, {854, "FORMATION_LINE2"},
    {855, "FORMATION_DENSE"}, {856, "FORMATION_COLUMN"}, {857, "FORMATION_COLUMN2"},
    {858, "FORMATION_TRIANGLE"}, {859, "FORMATION_RAGGED"}, {860, "MOVE_AI"}, {861, "MOVE_ATTACK"},
    {862, "MOVE_GUARD"}, {863, "LOCATE_GUARD"}, {864, "DOCK"}, {865, "CONS"}, {866, "MODENG"},
    {867, "HOUSE"}, {868, "HOSPITAL"}, {869, "WARROOM"}, {870, "CYBER"}, {871, "FUEL"},
    {872, "MACHINERY"}, {873, "BIOTECH"}, {874, "SHIP"}, {875, "SCAVENGE"}, {876, "COMPOUNDS"},
    {877, "NANOMEDIC"}, {878, "CLOAK"}, {879, "STORAGE"}, {880, "SCAV_CLAW"}, {881, "TRASH"},
    {896, "SHIELDHEAT"}, {897, "SHIELDIMPACT"}, {898, "SHIELDENERGY"}, {899, "SHIELDSPECTRUM"},
    {900, "SPIRECONTROL"}, {901, "FUELCELL"}, {902, "JET"}, {903, "PROPULSION"}, {904, "SONIC"},
    {905, "WAVE"}, {906, "ARCICE"}, {907, "MISSILE"}, {908, "RAILGUN"}, {909, "PLASMA"},
    {910, "ROCKET"}, {911, "MINIGUN"}, {912, "COMBAT_HEAL"}, {913, "COMBAT_DAMAGE"},
    {928, "MORTAR"}, {929, "GRENADE"}, {930, "SNIPER"}, {931, "SHOTGUN"}, {932, "CANNON"},
    {933, "MACHINEGUN"}, {934, "PISTOL"}, {935, "STORMSTAFF"}, {936, "XENOPHYSICS"}, {937, "GAS"},
    {938, "LASERRIFLE"}, {939, "TRANSPORTER"}, {940, "RADAR"}, {941, "NUKE"}, {942, "MEDSHOT"},
    {943, "SPRINTBOOTS"}, {944, "HOLO"}, {945, "TWIN"}, {960, "MANTRA"}, {961, "PSI"},
    {962, "SHARD"}, {963, "MEDKIT"}, {964, "EXPLOSIVES"}, {965, "MINE"}, {966, "MEGABOMB"},
    {967, "BOMB"}, {968, "EMP"}, {969, "DRILL"}, {970, "CRAB"}, {971, "BINOCULARS"},
    {972, "GOGGLES"}, {973, "AMMO"}, {974, "MODULE"}, {975, "MODEQUIP"}, {976, "POP_RING"},
    {977, "RESTREE"}, {992, "POWER"}, {993, "LOCK"}, {994, "TIME"}, {995, "DEAD"}, {996, "RANK1"},
    {997, "RANK2"}, {998, "RANK3"}, {999, "RANK4"}, {1000, "RANK5"}, {1001, "LOCK_2"},
    {1002, "WEIGHT0"}, {1003, "WEIGHT1"}, {1004, "WEIGHT2"}, {1005, "PATIENT"}, {1006, "DOCTOR"},
    {1007, "SEARCH"}, {1008, "INSIGHT"}, {1009, "CLOCK_BRIGHT"}, {1010, "INSIGHT_GLOW"},
};

}  // namespace

// Array size over entry size gives the number of pairs. Adding or deleting an entry stops the
// build until kNamedIconCount in IconNames.h is changed to match; moving a name to another cell
// leaves the count alone and passes.
static_assert(sizeof(kNamedCells) / sizeof(kNamedCells[0]) == kNamedIconCount);

// Spreads the sparse pair list into a full array once, then answers by index, so the cost of a
// call doesn't grow with the number of names. The result is never null. Cell 1 gives GLOW; cell
// 18, in range but unlisted, gives the empty string, as does 1024.
const char* GetIconName(int cell) {
  // Built by the lambda on the first call and kept from then on. C++ runs the initialisation of a
  // function-local static once even if several threads arrive together, and afterwards the const
  // array is only read, so no lock is needed.
  static const auto table = [] {
    std::array<const char*, kIconCellCount> t;
    // A local std::array of pointers starts with indeterminate values, so the fill has to come
    // before the names go in. Without it the slots of unlisted cells, at least 496 of the 1024,
    // would hold garbage pointers.
    t.fill("");
    // Each pair lands in the slot of its cell number, so HEART goes to t[70]. Were a cell listed
    // twice, the later name would replace the earlier one here, while FindIconCell would still
    // find both.
    for (const auto& c : kNamedCells) t[c.cell] = c.name;
    return t;
  }();
  // Tested before the access because operator[] of std::array doesn't have to check its index. The
  // -1 that FindIconCell returns for an unknown name can therefore be passed in and yields an
  // empty name.
  if (cell < 0 || cell >= kIconCellCount) return "";
  return table[cell];
}

// Compares the name with the entries in table order and stops at the first match, so a name listed
// twice would give the earlier entry's cell. GLOW is found at the second entry; an unknown name
// costs 528 comparisons.
int FindIconCell(const char* name) {
  // The null test must come first, or *name would read through a null pointer. An empty name marks
  // the cells without icon, which are many, so there is no single cell to return for it.
  if (!name || !*name) return -1;
  // strcmp tells upper from lower case and compares up to the terminator: TRASH gives 881, while
  // trash or TRAS falls through to -1.
  for (const auto& c : kNamedCells)
    if (std::strcmp(c.name, name) == 0) return c.cell;
  return -1;
}
