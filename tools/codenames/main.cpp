// Generates the quoted name list of an enum header for the build:
//   codenames-gen HEADER OUTPUT [START_MARKER]

#include <cstdio>

#include "core/dev/CodeNames.h"
#include "core/dev/PreprocessTool.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: codenames-gen HEADER OUTPUT [START_MARKER]\n");
    return 2;
  }
  CodeNames names(argv[1], argv[2], nullptr, 0, argc == 4 ? argv[3] : nullptr);
  return RunGenerator(names, "codenames-gen");
}
