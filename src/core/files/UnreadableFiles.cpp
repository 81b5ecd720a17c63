#include "core/files/UnreadableFiles.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>

namespace {
// Readers may run on several threads (texture decoding).
std::mutex& ReportMutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& Faults() {
  static std::string faults;
  return faults;
}
}  // namespace

void ReportUnreadableFile(const std::string& path, const std::string& why) {
  static std::set<std::string> reported;
  // Keyed by the working folder too: the same name in another data folder
  // is another file. Another fault of the same file is said too.
  std::error_code ec;
  const std::string key = (std::filesystem::current_path(ec) / path).string() + '\n' + why;
  std::lock_guard<std::mutex> lock(ReportMutex());
  if (!reported.insert(key).second) return;
  std::fprintf(stderr, "ormhold: cannot read %s: %s\n", path.c_str(), why.c_str());
}

void ReportGameDataFault(const std::string& path, const std::string& why) {
  ReportUnreadableFile(path, why);
  const std::string line = "Data file " + path + " is damaged: " + why + "\n";
  std::lock_guard<std::mutex> lock(ReportMutex());
  if (Faults().find(line) == std::string::npos) Faults() += line;
}

std::string GameDataFaultReport() {
  std::lock_guard<std::mutex> lock(ReportMutex());
  return Faults();
}

void ClearGameDataFaults() {
  std::lock_guard<std::mutex> lock(ReportMutex());
  Faults().clear();
}
