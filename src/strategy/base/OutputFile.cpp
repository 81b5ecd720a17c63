/*
 * Creates or empties report files and appends formatted text to them, closing the file after each
 * operation.
 */
#include "strategy/base/OutputFile.h"

#include <cstdarg>
#include <cstdio>

#include "core/files/FileServices.h"
#include "core/files/PakFile.h"

void PrepareOutputFile(std::string& fileName, const std::string& path, bool keep) {
  fileName = path;
  CreatePathFolders(path);
  if (keep) return;
  if (FILE* file = PakFOpen(path.c_str(), "w")) std::fclose(file);
}

bool AppendToFile(const std::string& fileName, const char* format, ...) {
  FILE* file = PakFOpen(fileName.c_str(), "a");
  if (!file) return false;
  va_list args;
  va_start(args, format);
  const bool written = std::vfprintf(file, format, args) >= 0;
  va_end(args);
  // Closing flushes buffered text, so a write error may surface only here; fclose comes first so
  // that a failed print still closes the file.
  return std::fclose(file) == 0 && written;
}
