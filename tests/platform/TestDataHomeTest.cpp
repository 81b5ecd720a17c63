#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/os/OsPath.h"

// Every test program runs with a data home of its own, made for it under
// /tmp when it starts: what the game writes to its per-user folder (settings,
// profile, saves, generated faces) never reaches the real one.
TEST(TestDataHome, EachTestProgramWritesIntoAFreshFolderOfItsOwn) {
  const char* xdg = getenv("XDG_DATA_HOME");
  ASSERT_NE(xdg, nullptr);
  const std::string home = xdg;
  EXPECT_EQ(home.rfind("/tmp/ormhold-home-", 0), 0u) << home;
  EXPECT_TRUE(std::filesystem::is_directory(home));

  const std::string user = os::UserFolder();
  EXPECT_EQ(user.rfind(home + "/", 0), 0u) << user;
  if (const char* real = getenv("HOME")) {
    const std::string realShare = std::string(real) + "/.local/share/";
    EXPECT_NE(user.rfind(realShare, 0), 0u) << user;
  }
}
