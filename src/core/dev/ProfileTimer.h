#pragma once
// A named scope timer on the high-resolution counter, for the loading stages,
// the model readers and the balance trials.

#include <cstdint>

// Queries the counter frequency once; the renderer core calls it when it is
// created. A timer read before that queries it itself.
void QueryProfileFrequency();

struct ProfileTimer {
  const char* mName = nullptr;  // not owned
  int64_t mStart = 0;

  ProfileTimer() = default;
  ProfileTimer(const ProfileTimer&) = default;
  ProfileTimer& operator=(const ProfileTimer&) = default;
  ~ProfileTimer() { Report(); }

  ProfileTimer& Start(const char* name);
  // Milliseconds since Start; does not restart the timer.
  float ElapsedMs() const;
  // Formats the elapsed time with the name for a diagnostic line that goes
  // nowhere: timers stay in the loading code at no visible cost.
  void Report() const;
};
