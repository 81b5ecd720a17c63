// The main of the benchmarks that run the whole game's code (a campaign
// through the program's Main): the packed data lies in the build's run
// folder, sound goes to the null device, and the layer links are installed
// as the program installs them at start-up.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/shell/LayerLinks.h"

int main(int argc, char** argv) {
  setenv("ORMHOLD_RUN_DIR", ORMHOLD_RUN_DIR, 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  InstallLayerLinks();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
