// Generates the quoted name list of an enum header for the build:
//   codenames-gen HEADER OUTPUT [START_MARKER]
// The output is rewritten only when its text changes; otherwise it is only
// touched, so the build sees it as up to date.

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/dev/CodeNames.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: codenames-gen HEADER OUTPUT [START_MARKER]\n");
    return 2;
  }
  CodeNames names(argv[1], argv[2], nullptr, 0, argc == 4 ? argv[3] : nullptr);
  if (!names.Generate()) {
    std::fprintf(stderr, "codenames-gen: cannot read %s\n", argv[1]);
    return 1;
  }
  std::error_code ec;
  const std::filesystem::path out(argv[2]);
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
  if (!names.Regenerate()) {
    if (!std::filesystem::exists(out, ec)) {
      std::fprintf(stderr, "codenames-gen: cannot write %s\n", argv[2]);
      return 1;
    }
    std::filesystem::last_write_time(out, std::filesystem::file_time_type::clock::now(), ec);
  }
  return 0;
}
