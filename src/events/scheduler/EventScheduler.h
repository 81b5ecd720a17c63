#pragma once
// The campaign's clock keeper: every message waiting for its day sits in one
// of seven queues, sorted by due day (equal days in registration order).
// Each frame the scheduler hands the next due message to the event screen
// and advances campaign time only while no queued message is due. Queue 0
// holds the lander's combat messages and the attack on the base, queue 4
// urgent story stages, queue 6 every other message; 1, 2, 3 and 5 are
// posted to by nothing.
//
// While a tactical battle is active, Update steps the battle (through the
// event links the shell installs) in place of messages and campaign time,
// and while the arena holds a location's battle set-up campaign time stands
// still. The auto-play driver steps first, through
// events/scheduler/AutoPlayLinks.h. The campaign bookkeeping over
// the encounter table (ActivateEncounter, the encounter half of
// SetStatusText, OnBattleWon, FinishEncounter) is in
// EncounterBookkeeping.cpp, under the quota of EncounterQuota.h. The story's
// part (the story pass behind SetStatusText, FinishStory,
// UnlockMissionByName, CompleteMissionByName) is in
// events/story/StoryProgress.h.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "strategy/links/TimeNudge.h"

class EventMessage;


class EventScheduler {
 public:
  static constexpr int kQueues = 7;
  static constexpr int kLanderQueue = 0;
  static constexpr int kUrgentQueue = 4;
  static constexpr int kMainQueue = 6;
  using Queue = std::vector<EventMessage*>;

  static EventScheduler& Get();
  ~EventScheduler();

  // Holds the message ("mRegister") and inserts it after every message of
  // the queue whose due day is not later. A queue outside 0..6 or no
  // message does nothing.
  void Register(int queue, EventMessage* message);
  // The front of the first queue that holds a message, once its day has
  // come and its delay has run out; later queues wait behind it. The
  // message leaves the queue with an un-reference ("PopEvent").
  EventMessage* PopEvent();
  // The first queued message of that name, taken out like a pop.
  EventMessage* FindQueued(const std::string& name);
  // The first queued message of that name put in play, and opened unless
  // silent.
  void ShowNamed(const std::string& name, bool silent);
  // Resolved cards leave the event stack at once.
  void FlushResolved();
  // The first message of the queue with that title, else the first card in
  // play with it; nothing changes hands.
  EventMessage* FindByTitle(int queue, const std::string& title) const;
  EventMessage* PendingLanderEvent() const;
  // Due day of the queue's last message, or today.
  int LastDueDay(int queue) const;
  // False when a queue other than 3 has a front due today or earlier.
  bool NothingDue() const;
  bool AnyQueued() const;
  // Unlinks the front message without releasing it.
  void PopFront(int queue);
  void ReleaseQueue(int queue, const char* tag);
  void ClearFirstQueue() { ReleaseQueue(kLanderQueue, "mRegister"); }
  // A new game: every queued message released, the countdown and the day
  // fraction 0.
  void Clear();
  // The countdown and the day fraction 0: no hold of a battle the game let
  // go (a load drops a battle waiting at its start with the scheduler held)
  // and no part of the last campaign's day.
  void ResetClock();

  // Every frame: the countdown, the holds, then a pop or a tick.
  void Update();
  // True when something was popped, or a lander message waits.
  bool TryPopAndShow();
  // Gathers the day step at normal speed and above; ends the day once a
  // whole day has gathered and nothing is due.
  void Tick();
  void EndDay();

  // The queues as they stand, and the load's queues in place of them (the
  // old messages released, the new taken without a reference: their saved
  // counts include the queues).
  const std::array<Queue, kQueues>& Queues() const { return mQueues; }
  void ReplaceQueues(std::array<Queue, kQueues>&& queues);

  // The status line, the developer list started anew and the story pass
  // (RunStoryPass, events/story/StoryProgress.h): every locked entry whose
  // conditions hold unlocks, then the encounters of the story open
  // (ActivateStoryEncounters). A finished entry goes through FinishStory there.
  void SetStatusText(const std::string& text);
  // A won encounter's story entry moves on and hears "BATTLE WON:"; false
  // when no entry holds that encounter.
  bool OnBattleWon(int32_t encounter);
  // A won battle's encounter finished: its groundsite's insight, its cell
  // revealed (and the reach again when it is a tower or spire the travel
  // upgrades count), the story or the crew's morale, the status pass.
  void FinishEncounter(int32_t encounter);

  // Developer text: the days to the next and the last message of queue 6
  // and the research count, appended to the text.
  void DebugText(std::string& text) const;

  // The day fraction gathered since the last day ended.
  float mClock = 0.0f;
  // Above 0 it counts down and the scheduler does nothing else; -1 holds it
  // until someone sets 0.
  float mCountdown = 0.0f;
  std::string mStatus;
  std::string mDebugList;

 private:
  EventScheduler() = default;
  // The event screen takes a popped message (without one it is let go).
  static void Receive(EventMessage* message);
  std::array<Queue, kQueues> mQueues;
};

// The encounter bookkeeping over the installed encounter table
// (EncounterBookkeeping.cpp). ActivateEncounter opens an encounter (its
// site's cell revealed and open) or queues it for the quota, stamped with
// the next activation number; nothing for one already active or queued.
void ActivateEncounter(int32_t encounter, const std::string& text, const char* kind, bool queued);
// Each running story entry's encounter opens, each finished entry's
// regular encounters queue, and the quota releases what it lets through.
void ActivateStoryEncounters();
// The highest regular encounter finished (HighestFinishedEncounter) is kept
// with the player state: strategy/links/CampaignLinks.h.

// The calendar, the lander and the player state moved on by days.
void AdvanceGameTime(float days);
// The smallest step of campaign time, taken while time stands still so that
// what derives from the calendar, the lander and the player state catches
// up with their values: after a crew member gains experience, and after a
// saved game has been loaded.
inline constexpr float kRefreshStepDays = 0.00001f;
void RefreshGameTime();
// The message page has closed: a battle waiting at its start goes on.
void ResumeBattleAfterMessage();
// -1 while cards are in play, else 0..2 by how soon the next message or
// half-year boundary comes.
int NextEventUrgency();
