#pragma once
// The mission action of a world-map cell: which action the main mission
// button offers (set the target, launch, deploy, engage, intercept, send the
// decoys), its label, its UI event and display flags, and whether the
// mission may be cancelled. The map and squad pages draw their buttons from
// it, the map's cell tooltip names its clicks and a click on the map does it.

#include <cstdint>
#include <string>

#include "app/commands/UIEvents.h"

namespace MissionActions {

// Display flags, or-ed together.
enum : int32_t {
  kShown = 0x01,      // the main button is shown and its event may be posted
  kCancel = 0x02,     // the Cancel action (LAUNCHER_GOTO, -1) is offered
  kAnimIcon = 0x04,   // the label gets the animated icon 364 in front
  kHighlight = 0x08,  // drawn highlighted
  kGreyed = 0x10,     // drawn greyed, a faint red icon 356 after the label
  kEmphasis = 0x20,   // the map panel's side-by-side layout
};

// Or-s into flags and writes event and label; nothing when the cell has no
// action. Callers start from flags 0 and event (-1, -1).
void Describe(int32_t cell, int32_t& flags, UIEvent& event, std::string* label);
// Button 1 (left) or 4 (right) on the cell: with a text, the text of what
// the click would do; without, it does it.
void DescribeTarget(int32_t cell, int32_t button, std::string* text);
bool CanCancel();
void DescribeSetTarget(int32_t cell, int32_t& flags, UIEvent& event, std::string* label);
void DescribeLaunch(int32_t cell, int32_t& flags, UIEvent& event, std::string* label);
// The enable or disable action of a refuel tower or storm spire.
void DescribeToggle(int32_t cell, int32_t& flags, UIEvent& event, std::string* label);
// A site cell with a tower or spire whose encounter exists and is done.
bool IsFinishedStation(int32_t cell);

}  // namespace MissionActions
