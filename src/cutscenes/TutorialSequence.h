#pragma once
// The guided tasks of "Words/Tutorial/Sequence.txt": a tree of tasks and
// pointer steps, each with a trigger (wait until it holds, once), a
// precondition (skip while it fails) and a completion condition (done once
// it holds), written in the facts' condition language. Every frame the walk
// finds the one current node; a "PAUSE COMBAT" line holds the game slow
// while its task is active. Which conditions have held is saved.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct TutorialState;

struct StepCondition {
  std::string text;  // empty: the default value
  bool reevaluate = false;
  bool latched = false;
  bool defaultValue = false;
  bool Evaluate();
};

// Where a pointer step points: the words of its line and what was found on
// screen for them this frame.
struct TutorialTarget {
  std::string word;
  std::string arg;
  bool found = false;
  bool autoAngle = true;
  float angle = 0.0f;  // radians; 0 points up
  float rect[4] = {};  // left, top, right, bottom in pixels
  float anchor[2] = {100.0f, 100.0f};

  // This frame's rectangle for the words (TutorialTargets.cpp).
  void Find();
  // Find, then the pointer's angle and its tip for a step of that type.
  void Layout(int32_t stepType);
  // The element with that event, the one under the mouse first; a code
  // below 0 searches nothing and leaves found as it was.
  void FindByEvent(int32_t code, int32_t argument);
  // A row passing the test, only while that page is on screen.
  void FindOnPage(int pageId, bool (*test)(class UIRect&));
};

struct TutorialStep {
  enum Type : int32_t {
    kNone = -1, kLeft = 0, kRight = 2, kWheel = 4, kRotate = 5, kZoom = 6, kMove = 7,
    kTask = 8, kNote = 10, kPause = 11
  };
  enum Condition { kTrigger = 0, kPre = 1, kComplete = 2 };

  TutorialStep(int32_t id, int32_t type, std::string text);

  int32_t id;
  std::string text;
  bool isNew = true;
  TutorialTarget target;
  int32_t type;
  float shownTime = 0.0f;
  float waitedTime = 0.0f;
  TutorialStep* parent = nullptr;
  std::vector<std::unique_ptr<TutorialStep>> children;
  StepCondition conditions[3];

  TutorialStep* AddChild(std::unique_ptr<TutorialStep> child);
};

// The step type of a step line's first two words.
int32_t StepTypeOfWords(const std::string& type, const std::string& target);

class TutorialSequence {
 public:
  // Reads the script from the file (a missing one leaves the root alone).
  explicit TutorialSequence(const char* path);
  // From a script's text.
  static std::unique_ptr<TutorialSequence> FromText(const char* text);
  ~TutorialSequence();
  TutorialSequence(const TutorialSequence&) = delete;
  TutorialSequence& operator=(const TutorialSequence&) = delete;

  void Update();
  // One frame of the script on screen after Update: the tasks and notes of
  // the current chain, then its pointer steps, then the pause box
  // (TutorialPointers.cpp); nothingDrawn tells whether nothing showed.
  void Draw(bool& nothingDrawn);
  void Reset();
  // (done, total) over the task nodes.
  std::pair<int, int> CountTasks() const;
  // Completes every node of that id from the current node up.
  void CloseTask(int32_t id);

  // The progress into the saved record (the step timers restart) and back;
  // a record of another script's node count restarts every task instead.
  void Capture(TutorialState& state);
  void Apply(const TutorialState& state);
  // The tree's depth-first order: 1 entering a node, 0 leaving it.
  const std::vector<uint8_t>& Shape();

  TutorialStep& Root() { return *mRoot; }
  TutorialStep* Current() const { return mCurrent; }
  TutorialStep* PauseStep() const { return mPauseStep; }
  // The wait of the node whose trigger is being asked, or that waits.
  float WaitTime() const { return mWaitTime; }
  // Restarts that node's wait.
  void ClearWaitTime();
  int32_t NodeCount() const { return mNodeCount; }

  // The nodes drawn the frame before (the pointer drawing keeps it).
  std::set<const TutorialStep*> mShownLastFrame;

 private:
  TutorialSequence();
  void ReadLine(const std::string& line);
  TutorialStep* NewNode(int32_t type, std::string text);
  int Walk(TutorialStep& node);
  // A node found this frame joins the drawn set; its shown time runs on
  // when it was drawn the frame before, else restarts.
  void MarkShown(TutorialStep& node, std::set<const TutorialStep*>& shown);
  void DrawNode(TutorialStep& node, int depth);

  std::unique_ptr<TutorialStep> mRoot;
  TutorialStep* mCurrent = nullptr;
  TutorialStep* mPauseStep = nullptr;
  TutorialStep* mCursor = nullptr;
  TutorialStep* mLastAdded = nullptr;
  float mWaitTime = 0.0f;
  TutorialStep* mWaitingNode = nullptr;
  std::vector<uint8_t> mShape;
  // Every node takes the next number; after reading, the node count.
  int32_t mNodeCount = 0;
  // Blocks open while reading; deeper ones are not opened.
  int mDepth = 0;
  static constexpr int kMaxDepth = 32;
};
