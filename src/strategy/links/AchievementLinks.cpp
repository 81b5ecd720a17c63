/*
 * Forwards progress reports to the one installed achievements provider and drops them while there
 * is none. Install only replaces the pointer and deletes nothing, so the provider must outlive its
 * installation.
 */
#include "strategy/links/AchievementLinks.h"

namespace {
AchievementLinks* gLinks = nullptr;
}

AchievementLinks* AchievementLinks::Get() { return gLinks; }
void AchievementLinks::Install(AchievementLinks* links) { gLinks = links; }

void ReportCrewAwakened() {
  if (gLinks) gLinks->OnCrewAwakened();
}
void ReportModulesComplete() {
  if (gLinks) gLinks->OnModulesComplete();
}
void ReportResearchComplete() {
  if (gLinks) gLinks->OnResearchComplete();
}
void ReportLevel(int level) {
  if (gLinks) gLinks->OnLevel(level);
}
void ReportAugmentation(const CUnit& unit) {
  if (gLinks) gLinks->OnAugmentation(unit);
}
