/*
 * Keeps the switch values in one array that starts with its defaults and is reset and then
 * overlaid from a text file by LoadDebugOpts. Other code reads and changes values through
 * functions that check the index. A value set with SetDebugOpt lasts until the next LoadDebugOpts,
 * which begins from the defaults again.
 */
#include "core/data/DebugOpts.h"

#include <array>
#include <cstdio>

#include "core/files/PakFile.h"

// The order must match DebugOptId, since a name's position here is the index of its value. An
// entry short would leave a null pointer at the end, which the name comparison in LoadDebugOpts
// would read through.
const char* const kDebugOptNames[DBG_OPTION_COUNT] = {
    "BORDERS",         "EXPLOSIONS",    "VOLCANOSMOKE",    "PLANET",           "LIGHTS",
    "BUILDINGS",       "ATMOS",         "SYSTEM",          "STARBOX",          "UI",
    "CURSOR",          "TRADEROUTES",   "MINERALS",        "VISIBILITY",       "STARS",
    "BUILDING_RENDERER", "UPDATE_PARTICLES", "OLD_VIEW",   "FREE_CAM",         "RECENTER_VIEW",
    "COMBAT",          "COLONY_BLOBS",  "COLONYINFO",      "CHEATMODE",        "FRONTMENU",
    "AI_PLAYERS",      "BANDITS",       "LIMIT_BUILDINGS", "_KNOW_ALL",        "_SUPER_MONEY",
    "LEVEL",           "DELAY_SPLASH",  "FADE_STORY",      "_DEBUGINFO",       "_SUPER_FAST",
    "_DEBUG_LINES",    "_HEAT_MAP",     "_EDIT_RES_NODES", "_EDIT_FLUID",      "ROCKS",
    "PLANTS",          "CLIFFS",        "WATER",           "NOISY",            "FULL_SPEED",
    "HARM_ACTORS",     "USE_AMMO",      "CACHE_MODELS",    "CACHE_TEX",        "CACHE_LOC",
    "RENDER_ACTORS",   "_SUPER_LIGHTNING", "ACTORS_SHOOT", "ENEMIES_SHOOT",    "_REVEAL_SCAV",
    "4x3",             "SHOW_DEBUGBAR_REPORT", "_AUTO_LOAD", "_FORCE_XP",      "_LOTS_OF_RESOURCES",
    "_VERBOSE",        "GAMEPLAY_COMBAT", "_AUTO_FULL",    "_AUTO_CMD",        "_ENABLE_DEBUG_KEYS",
    "ENABLE_NEMESIS",
};

namespace {

constexpr std::array<int32_t, DBG_OPTION_COUNT> Defaults() {
  std::array<int32_t, DBG_OPTION_COUNT> values{};
  for (int32_t& value : values) value = 1;
  // Both -1 and 0 count as off for IsDebugOpt; only DebugOptValue tells them apart.
  for (int index : {DBG_BUILDING_RENDERER, DBG_OLD_VIEW, DBG_FREE_CAM, DBG_RECENTER_VIEW}) values[index] = -1;
  // The caches write their files into the data folder (a hundred megabytes
  // and more), so a missing or unreadable "DebugOpts.txt" must not start
  // them: only the file turns them on.
  for (int index : {DBG_CACHE_MODELS, DBG_CACHE_TEX, DBG_CACHE_LOC}) values[index] = 0;
  return values;
}

// Code that runs before LoadDebugOpts (tools, tests) sees the defaults too.
constinit std::array<int32_t, DBG_OPTION_COUNT> gDebugOpts = Defaults();

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (AsciiLower(*a) != AsciiLower(*b)) return false;
  // Equal only if both texts ended together: "STAR" against "STARS" leaves the loop with an 'S'
  // remaining and gives false.
  return *a == *b;
}

}  // namespace

void LoadDebugOpts() {
  gDebugOpts = Defaults();
  FILE* file = PakFOpen("DebugOpts.txt", "r");
  if (!file) return;
  char line[256];
  while (PakFGets(line, sizeof line, file)) {
    // As large as the line buffer; the width 255 in the format leaves room for the terminating
    // zero.
    char name[256];
    int value = 0;
    // Both parts must convert: "UI 0" gives 2 and is used, while "UI" or "UI=0" gives 1 and is
    // skipped.
    if (std::sscanf(line, "%255s %d", name, &value) != 2) continue;
    for (int index = 0; index < DBG_OPTION_COUNT; ++index) {
      if (SameIgnoringCase(name, kDebugOptNames[index])) {
        gDebugOpts[index] = value;
        break;
      }
    }
  }
  PakFClose(file);
}

bool IsDebugOpt(int index) { return DebugOptValue(index) == 1; }

int32_t DebugOptValue(int index) {
  if (index < 0 || index >= DBG_OPTION_COUNT) return 0;
  return gDebugOpts[index];
}

void SetDebugOpt(int index, int32_t value) {
  if (index >= 0 && index < DBG_OPTION_COUNT) gDebugOpts[index] = value;
}
