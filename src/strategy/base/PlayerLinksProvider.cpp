// The player answers what the rules, the research, the calendar and the
// insights ask of the base.

#include "strategy/base/Player.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/rules/RuleLinks.h"

namespace {

// Two adapters without data of their own pass each question or order on to the one CPlayer,
// fetched afresh on every call. They answer nobody until InstallPlayerLinks registers them, and
// RemovePlayerLinks withdraws them again.
class PlayerBaseLinks : public BaseLinks {
 public:
  // The outputs are written only when the result is true; for an unknown id or a module not
  // working they keep the caller's values.
  bool ActiveModule(int id, int& type, int& level) const override {
    RModule* module = CPlayer::Get().ModuleById(id);
    if (!module || !module->IsWorking()) return false;
    type = module->mTarget;
    level = module->mLevel;
    return true;
  }
  int Difficulty() const override { return CPlayer::Get().mDifficulty; }
  // The range check keeps the index inside the six counts, so kind 6 gives 0.
  int ClaimedGroundsites(int kind) const override {
    return kind >= 0 && kind < 6 ? CPlayer::Get().mClaimedSites[kind] : 0;
  }
  void UnitProduced() override {
    CPlayer::Get().SetDirty();
    CPlayer::Get().SetFlag(3);
  }
};

class PlayerCampaignLinks : public PlayerLinks {
 public:
  bool IsFlag(int bit) const override { return CPlayer::Get().IsFlag(bit); }
  void SetFlag(int bit) override { CPlayer::Get().SetFlag(bit); }
  // The third staff group must already exist, as its pointer is followed directly.
  float ResearcherRate() const override { return CPlayer::Get().mStaff[2]->mRate; }
  float StoredResearch() const override { return CPlayer::Get().mStoredResearch; }
  // Subtracts the amount as given: 5 taken from 3 leaves -2, so any limit is the caller's to
  // apply.
  void TakeStored(float amount) override { CPlayer::Get().mStoredResearch -= amount; }
  float InsightPoints() const override { return CPlayer::Get().mInsightPoints; }
  void SetInsightPoints(float points) override { CPlayer::Get().mInsightPoints = points; }
  void MarkDirty() override { CPlayer::Get().SetDirty(); }
  void MonthlyOps(float period) override { CPlayer::Get().MonthlyOps(period); }
  ProgressRecords* Progress() override { return CPlayer::Get().Progress(); }
};

PlayerBaseLinks gBaseLinks;
PlayerCampaignLinks gPlayerLinks;

}  // namespace

void InstallPlayerLinks() {
  BaseLinks::Install(&gBaseLinks);
  PlayerLinks::Install(&gPlayerLinks);
}

void RemovePlayerLinks() {
  // Each link is cleared only while it still points here, so a provider installed since stays in
  // place.
  if (BaseLinks::Get() == &gBaseLinks) BaseLinks::Install(nullptr);
  if (PlayerLinks::Get() == &gPlayerLinks) PlayerLinks::Install(nullptr);
}
