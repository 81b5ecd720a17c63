// The animated portrait's layer alphas: three sines at their own rates and
// phases, the top and bottom weights a sixth of a turn apart, the bottom's
// last weight squared.

#include <gtest/gtest.h>

#include "gui/panels/PortraitCrossFade.h"

TEST(PortraitCrossFadeTest, LayerAlphasGiveTheWeightedMean) {
  struct Case {
    double seconds;
    float top[3], bottom[3];
  };
  // t = 2 s: a0 = (sin t + 1) / 2, a1 = (sin(3.7 t + 2.0943952) + 1) / 2 + 0.2,
  // a2 = (sin(1.7 t + 4.1887903) + 1) / 2; alphas (1, a1 / (a0 + a1), a2 / (a0 + a1 + a2)).
  const Case cases[] = {{0.0, {1, 0.6938174f, 0.0394043f}, {1, 0.4286555f, 0.0027403f}},
                        {0.5, {1, 0.3356678f, 0.1817625f}, {1, 0.5053929f, 0.2527976f}}};
  for (const Case& c : cases) {
    float top[3], bottom[3];
    PortraitCrossFade(c.seconds, top, bottom);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(top[k], c.top[k], 1e-5) << c.seconds << " top " << k;
      EXPECT_NEAR(bottom[k], c.bottom[k], 1e-5) << c.seconds << " bottom " << k;
    }
  }
  EXPECT_EQ(gAnimatedPortraitCell, -1);  // until the region table names the cells
}
