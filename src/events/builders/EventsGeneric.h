#pragma once
// The builders of the standard messages that are not story stages: the
// lander's combat warnings, the generic information message, the claim of a
// groundsite, and the base-launch and cryo announcements. Each makes a new
// stub and hands it over at count 0, tagged with the builder's name, so that
// its first holder owns it.
//
// Speakers are portraits of the speaker-portrait table (row, column) in
// force when the message is built.

#include <cstdint>
#include <string>

class EventStub;

inline constexpr int32_t kCombatIcon = 361;

// The portrait of a speaker row and column of the speaker-portrait table.
int32_t SpeakerPortrait(int32_t row, int32_t column);

struct BattleOutcome;

// What the world map and the story tell of the encounter at a cell; the
// events library does not read the map, so the caller (the shell's world
// links) fills it in.
struct ArrivalSite {
  std::string missionNotes;  // the story entry's notes, when it has some
  std::string siteTypeName;
  std::string gridLabel;
  bool raid = false;  // the entry's encounter is "OrmholdRaid"
};
// The notes, or the approach sentence; then the warning.
std::string ArrivalText(const ArrivalSite& site);

class EventsGeneric {
 public:
  // An information message with "Continue", closing the panel.
  EventStub* Simple(int32_t speaker, const std::string& title, const std::string& body) const;
  // The claim of a groundsite of kind 2..5 just won; any other kind gives
  // none (a kind from data outside the table is never read past it).
  // lander away: the lander's target cell while it is away, else -1.
  EventStub* ClaimSite(int32_t kind, int32_t landerTargetCell = -1) const;
  // The battle outcome messages (events/builders/BattleOutcome.h).
  EventStub* PostBattleEvent(const BattleOutcome& battle) const;
  EventStub* PostBattleReport(const BattleOutcome& battle, int32_t landerTarget) const;
};

// The builder object, made where the game starts; none before.
EventsGeneric* GetEventsGeneric();
void SetEventsGeneric(EventsGeneric* builders);

EventStub* MakeInterceptEvent();
EventStub* MakeEngageEvent();
EventStub* MakeBaseDefenceEvent(int32_t cell, const ArrivalSite& site);
EventStub* MakeCustomBattleEvent();
EventStub* MakeOrmholdLaunchEvent();
EventStub* MakeCryoBatchEvent();

// The groundsite claims, kinds 2..5: speaker row, title and body.
struct ClaimText {
  int32_t speakerRow;
  const char* title;
  const char* body;
};
const ClaimText* FindClaimText(int32_t kind);
