#pragma once
// Opening loose data files (the override folders and the disk fallback) by
// game path: each element with its exact case when it exists, else the
// case-insensitive match that Windows would have found. Every read request asks the override folders, so
// a miss must be cheap: folder listings are kept and reused while the
// folder's modification time says they are current.

#include <cstdio>
#include <string>

// A regular file opened with the mode, or null.
FILE* OpenLooseFile(const std::string& gamePath, const char* mode);
