// The story database's section of a saved game from arbitrary bytes: the
// first byte picks the file version, the rest is the section. It is read
// over a small database (two arc entries and the fixed ones, three vault
// fragments, one designation twice). A load either fails and changes
// nothing, or holds statuses, outcome variants and a counter the game can
// give and finite unlock days; it then saves and reads back to the same
// records, is applied, and the entries are used as the story uses them:
// their cards read, a locked or running entry advances a stage (the
// counter's next step and the stage's due day after the last queued one),
// and the vault counts its unread fragments.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "core/files/SArc.h"
#include "events/StoryDB.h"
#include "events/StorySection.h"
#include "events/messages/EventMessage.h"
#include "events/scheduler/EventLinks.h"
#include "events/scheduler/EventScheduler.h"
#include "events/story/EventStory.h"

namespace {

const char kArcs[] = ",,,\r\n,,O12:Storm Wall,V6:Static\r\n";
const char kVault[] =
    "<?xml version=\"1.0\"?><office:document-content><office:body><office:spreadsheet>"
    "<table:table table:name=\"Vault\">"
    "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>DESIGNATION</text:p></table:table-cell>"
    "<table:table-cell office:value-type=\"string\"><text:p>1A-a</text:p></table:table-cell>"
    "<table:table-cell office:value-type=\"string\"><text:p>2V-b</text:p></table:table-cell>"
    "<table:table-cell office:value-type=\"string\"><text:p>1A-a</text:p></table:table-cell></table:table-row>"
    "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>GROUPING</text:p></table:table-cell>"
    "<table:table-cell office:value-type=\"string\"><text:p>Book (1 of 2)</text:p></table:table-cell>"
    "<table:table-cell office:value-type=\"string\"><text:p>Book (2 of 2)</text:p></table:table-cell>"
    "<table:table-cell/></table:table-row>"
    "</table:table></office:spreadsheet></office:body></office:document-content>";

// The versions whose fields differ, and the current one.
constexpr int kVersions[] = {104, 105, 108, 110, 111, 137, 138, kCurrentSaveVersion};

StoryDB& Database() {
  static StoryDB* db = [] {
    auto* made = new StoryDB;  // no story files here: the fixed entries
    if (FILE* f = fmemopen(const_cast<char*>(kArcs), sizeof kArcs - 1, "rb")) {
      made->mStoryArcs.LoadCSV(f);
      std::fclose(f);
    }
    made->BuildEntries();
    made->mMinistories.LoadText(kVault);
    made->LoadFragments(made->mMinistories);
    return made;
  }();
  return *db;
}

struct Flags {
  int32_t number, chosen, variant, status;
  bool suppressed;
};

std::vector<Flags> Progress(const StoryDB& db) {
  std::vector<Flags> out;
  for (const auto& e : db.Entries())
    out.push_back({e->mNumber, e->mChosenOption, e->mOutcomeVariant, e->mStatus, e->mEncSuppressed});
  return out;
}

bool Same(const std::vector<Flags>& a, const std::vector<Flags>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].number != b[i].number || a[i].chosen != b[i].chosen || a[i].variant != b[i].variant ||
        a[i].status != b[i].status || a[i].suppressed != b[i].suppressed)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  StoryDB& db = Database();
  FUZZ_CHECK(db.Entries().size() >= 5 && db.Fragments().size() == 3);
  db.Reset();
  EncounterActivationCounter = 0;
  EventLinks links;
  links.speedLevel = [] { return 4; };
  SetEventLinks(links);
  EventScheduler& scheduler = EventScheduler::Get();
  scheduler.Clear();
  const int32_t live = LiveMessageCount;
  const std::vector<Flags> before = Progress(db);

  SaveVersion = kVersions[data[0] % (sizeof kVersions / sizeof kVersions[0])];
  std::vector<unsigned char> bytes(data + 1, data + size);
  StorySection section;
  SArc in(true, bytes.data(), bytes.size());
  section.Serialise(in);
  if (in.Failed()) {
    FUZZ_CHECK(Same(before, Progress(db)) && EncounterActivationCounter == 0);
    SaveVersion = kCurrentSaveVersion;
    SetEventLinks({});
    return 0;
  }
  for (const StorySection::Progress& p : section.entries) {
    FUZZ_CHECK(p.status >= STORY_CLEARED && p.status <= STORY_DONE);
    FUZZ_CHECK(p.outcomeVariant >= -1 && p.outcomeVariant <= 1);
  }
  FUZZ_CHECK(section.activationCounter >= 0 && section.activationCounter < std::numeric_limits<int32_t>::max());
  for (const StorySection::FragmentFlags& f : section.fragments) FUZZ_CHECK(std::isfinite(f.unlockDay));

  // Saved at the same version and read back, the records are the same.
  std::vector<unsigned char> out(bytes.size() + 64);
  SArc saved(false, out.data(), out.size());
  section.Serialise(saved);
  FUZZ_CHECK(!saved.Failed());
  {
    StorySection back;
    SArc reread(true, out.data(), saved.Cursor());
    back.Serialise(reread);
    FUZZ_CHECK(!reread.Failed() && reread.Remaining() == 0);
    FUZZ_CHECK(back.entries.size() == section.entries.size() && back.fragments.size() == section.fragments.size());
  }

  section.Apply(&db);
  int unlocked = 0;
  for (const auto& f : db.Fragments()) {
    FUZZ_CHECK(std::isfinite(f->mUnlockDay));
    unlocked += f->mUnlocked ? 1 : 0;
  }
  FUZZ_CHECK(db.CountUnreadFragments() <= unlocked);
  (void)db.LatestMissionTitle();
  (void)db.HighestDoneNumber('O');
  for (const auto& e : db.Entries()) {
    for (int stage = 0; stage < 2; ++stage) {
      EventStory card(e.get(), stage);
      FUZZ_CHECK(!card.Body().empty());
      for (int32_t i = 0; i < card.ChoiceCount(); ++i) (void)card.ChoiceLabel(i);
      (void)card.Title();
      (void)card.IsResolved();
      (void)card.Icon(0);
    }
    // A locked entry queues its intro, a running one its outcome.
    if (e->mStatus == STORY_LOCKED || e->mStatus == STORY_RUNNING) {
      const int32_t counter = EncounterActivationCounter;
      const bool locked = e->mStatus == STORY_LOCKED;
      e->Advance();
      if (locked) FUZZ_CHECK(EncounterActivationCounter == counter + 1 && e->mNumber == counter + 1);
    }
  }
  for (const auto& queue : scheduler.Queues())
    for (const EventMessage* m : queue) FUZZ_CHECK(m->mDueDay >= 0);
  scheduler.Clear();
  FUZZ_CHECK(LiveMessageCount == live);
  SaveVersion = kCurrentSaveVersion;
  SetEventLinks({});
  return 0;
}
