#include "core/files/UnreadableFiles.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>

void ReportUnreadableFile(const std::string& path, const std::string& why) {
  // Readers may run on several threads (texture decoding).
  static std::mutex mutex;
  static std::set<std::string> reported;
  // Keyed by the working folder too: the same name in another data folder
  // is another file.
  std::error_code ec;
  const std::string key = (std::filesystem::current_path(ec) / path).string();
  std::lock_guard<std::mutex> lock(mutex);
  if (!reported.insert(key).second) return;
  std::fprintf(stderr, "ormhold: cannot read %s: %s\n", path.c_str(), why.c_str());
}
