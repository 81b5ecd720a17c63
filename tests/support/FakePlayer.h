#pragma once
// The player's base as the calendar, research, insights and choosers ask it:
// installed while it lives, with flags by bit, banked insight points and a
// count of the dirty marks.

#include <cstdint>

#include "strategy/links/CampaignLinks.h"

namespace testsupport {

class FakePlayer : public PlayerLinks {
 public:
  FakePlayer() { PlayerLinks::Install(this); }
  ~FakePlayer() override { PlayerLinks::Install(nullptr); }
  bool IsFlag(int bit) const override { return bit >= 0 && bit < 64 && (mFlags >> bit & 1); }
  void SetFlag(int bit) override {
    if (bit >= 0 && bit < 64) mFlags |= uint64_t(1) << bit;
  }
  float ResearcherRate() const override { return 0; }
  float StoredResearch() const override { return 0; }
  void TakeStored(float) override {}
  float InsightPoints() const override { return mPoints; }
  void SetInsightPoints(float points) override { mPoints = points; }
  void MarkDirty() override { ++mDirty; }
  void MonthlyOps(float) override {}

  uint64_t mFlags = 0;
  float mPoints = 0;
  int mDirty = 0;
};

}  // namespace testsupport
