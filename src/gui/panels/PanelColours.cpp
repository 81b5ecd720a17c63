/*
 * Blends two packed 32-bit colours channel by channel, in steps of 1/256.
 */
#include "gui/panels/PanelColours.h"

#include <algorithm>
#include <cmath>

uint32_t LerpColour(uint32_t a, uint32_t b, float t) {
  if (a == b) return a;
  if (!(t >= 0)) t = 0;  // also NaN
  t = std::min(t, 1.0f);
  const int c = int(t * 256);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = int(a >> shift & 0xFF), cb = int(b >> shift & 0xFF);
    // Floor also rounds falling channels down: 5 to 0 at c = 128 gives 5 - 3 = 2.
    const int v = ca + int(std::floor(double(cb - ca) * c / 256.0));
    out |= uint32_t(v & 0xFF) << shift;
  }
  return out;
}
