// The event screen through the real Main and UI tree: messages queued for
// today stop campaign time until they are in play as cards, a click on a
// card opens its message on the message page with its pages and choices,
// and a read card leaves the stack once the page has closed.

#include <filesystem>

#include "MainRoadFixture.h"
#include "app/commands/UIEvents.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventStub.h"
#include "events/pages/TextPages.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/UIButton.h"
#include "hud/EventStack.h"
#include "hud/TopBar.h"
#include "cutscenes/TutorialFacts.h"
#include "cutscenes/TutorialSequence.h"
#include "hud/MessagePage.h"
#include "strategy/calendar/GameCalendar.h"
#include "support/RunFolder.h"

namespace {

int gChosen = -2;
void RememberChoice(int32_t choice) { gChosen = choice; }

class EventScreenRoadTest : public MainRoadTest {
 protected:
  // The game's own data, so that the saved campaign loads in the game too.
  void StartCampaign() {
    EnterScratchRunFolder();
    mMain = std::make_unique<Main>();
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
    EXPECT_TRUE(DeferredEvent::Get().Poll());
    ASSERT_TRUE(DeferredEvent::Get().Arm());
    EXPECT_FALSE(DeferredEvent::Get().Poll());
    ASSERT_FALSE(Game::Get()->mStopped);
    // The story stays closed, so that only the test's own messages come
    // into play: the intro is taken as begun and the message the new game's
    // story pass queued is dropped.
    ASSERT_NE(StoryDB::Get(), nullptr);
    // The opening cutscene, which waits on the story, goes with it.
    StoryDB::Get()->FindEntry("INTRO")->mStatus = STORY_RUNNING;
    EventScheduler::Get().Clear();
    StartCutscene(-1);
  }
  // Frames of the HUD's step (which sets the event layer's flag) and the
  // stack drawn as the HUD draws it, which moves the cards.
  static void Settle(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) {
      HUD::Get()->Update();
      EventStack::Render(*REvents::Get(), 0.05f);
    }
  }
  static void ClickAt(const Vec2& point) {
    OnMouseDown(1, point.x, point.y);
    OnMouseUp(1, point.x, point.y);
  }
};

TEST_F(EventScreenRoadTest, QueuedMessagesBecomeCardsThatOpenOnTheMessagePage) {
  StartCampaign();
  REvents* screen = REvents::Get();
  ASSERT_NE(screen, nullptr);
  EventScheduler& scheduler = EventScheduler::Get();
  ASSERT_NE(GetEventsGeneric(), nullptr);
  EventStub* notice = GetEventsGeneric()->Simple(2, "Storm Report", "The storm front has moved north.");
  notice->mName = "storm";
  // Five one-line paragraphs: four on the first page, the fifth on a second.
  auto* choice = new EventStub(3, "Salvage Rights", "One.\nTwo.\nThree.\nFour.\nFive.", "Claim it", "Leave it");
  choice->Unref("test builder");
  choice->mName = "salvage";
  choice->mOnChoice = nullptr;
  scheduler.Register(EventScheduler::kMainQueue, notice);
  scheduler.Register(EventScheduler::kMainQueue, choice);

  // Due today: the day does not end while they wait, and each frame puts
  // one in play.
  PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
  const float day = GameCalendar::Get().mDay;
  Play(1);
  ASSERT_EQ(screen->InPlay().size(), 1u);
  EXPECT_EQ(GameCalendar::Get().mDay, day);
  Play(1);
  ASSERT_EQ(screen->InPlay().size(), 2u);
  EXPECT_EQ(GameCalendar::Get().mDay, day);
  EXPECT_FALSE(scheduler.AnyQueued());
  EXPECT_EQ(NextEventUrgency(), -1);  // cards are in play
  // Nothing is due now: time goes on.
  Play(5);
  EXPECT_GT(GameCalendar::Get().mDay, day);

  // The second card, 38 pixels below the first, opens its message.
  Settle(1.0f);
  EventStack::CardBox first, second;
  ASSERT_TRUE(EventStack::LocateCard(*screen, "storm", first));
  ASSERT_TRUE(EventStack::LocateCard(*screen, "salvage", second));
  EXPECT_FLOAT_EQ(second.anchor.y - first.anchor.y, 38.0f);
  EXPECT_FLOAT_EQ(first.max.x, float(UIScreenSize.w));
  // This campaign with its two cards, kept to look at in the running game.
  const std::string name = "Two cards";
  ASSERT_TRUE(Game::Get()->SaveLoad("Save\\Auto\\Game.sav", false, &name));
  const std::filesystem::path out = testsupport::RunFolder() / "../test-output/events";
  std::filesystem::create_directories(out);
  std::filesystem::copy_file(UserPath("Save/Auto/Game.sav"), out / "TwoCards.sav",
                             std::filesystem::copy_options::overwrite_existing);
  ClickAt(Vec2{(second.min.x + second.max.x) / 2, (second.min.y + second.max.y) / 2});
  HUD* hud = HUD::Get();
  ASSERT_EQ(hud->CurrentScreenIndex(), HUD::kMessage);
  EXPECT_EQ(screen->Current(), choice);
  EXPECT_EQ(LastMessage().message, choice);
  EXPECT_TRUE(choice->mSeen);
  // Two pages: "Next" first, and not yet resolved.
  ASSERT_EQ(UIMessage::Get()->Pages().size(), 2u);
  EXPECT_EQ(UIMessage::Get()->Pages()[1], (TextPage{"Five."}));
  EXPECT_FALSE(choice->IsResolved());
  // The first click shows the half-typed page whole, the next turns it; the
  // second page is read once it too is shown whole.
  PostUIEvent(UIEvent{EVENT_NEXT_PAGE, 0}, 1);
  EXPECT_EQ(choice->mPage, 0);
  EXPECT_EQ(choice->mFurthestPage, 0);
  PostUIEvent(UIEvent{EVENT_NEXT_PAGE, 0}, 1);
  EXPECT_EQ(choice->mPage, 1);
  EXPECT_FALSE(choice->IsResolved());
  PostUIEvent(UIEvent{EVENT_NEXT_PAGE, 0}, 1);
  EXPECT_EQ(choice->mPage, 1);
  EXPECT_TRUE(choice->IsResolved());
  // Time is held while the page is read; a resolved card stays until it closes.
  Play(20);
  Settle(1.0f);
  EXPECT_EQ(screen->InPlay().size(), 2u);

  // The choice reaches the message through the page's button.
  choice->mOnChoice = &RememberChoice;
  UIRect* leave = ChoiceRow(1);
  ASSERT_NE(leave, nullptr);
  EXPECT_EQ(ChoiceLabel(1), "Leave it");
  Click(leave);
  EXPECT_EQ(gChosen, 1);
  // The key 1 chooses the first option.
  hud->OnKey('1');
  EXPECT_EQ(gChosen, 0);

  // Closing the page: the resolved card leaves within half a second and
  // is released; the current and last holders keep it alive until they let go.
  PostUIEvent(UIEvent{TAP_EXIT, 0}, 1);
  EXPECT_EQ(hud->CurrentScreenIndex(), -1);
  EXPECT_EQ(gChosen, -1);  // the page closed with the message open
  choice->mOnChoice = nullptr;
  Settle(0.55f);
  Play(1);
  ASSERT_EQ(screen->InPlay().size(), 1u);
  EXPECT_EQ(screen->InPlay()[0], notice);
  EXPECT_EQ(screen->Current(), choice);

  // A click beside the cards is not the event screen's.
  EXPECT_FALSE(screen->OnMouseButton(1, true) && EventStack::HoveredCard() == nullptr);
}

}  // namespace

namespace {

// Ninety days at the fastest speed: each message that opens at once stops
// campaign time on its day until its page is closed.
TEST_F(EventScreenRoadTest, NinetyFastDaysStopForEachMessageUntilItCloses) {
  // Free play: the tutorial's tip cards, which the drawn pages bring up,
  // would hold time too.
  TutorialMgr::SetEnabled(false);
  StartCampaign();
  GameCalendar& calendar = GameCalendar::Get();
  const int start = calendar.GetDay();
  for (int dueIn : {30, 60}) {
    EventStub* stub = GetEventsGeneric()->Simple(2, "Day " + std::to_string(dueIn), "The scouts report in.");
    stub->mDueDay = start + dueIn;
    stub->mShowAtOnce = true;
    EventScheduler::Get().Register(EventScheduler::kMainQueue, stub);
  }
  HUD* hud = HUD::Get();
  int shown = 0;
  for (int frames = 0; calendar.GetDay() < start + 90 && frames < 200000; ++frames) {
    if (GameClock::StoredLevel() != 5) PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
    Play(1);
    if (hud->CurrentScreenIndex() != HUD::kMessage) continue;
    ++shown;
    // Opened on its own day; time holds while it is read.
    EXPECT_EQ(calendar.GetDay(), start + 30 * shown);
    const float held = calendar.mDay;
    Play(50);
    EXPECT_EQ(calendar.mDay, held);
    // A click shows it whole; "Continue" closes it, and time goes on.
    PostUIEvent(UIEvent{EVENT_NEXT_PAGE, 1}, 1);
    UIRect* next = ChoiceRow(0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(ChoiceLabel(0), "Continue");
    Click(next);
    EXPECT_NE(hud->CurrentScreenIndex(), HUD::kMessage);
  }
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(calendar.GetDay(), start + 90);
  EXPECT_FALSE(EventScheduler::Get().AnyQueued());
}

// A message with nothing to choose, such as a battle report, closes by the
// page's red X; the message hears that no choice was made. The closing
// layout's banner has no X.
TEST_F(EventScreenRoadTest, AMessageWithoutChoicesClosesByItsRedX) {
  StartCampaign();
  REvents* screen = REvents::Get();
  auto* report = new EventStub(3, "Battle Report", "Two wounded, none lost.");
  report->Unref("test builder");
  report->mForm = kFormLong;
  report->mOnChoice = &RememberChoice;
  ASSERT_EQ(report->ChoiceCount(), 0);
  EventScheduler::Get().Register(EventScheduler::kMainQueue, report);
  PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
  Play(1);
  ASSERT_EQ(screen->InPlay().size(), 1u);
  screen->Show(report);
  HUD* hud = HUD::Get();
  ASSERT_EQ(hud->CurrentScreenIndex(), HUD::kMessage);
  DrawFrames(1);
  UIExitButton* exit = UIMessage::Get()->ExitButton();
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(exit->visible);
  gChosen = -2;
  // The X is the lower half of the button: click there.
  float x = exit->x + exit->width / 2, y = exit->y + exit->height * 0.75f;
  for (const UIRect* p = exit->parent; p; p = p->parent) x += p->x, y += p->y;
  ClickAt(Vec2{x, y});
  EXPECT_EQ(hud->CurrentScreenIndex(), -1);
  EXPECT_EQ(gChosen, -1);
  report->mOnChoice = nullptr;

  auto* banner = new EventStub(3, "Volgar Vanquished", "The war is over.", "Continue");
  banner->Unref("test builder");
  banner->mForm = kFormCutsceneFinal;
  EventScheduler::Get().Register(EventScheduler::kMainQueue, banner);
  Play(1);
  screen->Show(banner);
  DrawFrames(1);
  EXPECT_FALSE(UIMessage::Get()->ExitButton()->visible);
}

// The quick advance: the top bar's envelope, the key Q and Enter on the
// strategy layer open the cards in play in turn, the unseen ones first, then
// the one after the message last shown.
TEST_F(EventScreenRoadTest, TheEnvelopeQAndEnterOpenTheCardsInPlayInTurn) {
  StartCampaign();
  REvents* screen = REvents::Get();
  EventScheduler& scheduler = EventScheduler::Get();
  EventStub* storm = GetEventsGeneric()->Simple(2, "Storm Report", "The storm front has moved north.");
  EventStub* salvage = GetEventsGeneric()->Simple(3, "Salvage Rights", "A wreck drifts below us.");
  scheduler.Register(EventScheduler::kMainQueue, storm);
  scheduler.Register(EventScheduler::kMainQueue, salvage);
  PostUIEvent(UIEvent{SET_GAME_SPEED, 3}, 1);
  Play(2);
  ASSERT_EQ(screen->InPlay().size(), 2u);
  HUD* hud = HUD::Get();
  ASSERT_NE(hud->CurrentScreenIndex(), HUD::kMessage);

  const UIRect* envelope = nullptr;
  for (UIRect* child : hud->GetTopBar()->Buttons()->children)
    if (auto* button = dynamic_cast<UITopButton*>(child); button && button->mEvent.code == TAP_MENU_MESSAGE)
      envelope = button;
  ASSERT_NE(envelope, nullptr);
  // Unseen cards first, in stack order: the envelope opens the first ...
  Click(envelope);
  ASSERT_EQ(hud->CurrentScreenIndex(), HUD::kMessage);
  EXPECT_EQ(LastMessage().message, storm);
  PostUIEvent(UIEvent{TAP_EXIT, 0}, 1);
  ASSERT_EQ(hud->CurrentScreenIndex(), -1);
  // ... and Q the second, which the player has not seen yet.
  hud->OnKey('Q');
  ASSERT_EQ(hud->CurrentScreenIndex(), HUD::kMessage);
  EXPECT_EQ(LastMessage().message, salvage);
  PostUIEvent(UIEvent{TAP_EXIT, 0}, 1);
  // Both seen: Enter opens the card after the last one shown, wrapping.
  hud->OnKey(13);
  ASSERT_EQ(hud->CurrentScreenIndex(), HUD::kMessage);
  EXPECT_EQ(LastMessage().message, storm);
  // On a base page Q does the same.
  PostUIEvent(UIEvent{TAP_EXIT, 0}, 1);
  hud->ShowScreen(HUD::kFirstPage + 1);
  ASSERT_NE(hud->CurrentScreen(), nullptr);
  hud->OnKey('Q');
  ASSERT_EQ(hud->CurrentScreenIndex(), HUD::kMessage);
  EXPECT_EQ(LastMessage().message, salvage);
}

// The developer preview of the sample messages: back from the first shows
// the last, forward wraps to the first, button 2 hides the page.
TEST_F(EventScreenRoadTest, TheSamplePreviewStepsThroughTheFiveSamples) {
  StartCampaign();
  HUD* hud = HUD::Get();
  PostUIEvent(UIEvent{TEST_EVENT, HUD::kMessage}, 1);
  ASSERT_EQ(hud->CurrentScreenIndex(), HUD::kMessage);
  ASSERT_NE(LastMessage().message, nullptr);
  EXPECT_EQ(LastMessage().message->Title(), "Drifter");
  EXPECT_EQ(LastMessage().message->ChoiceLabel(1), "Destroy the city");
  EXPECT_EQ(LastMessage().message->mDueDay, GameCalendar::Get().GetDay());
  PostUIEvent(UIEvent{TEST_EVENT, HUD::kMessage}, 3);
  EXPECT_EQ(LastMessage().message->Title(), "The Plague");
  PostUIEvent(UIEvent{CYCLE_EVENT, HUD::kMessage}, 4);
  EXPECT_EQ(LastMessage().message->Title(), "The Dragon Hunter");
  EXPECT_EQ(LastMessage().message->Body().rfind("Sir, one of my security teams", 0), 0u);
  PostUIEvent(UIEvent{TEST_EVENT, HUD::kMessage}, 2);
  EXPECT_EQ(hud->CurrentScreenIndex(), -1);
  EXPECT_FALSE(EventScheduler::Get().AnyQueued());  // shown, never queued
}

}  // namespace

namespace {

// The HUD's event hooks: the message button lights for an unseen card, the
// advance input releases the scheduler's hold, and no advance is offered
// while the open message still waits for its choice.
TEST_F(EventScreenRoadTest, TheHudFollowsTheCardsAndTheOpenMessage) {
  StartCampaign();
  HUD* hud = HUD::Get();
  UITopButton* messages = nullptr;
  for (UIRect* child : hud->GetTopBar()->Buttons()->children)
    if (auto* button = dynamic_cast<UITopButton*>(child); button && button->mEvent.code == TAP_MENU_MESSAGE)
      messages = button;
  ASSERT_NE(messages, nullptr);
  EXPECT_EQ(messages->ColourIndex(), 3);
  auto* stub = new EventStub(1, "Long Read", "One\nTwo\nThree\nFour\nFive", "Done");
  stub->Unref("test builder");
  REvents::Get()->AddInPlay(stub);
  EXPECT_EQ(messages->ColourIndex(), 4);  // unseen

  EventScheduler::Get().mCountdown = -1.0f;
  hud->OnAdvanceInput(true);
  EXPECT_EQ(EventScheduler::Get().mCountdown, 0.0f);

  EXPECT_TRUE(CanAdvanceToEvent());
  REvents::Get()->Show(stub);
  ASSERT_EQ(hud->CurrentScreenIndex(), HUD::kMessage);
  EXPECT_EQ(messages->ColourIndex(), 5);
  EXPECT_FALSE(CanAdvanceToEvent());  // the first of two pages
  // A right click runs the message to its end.
  PostUIEvent(UIEvent{EVENT_NEXT_PAGE, 0}, 4);
  EXPECT_TRUE(CanAdvanceToEvent());
  PostUIEvent(UIEvent{TAP_EXIT, 0}, 1);
  EXPECT_EQ(messages->ColourIndex(), 3);  // seen now
  // The panel editor holds the events while it is open.
  GUIRenderer::Get().mActive = true;
  EXPECT_FALSE(CanAdvanceToEvent());
  GUIRenderer::Get().mActive = false;
  EXPECT_TRUE(CanAdvanceToEvent());

  // A button that opens the message screen offers its event when hovered,
  // but not while a screen of the big panel is open.
  UIButton open("Read", SHOW_MESSAGE, 0);
  ASSERT_EQ(hud->CurrentScreenIndex(), -1);
  SetMouseEvent(ME_NULL, 0, 0);
  open.OnHover();
  EXPECT_EQ(GetMouseEvent().code, SHOW_MESSAGE);
  hud->ShowScreen(HUD::kFirstPage + 1);
  SetMouseEvent(ME_NULL, 0, 0);
  open.OnHover();
  EXPECT_EQ(GetMouseEvent().code, 0);
  UIButton other("Close", TAP_EXIT, 0);
  other.OnHover();
  EXPECT_EQ(GetMouseEvent().code, TAP_EXIT);
  hud->ShowScreen(-1);
}

}  // namespace

namespace {

// The tutorial reads the cards: its pointer finds a card by name, and its
// facts see a pending lander event, a later page of the open message and a
// long report on show.
TEST_F(EventScreenRoadTest, TheTutorialFindsCardsAndReadsTheOpenMessage) {
  StartCampaign();
  REvents* screen = REvents::Get();
  auto* report = new EventStub(3, "Battle Report", "A\nB\nC\nD\nE");
  report->Unref("test builder");
  report->mName = "report";
  report->mForm = kFormLong;
  screen->AddInPlay(report);
  Settle(1.0f);
  TutorialTarget target;
  target.word = "MESSAGE";
  target.arg = "report";
  target.Find();
  ASSERT_TRUE(target.found);
  EXPECT_FLOAT_EQ(target.rect[2], float(UIScreenSize.w));
  EXPECT_FLOAT_EQ(target.rect[1], 45.0f + 18 - 22);
  target.arg = "none such";
  target.Find();
  EXPECT_FALSE(target.found);

  EXPECT_FALSE(EvalCondition("ShowingBattleReport()"));
  screen->Show(report);
  EXPECT_TRUE(EvalCondition("ShowingBattleReport()"));
  EXPECT_FALSE(EvalCondition("MessagePageNotOne()"));
  // A long report scrolls as one list; a chat message turns its pages (the
  // first click shows the page whole, the second turns it).
  PostUIEvent(UIEvent{EVENT_NEXT_PAGE, 0}, 1);
  EXPECT_FALSE(EvalCondition("MessagePageNotOne()"));
  report->mForm = kFormChat;
  screen->Show(report);
  PostUIEvent(UIEvent{EVENT_NEXT_PAGE, 0}, 1);
  PostUIEvent(UIEvent{EVENT_NEXT_PAGE, 0}, 1);
  EXPECT_TRUE(EvalCondition("MessagePageNotOne()"));
  PostUIEvent(UIEvent{TAP_EXIT, 0}, 1);

  EXPECT_FALSE(EvalCondition("PendingBattle()"));
  EventStub* combat = MakeInterceptEvent();
  EventScheduler::Get().Register(EventScheduler::kLanderQueue, combat);
  EXPECT_TRUE(EvalCondition("PendingBattle()"));
  EventScheduler::Get().ClearFirstQueue();
}

}  // namespace
