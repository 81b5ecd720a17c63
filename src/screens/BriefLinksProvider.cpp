/*
 * Answers the mission brief's questions by reading the player, the HUD and the story at the moment
 * of each call, so nothing is cached here. One static object implements the BriefLinks interface;
 * InstallBriefLinks registers its address and RemoveBriefLinks takes it back. A missing HUD, story
 * or hull item gives a neutral result instead of a failure.
 */
#include "screens/BriefLinksProvider.h"

#include <vector>

#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "hud/HUD.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

class PlayerBriefLinks : public BriefLinks {
 public:
  SquadSummary LaunchSquad() const override { return GatherLaunchSquad(); }
  int32_t SlotContent(int32_t slot) const override { return CPlayer::Get().SquadSlotContent(slot); }
  int32_t CurrentScreen() const override {
    const HUD* hud = HUD::Get();
    return hud ? hud->CurrentScreenIndex() : -1;
  }
  // The first entry with this encounter wins. Without a match the result is false and the caller's
  // text stays untouched.
  bool RequirementText(int32_t encounter, std::string& text) const override {
    const StoryDB* story = StoryDB::Get();
    if (!story || encounter < 0) return false;
    for (const auto& entry : story->Entries()) {
      if (entry->GetEncounter() != encounter) continue;
      text = entry->mReqSquad;
      return true;
    }
    return false;
  }
  int32_t ShipTier() const override {
    const TechItem* hull = CPlayer::Get().ShipItem();
    return hull ? hull->mPrimary : 0;
  }
};

PlayerBriefLinks gBriefLinks;

}  // namespace

SquadSummary GatherLaunchSquad() {
  std::vector<CUnit*> squad;
  CPlayer::Get().CollectSquad(squad, false);
  SquadSummary s;
  s.mSize = static_cast<int32_t>(squad.size());
  // Jobs outside 0..4 are left out to stay within the counters, but such members still count in
  // mSize, so the job counts can add up to less than the size.
  for (const CUnit* unit : squad)
    if (unit->mJob >= 0 && unit->mJob < 5) ++s.mJobs[unit->mJob];
  return s;
}

void InstallBriefLinks() { BriefLinks::Install(&gBriefLinks); }

void RemoveBriefLinks() {
  // If other links have been installed since, they stay in place.
  if (BriefLinks::Get() == &gBriefLinks) BriefLinks::Install(nullptr);
}
