#include "events/story/EventStory.h"

#include "core/files/SArc.h"
#include "events/StoryDB.h"
#include "events/story/SpeakerPortraits.h"

EventStory::EventStory(StoryEntry* entry, int32_t stage) : mEntry(entry), mStage(stage) {
  if (entry) mName = entry->mName + ":" + std::to_string(stage);
}

void EventStory::Serialise(SArc& arc) {
  EventMessage::Serialise(arc);
  std::string name = mEntry ? mEntry->mName : std::string();
  arc.SerialiseString(name);
  arc.SerialiseInt(mStage);
  if (!arc.IsLoading() || arc.Failed()) return;
  if (mStage != 0 && mStage != 1) return arc.Reject();
  StoryDB* db = StoryDB::Get();
  mEntry = db && !name.empty() ? db->FindEntry(name) : nullptr;
}

// Without an entry (a save naming an entry that is gone) the card reads as
// an empty, resolved message with one "Continue..." that does nothing.
int32_t EventStory::Speaker() const { return mEntry ? mEntry->Portrait(mStage) : -1; }

std::string EventStory::Title() const { return mEntry ? mEntry->CardTitle() : std::string(); }
std::string EventStory::Body() const { return mEntry ? mEntry->StageText(mStage) : std::string(); }
std::string EventStory::Extra() const { return mEntry ? mEntry->ReminderText(mStage) : std::string(); }
int32_t EventStory::ChoiceCount() const { return mEntry ? mEntry->ChoiceCount(mStage) : 1; }

std::string EventStory::ChoiceLabel(int32_t i) const {
  return mEntry ? mEntry->ChoiceLabel(mStage, i) : std::string("Continue...");
}

bool SameSpeakerAtOnce(const StoryEntry& entry) {
  if (entry.mOutcomeDelay != 0 || entry.mOutcomeTied) return false;
  const RHead& head = RHead::Get();
  const int intro = head.PairOf(entry.Portrait(0)).first;
  return intro >= 0 && intro == head.PairOf(entry.Portrait(1)).first;
}

bool EventStory::ShowAtOnce() const { return mEntry && mStage == 1 && SameSpeakerAtOnce(*mEntry); }

void EventStory::OnShown() {
  if (!mEntry) return;
  if ((mStage == 0 && mEntry->mStatus == STORY_INTRO_QUEUED) ||
      (mStage == 1 && mEntry->mStatus == STORY_OUTCOME_QUEUED))
    mEntry->Advance();
}

void EventStory::OnChoice(int32_t choice) {
  if (mEntry) mEntry->OnChoice(mStage, choice);
}

bool EventStory::IsResolved() const {
  if (!mEntry) return true;
  if (mStage == 0) return mEntry->mStatus >= STORY_OUTCOME_QUEUED;
  if (mStage == 1) return mEntry->mStatus == STORY_DONE;
  return false;
}

int32_t EventStory::Icon(int32_t flag) const {
  // Once a choice is made every row of the intro reads the chosen label, so
  // a row carries the icon of the chosen option: after the second option
  // the first option's link icon is not shown beside the second's label.
  if (mStage == 0 && mEntry && mEntry->mStatus >= STORY_RUNNING) flag = mEntry->mChosenOption == 1 ? 1 : 0;
  if (flag == 0 && mStage == 0 && mEntry) {
    const std::string& name = mEntry->mName;
    if (name == "O1") return 101;
    if (name == "TRUEMISSION") return 98;
    if (name == "O12") return 105;
    if (name == "O16") return 995;
    if (mEntry->GetEncounter() >= 0) return 105;
  }
  return mStage == 1 ? 227 : -1;
}
