// The campaign's bookkeeping over the encounter table, which the world map
// installs (WorldEncounters): encounters opened by the story or queued for
// the quota, and a won encounter finished.

#include <string>
#include <vector>

#include "app/commands/UIEvents.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/scheduler/EncounterQuota.h"
#include "events/scheduler/EventLinks.h"
#include "events/scheduler/EventScheduler.h"
#include "gui/pages/ProtoPage.h"
#include "research/RResearch.h"
#include "strategy/base/Player.h"
#include "strategy/insights/Insight.h"
#include "strategy/links/CampaignLinks.h"
#include "strategy/links/ProgressLinks.h"
#include "worldmap/RWorldMap.h"
#include "worldmap/Sites.h"
#include "worldmap/WorldLinks.h"

namespace {

constexpr uint32_t kRevealedAndOpen = CELL_SHOWN | CELL_IN_SENSOR_RANGE;  // 0x180
// Contains both bits of kRevealedAndOpen, so finishing an encounter also reveals a site that was
// never opened.
constexpr uint32_t kFinishedCell = CELL_EXPLORED | CELL_ACTIVATED | CELL_SHOWN | CELL_IN_SENSOR_RANGE;  // 0x1E0
// Finished encounters from this number on do not raise HighestFinishedEncounter.
constexpr int32_t kFirstStoryEncounter = 203;

bool ValidEncounter(int32_t e) { return e >= 0 && e < EncounterCount(); }

// Null when the encounter's site number is outside the site list, so callers must test the result.
const Site* SiteOf(int32_t e) {
  const int32_t s = WorldEncounters::Get()->Site(e);
  return s >= 0 && s < static_cast<int32_t>(SiteList().size()) ? &GetSite(s) : nullptr;
}

MapCell* SiteCellOf(int32_t e) {
  const Site* site = SiteOf(e);
  return site ? RWorldMap::Get().CellAt(site->mCell) : nullptr;
}

void Open(int32_t e) {
  // An encounter without a site cell is still made active; only the map marking is left out.
  if (MapCell* cell = SiteCellOf(e)) cell->mFlags |= kRevealedAndOpen;
  WorldEncounters::Get()->SetActive(e, true);
}

// Not queued, not finished, and either shown but not yet explored, or
// active with its site shown and explored.
bool EncounterOpen(int32_t e) {
  const WorldEncounters& table = *WorldEncounters::Get();
  if (table.IsQueued(e) || table.IsFinished(e)) return false;
  const MapCell* cell = SiteCellOf(e);
  if (!cell || !cell->Has(CELL_SHOWN)) return false;
  if (!cell->Has(CELL_EXPLORED)) return true;
  // Once the site is explored, a failed encounter no longer counts as open even if it is still
  // active.
  return table.IsActive(e) && !table.IsFailed(e);
}

}  // namespace

void ActivateEncounter(int32_t encounter, const std::string& text, const char* kind, bool queued) {
  if (!ValidEncounter(encounter)) return;
  WorldEncounters& table = *WorldEncounters::Get();
  // An encounter already active or queued keeps its state and number, so the story pass below can
  // ask for the same one repeatedly.
  if (table.IsActive(encounter) || table.IsQueued(encounter)) return;
  const std::string id = std::to_string(encounter);
  EventScheduler::Get().mDebugList += std::string(kind) + " Enc: " + text + " EncID: " + id + " / " + id + "\n";
  // The counter moves only for encounters that got past the checks above, and the first number
  // given is one more than its starting value.
  table.SetActivationNumber(encounter, ++EncounterActivationCounter);
  if (queued) table.SetQueued(encounter, true);
  else Open(encounter);
}

void ActivateStoryEncounters() {
  WorldEncounters& table = *WorldEncounters::Get();
  if (const StoryDB* story = StoryDB::Get()) {
    for (const auto& entry : story->Entries()) {
      const int32_t e = entry->GetEncounter();
      if (entry->mStatus == STORY_RUNNING && e >= 0) {
        ActivateEncounter(e, entry->mName, "Story", false);
        // The story entry's own number replaces the one from the counter, even when the call above
        // changed nothing. The range check is repeated because that call ignores a bad number
        // silently.
        if (ValidEncounter(e)) table.SetActivationNumber(e, entry->mNumber);
      }
      if (entry->mStatus == STORY_DONE)
        for (const EncCode& code : entry->mQueueEncs) ActivateEncounter(code.mEncounter, entry->mName, "Regular", true);
    }
  }
  // Built after the story pass, so that encounters queued just now can be released in this same
  // call. Element e describes encounter e, which lets the returned indices serve as encounter
  // numbers.
  std::vector<QuotaEncounter> quota(static_cast<size_t>(EncounterCount()));
  for (int32_t e = 0; e < EncounterCount(); ++e)
    quota[static_cast<size_t>(e)] = {table.Faction(e), EncounterOpen(e), table.IsQueued(e), table.IsActive(e)};
  for (const size_t e : ReleaseQueuedEncounters(quota)) {
    // The queued mark goes first, because EncounterOpen treats a queued encounter as not open.
    table.SetQueued(static_cast<int32_t>(e), false);
    Open(static_cast<int32_t>(e));
  }
}

bool EventScheduler::OnBattleWon(int32_t encounter) {
  StoryDB* story = StoryDB::Get();
  // Negative numbers are turned away because an entry's GetEncounter can itself be negative, and
  // the two would otherwise match.
  if (!story || encounter < 0) return false;
  for (const auto& entry : story->Entries()) {
    if (entry->GetEncounter() != encounter) continue;
    // Advanced before the trigger fires, so that whatever the trigger sets off meets the entry in
    // its new state. Only the first matching entry is advanced.
    entry->Advance();
    FireTrigger("BATTLE WON:" + entry->mName);
    return true;
  }
  return false;
}

void EventScheduler::FinishEncounter(int32_t encounter) {
  if (!ValidEncounter(encounter)) return;
  SetPageDirty();
  WorldEncounters::Get()->MarkFinished(encounter);
  const Site* site = SiteOf(encounter);
  const EventLinks& links = GetEventLinks();
  if (site && links.groundsiteInsight) {
    const int insight = links.groundsiteInsight(site->mGroundsite);
    // A negative insight means the ground site has none to give.
    if (insight >= 0) Insight::Acquire(insight);
  }
  // Only ever raises the record: after 40, finishing 12 leaves it at 40, and so does finishing
  // 203.
  if (encounter < kFirstStoryEncounter && encounter >= HighestFinishedEncounter) HighestFinishedEncounter = encounter;
  if (MapCell* cell = SiteCellOf(encounter)) {
    const uint32_t before = cell->mFlags;
    cell->mFlags |= kFinishedCell;
    RWorldMap& map = RWorldMap::Get();
    // Tested on the flags from before the finish, but the rebuild runs after the new ones are set,
    // so it meets the cell as explored and activated. A tower or spire without its matching
    // upgrade causes no rebuild.
    if (((before & CELL_REFUEL_TOWER) && map.HasTravelUpgrade(2)) || ((before & CELL_STORM_SPIRE) && map.HasTravelUpgrade(5)))
      map.CampaignRebuild();
  }
  CPlayer& player = CPlayer::Get();
  // The condition itself advances the story, so it must run once for each finish. The 0.05 of
  // morale is for encounters that matched no story entry, or for when there is no story database.
  if (!OnBattleWon(encounter)) player.mMorale.Add(0.05f, 180);
  SetStatusText("FinishEnc: " + std::to_string(encounter));
  ++gEncountersFinished;
  player.SetDirty();
  // The research offers what the campaign's progress now reveals, and the
  // squad and the crew gain the mission's experience.
  if (RResearch* research = RResearch::Get()) research->RevealByProgress(encounter);
  player.MissionExperience();
  if (ProgressRecords* progress = player.Progress()) progress->StartTurn();
  // Posted last, so that a receiver finds the map, story, research and player already updated.
  PostUIEvent(UIEvent{FINISHED_ENC, encounter}, -1);
}
