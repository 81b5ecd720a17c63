#pragma once
// What the events ask of the shell above them: the game clock's readings
// and its fast-time drop, the Tab key, and whether the message page shows.
// The shell installs them when the Game is made (app/game/EventLinksProvider);
// until then the clock reads as paused and nothing shows.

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
  // A tactical battle is active, and its step, which the scheduler runs in
  // place of messages and campaign time.
  bool (*battleActive)() = nullptr;
  void (*battleStep)() = nullptr;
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
