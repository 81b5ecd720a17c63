/*
 * Answers questions about one encounter's record and turns class, sub-class and faction rows into
 * figures and text. The rows are looked up in CritterClass and FactionTable on each call, and
 * where no row is found the fallback is -1, zero, false, null or empty text.
 */
#include "battle/encounters/EncImp.h"

#include <cmath>
#include <cstdio>

#include "battle/CritterClass.h"
#include "battle/FactionTable.h"
#include "battle/encounters/UnitScaling.h"

namespace {
const char* const kSiteKinds[kSiteKindCount] = {"LAB", "FACTORY", "MILITARY", "TEMPLE", "SPIRE", "REFUEL"};
}  // namespace

const char* SiteKindName(int i) { return i >= 0 && i < kSiteKindCount ? kSiteKinds[i] : nullptr; }

int EncImp::GetFactionId() const {
  const FactionRow* row = FactionTable::Row(mFaction);
  return row ? row->mBase : -1;
}

const char* EncImp::GetFactionName() const {
  const FactionRow* row = FactionTable::Row(mFaction);
  return row ? row->mName : "";
}

GenCtx& EncImp::SiteGenCtx() {
  // The first call takes the seed from mEncID and later calls leave it, so the ID has to be set
  // before anything asks for the map settings.
  if (!mLocationSet) {
    mLocationSet = true;
    mLocation.Seed = mEncID;
  }
  return mLocation;
}

std::string EncImp::GetSiteText() const { return mLocation.Config.Name; }

std::string EncImp::GetThreatText() const {
  // A threat beyond the int range (or not a number) shows as 0.
  const double t = std::isfinite(mThreat) && std::fabs(mThreat) < 2e9f ? std::trunc(mThreat) : 0.0;
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(t));
  return text;
}

bool EncImp::AllFlying() const {
  if (mUnits.empty()) return false;
  for (const IMP_UNIT& u : mUnits) {
    const CritterClass* c = CritterClass::Get(u.Unit);
    if (!c || !c->HasFlag(CF_FLY | CF_HOVER)) return false;
  }
  return true;
}

void EncImp::ResetProgress() {
  mSavedInt = -1;
  mBytes[0] = mBytes[1] = mBytes[2] = 0;
  mSavedFloat = 0.0f;  // the site's discovery progress
  mLosses = 0.0f;
  mRecentLosses = 0.0f;
}

// Starts from mGroups each time, so a second call with the same mBias does not compound the
// factor.
void EncImp::RebuildUnits() { mUnits = ScaleUnitCounts(mGroups, mBias); }

void EncImp::SeasonFactor(float& season) const {
  if (mEncID == 50) season = 0.5f;
}

float UnitPower(int classIndex, int subClass) {
  const CritterClass* c = CritterClass::Get(classIndex);
  if (!c) return 0.0f;
  const int n = c->UnitCount();
  // A lone sub-class has no place on the scale, and n - 1 would divide by zero. With three
  // sub-classes and a threat of 10 the powers are 8, 10 and 12.
  if (n < 2) return c->mThreat;
  return c->mThreat * (1.0f + 0.2f * (2.0f * static_cast<float>(subClass) / static_cast<float>(n - 1) - 1.0f));
}

std::string CritterTypeName(int classIndex, int subClass) {
  const CritterClass* c = CritterClass::Get(classIndex);
  if (!c) return std::string();
  std::string name = c->mName;
  if (const CritterUnit* unit = c->UnitCount() > 0 ? c->UnitAt(subClass) : nullptr) name += ": " + unit->mName;
  return name;
}

const char* FactionCode(int row) { return FactionKey(row); }

uint32_t FactionColour(int row) {
  const FactionRow* r = FactionTable::Row(row);
  return r ? r->mColour : 0u;
}

