// Linked into every test and benchmark program: before anything else runs,
// the process gets a fresh per-user data folder of its own under /tmp, so
// settings, profiles, saves and generated faces never reach the real one.
// The folder goes when the process that made it ends; a forked child that
// exits leaves it to its parent.

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TempDataHome {
 public:
  TempDataHome() {
    std::string pattern = "/tmp/ormhold-home-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      // No folder: an empty data home refuses every write rather than fall
      // back to the real one.
      std::fprintf(stderr, "TempDataHome: cannot make %s\n", pattern.c_str());
      setenv("XDG_DATA_HOME", "/nonexistent/ormhold-test-home", 1);
      return;
    }
    mDir = pattern;
    mOwner = getpid();
    setenv("XDG_DATA_HOME", mDir.c_str(), 1);
    // The folder the tests can check they were given.
    setenv("ORMHOLD_TEST_DATA_HOME", mDir.c_str(), 1);
  }
  ~TempDataHome() {
    if (mDir.empty() || getpid() != mOwner) return;
    std::error_code ec;
    std::filesystem::remove_all(mDir, ec);
  }
  TempDataHome(const TempDataHome&) = delete;
  TempDataHome& operator=(const TempDataHome&) = delete;

 private:
  std::string mDir;
  pid_t mOwner = 0;
};

// Made before the other static objects of the program, so none of them sees
// the real folder.
__attribute__((init_priority(101))) TempDataHome gTempDataHome;

}  // namespace
