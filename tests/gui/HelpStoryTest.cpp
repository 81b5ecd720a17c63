// Help topics and the help screen, story pages and their fade, choice
// buttons and the desaturation tints, on the null device.

#include <gtest/gtest.h>

#include "TreeFixture.h"
#include "app/clock/GameClock.h"
#include "gui/widgets/ChoiceButtons.h"
#include "gui/widgets/Desaturation.h"
#include "gui/widgets/HelpScreen.h"
#include "gui/widgets/HelpTopics.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/Story.h"
#include "gui/widgets/TextElements.h"

namespace {

// Feeds a small guide text to the help parser and drives the help, story and button widgets,
// partly through an element tree where mouse clicks leave recorded events. The topic list is made
// before the help screen, which registers with it. Story state lives behind free functions, not in
// the widget: a request for the next page is only a mark until StepStoryFade carries it out, and
// the widget's visible parts are checked after a draw. The story tests end by starting a null
// story, so that no page of theirs passes to the next test.
const char* const kHelpText =
    "Preamble line\n"
    "* 1. Not a topic\n"
    "PLAY GUIDE\r\n"
    "* Early heading\n"
    "#GLOW\n"
    "* Intro is a heading, dropped before the first topic\n"
    "* 1. A\n"
    "#SKULL\n"
    "\n"
    "\n"
    "First \"word\" line\n"
    ".summary one\n"
    "* heading here\n"
    ".summary two\n"
    "\n"
    "odd \"quote\n"
    "* 1.1 B\n"
    "* 1.2 C\n"
    "* 2. D\n"
    "#NOSUCHICON\n";

}  // namespace

TEST(HelpTopicsTest, ThePreambleTopicsHeadingsSummariesAndQuotes) {
  // Numbered lines before PLAY GUIDE and headings without a number start no topic. That leaves 1.,
  // 1.1, 1.2 and 2., so four.
  HelpTopicList list(kHelpText);
  ASSERT_EQ(list.TopicCount(), 4);
  HelpTopic& a = *list.Topic(0);
  EXPECT_EQ(a.mTitle, "1. A");
  EXPECT_GE(a.mIcon, 0);
  const std::string first = "First <#F93><b1>word<b0><#> line\n";
  const std::string heading = "<#000><|2><#><#F93><b1>HEADING HERE\n<b0><#>\n";
  // The summary ends at the last summary mark, while the body goes on past it and has an empty
  // line in place of each mark. The blank lines that open the topic are gone from both, and an
  // unpaired quote leaves its colour and bold switched on.
  EXPECT_EQ(a.mSummary, first + "\n" + heading);
  EXPECT_EQ(a.mBody, first + "\n" + heading + "\n\nodd <#F93><b1>quote\n");
  EXPECT_EQ(list.Topic(3)->mIcon, -1);
  // A sub-topic's label is its chapter's label and a letter, except for the first, which has the
  // bare chapter number: 1.1 gives 1, 1.2 gives 1b.
  const char* labels[] = {"1", "1", "1b", "2"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.Topic(i)->mLabel, labels[i]) << i;
  // An exact search wants the whole name without its number, so D finds the last topic and 1.
  // finds nothing. The loose search takes the first of several titles that have 1. in them.
  EXPECT_EQ(list.FindTopic("D", true), list.Topic(3));
  EXPECT_EQ(list.FindTopic("1.", true), nullptr);
  EXPECT_EQ(list.FindTopic("1.", false), list.Topic(0));
  EXPECT_EQ(list.FindTopic("Credits", false), nullptr);
}

TEST(HelpTopicsTest, WithoutTheFirstTitleLineThereAreNoTopicsAndLongTitlesAreCut) {
  HelpTopicList none("* 1. A\nbody\n");
  EXPECT_EQ(none.TopicCount(), 0);
  // With its number the title is 403 characters long; it is cut, not refused.
  HelpTopicList longTitle("PLAY GUIDE\n* 1. " + std::string(400, 'x') + "\n");
  ASSERT_EQ(longTitle.TopicCount(), 1);
  EXPECT_EQ(longTitle.Topic(0)->mTitle.size(), HelpTopicList::kTitleLimit);
}

TEST(HelpTopicsTest, SubTopicLabelsStayLettersPastTheAlphabet) {
  std::string text = "PLAY GUIDE\n* 4. Chapter\n";
  // Topic 0 is the chapter, so topic i is part 4.i: the 26th gets z, and the 30th, past the
  // alphabet, stays at z.
  for (int i = 1; i <= 30; ++i) text += "* 4." + std::to_string(i) + " Part\n";
  HelpTopicList list(text);
  ASSERT_EQ(list.TopicCount(), 31);
  EXPECT_EQ(list.Topic(2)->mLabel, "1b");  // the first chapter, whatever its number
  EXPECT_EQ(list.Topic(26)->mLabel, "1z");
  EXPECT_EQ(list.Topic(30)->mLabel, "1z");
}

TEST(HelpTopicsTest, IndexPrefixesAndStrippedNumbers) {
  // An unnumbered title is indented and dashed, a sub-topic trades its number for italics, and a
  // chapter keeps its number.
  EXPECT_EQ(HelpIndexText("Intro"), "        - Intro");
  EXPECT_EQ(HelpIndexText("1.2 C"), "   <i1> - C<i0>");
  // A sub-topic number of two digits goes whole.
  EXPECT_EQ(HelpIndexText("6.10 Build"), "   <i1> - Build<i0>");
  EXPECT_EQ(HelpIndexText("6.22 Decoy"), "   <i1> - Decoy<i0>");
  EXPECT_EQ(StripTopicNumber("6.10 Build"), "Build");
  EXPECT_EQ(HelpIndexText("2. D"), " 2. D");
  EXPECT_EQ(StripTopicNumber("5. Crew"), "Crew");
  EXPECT_EQ(StripTopicNumber("5.1 Jobs"), "Jobs");
  EXPECT_EQ(StripTopicNumber("Credits"), "Credits");
}

class HelpScreenTest : public TreeTest {};

TEST_F(HelpScreenTest, ShowingATopicSelectsItsRowAndTheScreenUnregistersWhenDeleted) {
  HelpTopicList list(kHelpText);
  auto* help = new InterfaceHelp;
  Root().AddChild(help);
  EXPECT_EQ(list.Screen(), help);
  DrawTree(&Root(), 0, 0);
  ASSERT_EQ(help->mIndex->children.size(), 4u);
  // The call is static and works on the registered screen. Its argument is the topic's place in
  // the list, so 2 is the topic 1.2 C, and the same 2 is the argument of the row's event.
  InterfaceHelp::ShowTopic(2);
  EXPECT_EQ(help->mTitle->mText, "C");
  EXPECT_EQ(list.mCurrent, 2);
  auto* row = dynamic_cast<InterfaceLeftAlignedText*>(help->mIndex->FindRowByEvent({6, 2}));
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->mSelected);
  EXPECT_EQ(row->mText, "   <i1> - C<i0>");
  // Showing the same topic again keeps the scroll; another one goes to the top.
  help->mBody->mScroll = help->mBody->mTarget = 40;
  InterfaceHelp::ShowTopic(2);
  EXPECT_EQ(help->mBody->mScroll, 40);
  InterfaceHelp::ShowTopic(0);
  EXPECT_EQ(help->mBody->mScroll, 0);
  EXPECT_EQ(help->mTitle->mText, "A");
  Root().RemoveChild(help);
  delete help;
  EXPECT_EQ(list.Screen(), nullptr);
  InterfaceHelp::ShowTopic(2);  // no screen: nothing happens
  EXPECT_EQ(list.mCurrent, 0);
}

TEST(HelpScreenLayoutTest, TheIllustrationCropsToTheElementsShape) {
  // A width of twice the height shows half of the picture's height, centred: (1 - 0.5) / 2 = 0.25
  // to 0.75. At 0.5 the same cut falls on the width.
  const HelpImageCrop wide = CropForAspect(2);
  EXPECT_FLOAT_EQ(wide.vA, 0.25f);
  EXPECT_FLOAT_EQ(wide.vB, 0.75f);
  const HelpImageCrop tall = CropForAspect(0.5f);
  EXPECT_FLOAT_EQ(tall.uA, 0.25f);
  EXPECT_FLOAT_EQ(tall.uB, 0.75f);
}

namespace {
// Provides three pages in a list that ends with a null, the middle one of the long kind. The story
// is given this list, so the fixture has to outlive its use.
class StoryTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    for (int i = 0; i < 3; ++i) mPage[i].mText = "Page " + std::to_string(i), mList[i] = &mPage[i];
    mPage[1].mKind = 3;
    mList[3] = nullptr;
  }
  StoryPage mPage[3];
  StoryPage* mList[4];
};
}  // namespace

TEST_F(StoryTest, NextSkipAndTheLastPage) {
  auto* story = new UIStory;
  Root().AddChild(story);
  StartStory(mList);
  EXPECT_EQ(story->mMain->mText, "Page 0");
  EXPECT_FALSE(IsLastStoryPage());
  // A click anywhere on the page asks for the next page.
  DrawTree(&Root(), 0, 0);
  First().mActive = true;
  OnMouseDown(1, 300, 200);
  OnMouseUp(1, 300, 200);
  EXPECT_EQ(Lines("first event"), (std::vector<std::string>{"first event 23,-1 b1"}));
  // The click was only recorded as an event, so the test makes the request itself.
  RequestNextStoryPage();
  StepStoryFade(0.016f, false);  // without the fade option the next page follows at once
  EXPECT_EQ(StoryPageIndex(), 1);
  EXPECT_FALSE(IsStoryAdvanceRequested());
  EXPECT_EQ(story->mScroll->mText, "Page 1");  // a long page
  DrawTree(&Root(), 0, 0);
  EXPECT_FALSE(story->mMain->visible);
  EXPECT_TRUE(story->mScroll->visible);
  SkipStory();  // from the second-to-last page: the last, and it stops there
  EXPECT_EQ(StoryPageIndex(), 2);
  EXPECT_TRUE(IsLastStoryPage());
  DrawTree(&Root(), 0, 0);
  EXPECT_TRUE(story->mMain->visible);  // the kind changed: laid out again
  EXPECT_TRUE(story->mContinue->visible);
  EXPECT_FALSE(story->mSkip->visible);
  // Stepping past the last page lands on the null that ends the list.
  NextStoryPage();
  EXPECT_EQ(CurrentStoryPage(), nullptr);
  StartStory(nullptr);
  EXPECT_TRUE(IsLastStoryPage());
}

TEST_F(StoryTest, WithTheFadeOptionARequestFadesOutFromWhereItIs) {
  StartStory(mList);
  for (int i = 0; i < 10; ++i) StepStoryFade(0.02f, true);
  EXPECT_NEAR(StoryFade(), 0.3f, 1e-5);
  RequestNextStoryPage();
  StepStoryFade(0.02f, true);
  EXPECT_NEAR(StoryFade(), 0.27f, 1e-5);
  // The fade moves by 1.5 per second, 0.03 a step, so eight more steps take 0.27 to 0.03, still on
  // the old page. The next loop allows for rounding and stops at the page change, before another
  // step could raise the new page's fade above 0.
  for (int i = 0; i < 8; ++i) StepStoryFade(0.02f, true);
  EXPECT_EQ(StoryPageIndex(), 0);
  for (int i = 0; i < 3 && StoryPageIndex() == 0; ++i) StepStoryFade(0.02f, true);
  EXPECT_EQ(StoryPageIndex(), 1);
  EXPECT_EQ(StoryFade(), 0);
  StartStory(nullptr);
}

TEST_F(StoryTest, AFadingPageAsksForFramesAndAShownOneDoesNot) {
  // (steps of 0.1 s with the fade option, a request first) -> noted in the last step
  struct Case {
    int steps;
    bool request, option, noted;
  } cases[] = {
      {3, false, true, true},    // fading in: 0.45
      {7, false, true, false},   // shown in full
      {1, true, true, true},     // fading out after the request
      {3, false, false, false},  // without the fade option nothing fades
  };
  for (const Case& c : cases) {
    StartStory(mList);
    if (c.request) {
      // Seven steps would add up to 1.05, so the page is shown in full before the request.
      for (int i = 0; i < 7; ++i) StepStoryFade(0.1f, true);
      RequestNextStoryPage();
    }
    for (int i = 0; i < c.steps; ++i) {
      // Taking the note also clears it, so only the last step's note is left for the check.
      GameClock::TakeAnimationNote();
      StepStoryFade(0.1f, c.option);
    }
    EXPECT_EQ(GameClock::TakeAnimationNote(), c.noted) << c.steps << c.request << c.option;
  }
  StartStory(nullptr);
}

TEST(DesaturationTest, TintsGrowWarmWithDesaturationAndColdWithFrost) {
  const DesatState none = BeginDesaturation(0, true, 0, {0, 0}, {1, 1});
  EXPECT_FALSE(none.mActive);
  const DesatState warm = BeginDesaturation(1, true, 0, {0, 0}, {1, 1});
  EXPECT_TRUE(warm.mActive);
  EXPECT_FLOAT_EQ(warm.mDesat, 1);
  EXPECT_FLOAT_EQ(warm.mTint[0], 2);
  EXPECT_FLOAT_EQ(warm.mTint[1], 1.5f);
  EXPECT_FLOAT_EQ(warm.mTint[2], 1);
  EXPECT_FLOAT_EQ(warm.mTint[3], 0);
  EndDesaturation(warm);
  for (float d : {0.0f, 0.4f, 1.0f}) {
    const DesatState frost = BeginDesaturation(d, false, 1, {0, 0}, {1, 1});
    EXPECT_FLOAT_EQ(frost.mTint[0], 0.8f);
    EXPECT_FLOAT_EQ(frost.mTint[1], 1.2f);
    EXPECT_FLOAT_EQ(frost.mTint[2], 1.4f);
    EXPECT_FLOAT_EQ(frost.mTint[3], 1);
    EndDesaturation(frost);
  }
  EXPECT_EQ(PortraitCellCorner(7).x, 2790);
  EXPECT_EQ(PortraitCellCorner(7).y, 3822);
}

TEST_F(HelpScreenTest, ChoiceButtonsAnswerOverTheirPlateAndIcon) {
  auto* normal = new UIDifficultyButton(1);
  normal->SetRect(300, 300, 250, 48);
  Root().AddChild(normal);
  EXPECT_EQ(normal->mLabel, "Normal");
  EXPECT_EQ(normal->mEvent.code, 15);
  EXPECT_EQ(normal->mDescription, "Good challenge for beginners.");
  DrawTree(&Root(), 0, 0);
  First().mActive = true;
  // The first two clicks fall outside the button's own rectangle, x 300 to 550 and y 300 to 348,
  // and must still count. The third, two pixels further right than the second, must not.
  OnMouseDown(1, 300 - 139, 300 - 15);  // the icon disc, left and above
  OnMouseUp(1, 300 - 139, 300 - 15);
  OnMouseDown(1, 300 + 449, 300 + 85);  // the far end of the description plate
  OnMouseUp(1, 300 + 449, 300 + 85);
  OnMouseDown(1, 300 + 451, 300 + 85);  // past it
  OnMouseUp(1, 300 + 451, 300 + 85);
  EXPECT_EQ(Lines("first event"), (std::vector<std::string>{"first event 15,1 b1", "first event 15,1 b1"}));
  UITutorialsButton free(1, "Free Play", "Skip Training for a Streamlined Game");
  EXPECT_EQ(free.mEvent.code, 16);
  EXPECT_EQ(free.IconFor(1), 5);
}
