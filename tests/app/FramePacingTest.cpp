// The rate the shell holds frames to, by what is on screen and the settings.

#include "app/shell/FramePacing.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePacing, TheCapHoldsWithoutVsyncAndMenusRunSlowly) {
  // (unattended, menu up, vertical sync, cap) -> frames per second
  struct Case {
    PacingState state;
    int rate;
  } cases[] = {
      {{false, false, false, 120}, 120},  // paused or playing on the main view
      {{false, false, true, 120}, 0},     // the display paces the frames
      {{false, false, false, 0}, 0},      // the player turned the cap off
      {{false, true, true, 120}, 30},     // a menu: slow whatever the display
      {{false, true, false, 0}, 30},
      {{false, true, false, 30}, 30},
      {{false, false, false, 240}, 240},
      {{true, true, false, 120}, 0},      // an unattended run never waits
      {{true, false, false, 120}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WantedFrameRate(c.state), c.rate)
        << c.state.unattended << c.state.menuOpen << c.state.vsync << " cap " << c.state.cap;
}

}  // namespace
