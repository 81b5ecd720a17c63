/*
 * Turns game paths into native ones and does the file and folder work on the result. Nearly every
 * public call first goes through ResolvePath, which returns an exact match at once and otherwise
 * rebuilds the path element by element from folder listings. Listings are filtered by pattern and
 * sorted, so their order does not depend on the file system. Deleting a tree works through open
 * folder descriptors instead of path strings, so a link met on the way is removed and not entered.
 */
#include "platform/os/OsPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

char FoldCase(char c) {
  // Upper case, not lower: names then order as the Windows file system lists
  // them ('_' after the letters).
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

bool NameLess(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so that bytes of 0x80 and above sort after ASCII whether or not char
    // is signed.
    auto ca = static_cast<unsigned char>(FoldCase(a[i]));
    auto cb = static_cast<unsigned char>(FoldCase(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Names differing only in case still need a fixed order, which the exact bytes give.
  return a < b;
}

// Looks at the entry itself, so a link whose target is gone still counts as existing.
bool Exists(const std::string& native) {
  struct stat st;
  return lstat(native.c_str(), &st) == 0;
}

bool IsFolder(const std::string& native) {
  struct stat st;
  return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An empty folder name means the current one. A folder that cannot be opened gives the same empty
// list as one with no entries.
std::vector<std::string> ReadNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    names.emplace_back(n);
  }
  closedir(d);
  return names;
}

// Windows patterns: '*' any run, '?' exactly one character, case-insensitive.
bool MatchPattern(std::string_view pat, std::string_view name) {
  // On a mismatch the scan returns to the latest '*' and lets it swallow one more character. For
  // "*ab" and "aab", the first 'a' matches, 'b' fails on the second 'a', the star takes one
  // character, and "ab" then matches the rest.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pat.size() && pat[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pat.size() && (pat[p] == '?' || FoldCase(pat[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

// Makes each prefix in turn: "a/b/c" makes "a", "a/b" and "a/b/c". Starting at 1 keeps a leading
// '/' from yielding an empty name. EEXIST is also reported for a plain file, so the last check
// confirms that a folder is really there.
bool MakeFoldersNative(const std::string& native) {
  if (native.empty()) return false;
  for (size_t i = 1; i <= native.size(); ++i) {
    if (i < native.size() && native[i] != '/') continue;
    std::string part = native.substr(0, i);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return IsFolder(native);
}

// Empties the folder open as fd; links and files are unlinked, folders
// emptied through descriptors opened without following links.
bool RemoveContents(int fd) {
  // closedir closes the descriptor its stream was built on, and fd is still needed for the calls
  // below, so the stream gets a duplicate.
  int listFd = dup(fd);
  if (listFd < 0) return false;
  DIR* d = fdopendir(listFd);
  if (!d) {
    close(listFd);
    return false;
  }
  // All names are collected before anything is removed, so deletions cannot disturb the listing.
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n != "." && n != "..") names.emplace_back(n);
  }
  closedir(d);

  bool ok = true;
  for (const std::string& name : names) {
    struct stat st;
    if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      // A failure is remembered but the loop goes on, so as much as possible is removed even when
      // the result is false.
      ok = false;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      // O_NOFOLLOW makes the open fail if the folder was replaced by a link since the check above.
      int sub = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0) {
        ok = false;
        continue;
      }
      bool emptied = RemoveContents(sub);
      close(sub);
      if (!emptied || unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0) ok = false;
    } else if (unlinkat(fd, name.c_str(), 0) != 0) {
      ok = false;
    }
  }
  return ok;
}

}  // namespace

std::string ToNativePath(std::string_view gamePath) {
  std::string s(gamePath);
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// With "data/Tex/A.DDS" on disk, "Data\Tex\a.dds" finds "data" by listing, takes "Tex" as it is,
// and finds "A.DDS" by listing.
std::string ResolvePath(std::string_view gamePath) {
  std::string native = ToNativePath(gamePath);
  if (native.empty() || Exists(native)) return native;

  std::string out = native[0] == '/' ? "/" : "";
  bool missing = false;  // below a missing element nothing can match
  size_t pos = 0;
  bool first = true;
  while (pos < native.size()) {
    size_t next = native.find('/', pos);
    if (next == std::string::npos) next = native.size();
    std::string_view elem(native.data() + pos, next - pos);
    pos = next + 1;
    if (elem.empty()) continue;
    if (!first) out += '/';
    first = false;

    std::string exact = out + std::string(elem);
    if (missing || elem == "." || elem == ".." || Exists(exact)) {
      out = std::move(exact);
      continue;
    }
    // When several names differ only in case, the smallest by exact bytes wins, so the choice does
    // not vary with the order of the listing.
    std::string best;
    for (std::string& name : ReadNames(out))
      if (SameNameIgnoringCase(name, elem) && (best.empty() || name < best)) best = std::move(name);
    if (best.empty()) {
      missing = true;
      out = std::move(exact);
    } else {
      out += best;
    }
  }
  if (native.back() == '/' && out.back() != '/') out += '/';
  return out;
}

std::vector<DirEntry> ListFolder(std::string_view gamePath) { return ListFolder(gamePath, "*"); }

std::vector<DirEntry> ListFolder(std::string_view gamePath, std::string_view pattern) {
  // "*.*" means every name on Windows, including names without a dot.
  if (pattern == "*.*") pattern = "*";
  std::string folder = ResolvePath(gamePath);
  if (folder.empty()) folder = ".";
  if (folder.back() != '/') folder += '/';

  std::vector<DirEntry> entries;
  for (std::string& name : ReadNames(folder)) {
    if (!MatchPattern(pattern, name)) continue;
    std::string full = folder + name;
    struct stat st;
    // stat follows links, so a link to a folder is listed as a folder. The lstat fallback keeps
    // links with no target in the list, with size 0.
    if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) continue;
    bool isFolder = S_ISDIR(st.st_mode);
    uint64_t size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    entries.push_back({std::move(name), isFolder, size});
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return NameLess(a.name, b.name); });
  return entries;
}

bool MakeFolder(std::string_view gamePath) {
  std::string native = ResolvePath(gamePath);
  if (native.empty()) return false;
  if (mkdir(native.c_str(), 0777) == 0) return true;
  // Something that is not a folder may hold the name, so EEXIST alone is not success.
  return errno == EEXIST && IsFolder(native);
}

bool MakeFolders(std::string_view gamePath) { return MakeFoldersNative(ResolvePath(gamePath)); }

// The order matters: fsync only covers bytes the system already has, so the stream's buffer must
// be flushed first.
bool SyncFile(std::FILE* file) { return file && std::fflush(file) == 0 && fsync(fileno(file)) == 0; }

bool FileExists(std::string_view gamePath) {
  std::string native = ResolvePath(gamePath);
  struct stat st;
  return !native.empty() && stat(native.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(std::string_view gamePath) {
  std::string native = ResolvePath(gamePath);
  return !native.empty() && IsFolder(native);
}

bool DeleteFolderTree(std::string_view gamePath) {
  // Trailing slashes are dropped next, because lstat on "link/" would look at the link's target
  // and not the link.
  std::string native = ResolvePath(gamePath);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if (native.empty() || native == "/") return false;
  char real[PATH_MAX];
  // Catches other spellings of the root, such as "/..", and links that lead to it.
  if (realpath(native.c_str(), real) && std::string_view(real) == "/") return false;

  struct stat st;
  if (lstat(native.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) return unlink(native.c_str()) == 0;
  if (!S_ISDIR(st.st_mode)) return false;

  int fd = open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool emptied = RemoveContents(fd);
  close(fd);
  return emptied && rmdir(native.c_str()) == 0;
}

// A relative XDG_DATA_HOME is ignored in favour of the home folder, which comes from HOME or, when
// that is unset or empty, from the user database.
std::string UserFolder() {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    if (home && home[0]) {
      base = home;
    } else {
      passwd pw;
      passwd* found = nullptr;
      char buf[4096];
      if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir &&
          found->pw_dir[0])
        base = found->pw_dir;
    }
    if (base.empty()) return {};
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    base += "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // The suffix below begins with '/', so a base of "/" is emptied to avoid a double slash.
  if (base == "/") base.clear();
  std::string folder = base + "/Quilmere/Ormhold/";
  // A folder that cannot be made is left for the file opens to report.
  MakeFoldersNative(folder.substr(0, folder.size() - 1));
  return folder;
}

}  // namespace os
