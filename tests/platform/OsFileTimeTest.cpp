/*
 * Sets known write times on temporary files and checks the local calendar time and raw stamp read
 * back from them.
 */
#include "platform/os/OsFileTime.h"

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "OsTestSupport.h"

using ostest::ScopedEnv;
using ostest::TempDir;

namespace {

// Takes the exact native path, since utimensat does not ignore case. A failed ASSERT here leaves
// only this helper, not the calling test.
void SetWriteTime(const std::string& native, time_t when, long nanoseconds = 0) {
  timespec times[2] = {{when - 3600, 0}, {when, nanoseconds}};  // access time differs on purpose
  ASSERT_EQ(utimensat(AT_FDCWD, native.c_str(), times, 0), 0);
}

}  // namespace

TEST(OsFileTime, GivesTheWriteTimeInTheLocalZone) {
  TempDir t;
  t.Folder("Save");
  t.File("Save/Game.sav", "x");
  const time_t when = 1520240850;  // 5 March 2018 09:07:30 UTC
  SetWriteTime(t / "Save/Game.sav", when, 250000000);

  // POSIX zone strings count hours west of UTC, so XST-2 is two hours ahead (9 becomes 11) and
  // YST10 is ten behind.
  struct Case {
    const char* tz;
    os::LocalTime expected;
  } cases[] = {
      {"UTC0", {2018, 3, 5, 9, 7, 30}},
      {"XST-2", {2018, 3, 5, 11, 7, 30}},
      {"YST10", {2018, 3, 4, 23, 7, 30}},  // the day before
  };
  for (const Case& c : cases) {
    ScopedEnv tz("TZ", std::string(c.tz));
    // Makes the C library take up the changed TZ.
    tzset();
    os::LocalTime got{};
    ASSERT_TRUE(os::GetFileLocalTime(t.Path() + "\\save\\GAME.sav", got)) << c.tz;
    EXPECT_EQ(got.year, c.expected.year) << c.tz;
    EXPECT_EQ(got.month, c.expected.month) << c.tz;
    EXPECT_EQ(got.day, c.expected.day) << c.tz;
    EXPECT_EQ(got.hour, c.expected.hour) << c.tz;
    EXPECT_EQ(got.minute, c.expected.minute) << c.tz;
    EXPECT_EQ(got.second, c.expected.second) << c.tz;
    // The stamp keeps the fraction of the second and ignores the zone.
    EXPECT_EQ(got.stamp, 1520240850250000000LL) << c.tz;
  }
  // The library keeps the loop's last zone until TZ is read again.
  tzset();
}

TEST(OsFileTime, FailsWithoutAReadableFile) {
  TempDir t;
  t.Folder("folder");
  // Recognisable values, to show that a failed call writes nothing.
  os::LocalTime got{1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(os::GetFileLocalTime(t / "missing.sav", got));
  EXPECT_FALSE(os::GetFileLocalTime(t / "folder", got));
  EXPECT_EQ(got.year, 1);  // left alone
}
