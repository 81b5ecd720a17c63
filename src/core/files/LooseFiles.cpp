#include "core/files/LooseFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <ctime>
#include <unordered_map>
#include <vector>

#include "core/files/FileServices.h"
#include "platform/os/OsPath.h"

namespace {

struct Listing {
  dev_t mDevice = 0;
  ino_t mInode = 0;
  timespec mModified{};
  timespec mChanged{};
  std::vector<std::string> mNames;
};

std::unordered_map<std::string, Listing>& Listings() {
  static std::unordered_map<std::string, Listing> listings;
  return listings;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// The names in a folder, or null when it is not one. Folder times only move
// in coarse steps, so a listing is reused only once its folder has been
// left alone for a while; a younger folder is listed afresh every time.
const std::vector<std::string>* NamesIn(const std::string& folder) {
  const char* path = folder.empty() ? "." : folder.c_str();
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) {
    Listings().erase(folder);
    return nullptr;
  }
  Listing& listing = Listings()[folder];
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const bool settled = now.tv_sec - st.st_mtim.tv_sec > 2;
  // The same folder (a relative name may point elsewhere after a change of
  // working folder), untouched since it was listed. A folder removed and
  // made again can get the old one's inode and, set by hand, its modified
  // time; its change time is its own.
  if (settled && listing.mDevice == st.st_dev && listing.mInode == st.st_ino &&
      SameTime(listing.mModified, st.st_mtim) && SameTime(listing.mChanged, st.st_ctim))
    return &listing.mNames;
  listing.mNames.clear();
  listing.mDevice = st.st_dev;
  listing.mInode = st.st_ino;
  listing.mModified = settled ? st.st_mtim : timespec{};
  listing.mChanged = st.st_ctim;
  if (DIR* d = opendir(path)) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") listing.mNames.push_back(name);
    }
    closedir(d);
  }
  return &listing.mNames;
}

}  // namespace

FILE* OpenLooseFile(const std::string& gamePath, const char* mode) {
  const std::string native = os::ToNativePath(gamePath);
  if (native.empty()) return nullptr;

  // Element by element, the exact name when the folder holds it, else the
  // first (in byte order) that differs only in case. Most requests miss (an
  // override folder that is not there), and a miss in a settled folder costs
  // one stat.
  std::string resolved = native[0] == '/' ? "/" : "";
  std::string folder = resolved;
  size_t pos = 0;
  while (pos < native.size()) {
    size_t next = native.find('/', pos);
    if (next == std::string::npos) next = native.size();
    const std::string element = native.substr(pos, next - pos);
    pos = next + 1;
    if (element.empty()) continue;
    std::string match = element;
    if (element != "." && element != "..") {
      const std::vector<std::string>* names = NamesIn(folder);
      if (!names) return nullptr;
      std::string best;
      bool exact = false;
      for (const std::string& name : *names) {
        if (name == element) {
          exact = true;
          break;
        }
        if (SameNameIgnoringCase(name, element) && (best.empty() || name < best)) best = name;
      }
      if (!exact) {
        if (best.empty()) return nullptr;
        match = best;
      }
    }
    resolved += match;
    folder = resolved;
    if (pos < native.size()) resolved += '/';
  }
  // fopen succeeds on a folder here; the game only ever means files.
  return OpenRegularFile(resolved, mode);
}
