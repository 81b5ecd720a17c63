// The world map's instance, its view state and its map-mode layer: mouse,
// wheel, UI events and the world editor's debug menu.

#include <algorithm>
#include <cstdlib>

#include "app/commands/UIEvents.h"
#include "events/EventCodes.h"
#include "worldmap/Lander.h"
#include "worldmap/MapCell.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/SiteBookkeeping.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

// Built on first use. The RWorldMap constructor calls this, so the view is complete before the map
// is and outlives it at shutdown.
WorldMapView& WorldMapView::Get() {
  static WorldMapView view;
  return view;
}

RWorldMap& RWorldMap::Get() {
  static RWorldMap map;
  return map;
}

RWorldMap::RWorldMap() {
  UIMode::Register(this, kLayerId);
  // The globe's orientation is kept by the globe view (GlobeState), which
  // the world map's drawing steps.
  WorldMapView::Get().mZoomLevel = 1;
}

RWorldMap::~RWorldMap() {
  UIMode::Unregister(this);
  FreeGrid();
}

int32_t GetSelectedCell() { return WorldMapView::Get().mSelectedCell; }

// Returns -1 both for no selection and for an index outside the present grid; Cell is reached only
// with a tested index.
int GetSelectedCellSite() {
  const int32_t cell = GetSelectedCell();
  const RWorldMap& map = RWorldMap::Get();
  if (cell < 0 || cell >= map.Width() * map.Height()) return -1;
  return map.Cell(cell).mSite;
}

// Also drops a pending focus and the hovered cell, so OnMouseUp finds no cell to act on until the
// hover is set again.
void SelectCell(int32_t cell) {
  WorldMapView& view = WorldMapView::Get();
  view.mSelectedCell = cell;
  view.mPendingFocusCell = -1;
  view.mHoverX = view.mHoverY = -1;
}

// Only button 4 drags the map, and the result is false on every path, even when a drag starts.
bool RWorldMap::OnMouseButton(int button, bool released) {
  if (button != 4) return false;
  // The release skips the active and map-rectangle tests, so a drag also ends when the pointer has
  // left the map or the mode has been switched off.
  if (released) {
    mDragging = false;
  } else if (mActive && MouseInMapRect()) {
    const WorldMapView& view = WorldMapView::Get();
    mDragging = true;
    mDragX = view.mMouseX, mDragY = view.mMouseY;
  }
  return false;
}

// A negative delta raises the level and a positive one lowers it, within 0 to 4. At level 4 a
// further negative delta changes nothing but still returns true.
bool RWorldMap::OnWheel(int delta) {
  if (!mActive || !MouseInMapRect()) return false;
  WorldMapView& view = WorldMapView::Get();
  if (delta < 0) view.mZoomLevel = std::min(4, view.mZoomLevel + 1);
  else if (delta > 0) view.mZoomLevel = std::max(0, view.mZoomLevel - 1);
  return true;
}

void RWorldMap::OnUIEvent(const UIEvent& event, int button) {
  (void)button;
  if (mActive) HandleEvent(event.code);
}

void RWorldMap::HandleEvent(int32_t code) {
  switch (code) {
    case WORLD_LOAD: LoadWorld(); break;
    case WORLD_SAVE: SaveGrid(WorldMapView::Get().mGridFile); break;
    case WORLD_SIMULATE: EditorRebuild(); break;
    // The five placement codes share one action: the code itself is stored as the tool, and
    // DebugText compares against it to mark the chosen entry.
    case WORLD_PLACE_REFUEL:
    case WORLD_PLACE_HOLE:
    case WORLD_PLACE_SPIRE:
    case WORLD_PLACE_BASE:
    case WORLD_PLACE_STORM: WorldMapView::Get().mPlacementTool = code; break;
    case RESET_STORY: ResetStory(); break;
    case FULL_EXPANSION: FullExpansion(); break;
    case STEP_EXPANSION: StepExpansion(false); break;
    default: break;
  }
}

std::string RWorldMap::DebugText() {
  if (!mActive) return {};
  std::string text;
  auto link = [&](int32_t code, const char* label, bool marked) {
    text += "\n</" + std::to_string(code) + ">" + (marked ? "* " : "") + label + "<!>";
  };
  const int32_t tool = WorldMapView::Get().mPlacementTool;
  link(WORLD_LOAD, "Load", false);
  link(WORLD_SAVE, "Save", false);
  link(WORLD_SIMULATE, "Run Simulation", false);
  // The labels are matched to codes by counting up from WORLD_PLACE_REFUEL, so the five codes must
  // stay consecutive and in this order.
  static constexpr const char* kPlace[5] = {"Place Refuel", "Place Hole", "Place Spire", "Place Base", "Place Storm"};
  for (int32_t i = 0; i < 5; ++i) link(WORLD_PLACE_REFUEL + i, kPlace[i], tool == WORLD_PLACE_REFUEL + i);
  link(261, "Inc Cap", false);
  link(262, "Discover Base", false);
  text += "\n";
  link(FULL_EXPANSION, "Full Expansion", false);
  link(STEP_EXPANSION, "Step Expansion", false);
  text += "\n";
  link(RESET_STORY, "Reset Story", false);
  return text;
}

// The selection survives only if it is already this cell. The pending fields are set even when the
// cell is not found in the grid; only the camera move is skipped then.
void RWorldMap::FocusCell(int32_t cell, bool keepTarget) {
  WorldMapView& view = WorldMapView::Get();
  if (cell != view.mSelectedCell) view.mSelectedCell = -1;
  view.mPendingFocusCell = cell;
  view.mPendingTravelTarget = keepTarget ? cell : -1;
  if (CellAt(cell)) LookAt(CellPlanePos(cell));
}

// Restarts the focus movement from just above zero and forces zoom level 2, whatever level the
// wheel had set.
void RWorldMap::LookAt(MapPoint point) {
  mFocusProgress = 0.0001f;
  mLookTarget = point;
  WorldMapView::Get().mZoomLevel = 2;
}

// Button 1 must be released over the map, while button 4 needs only a hovered cell inside the
// grid. An active map returns true even when no action was performed.
bool RWorldMap::OnMouseUp(int button) {
  if (!mActive) return false;
  const WorldMapView& view = WorldMapView::Get();
  const bool asked = (button == 1 && MouseInMapRect()) || button == 4;
  if (asked && InGrid(view.mHoverX, view.mHoverY)) {
    if (WorldLinks* links = WorldLinks::Get()) links->PerformTarget(CellIndex(view.mHoverX, view.mHoverY), button);
  }
  return true;
}

// Starts from the encounter at the selected cell, but a running first mission takes its place and
// moves the selection to its own site.
void RWorldMap::FocusStoryStart() {
  int32_t e = GetEncounterAtCell(GetSelectedCell());
  const WorldLinks* links = WorldLinks::Get();
  const int32_t first = links ? links->RunningFirstMission() : -1;
  if (first >= 0 && first < EncounterCount()) {
    e = first;
    const int32_t site = WorldEncounters::Get()->Site(e);
    if (site >= 0 && site < static_cast<int32_t>(SiteList().size())) SelectCell(GetSite(site).mCell);
  }
  // Only encounters with bit 0 set send the lander. The test for a negative index has to come
  // first, as the table is read with it.
  if (e < 0 || !(WorldEncounters::Get()->Flags(e) & 1)) return;
  const int32_t site = WorldEncounters::Get()->Site(e);
  if (site < 0 || site >= static_cast<int32_t>(SiteList().size())) return;
  Lander& lander = Lander::Live();
  lander.SetTargetCell(GetSite(site).mCell);
  // The target is set before the launch. A lander that is not at home is only given the new target
  // and keeps its state.
  if (lander.mState == LANDER_HOME) lander.SetState(LANDER_LAUNCHING);
}

// The wanted site is noted even on a miss, so a caller can ask again later. The box is filled only
// when the recorded one belongs to this site, and is left untouched otherwise.
bool GetSiteScreenBox(int32_t site, float box[4]) {
  WorldMapView& view = WorldMapView::Get();
  view.mRequestedBoxSite = site;
  if (site != view.mRecordedBoxSite) return false;
  for (int k = 0; k < 4; ++k) box[k] = view.mBox[k];
  return true;
}

void RequestMapViewReset() { WorldMapView::Get().mViewChanged = true; }
