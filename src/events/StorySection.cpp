#include "events/StorySection.h"

#include <cmath>
#include <limits>

#include "core/files/SArc.h"
#include "events/StoryDB.h"

namespace {
// The game records an outcome variant as -1 (none chosen yet), 0 or 1.
constexpr int32_t kLowestVariant = -1, kHighestVariant = 1;
// Each activation of an entry counts once; no campaign comes near this, and
// the counter's next step can never pass the int range.
constexpr int32_t kMaxActivations = 1 << 20;
}  // namespace

StorySection StorySection::Capture(const StoryDB* db) {
  StorySection section;
  if (!db) return section;
  for (const auto& entry : db->Entries())
    section.entries.push_back({entry->mName, entry->mNumber, entry->mChosenOption, entry->mOutcomeVariant,
                               entry->mStatus, entry->mEncSuppressed});
  section.activationCounter = EncounterActivationCounter;
  for (const auto& fragment : db->Fragments())
    section.fragments.push_back(
        {fragment->mDesignation, fragment->mUnlocked, fragment->mUnread, fragment->mUnlockDay});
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
    if (arc.IsLoading() && (p.status < STORY_CLEARED || p.status > STORY_DONE || p.outcomeVariant < kLowestVariant ||
                            p.outcomeVariant > kHighestVariant)) {
      arc.Reject();
      return;
    }
  }
  if (SaveVersion >= 105) arc.SerialiseInt(activationCounter);
  if (arc.IsLoading() && !arc.Failed() && (activationCounter < 0 || activationCounter > kMaxActivations)) {
    arc.Reject();
    return;
  }
  if (SaveVersion < 108) return;
  count = static_cast<int32_t>(fragments.size());
  // Version 138 files name each fragment by its designation. No game before
  // them wrote a fragment record (the count was always 0), so the records
  // of earlier versions keep their old form and go by position.
  const bool named = SaveVersion >= 138;
  if (!arc.SerialiseCount(count, kNoLimit, (named ? 4 : 0) + 1 + 1 + 4)) return;
  if (arc.IsLoading()) fragments.assign(static_cast<size_t>(count), FragmentFlags{});
  for (FragmentFlags& f : fragments) {
    if (named) arc.SerialiseString(f.designation);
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
  const auto& all = db->Fragments();
  std::vector<bool> given(all.size(), false);
  for (size_t i = 0; i < fragments.size(); ++i) {
    const FragmentFlags& f = fragments[i];
    Fragment* target = nullptr;
    if (f.designation.empty()) {
      // An older file: by position; flags past the last fragment are dropped.
      if (i < all.size() && !given[i]) target = all[i].get(), given[i] = true;
    } else {
      for (size_t j = 0; j < all.size() && !target; ++j)
        if (!given[j] && all[j]->mDesignation == f.designation) target = all[j].get(), given[j] = true;
    }
    if (!target) continue;
    target->mUnlocked = f.unlocked;
    target->mUnread = f.unread;
    target->mUnlockDay = f.unlockDay;
  }
}
