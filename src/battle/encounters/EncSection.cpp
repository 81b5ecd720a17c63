/*
 * Moves encounter progress between the table and a saved game through a plain list of records.
 * Saving copies the table into the list and writes it; loading fills the list first and touches
 * the table only afterwards. Records are matched to encounters by position alone, so the table
 * must already stand in the order it had when saved.
 */
#include "battle/encounters/EncSection.h"

#include <cmath>

#include "battle/encounters/EncTable.h"
#include "core/files/SArc.h"

namespace {
// The bytes one record takes at the smallest: version 119 without the recent losses.
constexpr size_t kMinRecordBytes = 4 + 4 + 3 + 4 + 4 + 4 + 4 + 4;
}  // namespace

EncounterSection EncounterSection::Capture(const EncTable& table) {
  EncounterSection s;
  for (int i = 0; i < table.Size(); ++i) {
    const EncImp& e = *table.At(i);
    Record r;
    r.savedInt = e.mSavedInt;
    for (int k = 0; k < 3; ++k) r.bytes[k] = e.mBytes[k] != 0;
    r.losses = e.mLosses;
    r.recentLosses = e.mRecentLosses;
    r.damage = e.mDamage;
    r.savedFloat = e.mSavedFloat;
    r.site = e.mSite;
    r.flags = e.mFlags;
    s.records.push_back(r);
  }
  return s;
}

void EncounterSection::Serialise(SArc& arc) {
  int32_t count = static_cast<int32_t>(records.size());
  if (!arc.SerialiseCount(count, kMaxRecords, kMinRecordBytes)) return;
  // Fresh records give fields an older file lacks their defaults: below version 120 recentLosses
  // stays 0.
  if (arc.IsLoading()) records.assign(static_cast<size_t>(count), Record{});
  for (int32_t i = 0; i < count && !arc.Failed(); ++i) {
    Record& r = records[static_cast<size_t>(i)];
    int32_t id = i;  // written for the reader's eye; a load takes the index
    arc.SerialiseInt(id);
    arc.SerialiseInt(r.savedInt);
    for (bool& b : r.bytes) arc.SerialiseBool(b);
    arc.SerialiseFloat(r.losses);
    if (SaveVersion >= 120) arc.SerialiseFloat(r.recentLosses);
    arc.SerialiseFloat(r.damage);
    arc.SerialiseFloat(r.savedFloat);
    arc.SerialiseInt(r.site);
    arc.SerialiseUInt(r.flags);
    // NaN and infinity are refused here, before they can reach the table through Apply.
    if (arc.IsLoading() && !(std::isfinite(r.losses) && std::isfinite(r.recentLosses) && std::isfinite(r.damage) &&
                             std::isfinite(r.savedFloat)))
      arc.Reject();
  }
}

void EncounterSection::Apply(EncTable& table) const {
  for (size_t i = 0; i < records.size(); ++i) {
    EncImp* e = table.At(static_cast<int>(i));
    // Ends at the first index the table lacks. In the opposite case, encounters beyond the last
    // record keep their present values.
    if (!e) break;
    const Record& r = records[i];
    e->mSavedInt = r.savedInt;
    for (int k = 0; k < 3; ++k) e->mBytes[k] = r.bytes[k] ? 1 : 0;
    e->mLosses = r.losses;
    e->mRecentLosses = r.recentLosses;
    e->mDamage = r.damage;
    e->mSavedFloat = r.savedFloat;
    e->mSite = r.site;
    e->mFlags = r.flags;
  }
}

void EncTable::Serialise(SArc& arc) {
  EncounterSection s;
  if (arc.IsSaving()) s = EncounterSection::Capture(*this);
  s.Serialise(arc);
  // Applied only after the complete section was read, so a failure halfway leaves the encounters
  // as they were.
  if (arc.IsLoading() && !arc.Failed()) s.Apply(*this);
}
