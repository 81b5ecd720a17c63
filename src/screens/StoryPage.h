#pragma once
// The story pacing page (page 26, "Story"), the makers' view of the
// campaign's pace: on the scavenging page's pannable canvas, a timeline of
// the 200 encounter slots, the story entries placed against it by their
// progress values, and four rows of tech markers placed by each tech's
// encounter level. A left click picks the nearest story entry or tech; a
// picked tech dragged along the timeline takes the level where the button
// is released, and the levels are handed down again.

#include <cstdint>
#include <string>

#include "core/math/Vec3.h"

#include "screens/ScavPage.h"

class StoryEntry;
class TechItem;

class UILayoutStory : public UILayoutScav {
 public:
  static constexpr int kSlot = kStorySlot;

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

// A link between two entries, as a line strip of 33 points from a to b.
inline constexpr int kStoryCurvePoints = 33;
void StoryLinkCurve(Vec2 a, Vec2 b, Vec2 out[kStoryCurvePoints]);
// An entry's first link by its link state (1 white, 2 olive, else dark
// red); its second link, grey once the entry it waits on is done, else blue.
uint32_t StoryFirstLinkColour(int state);
uint32_t StorySecondLinkColour(bool flagged);
// The faint band before an entry that names its target encounter.
struct StoryBand {
  Vec2 from, to;
};
StoryBand StoryTargetBand(float x);
// An entry's line to an encounter of its list is drawn unless the
// encounter's faction is 1, 7 or 8.
bool StoryListLineShown(int faction);
// The level of the k-th of n reference marks spread evenly from the lowest
// to the highest level of a tech row.
int StoryReferenceLevel(int lowest, int highest, int k, int n);
// An encounter's box on the strip along the top, by its slot and faction,
// with its centre; the highlight of a tower or spire cell under it.
struct StoryStripBox {
  Vec2 from, to, centre;
};
StoryStripBox PlaceStripBox(int slot, int faction);
StoryStripBox StripHighlight(const StoryStripBox& box);
// The slot number over a box, in brackets for factions above 6.
std::string StripSlotLabel(int slot, int faction);

// The story page's picks (none: null).
struct StoryPicks {
  StoryEntry* entry = nullptr;
  TechItem* tech = nullptr;
  TechItem* dragged = nullptr;
};
StoryPicks& GetStoryPicks();
// The levels of the techs without a sequence weight, handed down again.
void RederiveEncounterLevels();
