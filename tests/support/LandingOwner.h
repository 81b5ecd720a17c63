#pragma once
// A weapon that strikes nobody: its shots land at their targets. The weapon
// pictures fire their shots for it.

#include <vector>

#include "effects/weapons/FXShotOwner.h"

namespace testsupport {

class LandingOwner : public FXShotOwner {
 public:
  bool IsAreaWeapon() const override { return false; }
  bool IsInstantHit() const override { return false; }
  float AreaBase() const override { return 5.0f; }
  int FirstCrossed(const Vec3&, const Vec3&) override { return -1; }
  void Strike(int, float) override {}
  float AreaRadius(float base) override { return base; }
  void HostilesWithin(const Vec3&, float, int, std::vector<FXAreaCandidate>&) override {}
};

}  // namespace testsupport
