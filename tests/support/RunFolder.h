#pragma once
// The build's working folder with the packed starter data: named by the
// environment, else beside the test program's folder in the build tree
// (build/tests/<suite> -> build/run).

#include <cstdlib>
#include <filesystem>

namespace testsupport {

inline std::filesystem::path RunFolder() {
  if (const char* run = std::getenv("ORMHOLD_RUN_DIR")) return run;
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe.parent_path() / "../../run";
}

}  // namespace testsupport

#include "core/files/PakFile.h"

namespace testsupport {

// Enters the run folder and reads data from its packages alone. Gives the
// folder it left, or an empty path (entering nothing) without packed data.
inline std::filesystem::path EnterPackedRunFolder() {
  const std::filesystem::path run = RunFolder();
  if (run.empty() || !std::filesystem::exists(run / "main.pak")) return {};
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(run);
  PakManager::sPackageMode = true;
  PakManager::sDiskFallback = false;
  PakManager::Get().LoadDirectories();
  return old;
}

}  // namespace testsupport
