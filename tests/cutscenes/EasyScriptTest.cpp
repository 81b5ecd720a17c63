// The text cutscenes: the script reader on LF and CRLF files, the command
// and body rules (a colon in ordinary text stays text), one command per
// frame, waits, fades, the faction lines, the shipped scripts, and a
// missing script's empty scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/game/Game.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/EasyScript.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/messages/EventMessage.h"
#include "events/messages/EventStub.h"
#include "events/screen/REvents.h"
#include "hud/ScreenFlash.h"

namespace {

class EasyScriptTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    EnterScratchRunFolder();
    ASSERT_FALSE(HasFatalFailure());
    mGame = std::make_unique<Game>();
  }
  void TearDown() override {
    StartCutscene(-1);
    mGame.reset();
    AppTest::TearDown();
  }
  // One frame of the control at 1/20 s of real and game time.
  void Frame() {
    GameClock::Step(mNow += 50, false, false);
    AdvanceCutscene(0.05f, 0.05f);
  }
  // The message the script showed since the last look ("title|body"), or
  // an empty text when it showed none.
  std::string Shown() {
    EventMessage* now = REvents::Get()->Current();
    if (now == mLast) return std::string();
    mLast = now;
    return now ? now->Title() + "|" + now->Body() : std::string();
  }
  // The plain script scene "OUTRO" over the given text, started.
  static EasyScript& Script(const char* text) {
    auto& script = *static_cast<EasyScript*>(CutsceneAt(kCutOutro));
    script.LoadText(text);
    StartCutscene(kCutOutro);
    return script;
  }

  std::unique_ptr<Game> mGame;
  uint32_t mNow = 1000;
  EventMessage* mLast = nullptr;
};

TEST_F(EasyScriptTest, TheReaderGivesTheSameLinesFromLfAndCrlfFiles) {
  const char* lf = "# opening\nFADE IN:\n\nSparks:   # the ship's mind\nFirst line.\n  Second line.\n\nWait: 2\n";
  const char* crlf =
      "# opening\r\nFADE IN:\r\n\r\nSparks:   # the ship's mind\r\nFirst line.\r\n  Second line.\r\n\r\nWait: 2\r\n";
  EasyScript a("NO_SUCH_SCRIPT"), b("NO_SUCH_SCRIPT");
  a.LoadText(lf);
  b.LoadText(crlf);
  const std::deque<std::string> want = {"FADE IN:", "", "Sparks:", "First line.", "Second line.", "", "Wait: 2"};
  EXPECT_EQ(a.mLines, want);
  EXPECT_EQ(b.mLines, want);
}

TEST_F(EasyScriptTest, CommandLinesAndBodyLines) {
  const struct {
    const char* line;
    bool command;
    const char* key;
    const char* value;
  } rows[] = {
      {"Wait: 3", true, "Wait", "3"},
      {"  FADE IN :  0.5  ", true, "FADE IN", "0.5"},
      {"Redeye-: ", true, "Redeye-", ""},
      {"n/a:", true, "n/a", ""},
      {"Final: The Storm's Heart", true, "Final", "The Storm's Heart"},
      // A colon early in ordinary text names no command: the line is text.
      {"Time: a little after dawn.", false, "", ""},
      {"Note: the storm has passed.", false, "", ""},
      // Past the sixteenth character a colon never makes a command.
      {"A long opening clause, then: Wait", false, "", ""},
      {"No colon here", false, "", ""},
  };
  for (const auto& r : rows) {
    std::string key, value;
    EXPECT_EQ(EasyScript::SplitLine(r.line, key, value), r.command) << r.line;
    if (!r.command) continue;
    EXPECT_EQ(key, r.key) << r.line;
    EXPECT_EQ(value, r.value) << r.line;
  }
}

TEST_F(EasyScriptTest, OneCommandPerFrameAndASpeakersBodyWithItsColonLines) {
  Script("FADE OUT:\nRise:\nSparks:\n  Captain, listen.\nTime: a little after dawn.\n\nPatch:\nAll awake.\n");
  // Start ran the first command; each frame runs one more.
  EXPECT_TRUE(ScreenFlash::Over().Running());
  EXPECT_EQ(Shown(), "");
  Frame();  // Rise
  EXPECT_EQ(Shown(), "");
  Frame();  // Sparks
  EXPECT_EQ(Shown(), "CUTSCENE|Captain, listen.\nTime: a little after dawn.");
  const EventMessage* line = REvents::Get()->Current();
  EXPECT_EQ(line->Form(), kFormCutsceneDialog);
  const EventMessage* sparks = line;
  Frame();  // Patch
  EXPECT_EQ(Shown(), "CUTSCENE|All awake.");
  // Each speaker's own picture.
  EXPECT_NE(REvents::Get()->Current()->Speaker(), sparks->Speaker());
  Frame();  // nothing left: done, the scene ends at the next advance
  EXPECT_EQ(GetCurrentCutscene(), CutsceneAt(kCutOutro));
  Frame();
  // Its end fired: the campaign wiring plays the ending ("E1" here).
  EXPECT_EQ(GetCurrentCutscene(), CutsceneAt(kCutE1));
}

TEST_F(EasyScriptTest, AWaitHoldsTheNextCommandForItsRealSeconds) {
  Script("Wait: 3\nn/a:\nThe clouds part.\nFinal: Clear Skies\nThe end of the storm.\n");
  int frames = 0;
  std::string shown;
  while ((shown = Shown()).empty() && frames < 200) {
    Frame();
    ++frames;
  }
  // Three seconds at 20 frames a second (within a frame of the float
  // countdown), then the step's own frame.
  EXPECT_GE(frames, 60);
  EXPECT_LE(frames, 63);
  EXPECT_EQ(shown, "CUTSCENE|The clouds part.");
  EXPECT_EQ(REvents::Get()->Current()->Form(), kFormCutsceneNarration);
  Frame();
  EXPECT_EQ(Shown(), "Clear Skies|The end of the storm.");
  EXPECT_EQ(REvents::Get()->Current()->Form(), kFormCutsceneFinal);
}

TEST_F(EasyScriptTest, FadesTakeTwoSecondsUnlessGivenAndCutToBlackHoldsTheScreen) {
  const struct {
    const char* script;
    float seconds;
    uint32_t endColour;
  } rows[] = {{"FADE IN:\n", 2.0f, 0}, {"FADE IN: 0.5\n", 0.5f, 0}, {"FADE TO WHITE: 3\n", 3.0f, 0xFFFFFFFFu},
              {"FADE OUT:\n", 2.0f, 0xFF000000u}};
  for (const auto& r : rows) {
    ScreenFlash::Over() = ScreenFlash{};
    Script(r.script);
    EXPECT_FLOAT_EQ(ScreenFlash::Over().mDuration, r.seconds) << r.script;
    if (r.endColour) EXPECT_EQ(ScreenFlash::Over().mTo, r.endColour) << r.script;
    else EXPECT_EQ(ScreenFlash::Over().mTo >> 24, 0u) << r.script;  // in: to transparent
  }
  // A value no finite number, or past an hour, cannot hold the scene for good.
  const struct {
    const char* script;
    float wait;
  } waits[] = {{"Wait: nan\n", 0.0f}, {"Wait: inf\n", 0.0f}, {"Wait: 1e30\n", 3600.0f}, {"Wait: -4\n", 0.0f},
               {"Wait: soon\n", 0.0f}, {"Wait: 2.5\n", 2.5f}};
  for (const auto& w : waits) EXPECT_EQ(Script(w.script).mWait, w.wait) << w.script;
  ScreenFlash::Over() = ScreenFlash{};
  Script("FADE OUT: nan\n");
  EXPECT_EQ(ScreenFlash::Over().mDuration, 0.0f);
  EasyScript& black = Script("CUT TO BLACK:\nWait: 10\n");
  EXPECT_TRUE(black.mBlackout);
  Frame();
  EXPECT_EQ(ScreenFlash::Under().mFrom, 0xFF000000u);
  EXPECT_EQ(ScreenFlash::Under().mTo, 0xFF000000u);
}

TEST_F(EasyScriptTest, AFactionLineShowsItsLeadersOutcomeByTheFactionsEntry) {
  StoryEntry* m10 = StoryDB::Get()->FindEntry("M10");
  ASSERT_NE(m10, nullptr);
  const char* text = "Fac0: M\nThey open their foundries.\nFac1: M\nThe foundries go dark.\n";
  m10->mStatus = STORY_DONE;
  Script(text);
  EXPECT_EQ(Shown(), "CUTSCENE|They open their foundries.");
  const auto* outcome = dynamic_cast<const EventStub*>(REvents::Get()->Current());
  ASSERT_NE(outcome, nullptr);
  EXPECT_EQ(outcome->Form(), kFormCutsceneNarrationHead);
  EXPECT_EQ(outcome->mTagText, "OUTCOMES");
  Frame();  // Fac1 with the entry done: its body is passed over
  EXPECT_EQ(Shown(), "");

  m10->mStatus = STORY_RUNNING;
  Script(text);  // Fac0 passed over at the start
  EXPECT_EQ(Shown(), "");
  Frame();
  EXPECT_EQ(Shown(), "CUTSCENE|The foundries go dark.");
}

TEST_F(EasyScriptTest, AMissingScriptIsAnEmptySceneThatEnds) {
  testing::internal::CaptureStdout();
  EasyScript missing("NO_SUCH_SCRIPT");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Words/Cutscenes/NO_SUCH_SCRIPT.txt is missing"),
            std::string::npos);
  EXPECT_TRUE(missing.mLines.empty());
  missing.Start();
  EXPECT_TRUE(missing.mDone);
  missing.Update(0.05f);
  missing.mTime = 0.1f;
  EXPECT_TRUE(missing.IsFinished());
}

// Every shipped script reads, names only commands and known speakers, and
// shows at least one message; its lines of text are never lost as commands.
TEST_F(EasyScriptTest, TheShippedScriptsRunToTheirEnd) {
  for (int id : {kCutFinalVolgar, kCutFinalMechanist, kCutFinalDominion, kCutFinalOrder, kCutOutro, kCutE1, kCutE2,
                 kCutE3, kCutZ1, kCutZ2}) {
    auto& script = *static_cast<EasyScript*>(CutsceneAt(id));
    ASSERT_GT(script.mLines.size(), 4u) << CutsceneName(id);
    int messages = 0;
    Shown();
    script.Start();
    messages += !Shown().empty();
    for (int step = 0; step < 200 && !script.mDone; ++step) {
      script.mWait = 0;
      script.Step();
      messages += !Shown().empty();
    }
    EXPECT_TRUE(script.mDone) << CutsceneName(id);
    EXPECT_GE(messages, 2) << CutsceneName(id);
  }
}

}  // namespace
