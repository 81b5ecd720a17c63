#pragma once
// Everything a saved game holds of the parts that exist, staged outside the
// live game: saving captures it and writes it, loading reads a whole file
// into it and only then, when every byte checked out, applies it.

#include <cstdint>
#include <string>

#include "app/cameras/GameCam.h"
#include "app/cameras/SoftPan.h"
#include "app/saves/SaveSlotNames.h"
#include "battle/TacticalInput.h"
#include "battle/encounters/EncSection.h"
#include "core/files/SArc.h"
#include "events/EventSchedulerSection.h"
#include "events/EventScreenSection.h"
#include "events/StorySection.h"
#include "events/messages/MessageArchive.h"
#include "strategy/base/PlayerSave.h"
#include "strategy/calendar/GameCalendar.h"
#include "worldmap/RWorldMap.h"

class Game;

struct SaveContents {
  std::string name, description;
  // The Game's own fields (its play-time carry is not saved).
  int32_t reserved = 0;
  double sceneClock = 0.0;
  int32_t phase = 0;
  bool campaignComplete = false;
  int64_t playSeconds = 0;
  float idleTime = 0.0f;
  // The camera section and the location camera's.
  SoftPanOrmhold basePan;
  SoftPanManual manualPan;
  int32_t arenaView = 0;
  // The calendar section, read into a copy of the running calendar so that
  // its own refusals of a hostile date leave the live one alone.
  GameCalendar calendar = GameCalendar::Get();
  // The player section, with the clock's total real time at its head.
  PlayerSave player;
  // The world-map section with the site block at its end.
  WorldMapSection world;
  CLocCam locCam;
  // The name-pool section.
  int32_t nameCounter = 0;
  // The tactical input section.
  TacticalInputRecord tacticalInput;
  // The encounters' section (files from the world sections' version on).
  EncounterSection encounters;
  // The story database's section.
  StorySection story;
  // Every message the load read, owned here until the game takes them; the
  // event screen's and the scheduler's sections share it.
  MessageLoad messages;
  // The event screen's section.
  EventScreenSection screen;
  // The event scheduler's section.
  EventSchedulerSection scheduler;

  static SaveContents Capture(const Game& game);
  // Every number usable: play time from zero to the counter's cap, nothing
  // that is not finite; and a lander held at its intercept has the intercept
  // waiting for it in the lander's queue.
  bool IsSound() const;
  // The loaded crew moves out of the contents into the game. A lander that
  // arrived with no battle waiting for it was saved after its battle began
  // (an expedition of the won site): its trip ends, as that battle's end
  // ends it.
  void Apply(Game& game);
};

// The world-map section (after the player's) and the encounter section
// (after the tactical input) first come with this version: every file up to
// version 138 has neither, and the body reads them only from it, so that
// those files still load.
constexpr int kWorldSectionsVersion = 139;
inline bool HasWorldSections(int version) { return version >= kWorldSectionsVersion; }
static_assert(kCurrentSaveVersion >= kWorldSectionsVersion, "the world sections are written");

// A saved game larger than this is no saved game of ours.
constexpr size_t kMaxSaveBytes = 64u << 20;
