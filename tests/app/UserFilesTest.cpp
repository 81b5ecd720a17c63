// The files the game reads of its own from the per-user folder (the settings,
// the profile, the achievements): a FIFO in place of one is named on the
// standard error and the reader goes on with its defaults, without waiting
// for a writer that never comes.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "AppFixture.h"
#include "app/profile/Profile.h"
#include "app/settings/Settings.h"
#include "app/stats/AchievementStore.h"

namespace {

class UserFilesTest : public AppTest {
 protected:
  // A FIFO at the per-user name, its folders made first.
  std::string MakeFifo(const std::string& name) const {
    const std::string path = UserPath(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
    return path;
  }
};

// Runs the read; when it has not come back within five seconds it is stuck
// opening the FIFO, which a writer that opens and closes at once lets go (the
// reader then sees an empty file). True when the read never waited for that.
bool ReadsWithoutWaiting(const std::string& fifo, const std::function<void()>& read) {
  std::atomic<bool> done{false}, freed{false};
  std::thread watchdog([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done) {
      if (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        freed = true;
        close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  read();
  done = true;
  watchdog.join();
  return !freed;
}

}  // namespace

TEST_F(UserFilesTest, AFifoInPlaceOfAFileIsNamedAndTheDefaultsStand) {
  struct Case {
    const char* name;
    std::function<void()> read;
    std::function<void()> defaults;
  };
  const Case cases[] = {
      {"settings.ini",
       [] {
         gShell.mFitToMonitor = false;
         LoadSettings();
       },
       [] { EXPECT_TRUE(gShell.mFitToMonitor) << "a first run's window fits the monitor"; }},
      {"Save/Profile.prf",
       [] {
         Profile profile;
         EXPECT_FALSE(profile.Load());
         EXPECT_EQ(profile.mSeconds, 0);
       },
       [] {}},
      {"achievements.txt",
       [this] {
         AchievementStore store(UserPath("achievements.txt"));
         ASSERT_TRUE(store.RequestCurrentStats());
         bool achieved = true;
         EXPECT_TRUE(store.GetAchievement("ACH_ORMHOLD", &achieved));
         EXPECT_FALSE(achieved);
       },
       [] {}},
  };
  for (const Case& c : cases) {
    const std::string fifo = MakeFifo(c.name);
    testing::internal::CaptureStderr();
    const bool prompt = ReadsWithoutWaiting(fifo, c.read);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(prompt) << c.name << ": the read waited for a writer";
    EXPECT_NE(said.find("ormhold: cannot read " + fifo + ": it is no regular file"), std::string::npos)
        << c.name << " said: " << said;
    c.defaults();
    // The FIFO is left where it was: the game reports it, it does not remove it.
    struct stat st;
    EXPECT_TRUE(stat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << c.name;
  }
}
