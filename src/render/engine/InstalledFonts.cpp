/*
 * Gathers a sorted list of font family names once and hands out the same vector until it is
 * cleared. A readable list file wins over the system, so fonts installed after it was written do
 * not show while it exists. Clear empties the vector behind references already given out, and the
 * next Get tries the file again.
 */
#include "render/engine/InstalledFonts.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/files/FileServices.h"
#include "core/files/PakFile.h"

namespace InstalledFonts {

namespace {
std::vector<std::string> gNames;
bool gLoaded = false;

// Lines split at carriage returns; line feeds are skipped.
std::vector<std::string> SplitLines(const char* text, size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < size; ++i) {
    char c = text[i];
    if (c == '\n') continue;
    if (c == '\r') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // A last line without a carriage return still counts: "A\r\nB" gives A and B.
  if (!line.empty()) lines.push_back(line);
  return lines;
}
}  // namespace

const std::vector<std::string>& Get() {
  if (gLoaded) return gNames;
  gLoaded = true;
  size_t size = 0;
  if (std::unique_ptr<char[]> text = ReadFileWhole(kListFile, &size)) {
    gNames = SplitLines(text.get(), size);
    return gNames;
  }
  gNames = EnumerateSystemFamilies();
  std::sort(gNames.begin(), gNames.end());
  // unique drops only neighbouring duplicates, hence the sort first.
  gNames.erase(std::unique(gNames.begin(), gNames.end()), gNames.end());
  CreatePathFolders(kListFile);
  if (FILE* f = PakFOpen(kListFile, "wb")) {
    for (const std::string& n : gNames) std::fprintf(f, "%s\r\n", n.c_str());
    PakFClose(f);
  }
  return gNames;
}

void Clear() {
  gNames.clear();
  gLoaded = false;
}

}  // namespace InstalledFonts
