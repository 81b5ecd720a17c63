#pragma once
// The run folder's packages as the game reads them: Enter moves the working
// folder into $ORMHOLD_RUN_DIR with package mode on and no loose files;
// Leave goes back to the folder and the package switches of before, as the
// next test of the process expects them. Failures of Enter are gtest
// assertion failures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/files/PakFile.h"

namespace testsupport {

class PackedRunFolder {
 public:
  void Enter() {
    const char* run = std::getenv("ORMHOLD_RUN_DIR");
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(run) / "main.pak")) << "the packed data is missing";
    mOldDir = std::filesystem::current_path();
    std::filesystem::current_path(run);
    mOldPackageMode = PakManager::sPackageMode;
    mOldDiskFallback = PakManager::sDiskFallback;
    PakManager::sPackageMode = true;
    PakManager::sDiskFallback = false;
    PakManager::Get().LoadDirectories();
  }
  // Nothing when Enter did not get as far as moving.
  void Leave() {
    if (mOldDir.empty()) return;
    std::filesystem::current_path(mOldDir);
    mOldDir.clear();
    PakManager::sPackageMode = mOldPackageMode;
    PakManager::sDiskFallback = mOldDiskFallback;
    PakManager::Get().LoadDirectories();
  }
  bool Entered() const { return !mOldDir.empty(); }

 private:
  std::filesystem::path mOldDir;
  bool mOldPackageMode = true;
  bool mOldDiskFallback = false;
};

}  // namespace testsupport
