#pragma once
// Crew identities: the record a crew member is born from, its deterministic
// generation from the crew random stream, and the table of every identity
// generated from the callsign file.

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Random.h"
#include "strategy/crew/StatBlock.h"

struct Identity {
  int32_t mFaceId = 0;
  int32_t mStatId = 0;
  std::string mCallsign, mFirstName, mSurname, mTown, mPlace, mCountry;
  int32_t mTrait = -1;
  int32_t mJob = 0;
  float mJobScore = 0.0f;
  float mAge = 0.0f;
  int32_t mSex = 0;
  int32_t mLevel = 1;
  StatBlock mStats;
  std::vector<int32_t> mLookPatterns;
  std::vector<int32_t> mLookMasks;
  int32_t mLookValue = 0;
  float mTint = 0.0f;
  std::string mCareer;
  std::vector<std::string> mHobbies;

  // Every field, the stat values included.
  void CopyFrom(const Identity& other);
};

// The compact part of an identity the table keeps (no stats).
struct IdentityRow {
  int32_t mFaceId = 0;
  int32_t mStatId = 0;
  std::string mCallsign, mFirstName, mSurname, mTown, mPlace, mCountry;
  int32_t mTrait = -1;
  int32_t mJob = 0;
  float mJobScore = 0.0f;
};

std::vector<IdentityRow>& IdentityTable();
int IdentityTableSize();

// The crew stream: its own MT19937, seeded 5489 at start.
MTRand& CrewRand();
float CrewDraw();              // [0, 1)
uint32_t CrewRandU32();        // the next tempered word
int CrewRandInt(int n);        // 0 .. n - 1 for n > 0, else 0
float CrewRandRange(float a, float b);
float CrewRandMean4();

// The C generator's shuffle over n elements: element i swaps with element
// rand() mod (i + 1), rand() widened past 15 bits for long lists.
template <class List> void CShuffle(List& list);
int CShuffleDraw(int range);

// The name part of a career or hobby line (before the first comma); with a
// stat block its code letters are applied to the code bonuses.
std::string CareerCodes(const std::string& text, StatBlock* stats);
// Fills the record from a face id and a stat seed; names are drawn only when asked.
void GenerateIdentity(Identity& record, int faceId, int statId, bool withNames);

template <class List> void CShuffle(List& list) {
  const int n = static_cast<int>(list.size());
  for (int i = 1; i < n; ++i) {
    const int j = CShuffleDraw(i + 1);
    if (j != i) std::swap(list[i], list[j]);
  }
}
