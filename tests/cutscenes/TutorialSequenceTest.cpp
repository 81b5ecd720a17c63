// The task script: reading, the walk with its latches, the pause steps, the
// closing of a task, the task count and the saved progress.

#include <cstring>

#include "TutorialFixture.h"
#include "core/files/SArc.h"
#include "cutscenes/TutorialSequence.h"
#include "cutscenes/TutorialState.h"
#include "events/CustomEventCodes.h"

namespace {

// Root 0; task 1 with steps 2 (waits for S_TIME) and 3 (done on S_FATE),
// and a pause 4; task 5 with its note 6 and a sub-task 7 with step 8.
const char* const kScript =
    "Task: Open the clock\n"
    "Complete: Custom(S_COMBAT)\n"
    "{\n"
    "  L EVENT TAP_EXIT extra: Press here\\nthen wait.\n"
    "  Trigger: Custom(S_TIME)\n"
    "  NOTE: Read this.\n"
    "  Complete: Custom(S_FATE)\n"
    "  PAUSE COMBAT\n"
    "}\n"
    "Task: Second\n"
    "{\n"
    "  OSD ZOOM: Turn the wheel.\n"
    "  Pre: !Custom(S_STYLE)\n"
    "  Task: Nested\n"
    "  {\n"
    "    MSCROLL LIST: Scroll.\n"
    "  }\n"
    "}\n";

class SequenceTest : public TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    WriteData("Sequence.txt", kScript);
    Make();
  }
  TutorialSequence& S() { return T().Sequence(); }
  TutorialStep& Node(int task, int step = -1) {
    TutorialStep& t = *S().Root().children[size_t(task)];
    return step < 0 ? t : *t.children[size_t(step)];
  }
  int CurrentId() {
    S().Update();
    return S().Current()->id;
  }
};

TEST_F(SequenceTest, TheScriptBecomesATreeOfNumberedNodes) {
  EXPECT_EQ(S().NodeCount(), 9);
  ASSERT_EQ(S().Root().children.size(), 2u);
  const TutorialStep& press = Node(0, 0);
  EXPECT_EQ(press.id, 2);
  EXPECT_EQ(press.type, TutorialStep::kLeft);
  EXPECT_EQ(press.target.word, "EVENT");
  EXPECT_EQ(press.target.arg, "TAP_EXIT");  // a fourth word is ignored
  EXPECT_EQ(press.text, "Press here\nthen wait.");
  EXPECT_EQ(press.conditions[TutorialStep::kTrigger].text, "Custom(S_TIME)");
  EXPECT_EQ(Node(0, 1).text, "Read this.");
  EXPECT_EQ(Node(0, 1).type, TutorialStep::kNote);
  EXPECT_EQ(Node(0, 2).type, TutorialStep::kPause);
  EXPECT_EQ(Node(0, 2).text, "PAUSED");
  EXPECT_EQ(Node(1, 0).type, TutorialStep::kZoom);
  EXPECT_EQ(Node(1, 0).conditions[TutorialStep::kPre].text, "!Custom(S_STYLE)");
  EXPECT_EQ(Node(1, 1).type, TutorialStep::kTask);
  EXPECT_EQ(Node(1, 1).children[0]->type, TutorialStep::kWheel);
}

TEST_F(SequenceTest, StepTypesFromTheirWords) {
  struct Case {
    const char* type;
    const char* target;
    int32_t step;
  };
  const Case cases[] = {{"L", "", 0},       {"R", "X", 2},          {"MSCROLL", "", 4}, {"OSD", "ROTATE", 5},
                        {"OSD", "ZOOM", 6}, {"OSD", "MOVE", 7},     {"NOTE", "", 10},   {"OSD", "PAN", -1},
                        {"l", "", -1},      {"CLICK", "", -1}};
  for (const Case& c : cases) EXPECT_EQ(StepTypeOfWords(c.type, c.target), c.step) << c.type << " " << c.target;
}

TEST_F(SequenceTest, TheWalkWaitsSkipsAndLatches) {
  // The first step waits for its trigger: its task is current and counts the wait.
  GameClock::SetSpeedLevel(3);
  GameClock::Step(1000, false, false);
  GameClock::Step(1050, false, false);
  EXPECT_EQ(CurrentId(), 1);
  EXPECT_EQ(CurrentId(), 1);
  EXPECT_NEAR(S().WaitTime(), 0.1f, 1e-6f);
  EXPECT_NEAR(T().WaitTime(), 0.1f, 1e-6f);
  EXPECT_EQ(S().PauseStep(), &Node(0, 2));
  EXPECT_TRUE(T().IsPausingCombat());
  EXPECT_EQ(GameClock::StoredLevel(), 1);
  // Once met, the trigger holds for good: the step has no children and is current.
  RaiseTutorialTrigger(S_TIME);
  EXPECT_EQ(CurrentId(), 2);
  EXPECT_EQ(S().WaitTime(), 0.0f);
  T().Reset();
  EXPECT_EQ(CurrentId(), 1);  // a new game forgets the latch and the trigger
  RaiseTutorialTrigger(S_TIME);
  EXPECT_EQ(CurrentId(), 2);
  // The task's own completion ends it; the next task's step shows until a
  // style is chosen, then the nested task's step.
  RaiseTutorialTrigger(S_COMBAT);
  EXPECT_EQ(CurrentId(), 6);
  EXPECT_FALSE(T().IsPausingCombat());
  RaiseTutorialTrigger(S_STYLE);
  EXPECT_EQ(CurrentId(), 8);
  EXPECT_EQ(S().CountTasks(), std::make_pair(1, 3));
}

// A trigger that held once keeps holding when its condition no longer
// does; a precondition is asked again every time.
TEST_F(TutorialTest, ATriggerThatHeldStaysMetWhileAPreconditionIsAskedAgain) {
  WriteData("Sequence.txt",
            "Task: Watch\n{\n  NOTE: Until a style.\n  Trigger: !Custom(S_STYLE)\n"
            "  Complete: Custom(S_FATE)\n  NOTE: Later.\n}\n"
            "Task: Other\n{\n  NOTE: Unless combat.\n  Pre: !Custom(S_COMBAT)\n}\n");
  Make();
  TutorialSequence& s = T().Sequence();
  s.Update();
  ASSERT_EQ(s.Current()->id, 2);
  RaiseTutorialTrigger(S_STYLE);
  s.Update();
  EXPECT_EQ(s.Current()->id, 2);
  EXPECT_TRUE(s.Current()->conditions[TutorialStep::kTrigger].latched);
  RaiseTutorialTrigger(S_FATE);
  s.Update();
  EXPECT_EQ(s.Current()->id, 3);
  Post(HELPEXIT, 1);
  s.Update();
  EXPECT_EQ(s.Current()->id, 5);
  RaiseTutorialTrigger(S_COMBAT);
  s.Update();
  EXPECT_NE(s.Current()->id, 5);  // the precondition no longer holds
}

TEST_F(SequenceTest, ClosingATaskCompletesItAndItsSubtreeCounts) {
  RaiseTutorialTrigger(S_TIME);
  EXPECT_EQ(CurrentId(), 2);
  Post(HELPEXIT, 5);  // not on the current path: nothing
  EXPECT_EQ(CurrentId(), 2);
  Post(HELPEXIT, 1);
  EXPECT_EQ(CurrentId(), 6);
  RaiseTutorialTrigger(S_STYLE);
  EXPECT_EQ(CurrentId(), 8);
  Post(HELPEXIT, 5);
  EXPECT_EQ(CurrentId(), 0);  // all done: the root is current
  EXPECT_EQ(S().CountTasks(), std::make_pair(3, 3));
}

// The tutorial's record in a buffer as a saved game holds it.
std::vector<uint8_t> Saved(TutorialMgr& mgr) {
  std::vector<uint8_t> bytes(4096);
  SArc arc(false, bytes.data(), bytes.size());
  mgr.Serialise(arc);
  EXPECT_FALSE(arc.Failed());
  bytes.resize(arc.Cursor());
  return bytes;
}

bool Load(TutorialMgr& mgr, std::vector<uint8_t> bytes) {
  SArc arc(true, bytes.data(), bytes.size());
  mgr.Serialise(arc);
  return !arc.Failed() && arc.Cursor() == bytes.size();
}

// The switch, the reserved flag, the three reserved bytes and the 29 page
// and 20 trigger flags come before the script's progress.
constexpr size_t kProgressAt = 1 + 1 + 4 + 3 + 4 + 29 + 4 + 20;

TEST_F(SequenceTest, ProgressSurvivesASaveUnlessTheScriptChanged) {
  RaiseTutorialTrigger(S_TIME);
  EXPECT_EQ(CurrentId(), 2);
  RaiseTutorialTrigger(S_COMBAT);
  EXPECT_EQ(CurrentId(), 6);
  Node(1).isNew = false;
  const std::vector<uint8_t> saved = Saved(T());
  ASSERT_EQ(saved.size(), kProgressAt + 4 + 9 * 4);
  EXPECT_EQ(saved[kProgressAt], 9);  // the node count
  // Depth first: three latches before the children, the new mark after.
  const std::vector<uint8_t> expected = {
      0, 0, 0,                 // root
      0, 0, 1,                 // task 1, completed
      1, 0, 0, 1,              // its first step, triggered
      0, 0, 0, 1, 0, 0, 0, 1,  // the note and the pause
      1,                       // task 1's mark
      0, 0, 0,                 // task 2
      0, 1, 0, 1,              // the zoom step's precondition held
      0, 0, 0, 0, 0, 0, 1, 1,  // the nested task and its step
      0,                       // task 2's mark: shown
      1};                      // the root's mark
  EXPECT_EQ(std::vector<uint8_t>(saved.begin() + kProgressAt + 4, saved.end()), expected);

  T().Reset();
  ASSERT_TRUE(Load(T(), saved));
  EXPECT_EQ(CurrentId(), 6);
  EXPECT_FALSE(Node(1).isNew);
  EXPECT_TRUE(T().TriggerSeen(S_COMBAT));
  // A save of another script (8 nodes) restarts every task; its flags are
  // read through and the pages and triggers are kept.
  std::vector<uint8_t> other(saved.begin(), saved.begin() + kProgressAt);
  other.insert(other.end(), {8, 0, 0, 0});
  other.insert(other.end(), 8 * 4, 1);
  ASSERT_TRUE(Load(T(), other));
  EXPECT_TRUE(Node(1).isNew);
  EXPECT_FALSE(Node(0).conditions[TutorialStep::kComplete].latched);
  EXPECT_TRUE(T().TriggerSeen(S_COMBAT));
}

TEST_F(SequenceTest, ARecordReadWithoutItsScriptSavesWithNoProgress) {
  const std::vector<uint8_t> saved = Saved(T());
  for (const std::vector<uint8_t>* shape : {static_cast<const std::vector<uint8_t>*>(nullptr), &T().Sequence().Shape()}) {
    std::vector<uint8_t> other = saved;
    if (shape) other[kProgressAt] = 8;  // another script's node count
    if (shape) other.resize(kProgressAt + 4 + 8 * 4);
    TutorialState state;
    SArc in(true, other.data(), other.size());
    state.Serialise(in, shape);
    ASSERT_FALSE(in.Failed());
    EXPECT_FALSE(state.progressKept);
    std::vector<uint8_t> again(4096);
    SArc out(false, again.data(), again.size());
    state.Serialise(out, shape);
    ASSERT_FALSE(out.Failed());
    EXPECT_EQ(out.Cursor(), kProgressAt + 4);  // the pages and triggers, and a count of no nodes
    EXPECT_EQ(again[kProgressAt], 0);
  }
}

TEST_F(SequenceTest, OlderFilesHaveNoNewMarksAndNoSwitch) {
  RaiseTutorialTrigger(S_TIME);
  EXPECT_EQ(CurrentId(), 2);
  struct Case {
    int version;
    size_t bytes;
    bool enabled;
  };
  const Case cases[] = {
      {138, kProgressAt + 4 + 9 * 4, true},
      {136, kProgressAt + 4 + 9 * 4, true},
      {135, kProgressAt + 4 + 9 * 4, false},  // loads with the tutorial off
      {130, kProgressAt + 4 + 9 * 4, false},
      {129, kProgressAt - 1 + 4 + 9 * 4, false},  // no reserved flag
      {126, kProgressAt - 1 + 4 + 9 * 3, false},  // no new marks
  };
  for (const Case& c : cases) {
    SaveVersion = c.version;
    TutorialMgr::SetEnabled(true);
    const std::vector<uint8_t> bytes = Saved(T());
    EXPECT_EQ(bytes.size(), c.bytes) << c.version;
    T().Reset();
    EXPECT_TRUE(Load(T(), bytes)) << c.version;
    EXPECT_EQ(TutorialMgr::IsEnabled(), c.enabled) << c.version;
    EXPECT_EQ(CurrentId(), 2) << c.version;
  }
  SaveVersion = kCurrentSaveVersion;
}

TEST_F(SequenceTest, HostileRecordsAreRefusedAndChangeNothing) {
  Post(PROTO_ACTIVATED, 4);
  const std::vector<uint8_t> good = Saved(T());
  const auto with = [&](size_t at, int32_t value) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"reserved bytes the record cannot hold", with(2, 200)},
      {"reserved bytes over the limit", with(2, 5000)},
      {"negative page count", with(9, -1)},
      {"pages the record cannot hold", with(9, 1000)},
      {"triggers the record cannot hold", with(9 + 4 + 29, 500)},
      {"nodes the record cannot hold", with(kProgressAt, 20)},
      {"nodes over the limit", with(kProgressAt, 200000)},
      {"cut inside the pages", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"cut inside the progress", std::vector<uint8_t>(good.begin(), good.end() - 1)},
  };
  // Counts past their limits with the bytes they claim really there.
  const auto padded = [&](size_t at, int32_t value, size_t extra) {
    std::vector<uint8_t> bytes = with(at, value);
    bytes.insert(bytes.end(), extra, 0);
    return bytes;
  };
  const Case capped[] = {
      {"pages over the limit", padded(9, kMaxTutorialFlags + 1, 5000)},
      {"nodes over the limit", padded(kProgressAt, kMaxTutorialNodes + 1, 4 * size_t(kMaxTutorialNodes) + 8)},
  };
  for (const Case& c : capped) {
    std::vector<uint8_t> bytes = c.bytes;
    SArc arc(true, bytes.data(), bytes.size());
    T().Serialise(arc);
    EXPECT_TRUE(arc.Failed()) << c.what;  // refused by the limit alone
    EXPECT_TRUE(T().IsUnseen(5)) << c.what;
  }
  for (const Case& c : cases) {
    EXPECT_FALSE(Load(T(), c.bytes)) << c.what;
    EXPECT_FALSE(T().IsUnseen(4)) << c.what;
    EXPECT_TRUE(T().IsUnseen(5)) << c.what;
  }
  // A longer stored reserved array keeps its first three bytes.
  std::vector<uint8_t> longer = with(2, 5);
  longer.insert(longer.begin() + 9, {7, 8});
  EXPECT_TRUE(Load(T(), longer));
  // Fewer page flags than pages: the pages past them are unseen, and can be seen.
  std::vector<uint8_t> shorter = with(9, 3);
  shorter.erase(shorter.begin() + 13 + 3, shorter.begin() + 13 + 29);
  ASSERT_TRUE(Load(T(), shorter));
  EXPECT_TRUE(T().IsUnseen(4));
  EXPECT_TRUE(T().IsUnseen(28));
  Post(PROTO_ACTIVATED, 28);
  EXPECT_FALSE(T().IsUnseen(28));
}

TEST_F(SequenceTest, MalformedBracesStayInsideTheTree) {
  auto s = TutorialSequence::FromText("}\n}\n{\nTask: A\n{\nNOTE: x\n");
  EXPECT_EQ(s->NodeCount(), 3);
  ASSERT_EQ(s->Root().children.size(), 1u);
  EXPECT_EQ(s->Root().children[0]->children.size(), 1u);
  // Blocks nest no deeper than 32: a brace past that opens nothing, and the
  // tasks after it stand side by side in the deepest block.
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "Task: T\n{\n";
  auto nested = TutorialSequence::FromText(deep.c_str());
  int depth = 0;
  for (const TutorialStep* n = &nested->Root(); !n->children.empty(); n = n->children.back().get()) ++depth;
  EXPECT_EQ(depth, 33);
  EXPECT_EQ(nested->NodeCount(), 41);
  EXPECT_EQ(nested->Root().children[0]->children.size(), 1u);
  auto lines = TutorialSequence::FromText("NOTE:\nNo colon here\nNOTE: at: 5\n");
  ASSERT_EQ(lines->Root().children.size(), 2u);  // the line without ':' is ignored
  EXPECT_EQ(lines->Root().children[0]->text, "");
  // The head ends at the last ':', so "NOTE:" is the type word here.
  const TutorialStep& odd = *lines->Root().children[1];
  EXPECT_EQ(odd.type, TutorialStep::kNone);
  EXPECT_EQ(odd.target.word, "at");
  EXPECT_EQ(odd.text, "5");
}

}  // namespace
