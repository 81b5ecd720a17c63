/*
 * Turns the health that the player's units kept in a won battle into wound grades for their crew,
 * in two steps. AwardCrew grades each member, eases grades that exceed the quotas, and stores a
 * wound grade and an equal final grade. ApplyCrewRecovery, which has to run after it, credits
 * health for any rise of the final grade since then and marks the dead.
 */
#include "battle/CrewWounds.h"

#include <algorithm>
#include <vector>

#include "battle/BattleStats.h"
#include "battle/RActor.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "battle/encounters/EncTable.h"
#include "platform/os/CRand.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/rules/Rule.h"

namespace {
float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
constexpr int kMedicRole = 4;
}  // namespace

// The limits belong to the milder grade: 10 of 40 is 2 and 30 of 40 is 3. A living unit whose
// maximum is about zero counts as ratio 0 and gets 1.
int WoundGradeOf(bool alive, float health, float maximum) {
  if (!alive) return 0;
  const float ratio = maximum > 1e-9f ? health / maximum : 0.0f;
  return ratio < 0.25f ? 1 : ratio < 0.75f ? 2 : 3;
}

float HealthAfterFirstAid(float health, float maximum, int wound, int final) {
  return std::min(maximum, health + static_cast<float>(final - wound) * 0.25f * maximum);
}

// The casts drop fractions: 8 members, f = 0.25 and p = 0 give 0.9, 2.4 and 8, so the quotas are
// 0, 2 and 8.
void CrewWoundQuotas(int32_t (&q)[3], int members, float f, float p) {
  q[0] = static_cast<int32_t>(3.0f * Clamp01(0.5f - 0.8f * f + 0.5f * p));
  q[1] = static_cast<int32_t>(4.0f * Clamp01(0.75f - 0.6f * f + 0.25f * p));
  q[2] = static_cast<int32_t>(static_cast<float>(members) * Clamp01(0.75f + f + 0.25f * p));
}

void CapWoundQuotas(float p, int32_t (&q)[3], const int32_t (&counters)[4]) {
  // At p = 0.5 the limit is 10: a counter of 6 to 10 leaves at most 1, and 11 or more leaves 0. At
  // p = 0 a single earlier case already closes the quota.
  const int32_t limit = static_cast<int32_t>(p * 20.0f);
  for (int k = 0; k < 2; ++k) {
    if (counters[k] > limit) q[k] = 0;
    else if (counters[k] > limit / 2) q[k] = std::min(q[k], 1);
  }
}

float WoundProgress() {
  // The highest index of an encounter finished so far in this campaign.
  const EncTable& table = EncTable::Get();
  int highest = -1;
  for (int i = 0; i < table.Size(); ++i)
    if (table.At(i)->Done()) highest = i;
  // Index 12 or lower, or none finished, gives 0; 106 gives 0.5 and 200 gives 1.
  return Clamp01(static_cast<float>(highest - 12) / 188.0f);
}

float CrewMedicalActions() {
  float total = 0.0f;
  for (const auto& member : CPlayer::Get().mCrew) {
    if (!member || member->mDummy || member->mState != CS_AWAKE) continue;
    if (member->mRole == kMedicRole) {
      static RuleHandle medicAction("Medic Action post-battle");
      RuleQuery query;
      query.SetCrewMember(member);
      total += 1.0f + medicAction.Apply(0.0f, query);
    }
    total += member->mStats.Value(ST_MEDICAL) / 200.0f;
  }
  return total;
}

void RBattlefield::AwardCrew() {
  const int result = GetBattleResult();
  if (result != BR_VICTORY && result != BR_COMPLETE) return;
  CPlayer& player = CPlayer::Get();
  player.mMorale.Change(2.0f, 30, result == BR_VICTORY ? "Victory" : nullptr);
  mMedicalPoints = 0;

  float living = 0.0f, maximum = 0.0f;
  std::vector<std::pair<CUnit*, int>> members;
  SideIter it;
  it.Begin(SIF_GROUP_HEAD, 1);
  while (RActor* unit = it.Next()) {
    if (unit->mAlive) living += unit->mHealth;
    // Dead units and units without crew count here too, so each loss lowers f.
    maximum += unit->mHealthMax;
    if (CUnit* crew = unit->GetCrew())
      members.emplace_back(crew, WoundGradeOf(unit->mAlive, unit->mHealth, unit->mHealthMax));
  }
  const float f = maximum > 1e-9f ? Clamp01(living / maximum) : 0.0f;
  const float p = WoundProgress();
  int32_t q[3];
  CrewWoundQuotas(q, static_cast<int>(members.size()), f, p);
  BattleStats& stats = CurrentBattleStats();
  CapWoundQuotas(p, q, stats.mGradeCounts);
  if (!player.IsFlag12()) q[0] = q[1] = 0;
  mWoundCounts[0] = mWoundCounts[1] = mWoundCounts[2] = 0;
  // The lowest stat sums go first and take the harsh grades while the quotas have room; later
  // members are eased to milder ones.
  std::stable_sort(members.begin(), members.end(),
                   [](const auto& a, const auto& b) { return a.first->StatSum() < b.first->StatSum(); });

  int32_t counts[3] = {0, 0, 0};
  int medics = 0;
  float skill = 0.0f;
  for (auto& [crew, initial] : members) {
    int grade = initial;
    // With q = {0, 1, 8}, a first dead member moves past the closed quota 0 and ends at 1; a
    // second finds quota 1 full as well and ends at 2.
    for (int g = grade; g <= 2; ++g) {
      if (counts[g] < q[g]) break;
      grade = g + 1;
    }
    // The counts are cumulative: a member graded 1 uses up a place in quotas 1 and 2.
    for (int j = grade; j <= 2; ++j) ++counts[j];
    float& health = crew->mStats[ST_HEALTH].Current();
    if (grade == 0) {
      health = 0.0f;
    } else if (grade <= 2) {
      const float r = static_cast<float>(os::CRand()) / 32767.0f;
      // This scales the member's own health, not the unit's: with r = 0.5, grade 1 keeps half and
      // grade 2 five sixths. The floor of 0.1 keeps a survivor above zero.
      health = std::max(0.1f, health * (static_cast<float>(grade) + r) / 3.0f);
    }
    crew->mWoundGrade = crew->mFinalGrade = grade;
    if (grade >= 2) {
      if (crew->mRole == kMedicRole) ++medics;
      skill += crew->mStats.Value(ST_MEDICAL) / 200.0f;
    }
    ++stats.mGradeCounts[grade];
    if (grade <= 2) ++mWoundCounts[grade];
  }
  mMedicalPoints = static_cast<int32_t>(static_cast<float>(medics) + skill);
  mMedicalPointsCopy = mMedicalPoints;
}

void RBattlefield::ApplyCrewRecovery() {
  const int result = GetBattleResult();
  CPlayer& player = CPlayer::Get();
  if (result == BR_VICTORY || result == BR_COMPLETE) player.mRage.Add(0.1f, 180);
  else player.mRage.Add(-0.1f, 90);
  if (result != BR_VICTORY && result != BR_COMPLETE) return;
  SideIter it;
  it.Begin(SIF_GROUP_HEAD, 1);
  while (RActor* unit = it.Next()) {
    // Turrets and drones of the player's side have no crew member (on city
    // maps they come first): they are passed over, not an end of the pass.
    CUnit* crew = unit->GetCrew();
    if (!crew) continue;
    float& health = crew->mStats[ST_HEALTH].Current();
    health = HealthAfterFirstAid(health, crew->mStats.Value(ST_MAXHP), crew->mWoundGrade, crew->mFinalGrade);
    // Closing the gap between the grades keeps a later call from crediting the same rise again.
    crew->mWoundGrade = crew->mFinalGrade;
    if (crew->mFinalGrade == 0) {
      crew->mState = crew->mTargetState = CS_DEAD;
      health = 0.0f;
      crew->RandomWound();
    } else if (crew->mFinalGrade == 1) {
      crew->RandomWound();
    }
  }
}
