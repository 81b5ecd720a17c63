// The rate the shell holds frames to, by what is on screen and the settings.

#include "app/shell/FramePacing.h"

#include <gtest/gtest.h>

#include "app/clock/GameClock.h"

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
      // Paused, only the interface animating: a pulse's rate, whatever the
      // display or a higher cap, under a lower cap of the player's.
      {{false, false, false, 120, true}, 30},
      {{false, false, true, 120, true}, 30},
      {{false, false, false, 0, true}, 30},
      {{false, false, false, 20, true}, 20},
      {{true, false, false, 120, true}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WantedFrameRate(c.state), c.rate) << c.state.unattended << c.state.menuOpen << c.state.vsync << " cap "
                                                << c.state.cap << " interface " << c.state.interfaceOnly;
}

TEST(FramePacing, APausedGameWithNothingMovingRests) {
  // (unattended, running, menu up, paused, scripted, animated) -> interval
  struct Case {
    RestState state;
    int interval;
  } cases[] = {
      {{false, true, false, true, false, false}, 30000},  // paused, still: rests
      {{false, true, false, false, false, false}, 0},     // time runs
      {{false, true, false, true, false, true}, 0},       // a pulse or the camera moved last frame
      {{false, true, false, true, true, false}, 0},       // a cutscene holds the campaign or a trial runs
      {{false, true, true, true, false, false}, 30000},   // a menu with nothing moving rests
      {{false, true, true, false, false, false}, 30000},  // ... while time would run behind it
      {{false, true, true, false, true, false}, 30000},   // ... and over a cutscene it holds
      {{false, true, true, true, false, true}, 0},        // a menu's glow or fade plays
      {{false, false, true, true, false, false}, 0},      // the loading frames under the title
      {{true, true, true, true, false, false}, 0},
      {{false, false, false, true, false, false}, 0},     // loading, or a request waits for its frame
      {{true, true, false, true, false, false}, 0},       // an unattended run never waits
  };
  for (const Case& c : cases)
    EXPECT_EQ(RestInterval(c.state), c.interval)
        << c.state.unattended << c.state.running << c.state.menuOpen << c.state.paused << c.state.scripted
        << c.state.animated;
}

TEST(FramePacing, AnAnimationNoteLastsUntilItIsTaken) {
  GameClock::TakeAnimationNote();
  EXPECT_FALSE(GameClock::TakeAnimationNote());
  GameClock::NoteAnimation();
  GameClock::NoteAnimation();
  EXPECT_TRUE(GameClock::TakeAnimationNote());
  EXPECT_FALSE(GameClock::TakeAnimationNote());
}

}  // namespace
