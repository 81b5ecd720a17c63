#pragma once
// The tutorial's part of a saved game, staged apart from the live manager so
// that a load is read whole before anything changes: the switch, the
// reserved values, the seen flags of pages and triggers and the task
// script's progress.

#include <cstdint>
#include <vector>

class SArc;

// The tutorial's pages and triggers, whose seen flags a save holds.
constexpr int kTutorialPageCount = 29;
constexpr int kTutorialTriggerCount = 20;

// A stored flag vector longer than this is no tutorial of ours.
constexpr int32_t kMaxTutorialFlags = 4096;
// Nor a script of more nodes than this.
constexpr int32_t kMaxTutorialNodes = 100000;

struct TutorialState {
  bool enabled = false;
  bool reservedFlag = false;
  uint8_t reservedBytes[3] = {};
  std::vector<uint8_t> pageSeen;
  std::vector<uint8_t> triggerSeen;
  // The task script's progress: its node count, then depth first each
  // node's three latches (trigger, precondition, completion) before its
  // children and its new mark after them (files before version 127 have no
  // new marks). shape holds that order, 1 entering a node and 0 leaving it.
  int32_t nodeCount = 0;
  std::vector<uint8_t> latches;  // 3 per node, in the order nodes are entered
  std::vector<uint8_t> marks;    // 1 per node, in the order nodes are left
  std::vector<uint8_t> shape;
  // A loaded record of another script's node count keeps no progress.
  bool progressKept = true;

  // One routine both ways; loading rejects the archive on counts over the
  // limits or past the bytes left, and reads the progress in the shape of
  // the running game's script (liveShape; none: it is dropped).
  void Serialise(SArc& arc, const std::vector<uint8_t>* liveShape);

 private:
  void SerialiseProgress(SArc& arc, const std::vector<uint8_t>* liveShape);
};

// The tutorial switch: on until the settings, the options or the training
// choice say otherwise, so a first run with no settings file shows the
// tutorial (TutorialMgr::IsEnabled and SetEnabled).
bool TutorialSwitch();
void SetTutorialSwitch(bool on);

// What a game without a tutorial manager saves: the switch, nothing seen and
// no task script.
TutorialState NewGameTutorialState();
