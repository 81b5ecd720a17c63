// The loading state machine, stepped with a fake clock: each call is one
// frame of the given seconds.

#include "app/shell/LoadingStates.h"

#include <vector>

#include "AppFixture.h"
#include "platform/framework/WindowMessages.h"

namespace {

class LoadingStates : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    gShell.mStartupState = 1;  // the first render has happened
  }
  // Frames of dt seconds until the state changes or the frames run out;
  // returns the frames taken.
  int FramesUntilNextState(float dt, int limit) {
    const int from = gShell.mStartupState;
    for (int i = 1; i <= limit; ++i) {
      Frame(dt);
      if (gShell.mStartupState != from) return i;
    }
    return -1;
  }
  void Frame(float dt) {
    AdvanceLoading(dt, [this](int state) { mSteps.push_back(state); });
  }
  std::vector<int> mSteps;
};

}  // namespace

TEST_F(LoadingStates, WaitsFollowTheDebugOptions) {
  struct Case {
    const char* opts;
    float wait;
  } cases[] = {
      {"", 4.0f},                              // no file: every option is 1
      {"DELAY_SPLASH 0\n", 0.01f},             // waits off
      {"DELAY_SPLASH 0\nFRONTMENU 0\n", 0.01f},
      {"FRONTMENU 0\n", 0.0f},
  };
  for (const Case& c : cases) {
    DebugOpts(c.opts);
    EXPECT_FLOAT_EQ(LoadingWait(), c.wait) << c.opts;
  }
}

TEST_F(LoadingStates, DefaultOptionsHoldTheLogoAndTheTitleFourSecondsEach) {
  const float dt = 0.1f;
  EXPECT_EQ(FramesUntilNextState(dt, 1), 1);  // state 1 loads at once
  EXPECT_EQ(gShell.mStartupState, 2);
  // 40 frames of 0.1 s reach 4 s (the sum of floats may land a frame late).
  const int logo = FramesUntilNextState(dt, 100);
  EXPECT_GE(logo, 40);
  EXPECT_LE(logo, 41);
  // 3, 4 and 5 run in three consecutive frames.
  for (int state = 3; state <= 5; ++state) EXPECT_EQ(FramesUntilNextState(dt, 1), 1) << state;
  EXPECT_EQ(gShell.mStartupState, 6);
  const int title = FramesUntilNextState(dt, 100);
  EXPECT_GE(title, 40);
  EXPECT_LE(title, 41);
  EXPECT_EQ(gShell.mStartupState, 7);
  EXPECT_EQ(mSteps, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(LoadingStates, KeyPressCutsEachWaitShort) {
  Frame(0.016f);  // state 1
  Frame(1.0f);    // a second of logo
  ASSERT_EQ(gShell.mStartupState, 2);
  StartupInput(fw::WM_KEYDOWN);
  Frame(0.016f);
  // The skipped logo jumps to 3, whose step runs in the same frame; state 2's
  // step never runs. The skip is used up.
  EXPECT_EQ(gShell.mStartupState, 4);
  EXPECT_EQ(mSteps, (std::vector<int>{1, 3}));
  EXPECT_FALSE(gShell.mSplashSkip);
  Frame(0.016f);
  Frame(0.016f);
  ASSERT_EQ(gShell.mStartupState, 6);
  Frame(2.0f);
  EXPECT_EQ(gShell.mStartupState, 6);  // the title still waits
  StartupInput(fw::WM_RBUTTONDOWN);
  Frame(0.016f);
  EXPECT_EQ(gShell.mStartupState, 7);
}

TEST_F(LoadingStates, WithoutSplashDelayEveryFrameRunsOneState) {
  DebugOpts("DELAY_SPLASH 0\n");
  gShell.mSplashSkip = !IsDebugOpt(DBG_DELAY_SPLASH);  // as AppInit sets it
  for (int i = 0; i < 5; ++i) Frame(0.0f);
  EXPECT_EQ(gShell.mStartupState, 7);
  // The skip stays on, so state 2 is jumped over as well.
  EXPECT_EQ(mSteps, (std::vector<int>{1, 3, 4, 5, 6}));
}

TEST_F(LoadingStates, OnlyPressesAndTheWheelSkip) {
  struct Case {
    unsigned msg;
    bool skips;
  } cases[] = {
      {fw::WM_KEYDOWN, true},       {fw::WM_LBUTTONDOWN, true},   {fw::WM_LBUTTONDBLCLK, true},
      {fw::WM_MBUTTONDOWN, true},   {fw::WM_RBUTTONDBLCLK, true}, {fw::WM_MOUSEWHEEL, true},
      {fw::WM_KEYUP, false},        {fw::WM_LBUTTONUP, false},    {fw::WM_MOUSEMOVE, false},
      {fw::WM_CHAR, false},
  };
  for (const Case& c : cases) {
    gShell.mSplashSkip = false;
    StartupInput(c.msg);
    EXPECT_EQ(gShell.mSplashSkip, c.skips) << std::hex << c.msg;
  }
}
