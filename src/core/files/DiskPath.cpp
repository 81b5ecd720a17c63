/*
 * Copies a game path with each backslash turned into a slash.
 */
#include "core/files/DiskPath.h"

std::string DiskPath(const std::string& gamePath) {
  std::string out = gamePath;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}
