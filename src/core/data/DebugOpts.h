#pragma once
// The developer switches: 66 integers loaded from built-in defaults and
// "DebugOpts.txt" (lines of a name and a number). A switch is on exactly when
// its value is 1; every one is 1 unless the file says otherwise, except the
// four view switches 15, 17, 18 and 19, which start at -1, and the three
// cache switches 47, 48 and 49, which start at 0.

#include <cstdint>

enum DebugOptId {
  DBG_BORDERS,
  DBG_EXPLOSIONS,
  DBG_VOLCANOSMOKE,
  DBG_PLANET,
  DBG_LIGHTS,
  DBG_BUILDINGS,
  DBG_ATMOS,
  DBG_SYSTEM,
  DBG_STARBOX,
  DBG_UI,
  DBG_CURSOR,
  DBG_TRADEROUTES,
  DBG_MINERALS,
  DBG_VISIBILITY,
  DBG_STARS,
  DBG_BUILDING_RENDERER,
  DBG_UPDATE_PARTICLES,
  DBG_OLD_VIEW,
  DBG_FREE_CAM,
  DBG_RECENTER_VIEW,
  DBG_COMBAT,
  DBG_COLONY_BLOBS,
  DBG_COLONYINFO,
  DBG_CHEATMODE,
  DBG_FRONTMENU,
  DBG_AI_PLAYERS,
  DBG_BANDITS,
  DBG_LIMIT_BUILDINGS,
  DBG_KNOW_ALL,
  DBG_SUPER_MONEY,
  DBG_LEVEL,
  DBG_DELAY_SPLASH,
  DBG_FADE_STORY,
  DBG_DEBUGINFO,
  DBG_SUPER_FAST,
  DBG_DEBUG_LINES,
  DBG_HEAT_MAP,
  DBG_EDIT_RES_NODES,
  DBG_EDIT_FLUID,
  DBG_ROCKS,
  DBG_PLANTS,
  DBG_CLIFFS,
  DBG_WATER,
  DBG_NOISY,
  DBG_FULL_SPEED,
  DBG_HARM_ACTORS,
  DBG_USE_AMMO,
  DBG_CACHE_MODELS,
  DBG_CACHE_TEX,
  DBG_CACHE_LOC,
  DBG_RENDER_ACTORS,
  DBG_SUPER_LIGHTNING,
  DBG_ACTORS_SHOOT,
  DBG_ENEMIES_SHOOT,
  DBG_REVEAL_SCAV,
  DBG_4x3,
  DBG_SHOW_DEBUGBAR_REPORT,
  DBG_AUTO_LOAD,
  DBG_FORCE_XP,
  DBG_LOTS_OF_RESOURCES,
  DBG_VERBOSE,
  DBG_GAMEPLAY_COMBAT,
  DBG_AUTO_FULL,
  DBG_AUTO_CMD,
  DBG_ENABLE_DEBUG_KEYS,
  DBG_ENABLE_NEMESIS,
  DBG_OPTION_COUNT
};
static_assert(DBG_OPTION_COUNT == 66);

// The names in index order; they are also the file's keywords (matched
// without regard to case).
extern const char* const kDebugOptNames[DBG_OPTION_COUNT];

// Sets the defaults, then applies "DebugOpts.txt" (through PakFOpen, so a copy
// under "mods\\" or "loc\\" wins). Later lines override earlier ones; unknown
// names and malformed lines are skipped without a message.
void LoadDebugOpts();

// True exactly when the option's value is 1; false outside the table.
bool IsDebugOpt(int index);
// The stored value (0 outside the table).
int32_t DebugOptValue(int index);
// Sets one value for this run (outside the table: nothing); the file is
// not written.
void SetDebugOpt(int index, int32_t value);
