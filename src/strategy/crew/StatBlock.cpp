/*
 * Holds the stat table and the storage behind a stat block. Each block owns sixteen heap-allocated
 * stats whose kind follows from their index, and each stat owns its array of floats. Copying and
 * loading therefore work value by value inside existing arrays and never replace the pointers.
 */
#include "strategy/crew/StatBlock.h"

#include <cmath>
#include <cstring>

#include "core/files/SArc.h"

AttrBase::AttrBase(int count) : mCount(count), mValues(new float[count]) {
  for (int i = 0; i < count; ++i) mValues[i] = 0.0f;
}

AttrBase::~AttrBase() { delete[] mValues; }

const StatRow StatTable[ST_COUNT] = {
    {"Health", "Health", 1.0f, 0, 0.0f, 0},
    {"Health Max", "MaxHP", 1.0f, 0, 0.5f, 110},
    {"Vision", "Vision", 1.0f, 25, 1.0f, 110},
    {"Organic", "Organic", 1.0f, 0, 0.0f, 0},
    {"Stealth", "Stealth", 1.0f, 0, 0.0f, 0},
    {"Strength", "STR", 1.0f, 20, 0.4f, 180},
    {"Dexterity", "DEX", 1.0f, 30, 0.8f, 140},
    {"Intelligence", "INT", 1.0f, 20, 0.6f, 160},
    {"Light Weapons", "Light", 0.25f, 0, 0.0f, 0},
    {"Heavy Weapons", "Heavy", 0.2f, 0, 0.0f, 0},
    {"Energy Weapons", "Energy", 0.15f, 0, 0.0f, 0},
    {"Psi", "Psi", 0.1f, 0, 0.0f, 0},
    {"Medical", "Med", 0.1f, 0, 0.0f, 0},
    {"Engineering", "Prod", 0.25f, 0, 0.0f, 0},
    {"Research", "Res", 0.2f, 0, 0.0f, 0},
    {"Scavenging", "Scav", 0.3f, 0, 0.0f, 0},
};

StatBlock::StatBlock() {
  for (int n = 0; n < ST_COUNT; ++n) {
    // The kind depends on the order of StatId: indices 0..4 become Var, 5..7 Attr and 8..15 Skill.
    // Moving an enum entry also changes its StatTable row and the saved layout.
    if (n < ST_STR) mStats[n] = new Var;
    else if (n < ST_LIGHT) mStats[n] = new Attr;
    else mStats[n] = new Skill;
  }
}

StatBlock::~StatBlock() {
  for (AttrBase*& stat : mStats) {
    delete stat;
    stat = nullptr;
  }
}

void StatBlock::CopyValues(const StatBlock& source) {
  for (int n = 0; n < ST_COUNT; ++n)
    for (int i = 0; i < mStats[n]->mCount && i < source.mStats[n]->mCount; ++i)
      mStats[n]->mValues[i] = source.mStats[n]->mValues[i];
}

// The layout is the stat count, then for each stat its value count and values, 81 floats in all (5
// * 1 + 3 * 4 + 8 * 8). A refused load returns at once, so values read before that point have
// already been overwritten.
bool StatBlock::Serialise(SArc& arc) {
  int32_t count = ST_COUNT;
  arc.SerialiseInt(count);
  if (arc.IsLoading() && count != ST_COUNT) return false;
  for (AttrBase* stat : mStats) {
    int32_t values = stat->mCount;
    arc.SerialiseInt(values);
    if (arc.IsLoading() && values != stat->mCount) return false;
    for (int i = 0; i < stat->mCount; ++i) {
      arc.SerialiseFloat(stat->mValues[i]);
      // Values become slot counts and weights: a NaN or an infinity is refused.
      if (arc.IsLoading() && !std::isfinite(stat->mValues[i])) return false;
    }
  }
  return !arc.Failed();
}

const char* StatShortName(int n) { return n >= 0 && n < ST_COUNT ? StatTable[n].mShortName : nullptr; }

int FindStatByShortName(const char* text) {
  if (!text || !*text) return -1;
  for (int n = 0; n < ST_COUNT; ++n)
    if (std::strcmp(StatTable[n].mShortName, text) == 0) return n;
  return -1;
}
