/*
 * Turns the trials' sums into report numbers, with a defined result where a division or conversion
 * would have none.
 */
#include "devtools/trials/TrialReport.h"

#include <cmath>
#include <cstdio>

double TrialMean(double sum, double count) {
  if (!(count > 0.0)) return 0.0;
  const double mean = sum / count;
  return std::isfinite(mean) ? mean : 0.0;
}

int32_t TruncatedInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

std::string ThreeDecimals(double value) {
  // The sign is written apart because the whole part of -0.5 is 0 and would lose it; the result is
  // "-0.500".
  if (value < 0.0) return "-" + ThreeDecimals(-value);
  const int32_t whole = TruncatedInt(value);
  const int64_t thousandths = static_cast<int64_t>(TruncatedInt(value * 1000.0)) % 1000;
  char text[48];
  std::snprintf(text, sizeof text, "%d.%03d", whole, static_cast<int>(thousandths));
  return text;
}
