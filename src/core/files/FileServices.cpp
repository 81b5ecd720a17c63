#include "core/files/FileServices.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "core/files/DiskPath.h"
#include "core/files/PakFile.h"

namespace {

// Runs of separators count as one; empty elements are dropped.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> out;
  std::string element;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!element.empty()) out.push_back(std::move(element));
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

std::string UserFolderPath() {
  const char* xdg = getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') return {};
    base = AppendPath(home, ".local/share");
  }
  return AppendPath(base, "Quilmere/Ormhold/");
}

}  // namespace

void CreatePathFolders(const std::string& path) {
  const std::vector<std::string> elements = SplitPath(path);
  std::string prefix;
  size_t first = 0;
  if (path.find(':') != std::string::npos && !elements.empty()) {
    prefix = elements[0] + "/";  // a drive
    first = 1;
  } else if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
    prefix = "/";
  }
  for (size_t i = first; i + 1 < elements.size(); ++i) {
    prefix += elements[i];
    struct stat st;
    if (stat(prefix.c_str(), &st) != 0) mkdir(prefix.c_str(), 0755);
    prefix += '/';
  }
}

std::string UserDataPath(const std::string& relativeName) {
  const std::string folder = UserFolderPath();
  if (folder.empty()) return relativeName;
  const std::string full = DiskPath(AppendPath(folder, relativeName));
  CreatePathFolders(full);
  return full;
}

FILE* UserFileOpen(const std::string& relativeName, const char* mode) {
  if (FILE* f = fopen(UserDataPath(relativeName).c_str(), mode)) return f;
  return fopen(DiskPath(relativeName).c_str(), mode);
}

std::unique_ptr<char[]> ReadOpenFileWhole(FILE* file, size_t* size) {
  if (size) *size = 0;
  if (!file || PakFSeek(file, 0, SEEK_END) != 0) return nullptr;
  const long total = PakFTell(file);
  if (total < 0 || PakFSeek(file, 0, SEEK_SET) != 0) return nullptr;
  std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(total) + 1]);
  const size_t got = PakFRead(buffer.get(), 1, static_cast<size_t>(total), file);
  buffer[got] = 0;
  if (size) *size = got;
  return buffer;
}

std::unique_ptr<char[]> ReadFileWhole(const char* name, size_t* size) {
  if (size) *size = 0;
  FILE* f = PakFOpen(name, "rb");
  if (!f) return nullptr;
  auto buffer = ReadOpenFileWhole(f, size);
  PakFClose(f);
  return buffer;
}

bool GetFileWriteTime(const std::string& name, FileTime& out) {
  struct stat st;
  if (stat(DiskPath(name).c_str(), &st) != 0) return false;
  out.mSeconds = static_cast<int64_t>(st.st_mtime);
  return true;
}

std::string FileTimeToText(const FileTime& time) {
  const time_t t = static_cast<time_t>(time.mSeconds);
  struct tm local {};
  if (!localtime_r(&t, &local)) return {};
  char text[64];
  snprintf(text, sizeof text, "%02d/%02d/%d  %02d:%02d", local.tm_mday, local.tm_mon + 1,
           local.tm_year + 1900, local.tm_hour, local.tm_min);
  return text;
}
