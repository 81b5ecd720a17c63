/*
 * Turns a time into two sets of three layer alphas by sine waves of unequal speed, the bottom set
 * a sixth of a turn ahead.
 */
#include "gui/panels/PortraitCrossFade.h"

#include <cmath>

int gAnimatedPortraitCell = -1;

namespace {

void Weights(double t, double phase, float out[3], bool squareLast) {
  const double a0 = (std::sin(t + phase) + 1) / 2;
  // The added 0.2 keeps both sums below above zero.
  const double a1 = (std::sin(3.7 * t + 2.0943952 + phase) + 1) / 2 + 0.2;
  double a2 = (std::sin(1.7 * t + 4.1887903 + phase) + 1) / 2;
  if (squareLast) a2 *= a2;
  // Each layer over the previous ones: the alphas give the weighted mean.
  out[0] = 1.0f;
  out[1] = float(a1 / (a0 + a1));
  out[2] = float(a2 / (a0 + a1 + a2));
}

}  // namespace

void PortraitCrossFade(double seconds, float top[3], float bottom[3]) {
  const double t = 2 * seconds;
  Weights(t, 0.0, top, false);
  Weights(t, 1.0471976, bottom, true);
}
