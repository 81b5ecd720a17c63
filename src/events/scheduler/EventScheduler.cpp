#include "events/scheduler/EventScheduler.h"

#include <algorithm>
#include <cstdint>

#include "events/messages/EventMessage.h"
#include "events/scheduler/EventLinks.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"
#include "worldmap/Lander.h"

bool TimeNudge = false;

namespace {
int Today() { return GameCalendar::Get().GetDay(); }
bool ValidQueue(int queue) { return queue >= 0 && queue < EventScheduler::kQueues; }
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
  auto at = std::find_if(list.begin(), list.end(),
                         [&](const EventMessage* m) { return m->mDueDay > message->mDueDay; });
  list.insert(at, message);
}

EventMessage* EventScheduler::PopEvent() {
  for (Queue& list : mQueues) {
    // World map: queue 3 is passed over while the lander is away (the lander is not built, so it is home);
    if (list.empty()) continue;
    EventMessage* m = list.front();
    if (Today() < m->mDueDay) return nullptr;
    const int level = EventSpeedLevel();
    if (level > 3)
      m->mDelay = 0.0f;
    else if (level == 3)
      m->mDelay -= EventFrameDelta();
    if (m->mDelay > 0.0f) return nullptr;
    list.erase(list.begin());
    m->Unref("PopEvent");
    return m;
  }
  return nullptr;
}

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
  // Events: else the first in-play card of REvents with that title;
  return nullptr;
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
  Queue list;
  list.swap(mQueues[static_cast<size_t>(queue)]);
  for (EventMessage* m : list) RefCount::Release(m, tag);
}

void EventScheduler::Clear() {
  for (int q = 0; q < kQueues; ++q) ReleaseQueue(q, "mRegister");
  // Battle: the arena's battle record, when there is one, is marked over (state -1);
  mCountdown = 0.0f;
}

void EventScheduler::ReplaceQueues(std::array<Queue, kQueues>&& queues) {
  for (int q = 0; q < kQueues; ++q) ReleaseQueue(q, "mRegister");
  mQueues = std::move(queues);
}

void EventScheduler::Receive(EventMessage* message) {
  // Events: REvents::AddInPlay (message); when EventMessage::ShowAtOnce, REvents::Show (message);
  message->AddRef("PopEvent");
  RefCount::Release(message, "PopEvent");
}

void EventScheduler::Update() {
  // Dev tools: AutoPlay::Step; Cutscenes: the cutscene countdown steps by the frame time;
  if (EventTabDown()) mCountdown = 0.0f;
  if (mCountdown == -1.0f) return;
  if (mCountdown > 0.0f) {
    mCountdown = std::max(0.0f, mCountdown - EventFrameDelta());
    return;
  }
  if (EventMessagePageShown()) return;
  // Cutscenes: AdvanceCutscene (game step, frame step); while IsCutscenePlaying, stop;
  // Events: REvents::RemoveSpent (false);
  // Battle: while HasActiveCutsceneShot, one step of RBattle::Update, then stop;
  if (!TryPopAndShow()) Tick();
}

bool EventScheduler::TryPopAndShow() {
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
  // Battle: nothing while the arena is in its terrain mode;
  if (EventSpeedLevel() > 2) {
    const float x = EventDayDelta();
    mClock += x;
    AdvanceGameTime(x);
    if (mClock >= 1.0f && NothingDue()) EndDay();
  } else if (TimeNudge) {
    TimeNudge = false;
    AdvanceGameTime(0.00001f);
  }
}

void EventScheduler::EndDay() {
  mClock = 0.0f;
  CPlayer::Get().DailyUpdate(1.0f);
  // Events: the event deck deals (EventDeck::Deal);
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

int NextEventUrgency() {
  // Events: -1 while the event screen has any card in play;
  const EventScheduler& scheduler = EventScheduler::Get();
  const int today = Today();
  int r = -1;
  for (int q = 4; q <= 6; ++q) {
    if (scheduler.Queues()[static_cast<size_t>(q)].empty()) continue;
    // In 64 bits: a loaded due day may lie anywhere in the int's range.
    const int64_t d = int64_t{scheduler.LastDueDay(q)} - today;
    r = d < 30 ? 2 : d < 90 ? 1 : 0;
  }
  const int m = GameCalendar::Get().MonthIndex();
  if (m / 12 > 10) return r;
  const int inYear = ((m % 12) + 12) % 12;
  const int k = inYear < 6 ? 6 - inYear : 12 - inYear;
  const int e = 30 * k;
  const int u = e <= 30 ? 2 : e <= 90 ? 1 : 0;
  return std::max(u, r);
}
