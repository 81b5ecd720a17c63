#pragma once
// Game paths keep the backslashes they are written with; the disk wants '/'
// and, where the exact case is missing, the case-insensitive match. Kept as a
// name for code written before the platform layer had ResolvePath.

#include <string>

#include "platform/os/OsPath.h"

inline std::string DiskPath(const std::string& gamePath) { return os::ResolvePath(gamePath); }
