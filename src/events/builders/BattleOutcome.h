#pragma once
// The messages that tell the player how a battle ended: the result card
// (victory, defeat, retreat or a story outcome) with its one-line report of
// casualty icons, the full "Battle Report", the report's tooltip preview and
// the status text of a groundsite.
//
// The caller passes what the battle record, the battlefield's counters and
// the world map's site names give (BattleOutcome): the game builds it from
// the running battle when the battle shows its result card.

#include <cstdint>
#include <string>

class EventStub;

enum OutcomeResult : int32_t { kBattleWon = 1, kBattleLost = 2, kBattleRetreat = 3, kBattleStoryOutcome = 4 };
enum OutcomeFlags : int32_t { kBattleBaseAttacked = 4, kBattleIntercepted = 8, kBattleNoTurrets = 0x10 };

struct BattleOutcome {
  int32_t result = kBattleWon;
  int32_t cell = -1;
  int32_t encounter = -1;  // negative: none
  int32_t flags = 0;
  int32_t wounded[3] = {};  // crew left in wound grade 0 (fatal), 1, 2
  int32_t medicActions = 0;
  std::string gradeText;   // the outcome grade
  std::string reportText;  // the battlefield's full report
  // Of the encounter, when there is one: its site's type name and grid
  // label, and its story entry (empty name: none) with its no-scavenging
  // flag.
  std::string siteName, gridLabel;
  std::string storyName;
  bool noScav = false;
};

// The result card and the full report are the builder object's
// (EventsGeneric::PostBattleEvent, PostBattleReport), each at count 0. A
// victory defending the base and a defeat there damage the base's modules
// (0.2; 0.5, or 0.75 without turrets). The report's cell is the lander's
// target while it is away, else -1.
// The story outcome: "O1" a won battle, "O6" a lost factory, any other the
// story continuing. Without a story entry it changes nothing and gives false.
bool MakeSiteOutcomeStub(EventStub& stub, const BattleOutcome& battle);
std::string MakeBattleReportText(const BattleOutcome& battle);
std::string BattleReportPreview(const BattleOutcome& battle);

// "Fatal Wounds", "Critical Wounds", "Wounded"; empty outside 0..2.
const char* WoundGradeName(int32_t grade);
// Groundsite kinds 2..5: "WAREHOUSE" .. "ARCOLOGY" and their descriptions;
// empty outside them.
const char* GroundsiteKindName(int32_t kind);
const char* GroundsiteKindText(int32_t kind);
// The site's terrain line when its site text is given, then the kind's
// description; title, when asked, the kind's name.
std::string SiteStatusText(int32_t kind, const std::string* siteText, std::string* title = nullptr);
