/*
 * Checks that the argument is a web address or an existing path, then hands it to xdg-open as a
 * single argument. Started process ids are kept in a shared list, which each later accepted call
 * clears of finished ones before it starts another.
 */
#include "platform/os/Shell.h"

#include "platform/os/OsPath.h"

#include <algorithm>
#include <csignal>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace os {

namespace {

// Openers that have finished are reaped on the next call, so none lingers
// as a zombie for long and the game never waits for one.
std::vector<pid_t>& Openers() {
  static std::vector<pid_t> pids;
  return pids;
}

void ReapFinished() {
  auto& pids = Openers();
  pids.erase(std::remove_if(pids.begin(), pids.end(),
                            [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; }),
             pids.end());
}

bool IsWebAddress(const std::string& s) {
  size_t prefix = 0;
  if (strncasecmp(s.c_str(), "http://", 7) == 0) prefix = 7;
  else if (strncasecmp(s.c_str(), "https://", 8) == 0) prefix = 8;
  if (prefix == 0 || s.size() == prefix) return false;
  // Refuses spaces and control characters; bytes from 0x80 up pass.
  return std::none_of(s.begin(), s.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
}

}  // namespace

bool OpenInDesktop(const std::string& pathOrUrl) {
  // The opener would read a leading '-' as an option, and an embedded zero byte would cut the
  // argument short.
  if (pathOrUrl.empty() || pathOrUrl[0] == '-' ||
      pathOrUrl.find('\0') != std::string::npos)
    return false;
  std::string arg;
  if (IsWebAddress(pathOrUrl)) {
    arg = pathOrUrl;
  } else {
    arg = ResolvePath(pathOrUrl);
    struct stat st;
    if (arg.empty() || arg[0] == '-' || stat(arg.c_str(), &st) != 0) return false;
  }

  ReapFinished();
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return false;
  // A child inherits the caller's signal mask, so it is given an empty one; otherwise signals
  // blocked here would stay blocked in the opener.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);

  char opener[] = "xdg-open";
  char* argv[] = {opener, arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, opener, nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return false;
  Openers().push_back(pid);
  return true;
}

}  // namespace os
