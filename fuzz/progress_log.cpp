// The progress log of a saved game's player section from arbitrary bytes: a
// load either fails and leaves the log as it was, or gives turns that save
// back to the same bytes, take counts into the last turn, start the next
// turns up to a finished count and write both reports.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzTempFile.h"
#include "core/files/SArc.h"
#include "devtools/progress/ProgressLog.h"
#include "strategy/links/CampaignLinks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ProgressLog log;
  log.Count(PROGRESS_BUILD, 2, 3, -1);
  const std::vector<ProgressTurn> before = log.Turns();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  SArc in(true, bytes.data(), bytes.size());
  log.Serialise(in);
  if (in.Failed()) {
    FUZZ_CHECK(log.Turns() == before);
    return 0;
  }
  FUZZ_CHECK(log.TurnCount() <= kMaxProgressTurns);
  const size_t read = in.Cursor();
  std::string out(read, '\0');
  SArc saved(false, out.data(), out.size());
  log.Serialise(saved);
  FUZZ_CHECK(!saved.Failed() && saved.Cursor() == read && std::memcmp(out.data(), bytes.data(), read) == 0);

  log.Count(PROGRESS_RES, 1, 0, -1);
  FUZZ_CHECK(log.TurnCount() >= 1 && !log.Turns().back().mCounters.empty());
  const int32_t finished = gEncountersFinished;
  gEncountersFinished = log.TurnCount() + 2;
  log.StartTurn();
  FUZZ_CHECK(log.TurnCount() == std::min(gEncountersFinished + 1, kMaxProgressTurns));
  gEncountersFinished = finished;

  // The reports go to a working folder of this run's own.
  static const std::filesystem::path folder = [] {
    const std::filesystem::path path = FuzzTempPath("-progress");
    std::filesystem::create_directories(path);
    atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(FuzzTempPath("-progress"), ec);
    });
    return path;
  }();
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  log.Dump();
  std::filesystem::current_path(started);
  return 0;
}
