#include "app/game/WorldLinksProvider.h"

#include "app/settings/Settings.h"
#include "app/stats/StatsAndAchievements.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventStub.h"
#include "events/scheduler/EventScheduler.h"
#include "hud/HUD.h"
#include "hud/MissionButtons.h"
#include "screens/BriefLinksProvider.h"
#include "strategy/base/Player.h"
#include "strategy/links/CampaignLinks.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"
#include "worldmap/WorldMapTexts.h"

namespace {

class GameWorldLinks : public WorldLinks {
 public:
  bool PlayerFlag(int bit) const override { return CPlayer::Get().IsFlag(bit); }
  void MarkPlayerChanged() override { CPlayer::Get().SetDirty(); }
  bool AutoFastLander() const override { return OptionGet(OPT_AUTOFASTLANDER) != 0; }
  void Notify(const std::string& text) override { ::Notify(text); }
  bool LanderQueueBusy() const override {
    return !EventScheduler::Get().Queues()[EventScheduler::kLanderQueue].empty();
  }
  void ClearLanderQueue() override { EventScheduler::Get().ClearFirstQueue(); }
  void QueueArrival(int32_t cell) override {
    ArrivalSite site;
    const int32_t e = GetEncounterAtCell(cell);
    // The mission's notes stand in for the approach sentence.
    if (e >= 0) site.missionNotes = WorldEncounters::Get()->MissionNotes(e);
    site.siteTypeName = GetSiteTypeName(e);
    site.gridLabel = GetSiteGridLabel(e);
    site.raid = e >= 0 && WorldEncounters::Get()->IsStoryRaid(e);
    Register(MakeBaseDefenceEvent(cell, site));
  }
  void QueueIntercept() override { Register(MakeInterceptEvent()); }
  void QueueEngage() override { Register(MakeEngageEvent()); }
  // The player's mission crew is not kept yet, so there is none to clear.
  void ClearMissionCrew() override {}
  void ShowScreen(int32_t screen, int32_t page) override {
    (void)page;  // the Map page of screen 35 is the HUD's; it has no page switch yet
    if (HUD* hud = HUD::Get()) hud->ShowScreen(screen);
  }
  void SetStatusText(const std::string& text) override { EventScheduler::Get().SetStatusText(text); }
  void OnTravelUpgrade(int32_t stage) override {
    if (stage >= 1 && stage <= 6) CStatsAndAchievements::Get().UnlockRange(stage);
  }
  // The HUD's mission actions: the cell tooltip's click lines and the click.
  std::string DescribeTarget(int32_t cell, int32_t button) const override {
    std::string text;
    MissionActions::DescribeTarget(cell, button, &text);
    return text;
  }
  void PerformTarget(int32_t cell, int32_t button) override { MissionActions::DescribeTarget(cell, button, nullptr); }
  int32_t RunningFirstMission() const override {
    const StoryDB* story = StoryDB::Get();
    const StoryEntry* first = story ? story->FindEntry("O1") : nullptr;
    return first && first->mStatus == STORY_RUNNING ? first->GetEncounter() : -1;
  }
  void ResetStoryEntries() override {
    EncounterActivationCounter = 0;
    StoryDB* story = StoryDB::Get();
    if (!story) return;
    // Entries without a name are chart cells only: saves find entries by
    // name, so those stay as the story's reset left them.
    for (const auto& entry : story->Entries()) {
      if (entry->mName.empty()) continue;
      entry->mStatus = STORY_LOCKED;
      entry->mNumber = entry->mChosenOption = entry->mOutcomeVariant = -1;
    }
  }

 private:
  static void Register(EventMessage* message) {
    if (message) EventScheduler::Get().Register(EventScheduler::kLanderQueue, message);
  }
};

GameWorldLinks gWorldLinks;

}  // namespace

void InstallWorldLinks() {
  WorldLinks::Install(&gWorldLinks);
  InstallBriefLinks();
}

void RemoveWorldLinks() {
  if (WorldLinks::Get() == &gWorldLinks) WorldLinks::Install(nullptr);
  RemoveBriefLinks();
}
