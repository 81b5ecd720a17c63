/*
 * Turns the numbers of a StatBlock into hit points, skill figures and job rankings, and measures
 * how far a body is fitted with flagged tech items. SkillFactor and AttributePotential weigh
 * strength, dexterity and intelligence and bend the mean through SkillCurve. TrainingPotential and
 * the job measures work from values stored in the block: 4, 6 (current) and 7 (potential). Nothing
 * here writes to a StatBlock, so the caller must store each result before asking for the next.
 */
#include "strategy/crew/CrewStats.h"

#include <algorithm>

#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/rules/Rule.h"

const char* const JobNames[5] = {"Soldier", "Scavenger", "Engineer", "Research", "Medical"};
const char* const JobDescriptions[5] = {
    "The Soldier is devoted to combat and can be equipped with two weapons and four item slots.\n\nSoldiers fill "
    "the squad on every mission and gain the most from combat training.",
    "The Scavenger explores buried bunkers and brings back what the storm has not taken.\n\nScavengers carry one "
    "weapon and read the old markings faster as they gain experience.",
    "The Engineer works in the Ormhold's workshops, building equipment and modules and repairing damage.\n\nMore "
    "engineers make production and repairs faster.",
    "The Researcher works in the laboratories and advances the current research projects.\n\nMore researchers "
    "unlock new technology sooner.",
    "The Medic treats the wounded and looks after the crew in cryo sleep.\n\nMore medics heal wounds faster and "
    "fit augmentations to crippled crew.",
};
// Indexed by job, so the order must follow the JOB_ constants. A medical skill of 40 scores 60 and
// beats a soldier skill of 50, which scores 53.
const float JobSuitabilityWeight[5] = {1.06f, 1.04f, 0.9f, 0.9f, 1.5f};

const SignRowData SignTable[5] = {
    {{-10, 0, 40}, {{ST_PSI, 60}, {-1, 0}}},
    {{25, 0, -10}, {{ST_MAXHP, 80}, {-1, 0}}},
    {{10, 10, -20}, {{ST_HEAVY, 30}, {ST_ENERGY, 20}}},
    {{-5, 30, 0}, {{ST_STEALTH, 30}, {-1, 0}}},
    {{5, 15, -20}, {{ST_LIGHT, 30}, {-1, 0}}},
};

namespace {

// Rows: skills 8..15; first and second weight sets over STR, DEX, INT.
constexpr float kFirstSet[8][3] = {{20, 0, 10}, {50, 30, 10}, {0, 20, 30}, {30, 0, 0},
                                   {10, 0, 0},  {20, 0, 20},  {0, 20, 0},  {50, 20, 10}};
// A row of zeros leaves the first set alone to decide. Each row of the first set has a weight
// above zero, so the divisors below cannot be zero.
constexpr float kSecondSet[8][3] = {{0, 30, 0}, {0, 0, 0},  {0, 0, 20}, {0, 0, 70},
                                    {0, 50, 50}, {0, 40, 0}, {0, 0, 80}, {10, 10, 0}};

// Relies on ST_STR, ST_DEX and ST_INT being consecutive, in the order of the weight columns.
float Attribute(const StatBlock& stats, int a) { return stats.Value(ST_STR + a); }

}  // namespace

// Has no turning point, so a larger x never gives a smaller result; P(1) is about 0.785.
float SkillCurve(float x) { return 1.2520777f * x + 0.02634128f - 0.61244243f * x * x + 0.11879441f * x * x * x; }

// Blends between weak and strong bodies by c, and between levels 1 and 9 by d. Strength and
// dexterity of 100 give c = 0.5, so 31.5 points at level 1 and 111.5 at level 9. Only c is
// clamped; higher levels go on rising.
float BaseHitPoints(const StatBlock& stats, int level) {
  const float c = std::clamp((stats.Value(ST_STR) + 0.5f * stats.Value(ST_DEX)) / 300.0f, 0.0f, 1.0f);
  const float d = (static_cast<float>(level) - 1.0f) * 0.125f;
  return (66.0f * d + 18.0f * (1.0f - d)) * (1.0f - c) + c * (157.0f * d + 45.0f * (1.0f - d));
}

// The skill must be one of the eight from ST_LIGHT on, as it picks the weight row unchecked. With
// all three attributes at 40 the mean is 40; an aptitude of 0.5 then gives x = 1 and a result near
// 94.
float SkillFactor(const StatBlock& stats, int skill) {
  const int j = skill - ST_LIGHT;
  float su = 0, sv = 0, wu = 0, wv = 0;
  for (int a = 0; a < 3; ++a) {
    su += kFirstSet[j][a] * Attribute(stats, a);
    sv += kSecondSet[j][a] * Attribute(stats, a);
    wu += kFirstSet[j][a];
    wv += kSecondSet[j][a];
  }
  const float mean = (su / 3.0f + sv) / (wu / 3.0f + wv);
  const float x = (1.25f - 0.5f * StatTable[skill].mAptitude) * 3.0f * mean / 120.0f;
  return std::min(120.0f * SkillCurve(x), 200.0f);
}

// Like SkillFactor, but without aptitude and with the first set at half weight. Attributes of 100
// each give x = 0.75 and about 134.
float AttributePotential(const StatBlock& stats, int skill) {
  const int j = skill - ST_LIGHT;
  float su = 0, sv = 0, wu = 0, wv = 0;
  for (int a = 0; a < 3; ++a) {
    su += kFirstSet[j][a] * Attribute(stats, a);
    sv += kSecondSet[j][a] * Attribute(stats, a);
    wu += kFirstSet[j][a];
    wv += kSecondSet[j][a];
  }
  const float mean = (0.5f * su + sv) / (0.5f * wu + wv);
  const float x = 1.5f * mean / 200.0f;
  return std::min(200.0f * SkillCurve(x), 200.0f);
}

// Needs the result of AttributePotential in value 4 already. A value 4 of 100 and a value 6 of 40
// give 66.7 + 10 = 76.7. The maximum rule goes last, so it acts on what the combat or psi rule has
// left.
float TrainingPotential(const RuleQuery& query, int skill, const StatBlock& stats) {
  static RuleHandle combat("Combat Training Potential");
  static RuleHandle psi("Psi Training Potential");
  static RuleHandle maximum("Maximum Training Potential");
  const AttrBase& k = stats[skill];
  float p = (k[4] + k[4] * k[4] / 100.0f) / 3.0f + 0.25f * k[6];
  if (skill >= ST_LIGHT && skill <= ST_ENERGY) p = combat.Apply(p, query);
  else if (skill == ST_PSI) p = psi.Apply(p, query);
  return maximum.Apply(p, query);
}

bool PsiDiscovered() {
  return CPlayer::Get().IsFlag(9);
}

float CombatSkillMax(const StatBlock& stats, int valueIndex) {
  float best = std::max({stats[ST_LIGHT][valueIndex], stats[ST_HEAVY][valueIndex], stats[ST_ENERGY][valueIndex]});
  if (PsiDiscovered()) best = std::max(best, stats[ST_PSI][valueIndex]);
  return best;
}

// Counts current skill twice against potential: 60 now with 90 possible gives 70. An unknown job
// scores 0.
float CrewSkillForJob(const StatBlock& stats, int job) {
  float c, m;
  switch (job) {
    case JOB_SOLDIER:
      c = CombatSkillMax(stats, 6);
      m = CombatSkillMax(stats, 7);
      break;
    case JOB_SCAVENGER: c = stats[ST_SCAVENGING][6], m = stats[ST_SCAVENGING][7]; break;
    case JOB_ENGINEER: c = stats[ST_ENGINEERING][6], m = stats[ST_ENGINEERING][7]; break;
    case JOB_RESEARCH: c = stats[ST_RESEARCH][6], m = stats[ST_RESEARCH][7]; break;
    case JOB_MEDICAL: c = stats[ST_MEDICAL][6], m = stats[ST_MEDICAL][7]; break;
    default: return 0.0f;
  }
  return (2.0f * c + m) / 3.0f;
}

float JobSuitability(const StatBlock& stats, int job) {
  if (job < 0 || job >= JOB_COUNT) return 0.0f;
  return CrewSkillForJob(stats, job) * JobSuitabilityWeight[job];
}

// The strict comparison gives ties to the lower job number; score may be null.
int BestJob(const StatBlock& stats, float* score) {
  int best = 0;
  float bestScore = JobSuitability(stats, 0);
  for (int job = 1; job < JOB_COUNT; ++job) {
    const float s = JobSuitability(stats, job);
    if (s > bestScore) best = job, bestScore = s;
  }
  if (score) *score = bestScore;
  return best;
}

// Unweighted, so the skill found may belong to another job than the one BestJob picks.
float BestJobSkill(const StatBlock& stats) {
  float best = CrewSkillForJob(stats, 0);
  for (int job = 1; job < JOB_COUNT; ++job) best = std::max(best, CrewSkillForJob(stats, job));
  return best;
}

// ---- limbs, insights, marks

namespace {
float L(const CUnit& unit, int slot, int flag) {
  const TechItem* tech = TechAt(unit.SlotItem(slot));
  return tech && tech->HasFlag(flag) ? 1.0f : 0.0f;
}
float P16(const CUnit& unit, int flag) {
  const TechItem* tech = TechAt(unit.SlotItem(16));
  return tech && tech->HasFlag(flag) ? static_cast<float>(tech->mPrimary) / 100.0f : 0.0f;
}
}  // namespace

// The weights of each named stat add up to 1. With flagged items in slots 16 and 17, the former at
// mPrimary 50, ST_DEX gets 0.15 + 0.4 = 0.55. In the default case slot 16 counts in full.
float LimbShare(const CUnit& unit, int flag, int stat) {
  switch (stat) {
    case ST_MAXHP: return 0.5f * L(unit, 19, flag) + 0.3f * L(unit, 18, flag) + 0.2f * L(unit, 17, flag);
    case ST_VISION: return L(unit, 15, flag);
    case ST_STR: return 0.3f * L(unit, 18, flag) + 0.4f * L(unit, 19, flag) + 0.3f * L(unit, 17, flag);
    case ST_DEX: return 0.4f * L(unit, 17, flag) + 0.3f * P16(unit, flag) + 0.3f * L(unit, 15, flag);
    case ST_INT: return 0.8f * P16(unit, flag) + 0.2f * L(unit, 15, flag);
    default: {
      float n = 0.0f;
      for (int slot = 15; slot < 20; ++slot) n += L(unit, slot, flag);
      return n / 5.0f;
    }
  }
}

// Here flags is a mask, and one shared bit is enough for an item to count.
float BodyAugmentShare(const CUnit& unit, uint64_t flags) {
  auto has = [&](int slot) {
    const TechItem* tech = TechAt(unit.SlotItem(slot));
    return tech && (tech->mFlags & flags) ? 1.0f : 0.0f;
  };
  const TechItem* brain = TechAt(unit.SlotItem(16));
  const float p16 = brain && (brain->mFlags & flags) ? static_cast<float>(brain->mPrimary) / 100.0f : 0.0f;
  return 0.1f * has(15) + 0.3f * p16 + 0.2f * has(17) + 0.2f * has(18) + 0.2f * has(19);
}

void ItemStatMarks(int item, bool marks[16]) {
  for (int n = 0; n < 16; ++n) marks[n] = false;
  const TechItem* tech = TechAt(item);
  if (!tech) return;
  if (tech->mSlotClass == 15) marks[ST_VISION] = true;
  if (tech->mType == TT_SIGNS && tech->mPrimary >= 0 && tech->mPrimary < 5)
    for (const auto& pair : SignTable[tech->mPrimary].mPairs) {
      // Stops at the -1 end mark, which would otherwise be used as an index.
      if (pair[0] < 0) break;
      marks[pair[0]] = true;
    }
}
