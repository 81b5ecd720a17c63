// The tutorial's text files and its saved record from arbitrary bytes: the
// bytes as a task script, walked for a few frames and its progress saved and
// read back; as splash cards, each card's text checked; and as a saved
// record, read in the script's shape and applied.

#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "core/files/SArc.h"
#include "cutscenes/TutorialFacts.h"
#include "cutscenes/TutorialSequence.h"
#include "cutscenes/TutorialSplash.h"
#include "cutscenes/TutorialState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (Tutorial::Facts().Init(), true);
  (void)registered;
  const std::string text(reinterpret_cast<const char*>(data), size);

  auto sequence = TutorialSequence::FromText(text.c_str());
  FUZZ_CHECK(sequence->NodeCount() >= 1);
  for (int frame = 0; frame < 3; ++frame) {
    sequence->Update();
    FUZZ_CHECK(sequence->Current() != nullptr);
  }
  const auto [done, total] = sequence->CountTasks();
  FUZZ_CHECK(done >= 0 && done <= total && total < sequence->NodeCount());
  TutorialState saved;
  saved.pageSeen.assign(29, 0);
  saved.triggerSeen.assign(20, 0);
  sequence->Capture(saved);
  std::vector<uint8_t> bytes(64 + 4 * static_cast<size_t>(sequence->NodeCount()) + 4096);
  SArc out(false, bytes.data(), bytes.size());
  saved.Serialise(out, &sequence->Shape());
  FUZZ_CHECK(!out.Failed());
  TutorialState loaded;
  SArc in(true, bytes.data(), out.Cursor());
  loaded.Serialise(in, &sequence->Shape());
  FUZZ_CHECK(!in.Failed() && in.Cursor() == out.Cursor() && loaded.latches == saved.latches);
  sequence->Apply(loaded);

  for (const TutorialSplash& card : ParseSplashes(text.c_str())) {
    FUZZ_CHECK(card.title.find('\n') == std::string::npos);
    FUZZ_CHECK(card.icon >= -1 && card.icon < 1024);
  }

  // The same bytes as a saved record, over the script's shape.
  std::vector<uint8_t> record(data, data + size);
  SArc hostile(true, record.data(), record.size());
  TutorialState state;
  state.Serialise(hostile, &sequence->Shape());
  if (!hostile.Failed()) {
    FUZZ_CHECK(state.pageSeen.size() <= static_cast<size_t>(kMaxTutorialFlags));
    if (state.progressKept) FUZZ_CHECK(state.latches.size() == 3 * static_cast<size_t>(sequence->NodeCount()));
    sequence->Apply(state);
  }
  return 0;
}
