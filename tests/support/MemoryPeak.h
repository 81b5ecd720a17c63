#pragma once
// The most address space the process has held so far (VmPeak), for tests
// that a hostile file cannot make a reader reserve gigabytes. Each test
// runs in its own process, so the growth across one call is that call's.

#include <cstdint>
#include <fstream>
#include <string>

namespace testsupport {

// In bytes; 0 when the kernel does not say.
inline int64_t PeakAddressSpace() {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmPeak:") {
      int64_t kib = 0;
      in >> kib;
      return kib * 1024;
    }
    in.ignore(1 << 16, '\n');
  }
  return 0;
}

}  // namespace testsupport
