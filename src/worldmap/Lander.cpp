// The lander's trip: launch, take-off, travel in campaign time, the
// intercept hold, the arrival and the end of the trip; and its saved block.

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "core/files/SArc.h"
#include "worldmap/Lander.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {
// A path point on disk: its cell, its position and its smoothed position.
constexpr size_t kPathPointBytes = 20;

bool HasEncounterAt(int32_t cell) { return GetEncounterAtCell(cell) >= 0; }

bool FinitePath(const TravelPath& path) {
  for (const PathPoint& p : path)
    if (!std::isfinite(p.mX) || !std::isfinite(p.mY) || !std::isfinite(p.mSmoothX) || !std::isfinite(p.mSmoothY))
      return false;
  return true;
}

// What a trip of ours leaves in the block: its length is its path's, its
// progress lies on it, a trip under way has a target and a path of some
// length to fly (or the one point of a target no layer reaches), and
// an intercept is armed at half the path and holds the lander only at its
// point. A forced encounter is one of the table's.
bool TripIsSound(const Lander& l) {
  if (l.mState < LANDER_HOME || l.mState > LANDER_ARRIVED || l.mTargetCell < -1 || l.mTargetCell >= kGridCells)
    return false;
  if (l.mForcedEnc < -1 || l.mForcedEnc >= EncounterCount()) return false;
  for (float v : {l.mLength, l.mProgress, l.mInterceptAt, l.mInterceptPos[0], l.mInterceptPos[1]})
    if (!std::isfinite(v)) return false;
  if (!FinitePath(l.mPath)) return false;
  const float length = PathLength(l.mPath);
  if (!(l.mLength >= 0.0f) || std::fabs(l.mLength - length) > 1e-4f * std::max(1.0f, length)) return false;
  if (!(l.mProgress >= 0.0f && l.mProgress <= l.mLength)) return false;
  // The path to a target that no reach layer holds is its one point.
  const bool onePoint = l.mPath.size() == 1 && l.mPath[0].mCell == l.mTargetCell;
  if (l.mState == LANDER_TRAVELLING && (l.mTargetCell < 0 || !(l.mLength > 0.0f || onePoint))) return false;
  if (l.mInterceptArmed) {
    if (l.mInterceptResolved || !(l.mLength > 0.0f) || l.mInterceptAt != l.mLength * 0.5f) return false;
    if (l.mProgress > l.mInterceptAt) return false;
  }
  if (l.mInterceptTriggered && !l.mInterceptResolved && (!l.mInterceptArmed || l.mProgress != l.mInterceptAt))
    return false;
  return true;
}
}  // namespace

Lander& Lander::Live() {
  static Lander lander;
  return lander;
}

void Lander::SetState(int32_t state) {
  WorldLinks* links = WorldLinks::Get();
  if (links && links->AutoFastLander()) {
    if (state == LANDER_TRAVELLING) GameClock::SetSpeedLevel(5);
    else GameClock::SetSpeedLevel(std::min(GameClock::SpeedLevel(), 3));
  }
  if (state != mState && links) links->MarkPlayerChanged();
  mState = state;
}

void Lander::SetTargetCell(int32_t cell) { mTargetCell = (cell < 0 || HasEncounterAt(cell)) ? cell : -1; }

void Lander::Launch(int32_t cell) {
  SetState(LANDER_LAUNCHING);
  if (cell >= 0) mTargetCell = HasEncounterAt(cell) ? cell : -1;
  else mTargetCell = cell;
  const int32_t e = GetEncounterAtCell(cell);
  const WorldEncounters* table = WorldEncounters::Get();
  mForcedEnc = (e >= 0 && table->IsStoryRaid(e)) ? e : -1;
  if (e >= 0 && (table->Flags(e) & 1)) {
    mPath.clear();
  } else {
    RWorldMap::Get().BuildPath(mTargetCell, mPath);
    std::reverse(mPath.begin(), mPath.end());
  }
  mLength = PathLength(mPath);
  mProgress = 0.0f;
  // A new trip starts without the intercept of an earlier one.
  mInterceptArmed = mInterceptTriggered = mInterceptResolved = false;
  mInterceptAt = 0.0f;
  mInterceptPos[0] = mInterceptPos[1] = 0.0f;
}

void Lander::TakeOff() {
  if (mState == LANDER_HOME || mTargetCell < 0) return;
  const MapCell* target = RWorldMap::Get().CellAt(mTargetCell);
  if (!target || !target->Has(CELL_EXPLORED)) return;
  SetState(LANDER_TRAVELLING);
  WorldLinks* links = WorldLinks::Get();
  const int32_t e = GetEncounterAtCell(mTargetCell);
  if (e >= 0 && (WorldEncounters::Get()->Flags(e) & 1)) {
    if (links) links->ShowScreen(-1, 0);
    SetState(LANDER_ARRIVED);
    if (links) links->QueueArrival(mTargetCell);
  } else if (links) {
    links->ShowScreen(35, 20);
  }
}

void Lander::Travel(float days) {
  if (mState != LANDER_TRAVELLING) return;
  if (std::isfinite(days) && days > 0.0f) mProgress += LANDER_SPEED * days;
  RWorldMap& map = RWorldMap::Get();
  map.LookAt(PositionAt(0.0f));
  map.SetFocusProgress(0.05f);
  if (mInterceptArmed && mInterceptAt <= mProgress) {
    mProgress = mInterceptAt;
    if (!mInterceptTriggered) TriggerIntercept();
    return;
  }
  if (mProgress >= mLength) {
    mProgress = mLength;
    SetState(LANDER_ARRIVED);
    if (WorldLinks* links = WorldLinks::Get()) {
      links->Notify("Lander Arrived at Destination");
      links->QueueArrival(mTargetCell);
    }
  }
}

void Lander::EndTrip() {
  SetState(LANDER_HOME);
  WorldLinks* links = WorldLinks::Get();
  if (links) links->ClearMissionCrew();
  mInterceptArmed = false;
  mForcedEnc = -1;
  if (links) links->ClearLanderQueue();
  WorldMapView& view = WorldMapView::Get();
  view.mHoverX = view.mHoverY = -1;
  view.mPendingTravelTarget = -1;
}

void Lander::ArmIntercept() {
  mInterceptAt = mLength * 0.5f;
  mInterceptArmed = true;
  mInterceptTriggered = mInterceptResolved = false;
  const MapPoint p = PathPointAt(mPath, mInterceptAt);
  mInterceptPos[0] = p.u, mInterceptPos[1] = p.v;
}

void Lander::TriggerIntercept() {
  mInterceptTriggered = true;
  if (WorldLinks* links = WorldLinks::Get()) links->QueueIntercept();
}

void Lander::QueueEngage() {
  mForcedEnc = 203;
  if (WorldLinks* links = WorldLinks::Get()) links->QueueEngage();
}

MapPoint Lander::PositionAt(float offset) const {
  const RWorldMap& map = RWorldMap::Get();
  const MapPoint home = map.CellAt(map.HomeCellIndex()) ? map.CellPlanePos(map.HomeCellIndex()) : MapPoint{};
  return PointAlongPath(mPath, GetProgress() + offset, home);
}

bool Lander::HasExploredTarget() const {
  const MapCell* cell = RWorldMap::Get().CellAt(mTargetCell);
  return mState != LANDER_HOME && cell && cell->Has(CELL_EXPLORED);
}

void Lander::Serialise(SArc& arc) {
  const bool loading = arc.IsLoading();
  arc.SerialiseFloat(mLength);
  arc.SerialiseFloat(mProgress);
  int32_t points = static_cast<int32_t>(mPath.size());
  if (!arc.SerialiseCount(points, kMaxPathPoints, kPathPointBytes)) return;
  if (loading) mPath.assign(static_cast<size_t>(points), PathPoint{});
  for (PathPoint& p : mPath) {
    arc.SerialiseInt(p.mCell);
    arc.SerialiseFloat(p.mX);
    arc.SerialiseFloat(p.mY);
    arc.SerialiseFloat(p.mSmoothX);
    arc.SerialiseFloat(p.mSmoothY);
  }
  arc.SerialiseInt(mState);
  arc.SerialiseInt(mTargetCell);
  arc.SerialiseBool(mInterceptArmed);
  arc.SerialiseBool(mInterceptTriggered);
  arc.SerialiseBool(mInterceptResolved);
  arc.SerialiseFloat(mInterceptAt);
  arc.SerialiseFloat(mInterceptPos[0]);
  arc.SerialiseFloat(mInterceptPos[1]);
  arc.SerialiseInt(mForcedEnc);
  if (!loading || arc.Failed()) return;
  // A block that no trip of ours could leave is refused.
  if (!TripIsSound(*this)) arc.Reject();
}

void LanderGoto(int32_t cell, bool keep) {
  WorldLinks* links = WorldLinks::Get();
  if (links && links->LanderQueueBusy()) return;
  Lander& lander = Lander::Live();
  if (cell < 0) {
    lander.EndTrip();
    return;
  }
  if (keep && lander.mState != LANDER_HOME && cell == lander.mTargetCell) return;
  lander.Launch(cell);
}
