#include "core/dev/ProfileTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(ProfileTimer, MeasuresMillisecondsWithoutRestarting) {
  ProfileTimer t;
  EXPECT_EQ(&t.Start("step"), &t);
  const float first = t.ElapsedMs();
  EXPECT_GE(first, 0.0f);
  // The sleep lasts at least this long on the same monotonic clock, so only a
  // lower bound is checked: the unit is milliseconds, not seconds or ticks.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const float later = t.ElapsedMs();
  EXPECT_GE(later, 30.0f);
  EXPECT_GE(t.ElapsedMs(), later);  // reading does not restart it
  t.Start("again");
  EXPECT_LT(t.ElapsedMs(), later);
}

TEST(ProfileTimer, ReportsWriteNothing) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  {
    ProfileTimer unnamed;
    unnamed.Report();
    ProfileTimer named;
    named.Start("new Main;");
    named.Report();
  }  // and again as each leaves its scope
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
