#pragma once
// ImageMagick's convert for tests that check pictures made by another
// program: whether it is installed, and one call of it.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

inline bool ConvertAvailable() {
  static const bool available = [] {
    FILE* p = popen("convert -version 2>/dev/null", "r");
    if (!p) return false;
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    return pclose(p) == 0 && out.find("ImageMagick") != std::string::npos;
  }();
  return available;
}

// convert with the arguments as the shell takes them; true when it succeeded.
inline bool Convert(const std::string& args) {
  const std::string command = "convert " + args + " 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

// A path quoted for the shell.
inline std::string Quote(const std::string& path) { return "'" + path + "'"; }

}  // namespace testsupport
