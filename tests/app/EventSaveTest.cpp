// The event scheduler's queues in a whole saved game: a message shared by
// two queues comes back shared with its saved count, and a file whose
// scheduler section holds an unknown kind or an inflated count is refused
// with the running game's queues unchanged. The Game installs the events'
// links and builders: the campaign-failure card reaches queue 6.

#include <cstring>
#include <string>

#include "AppFixture.h"
#include "app/game/Game.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventCard.h"
#include "events/messages/EventStub.h"
#include "events/screen/REvents.h"
#include "events/scheduler/EventLinks.h"
#include "strategy/base/Forecast.h"
#include "events/scheduler/EventScheduler.h"
#include "gui/tree/Notifications.h"
#include "strategy/base/Player.h"
#include "strategy/calendar/GameCalendar.h"

namespace {

class EventSaveTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    mNotices = std::make_unique<Notifications>();
  }
  void TearDown() override {
    EventScheduler::Get().Clear();
    mNotices.reset();
    GameCalendar::Get().Init();
    AppTest::TearDown();
  }
  static EventStub* Queue(int queue, const char* title, int dueIn) {
    auto* stub = new EventStub(4, title, std::string("About ") + title, "Continue");
    stub->Unref("test builder");
    stub->mDueDay = GameCalendar::Get().GetDay() + dueIn;
    EventScheduler::Get().Register(queue, stub);
    return stub;
  }
  std::string Slot(int n) const { return UserPath("Save/Game" + std::to_string(n) + ".sav"); }
  std::unique_ptr<Notifications> mNotices;
};

// The scheduler section is the file's last: queue 0's count, then its
// stubs, and so on to queue 6. With one stub in queue 4 shared by queue 6,
// the tail is: count 0 (queue 0) ... count 1 (queue 4), the stub, count 0
// (queue 5), count 1 (queue 6), "first" false and the identity.
TEST_F(EventSaveTest, ASharedQueuedMessageRoundTripsThroughTheGameSave) {
  Game game;
  game.NewGame(0, -1);
  EventStub* shared = Queue(4, "Storm Front", 3);
  EventScheduler::Get().Register(6, shared);
  Queue(6, "Later", 9);
  ASSERT_EQ(shared->GetCount(), 2);
  ASSERT_TRUE(game.SaveSlot(1, game.SaveName()));

  EventScheduler::Get().Clear();
  Queue(6, "Running", 0);
  ASSERT_TRUE(game.LoadSlot(1));
  const auto& queues = EventScheduler::Get().Queues();
  ASSERT_EQ(queues[4].size(), 1u);
  ASSERT_EQ(queues[6].size(), 2u);
  EXPECT_EQ(queues[4][0], queues[6][0]);
  EXPECT_EQ(queues[4][0]->GetCount(), 2);
  EXPECT_EQ(queues[4][0]->Title(), "Storm Front");
  EXPECT_EQ(queues[4][0]->Body(), "About Storm Front");
  EXPECT_EQ(queues[4][0]->mDueDay, GameCalendar::Get().GetDay() + 3);
  EXPECT_EQ(queues[6][1]->Title(), "Later");
  EXPECT_TRUE(queues[0].empty());
}

TEST_F(EventSaveTest, AHostileSchedulerSectionIsRefusedAndTheQueuesStay) {
  Game game;
  game.NewGame(0, -1);
  Queue(6, "Saved", 2);
  ASSERT_TRUE(game.SaveSlot(1, game.SaveName()));
  const std::string good = testsupport::ReadFile(Slot(1));
  // The saved stub's kind: the file ends with queue 6's count, its stub and
  // nothing after; the stub begins right after queue 6's count, which
  // follows six empty counts.
  // "first", kind and identity; the base (60 bytes with an empty name), the
  // speaker and choice count, six strings, icon, cell, flag, form, callback
  // and listener.
  const size_t stubBytes = 1 + 4 + 4 + 60 + 8 + (4 + 5) + (4 + 11) + (4 + 8) + 3 * 4 + 4 + 4 + 1 + 4 + 4 + 4;
  const size_t queue6At = good.size() - stubBytes - 4;
  int32_t count = 0;
  std::memcpy(&count, good.data() + queue6At, 4);
  ASSERT_EQ(count, 1) << "the layout above no longer holds";

  EventScheduler::Get().Clear();
  EventStub* running = Queue(6, "Running", 0);
  const auto put = [&](size_t at, int32_t value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  const std::pair<const char*, std::string> hostile[] = {
      {"kind 99", put(queue6At + 4 + 1, 99)},
      {"a queue count past the bytes left", put(queue6At, 2)},
      {"a queue count past the int", put(queue6At, 0x7FFFFFFF)},
      {"queue 0's count inflated", put(queue6At - 6 * 4, 1000000)},
      {"a saved count below its holder", put(queue6At + 4 + 1 + 4 + 4, 0)},
      {"a saved count above its holder, kept for ever", put(queue6At + 4 + 1 + 4 + 4, 5)},
  };
  const int32_t live = LiveMessageCount;
  for (const auto& [what, bytes] : hostile) {
    testsupport::WriteFile(Slot(2), bytes);
    EXPECT_FALSE(game.LoadSlot(2)) << what;
    const auto& queues = EventScheduler::Get().Queues();
    ASSERT_EQ(queues[6].size(), 1u) << what;
    EXPECT_EQ(queues[6][0], running) << what;
    EXPECT_EQ(running->GetCount(), 1) << what;
    EXPECT_EQ(LiveMessageCount, live) << what << ": the refused load left a message behind";
  }
  // The unchanged file still loads.
  testsupport::WriteFile(Slot(2), good);
  ASSERT_TRUE(game.LoadSlot(2));
  EXPECT_EQ(EventScheduler::Get().Queues()[6][0]->Title(), "Saved");
}

// The event screen's section: a card in play that is also queued and open
// as the current message and the last one shown is stored once and comes
// back with every holder; the deck's cards come back in their order.
TEST_F(EventSaveTest, TheEventScreenRoundTripsWithItsSharedCardsAndDeck) {
  Game game;
  game.NewGame(0, -1);
  REvents* screen = REvents::Get();
  ASSERT_NE(screen, nullptr);
  EventStub* shared = Queue(6, "Shared", 4);
  screen->AddInPlay(shared);
  auto* other = new EventStub(1, "Other", "In play alone", "Yes", "No");
  other->Unref("test builder");
  screen->AddInPlay(other);
  screen->Show(shared);  // no message page in this game: only the holder changes
  LastMessage().message = shared;
  shared->AddRef(LastMessage().tag);
  ASSERT_EQ(shared->GetCount(), 4);
  EventDeck& deck = screen->Deck();
  deck.Fill();
  std::vector<int32_t> order;
  for (EventMessage* card : deck.mActiveDeck) order.push_back(static_cast<EventCard*>(card)->mIndex);
  ASSERT_TRUE(game.SaveSlot(1, game.SaveName()));

  game.NewGame(0, -1);
  ASSERT_TRUE(screen->InPlay().empty());
  ASSERT_TRUE(game.LoadSlot(1));
  ASSERT_EQ(screen->InPlay().size(), 2u);
  EventMessage* back = screen->InPlay()[0];
  EXPECT_EQ(back->Title(), "Shared");
  EXPECT_EQ(back, screen->Current());
  EXPECT_EQ(back, LastMessage().message);
  EXPECT_EQ(back, EventScheduler::Get().Queues()[6].at(0));
  EXPECT_EQ(back->GetCount(), 4);
  EXPECT_EQ(screen->InPlay()[1]->ChoiceLabel(1), "No");
  std::vector<int32_t> loaded;
  for (EventMessage* card : deck.mActiveDeck) loaded.push_back(static_cast<EventCard*>(card)->mIndex);
  EXPECT_EQ(loaded, order);
}

// The event screen's section comes just before the scheduler's seven empty
// counts: the deck's two empty piles, the cards in play, and the current
// and last message (here none). A card of kind 99 or of kind 0 (no
// message), a count past the bytes and a back reference to nothing are
// refused with the running cards kept.
TEST_F(EventSaveTest, AHostileEventScreenSectionIsRefusedAndTheCardsStay) {
  Game game;
  game.NewGame(0, -1);
  REvents* screen = REvents::Get();
  auto* saved = new EventStub(4, "Saved", "About Saved", "Continue");
  saved->Unref("test builder");
  screen->AddInPlay(saved);
  ASSERT_TRUE(game.SaveSlot(1, game.SaveName()));
  const std::string good = testsupport::ReadFile(Slot(1));
  // From the end: seven queue counts, two empty held messages (5 bytes
  // each), the stub, the in-play count.
  const size_t stubBytes = 1 + 4 + 4 + 60 + 8 + (4 + 5) + (4 + 11) + (4 + 8) + 3 * 4 + 4 + 4 + 1 + 4 + 4 + 4;
  const size_t inPlayAt = good.size() - 7 * 4 - 2 * 5 - stubBytes - 4;
  int32_t count = 0;
  std::memcpy(&count, good.data() + inPlayAt, 4);
  ASSERT_EQ(count, 1) << "the layout above no longer holds";

  game.NewGame(0, -1);
  auto* running = new EventStub(4, "Running", "", "Continue");
  running->Unref("test builder");
  screen->AddInPlay(running);
  const auto put = [&](size_t at, int32_t value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  std::string backToNothing = good;
  // The current message as a back reference ("first" false) to identity 77.
  const size_t currentAt = good.size() - 7 * 4 - 2 * 5;
  backToNothing[currentAt] = 0;
  std::memcpy(backToNothing.data() + currentAt + 1, "\x4d\0\0\0", 4);
  // The stub in play replaced by a mention of kind 0: a pile or the cards in
  // play never hold an empty place.
  const std::string noMessage = good.substr(0, inPlayAt + 4) + std::string("\x01\0\0\0\0", 5) +
                                good.substr(inPlayAt + 4 + stubBytes);
  const std::pair<const char*, std::string> hostile[] = {
      {"an in-play card that is no message", noMessage},
      {"kind 99", put(inPlayAt + 4 + 1, 99)},
      {"an in-play count past the bytes left", put(inPlayAt, 3)},
      {"a pile count past the int", put(inPlayAt - 8, 0x7FFFFFFF)},
      {"a back reference to nothing", backToNothing},
      {"a saved count above its holder", put(inPlayAt + 4 + 1 + 4 + 4, 2)},
  };
  const int32_t live = LiveMessageCount;
  for (const auto& [what, bytes] : hostile) {
    testsupport::WriteFile(Slot(2), bytes);
    EXPECT_FALSE(game.LoadSlot(2)) << what;
    ASSERT_EQ(screen->InPlay().size(), 1u) << what;
    EXPECT_EQ(screen->InPlay()[0], running) << what;
    EXPECT_EQ(running->GetCount(), 1) << what;
    EXPECT_EQ(LiveMessageCount, live) << what << ": the refused load left a message behind";
  }
  testsupport::WriteFile(Slot(2), good);
  ASSERT_TRUE(game.LoadSlot(2));
  ASSERT_EQ(screen->InPlay().size(), 1u);
  EXPECT_EQ(screen->InPlay()[0]->Title(), "Saved");
}

TEST_F(EventSaveTest, TheGameInstallsTheEventLinksAndBuilders) {
  {
    Game game;
    game.NewGame(0, -1);
    ASSERT_NE(GetEventsGeneric(), nullptr);
    ASSERT_NE(GetEventLinks().speedLevel, nullptr);
    // The campaign fails: its card is a simple message in queue 6.
    CPlayer::Get().mFate.Change(-1000.0f, 0);
    const auto& queue = EventScheduler::Get().Queues()[6];
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0]->Title(), "GAME OVER");
    EXPECT_EQ(queue[0]->Tag(), "INFO");
    EXPECT_EQ(queue[0]->GetCount(), 1);
    EXPECT_EQ(queue[0]->ChoiceLabel(0), "Continue");
  }
  EXPECT_EQ(GetEventsGeneric(), nullptr);
  EXPECT_EQ(GetEventLinks().speedLevel, nullptr);
}

}  // namespace
