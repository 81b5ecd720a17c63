// The event screen's cards, the event deck and the message text pages, with
// fixed text metrics.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "events/TriggerRegistry.h"
#include "events/deck/EventDeck.h"
#include "events/deck/EventDialog.h"
#include "events/messages/EventCard.h"
#include "events/messages/EventStub.h"
#include "events/pages/TextPages.h"
#include "events/scheduler/EventLinks.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "events/screen/SpeakerTags.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/calendar/GameCalendar.h"

namespace {

// Fixed metrics: words fill lines of at most 20 characters.
std::vector<std::string> WrapAtTwenty(const std::string& paragraph) {
  std::vector<std::string> lines;
  std::istringstream words(paragraph);
  std::string word, line;
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > 20) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  lines.push_back(line);
  return lines;
}

class TextPagesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetParagraphWrapper(&WrapAtTwenty); }
  void TearDown() override { SetParagraphWrapper(nullptr); }
};

TEST_F(TextPagesTest, ParagraphsFillPagesOfFourLines) {
  struct Case {
    const char* what;
    std::string text;
    TextPageList pages;
  };
  const Case cases[] = {
      {"three short paragraphs", "Alpha\nBeta\nGamma", {{"Alpha", "Beta", "Gamma"}}},
      {"a fifth line starts a page", "A\nB\nC\nD\nE", {{"A", "B", "C", "D"}, {"E"}}},
      {"marker lines only", "#speaker MED\n#mood calm", {}},
      {"marker lines dropped", "#note\nKept", {{"Kept"}}},
      {"an empty line inside a page stays", "One\n\nTwo", {{"One", "", "Two"}}},
      {"an empty line at the top of a page goes", "A\nB\nC\nD\n\nE", {{"A", "B", "C", "D"}, {"E"}}},
      {"a two-line paragraph that does not fit moves on", "A\nB\nC\nfirst line words here second",
       {{"A", "B", "C"}, {"first line words", "here second"}}},
  };
  for (const Case& c : cases) {
    TextPageList pages{{"stale"}};
    SplitTextPages(pages, c.text);
    EXPECT_EQ(pages, c.pages) << c.what;
  }
}

TEST_F(TextPagesTest, ALongParagraphSplitsAtTheStopNearestItsMiddle) {
  // Six lines of twenty: the stop after "three." is nearest the middle.
  const std::string text =
      "one one one one one two two two two two three three. four four four five five five six six six";
  ASSERT_GT(WrapAtTwenty(text).size(), 4u);
  TextPageList pages;
  SplitTextPages(pages, text);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], (TextPage{"one one one one one", "two two two two two", "three three."}));
  EXPECT_EQ(pages[1].front(), "four four four five");

  std::string first, second;
  SplitAtMiddleStop("ab.cd.ef", first, second);  // stops at 2 and 5, half is 4
  EXPECT_EQ(first, "ab.cd.");
  EXPECT_EQ(second, "ef");
  SplitAtMiddleStop("no stop", first, second);
  EXPECT_EQ(first, "n");
  EXPECT_EQ(second, "o stop");
  EXPECT_EQ(LinesLeftOnPage({}), 4u);
  EXPECT_EQ(LinesLeftOnPage({"a", "b", "c"}), 1u);
}

// A long paragraph is split once: a half that still wraps past four lines
// keeps its first four on its page and loses the rest; without a full stop
// the halves are the first character and the rest.
TEST_F(TextPagesTest, ALongParagraphIsSplitOnceAndAHalfPastFourLinesLosesItsTail) {
  std::string words = "short.";
  for (int i = 0; i < 30; ++i) words += " word" + std::to_string(i);
  const struct {
    const char* what;
    std::string text;
    TextPageList pages;
  } cases[] = {
      {"a half of ten lines", words,
       {{"short."}, {"word0 word1 word2", "word3 word4 word5", "word6 word7 word8", "word9 word10 word11"}}},
      {"no full stop",
       "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma tau upsilon",
       {{"a"}, {"lpha beta gamma", "delta epsilon zeta", "eta theta iota kappa", "lambda mu nu xi"}}},
  };
  for (const auto& c : cases) {
    ASSERT_GT(WrapAtTwenty(c.text).size(), 4u) << c.what;
    TextPageList pages;
    SplitTextPages(pages, c.text);
    EXPECT_EQ(pages, c.pages) << c.what;
  }
}

class EventScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameCalendar::Get().Init();
    EventScheduler::Get().Clear();
    mScreen = std::make_unique<REvents>();
    mScreen->Clear();
  }
  void TearDown() override {
    mScreen.reset();
    EventScheduler::Get().Clear();
    SetEventLinks({});
  }
  EventStub* Card(const char* title) {
    auto* stub = new EventStub(0, title, "", "Continue");
    stub->Unref("test builder");
    mScreen->AddInPlay(stub);
    return stub;
  }
  std::unique_ptr<REvents> mScreen;
};

TEST_F(EventScreenTest, NextInPlayAndFirstUnseenWalkTheCards) {
  EXPECT_EQ(mScreen->NextInPlay(), nullptr);
  EXPECT_EQ(mScreen->FirstUnseen(), nullptr);
  EXPECT_FALSE(mScreen->OnMouseButton(1, true));  // no card under the mouse
  EventStub* a = Card("A");
  EventStub* b = Card("B");
  EventStub* c = Card("C");
  EXPECT_EQ(mScreen->NextInPlay(), a);  // no current card
  mScreen->Show(b);
  EXPECT_EQ(mScreen->NextInPlay(), c);
  mScreen->Show(c);
  EXPECT_EQ(mScreen->NextInPlay(), a);  // wraps
  a->mSeen = true;
  EXPECT_EQ(mScreen->FirstUnseen(), b);
  EXPECT_EQ(mScreen->FindInPlay("C"), c);
  EXPECT_EQ(EventScheduler::Get().FindByTitle(6, "B"), b);  // in play when not queued
}

// A release over a card opens its message; over the card of the pending
// lander event (the front of queue 0) it starts that battle instead.
TEST_F(EventScreenTest, AClickOnThePendingLanderCardStartsItsBattle) {
  static EventMessage* hovered = nullptr;
  static int prepared = 0;
  prepared = 0;
  EventLinks links;
  links.hoveredCard = [] { return hovered; };
  links.prepareBattle = [] { ++prepared; };
  SetEventLinks(links);
  EventStub* notice = Card("Notice");
  EventStub* arrival = Card("Ground Combat");
  EventScheduler::Get().Register(EventScheduler::kLanderQueue, arrival);
  ASSERT_EQ(EventScheduler::Get().PendingLanderEvent(), arrival);

  hovered = arrival;
  EXPECT_FALSE(mScreen->OnMouseButton(1, false));  // a press does nothing
  EXPECT_EQ(prepared, 0);
  EXPECT_TRUE(mScreen->OnMouseButton(1, true));
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(mScreen->Current(), nullptr) << "its message is not opened";
  hovered = notice;
  EXPECT_TRUE(mScreen->OnMouseButton(1, true));
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(mScreen->Current(), notice);
  hovered = nullptr;
}

TEST_F(EventScreenTest, SpentCardsLeaveWhileTheirOtherHoldersKeepThem) {
  EventStub* a = Card("A");
  EventStub* b = Card("B");
  EventStub* c = Card("C");
  a->mResolved = true;
  c->mResolved = true;
  mScreen->Show(c);  // c is also the current card
  mScreen->RemoveSpent(false);
  EXPECT_EQ(mScreen->InPlay().size(), 3u);  // nothing has left yet
  // A resolved card does not start to leave while the message page is open.
  EventLinks links;
  links.messagePageShown = [] { return true; };
  SetEventLinks(links);
  a->Fly(0.6f, 0, 45);
  EXPECT_FALSE(a->mLeaving);
  SetEventLinks({});
  // Once it has closed, it leaves and is spent within half a second.
  a->Fly(0.3f, 0, 45);
  EXPECT_TRUE(a->mLeaving);
  EXPECT_FALSE(a->IsLeaving());
  a->Fly(0.25f, 0, 45);
  EXPECT_TRUE(a->IsLeaving());
  mScreen->RemoveSpent(false);
  ASSERT_EQ(mScreen->InPlay().size(), 2u);
  // Forced: every resolved card goes at once; the current one lives on.
  mScreen->RemoveSpent(true);
  ASSERT_EQ(mScreen->InPlay().size(), 1u);
  EXPECT_EQ(mScreen->InPlay()[0], b);
  EXPECT_EQ(mScreen->Current(), c);
  EXPECT_EQ(c->GetCount(), 1);
}

// Named and resolved messages through the scheduler, and its developer text.
TEST_F(EventScreenTest, TheSchedulerShowsNamedMessagesFlushesResolvedOnesAndReports) {
  EventScheduler& scheduler = EventScheduler::Get();
  const int today = GameCalendar::Get().GetDay();
  auto queue = [&](const char* name, int dueIn) {
    auto* stub = new EventStub(0, name, "", "Continue");
    stub->Unref("test builder");
    stub->mName = name;
    stub->mDueDay = today + dueIn;
    scheduler.Register(6, stub);
    return stub;
  };
  EventStub* quiet = queue("quiet", 3);
  EventStub* loud = queue("loud", 9);
  queue("later", 20);
  std::string text = "Status";
  scheduler.DebugText(text);
  EXPECT_NE(text.find("Status\n\nNext Event: 3\nLast Event: 20\n\nResearch: "), std::string::npos);
  EXPECT_NE(text.find(" / " + std::to_string(TechCount() - 2) + "\n"), std::string::npos);

  scheduler.ShowNamed("quiet", true);
  ASSERT_EQ(mScreen->InPlay().size(), 1u);
  EXPECT_EQ(mScreen->InPlay()[0], quiet);
  EXPECT_EQ(mScreen->Current(), nullptr);  // silent
  scheduler.ShowNamed("loud", false);
  EXPECT_EQ(mScreen->Current(), loud);
  scheduler.ShowNamed("nobody", false);
  EXPECT_EQ(mScreen->InPlay().size(), 2u);
  EXPECT_EQ(scheduler.Queues()[6].size(), 1u);
  EXPECT_EQ(quiet->GetCount(), 1);  // the queue's reference went with the pop

  quiet->mResolved = true;
  scheduler.FlushResolved();
  ASSERT_EQ(mScreen->InPlay().size(), 1u);
  EXPECT_EQ(mScreen->InPlay()[0], loud);
}

TEST_F(EventScreenTest, TheDeckDealsOnDayNinetyNineWithFewerThanFourCards) {
  EventDeck& deck = mScreen->Deck();
  deck.Fill();
  ASSERT_EQ(deck.mActiveDeck.size(), 10u);
  EventMessage* last = deck.mActiveDeck.back();
  for (int i = 0; i < 3; ++i) Card("busy");
  deck.DailyDeal(198, mScreen->InPlay().size());
  EXPECT_EQ(deck.mActiveDeck.size(), 10u);
  // Day 199, but the dialogue store lacks the card's definition: kept.
  deck.DailyDeal(199, mScreen->InPlay().size());
  EXPECT_EQ(deck.mActiveDeck.size(), 10u);
  DialogDefinitionStore& store = DialogDefinitionStore::Get();
  for (int i = 0; i < 10; ++i) {
    DialogDefinitionStore::Definition d;
    d.mName = "Incident " + std::to_string(i);
    d.mFirst = std::make_unique<EventDialog::Node>();
    d.mFirst->mText = "Body " + std::to_string(i);
    for (const char* label : {"Help them", "Walk on"}) {
      d.mFirst->mOptions.push_back(std::make_unique<EventDialog::Option>());
      d.mFirst->mOptions.back()->mLabel = label;
    }
    store.mDefinitions.push_back(std::move(d));
  }
  deck.DailyDeal(199, mScreen->InPlay().size());
  ASSERT_EQ(deck.mActiveDeck.size(), 9u);
  ASSERT_EQ(EventScheduler::Get().Queues()[6].size(), 1u);
  EXPECT_EQ(EventScheduler::Get().Queues()[6][0], last);
  // The dealt card shows its own definition.
  const int index = static_cast<EventCard*>(last)->mIndex;
  EXPECT_EQ(last->Title(), "Incident " + std::to_string(index));
  EXPECT_EQ(last->Body(), "Body " + std::to_string(index));
  EXPECT_EQ(last->ChoiceCount(), 2);
  EXPECT_EQ(last->ChoiceLabel(1), "Walk on");
  EXPECT_EQ(last->ChoiceLabel(2), "");
  store.mDefinitions.clear();
  EXPECT_EQ(last->Title(), "");
  EXPECT_EQ(last->ChoiceCount(), 0);
  Card("fourth");
  deck.DailyDeal(299, mScreen->InPlay().size());
  EXPECT_EQ(deck.mActiveDeck.size(), 9u);
  // A new game empties it.
  mScreen->Clear();
  EXPECT_EQ(deck.DrawCard(), nullptr);
}

// An option's consequence is picked by running totals of its weights over
// the random value modulo their sum; the store finds by name and position.
TEST(EventDialogTest, WeightedConsequencesAndTheStoresLookUps) {
  EventDialog::Option option;
  EXPECT_EQ(option.PickConsequence(5), nullptr);  // no weights
  const int weights[3] = {2, 0, 5};
  for (int w : weights) {
    option.mConsequences.push_back(std::make_unique<EventDialog::Consequence>());
    option.mConsequences.back()->mWeight = w;
    option.mConsequences.back()->mTarget = std::make_unique<EventDialog::Node>();
    option.mConsequences.back()->mTarget->mText = "after " + std::to_string(w);
  }
  const struct {
    uint32_t random;
    const char* target;
  } cases[] = {{0, "after 2"}, {1, "after 2"}, {2, "after 5"}, {6, "after 5"}, {7, "after 2"}, {13, "after 5"}};
  for (const auto& c : cases) {
    const EventDialog::Node* node = option.PickConsequence(c.random);
    ASSERT_NE(node, nullptr) << c.random;
    EXPECT_EQ(node->mText, c.target) << c.random;
  }
  EXPECT_EQ(option.NodeKind(), 1);
  EXPECT_EQ(option.mConsequences[0]->NodeKind(), 2);
  EXPECT_EQ(option.mConsequences[0]->mTarget->NodeKind(), 0);

  DialogDefinitionStore store;
  for (const char* name : {"Flood", "Fire", "Flood"}) {
    store.mDefinitions.push_back({name, std::make_unique<EventDialog::Node>()});
    store.mDefinitions.back().mFirst->mText = std::string(name) + std::to_string(store.mDefinitions.size());
  }
  EXPECT_EQ(store.Find("Flood")->mFirst->mText, "Flood1");
  EXPECT_EQ(store.Find("fire"), nullptr);
  EXPECT_EQ(store.At(2)->mFirst->mText, "Flood3");
  EXPECT_EQ(store.At(3), nullptr);
  EXPECT_EQ(store.At(-1), nullptr);
  EXPECT_EQ(store.DeveloperList(), "</87,0>Flood<!>\n</87,1>Fire<!>\n</87,2>Flood<!>\n");
}

}  // namespace

namespace {

// The status text starts the developer list anew.
TEST(EventSchedulerStoryTest, TheStatusTextStartsTheDeveloperListAnew) {
  EventScheduler& scheduler = EventScheduler::Get();
  scheduler.mDebugList = "Story Trigger: old\n";
  scheduler.SetStatusText("START");
  EXPECT_EQ(scheduler.mStatus, "START");
  EXPECT_EQ(scheduler.mDebugList, "");
}

}  // namespace

namespace {

// A new game's first day starts whole: the last campaign's day fraction is
// dropped with its queues.
TEST(EventSchedulerStoryTest, ANewGameDropsTheDayFraction) {
  EventScheduler& scheduler = EventScheduler::Get();
  scheduler.mClock = 0.7f;
  scheduler.mCountdown = -1.0f;
  scheduler.Clear();
  EXPECT_EQ(scheduler.mClock, 0.0f);
  EXPECT_EQ(scheduler.mCountdown, 0.0f);
}

}  // namespace

namespace {

TEST(SpeakerTagsTest, RowsTagsAndNumberedLines) {
  EXPECT_STREQ(SpeakerTag(0), "AI");
  EXPECT_STREQ(SpeakerTag(6), "SCAV");
  EXPECT_STREQ(SpeakerTag(12), "DEFEAT");
  EXPECT_STREQ(SpeakerTag(13), "ANON");
  EXPECT_STREQ(SpeakerTag(-1), "ANON");
  EXPECT_EQ(SpeakerRowOfTag("MECH"), 8);
  EXPECT_EQ(SpeakerRowOfTag("ANON"), -1);
  EXPECT_EQ(SpeakerRowOfTag("mech"), -1);
  struct Case {
    const char* line;
    bool ok;
    int32_t number;
    const char* text;
  };
  const Case cases[] = {
      {"  12\t Storm front ahead", true, 12, "Storm front ahead"},
      {"7", true, 7, ""},
      {"\t 40x", true, 40, "x"},
      {"  no number", false, -5, ""},
      {"", false, -5, ""},
      {"99999999999 too big", false, -5, ""},
  };
  for (const Case& c : cases) {
    int32_t number = -5;
    std::string text;
    EXPECT_EQ(ParseNumberedLine(c.line, number, text), c.ok) << c.line;
    EXPECT_EQ(number, c.number) << c.line;
    EXPECT_EQ(text, c.text) << c.line;
  }
}

}  // namespace

namespace {

// Experience gained while the campaign is paused: the nudge moves it on by
// a tiny step once, and only once.
TEST(EventSchedulerStoryTest, ExperienceNudgesAPausedCampaignOnce) {
  EventLinks links;
  links.speedLevel = [] { return 1; };  // paused
  SetEventLinks(links);
  GameCalendar& calendar = GameCalendar::Get();
  calendar.Init();
  const float day = calendar.mDay;
  TimeNudge = false;
  CUnit unit(0, -1);
  unit.AddXp(10.0f);
  EXPECT_TRUE(TimeNudge);
  EventScheduler::Get().Tick();
  EXPECT_FALSE(TimeNudge);
  EXPECT_FLOAT_EQ(calendar.mDay, day + 0.00001f);
  EventScheduler::Get().Tick();
  EXPECT_FLOAT_EQ(calendar.mDay, day + 0.00001f);
  SetEventLinks({});
}

}  // namespace
