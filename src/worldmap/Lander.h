#pragma once
// The lander that carries a squad from the base to a site: its trip along a
// travel path at a fixed speed in campaign time, the intercept on the way,
// the arrival, and its block inside the player's saved section.

#include <cstdint>
#include <string>

#include "worldmap/MapCell.h"

class SArc;

enum LanderState : int32_t { LANDER_HOME = 0, LANDER_LAUNCHING = 1, LANDER_TRAVELLING = 2, LANDER_ARRIVED = 3 };

// Map units per day of campaign time.
constexpr float LANDER_SPEED = 160.0f;
// The most points a travel path holds: a trip of k hops is 4k + 1 points,
// and a trip takes at most one hop for each cell of the grid.
constexpr int32_t kMaxPathPoints = 4 * (kGridCells - 1) + 1;

class Lander {
 public:
  // The player's lander; a new game replaces it by a new one.
  static Lander& Live();

  void SetState(int32_t state);
  void SetTargetCell(int32_t cell);
  void Launch(int32_t cell);
  void TakeOff();
  void Travel(float days);
  void EndTrip();
  void ArmIntercept();
  void TriggerIntercept();
  bool IsIntercepted() const { return mInterceptArmed && mInterceptTriggered && !mInterceptResolved; }
  void ResolveIntercept() { mInterceptResolved = true; mInterceptArmed = false; }
  void QueueEngage();
  float GetProgress() const { return mProgress < mLength ? mProgress : mLength; }
  float RemainingDistance() const { return mLength - mProgress; }
  float TimeToArrival() const { return (mLength - mProgress) / LANDER_SPEED; }
  static float Speed() { return LANDER_SPEED; }
  // "N hour(s)" below 48 hours after rounding up, else "N days".
  static std::string EtaText(float days);
  MapPoint PositionAt(float offset) const;
  bool HasExploredTarget() const;
  // Loading refuses a path of more than kMaxPathPoints or than the bytes
  // left hold, and a block no trip of ours leaves: a state outside 0..3, a
  // forced encounter outside the table, a length that is not its path's, a
  // progress off the path, a trip under way with no target or nothing to
  // fly, an intercept armed off half the path or holding off its point.
  void Serialise(SArc& arc);

  float mLength = 0.0f;
  float mProgress = 0.0f;
  int32_t mForcedEnc = -1;
  bool mInterceptArmed = false;
  bool mInterceptTriggered = false;
  bool mInterceptResolved = false;
  float mInterceptAt = 0.0f;
  float mInterceptPos[2] = {};
  TravelPath mPath;
  int32_t mState = LANDER_HOME;
  int32_t mTargetCell = -1;
};

// LAUNCHER_GOTO: nothing while a lander message waits; a negative cell ends
// the trip, else the lander launches to the cell. With keep set it launches
// only when at home or the cell is another target.
void LanderGoto(int32_t cell, bool keep = false);
