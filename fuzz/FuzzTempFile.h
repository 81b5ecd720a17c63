#pragma once
// Fuzz inputs that must be files: one scratch file per process and suffix,
// rewritten for each input and removed at exit.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzCheck.h"

inline std::string FuzzTempPath(const char* suffix) {
  std::string path = "/tmp/ormhold-fuzz-" + std::to_string(static_cast<long>(getpid())) + suffix;
  return path;
}

inline bool FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = size == 0 || fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && written;
}

// The scratch file of that suffix, removed when the process ends.
inline std::string FuzzScratchFile(const char* suffix) {
  static std::vector<std::string> made;
  std::string path = FuzzTempPath(suffix);
  bool known = false;
  for (const std::string& p : made) known = known || p == path;
  if (!known) {
    if (made.empty()) atexit([] {
        for (const std::string& p : made) remove(p.c_str());
      });
    made.push_back(path);
  }
  return path;
}
