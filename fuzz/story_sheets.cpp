// The story database built from arbitrary sheets: the input is the StoryArcs
// CSV, a zero byte, the EncTree CSV, a zero byte and a story-text document.
// Every entry keeps its fields within what the sheets hold, links and
// requirements point at entries of the database, and the order is by ESeq.

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "events/StoryDB.h"
#include "FuzzCheck.h"

namespace {

void LoadCsv(Sheet& sheet, std::string_view text) {
  if (text.empty()) return;
  if (FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "rb")) {
    sheet.LoadCSV(f);
    std::fclose(f);
  }
}

bool Holds(const StoryDB& db, const StoryEntry* entry) {
  for (const auto& e : db.Entries())
    if (e.get() == entry) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t first = input.find('\0');
  const size_t second = first == std::string_view::npos ? first : input.find('\0', first + 1);
  StoryDB db;  // no story files here: the three fixed entries
  LoadCsv(db.mStoryArcs, input.substr(0, first));
  if (first != std::string_view::npos) LoadCsv(db.mEncTree, input.substr(first + 1, second - first - 1));
  if (second != std::string_view::npos) db.mStoryText.LoadText(input.substr(second + 1));
  db.BuildEntries();

  FUZZ_CHECK(db.Entries().size() >= 3);
  FUZZ_CHECK(db.Entries().size() <= 3 + size_t(db.mStoryArcs.ColumnCount()) * 5);
  // Sorted by sequence; a sheet may give any number, below -1 too.
  int32_t lastSeq = std::numeric_limits<int32_t>::min();
  for (const auto& e : db.Entries()) {
    FUZZ_CHECK(e->mESeq >= lastSeq);
    lastSeq = e->mESeq;
    FUZZ_CHECK(e->mName.size() <= 11);
    // The fixed entries' arc texts are their own words, not the input's.
    FUZZ_CHECK(e->mArcColumn < 0 || e->mArcText.size() <= size);
    FUZZ_CHECK(e->mTravel.size() <= size && e->mIntroA.size() <= size && e->mReminder.empty());
    FUZZ_CHECK(!e->mLinked || Holds(db, e->mLinked));
    FUZZ_CHECK(!e->mRequired || Holds(db, e->mRequired));
    FUZZ_CHECK(e->mQueueEncs.size() <= kMaxQueuedEncs);
    FUZZ_CHECK(db.FindEntry(e->mName) != nullptr);
    (void)e->ChartColour();
    (void)e->ChartText();
  }
  (void)db.LatestMissionTitle();
  return 0;
}
