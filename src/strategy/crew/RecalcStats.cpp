// CUnit::RecalcStats: a crew member's stats recomputed from its identity's
// bases, its augmentations, its Sign, the rules and its job experience.

#include <algorithm>
#include <cmath>

#include "research/TechItem.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewStats.h"
#include "strategy/insights/Insight.h"
#include "strategy/rules/Rule.h"

namespace {

// Weights in ninths: rows skills 8..15, columns jobs 0..4.
constexpr int kTrainingWeights[8][5] = {{9, 3, 4, 2, 4}, {9, 4, 5, 2, 2}, {9, 5, 3, 3, 3}, {9, 2, 2, 3, 3},
                                        {1, 1, 1, 5, 9}, {2, 5, 9, 1, 1}, {1, 2, 2, 9, 5}, {2, 9, 5, 2, 2}};

}  // namespace

void CUnit::RecalcStats() {
  StatBlock& s = mStats;
  // Health and its old maximum are read before the loop overwrites the maximum, because the last
  // step needs their ratio. The floor of 1 avoids a division by zero on a fresh block.
  const float h0 = std::max(s[ST_HEALTH].Current(), 0.0f);
  const float m0 = s[ST_MAXHP].Current();
  const float ratio = h0 / std::max(m0, 1.0f);

  int signRow = -1;
  float g = 1.0f;
  if (const TechItem* sign = TechAt(SlotItem(kSignSlot))) {
    signRow = sign->mPrimary;
    g = InsightMultiplier(*sign, nullptr);
  }
  // Row stays null without a Sign or when its primary value is outside 0..4, and the Sign steps
  // below are then skipped.
  const SignRowData* row = signRow >= 0 && signRow < 5 ? &SignTable[signRow] : nullptr;

  RuleQuery q;
  q.mCrew = this;
  q.mJobFilter = mJob;

  static RuleHandle robotic[3] = {RuleHandle("Strength from Robotics"), RuleHandle("Dexterity from Robotics"),
                                  RuleHandle("Robo IQ")};
  static RuleHandle synthetic[3] = {RuleHandle("Strength from Synthetics"), RuleHandle("Dexterity from Synthetics"),
                                    RuleHandle("Synth IQ")};
  float organic = 1.0f;
  // R and S are the robotic and synthetic limb shares. The robotic value V replaces the organic
  // part in proportion to R, while synthetics scale what remains. Vision with S = 1, B = 1 and R =
  // 0 is (1 + 1) * 50 + 25 = 125.
  for (int n = 0; n < ST_LIGHT; ++n) {
    const StatRow& t = StatTable[n];
    const float R = LimbShare(*this, TF_ROBO, n);
    const float S = LimbShare(*this, TF_SYNTH, n);
    const float B = InsightStatFraction(28, n);
    const float V = static_cast<float>(t.mRoboValue) * InsightStatFraction(25, n);
    float value = 0.0f;
    switch (n) {
      case ST_HEALTH: break;
      case ST_MAXHP: value = (1 - R) * BaseHitPoints(s, mLevel) * (1 + S * B * t.mSynthFactor) + R * V; break;
      case ST_VISION:
        value = (1 - R) * ((1 + S * B * t.mSynthFactor) * 50 + S * static_cast<float>(t.mSynthBase) * B) + R * V;
        break;
      case ST_ORGANIC:
        organic = 1 - 0.5f * S - R;
        // The organic share is kept for the attributes and the Sign pairs, so this stat must be
        // computed before them. S = 0.5 and R = 0.25 leave 0.5.
        value = 100 * organic;
        break;
      case ST_STEALTH: value = (S * B - R) * 25 + 50; break;
      default: {
        const int a = n - ST_STR;
        const float v2 = robotic[a].Apply(V, q);
        const float f2 = synthetic[a].Apply(t.mSynthFactor, q);
        const float i1 = synthetic[a].Apply(static_cast<float>(t.mSynthBase), q);
        float b = 0.0f;
        if (row) {
          b = static_cast<float>(row->mAttr[a]) * organic;
          // The insight multiplier strengthens bonuses and softens penalties: with g = 1.25 and a
          // fully organic body, +10 becomes 12.5 and -10 becomes -8.
          b = b > 0 ? b * g : b / g;
        }
        // The capped base [2] is only read here, so repeated recalculation does not compound.
        value = (1 - R) * (s[n][2] + b + i1 * S) * (1 + S * B * f2) + R * v2;
        break;
      }
    }
    if (n != ST_HEALTH) s[n].Current() = value;
    s[n].Current() = std::clamp(s[n].Current(), 0.0f, 200.0f);
  }

  static RuleHandle statStr("StatStr"), statDex("StatDex"), statInt("StatInt"), statHealth("StatHealth");
  s[ST_STR].Current() = statStr.Apply(s[ST_STR].Current(), q);
  s[ST_DEX].Current() = statDex.Apply(s[ST_DEX].Current(), q);
  s[ST_INT].Current() = statInt.Apply(s[ST_INT].Current(), q);
  s[ST_MAXHP].Current() = statHealth.Apply(s[ST_MAXHP].Current(), q);

  // Rebuilding [4] each time gives the Sign pairs below, which add to that value for skills, a
  // fresh start on every call.
  for (int j = ST_LIGHT; j < ST_COUNT; ++j) s[j][4] = AttributePotential(s, j);

  if (row)
    for (const auto& pair : row->mPairs) {
      if (pair[0] < 0) break;
      // Unlike the attributes above, a negative pair is scaled by the organic share alone and not
      // divided by g.
      float k = static_cast<float>(pair[1]) * organic;
      if (k > 0) k *= g;
      s[pair[0]][s[pair[0]].BonusIndex()] += k;
    }

  // A Sign pair can add to maximum health directly, since a Var's bonus index is its value, so the
  // range is enforced again.
  s[ST_MAXHP].Current() = std::clamp(s[ST_MAXHP].Current(), 0.0f, 200.0f);

  for (int j = ST_LIGHT; j < ST_COUNT; ++j) {
    AttrBase& k = s[j];
    k[4] = std::clamp(k[4], 0.0f, 200.0f);
    // Talent counts only up to the potential: potential 60 and talent 40 give (60 + 0.6 * 40) / 3
    // = 28.
    k[6] = (k[4] + k[4] / 100.0f * std::min(k[4], k[5])) / 3.0f;
    k[7] = TrainingPotential(q, j, s);
  }

  static RuleHandle skillRules[8] = {RuleHandle("SkillLight"), RuleHandle("SkillHeavy"), RuleHandle("SkillEnergy"),
                                     RuleHandle("SkillPsi"),   RuleHandle("SkillMed"),   RuleHandle("SkillProd"),
                                     RuleHandle("SkillRes"),   RuleHandle("SkillScav")};
  for (int j = ST_LIGHT; j < ST_COUNT; ++j) {
    AttrBase& k = s[j];
    RuleHandle& rule = skillRules[j - ST_LIGHT];
    k[6] = rule.Apply(k[6], q);
    k[7] = std::min(rule.Apply(k[7], q), 200.0f);
    k[6] = std::min(k[6], k[7]);
  }

  static RuleHandle development("SkillDevelopmentBonus");
  const float X = static_cast<float>(XpForLevel(9));
  for (int j = ST_LIGHT; j < ST_COUNT; ++j) {
    RuleQuery dq;
    dq.mCrew = this;
    dq.mItem = j;
    const float d = development.Apply(1.0f, dq);
    float t = 0.0f;
    for (int job = 0; job < JOB_COUNT; ++job)
      if (mJobXp[job] > 0)
        t += mJobXp[job] * d * (static_cast<float>(kTrainingWeights[j - ST_LIGHT][job]) / 9.0f) / X;
    // Job experience moves the skill from its untrained value towards its maximum. At t = 0.5, a
    // skill of 28 with a maximum of 80 becomes 54; the cap at 1 stops it from passing the maximum.
    t = std::min(t, 1.0f);
    AttrBase& k = s[j];
    k[6] = (1 - t) * k[6] + t * k[7];
  }

  float& health = s[ST_HEALTH].Current();
  const float maxHp = s[ST_MAXHP].Current();
  // Health is raised to keep its ratio but not lowered by it: 40 of 80 becomes 50 when the maximum
  // grows to 100, and stays 40 when it falls to 60.
  if (std::trunc(maxHp) != std::trunc(m0)) health = std::max(health, maxHp * ratio);
  health = std::min(health, maxHp);
}
