#pragma once
// The stat arithmetic of crew members and identities: hit points, the
// attribute-driven skill figures, the training potential, and the job
// measures that rank crew for jobs.

#include <cstdint>

class StatBlock;
class CUnit;
struct RuleQuery;

extern const char* const JobNames[5];
// What each job does, as the squad pages describe it.
extern const char* const JobDescriptions[5];
extern const float JobSuitabilityWeight[5];

struct SignRowData {
  int32_t mAttr[3];  // Strength, Dexterity, Intelligence
  int32_t mPairs[2][2];  // (stat, amount), stat -1 ends the list
};
extern const SignRowData SignTable[5];

// The skill curve P(x).
float SkillCurve(float x);
float BaseHitPoints(const StatBlock& stats, int level);
float SkillFactor(const StatBlock& stats, int skill);
float AttributePotential(const StatBlock& stats, int skill);
float TrainingPotential(const RuleQuery& query, int skill, const StatBlock& stats);
float CombatSkillMax(const StatBlock& stats, int valueIndex);
float CrewSkillForJob(const StatBlock& stats, int job);
float JobSuitability(const StatBlock& stats, int job);
int BestJob(const StatBlock& stats, float* score);
float BestJobSkill(const StatBlock& stats);

// The share of limbs flagged `flag` (a tech flag bit) that drive stat n.
float LimbShare(const CUnit& unit, int flag, int stat);
float BodyAugmentShare(const CUnit& unit, uint64_t flags);
// Stats a tech item raises, for the unit view's highlight.
void ItemStatMarks(int item, bool marks[16]);
// Psi counts among the combat skills once the player has discovered it.
bool PsiDiscovered();
