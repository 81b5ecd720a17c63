// The event scheduler: its edge cases as one table run through the frame
// entry with a fake clock, the encounter quota, and its save section.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/files/SArc.h"
#include "events/EventSchedulerSection.h"
#include "events/messages/EventStub.h"
#include "events/messages/MessageArchive.h"
#include "events/scheduler/EncounterQuota.h"
#include "events/scheduler/EventLinks.h"
#include "events/scheduler/EventScheduler.h"
#include "strategy/calendar/GameCalendar.h"
#include "worldmap/Lander.h"

namespace {

// The clock the links read.
struct FakeClock {
  int level = 3;
  float frame = 0.0f;
  float day = 0.0f;
  bool tab = false;
  int cancels = 0;
};
FakeClock gClock;

void InstallFakeClock() {
  EventLinks links;
  links.speedLevel = [] { return gClock.level; };
  links.frameDelta = [] { return gClock.frame; };
  links.dayDelta = [] { return gClock.day; };
  links.cancelFastTime = [] { ++gClock.cancels; };
  links.tabDown = [] { return gClock.tab; };
  SetEventLinks(links);
}

struct Posted {
  int queue;
  int dueIn;  // days from today
  float delay;
  const char* name;
};

struct Case {
  const char* what;
  std::vector<Posted> posted;
  int level;
  float frame;
  float day;
  bool tab;
  float countdown;
  float clock;  // the day fraction gathered before the first frame
  int frames;
  // The names that left the queues, frame by frame ("|" between frames).
  std::string popped;
  float countdownAfter;
  int cancels;
  float clockAfter;  // the day fraction gathered after the last frame
};

class EventSchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gClock = FakeClock{};
    InstallFakeClock();
    GameCalendar::Get().Init();
    EventScheduler::Get().Clear();
    EventScheduler::Get().mClock = 0.0f;
  }
  void TearDown() override {
    EventScheduler::Get().Clear();
    for (EventMessage* m : mHeld) RefCount::Release(m, "test");
    SetEventLinks({});
  }
  // A stub queued with its due day, delay and name; the test holds it too,
  // so that it can be seen after it leaves the queues.
  EventStub* Post(const Posted& p) {
    auto* stub = new EventStub(0, p.name, "");
    stub->Unref("test builder");
    stub->AddRef("test");
    stub->mName = p.name;
    stub->mDueDay = GameCalendar::Get().GetDay() + p.dueIn;
    stub->mDelay = p.delay;
    EventScheduler::Get().Register(p.queue, stub);
    mHeld.push_back(stub);
    return stub;
  }
  static bool Queued(const EventMessage* m) {
    for (const auto& q : EventScheduler::Get().Queues())
      for (const EventMessage* x : q)
        if (x == m) return true;
    return false;
  }
  std::vector<EventMessage*> mHeld;
};

TEST_F(EventSchedulerTest, EdgeCases) {
  const Case cases[] = {
      {"same day in registration order, an earlier day first",
       {{6, 0, 0, "A"}, {6, 0, 0, "B"}, {6, -2, 0, "C"}}, 3, 0.016f, 0.0f, false, 0, 0, 3, "C|A|B", 0, 0, 0},
      {"a due message in queue 6 waits behind a later one in queue 4",
       {{4, 10, 0, "Later"}, {6, 0, 0, "Due"}}, 3, 0.016f, 0.0f, false, 0, 0, 3, "||", 0, 0, 0},
      {"a delay of 2 s runs out after 2 s of normal play",
       {{6, 0, 2.0f, "D"}}, 3, 0.5f, 0.0f, false, 0, 0, 5, "|||D|", 0, 0, 0},
      {"at fast speed the delay is dropped", {{6, 0, 2.0f, "D"}}, 4, 0.5f, 0.0f, false, 0, 0, 1, "D", 0, 0, 0},
      {"paused, the delay never runs down", {{6, 0, 2.0f, "D"}}, 1, 0.5f, 0.0f, false, 0, 0, 20, std::string(19, '|'), 0, 0, 0},
      {"queue 0 holds everything and drops fast time",
       {{0, 0, 0, "Lander"}, {6, 0, 0, "Due"}}, 4, 0.016f, 0.6f, false, 0, 0, 3, "||", 0, 3, 0},
      {"a countdown counts down and holds the scheduler", {{6, 0, 0, "A"}}, 3, 0.25f, 0.0f, false, 0.6f, 0, 4, "|||A", 0, 0, 0},
      {"a hold of -1 stays", {{6, 0, 0, "A"}}, 3, 0.25f, 0.0f, false, -1.0f, 0, 3, "||", -1.0f, 0, 0},
      {"Tab clears a hold of -1", {{6, 0, 0, "A"}}, 5, 0.25f, 0.0f, true, -1.0f, 0, 1, "A", 0, 0, 0},
      {"Tab clears a countdown", {{6, 0, 0, "A"}}, 5, 0.25f, 0.0f, true, 3.0f, 0, 1, "A", 0, 0, 0},
      {"a day fraction of 1.5 ends one day and starts again from 0", {}, 3, 0.016f, 0.5f, false, 0, 1.0f, 1, "", 0, 0, 0},
      {"the day does not end while tomorrow's message is due, and it pops",
       {{6, 1, 0, "Tomorrow"}}, 3, 0.016f, 0.6f, false, 0, 0, 3, "||Tomorrow", 0, 0, 1.2f},
      {"the day step gathers at normal speed", {}, 3, 0.016f, 0.25f, false, 0, 0, 3, "||", 0, 0, 0.75f},
      {"paused, no day step gathers", {}, 2, 0.016f, 0.25f, false, 0, 0, 3, "||", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::vector<EventStub*> posted;
    for (const Posted& p : c.posted) posted.push_back(Post(p));
    gClock.level = c.level;
    gClock.frame = c.frame;
    gClock.day = c.day;
    gClock.tab = c.tab;
    EventScheduler& s = EventScheduler::Get();
    s.mCountdown = c.countdown;
    s.mClock = c.clock;
    std::string popped;
    std::vector<bool> was(posted.size(), true);
    for (int f = 0; f < c.frames; ++f) {
      if (f) popped += "|";
      s.Update();
      for (size_t i = 0; i < posted.size(); ++i) {
        const bool now = Queued(posted[i]);
        if (was[i] && !now) popped += posted[i]->mName;
        was[i] = now;
      }
    }
    EXPECT_EQ(popped, c.popped);
    EXPECT_EQ(s.mCountdown, c.countdownAfter);
    EXPECT_EQ(gClock.cancels, c.cancels);
    EXPECT_FLOAT_EQ(s.mClock, c.clockAfter);
    // A popped message keeps only the test's hold (the event screen is not built).
    for (EventStub* m : posted) EXPECT_EQ(m->GetCount(), Queued(m) ? 2 : 1) << m->mName;
    TearDown();
    mHeld.clear();
  }
}

TEST_F(EventSchedulerTest, ARunningTrialHoldsMessagesAndCampaignTime) {
  static bool trial;
  trial = true;
  EventLinks links = GetEventLinks();
  links.trialRunning = [] { return trial; };
  SetEventLinks(links);
  EventStub* due = Post({6, 0, 0, "Due"});
  gClock.level = 3;
  gClock.frame = 0.016f;
  gClock.day = 0.25f;
  EventScheduler& s = EventScheduler::Get();
  for (int f = 0; f < 3; ++f) s.Update();
  EXPECT_TRUE(Queued(due)) << "no message is handed out during a trial";
  EXPECT_FLOAT_EQ(s.mClock, 0.0f) << "and no campaign time passes";
  trial = false;
  s.Update();
  EXPECT_FALSE(Queued(due));
}

TEST_F(EventSchedulerTest, QueueBookkeeping) {
  EventScheduler& s = EventScheduler::Get();
  EXPECT_FALSE(s.AnyQueued());
  EXPECT_TRUE(s.NothingDue());
  EXPECT_EQ(s.LastDueDay(6), GameCalendar::Get().GetDay());
  EventStub* a = Post({3, 0, 0, "InThree"});
  EXPECT_TRUE(s.AnyQueued());
  EXPECT_TRUE(s.NothingDue()) << "queue 3 is never due";
  EventStub* b = Post({6, 40, 0, "Far"});
  EXPECT_EQ(s.LastDueDay(6), GameCalendar::Get().GetDay() + 40);
  EXPECT_EQ(s.FindByTitle(6, "Far"), b);
  EXPECT_EQ(s.FindByTitle(5, "Far"), nullptr);
  EXPECT_EQ(s.PendingLanderEvent(), nullptr);
  EventStub* c = Post({0, 0, 0, "Lander"});
  EXPECT_EQ(s.PendingLanderEvent(), c);
  EXPECT_FALSE(s.NothingDue());
  EXPECT_EQ(s.FindQueued("Far"), b);
  EXPECT_EQ(b->GetCount(), 1);  // given up with "PopEvent"
  EXPECT_EQ(s.FindQueued("Far"), nullptr);
  s.ClearFirstQueue();
  EXPECT_EQ(c->GetCount(), 1);
  EXPECT_TRUE(s.AnyQueued());
  // With a lander message waiting, the day still ends but nothing pops.
  Post({6, 0, 0, "Due"});
  Post({0, 0, 0, "Lander2"});
  s.mClock = 1.2f;
  s.EndDay();
  EXPECT_EQ(s.mClock, 0.0f);
  EXPECT_EQ(gClock.cancels, 1);
  EXPECT_NE(s.FindByTitle(6, "Due"), nullptr);
  s.Register(7, a);
  s.Register(-1, a);
  EXPECT_EQ(a->GetCount(), 2) << "a queue outside 0..6 takes nothing";
}

TEST_F(EventSchedulerTest, NextEventUrgencyFollowsTheLastQueuedDayAndTheHalfYear) {
  // 8 January: January is month 0, six months to July, 180 days: 0 from the half-year.
  EXPECT_EQ(NextEventUrgency(), 0);
  Post({6, 45, 0, "Soon"});
  EXPECT_EQ(NextEventUrgency(), 1);
  Post({4, 10, 0, "Urgent"});
  EXPECT_EQ(NextEventUrgency(), 1) << "queue 6 overrides queue 4";
  Post({6, 10, 0, "Sooner"});
  EXPECT_EQ(NextEventUrgency(), 1) << "the last of the queue counts";
  Post({6, 100, 0, "Late"});
  EXPECT_EQ(NextEventUrgency(), 0);
}

// With nothing queued, the months to the next half-year boundary decide:
// 1 January and 1 July; 30 days or less give 2, 90 or less 1. From year 11
// on the calendar has no say.
TEST_F(EventSchedulerTest, NextEventUrgencyCountsTheMonthsToTheHalfYear) {
  const struct {
    float day;  // the 15th of the month, days since 1 January 2072
    int month, urgency;
  } cases[] = {{14, 0, 0}, {105, 3, 1}, {135, 4, 1}, {166, 5, 2}, {196, 6, 0},
               {288, 9, 1}, {349, 11, 2}, {4032, 132, -1}};
  for (const auto& c : cases) {
    GameCalendar::Get().mDay = c.day;
    ASSERT_EQ(GameCalendar::Get().MonthIndex(), c.month) << c.day;
    EXPECT_EQ(NextEventUrgency(), c.urgency) << "month " << c.month;
  }
}

TEST(EncounterQuotaTest, TwoPlacesPerGroup) {
  EXPECT_EQ(EncounterGroupOf(0), 0);
  EXPECT_EQ(EncounterGroupOf(1), 10);
  EXPECT_EQ(EncounterGroupOf(6), 6);
  EXPECT_EQ(EncounterGroupOf(9), 10);
  EXPECT_EQ(EncounterGroupOf(-3), 10);
  EXPECT_EQ(EncounterGroupOf(1000), 10);
  // Three open of faction 1 fill group 10, so the queued one of faction 8
  // stays; faction 2 has two places, faction 4 one left after its open one.
  std::vector<QuotaEncounter> table = {
      {1, true, false, true}, {8, false, true, false}, {1, true, false, true}, {2, false, true, false},
      {1, true, false, true}, {2, false, true, false}, {2, false, true, false}, {4, true, false, true},
      {4, false, true, false}, {4, false, true, false},
  };
  EXPECT_EQ(ReleaseQueuedEncounters(table), (std::vector<size_t>{3, 5, 8}));
  EXPECT_TRUE(table[1].queued);
  EXPECT_FALSE(table[3].queued);
  EXPECT_TRUE(table[3].active);
  EXPECT_TRUE(table[6].queued);
  EXPECT_TRUE(table[9].queued);
}

TEST_F(EventSchedulerTest, TheSectionRoundTripsAndAHostileOneChangesNothing) {
  // Held by two queues and nothing else, as a saved game's messages are.
  EventStub* shared = Post({6, 3, 0.5f, "Shared"});
  EventScheduler::Get().Register(4, shared);
  shared->Unref("test");
  Post({0, 0, 0, "Lander"})->Unref("test");
  std::vector<unsigned char> bytes(1 << 14);
  {
    SArc arc(false, bytes.data(), bytes.size());
    EventSchedulerSection section = EventSchedulerSection::Capture(EventScheduler::Get());
    section.Serialise(arc, nullptr);
    ASSERT_FALSE(arc.Failed());
    bytes.resize(arc.Cursor());
  }
  // Queue 0 first: its count 1 and the lander's stub.
  int32_t firstCount = 0;
  std::memcpy(&firstCount, bytes.data(), 4);
  EXPECT_EQ(firstCount, 1);
  const int32_t live = LiveMessageCount;
  {
    MessageLoad load;
    EventSchedulerSection section;
    SArc arc(true, bytes.data(), bytes.size());
    section.Serialise(arc, &load);
    ASSERT_FALSE(arc.Failed());
    EXPECT_EQ(arc.Remaining(), 0u);
    EXPECT_EQ(load.Size(), 2u);
    ASSERT_EQ(section.queues[4].size(), 1u);
    ASSERT_EQ(section.queues[6].size(), 1u);
    EXPECT_EQ(section.queues[4][0], section.queues[6][0]);
    EXPECT_EQ(section.queues[6][0]->GetCount(), 2);  // as saved
    EXPECT_EQ(EventScheduler::Get().Queues()[6][0], shared) << "nothing changes until it is applied";
  }
  EXPECT_EQ(LiveMessageCount, live);
  // The test's holds back, for the tear-down to release.
  shared->AddRef("test");
  EventScheduler::Get().Queues()[0][0]->AddRef("test");

  // A saved count above the message's holders in the section (a third
  // holder the file does not hold) refuses it, and changes nothing.
  {
    shared->AddRef("elsewhere");
    std::vector<unsigned char> held(1 << 14);
    SArc out(false, held.data(), held.size());
    EventSchedulerSection::Capture(EventScheduler::Get()).Serialise(out, nullptr);
    ASSERT_FALSE(out.Failed());
    held.resize(out.Cursor());
    shared->Unref("elsewhere");
    MessageLoad load;
    EventSchedulerSection section;
    SArc in(true, held.data(), held.size());
    section.Serialise(in, &load);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(EventScheduler::Get().Queues()[6][0], shared);
  }
  EXPECT_EQ(LiveMessageCount, live);

  // A queue entry of kind 0 is no message.
  std::vector<unsigned char> empty = {1, 0, 0, 0, 1, 0, 0, 0, 0};
  empty.resize(9 + 6 * 4, 0);
  MessageLoad load;
  EventSchedulerSection section;
  SArc arc(true, empty.data(), empty.size());
  section.Serialise(arc, &load);
  EXPECT_TRUE(arc.Failed());
}

}  // namespace

namespace {

// Queue 3 waits while the lander is away; the queues after it do not.
TEST_F(EventSchedulerTest, QueueThreeWaitsWhileTheLanderIsAway) {
  EventScheduler& s = EventScheduler::Get();
  EventStub* three = Post({3, 0, 0, "Three"});
  EventStub* four = Post({4, 0, 0, "Four"});
  const int32_t state = Lander::Live().mState;
  Lander::Live().mState = LANDER_TRAVELLING;
  EXPECT_EQ(s.PopEvent(), four) << "queue 3 passed over";
  EXPECT_EQ(s.PopEvent(), nullptr);
  EXPECT_TRUE(Queued(three));
  Lander::Live().mState = LANDER_HOME;
  EXPECT_EQ(s.PopEvent(), three) << "home again, queue 3 is first";
  Lander::Live().mState = state;
}

}  // namespace
