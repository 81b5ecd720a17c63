#include "events/StorySection.h"

#include <cmath>
#include <limits>

#include "core/files/SArc.h"
#include "events/StoryDB.h"

StorySection StorySection::Capture(const StoryDB* db) {
  StorySection section;
  if (!db) return section;
  for (const auto& entry : db->Entries())
    section.entries.push_back({entry->mName, entry->mNumber, entry->mChosenOption, entry->mOutcomeVariant,
                               entry->mStatus, entry->mEncSuppressed});
  section.activationCounter = EncounterActivationCounter;
  // Events: each fragment's unlocked and unread flags and unlock day;
  return section;
}

void StorySection::Serialise(SArc& arc) {
  constexpr int32_t kNoLimit = std::numeric_limits<int32_t>::max();
  // A record holds at least its name's length, number, choice and status.
  const size_t recordBytes = 4 + 3 * 4 + (SaveVersion >= 110 ? 4 : 0) + (SaveVersion >= 111 ? 1 : 0);
  int32_t count = static_cast<int32_t>(entries.size());
  if (!arc.SerialiseCount(count, kNoLimit, recordBytes)) return;
  if (arc.IsLoading()) entries.assign(static_cast<size_t>(count), Progress{});
  for (Progress& p : entries) {
    arc.SerialiseString(p.name);
    arc.SerialiseInt(p.number);
    arc.SerialiseInt(p.chosenOption);
    if (SaveVersion >= 110) arc.SerialiseInt(p.outcomeVariant);
    arc.SerialiseInt(p.status);
    if (SaveVersion >= 111) arc.SerialiseBool(p.encSuppressed);
    if (arc.Failed()) return;
    if (arc.IsLoading() && (p.status < STORY_CLEARED || p.status > STORY_DONE)) {
      arc.Reject();
      return;
    }
  }
  if (SaveVersion >= 105) arc.SerialiseInt(activationCounter);
  if (SaveVersion < 108) return;
  count = static_cast<int32_t>(fragments.size());
  if (!arc.SerialiseCount(count, kNoLimit, 1 + 1 + 4)) return;
  if (arc.IsLoading()) fragments.assign(static_cast<size_t>(count), FragmentFlags{});
  for (FragmentFlags& f : fragments) {
    arc.SerialiseBool(f.unlocked);
    arc.SerialiseBool(f.unread);
    arc.SerialiseFloat(f.unlockDay);
    if (arc.Failed()) return;
    if (arc.IsLoading() && !std::isfinite(f.unlockDay)) {
      arc.Reject();
      return;
    }
  }
}

void StorySection::Apply(StoryDB* db) const {
  if (!db) return;
  for (const Progress& p : entries) {
    StoryEntry* entry = db->FindEntry(p.name);
    if (!entry) continue;
    entry->mNumber = p.number;
    entry->mChosenOption = p.chosenOption;
    entry->mOutcomeVariant = p.outcomeVariant;
    entry->mStatus = p.status;
    entry->mEncSuppressed = p.encSuppressed;
  }
  EncounterActivationCounter = activationCounter;
  // Events: the fragments take the flags in their loaded order; flags past the last fragment are dropped;
}
