#pragma once
// The story pacing page (page 26, "Story"), the makers' view of the
// campaign's pace: on the scavenging page's pannable canvas, a timeline of
// the 200 encounter slots, the story entries placed against it by their
// progress values, and four rows of tech markers placed by each tech's
// encounter level. A left click picks the nearest story entry or tech; a
// picked tech dragged along the timeline takes the level where the button
// is released, and the levels are handed down again.

#include <string>

#include "screens/ScavPage.h"

class StoryEntry;
class TechItem;

class UILayoutStory : public UILayoutScav {
 public:
  static constexpr int kSlot = 26;

  UILayoutStory();
  void OnOpen() override;
  // The canvas's clicks go back to the bunker view; a drag in hand is dropped.
  void OnClose() override;
  void DrawMap(ScavViewRecord& view) override;

  // The picked entry's text, else the picked tech's name and level, else "None".
  static std::string PickText();
  // Press and release of a mouse button on the canvas, at a canvas point.
  static void OnCanvasClick(Vec2 point, bool released, int button);
};

// The canvas x of a timeline value (an encounter level or slot, 0 to 200)
// and back (truncated).
float StoryTimelineX(float value);
int StoryTimelineValue(float x);

// Where a progress value lies between two encounter slots: the first and
// last slot and the fraction between them; false for a value in no
// segment. The fraction is worked out in floating point.
struct StoryPlace {
  int first = 0, last = 0;
  float fraction = 0;
};
bool StoryProgressPlace(float progress, StoryPlace& place);

// The canvas row of a story entry's type 0..4 (-2, 2, 3, 2, 0; 0 outside).
int StoryEntryRow(int type);

// The story page's picks (none: null).
struct StoryPicks {
  StoryEntry* entry = nullptr;
  TechItem* tech = nullptr;
  TechItem* dragged = nullptr;
};
StoryPicks& GetStoryPicks();
// The levels of the techs without a sequence weight, handed down again.
void RederiveEncounterLevels();
