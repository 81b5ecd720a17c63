/*
 * Turns the crew on a given duty into a daily work rate. Update joins the other parts: Count gives
 * heads and a skill ratio, Capacity gives the useful number of workers, and the rate rule is
 * applied to the result. The rate stays in mRate, where StaffTimeText reads it, so that text is as
 * fresh as the last Update.
 */
#include "strategy/base/StaffGroup.h"

#include <algorithm>

#include "strategy/base/Player.h"
#include "strategy/calendar/TimeText.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/StatBlock.h"

StaffGroup::StaffGroup(int kind, const char* countRule, const char* rateRule)
    : mKind(kind), mCountRule(countRule), mRateRule(rateRule) {}

int StaffGroup::DutyCode() const {
  static constexpr int kDuty[3] = {7, 5, 6};
  return kDuty[std::clamp(mKind, 0, 2)];
}

int StaffGroup::SkillStat() const {
  static constexpr int kStat[3] = {ST_MEDICAL, ST_ENGINEERING, ST_RESEARCH};
  return kStat[std::clamp(mKind, 0, 2)];
}

int StaffGroup::Count(float* skillRatio) const {
  const int duty = DutyCode();
  int n = 0;
  float skill = 0.0f;
  for (const CUnit* unit : CPlayer::Get().mCrew) {
    if (unit->DutyCode() != duty) continue;
    ++n;
    skill += unit->mStats[SkillStat()].Current();
  }
  // The base adds one worker of skill 50, so an empty group has a ratio of 1 and never divides by
  // zero. Skills of 60 and 70 give 180 / 150 = 1.2.
  if (skillRatio) *skillRatio = (50.0f + skill) / (50.0f * static_cast<float>(n + 1));
  return n;
}

int StaffGroup::Capacity(int* ruleTerm, int* sites) const {
  RuleQuery query;
  const int term = static_cast<int>(mCountRule.Evaluate(query).mAdd);
  const CPlayer& player = CPlayer::Get();
  int claimed = 0;
  if (mKind == 1) claimed = player.mClaimedSites[2] + player.mClaimedSites[3] + player.mClaimedSites[4];
  else if (mKind == 2) claimed = player.mClaimedSites[5];
  if (ruleTerm) *ruleTerm = term;
  if (sites) *sites = 2 * claimed;
  return term + 2 * claimed;
}

float StaffGroup::OverCapacityBonus(int extra) {
  float bonus = 0.0f;
  // Three workers too many add 0.75 + 0.675 + 0.6 = 2.025. Those past the tenth add nothing, which
  // caps the bonus at 4.125.
  for (int k = 1; k <= std::min(extra, 10); ++k) bonus += 0.075f * static_cast<float>(11 - k);
  return bonus;
}

float StaffGroup::Update() {
  float ratio = 1.0f;
  const int m = Count(&ratio) + 1;  // the base itself works as one of skill 50
  // Capacity also gets one more, so the base's own worker takes no member's place. Four members
  // with room for three give m = 5, c = 4 and e = 4.75.
  const int c = Capacity() + 1;
  const float e = m <= c ? static_cast<float>(m) : static_cast<float>(c) + OverCapacityBonus(m - c);
  RuleQuery query;
  query.mJobFilter = DutyCode();
  mRate = mRateRule.Apply(e * ratio * 10.0f, query) / 10.0f;
  return mRate;
}

std::string StaffTimeText(float work, int group) {
  const CPlayer& player = CPlayer::Get();
  const float rate = group >= 0 && group < 3 && player.mStaff[group] ? player.mStaff[group]->mRate : 0.0f;
  // No work at all gets done without a rate: the longest duration.
  return DurationText(rate > 0.0f ? work / rate : 1.0e6f);
}
