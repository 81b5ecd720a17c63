#pragma once
// One timed buff or ailment on a battle unit: the item whose effect pairs it
// applies, how long it has run and how strongly it counts.

#include <cstdint>

class ActorStats;

struct StatusEffect {
  int32_t mItem = -1;
  float mElapsed = 0.0f;   // seconds
  float mDuration = 0.0f;  // seconds; 0 or less never expires
  float mMagnitude = 1.0f; // multiplies every amount of the item's pairs

  bool Expires() const { return mDuration > 0.0f; }
  // Adds amount x magnitude of every pair of the item to the stat it names.
  void ApplyTo(ActorStats& stats) const;
};
