/*
 * Drives the campaign frame by frame. Update goes through a chain of holds, any of which can end
 * the frame, then lets TryPopAndShow hand over at most one message; only when that reports nothing
 * does Tick move the calendar, the lander and the player on. Tick gathers day fractions in mClock,
 * and EndDay runs the daily step. A queue holds each message by a reference, which a pop drops
 * before Receive passes the message to the event screen.
 */
#include "events/scheduler/EventScheduler.h"

#include <algorithm>
#include <cstdint>

#include "app/clock/GameClock.h"
#include "events/messages/EventMessage.h"
#include "events/scheduler/AutoPlayLinks.h"
#include "events/scheduler/EventLinks.h"
#include "events/screen/REvents.h"
#include "events/story/StoryProgress.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/CutsceneLinks.h"
#include "worldmap/Lander.h"

namespace {
int Today() { return GameCalendar::Get().GetDay(); }
bool ValidQueue(int queue) { return queue >= 0 && queue < EventScheduler::kQueues; }

// The player's daily step, with the event deck's deal in it.
void ForwardDay() {
  CPlayer::Get().DailyUpdate(1.0f);
  if (REvents* screen = REvents::Get()) screen->Deck().DailyDeal(Today(), screen->InPlay().size());
}
}  // namespace

EventScheduler& EventScheduler::Get() {
  static EventScheduler scheduler;
  return scheduler;
}

EventScheduler::~EventScheduler() {
  for (int q = 0; q < kQueues; ++q) ReleaseQueue(q, "mRegister");
}

void EventScheduler::Register(int queue, EventMessage* message) {
  if (!ValidQueue(queue) || !message) return;
  message->AddRef("mRegister");
  Queue& list = mQueues[static_cast<size_t>(queue)];
  // The strict comparison stops at the first later day: with days 3, 5, 5, 8 queued, a new 5 goes
  // in just before the 8. PopEvent and LastDueDay read only the ends of a queue, so they depend on
  // this order.
  auto at = std::find_if(list.begin(), list.end(),
                         [&](const EventMessage* m) { return m->mDueDay > message->mDueDay; });
  list.insert(at, message);
}

EventMessage* EventScheduler::PopEvent() {
  const bool landerAway = Lander::Live().mState != LANDER_HOME;
  for (size_t q = 0; q < mQueues.size(); ++q) {
    Queue& list = mQueues[q];
    // Queue 3 waits while the lander is away.
    if (list.empty() || (q == 3 && landerAway)) continue;
    EventMessage* m = list.front();
    // A front that is not due ends the search instead of moving on: a message due today in queue 6
    // waits while queue 4's front is due tomorrow.
    if (Today() < m->mDueDay) return nullptr;
    const int level = EventSpeedLevel();
    // The delay runs down by frame time at level 3 only. Faster levels drop it at once; slower
    // ones leave it as it is, so a due message with delay left stays queued.
    if (level > 3)
      m->mDelay = 0.0f;
    else if (level == 3)
      m->mDelay -= EventFrameDelta();
    if (m->mDelay > 0.0f) return nullptr;
    list.erase(list.begin());
    // The queue's reference is gone when the pointer is returned, so the caller must take its own;
    // Receive does so through AddInPlay.
    m->Unref("PopEvent");
    return m;
  }
  return nullptr;
}

// Looks at the name alone: due day, delay and the lander's hold on queue 3 do not count here.
EventMessage* EventScheduler::FindQueued(const std::string& name) {
  for (Queue& list : mQueues) {
    auto it = std::find_if(list.begin(), list.end(), [&](const EventMessage* m) { return m->mName == name; });
    if (it == list.end()) continue;
    EventMessage* m = *it;
    list.erase(it);
    m->Unref("PopEvent");
    return m;
  }
  return nullptr;
}

EventMessage* EventScheduler::FindByTitle(int queue, const std::string& title) const {
  if (!ValidQueue(queue)) return nullptr;
  for (EventMessage* m : mQueues[static_cast<size_t>(queue)])
    if (m->Title() == title) return m;
  const REvents* screen = REvents::Get();
  return screen ? screen->FindInPlay(title) : nullptr;
}

EventMessage* EventScheduler::PendingLanderEvent() const {
  const Queue& list = mQueues[kLanderQueue];
  return list.empty() ? nullptr : list.front();
}

int EventScheduler::LastDueDay(int queue) const {
  if (!ValidQueue(queue) || mQueues[static_cast<size_t>(queue)].empty()) return Today();
  return mQueues[static_cast<size_t>(queue)].back()->mDueDay;
}

bool EventScheduler::NothingDue() const {
  const int today = Today();
  for (int q = 0; q < kQueues; ++q) {
    const Queue& list = mQueues[static_cast<size_t>(q)];
    // PopEvent may be holding queue 3 back while the lander is away; counting its due front here
    // would keep the day from ending.
    if (q != 3 && !list.empty() && list.front()->mDueDay <= today) return false;
  }
  return true;
}

bool EventScheduler::AnyQueued() const {
  return std::any_of(mQueues.begin(), mQueues.end(), [](const Queue& list) { return !list.empty(); });
}

void EventScheduler::PopFront(int queue) {
  if (!ValidQueue(queue) || mQueues[static_cast<size_t>(queue)].empty()) return;
  Queue& list = mQueues[static_cast<size_t>(queue)];
  list.erase(list.begin());
}

void EventScheduler::ReleaseQueue(int queue, const char* tag) {
  if (!ValidQueue(queue)) return;
  // The queue is emptied before the first release, so it never shows a message that has already
  // been let go.
  Queue list;
  list.swap(mQueues[static_cast<size_t>(queue)]);
  for (EventMessage* m : list) RefCount::Release(m, tag);
}

void EventScheduler::Clear() {
  for (int q = 0; q < kQueues; ++q) ReleaseQueue(q, "mRegister");
  if (const auto set = GetEventLinks().setBattleState) set(-1);
  ResetClock();
}

void EventScheduler::ResetClock() {
  mCountdown = 0.0f;
  // A campaign's first day starts whole, not with the last one's fraction.
  mClock = 0.0f;
}

void EventScheduler::ReplaceQueues(std::array<Queue, kQueues>&& queues) {
  for (int q = 0; q < kQueues; ++q) ReleaseQueue(q, "mRegister");
  mQueues = std::move(queues);
}

void EventScheduler::Receive(EventMessage* message) {
  REvents* screen = REvents::Get();
  if (!screen) {
    // No event screen (a test of the queues alone): the message is let go.
    message->AddRef("PopEvent");
    // PopEvent has already dropped the queue's reference, so one is taken just above for this
    // release to give back.
    RefCount::Release(message, "PopEvent");
    return;
  }
  screen->AddInPlay(message);
  if (message->ShowAtOnce()) screen->Show(message);
}

void EventScheduler::ShowNamed(const std::string& name, bool silent) {
  EventMessage* m = FindQueued(name);
  REvents* screen = REvents::Get();
  if (!m || !screen) {
    if (m) Receive(m);
    return;
  }
  screen->AddInPlay(m);
  // Opens the card even when its ShowAtOnce is false, unlike Receive.
  if (!silent) screen->Show(m);
}

void EventScheduler::FlushResolved() {
  if (REvents* screen = REvents::Get()) screen->RemoveSpent(true);
}

void EventScheduler::SetStatusText(const std::string& text) { RunStoryPass(text); }

void EventScheduler::DebugText(std::string& text) const {
  const int today = Today();
  const Queue& main = mQueues[kMainQueue];
  // An empty queue reads 0, the same as a message due today; an overdue front gives a negative
  // number.
  const int64_t next = main.empty() ? 0 : int64_t{main.front()->mDueDay} - today;
  const int64_t last = int64_t{LastDueDay(kMainQueue)} - today;
  const int research = RResearch::Get() ? RResearch::Get()->mResearchCompletions : 0;
  text += "\n\n";
  text += "Next Event: " + std::to_string(next) + "\n";
  text += "Last Event: " + std::to_string(last) + "\n";
  text += "\n";
  text += "Research: " + std::to_string(research) + " / " + std::to_string(TechCount() - 2) + "\n";
}

void EventScheduler::Update() {
  LinkAutoPlayStep();
  const EventLinks& links = GetEventLinks();
  if (links.trialRunning && links.trialRunning()) return;
  LinkCutsceneSkipTick(GameClock::FrameDelta());
  // Comes before both countdown tests, so Tab ends a running wait and also lifts the -1 hold
  // within the same frame.
  if (EventTabDown()) mCountdown = 0.0f;
  if (mCountdown == -1.0f) return;
  if (mCountdown > 0.0f) {
    // Clamped because a long frame could otherwise carry the value below 0, even onto -1, which
    // means hold: 0.2 left less a frame of 0.5 gives 0. The frame that reaches 0 still returns;
    // the rest resumes on the next.
    mCountdown = std::max(0.0f, mCountdown - EventFrameDelta());
    return;
  }
  if (EventMessagePageShown()) return;
  LinkAdvanceCutscene(GameClock::GameDelta(), GameClock::FrameDelta());
  if (LinkCutscenePlaying()) return;
  // Stands before the battle test, so spent cards are still removed while a battle runs.
  if (REvents* screen = REvents::Get()) screen->RemoveSpent(false);
  // A running battle takes the step in place of messages and campaign time
  // (the battles play no scripted camera shots of their own to wait for).
  if (links.battleActive && links.battleActive()) {
    if (links.battleStep) links.battleStep();
    return;
  }
  if (!TryPopAndShow()) Tick();
}

bool EventScheduler::TryPopAndShow() {
  // A waiting lander message is not popped, whatever its due day. Returning true keeps Update from
  // calling Tick, so campaign time stands still until queue 0 is empty.
  if (!mQueues[kLanderQueue].empty()) {
    EventCancelFastTime();
    return true;
  }
  EventMessage* m = PopEvent();
  if (!m) return false;
  Receive(m);
  return true;
}

void EventScheduler::Tick() {
  // Nothing while the arena holds a location's battle set-up.
  if (const auto live = GetEventLinks().locationLive; live && live()) return;
  if (EventSpeedLevel() > 2) {
    const float x = EventDayDelta();
    mClock += x;
    AdvanceGameTime(x);
    // The calendar has already moved by x; mClock only decides when the daily step falls. While a
    // message is due it can grow past 1, and EndDay sets it to 0 without carrying the surplus.
    if (mClock >= 1.0f && NothingDue()) EndDay();
  } else if (TimeNudge) {
    // Cleared before the refresh, so a nudge raised during it is kept for a later frame.
    TimeNudge = false;
    RefreshGameTime();
  }
}

void EventScheduler::EndDay() {
  mClock = 0.0f;
  ForwardDay();
  // Update reaches Tick only with queue 0 empty, so on that path a lander message found here was
  // posted during this frame's time step or daily step. It again holds back the pop below.
  if (!mQueues[kLanderQueue].empty()) {
    EventCancelFastTime();
    return;
  }
  if (EventMessage* m = PopEvent()) Receive(m);
}

void AdvanceGameTime(float days) {
  GameCalendar::Get().Advance(days);
  Lander::Live().Travel(days);
  CPlayer::Get().Tick(days, EventSpeedLevel(), EventFrameDelta());
}

void RefreshGameTime() { AdvanceGameTime(kRefreshStepDays); }

void ResumeBattleAfterMessage() {
  if (const auto resume = GetEventLinks().resumeBattle) resume();
}

int NextEventUrgency() {
  if (const REvents* screen = REvents::Get(); screen && !screen->InPlay().empty()) return -1;
  const EventScheduler& scheduler = EventScheduler::Get();
  const int today = Today();
  int r = -1;
  for (int q = 4; q <= 6; ++q) {
    if (scheduler.Queues()[static_cast<size_t>(q)].empty()) continue;
    // In 64 bits: a loaded due day may lie anywhere in the int's range.
    const int64_t d = int64_t{scheduler.LastDueDay(q)} - today;
    // Up to 29 days gives 2, 30 to 89 gives 1, more gives 0; an overdue day is negative and gives
    // 2.
    r = d < 30 ? 2 : d < 90 ? 1 : 0;
  }
  const int m = GameCalendar::Get().MonthIndex();
  // From month index 132 on, half-year boundaries no longer count and the queues alone decide.
  if (m / 12 > 10) return r;
  // The second remainder brings a negative index into 0..11: -1 becomes 11.
  const int inYear = ((m % 12) + 12) % 12;
  // Months to the next half-year boundary, taken as 30 days each. Index 16 gives inYear 4, k 2, e
  // 60 and u 1; at inYear 6 the boundary has just passed, so k is 6 and u 0.
  const int k = inYear < 6 ? 6 - inYear : 12 - inYear;
  const int e = 30 * k;
  const int u = e <= 30 ? 2 : e <= 90 ? 1 : 0;
  return std::max(u, r);
}
