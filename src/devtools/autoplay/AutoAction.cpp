/*
 * Moves the campaign on without play, by finishing a ready encounter or advancing a story entry.
 * The chooser offers encounters first and stories only when no encounter is ready, and returns a
 * new action whose Force does the work.
 */
#include "devtools/autoplay/AutoAction.h"

#include "app/commands/UIEvents.h"
#include "devtools/autoplay/AutoPlay.h"
#include "devtools/autoplay/AutoReports.h"
#include "devtools/autoplay/AutoRoutines.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/StoryEntry.h"
#include "events/scheduler/EventScheduler.h"

namespace {
constexpr int kTrueMissionPage = 14;
}  // namespace

void ActionEnc::Force() {
  WriteScavResult(mEncounter);
  EventScheduler::Get().FinishEncounter(mEncounter);
}

std::string ActionEnc::Describe() const { return "Finish " + AutoPlay::EncounterText(mEncounter); }

void ActionStory::Force() {
  if (!mEntry) return;
  // A read intro waits for a mission choice, so it takes choice 0; the other stages simply
  // advance.
  if (mEntry->mStatus == STORY_INTRO_READ) {
    mEntry->OnMissionChoice(0);
    if (mEntry->mName == "TRUEMISSION") PostUIEvent(UIEvent{PROTO_ACTIVATED, kTrueMissionPage}, -1);
  } else {
    mEntry->Advance();
  }
}

std::string ActionStory::Describe() const { return "Advance " + AutoPlay::StoryText(mEntry); }

StoryEntry* NextForcedStory() {
  const StoryDB* story = StoryDB::Get();
  if (!story) return nullptr;
  StoryEntry* best = nullptr;
  for (const auto& entry : story->Entries()) {
    const int32_t s = entry->mStatus;
    if (s != STORY_INTRO_QUEUED && s != STORY_INTRO_READ && s != STORY_OUTCOME_QUEUED) continue;
    // The strict comparison keeps the earlier entry when two share a number.
    if (!best || entry->mNumber < best->mNumber) best = entry.get();
  }
  return best;
}

AutoAction* NextForcedAction() {
  if (const int32_t e = FirstReadyEncounter(); e >= 0) return new ActionEnc(e);
  if (StoryEntry* entry = NextForcedStory()) return new ActionStory(entry);
  return nullptr;
}
