#include "platform/os/OsFileTime.h"

#include "platform/os/OsPath.h"

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

bool GetFileLocalTime(std::string_view gamePath, LocalTime& out) {
  // Opened for reading, as the game expects: a file it cannot read, or a
  // folder, has no time to show.
  std::string native = ResolvePath(gamePath);
  int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  close(fd);
  if (!ok) return false;

  time_t t = st.st_mtim.tv_sec;
  std::tm tm;
  if (!localtime_r(&t, &tm)) return false;
  out = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
         static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
  return true;
}

}  // namespace os
