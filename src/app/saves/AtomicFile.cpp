/*
 * Both ways of replacing a file end in the same rename. A caller either hands over the whole
 * contents at once, or writes and closes the temporary file itself and then commits it, which
 * reopens that file by name to sync it.
 */
#include "app/saves/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool SyncPath(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  // close comes first in the test, so the descriptor is released even when fsync failed.
  return close(fd) == 0 && synced;
}

// "/a.sav" gives "/" and "a.sav" gives ".", so the result can be opened as a folder in both cases.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename, then the folder that records it; a folder that cannot be synced
// still holds the complete new file.
bool Replace(const std::string& temporary, const std::string& path) {
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  SyncPath(FolderOf(path), O_RDONLY | O_DIRECTORY);
  return true;
}

}  // namespace

std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

bool CommitTemporaryFile(const std::string& temporary, const std::string& path) {
  if (!SyncPath(temporary, O_RDONLY)) {
    std::remove(temporary.c_str());
    return false;
  }
  return Replace(temporary, path);
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
  const std::string temporary = TemporaryPathFor(path);
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return false;
  bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  // Each call stands before the old result, so the stream is closed even after a failed write.
  // fflush must precede fsync, which sees only what has left the stdio buffer.
  written = std::fflush(f) == 0 && written;
  written = fsync(fileno(f)) == 0 && written;
  written = std::fclose(f) == 0 && written;
  if (!written) {
    std::remove(temporary.c_str());
    return false;
  }
  return Replace(temporary, path);
}
