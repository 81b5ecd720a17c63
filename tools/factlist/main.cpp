// Generates the tutorial fact table's registration list for the build:
//   factlist-gen SOURCE OUTPUT

#include <cstdio>

#include "core/dev/PreprocessTool.h"
#include "cutscenes/TutorialFacts.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: factlist-gen SOURCE OUTPUT\n");
    return 2;
  }
  Tutorial::FunctionTable table(argv[1], argv[2]);
  return RunGenerator(table, "factlist-gen");
}
