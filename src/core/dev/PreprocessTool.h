#pragma once
// The body of a build-time generator: regenerates the output of a
// preprocessor, making its folder first. The output is rewritten only when
// its text changes; otherwise it is only touched, so the build sees it as up
// to date. Returns the tool's exit code.

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/dev/Preprocess.h"

inline int RunGenerator(Preprocess& generator, const char* tool) {
  if (!generator.Generate()) {
    std::fprintf(stderr, "%s: cannot read %s\n", tool, generator.InputPath());
    return 1;
  }
  std::error_code ec;
  const std::filesystem::path out(generator.OutputPath());
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
  if (!generator.Regenerate()) {
    if (!std::filesystem::exists(out, ec)) {
      std::fprintf(stderr, "%s: cannot write %s\n", tool, generator.OutputPath());
      return 1;
    }
    std::filesystem::last_write_time(out, std::filesystem::file_time_type::clock::now(), ec);
  }
  return 0;
}
