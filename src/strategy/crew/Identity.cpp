/*
 * Generates a person's stats, looks and job from a face id and a stat id, and rebuilds a CUnit
 * from the identity table. The draws come from one shared generator that GenerateIdentity seeds
 * with the stat id, so the same id repeats the same draws while the data files stay the same. An
 * added, removed or moved draw changes what is drawn after it. RebuildIdentity depends on this,
 * since it copies names and trait from the table row but generates the stats afresh.
 */
#include "strategy/crew/Identity.h"

#include <algorithm>
#include <cmath>

#include "imaging/faces/CrewPatterns.h"
#include "platform/os/CRand.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/CrewStats.h"
#include "strategy/rules/Rule.h"

namespace {
std::vector<IdentityRow> gIdentityTable;
MTRand gCrewRand;
}  // namespace

std::vector<IdentityRow>& IdentityTable() { return gIdentityTable; }
int IdentityTableSize() { return static_cast<int>(gIdentityTable.size()); }

MTRand& CrewRand() { return gCrewRand; }
float CrewDraw() { return gCrewRand.NextFloat(); }

// A float draw can round up to 1 for the largest words; the result stays below n.
int CrewRandInt(int n) {
  if (n <= 0) return 0;
  return std::min(static_cast<int>(CrewDraw() * static_cast<float>(n)), n - 1);
}

float CrewRandRange(float a, float b) { return a + CrewDraw() * (b - a); }

float CrewRandMean4() {
  float sum = 0.0f;
  for (int i = 0; i < 4; ++i) sum += CrewDraw();
  return sum / 4.0f;
}

uint32_t CrewRandU32() { return gCrewRand.NextU32(); }

// Joins CRand draws 15 bits at a time until they span the range; with a CRAND_MAX of 32767, a
// range of 40000 takes two. The range must be at least 1.
int CShuffleDraw(int range) {
  uint64_t r = static_cast<uint64_t>(os::CRand());
  uint64_t top = os::CRAND_MAX;
  while (top < static_cast<uint64_t>(range) - 1) {
    r = (r << 15) | static_cast<uint64_t>(os::CRand());
    top = (top << 15) | os::CRAND_MAX;
  }
  return static_cast<int>(r % static_cast<uint64_t>(range));
}

// Copies member by member, so a field added to Identity is not carried over until it is listed
// here too.
void Identity::CopyFrom(const Identity& o) {
  mFaceId = o.mFaceId, mStatId = o.mStatId;
  mCallsign = o.mCallsign, mFirstName = o.mFirstName, mSurname = o.mSurname;
  mTown = o.mTown, mPlace = o.mPlace, mCountry = o.mCountry;
  mTrait = o.mTrait, mJob = o.mJob, mJobScore = o.mJobScore, mAge = o.mAge, mSex = o.mSex, mLevel = o.mLevel;
  mStats.CopyValues(o.mStats);
  mLookPatterns = o.mLookPatterns, mLookMasks = o.mLookMasks, mLookValue = o.mLookValue, mTint = o.mTint;
  mCareer = o.mCareer, mHobbies = o.mHobbies;
}

// The text before the first comma is the name; the letters after it add bonuses to value 0 of a
// stat. In "X,HS,L" the H adds 0.15 to 0.35, S adds 20, and L, after another comma, only 0.075 to
// 0.175. With null stats the name is returned and nothing is drawn.
std::string CareerCodes(const std::string& text, StatBlock* stats) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return text;
  if (!stats) return text.substr(0, comma);
  float f = 0.25f;
  int n = 20;
  StatBlock& s = *stats;
  for (size_t i = comma + 1; i < text.size(); ++i) {
    // Drawn for every character, even a comma or an unknown letter, so editing a code string
    // shifts the person's later draws.
    const float r = CrewDraw();
    const float d = (0.6f + 0.8f * r) * f;
    switch (text[i]) {
      case ',': f *= 0.5f, n /= 2; break;
      case 'A': case 'Y': s[ST_PSI][0] += d; break;
      case 'B': s[ST_ENERGY + CrewRandInt(6)][0] += d; break;
      case 'D': s[ST_DEX][0] += static_cast<float>(n); break;
      case 'E': s[ST_ENERGY][0] += d; break;
      case 'F': case 'I': s[ST_INT][0] += static_cast<float>(n); break;
      case 'H': s[ST_HEAVY][0] += d; break;
      case 'L': s[ST_LIGHT][0] += d; break;
      case 'M': s[ST_MEDICAL][0] += d; break;
      case 'P': s[ST_ENGINEERING][0] += d; break;
      case 'R': s[ST_RESEARCH][0] += d; break;
      case 'S': s[ST_STR][0] += static_cast<float>(n); break;
      case 'V': s[ST_SCAVENGING][0] += d; break;
      default: break;
    }
  }
  return text.substr(0, comma);
}

namespace {

float GeneratedBase(float w, float curve) { return std::trunc(((1.0f - w) * 8.0f + w * 60.0f) * curve); }

}  // namespace

void GenerateIdentity(Identity& record, int faceId, int statId, bool withNames) {
  CrewManager* manager = CrewManager::Get();
  StatBlock& s = record.mStats;
  record.mFaceId = faceId;
  record.mStatId = statId;
  record.mSex = faceId % 2;
  if (withNames && manager) manager->DrawNames(record, record.mSex == 0);
  // Seeding comes after the names, so the stats do not depend on whether names were drawn.
  gCrewRand.Seed(static_cast<uint32_t>(statId));

  const float d = CrewRandMean4();
  // The mean of four draws makes ages gather around 40 within 16 to 64. The curves below let
  // strength peak near age 28 and intelligence near 45.
  record.mAge = 16.0f + 48.0f * d;
  const float cS = 1.25f + 1.65f * d - 4.08f * d * d + 2.17f * d * d * d;
  const float cI = 1.0f + 0.6f * d + 1.03f * d * d - 1.65f * d * d * d;

  const float a = CrewDraw(), b = CrewDraw();
  // Two cuts split 1 into three shares: draws of 0.7 and 0.2 give strength 0.2, intelligence 0.5
  // and dexterity 0.3, before t raises them by up to a fifth.
  const float lo = std::min(a, b), hi = std::max(a, b);
  const float t = 1.0f + 0.2f * CrewDraw();
  const float wS = t * lo, wI = t * (hi - lo), wD = t * (1.0f - hi);
  s[ST_STR][1] = GeneratedBase(wS, cS);
  s[ST_INT][1] = GeneratedBase(wI, cI);
  s[ST_DEX][1] = GeneratedBase(wD, (cS + cI) / 2.0f);
  record.mLevel = 1;

  for (int j = ST_LIGHT; j < ST_COUNT; ++j) s[j][1] = StatTable[j].mAptitude;

  if (manager && manager->mCareers && !manager->mCareers->mNames.empty()) {
    const std::deque<std::string>& careers = manager->mCareers->mNames;
    record.mCareer = CareerCodes(careers[CrewRandInt(static_cast<int>(careers.size()))], &s);
  }
  if (CrewDraw() < 0.8f && manager && manager->mHobbies && !manager->mHobbies->mNames.empty()) {
    const std::deque<std::string>& hobbies = manager->mHobbies->mNames;
    record.mHobbies.push_back(CareerCodes(hobbies[CrewRandInt(static_cast<int>(hobbies.size()))], &s));
  }

  DrawWeightedPatterns(record.mLookPatterns, CrewRandom{&CrewRandU32, &CrewRandRange});
  int32_t masks[8] = {1, 2, 4, 8, 16, 32, 64, 128};
  for (int k = 1; k < 8; ++k) std::swap(masks[k], masks[CrewRandInt(k + 1)]);
  record.mLookMasks.assign(8, 0);
  // Each entry keeps the bits before it and adds one: masks 4, 1, 32 give 4, 5, 37, and the last
  // entry is 255.
  for (int k = 0; k < 8; ++k) record.mLookMasks[k] = (k ? record.mLookMasks[k - 1] : 0) | masks[k];
  record.mLookValue = static_cast<int32_t>(CrewDraw());
  record.mTint = 0.5f + 0.5f * CrewDraw();

  for (int n = ST_STR; n <= ST_INT; ++n) s[n][2] = s[n][3] = s[n][1] + s[n][0];

  const float capL = 50.0f + std::trunc(49.0f * CrewDraw());
  const float capP = 60.0f + std::trunc(21.0f * CrewDraw());
  int top = 0, sum = 0;
  for (int n = ST_STR; n <= ST_INT; ++n) {
    const int v = static_cast<int>(s[n][2]);
    top = std::max(top, v);
    sum += v;
  }
  const float m = static_cast<float>(top);
  const float mean = static_cast<float>(sum / 3);
  // One common factor keeps the attributes in proportion. Values of 90, 40 and 50 with capL at 60
  // give a factor of 2/3, so 60, 26.7 and 33.3; value 3 stays unscaled.
  const float f = std::min(capL < m ? capL / m : 1.0f, capP < mean ? capP / mean : 1.0f);
  for (int n = ST_STR; n <= ST_INT; ++n) s[n][2] *= f;

  for (int j = ST_LIGHT; j < ST_COUNT; ++j) {
    s[j][2] = SkillFactor(s, j);
    s[j][3] = (s[j][1] + s[j][0]) * s[j][2];
  }
  RuleQuery query;
  query.mJobFilter = -2;
  for (int j = ST_LIGHT; j < ST_COUNT; ++j) {
    AttrBase& k = s[j];
    k[4] = AttributePotential(s, j);
    k[7] = TrainingPotential(query, j, s);
    // A skill above its potential is pulled below it: with a potential of 60, 80 becomes 50.
    if (k[7] < k[3]) k[3] = k[7] / 1.2f;
    k[6] = k[3];
    // Solves the next line for value 5: a k[4] of 80 and a k[6] of 40 give 50, which leads back to
    // 40. If value 5 exceeds k[4], the min lowers the skill, here from 60 to 48. The test avoids
    // dividing by a k[4] near 0.
    k[5] = k[4] < 1.0f ? 1.0f : k[6] * 300.0f / k[4] - 100.0f;
    k[6] = (k[4] + k[4] / 100.0f * std::min(k[4], k[5])) / 3.0f;
  }
  record.mJob = BestJob(s, &record.mJobScore);
}

// The unit owns mIdentity, so pointers to the old one are invalid after this. An index outside the
// table leaves a default identity.
void CUnit::RebuildIdentity() {
  delete mIdentity;
  mIdentity = new Identity;
  if (mIdentityIndex >= 0 && mIdentityIndex < IdentityTableSize()) {
    const IdentityRow& row = gIdentityTable[mIdentityIndex];
    Identity& id = *mIdentity;
    id.mFaceId = row.mFaceId, id.mStatId = row.mStatId;
    id.mCallsign = row.mCallsign, id.mFirstName = row.mFirstName, id.mSurname = row.mSurname;
    id.mTown = row.mTown, id.mPlace = row.mPlace, id.mCountry = row.mCountry;
    id.mTrait = row.mTrait, id.mJob = row.mJob, id.mJobScore = row.mJobScore;
    // No names are drawn, as they were just copied from the row.
    GenerateIdentity(id, row.mFaceId, row.mStatId, false);
  }
  mFaceId = mIdentity->mFaceId;
  mStatId = mIdentity->mStatId;
  mName = mIdentity->mCallsign;
  mSex = mIdentity->mSex;
  mJob = mIdentity->mJob;
  mXp = 0.0f;
  mLevel = mIdentity->mLevel;
  mStats.CopyValues(mIdentity->mStats);
  RecalcStats();
}
