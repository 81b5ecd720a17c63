#pragma once
// What the events ask of the shell above them: the game clock's readings
// and its fast-time drop, the Tab key, whether the message page shows, the
// message page itself and the card under the mouse on the HUD's event list.
// The shell installs them when the Game is made (app/game/EventLinksProvider);
// until then the clock reads as paused and nothing shows.

class EventMessage;

struct EventLinks {
  int (*speedLevel)() = nullptr;
  float (*frameDelta)() = nullptr;
  float (*dayDelta)() = nullptr;
  void (*cancelFastTime)() = nullptr;
  bool (*tabDown)() = nullptr;
  // The BigPanel shows the message page.
  bool (*messagePageShown)() = nullptr;
  // Hides the BigPanel.
  void (*hidePanel)() = nullptr;
  // Arms the music player's stinger with a score cue.
  void (*queueStinger)(int cue) = nullptr;
  // Plays a score cue of the music.
  void (*playScore)(int cue) = nullptr;
  // Hands the message to the message page and opens that page.
  void (*showMessage)(EventMessage* message) = nullptr;
  // The event card under the mouse, or none.
  EventMessage* (*hoveredCard)() = nullptr;
  // A tactical battle is active, and its step, which the scheduler runs in
  // place of messages and campaign time.
  bool (*battleActive)() = nullptr;
  void (*battleStep)() = nullptr;
  // The arena holds a location's battle set-up: campaign time stands still.
  bool (*locationLive)() = nullptr;
  // A developer trial fights its battles: campaign time, messages and the
  // campaign's battle stand still until it ends.
  bool (*trialRunning)() = nullptr;
  // The insight that finishing an encounter at a groundsite of the kind
  // unlocks, -1 none (the battle's table).
  int (*groundsiteInsight)(int kind) = nullptr;
  // The battle request (the battle's, installed with it): the battle of the
  // pending lander event deployed; the running battle's state set (nothing
  // without one); a battle at its start (state 0 or 1) set fighting; after
  // the report, the battlefield's after-battle step and the hand-off to
  // scavenging; the full battle report shown.
  void (*prepareBattle)() = nullptr;
  void (*engageChoice)(int choice) = nullptr;
  void (*setBattleState)(int state) = nullptr;
  void (*resumeBattle)() = nullptr;
  void (*afterBattle)(int choice) = nullptr;
  void (*showBattleReport)() = nullptr;
  // The live battle's result kind (0 without a battle), and setting it
  // (nothing without one): the story's scripted callbacks decide some results.
  int (*battleResult)() = nullptr;
  void (*setBattleResult)(int result) = nullptr;
};

void SetEventLinks(const EventLinks& links);
const EventLinks& GetEventLinks();

// The readings with their defaults: level 1 (paused), no time, Tab up.
int EventSpeedLevel();
float EventFrameDelta();
float EventDayDelta();
void EventCancelFastTime();
bool EventTabDown();
bool EventMessagePageShown();
void EventHidePanel();
void EventLinkStinger(int cue);
void EventPlayScore(int cue);
void EventShowMessage(EventMessage* message);
EventMessage* EventHoveredCard();
