#pragma once
// What a shot asks of the weapon that fired it. The battle's weapons answer
// (their fire state implements this), so that the effects never reach into
// the battle's units: units are named by their place in the battle's list of
// all units.

#include <vector>

#include "core/math/Vec3.h"

struct FXAreaCandidate {
  float mDistance = 0.0f;
  int mUnit = -1;
};

class FXShotOwner {
 public:
  virtual ~FXShotOwner() = default;
  // The weapon's item is an area weapon (AOE).
  virtual bool IsAreaWeapon() const = 0;
  // Instant-hit weapons dealt their damage when they fired.
  virtual bool IsInstantHit() const = 0;
  // The base radius of the area hit.
  virtual float AreaBase() const = 0;
  // The living hostile unit nearest to from whose centre lies within 1 of
  // the segment; -1 for none.
  virtual int FirstCrossed(const Vec3& from, const Vec3& to) = 0;
  // One attack of the weapon on the unit with the damage factor.
  virtual void Strike(int unit, float factor) = 0;
  // The area radius after the firing unit's rules.
  virtual float AreaRadius(float base) = 0;
  // The hostile units (living, on the field) nearer than radius to the
  // point, but not the excluded one, in list order.
  virtual void HostilesWithin(const Vec3& point, float radius, int excluded, std::vector<FXAreaCandidate>& out) = 0;
  // The speed and cloud-duration rules of the firing unit.
  virtual float MissileSpeed(float base) { return base; }
  virtual float CloudDuration(float base) { return base; }
};
