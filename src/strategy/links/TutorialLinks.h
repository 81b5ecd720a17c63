#pragma once
// What the player, its save and the research screen ask of the tutorial
// manager above them. The shell installs the links at start-up
// (app/shell/LayerLinks.cpp); without them there is no manager: nothing to
// reset, the tutorial is off and a save holds the new game's record.

#include <cstdint>
#include <vector>

#include "cutscenes/TutorialState.h"

struct TutorialLinks {
  void (*reset)() = nullptr;    // a new player: the manager starts over, when there is one
  bool (*enabled)() = nullptr;  // the tutorial switch
  // The manager's record for a save; false without a manager.
  bool (*capture)(TutorialState& out) = nullptr;
  // A loaded record into the manager, when there is one.
  void (*apply)(const TutorialState& state) = nullptr;
  // The running script's shape a loaded record is read in; null without a manager.
  const std::vector<uint8_t>* (*liveShape)() = nullptr;
  // Whether the tutorial has passed its trigger; raising one posts it to the tutorial.
  bool (*triggerSeen)(int id) = nullptr;
  void (*raiseTrigger)(int id) = nullptr;
};
// A trigger raised once the tutorial is on and has not passed it yet; nothing without a manager.
void RaiseTutorialTriggerOnce(int id);
void SetTutorialLinks(const TutorialLinks& links);
const TutorialLinks& GetTutorialLinks();
