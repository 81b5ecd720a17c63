// The fact table: every name, the condition syntax, the facts that read the
// game as it is now, and the rebuilding of the registration list.

#include <algorithm>
#include <vector>

#include "TutorialFixture.h"
#include "cutscenes/TutorialFacts.h"
#include "cutscenes/TutorialSequence.h"
#include "events/CustomEventCodes.h"

namespace {

// The rows and the count work together: the loop proves that each listed name exists with its
// arity, and the size proves that the table holds nothing beyond them. A new fact therefore needs
// both a row here and a higher count.
TEST_F(TutorialTest, TheTableHoldsEveryFactByNameAndArity) {
  Make();
  struct Fact {
    const char* name;
    int arity;
  };
  const Fact facts[] = {
      {"VaultReportScrolled", 0}, {"ShowingBattleReport", 0}, {"InBattle", 0},         {"InMenu", 0},
      {"InProto", 0},             {"InCutscene", 0},          {"CrewAwake", 0},        {"CrewSquad", 0},
      {"SelectedLocation", 1},    {"SelectedMissionTarget", 1}, {"LaunchedTo", 1},     {"Dragging", 0},
      {"ResearchAvailable", 1},   {"Researching", 1},         {"Researched", 1},       {"Building", 1},
      {"Built", 1},               {"BuildingModule", 1},      {"BuiltModule", 1},      {"CanBuild", 1},
      {"MessageOpen", 0},         {"MessagePageNotOne", 0},   {"StoryPending", 1},     {"StoryStarted", 1},
      {"StoryPendingOutro", 1},   {"StoryMessageReady", 1},   {"StoryReady", 1},       {"Panel", 1},
      {"PanelAvailable", 1},      {"PendingBattle", 0},       {"BattleStarted", 0},    {"BattleActive", 0},
      {"BattleOver", 0},          {"CombatAction", 1},        {"SetFormation", 0},     {"FastTime", 0},
      {"GamePaused", 0},          {"UnitAuto", 0},            {"UnitUnequipped", 0},   {"UnitEquipped", 1},
      {"LazyResearch", 1},        {"PlayerHasEvac", 0},       {"Delay", 1},            {"TipActiveTime", 1},
      {"SelectedUnitHasStar", 0}, {"SelectedUnitHasPerk", 0}, {"Nudged", 1},           {"Custom", 1},
      {"FunctionTableInit", 0},   {"EvalCondition", 1},
  };
  const Tutorial::FunctionTable& table = Tutorial::Facts();
  EXPECT_EQ(table.Size(), 50u);
  for (const Fact& f : facts) {
    const Tutorial::FactEntry* entry = table.Find(f.name);
    // This has to be an ASSERT, since the next line dereferences the entry; a missing name ends
    // the test here with that name in the message.
    ASSERT_NE(entry, nullptr) << f.name;
    EXPECT_EQ(entry->arity, f.arity) << f.name;
  }
}

TEST_F(TutorialTest, ConditionsParseTrimAndNegate) {
  struct Case {
    const char* text;
    std::string name;
    std::vector<std::string> args;
  };
  // Blanks and tabs are trimmed around the name and around each argument, and an empty argument is
  // dropped: "Two(a,,b , c)" gives three arguments, not four. Without both parentheses the name
  // comes back empty with no arguments. Anything after the first ')' is ignored, so "A(x)junk(y)"
  // keeps only x.
  const Case cases[] = {
      {"Researched(Drills)", "Researched", {"Drills"}},
      {" Researched( Drills )\t", "Researched", {"Drills"}},
      {"Two(a,,b , c)", "Two", {"a", "b", "c"}},
      {"\tInBattle()", "InBattle", {}},
      {"NoParens", "", {}},
      {"Open(", "", {}},
      {"A(x)junk(y)", "A", {"x"}},
  };
  for (const Case& c : cases) {
    const Tutorial::ParsedCondition p = Tutorial::ParseCondition(c.text);
    EXPECT_EQ(p.name, c.name) << c.text;
    EXPECT_EQ(p.args, c.args) << c.text;
  }
}

TEST_F(TutorialTest, FactsAnswerFromTheGameAsItIs) {
  Make();
  // Off the battlefield and with no menu up.
  EXPECT_FALSE(EvalCondition("InBattle()"));
  EXPECT_TRUE(EvalCondition("!InBattle()"));
  EXPECT_TRUE(EvalCondition("! InBattle()"));  // " InBattle" names no fact, which is false
  EXPECT_FALSE(EvalCondition("NotAFact()"));
  EXPECT_FALSE(EvalCondition("Custom()"));  // fewer arguments than the fact takes
  // Asked before the trigger is raised, so that the same question two lines down shows the raise
  // made the difference.
  EXPECT_FALSE(EvalCondition("Custom(S_TIME)"));
  RaiseTutorialTrigger(S_TIME);
  EXPECT_TRUE(EvalCondition("Custom(S_TIME)"));
  // An argument ends at the first ')': the nested call loses its own and names nothing.
  EXPECT_FALSE(EvalCondition("EvalCondition(Custom(S_TIME))"));
  // The negation applies to the final result, so a condition that fails to parse or names no fact
  // becomes true once negated. Here S_TIME has been raised, yet the negated form still holds
  // because the inner text "Custom(S_TIME" has no closing parenthesis.
  EXPECT_TRUE(EvalCondition("!EvalCondition(Custom(S_TIME))"));
  EXPECT_FALSE(EvalCondition("Custom(S_NOT_A_TRIGGER)"));
  EXPECT_FALSE(EvalCondition("Nudged(S_ZOOM)"));
  RaiseTutorialTrigger(S_ZOOM);
  EXPECT_TRUE(EvalCondition("Nudged(S_ZOOM)"));
  // A nudge belongs to one trigger: raising S_ZOOM leaves S_MOVE without one.
  EXPECT_FALSE(EvalCondition("Nudged(S_MOVE)"));
  EXPECT_FALSE(EvalCondition("Researched(Drills)"));  // no such item here
  EXPECT_FALSE(EvalCondition("Panel(Research)"));     // no HUD, no page
}

TEST_F(TutorialTest, GameSpeedFacts) {
  Make();
  struct Case {
    int level;
    bool paused, fast;
  };
  // Levels 0 to 2 all count as paused, level 4 as fast, and level 3 is the one row where neither
  // fact holds.
  const Case cases[] = {{0, true, false}, {1, true, false}, {2, true, false}, {3, false, false}, {4, false, true}};
  for (const Case& c : cases) {
    GameClock::SetSpeedLevel(c.level);
    GameClock::Step(1000, false, false);
    EXPECT_EQ(EvalCondition("GamePaused()"), c.paused) << c.level;
    EXPECT_EQ(EvalCondition("FastTime()"), c.fast) << c.level;
  }
}

TEST_F(TutorialTest, DelayHoldsAStepUntilItHasWaitedLonger) {
  // The script is written before Make(), because the manager built there has to find it.
  WriteData("Sequence.txt", "Task: T\n{\nNOTE: Wait.\nTrigger: Delay(1)\n}\n");
  Make();
  // Sets the starting stamp of 1000 ms, so that frame(1), at 1100 ms, measures 0.1 s.
  GameClock::Step(1000, false, false);
  // The argument is a frame number, not a number of frames: the stamp is absolute, 1000 + 100n ms.
  // Calls must go up by one for each to last 0.1 s.
  auto frame = [&](int n) {
    GameClock::Step(1000 + 100 * uint32_t(n), false, false);
    T().UpdateOverlay();
  };
  // Frames of 0.1 s: the trigger asks with the wait so far and passes only
  // once that is above 1 s, after the tenth frame.
  for (int n = 1; n <= 9; ++n) frame(n);
  EXPECT_EQ(T().Sequence().Current()->text, "T");
  EXPECT_NEAR(T().WaitTime(), 0.9f, 1e-5f);
  // Frame n asks with the wait gathered by the frames before it, about 0.1(n - 1) s. Frame 10 thus
  // asks with about 0.9 s and frame 11 with about 1.0 s, where float rounding could decide; by
  // frame 12 a step still waiting would ask with about 1.1 s, clearly past the delay.
  frame(10);
  frame(11);
  frame(12);
  EXPECT_EQ(T().Sequence().Current()->text, "Wait.");
  // Moving on clears the wait, so time spent under one step does not count towards the next.
  EXPECT_EQ(T().WaitTime(), 0.0f);
}

TEST_F(TutorialTest, TheRegistrationListIsBuiltFromFactLines) {
  Tutorial::FunctionTable table("in", "out");
  struct Case {
    const char* line;
    const char* out;  // null: nothing
  };
  // A line yields a registration only if it declares a bool function whose parameters are all
  // Text; their number picks Add0, Add1 or Add2. Definitions ending in '{' and declarations ending
  // in ';' both qualify, while one int parameter rules out the whole line.
  const Case cases[] = {
      {"bool InBattle() {", "Add0(\"InBattle\",InBattle);"},
      {"bool Researched(Text TECH_STRING) {", "Add1(\"Researched\",Researched);"},
      {"bool Pair(Text A_STRING, Text B_STRING);", "Add2(\"Pair\",Pair);"},
      {"bool Mixed(Text A_STRING, int n) {", nullptr},
      {"bool Scoped(const std::string& A_STRING) {", nullptr},  // a line with ':' is skipped
      {"int Count() {", nullptr},
      {"  bool done = false;", nullptr},
  };
  for (const Case& c : cases) {
    std::string out;
    const int result = table.ProcessLine(c.line, out);
    if (c.out) {
      EXPECT_EQ(result, Preprocess::EMIT_LINE) << c.line;
      EXPECT_EQ(out, c.out) << c.line;
    } else {
      // For a skipped line only the return code is checked; the content of out is left open.
      EXPECT_EQ(result, Preprocess::SKIP_LINE) << c.line;
    }
  }
}

}  // namespace
