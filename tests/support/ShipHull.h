#pragma once
// The ship slot holding a hull of the chosen tier, and nothing else that the
// mission brief's links answer: no squad, no slots, no screen, no
// requirements.

#include <string>

#include "worldmap/MissionBrief.h"

namespace testsupport {

class ShipHull : public BriefLinks {
 public:
  int32_t mTier = 0;
  SquadSummary LaunchSquad() const override { return {}; }
  int32_t SlotContent(int32_t) const override { return -1; }
  int32_t CurrentScreen() const override { return -1; }
  bool RequirementText(int32_t, std::string&) const override { return false; }
  int32_t ShipTier() const override { return mTier; }
};

}  // namespace testsupport
