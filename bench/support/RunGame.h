#pragma once
// Runs the built game program once in the build's run folder with the given
// options, its output dropped, and waits for it: what the benchmarks of the
// program's own command-line runs (trials, auto-play) share.

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace benchsupport {

// True when the program ended with exit code 0. With oneCore the program
// runs on the first processor alone.
inline bool RunGame(const char* game, const char* runFolder, const std::vector<std::string>& options,
                    bool oneCore = false) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(game));
  for (const std::string& option : options) argv.push_back(const_cast<char*>(option.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (chdir(runFolder) != 0) _exit(127);
    if (oneCore) {
      cpu_set_t cpus;
      CPU_ZERO(&cpus);
      CPU_SET(0, &cpus);
      if (sched_setaffinity(0, sizeof cpus, &cpus) != 0) _exit(127);
    }
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    execv(game, argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace benchsupport
