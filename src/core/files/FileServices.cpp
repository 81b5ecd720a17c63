/*
 * Opens and reads whole files for its callers and prepares the per-user folder. A per-user name is
 * joined to that folder, resolved and given its missing folders before the open; the name as given
 * is the second choice. Whole-file reads go through the PakF functions, so one routine serves
 * package entries and plain disk streams alike.
 */
#include "core/files/FileServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <vector>

#include "core/files/PakFile.h"
#include "core/files/UnreadableFiles.h"
#include "platform/os/OsPath.h"

namespace {

// Runs of separators count as one; empty elements are dropped.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> out;
  std::string element;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!element.empty()) out.push_back(std::move(element));
      // A moved-from string has no promised content, so the clear is what makes it empty.
      element.clear();
    } else {
      element += c;
    }
  }
  if (!element.empty()) out.push_back(std::move(element));
  return out;
}

// Appends with one separator between, as the path-append operation does.
std::string AppendPath(std::string base, const std::string& name) {
  if (!base.empty() && base.back() != '/' && base.back() != '\\' && !name.empty() && name[0] != '/' &&
      name[0] != '\\')
    base += '/';
  return base + name;
}

}  // namespace

void CreatePathFolders(const std::string& path) {
  const std::vector<std::string> elements = SplitPath(path);
  // Drive letters have no meaning here; an absolute path starts at the root.
  std::string prefix = !path.empty() && (path[0] == '/' || path[0] == '\\') ? "/" : "";
  // The last element is left out: "a/b/c.txt" makes "a", then "a/b".
  for (size_t i = 0; i + 1 < elements.size(); ++i) {
    prefix += elements[i];
    if (!os::FolderExists(prefix) && !os::FileExists(prefix)) os::MakeFolder(prefix);
    prefix += '/';
  }
}

std::string UserDataPath(const std::string& relativeName) {
  const std::string folder = os::UserFolder();
  if (folder.empty()) return relativeName;
  const std::string full = os::ResolvePath(AppendPath(folder, relativeName));
  CreatePathFolders(full);
  return full;
}

FILE* OpenRegularFile(const std::string& path, const char* mode) {
  // "r+" also writes, so it takes the plain fopen path below.
  const bool reading = mode[0] == 'r' && !std::strchr(mode, '+');
  FILE* f = nullptr;
  if (reading) {
    // Opened without blocking and checked before any read; then blocking
    // again, as a stream of a regular file expects.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    const int flags = fcntl(fd, F_GETFL);
    // fdopen comes last because the stream owns the descriptor once it succeeds; after any failure
    // in this chain the descriptor still has to be closed here.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !(f = fdopen(fd, mode))) {
      close(fd);
      return nullptr;
    }
    return f;
  }
  if (!(f = fopen(path.c_str(), mode))) return nullptr;
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    fclose(f);
    return nullptr;
  }
  return f;
}

FILE* OpenRegularFileOrSay(const std::string& path, const char* mode) {
  if (FILE* f = OpenRegularFile(path, mode)) return f;
  struct stat st;
  // A missing name fails the stat and stays silent, as does a regular file that would not open.
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    ReportUnreadableFile(path, "it is no regular file (a folder, a FIFO or a device); the defaults are used");
  return nullptr;
}

FILE* UserFileOpen(const std::string& relativeName, const char* mode) {
  // Here "r+" counts as reading, so it too gets the regular-file check; "w" and "a" go to plain
  // fopen.
  const bool reading = mode[0] == 'r';
  const auto openOne = [&](const std::string& path) {
    return reading ? OpenRegularFile(path, mode) : fopen(path.c_str(), mode);
  };
  if (FILE* f = openOne(UserDataPath(relativeName))) return f;
  return openOne(os::ResolvePath(relativeName));
}

std::unique_ptr<char[]> ReadOpenFileWhole(FILE* file, size_t* size) {
  if (size) *size = 0;
  // Seek and tell count within the entry when the stream is a package's, so total is the entry's
  // length.
  if (!file || PakFSeek(file, 0, SEEK_END) != 0) return nullptr;
  const long total = PakFTell(file);
  if (total < 0 || PakFSeek(file, 0, SEEK_SET) != 0) return nullptr;
  std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(total) + 1]);
  const size_t got = PakFRead(buffer.get(), 1, static_cast<size_t>(total), file);
  // The zero follows the bytes actually read, even after a short read. An empty file gives a
  // buffer holding just the zero, not null.
  buffer[got] = 0;
  if (size) *size = got;
  return buffer;
}

std::unique_ptr<char[]> ReadFileWhole(const char* name, size_t* size) {
  if (size) *size = 0;
  FILE* f = PakFOpen(name, "rb");
  if (!f) return nullptr;
  auto buffer = ReadOpenFileWhole(f, size);
  // A plain fclose would close the stream that a package keeps for its next entry.
  PakFClose(f);
  return buffer;
}

bool GetFileWriteTime(const std::string& name, FileTime& out) { return os::GetFileLocalTime(name, out); }

std::string FileTimeToText(const FileTime& time) {
  char text[64];
  // 5 March 2024 at 9:07 gives "05/03/2024  09:07".
  snprintf(text, sizeof text, "%02d/%02d/%d  %02d:%02d", time.day, time.month, time.year, time.hour,
           time.minute);
  return text;
}
