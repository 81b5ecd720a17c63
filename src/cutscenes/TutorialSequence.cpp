/*
 * Turns the tutorial script into a tree of steps and works out which step the player is at.
 * ReadLine hangs new nodes below mCursor and gives condition lines to mLastAdded; Update then
 * walks the tree from the root each time and leaves the result in mCurrent. CloseTask and the
 * drawing code start from mCurrent and follow the parent links upwards. Capture and Apply store
 * progress purely by position in the tree, so a record fits only a script with the same nodes in
 * the same order.
 */
#include "cutscenes/TutorialSequence.h"

#include <functional>

#include "app/clock/GameClock.h"
#include "core/files/LineReader.h"
#include "core/files/UnreadableFiles.h"
#include "cutscenes/ScriptLines.h"
#include "core/files/SArc.h"
#include "cutscenes/TutorialFacts.h"
#include "cutscenes/TutorialState.h"
#include "research/ResearchTexts.h"

namespace {

// kFinished lets the walk go on to the next sibling, and kActive ends the whole walk with mCurrent
// set. kWaiting means that a trigger does not hold yet, in which case the parent becomes the
// current step.
enum WalkResult { kActive = 0, kWaiting = 1, kFinished = 2 };

// Splits at blanks, empty words dropped.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = text.find(' ', i);
    const size_t stop = end == std::string::npos ? text.size() : end;
    if (stop > i) words.push_back(text.substr(i, stop - i));
    i = stop + 1;
  }
  return words;
}

std::string ExpandLineFeeds(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Both callbacks share one type, so callers passing two different lambdas have to name
// std::function themselves.
template <class F>
void DepthFirst(TutorialStep& node, const F& before, const F& after) {
  before(node);
  for (auto& child : node.children) DepthFirst(*child, before, after);
  after(node);
}

void ResetNode(TutorialStep& node) {
  node.shownTime = node.waitedTime = 0.0f;
  node.isNew = true;
  for (StepCondition& c : node.conditions) c.latched = false;
}

// Done, total of the node's subtree.
std::pair<int, int> CountNode(const TutorialStep& node) {
  // A completed task counts its whole subtree as done. With three subtasks of which one is done it
  // gives (1, 4), and once closed itself (4, 4).
  int done = 0, total = 0;
  for (const auto& child : node.children) {
    const auto [d, t] = CountNode(*child);
    done += d, total += t;
  }
  if (node.type == TutorialStep::kTask) {
    ++total;
    if (node.conditions[TutorialStep::kComplete].latched) done = total;
  }
  return {done, total};
}

}  // namespace

// Without reevaluate, a condition that has held once stays true and its text is not evaluated
// again.
bool StepCondition::Evaluate() {
  if (!reevaluate && latched) return true;
  const bool holds = text.empty() ? defaultValue : EvalCondition(text);
  if (holds) latched = true;
  return holds;
}

TutorialStep::TutorialStep(int32_t anId, int32_t aType, std::string aText)
    : id(anId), text(std::move(aText)), type(aType) {
  conditions[kTrigger] = StepCondition{"", false, false, true};
  conditions[kPre] = StepCondition{"", true, false, true};
  conditions[kComplete] = StepCondition{"", false, false, false};
}

// The parent owns the child, and each node has its own allocation, so the returned pointer stays
// valid while the list of children grows.
TutorialStep* TutorialStep::AddChild(std::unique_ptr<TutorialStep> child) {
  child->parent = this;
  children.push_back(std::move(child));
  return children.back().get();
}

int32_t StepTypeOfWords(const std::string& type, const std::string& target) {
  if (type == "L") return TutorialStep::kLeft;
  if (type == "R") return TutorialStep::kRight;
  if (type == "MSCROLL") return TutorialStep::kWheel;
  if (type == "NOTE") return TutorialStep::kNote;
  if (type == "OSD") {
    if (target == "ROTATE") return TutorialStep::kRotate;
    if (target == "ZOOM") return TutorialStep::kZoom;
    if (target == "MOVE") return TutorialStep::kMove;
  }
  return TutorialStep::kNone;
}

TutorialSequence::TutorialSequence() {
  mRoot = std::make_unique<TutorialStep>(mNodeCount++, TutorialStep::kNone, std::string());
  mCursor = mLastAdded = mCurrent = mRoot.get();
}

TutorialSequence::TutorialSequence(const char* path) : TutorialSequence() {
  // Only the root: the file gave no task.
  if (ReadDataLines(path, [this](const std::string& line) { ReadLine(line); }) && mNodeCount == 1)
    ReportUnreadableFile(path, "no task in it");
}

std::unique_ptr<TutorialSequence> TutorialSequence::FromText(const char* text) {
  std::unique_ptr<TutorialSequence> sequence(new TutorialSequence());
  ReadBufferLines(text, [&](const std::string& line) { sequence->ReadLine(line); }, nullptr);
  return sequence;
}

TutorialSequence::~TutorialSequence() = default;

// Ids follow reading order, which is also the order in which a depth-first walk enters the nodes.
TutorialStep* TutorialSequence::NewNode(int32_t type, std::string text) {
  mLastAdded = mCursor->AddChild(std::make_unique<TutorialStep>(mNodeCount++, type, std::move(text)));
  return mLastAdded;
}

// The keyed lines must be tested before the general colon case, since they contain colons as well.
// A condition goes to the node read last, even after a closing brace, so it has to follow its own
// node before any other is read.
void TutorialSequence::ReadLine(const std::string& raw) {
  const std::string line = TrimText(raw);
  if (line.empty()) return;
  const auto value = [&](const char* key, std::string& out) { return ValueAfterKey(line, key, out); };
  std::string v;
  if (value("Task: ", v)) {
    NewNode(TutorialStep::kTask, v);
  } else if (value("Trigger: ", v)) {
    mLastAdded->conditions[TutorialStep::kTrigger].text = v;
  } else if (value("Pre: ", v)) {
    mLastAdded->conditions[TutorialStep::kPre].text = v;
  } else if (value("Complete: ", v)) {
    mLastAdded->conditions[TutorialStep::kComplete].text = v;
  } else if (line == "{") {
    // A brace with no node before it opens nothing, nor one past the
    // deepest block the walk follows.
    if (!mCursor->children.empty() && mDepth < kMaxDepth) {
      mCursor = mCursor->children.back().get();
      ++mDepth;
    }
  } else if (line == "}") {
    // A closing brace too many stays at the root.
    if (mCursor->parent) {
      mCursor = mCursor->parent;
      --mDepth;
    }
  } else if (line == "PAUSE COMBAT") {
    NewNode(TutorialStep::kPause, "PAUSED");
  } else if (const size_t colon = line.rfind(':'); colon != std::string::npos) {
    // Splitting at the last colon lets the argument contain one: "L CMD SET_GAME_SPEED:4: Go"
    // gives the words L, CMD and SET_GAME_SPEED:4 and the message "Go". A message therefore cannot
    // contain a colon itself.
    const std::vector<std::string> words = Words(line.substr(0, colon));
    const std::string type = words.size() > 0 ? words[0] : std::string();
    const std::string target = words.size() > 1 ? words[1] : std::string();
    const std::string message = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
    TutorialStep* step = NewNode(StepTypeOfWords(type, target), ExpandLineFeeds(message));
    step->target.word = target;
    step->target.arg = words.size() > 2 ? words[2] : std::string();
  }
}

// Completion is tested before the trigger, so a step can be passed over without ever having been
// triggered. Children are tried in order and the first unfinished one stops the walk, so later
// siblings are not looked at.
int TutorialSequence::Walk(TutorialStep& node) {
  StepCondition* c = node.conditions;
  if (node.type == TutorialStep::kPause) return kFinished;
  if (node.type == TutorialStep::kTask && c[TutorialStep::kComplete].latched) return kFinished;
  if (!c[TutorialStep::kComplete].text.empty() && c[TutorialStep::kComplete].Evaluate()) return kFinished;
  if (!c[TutorialStep::kTrigger].text.empty()) {
    // The trigger sees its own node's wait so far, so Delay(n) can pass.
    mWaitTime = node.waitedTime;
    mWaitingNode = &node;
    if (!c[TutorialStep::kTrigger].Evaluate()) {
      node.waitedTime += GameClock::FrameDelta();
      mWaitTime = node.waitedTime;
      return kWaiting;
    }
    mWaitTime = 0.0f;
    mWaitingNode = nullptr;
  }
  // A failed precondition skips the node without latching its completion, so a later walk tests it
  // again.
  if (!c[TutorialStep::kPre].text.empty() && !c[TutorialStep::kPre].Evaluate()) return kFinished;
  for (auto& child : node.children) {
    const int r = Walk(*child);
    if (r == kActive) return kActive;
    if (r == kWaiting) {
      mCurrent = &node;
      return kActive;
    }
  }
  // A task is complete once its children are, and latches that. Other steps stay current until
  // their own completion condition holds.
  if (node.type == TutorialStep::kTask) {
    c[TutorialStep::kComplete].latched = true;
    return kFinished;
  }
  mCurrent = &node;
  return kActive;
}

// Both values are cleared because Walk reloads mWaitTime from the node on the next update.
void TutorialSequence::ClearWaitTime() {
  mWaitTime = 0.0f;
  if (mWaitingNode) mWaitingNode->waitedTime = 0.0f;
}

void TutorialSequence::Update() {
  mWaitTime = 0.0f;
  mWaitingNode = nullptr;
  mCurrent = nullptr;
  Walk(*mRoot);
  // Nothing was chosen, as when the root itself is waiting or finished; the root stands in so that
  // mCurrent is not null.
  if (!mCurrent) mCurrent = mRoot.get();
  mPauseStep = nullptr;
  // The search climbs from the current step, so a pause applies while the current step is its
  // parent or anything below that parent. The nearest one wins, and the speed is set again on each
  // update.
  for (TutorialStep* n = mCurrent; n && !mPauseStep; n = n->parent)
    for (auto& child : n->children)
      if (child->type == TutorialStep::kPause) {
        mPauseStep = child.get();
        break;
      }
  if (mPauseStep) GameClock::SetSpeedLevel(1);
}

void TutorialSequence::Reset() {
  const auto none = [](TutorialStep&) {};
  DepthFirst<std::function<void(TutorialStep&)>>(*mRoot, ResetNode, none);
}

std::pair<int, int> TutorialSequence::CountTasks() const { return CountNode(*mRoot); }

// Only the current step and its ancestors can be closed. The next walk then skips the task's whole
// subtree, whose own latches stay as they were.
void TutorialSequence::CloseTask(int32_t id) {
  for (TutorialStep* n = mCurrent; n; n = n->parent)
    if (n->id == id) n->conditions[TutorialStep::kComplete].latched = true;
}

// Latches are written on entering a node and marks on leaving it: a root with one child A stores
// the latches of root then A, but the marks of A then root. The running timers are zeroed too, so
// visible steps fade in again.
void TutorialSequence::Capture(TutorialState& state) {
  state.nodeCount = mNodeCount;
  state.latches.clear();
  state.marks.clear();
  state.shape = Shape();
  state.progressKept = true;
  using Visit = std::function<void(TutorialStep&)>;
  DepthFirst<Visit>(
      *mRoot,
      [&](TutorialStep& n) {
        n.shownTime = n.waitedTime = 0.0f;
        for (const StepCondition& c : n.conditions) state.latches.push_back(c.latched ? 1 : 0);
      },
      [&](TutorialStep& n) { state.marks.push_back(n.isNew ? 1 : 0); });
}

// The reset comes first, so a record that does not fit leaves a fresh script. The size checks must
// precede the walk, which indexes three latches and one mark per node without further tests.
void TutorialSequence::Apply(const TutorialState& state) {
  Reset();
  const size_t n = static_cast<size_t>(mNodeCount);
  if (!state.progressKept || state.nodeCount != mNodeCount || state.latches.size() != 3 * n ||
      state.marks.size() != n)
    return;
  size_t entered = 0, left = 0;
  using Visit = std::function<void(TutorialStep&)>;
  DepthFirst<Visit>(
      *mRoot,
      [&](TutorialStep& node) {
        for (StepCondition& c : node.conditions) c.latched = state.latches[entered++] != 0;
      },
      [&](TutorialStep& node) { node.isNew = state.marks[left++] != 0; });
}

// Writes 1 on entering a node and 0 on leaving it, so a root with two leaves gives 1 1 0 1 0 0.
// The result is kept and rebuilt only when its length no longer matches the node count.
const std::vector<uint8_t>& TutorialSequence::Shape() {
  if (mShape.size() != 2 * static_cast<size_t>(mNodeCount)) {
    mShape.clear();
    using Visit = std::function<void(TutorialStep&)>;
    DepthFirst<Visit>(
        *mRoot, [&](TutorialStep&) { mShape.push_back(1); }, [&](TutorialStep&) { mShape.push_back(0); });
  }
  return mShape;
}
