#pragma once
// The shell's tests start from the state of a fresh process: the shell's
// globals, the clock and the debug options at their defaults, in a scratch
// working folder whose "mods/DebugOpts.txt" a test may write. As after the
// first loading state, the name pool and the (here empty) data library exist,
// so a Game can make its managers. The per-user folder (settings, profile,
// saves) is "user/" in the scratch folder, UserPath() below.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/clock/GameClock.h"
#include "app/shell/ShellState.h"
#include "core/data/CSLibrary.h"
#include "core/data/DebugOpts.h"
#include "core/data/NamePool.h"
#include "core/files/PakFile.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

// The fresh shell state itself, for fixtures that need it beside another
// base: EnterShell in SetUp, LeaveShell in TearDown.
class AppShell {
 protected:
  void EnterShell() {
    ASSERT_TRUE(mScratch.MakeAndEnter("app"));
    if (const char* old = getenv("XDG_DATA_HOME")) mOldUserBase = old, mHadUserBase = true;
    setenv("XDG_DATA_HOME", (mScratch.Path() / "user").c_str(), 1);
    PakManager::Get().LoadDirectories();
    LoadDebugOpts();
    gShell = ShellState{};
    gShell.mNamePool = std::make_unique<NamePool>();
    gShell.mLibrary = std::make_unique<CSLibrary>();
    GameClock::Reset();
  }
  void LeaveShell() {
    gShell.mLibrary.reset();
    gShell = ShellState{};
    GameClock::Reset();
    mScratch.Remove();
    if (mHadUserBase) setenv("XDG_DATA_HOME", mOldUserBase.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    PakManager::Get().LoadDirectories();
    LoadDebugOpts();
  }
  // The run folder's packages, linked into the scratch folder, which stays
  // the working folder: the packed data reads as in the run folder, while
  // whatever the code writes (dumps, a filter's pictures) lands in the
  // scratch folder and goes with it.
  void EnterScratchRunFolder() {
    const char* run = std::getenv("ORMHOLD_RUN_DIR");
    ASSERT_NE(run, nullptr) << "no ORMHOLD_RUN_DIR";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(run, error)) {
      if (entry.path().extension() != ".pak") continue;
      std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                      mScratch.Path() / entry.path().filename(), error);
      ASSERT_FALSE(error) << "cannot link " << entry.path() << ": " << error.message();
    }
    ASSERT_FALSE(error) << "cannot read " << run << ": " << error.message();
    PakManager::Get().LoadDirectories();
    gShell.mLibrary = std::make_unique<CSLibrary>();
  }

  testsupport::ScratchFolder mScratch;
  std::string mOldUserBase;
  bool mHadUserBase = false;
};

class AppTest : public ::testing::Test, protected AppShell {
 protected:
  void SetUp() override { EnterShell(); }
  void TearDown() override { LeaveShell(); }
  // Debug option lines, as "DebugOpts.txt" would give them.
  static void DebugOpts(const std::string& lines) {
    testsupport::WriteFile("mods/DebugOpts.txt", lines);
    LoadDebugOpts();
  }

  // A file of the per-user folder, by its name there ("Save/Game1.sav").
  std::string UserPath(const std::string& name) const {
    return (mScratch.Path() / "user/Quilmere/Ormhold" / name).string();
  }
};
