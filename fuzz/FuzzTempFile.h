#pragma once
// Fuzz inputs that must be files: one scratch file per process and suffix,
// rewritten for each input and removed at exit.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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

// Aborts with a message, so the fuzzer records the input as a crash.
#define FUZZ_CHECK(cond)                                                   \
  do {                                                                     \
    if (!(cond)) {                                                         \
      fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      abort();                                                             \
    }                                                                      \
  } while (0)
