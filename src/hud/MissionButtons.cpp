#include "hud/MissionButtons.h"

#include <cmath>

#include "events/EventCodes.h"
#include "hud/HUD.h"
#include "worldmap/Lander.h"
#include "worldmap/MissionBrief.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace MissionActions {

namespace {

// The encounter on the cell, -1 for none.
int32_t EncounterOn(int32_t cell) { return GetEncounterAtCell(cell); }
bool IsDone(int32_t e) { return e >= 0 && WorldEncounters::Get()->IsFinished(e); }
bool FoughtInPlace(int32_t e) { return e >= 0 && (WorldEncounters::Get()->Flags(e) & 1) != 0; }

int32_t CurrentScreen() {
  const HUD* hud = HUD::Get();
  return hud ? hud->CurrentScreenIndex() : -1;
}

// The lander's target while a trip is set up or under way, else -1.
int32_t TripTarget() {
  const Lander& lander = Lander::Live();
  return lander.mState != LANDER_HOME ? lander.mTargetCell : -1;
}

// The cell under the lander's present position; -1 off the grid.
int32_t LanderCell() {
  const MapPoint p = Lander::Live().PositionAt(0.0f);
  if (!std::isfinite(p.u) || !std::isfinite(p.v) || std::fabs(p.u) > 1e6f || std::fabs(p.v) > 1e6f) return -1;
  const RWorldMap& map = RWorldMap::Get();
  const GridPos g = RWorldMap::PlaneToGrid(p.u, p.v);
  return map.InGrid(g.x, g.y) ? map.CellIndex(g.x, g.y) : -1;
}

int32_t SquadSize() {
  const BriefLinks* links = BriefLinks::Get();
  return links ? links->LaunchSquad().SquadJobCount(-1) : 0;
}

void SetLabel(std::string* label, const char* text) {
  if (label) *label = text;
}

}  // namespace

void Describe(int32_t cell, int32_t& flags, UIEvent& event, std::string* label) {
  if (CurrentScreen() == kDecoyScreen) {
    event = UIEvent{SEND_DECOY, 0};
    SetLabel(label, "Deploy Decoys");
    flags |= DecoyCount() == kDecoySlots ? (kShown | kAnimIcon | kHighlight) : kGreyed;
    return;
  }
  if (IsFinishedStation(cell)) return;
  const Lander& lander = Lander::Live();
  if (lander.mForcedEnc >= 0) {
    // The pending encounter is deployed from where the lander stands, or
    // from the target site when the pending encounter is that site's own (a
    // raid set as the mission target): the player finds the button on the
    // site they chose as well as on the lander.
    const bool ownSite = lander.mState != LANDER_HOME && cell == lander.mTargetCell &&
                         EncounterOn(cell) == lander.mForcedEnc;
    if (cell != LanderCell() && !ownSite) return;
    SetLabel(label, "Deploy");
    flags |= kShown | kAnimIcon | kHighlight | kEmphasis;
    event = UIEvent{LAUNCHER_EXPLORE, 0};
    return;
  }
  const int32_t target = TripTarget();
  const bool cancel = CanCancel();
  if (cell == target) {
    if (cancel) flags |= kCancel;
    DescribeLaunch(cell, flags, event, label);
  } else if (cancel || lander.mState == LANDER_HOME) {
    DescribeSetTarget(cell, flags, event, label);
  }
}

bool CanCancel() {
  const Lander& lander = Lander::Live();
  const int32_t target = TripTarget();
  return lander.mForcedEnc == -1 && target >= 0 && lander.mState != LANDER_HOME && lander.mState != LANDER_ARRIVED &&
         !FoughtInPlace(EncounterOn(target));
}

void DescribeSetTarget(int32_t cell, int32_t& flags, UIEvent& event, std::string* label) {
  const int32_t e = EncounterOn(cell);
  if (e >= 0 && !IsDone(e)) flags |= kShown;
  SetLabel(label, "Set Mission Target");
  event = UIEvent{LAUNCHER_GOTO, cell};
}

void DescribeLaunch(int32_t cell, int32_t& flags, UIEvent& event, std::string* label) {
  const Lander& lander = Lander::Live();
  if (lander.mState == LANDER_HOME) return;
  const int32_t e = EncounterOn(cell);
  SetLabel(label, FoughtInPlace(e) ? "Deploy" : "Launch");
  flags |= kShown | kAnimIcon | kHighlight | kEmphasis;
  event.code = LAUNCHER_LAUNCH;
  const MapCell* target = RWorldMap::Get().CellAt(cell);
  const bool explored = target && target->Has(CELL_EXPLORED);
  if (SquadSize() == 0 || !explored || (lander.mState == LANDER_LAUNCHING && !CanLaunch(e))) {
    // An impossible launch is greyed and posts nothing; it offers no more
    // (Cancel stays as the caller decided it, the emphasis as set above).
    event.code = -1;
    flags |= kGreyed;
  }
  if (lander.mState == LANDER_TRAVELLING) flags &= ~kShown;
  const bool intercepted = lander.IsIntercepted();
  if (lander.mState == LANDER_ARRIVED || intercepted) {
    event.code = LAUNCHER_EXPLORE;
    SetLabel(label, intercepted ? "Intercept!" : "Engage!");
    flags = (flags & ~kGreyed) | kShown | kHighlight;
  }
  if (flags & kGreyed) flags &= ~(kAnimIcon | kHighlight);
}

void DescribeTarget(int32_t cell, int32_t button, std::string* text) {
  int32_t flags = 0;
  UIEvent event{-1, -1};
  std::string label;
  Describe(cell, flags, event, &label);
  if (button == 1) {
    const int32_t selected = GetSelectedCell();
    if (cell != selected) {
      if (text) *text = "Select Location";
      else SelectCell(cell);
    }
    if ((flags & kShown) && cell == selected && event.code >= 0) {
      if (text) *text = label;
      else PostUIEvent(event, 1);
    }
  } else if (button == 4 && (flags & kCancel)) {
    if (text) *text = "Cancel Mission";
    else PostUIEvent(UIEvent{LAUNCHER_GOTO, -1}, 4);
  }
}

void DescribeToggle(int32_t cell, int32_t& flags, UIEvent& event, std::string* label) {
  const MapCell* c = RWorldMap::Get().CellAt(cell);
  const uint32_t bits = c ? c->mFlags : 0u;
  flags |= kShown;
  if (label)
    *label = std::string((bits & CELL_ACTIVATED) ? "Disable" : "Enable") + " " +
             ((bits & CELL_REFUEL_TOWER) ? "Refuel Tower" : "Storm Spire");
  event = UIEvent{LOCATION_TOGGLE, cell};
}

bool IsFinishedStation(int32_t cell) {
  const MapCell* site = RWorldMap::Get().GetSiteCell(cell);
  return site && site->Has(CELL_REFUEL_TOWER | CELL_STORM_SPIRE) && IsDone(EncounterOn(cell));
}

}  // namespace MissionActions
