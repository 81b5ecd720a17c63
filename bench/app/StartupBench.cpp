// The whole game process from its start to the running game, headless and on
// the offscreen OpenGL driver, each against a run of the same program that
// stops once loading state 1 (the data, the graphics core and the textures)
// is done, and against one that stops after its first frame (the process,
// the window and device, the packages opened, before any loading state).
// A run of a set number of frames skips the logo and title waits, so the
// running game begins in frame 6. Most of the loading happens in state 1, so
// "running_vs_first_frame" is the ratio that shows the loading's cost.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/BenchSupport.h"

extern char** environ;

namespace {

// Seconds the program took, or a negative value when it failed.
double RunGame(bool headless, int frames) {
  std::vector<std::string> args = {ORMHOLD_GAME, "--frames", std::to_string(frames)};
  if (headless) args.push_back("--headless");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("SDL_VIDEODRIVER=offscreen");
  env.emplace_back("LIBGL_ALWAYS_SOFTWARE=1");
  env.emplace_back("ALSOFT_DRIVERS=null");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, ORMHOLD_GAME, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

constexpr int kRunningFrames = 7;  // the first running frame is frame 6
constexpr int kLoadingFrames = 2;  // loading state 1 runs in frame 2
constexpr int kFirstFrame = 1;     // no loading state has run

void StartupToRunning(benchmark::State& state, bool headless) {
  if (chdir(ORMHOLD_RUN_DIR) != 0) {
    state.SkipWithError("no run folder");
    return;
  }
  double running = 0, loading = 0, first = 0;
  int64_t n = 0;
  for (auto _ : state) {
    // Alternate which side runs first.
    const bool runningFirst = n % 2 == 0;
    const double a = RunGame(headless, runningFirst ? kRunningFrames : kLoadingFrames);
    const double b = RunGame(headless, runningFirst ? kLoadingFrames : kRunningFrames);
    const double c = RunGame(headless, kFirstFrame);
    if (a < 0 || b < 0 || c < 0) {
      state.SkipWithError("the game failed");
      return;
    }
    running += runningFirst ? a : b;
    loading += runningFirst ? b : a;
    first += c;
    ++n;
  }
  state.counters["running_ms"] = running / double(n) * 1000.0;
  state.counters["state1_ms"] = loading / double(n) * 1000.0;
  state.counters["first_frame_ms"] = first / double(n) * 1000.0;
  state.counters["running_vs_state1"] = loading > 0 ? running / loading : 0;
  state.counters["running_vs_first_frame"] = first > 0 ? running / first : 0;
}

void BM_StartupHeadless(benchmark::State& state) { StartupToRunning(state, true); }
void BM_StartupOffscreen(benchmark::State& state) { StartupToRunning(state, false); }

BENCHMARK(BM_StartupHeadless)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_StartupOffscreen)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
