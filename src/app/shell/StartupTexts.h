#pragma once
// Marked-up texts the shell builds once at start-up and keeps for the run:
// the two bar-chart forms at the shares 0.4 and 0.6.

#include <string>

struct StartupTexts {
  std::string mBarChartA;
  std::string mBarChartB;
};

// Builds the texts (again, when called twice) and returns them.
const StartupTexts& BuildStartupTexts();
const StartupTexts& GetStartupTexts();
