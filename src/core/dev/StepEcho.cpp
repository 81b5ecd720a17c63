/*
 * Prints diagnostic lines, each flushed at once, while one flag, off at start, is set.
 */
#include "core/dev/StepEcho.h"

#include <cstdio>

#include "core/dev/GameCodeNames.h"

namespace {

bool gEcho = false;

}  // namespace

void SetStepEcho(bool on) { gEcho = on; }

bool StepEchoOn() { return gEcho; }

void EchoStep(const std::string& line) {
  if (!gEcho) return;
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void EchoEvent(int code, int parameter) {
  if (!gEcho) return;
  const char* name = EventCodeNames().Name(code);
  // A null or empty name, or the end marker, gives the number instead, as in "Event 7 0".
  const std::string label = name && *name && std::string(name) != "__END__" ? name : std::to_string(code);
  EchoStep("Event " + label + " " + std::to_string(parameter));
}
