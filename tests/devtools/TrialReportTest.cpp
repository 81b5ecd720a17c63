// The number forms of the trial reports, where the sums meet nothing to
// divide by, and the unit impact table of classes without units.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TrialGridFixture.h"
#include "battle/CritterClass.h"
#include "devtools/trials/TrialReport.h"
#include "devtools/trials/UnitTrials.h"

namespace {

using trialtest::EncounterTrialTest;

TEST(TrialNumbers, MeansOfNothingAreZero) {
  // A NaN sum, a zero or negative count, and a quotient that overflows (1e308 / 1e-308 would be
  // infinity) must all come back as a plain 0, so nothing unprintable reaches a table.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double sum, count, mean;
  } cases[] = {{7.5, 5, 1.5}, {-3, 4, -0.75}, {5, 0, 0}, {5, -2, 0}, {0, 0, 0}, {nan, 3, 0}, {1e308, 1e-308, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TrialMean(c.sum, c.count), c.mean) << c.sum << " / " << c.count;
}

TEST(TrialNumbers, IntegerPartsHeldToTheirRange) {
  // The fraction is dropped toward zero, so -2.7 gives -2 and not -3. Values beyond the range stop
  // at its ends and NaN gives 0, since a direct cast of either is undefined in C++.
  const struct {
    double value;
    int32_t out;
  } cases[] = {{155.9, 155}, {-2.7, -2}, {0.0, 0}, {3e9, INT32_MAX}, {-3e9, INT32_MIN},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : cases) EXPECT_EQ(TruncatedInt(c.value), c.out) << c.value;
}

TEST(TrialNumbers, ThreeDecimalsTruncated) {
  // 12.3456 is the case that tells cutting from rounding: rounding would give 12.346.
  const struct {
    double value;
    const char* text;
  } cases[] = {{1.5, "1.500"}, {0.0625, "0.062"}, {12.3456, "12.345"}, {187.0, "187.000"}, {-0.25, "-0.250"}, {0, "0.000"}};
  for (const auto& c : cases) EXPECT_EQ(ThreeDecimals(c.value), c.text) << c.value;
}

class ImpactTable : public EncounterTrialTest {};

TEST_F(ImpactTable, TheBaselineComesFirstAndAClassWithoutUnitsIsZero) {
  UnitImpact::UnitImpactTrial trial;
  trial.mUnits = {-1};
  trial.mUnitScores = {375.0};
  // The class sums are not zero, so a class without units would print inf if its sum were divided
  // by its unit count.
  trial.mClassScores.assign(UnitImpact::kClasses, 50.0);
  UnitImpact::WriteImpactTable(trial, 0);
  EXPECT_TRUE(Lines("UnitImpactTrials.csv").empty()) << "no row: no table";
  UnitImpact::WriteImpactTable(trial, 2);
  const std::vector<std::string> lines = Lines("UnitImpactTrials.csv");
  ASSERT_EQ(lines.size(), 3u + UnitImpact::kClasses);
  EXPECT_EQ(lines[0], "UNIT,SCORE");
  EXPECT_EQ(lines[1], "NULL:NULL,187.500");
  EXPECT_EQ(lines[2], "");
  for (int j = 0; j < UnitImpact::kClasses; ++j) {
    const CritterClass* c = CritterClass::Get(j);
    if (c && c->UnitCount() > 0) continue;
    // A score over no unit at all: 0, never a division by nothing.
    const std::string& line = lines[size_t(3 + j)];
    EXPECT_NE(line.find(":,0.000,"), std::string::npos) << line;
    EXPECT_EQ(line.find("nan"), std::string::npos) << line;
    EXPECT_EQ(line.find("inf"), std::string::npos) << line;
  }
}

}  // namespace
