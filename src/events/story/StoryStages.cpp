// What a story entry's stage messages read of it: portrait, title, stage
// text, reminder and the choice labels.

#include "events/StoryDB.h"
#include "events/story/SpeakerPortraits.h"

int32_t StoryEntry::Portrait(int stage) const {
  const int32_t portrait = stage == 1 ? mOutcomePortrait : mIntroPortrait;
  const auto [speaker, mood] = RHead::Get().PairOf(portrait);
  if (speaker < 7 || speaker > 10 || (mood != 0 && mood != 1)) return portrait;
  // The faction leaders change their face once their arc has gone far.
  const StoryDB* db = StoryDB::Get();
  bool late = false;
  if (db) {
    if (speaker == 10) late = db->HighestDoneNumber('O') >= 15;
    else late = db->HighestDoneNumber("VMD"[speaker - 7]) >= 6;
  }
  return PortraitIndex(speaker, late ? 1 : 0);
}

std::string StoryEntry::CardTitle() const { return mTitle.empty() ? mName : mTitle; }

std::string StoryEntry::StageText(int stage) const {
  const std::string* texts[4] = {&mIntroA, &mOutcomeA, &mIntroB, &mOutcomeB};
  const int first = stage == 1 ? 1 : 0;
  // Only variant 1 has texts of its own; any other value reads variant 0's.
  const int chosen = first + (stage == 1 && mOutcomeVariant == 1 ? 2 : 0);
  if (!texts[chosen]->empty()) return *texts[chosen];
  if (!texts[first]->empty()) return *texts[first];
  return "I don't know what to say.";
}

std::string StoryEntry::ReminderText(int stage) const { return stage == 0 ? mReminder : std::string(); }

int32_t StoryEntry::ChoiceCount(int stage) const {
  if (stage == 1 || mStatus > STORY_INTRO_READ) return 1;
  if (mChoiceA.empty()) return 1;
  return mChoiceB.empty() ? 1 : 2;
}

std::string StoryEntry::ChoiceLabel(int stage, int32_t i) const {
  if (stage == 1) return "Continue...";
  const std::string* labels[2] = {&mChoiceA, &mChoiceB};
  if (i < 0 || i > 1 || labels[i]->empty()) return "Continue...";
  if (mStatus < STORY_RUNNING) return *labels[i];
  return *labels[mChosenOption == 1 ? 1 : 0];
}

int StoryDB::HighestDoneNumber(char letter) const {
  int highest = 0;
  for (const auto& entry : mEntries) {
    const std::string& name = entry->mName;
    if (entry->mStatus != STORY_DONE || name.size() < 2 || name[0] != letter) continue;
    // Only the digits after the letter count ("O15" 15; "OUTRO" none).
    int number = 0;
    for (size_t i = 1; i < name.size() && i < 4 && name[i] >= '0' && name[i] <= '9'; ++i)
      number = number * 10 + (name[i] - '0');
    if (number > highest) highest = number;
  }
  return highest;
}
