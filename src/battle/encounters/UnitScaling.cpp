#include "battle/encounters/UnitScaling.h"

#include <algorithm>
#include <cmath>

#include "battle/encounters/EncTable.h"

std::vector<IMP_UNIT> ScaleUnitCounts(const std::vector<IMP_UNIT>& units, float x) {
  std::vector<IMP_UNIT> scaled = units;
  const double factor = std::isfinite(x) ? x : 0.0;
  const size_t n = scaled.size();
  for (size_t i = 0; i < n; ++i) {
    double w = 2.0;
    if (n >= 2) {
      const double t = static_cast<double>(i) / static_cast<double>(n - 1);
      w = (1.0 - t) * 3.0 + t * 1.5;
    }
    // Held to the table's range before the cast: a factor from a data file
    // may be of any size.
    const double count = std::trunc(static_cast<double>(scaled[i].Num) + 0.5 + factor * w);
    scaled[i].Num = static_cast<int32_t>(std::clamp(count, -1.0, static_cast<double>(EncTable::kMaxGroups)));
    if (i == 0 && scaled[i].Num < 1) scaled[i].Num = 1;
    if (scaled[i].Num < 0) scaled[i].Num = 0;
  }
  return scaled;
}
