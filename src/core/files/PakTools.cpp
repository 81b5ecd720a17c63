// Developer tools over the packages: unpacking and entry lists.

#include <cstdlib>

#include "core/files/FileServices.h"
#include "core/files/PakFile.h"
#include "platform/os/OsPath.h"

namespace {

// Effects, music and layered image sources stay packed, and so do the
// title images.
bool SkippedByDeveloperUnpack(const std::string& name) {
  // Only the text after the last dot counts as the extension, and a name without a dot has an
  // empty one. Case matters, and the two name fragments match anywhere, folder part included.
  const size_t dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  return ext == "fx" || ext == "ogg" || ext == "xcf" || name.find("quilmere") != std::string::npos ||
         name.find("titleimage") != std::string::npos;
}

}  // namespace

// Splits the name at either slash and compares whole components, so "a/../b" is refused while
// "a..b/c" passes. Refusing a colon rules out drive prefixes.
bool IsSafeEntryName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos)
    return false;
  size_t begin = 0;
  // The bound includes name.size(), so the empty component after a trailing slash is examined too;
  // the step past the end then stops the loop.
  while (begin <= name.size()) {
    size_t end = name.find_first_of("/\\", begin);
    if (end == std::string::npos) end = name.size();
    if (name.compare(begin, end - begin, "..") == 0) return false;
    begin = end + 1;
  }
  return true;
}

void PakWriteList(const PakFile& package, FILE* out) {
  for (const auto& [name, entry] : package.Directory())
    fprintf(out, "%s,%d\n", name.c_str(), entry.mEnd - entry.mStart);
}

bool PakUnpackTo(PakFile& package, const std::string& folder, bool developerSkips, std::string* error) {
  bool ok = true;
  // Only the first reason is stored, while the loop goes on to the remaining entries.
  auto fail = [&](const std::string& why) {
    if (ok && error) *error = why;
    ok = false;
  };
  for (const auto& [name, entry] : package.Directory()) {
    if (developerSkips && SkippedByDeveloperUnpack(name)) continue;
    if (!IsSafeEntryName(name)) {
      fail("refused entry name " + name);
      continue;
    }
    FILE* in = package.Open(name);
    if (!in) {
      fail("cannot open entry " + name);
      continue;
    }
    size_t size = 0;
    std::unique_ptr<char[]> bytes = PakReadAll(in, size);
    PakFClose(in);
    // PakReadAll reports an unreadable stream as size 0, so the comparison with the directory's
    // span tells it from a truly empty entry.
    if (size != static_cast<size_t>(entry.mEnd - entry.mStart)) {
      fail("short entry " + name);
      continue;
    }
    const std::string path = os::ResolvePath(folder + "/" + name);
    CreatePathFolders(path);
    FILE* out = fopen(path.c_str(), "wb");
    if (!out) {
      fail("cannot create " + path);
      continue;
    }
    // An empty entry has no buffer to write but still leaves an empty file behind. Buffered bytes
    // may fail only at fclose, so both results count.
    const bool written = size == 0 || fwrite(bytes.get(), 1, size, out) == size;
    if (fclose(out) != 0 || !written) fail("write failed on " + path);
  }
  return ok;
}

void PakUnpackAll() {
  PakManager& manager = PakManager::Get();
  for (int i = 0; i < PakManager::kPackageCount; ++i) PakUnpackTo(manager.Package(i), "unpack", true);
}

void PakWriteLists() {
  PakManager& manager = PakManager::Get();
  for (int i = 0; i < PakManager::kPackageCount; ++i) {
    // Reloading first makes the list describe the package as it is on disk now.
    PakFile& package = manager.Package(i);
    package.LoadDirectory();
    FILE* out = fopen(os::ResolvePath(package.FileName() + ".csv").c_str(), "wb");
    if (!out) continue;
    PakWriteList(package, out);
    fclose(out);
  }
}

void PakListTool() {
  PakWriteLists();
  std::exit(0);
}
