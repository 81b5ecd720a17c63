/*
 * Checks what OpenInDesktop hands to the desktop opener, using a script named xdg-open in a temp
 * folder that PATH is narrowed to. Accepted arguments are proved by reading what the script
 * recorded, refused ones by this process having no child at all. Each started opener must
 * therefore be waited for before the next check, or it would be mistaken for a new one.
 */
#include "platform/os/Shell.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "OsTestSupport.h"

using ostest::ScopedEnv;
using ostest::TempDir;

// A stand-in opener on PATH that records its arguments, one per line, so no
// real desktop program is ever started.
class OsShell : public ::testing::Test {
 protected:
  void SetUp() override {
    t.Folder("bin");
    t.Folder("Save");
    t.File("Save/Game.sav");
    // Writes the argument count first, so a path split in two would show as 2 and not just as an
    // extra line.
    t.File("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + (t / "args") + "\"\n");
    ASSERT_EQ(chmod((t / "bin/xdg-open").c_str(), 0755), 0);
    path.emplace("PATH", t / "bin");
  }

  // Waits for the opener to end and returns what it was given.
  std::string Recorded() {
    // The record is complete once the script has ended; waiting also reaps it, which
    // NothingStarted() relies on.
    int status = 0;
    pid_t p = waitpid(-1, &status, 0);
    EXPECT_GT(p, 0) << "no opener was started";
    std::ifstream f(t / "args");
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  static bool NothingStarted() {
    errno = 0;
    // ECHILD means no child exists, running or ended. A running opener would give 0 and an ended
    // one its pid.
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
  }

  TempDir t;
  // Filled in SetUp because its value needs the folder. Declared after t, it is destroyed first,
  // so PATH is restored before the folder goes.
  std::optional<ScopedEnv> path;
};

TEST_F(OsShell, PassesAddressesAndPathsAsOneArgument) {
  struct Case {
    std::string arg, recorded;
  } cases[] = {
      {"https://example.org/a?b=1&c=$(x);d", "1\nhttps://example.org/a?b=1&c=$(x);d\n"},
      {"HTTP://example.org", "1\nHTTP://example.org\n"},
      {t.Path() + "\\save\\game.SAV", "1\n" + (t / "Save/Game.sav") + "\n"},
      {t.Path() + "/Save", "1\n" + (t / "Save") + "\n"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(os::OpenInDesktop(c.arg)) << c.arg;
    EXPECT_EQ(Recorded(), c.recorded) << c.arg;
  }
}

TEST_F(OsShell, RefusesAnythingElse) {
  // "-rf" exists in the working folder, yet must never reach the opener.
  t.File("-rf");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(t.Path().c_str()), 0);
  // The last entry is 19 characters of address, a NUL and "-x", 22 in all; without the explicit
  // length the string would end at the NUL and be a valid address.
  const std::string refused[] = {
      "",
      "-rf",
      "--help",
      "http://",
      "https://example.org/a b",
      "https://example.org/\nx",
      "ftp://example.org",
      "file:///etc/passwd",
      t / "missing.sav",
      std::string("https://example.org\0-x", 22),
  };
  for (const std::string& arg : refused) {
    EXPECT_FALSE(os::OpenInDesktop(arg)) << arg;
    EXPECT_TRUE(NothingStarted()) << arg;
  }
  ASSERT_EQ(chdir(old), 0);
}

TEST_F(OsShell, FailsWhenThereIsNoOpener) {
  ScopedEnv empty("PATH", t / "Save");
  EXPECT_FALSE(os::OpenInDesktop(t / "Save/Game.sav"));
  EXPECT_TRUE(NothingStarted());
}
