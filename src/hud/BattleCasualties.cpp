/*
 * Copies the current battle's three wound grade counts and medical points into an outcome, from
 * which the preview text is built.
 */
#include "hud/BattleCasualties.h"

#include "battle/BattleStats.h"
#include "battle/RBattlefield.h"
#include "events/builders/BattleOutcome.h"

void FillBattleCasualties(BattleOutcome& outcome) {
  const BattleStats& stats = CurrentBattleStats();
  for (int g = 0; g < 3; ++g) outcome.wounded[g] = stats.mGradeCounts[g];
  const RBattlefield* field = RBattlefield::Get();
  // Without a battlefield there are no actions to give.
  outcome.medicActions = field ? field->mMedicalPoints : 0;
}

std::string BattleReportPreviewText() {
  BattleOutcome outcome;
  FillBattleCasualties(outcome);
  return BattleReportPreview(outcome);
}
