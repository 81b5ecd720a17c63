/*
 * Appends formatted text to files, reads files whole and deletes folders. Reading and appending go
 * through the package file functions, whereas deletion works on native paths with system calls.
 * DeleteFolderTree resolves and screens the path before the recursive DeleteTree touches anything.
 */
#include "render/engine/CoreUtil.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/files/PakFile.h"
#include "platform/os/OsPath.h"

void StrFormat(const std::string& path, const char* format, ...) {
  if (path.empty()) return;
  FILE* f = PakFOpen(path.c_str(), "a");
  if (!f) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
  PakFClose(f);
}

size_t ReadWholeFile(const char* fileName, char*& out, size_t& length) {
  out = nullptr;
  FILE* f = PakFOpen(fileName, "rb");
  if (!f) return 0;
  PakFSeek(f, 0, SEEK_END);
  long size = PakFTell(f);
  PakFSeek(f, 0, SEEK_SET);
  if (size < 0) size = 0;
  char* buffer = new char[size_t(size) + 1];
  size_t got = PakFRead(buffer, 1, size_t(size), f);
  // Placed after the bytes actually read, so a short read still ends in a NUL; the extra byte
  // allocated above leaves room for it.
  buffer[got] = '\0';
  PakFClose(f);
  out = buffer;
  // A 10-byte file with a NUL at index 4 reports 4, though the buffer holds all 10 bytes.
  length = std::strlen(buffer);
  return length;
}

namespace {

// lstat, so a link to a folder counts as a file and is unlinked, never entered.
int DeleteTree(const std::string& native, bool recurse) {
  struct stat st;
  if (lstat(native.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return EINVAL;
  bool keptFolder = false;
  for (const os::DirEntry& e : os::ListFolder(native)) {
    std::string child = native + "/" + e.name;
    struct stat cs;
    if (lstat(child.c_str(), &cs) != 0) return errno;
    if (S_ISDIR(cs.st_mode)) {
      if (!recurse) {
        keptFolder = true;
        continue;
      }
      if (e.name[0] == '.') continue;  // left in place: the removal below then fails
      // The first error travels up through every level; whatever was deleted before it stays
      // deleted.
      if (int rc = DeleteTree(child, true)) return rc;
    } else if (unlink(child.c_str()) != 0) {
      return errno;
    }
  }
  if (keptFolder) return 0;
  return rmdir(native.c_str()) == 0 ? 0 : errno;
}

}  // namespace

int DeleteFolderTree(const std::string& folder, bool recurse) {
  if (folder.empty()) return EINVAL;
  // Trailing slashes go before the test below, so "//" shrinks to "/" and is refused. They would
  // also make lstat follow a link to a folder.
  std::string native = os::ResolvePath(folder);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if (native == "/" || native == "." || native == "..") return EINVAL;
  return DeleteTree(native, recurse);
}
