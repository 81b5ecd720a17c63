// The tutorial's bookkeeping: cards for pages and triggers the first time
// only, the switch, the nudges, the splash cards, the topic choice and the
// completion measure.

#include <cmath>

#include "TutorialFixture.h"
#include "cutscenes/TutorialSequence.h"
#include "cutscenes/TutorialSplash.h"
#include "events/CustomEventCodes.h"
#include "gui/text/Tag.h"

namespace {

TEST_F(TutorialTest, APageShowsItsCardTheFirstTimeItOpensOnly) {
  Make();
  EXPECT_TRUE(T().IsUnseen(1));
  Post(PROTO_ACTIVATED, 1);  // "Status"
  EXPECT_FALSE(T().IsUnseen(1));
  EXPECT_TRUE(T().IsUnseen(0));
  EXPECT_TRUE(T().GetTip().shown);
  EXPECT_EQ(T().GetTip().topic, 6);
  EXPECT_EQ(T().GetTip().title, "Crew Status");  // the section number stripped
  EXPECT_EQ(T().GetTip().fade, 0.5f);
  Post(HELP_EXIT_SPLASH, 0);
  EXPECT_FALSE(T().GetTip().shown);
  Post(PROTO_ACTIVATED, 1);
  EXPECT_FALSE(T().GetTip().shown);
}

TEST_F(TutorialTest, EachPageFindsItsOwnTopic) {
  Make();
  struct Case {
    int page;
    bool forTip;
    int topic;
  };
  const Case cases[] = {
      {0, true, 0},    // "Cryo"
      {11, true, 2},   // "Research Panels" on the card
      {11, false, 3},  // the topic ending with "Research" for the help key
      {25, true, 5},   // "Scavenging"
      {15, true, -1},  // a research sphere page has no card
      {19, true, -1},
      {26, true, -1},  // Story
      {27, true, -1},  // Event
      {9, true, -1},   // "Build": not in this manual
  };
  for (const Case& c : cases) EXPECT_EQ(T().PageHelpTopic(c.page, c.forTip), c.topic) << c.page;
}

// In a manual that has a topic for every page, the five research sphere
// pages 15 to 19 still give no card, while their neighbours 14 and 20 do.
TEST_F(TutorialTest, TheResearchSpherePagesHaveNoCardEvenWithTopics) {
  Make("PLAY GUIDE\n* 1. Vault\nA.\n* 2. Sci\nB.\n* 3. Eng\nC.\n* 4. Bio\nD.\n* 5. Chems\nE.\n"
       "* 6. Arc\nF.\n* 7. Map\nG.\n");
  const int topics[] = {0, -1, -1, -1, -1, -1, 6};
  for (int page = 14; page <= 20; ++page) EXPECT_EQ(T().PageHelpTopic(page, true), topics[page - 14]) << page;
}

TEST_F(TutorialTest, PagesWithoutACardAreStillMarkedSeen) {
  Make();
  for (int page : {15, 26, 9}) {
    Post(PROTO_ACTIVATED, page);
    EXPECT_FALSE(T().IsUnseen(page)) << page;
  }
  EXPECT_FALSE(T().GetTip().shown);
}

TEST_F(TutorialTest, ATriggerShowsItsTopicOnceAndIsRemembered) {
  Make();
  RaiseTutorialTrigger(S_TIME);
  EXPECT_TRUE(T().TriggerSeen(S_TIME));
  EXPECT_EQ(T().GetTip().topic, 1);
  EXPECT_EQ(T().GetTip().title, "Time and Speed");
  Post(HELP_EXIT_SPLASH, 0);
  RaiseTutorialTrigger(S_TIME);
  EXPECT_FALSE(T().GetTip().shown);
  // A trigger without a topic is only remembered.
  RaiseTutorialTrigger(S_STYLE);
  EXPECT_TRUE(T().TriggerSeen(S_STYLE));
  EXPECT_FALSE(T().GetTip().shown);
  EXPECT_FALSE(T().TriggerSeen(S_FIRETEAM));
  EXPECT_EQ(T().TriggerHelpTopic(S_FIRETEAM), 4);
  EXPECT_EQ(T().TriggerHelpTopic(S_COMBAT), -1);  // the manual has no "Combat"
  EXPECT_EQ(T().TriggerHelpTopic(LAST_SPLASH), -1);
}

TEST_F(TutorialTest, SwitchedOffNothingShowsButPagesAreStillSeen) {
  Make();
  TutorialMgr::SetEnabled(false);
  RaiseTutorialTrigger(S_TIME);
  RaiseTutorialTrigger(S_ZOOM);
  EXPECT_FALSE(T().TriggerSeen(S_TIME));
  EXPECT_EQ(T().Nudge(S_ZOOM), 0.0f);
  Post(PROTO_ACTIVATED, 0);
  EXPECT_FALSE(T().IsUnseen(0));
  EXPECT_FALSE(T().GetTip().shown);
  // Switched on again, the page keeps its seen mark and the trigger works.
  TutorialMgr::SetEnabled(true);
  Post(PROTO_ACTIVATED, 0);
  EXPECT_FALSE(T().GetTip().shown);
  RaiseTutorialTrigger(S_TIME);
  EXPECT_TRUE(T().GetTip().shown);
}

TEST_F(TutorialTest, ZoomNudgesCountEventsTheOthersFrameTime) {
  Make();
  GameClock::Step(1000, false, false);
  GameClock::Step(1080, false, false);  // frames of 0.08 s
  ASSERT_FLOAT_EQ(GameClock::FrameDelta(), 0.08f);
  for (int i = 0; i < 3; ++i) RaiseTutorialTrigger(S_ZOOM);
  RaiseTutorialTrigger(S_ORBIT);
  RaiseTutorialTrigger(S_ORBIT);
  EXPECT_FLOAT_EQ(T().Nudge(S_ZOOM), 3.0f);
  EXPECT_FLOAT_EQ(T().Nudge(S_ORBIT), 0.16f);
  EXPECT_FLOAT_EQ(T().Nudge(S_MOVE), 0.0f);
  EXPECT_TRUE(T().IsNudged(S_ORBIT));
  // Each overlay pass takes a tenth of the frame step, 0.008 here.
  for (int i = 0; i < 7; ++i) T().UpdateOverlay();
  EXPECT_NEAR(T().Nudge(S_ORBIT), 0.104f, 1e-5f);
  EXPECT_NEAR(T().Nudge(S_ZOOM), 2.944f, 1e-4f);
  EXPECT_TRUE(T().IsNudged(S_ORBIT));
  T().UpdateOverlay();
  EXPECT_FALSE(T().IsNudged(S_ORBIT));
  for (int i = 0; i < 20; ++i) T().UpdateOverlay();
  EXPECT_EQ(T().Nudge(S_ORBIT), 0.0f);  // clamped at 0
  EXPECT_TRUE(T().IsNudged(S_ZOOM));
}

TEST_F(TutorialTest, ResetForgetsPagesAndTriggers) {
  Make();
  Post(PROTO_ACTIVATED, 3);
  RaiseTutorialTrigger(S_FATE);
  T().Reset();
  EXPECT_TRUE(T().IsUnseen(3));
  EXPECT_FALSE(T().TriggerSeen(S_FATE));
}

TEST_F(TutorialTest, CompletionCountsPagesAndTasks) {
  WriteData("Sequence.txt",
            "Task: One\nComplete: Custom(S_TIME)\n{\nNOTE: Wait for the clock.\n}\n"
            "Task: Two\nComplete: Custom(S_FATE)\n{\nNOTE: Wait for the fate.\n}\n");
  Make();
  EXPECT_EQ(T().Progress(), std::make_pair(0, 31));
  EXPECT_EQ(T().ProgressPercent(), 0);
  for (int page = 0; page < 29; ++page) Post(PROTO_ACTIVATED, page);
  EXPECT_EQ(T().Progress(), std::make_pair(29, 31));
  EXPECT_EQ(T().ProgressPercent(), 93);
  RaiseTutorialTrigger(S_TIME);
  T().UpdateOverlay();
  EXPECT_EQ(T().ProgressPercent(), 96);
  RaiseTutorialTrigger(S_FATE);
  T().UpdateOverlay();
  EXPECT_EQ(T().ProgressPercent(), 100);
}

TEST_F(TutorialTest, SplashCardsByExactNameTheLastOneWinning) {
  WriteData("TSplash.txt",
            "Ignored before any card\n"
            "Task: Root\n"
            "Title: Welcome Aboard\n"
            "Icon: LIBRARY\n"
            "Press \"Space\" to pause.\n"
            "Ask ?? for help.\n"
            "Task: Crew\n"
            "Meet the crew.\n"
            "Task: Root\n"
            "Icon: NOT_AN_ICON\n"
            "The second root.\n");
  Make();
  ASSERT_EQ(T().Splashes().size(), 3u);
  const TutorialSplash& first = T().Splashes()[0];
  EXPECT_EQ(first.name, "Root");
  EXPECT_EQ(first.title, "Welcome Aboard");
  EXPECT_EQ(first.icon, 838);
  EXPECT_EQ(first.text, "Press <#F93><b1>Space<b0><#> to pause.\nAsk " + MakeSmallIconTag(360) + " for help.");
  EXPECT_EQ(T().Splashes()[1].title, "Crew");  // the name until a title is given
  EXPECT_EQ(T().Splashes()[2].icon, -1);

  T().ShowTip("root");  // names match with their case
  EXPECT_FALSE(T().GetTip().shown);
  T().ShowTip("Root");
  EXPECT_TRUE(T().GetTip().shown);
  EXPECT_EQ(T().GetTip().text, "The second root.");
  EXPECT_EQ(T().GetTip().topic, -1);
  EXPECT_EQ(T().GetTip().fade, 0.5f);
}

TEST_F(TutorialTest, SplashTextMarkup) {
  struct Case {
    const char* line;
    std::string markup;
  };
  const Case cases[] = {
      {"plain words", "plain words"},
      {"\"one\" and \"two\"", "<#F93><b1>one<b0><#> and <#F93><b1>two<b0><#>"},
      {"open \"quote", "open <#F93><b1>quote"},
      {"why???", "why" + MakeSmallIconTag(360) + "?"},
      {"single ? stays", "single ? stays"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertSplashText(c.line), c.markup) << c.line;
}

TEST_F(TutorialTest, AMissingSplashFileOrScriptLeavesNothing) {
  Make();
  EXPECT_TRUE(T().Splashes().empty());
  EXPECT_EQ(T().Sequence().NodeCount(), 1);
  T().ShowTip("Root");
  EXPECT_FALSE(T().GetTip().shown);
}

TEST_F(TutorialTest, TheHelpTooltipNamesTheTopicOfTheCardOnShow) {
  Make();
  Post(PROTO_ACTIVATED, 25);
  EXPECT_NE(T().HelpTooltipText().find("Topic:\t<b0><#>Scavenging"), std::string::npos) << T().HelpTooltipText();
  EXPECT_NE(T().HelpTooltipText().find("<b1>i<b0>"), std::string::npos);
}

}  // namespace

// Tutorial files that are there but give no card or no task are named once,
// however often the tutorial is made again; missing ones say nothing.
TEST_F(TutorialTest, TutorialFilesThatGiveNothingAreNamedOnce) {
  testing::internal::CaptureStderr();
  Make();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  WriteData("TSplash.txt", std::string("\x7f" "ELF\x02\x01\x01", 7));
  WriteData("Sequence.txt", std::string("\x7f" "ELF\x02\x01\x01", 7));
  testing::internal::CaptureStderr();
  Make();
  Make();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ormhold: cannot read Words/Tutorial/Sequence.txt: no task in it\n"
            "ormhold: cannot read Words/Tutorial/TSplash.txt: no splash card in it\n");
}
