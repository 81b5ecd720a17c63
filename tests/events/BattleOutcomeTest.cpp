// The battle outcome messages: the result card's texts for each result and
// flag as one table, the report line and its preview, the story outcomes
// and the groundsite status texts.

#include <gtest/gtest.h>

#include <string>

#include "events/builders/BattleOutcome.h"
#include "events/builders/ChoiceCallbacks.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventStub.h"
#include "events/scheduler/EventLinks.h"
#include "gui/text/MarkupStyles.h"
#include "platform/os/CRand.h"
#include "research/ResearchDataFixture.h"
#include "strategy/base/Player.h"
#include "support/ClearPlayer.h"

namespace {

// The last score cue played, or -1 for none. It stands at namespace scope so that the playScore
// lambda can write it without a capture.
int gScore = -1;

// A battle with every text and number filled in, so that a test changes only the field it is
// about. The grade is in mixed case on purpose of the comparison: the result card is expected to
// show it in capitals.
BattleOutcome Battle(int32_t result, int32_t flags) {
  BattleOutcome b;
  b.result = result;
  b.flags = flags;
  b.cell = 77;
  b.encounter = 12;
  b.gradeText = "Decisive Victory";
  b.siteName = "Relay Station";
  b.gridLabel = "K-12";
  return b;
}

// The report line of an unhurt squad: help tip 41 over it, palette entry 7.
const std::string kUnscathed = "<?41>Battle Report         " + UIColourTag(7) + "<i1>Unscathed!<i0><#><?>";

// Runs one table of battles through PostBattleEvent and compares the whole card: texts, callback,
// form, tag, cell and score cue. The links are replaced for the length of the test so that the cue
// lands in gScore.
TEST(BattleOutcomeTest, TheResultCardTellsEachOutcome) {
  EventLinks links;
  links.playScore = [](int cue) { gScore = cue; };
  SetEventLinks(links);
  // A null choice0 means that the first label must be the report line kUnscathed, as in the won
  // rows. The lost rows and the retreat name their first label and expect an empty second one.
  struct Case {
    const char* what;
    BattleOutcome battle;
    const char* title;
    const char* body;
    const char* choice0;
    const char* choice1;
    ChoiceCallback callback;
    int score;
  };
  // Differs from the plain won site in noScav alone: the sentence about exploration goes, while
  // the blank line before it stays in the body.
  BattleOutcome noScav = Battle(kBattleWon, 0);
  noScav.noScav = true;
  const Case cases[] = {
      {"a won site", Battle(kBattleWon, 0), "DECISIVE VICTORY",
       "Our squad has destroyed all resistance at Relay Station K-12.\n\nThe site is now open to exploration and "
       "scavenging",
       nullptr, "Continue...", &PostBattleChoice, 4},
      {"a won site closed to scavenging", noScav, "DECISIVE VICTORY",
       "Our squad has destroyed all resistance at Relay Station K-12.\n\n", nullptr, "Continue...", &PostBattleChoice,
       4},
      {"the base defended", Battle(kBattleWon, kBattleBaseAttacked), "DECISIVE VICTORY",
       "The raiders were no match for our defenses.\n\nMinimal damage was sustained to the Ormhold.", nullptr,
       "Continue...", &PostBattleChoice, 4},
      {"an intercept won", Battle(kBattleWon, kBattleIntercepted), "DECISIVE VICTORY",
       "Our squad has destroyed the attackers.\n\nContinuing to mission target.", nullptr, "Continue...",
       &PostBattleChoice, 4},
      {"a site lost", Battle(kBattleLost, 0), "DECISIVE VICTORY",
       "Our soldiers have suffered a massive defeat at Relay Station K-12.\n\n[Continue from last Checkpoint...]",
       "Continue...", "", &InterceptClosed, 5},
      {"the base lost without turrets", Battle(kBattleLost, kBattleBaseAttacked | kBattleNoTurrets),
       "DECISIVE VICTORY",
       "With no turrets or flying troops we were defenceless!\nThe Ormhold has suffered severe damage.", "Continue...",
       "", &InterceptClosed, 5},
      {"the base lost", Battle(kBattleLost, kBattleBaseAttacked), "DECISIVE VICTORY",
       "The raiders broke our defenses.\nThe Ormhold has sustained moderate damage.", "Continue...", "",
       &InterceptClosed, 5},
      {"an intercept lost without fliers", Battle(kBattleLost, kBattleIntercepted | kBattleNoTurrets),
       "DECISIVE VICTORY",
       "With no flying troops we were defenceless!\nWe have been defeated en route to our target.\n\n[Continue from "
       "last Checkpoint...]",
       "Continue...", "", &InterceptClosed, 5},
      {"a retreat", Battle(kBattleRetreat, 0), "Tactical Retreat",
       "Your squad is evacuating from the area.\n\nMission Failed.", "Retreat", "", &EndBattleRecord, 5},
  };
  for (const Case& c : cases) {
    // Reset for each row, or a card that played nothing would pass on the cue left by the row
    // before.
    gScore = -1;
    EventStub* stub = EventsGeneric().PostBattleEvent(c.battle);
    // The stub arrives with no owner, so the test takes a reference, which makes the count 1, and
    // gives it back at the end of the round.
    stub->AddRef("test");
    EXPECT_EQ(stub->GetCount(), 1) << c.what;  // handed over at count 0
    EXPECT_EQ(stub->Title(), c.title) << c.what;
    EXPECT_EQ(stub->Body(), c.body) << c.what;
    EXPECT_EQ(stub->ChoiceLabel(0), c.choice0 ? c.choice0 : kUnscathed) << c.what;
    EXPECT_EQ(stub->ChoiceLabel(1), c.choice1) << c.what;
    EXPECT_EQ(stub->mOnChoice, c.callback) << c.what;
    EXPECT_EQ(stub->mForm, kFormResult) << c.what;
    EXPECT_EQ(stub->Tag(), "RESULT") << c.what;
    EXPECT_EQ(stub->mCell, 77) << c.what;
    EXPECT_EQ(gScore, c.score) << c.what;
    RefCount::Release(stub, "test");
  }
  // Without an encounter: no cell, no site name.
  BattleOutcome alone = Battle(kBattleLost, 0);
  // An encounter of -1 overrides the cell: mCell must be -1 although the battle still carries 77.
  // The name and grid label both come out empty, which leaves only the spaces around them in "at
  // .".
  alone.encounter = -1;
  EventStub* stub = EventsGeneric().PostBattleEvent(alone);
  stub->AddRef("test");
  EXPECT_EQ(stub->mCell, -1);
  EXPECT_EQ(stub->Body(), "Our soldiers have suffered a massive defeat at  .\n\n[Continue from last Checkpoint...]");
  RefCount::Release(stub, "test");
  // Puts empty links back, so that later tests do not reach this test's lambda.
  SetEventLinks({});
}

TEST(BattleOutcomeTest, StoryOutcomesAndAMissingEntry) {
  // For a story outcome the card's text follows storyName, not the grade: O1 gives "Battle Won"
  // with a single choice, where the ordinary won card has its report line and a second label.
  BattleOutcome b = Battle(kBattleStoryOutcome, 0);
  b.storyName = "O1";
  EventStub* won = EventsGeneric().PostBattleEvent(b);
  won->AddRef("test");
  EXPECT_EQ(won->Title(), "Battle Won");
  EXPECT_EQ(won->ChoiceCount(), 1);
  EXPECT_EQ(won->ChoiceLabel(0), "Continue...");
  EXPECT_EQ(won->mOnChoice, &ReportClosed);
  RefCount::Release(won, "test");
  b.storyName = "O6";
  // This stub lives on the stack and is filled in place, so it needs no reference. It is used
  // again for O20, whose title must replace the one from O6.
  EventStub lost;
  ASSERT_TRUE(MakeSiteOutcomeStub(lost, b));
  EXPECT_EQ(lost.Title(), "Factory Lost");
  EXPECT_EQ(lost.Body(), "Our fight was in vain, the attackers have taken over the site.");
  EXPECT_EQ(lost.ChoiceLabel(1), "Continue...");
  b.storyName = "O20";
  ASSERT_TRUE(MakeSiteOutcomeStub(lost, b));
  EXPECT_EQ(lost.Title(), "The Story Continues...");
  // A story outcome without an encounter makes nothing of a missing entry.
  b.encounter = -1;
  // Filled beforehand to show that a false return leaves the stub as it was. PostBattleEvent,
  // given the same battle, still hands back a stub, but one with a blank title and no choices.
  EventStub untouched(0, "Kept", "As it was");
  EXPECT_FALSE(MakeSiteOutcomeStub(untouched, b));
  EXPECT_EQ(untouched.Title(), "Kept");
  EventStub* empty = EventsGeneric().PostBattleEvent(b);
  empty->AddRef("test");
  EXPECT_EQ(empty->Title(), "");
  EXPECT_EQ(empty->ChoiceCount(), 0);
  RefCount::Release(empty, "test");
}

TEST(BattleOutcomeTest, TheReportLineShowsAtMostThreeIconsAGrade) {
  BattleOutcome b;
  EXPECT_EQ(MakeBattleReportText(b), kUnscathed);
  // The index is the grade: 0 is worded as fatal wounds and 2 as wounded. Five fatal wounds show
  // three <&995> icons, one wounded shows one <&365>, and two medic actions share a single <&912>.
  b.wounded[0] = 5;
  b.wounded[2] = 1;
  b.medicActions = 2;
  EXPECT_EQ(MakeBattleReportText(b),
            "<?41>Battle Report     " + UIColourTag(9) + "<&995><&995><&995><#>    " + UIColourTag(9) +
                "<&365><#>        " + UIColourTag(13) + "<&912><#><?>");
  const std::string preview = BattleReportPreview(b);
  // Wounds without a medic action: no medic icon.
  BattleOutcome untended = b;
  // Dropping the medic part also drops its colour tag and four of the eight spaces before it; the
  // closing <?> of the help tip stays.
  untended.medicActions = 0;
  EXPECT_EQ(MakeBattleReportText(untended), "<?41>Battle Report     " + UIColourTag(9) + "<&995><&995><&995><#>    " +
                                                UIColourTag(9) + "<&365><#>    <?>");
  // The preview gives counts in figures, so the limit of three does not apply and all 5 are told.
  // A grade without wounds is left out altogether.
  EXPECT_NE(preview.find("<&995> 5 Fatal Wounds<#>"), std::string::npos);
  EXPECT_NE(preview.find("<&365> 1 Wounded<#>"), std::string::npos);
  EXPECT_EQ(preview.find("Critical"), std::string::npos);
  EXPECT_NE(preview.find("Medic Actions:  "), std::string::npos);
  EXPECT_NE(BattleReportPreview(BattleOutcome{}).find("\tUnscathed!\n"), std::string::npos);

  std::string title;
  const std::string site = "Dunes";
  EXPECT_EQ(SiteStatusText(3, nullptr, &title),
            "A functional Auto-Factory.\n\nWith a skeleton crew this site will produce a supply of rare "
            "resources.\n\n[+2 Crew Jobs, +Monthly Advanced Resources]");
  EXPECT_EQ(title, "AUTOFAC");
  EXPECT_NE(SiteStatusText(5, &site).find("Dunes\n\r"), std::string::npos);
  // The title still holds "AUTOFAC" from the first call, so finding it empty shows that a status
  // without a text clears it rather than leaving it alone.
  EXPECT_EQ(SiteStatusText(9, nullptr, &title), "");
  EXPECT_EQ(title, "");
  // A grade without a name gives an empty string and not null, which EXPECT_STREQ would tell
  // apart.
  EXPECT_STREQ(WoundGradeName(3), "");

  EventStub* report = EventsGeneric().PostBattleReport(b, 41);
  report->AddRef("test");
  EXPECT_EQ(report->Title(), "Battle Report");
  EXPECT_EQ(report->ChoiceCount(), 0);
  EXPECT_EQ(report->mCell, 41);
  EXPECT_EQ(report->Tag(), "REPORT");
  EXPECT_EQ(report->mForm, kFormLong);
  RefCount::Release(report, "test");
}

// The base's battles wear its working modules: won 0.2, lost 0.5, lost
// without turrets 0.75; each condition is multiplied by 1 - r with r
// uniform in [x / 4, x] from the game's own rand.
class BattleDamageTest : public ResearchDataFixture {
 protected:
  void SetUp() override {
    ResearchDataFixture::SetUp();
    // The UIDs 0 and 1 are the values the test below stores in mTarget, so the table has to be
    // written and loaded before the modules refer to it.
    WriteData("SortedTech.csv", "UID,Name,Type\n0,Hull,Module\n1,Deck,Module\n");
    Load();
    testsupport::ClearPlayer();
  }
  void TearDown() override {
    testsupport::ClearPlayer();
    ResearchDataFixture::TearDown();
  }
};

TEST_F(BattleDamageTest, TheBasesBattlesWearItsWorkingModulesByTheirFraction) {
  // The fraction is the upper bound x of the loss. The last two rows expect none: without
  // kBattleBaseAttacked a defeat leaves the modules alone, even with kBattleNoTurrets set.
  const struct {
    const char* what;
    int32_t result, flags;
    float fraction;  // 0: no damage
  } cases[] = {
      {"the base defended", kBattleWon, kBattleBaseAttacked, 0.2f},
      {"the base lost", kBattleLost, kBattleBaseAttacked, 0.5f},
      {"the base lost without turrets", kBattleLost, kBattleBaseAttacked | kBattleNoTurrets, 0.75f},
      {"a site lost", kBattleLost, 0, 0.0f},
      {"an intercept lost without fliers", kBattleLost, kBattleIntercepted | kBattleNoTurrets, 0.0f},
  };
  CPlayer& player = CPlayer::Get();
  for (const auto& c : cases) {
    RModule& working = player.mModules[0];
    RModule& building = player.mModules[1];
    working.mTarget = 0;
    working.mDone = true;
    building.mTarget = 1;
    building.mDone = false;
    // The player is shared by all rows, so both conditions start afresh; otherwise the wear of one
    // row would carry into the next.
    working.mCondition = building.mCondition = 0.8f;
    // Seeds, looks at the first draw, then seeds alike again so that PostBattleEvent meets the
    // same number. This holds only while the wear roll is the first use of CRand in that call.
    os::CSRand(11);
    const float r = static_cast<float>(os::CRand() % 32768);
    os::CSRand(11);
    BattleOutcome b = Battle(c.result, c.flags);
    EventStub* stub = EventsGeneric().PostBattleEvent(b);
    stub->AddRef("test");
    RefCount::Release(stub, "test");
    const float x = c.fraction;
    // With x = 0.2 the loss runs from 0.05 at r = 0 to 0.2 at r = 32767, so 0.8 falls to between
    // 0.76 and 0.64. With x = 0 the factor is 1 and the condition stays at 0.8.
    EXPECT_FLOAT_EQ(working.mCondition, 0.8f * (1.0f - (x / 4.0f + r * (x - x / 4.0f) / 32767.0f))) << c.what;
    EXPECT_FLOAT_EQ(building.mCondition, 0.8f) << c.what << ": a module not yet built";
  }
}

}  // namespace
