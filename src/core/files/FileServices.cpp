#include "core/files/FileServices.h"

#include <vector>

#include "core/files/PakFile.h"
#include "platform/os/OsPath.h"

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

}  // namespace

void CreatePathFolders(const std::string& path) {
  const std::vector<std::string> elements = SplitPath(path);
  // Drive letters have no meaning here; an absolute path starts at the root.
  std::string prefix = !path.empty() && (path[0] == '/' || path[0] == '\\') ? "/" : "";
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

FILE* UserFileOpen(const std::string& relativeName, const char* mode) {
  if (FILE* f = fopen(UserDataPath(relativeName).c_str(), mode)) return f;
  return fopen(os::ResolvePath(relativeName).c_str(), mode);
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

bool GetFileWriteTime(const std::string& name, FileTime& out) { return os::GetFileLocalTime(name, out); }

std::string FileTimeToText(const FileTime& time) {
  char text[64];
  snprintf(text, sizeof text, "%02d/%02d/%d  %02d:%02d", time.day, time.month, time.year, time.hour,
           time.minute);
  return text;
}
