/*
 * Keeps one file-local set of formatted texts; both functions return a reference to it, so
 * rebuilding changes what earlier callers see.
 */
#include "app/shell/StartupTexts.h"

#include "screens/EnemyAnalysis.h"

namespace {
StartupTexts gTexts;
}

const StartupTexts& BuildStartupTexts() {
  gTexts = StartupTexts{};
  BarChartTagA(gTexts.mBarChartA, 0.4f, 0.6f);
  BarChartTagB(gTexts.mBarChartB, 0.4f, 0.6f);
  return gTexts;
}

const StartupTexts& GetStartupTexts() { return gTexts; }
