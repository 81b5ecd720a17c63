// The story database's section of a saved game: a round trip by name, the
// version gates, and hostile sections refused.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "StoryFixture.h"
#include "core/files/SArc.h"
#include "events/StoryDB.h"
#include "events/StorySection.h"

namespace {

// Starts each test from a database whose arcs sheet holds O12 and V6. SaveVersion and
// EncounterActivationCounter are globals that tests here change, so TearDown puts them back for
// whatever runs next in the same process.
class StorySectionTest : public storytest::StoryFiles {
 protected:
  void SetUp() override {
    StoryFiles::SetUp();
    Write("StoryArcs.csv", storytest::ArcsCsv({{2, 1, "O12:Storm Wall"}, {3, 1, "V6:Static"}}));
    Load();
  }
  void TearDown() override {
    SaveVersion = kCurrentSaveVersion;
    EncounterActivationCounter = 0;
    StoryFiles::TearDown();
  }
  // Writes the section in the layout SaveVersion asks for, then cuts the buffer to what the
  // archive wrote. A section has to fit the 4096 bytes.
  std::vector<unsigned char> Save(StorySection section) {
    std::vector<unsigned char> bytes(4096);
    SArc arc(false, bytes.data(), bytes.size());
    section.Serialise(arc);
    EXPECT_FALSE(arc.Failed());
    bytes.resize(arc.Cursor());
    return bytes;
  }
  // Loads the bytes; false when the archive failed or bytes were left.
  bool LoadSection(std::vector<unsigned char> bytes, StorySection& section) {
    SArc arc(true, bytes.data(), bytes.size());
    section.Serialise(arc);
    // Bytes left over count as failure too, or a reader that skipped a trailing field would pass
    // unnoticed.
    return !arc.Failed() && arc.Remaining() == 0;
  }
};

TEST_F(StorySectionTest, ProgressRoundTripsByName) {
  // Both references are used again after Reset below, so the test relies on Reset keeping the
  // entry objects in place.
  StoryEntry& o12 = *mDB->FindEntry("O12");
  StoryEntry& v6 = *mDB->FindEntry("V6");
  o12.mNumber = 7, o12.mChosenOption = 1, o12.mOutcomeVariant = 0, o12.mStatus = STORY_RUNNING;
  v6.mNumber = 3, v6.mChosenOption = 0, v6.mOutcomeVariant = 1, v6.mStatus = STORY_DONE, v6.mEncSuppressed = true;
  EncounterActivationCounter = 9;
  // The size checked next is 4 for the entry count, 5 x 21 for the records with their name
  // lengths, 26 characters of names, and 8 for the counter and the fragment count: 143 in all. The
  // sheet names two of the five entries; the other three come from the database itself, so a
  // change to those alters the sum.
  const std::vector<unsigned char> bytes = Save(StorySection::Capture(mDB.get()));
  // Five entries of (name, three ints, status, flag), the counter, no fragments.
  EXPECT_EQ(bytes.size(), 4 + 5 * (4 + 4 * 4 + 1) + (3 + 2 + 5 + 11 + 5) + 4 + 4);

  mDB->Reset();
  StorySection loaded;
  ASSERT_TRUE(LoadSection(bytes, loaded));
  EXPECT_EQ(o12.mStatus, STORY_CLEARED);  // nothing changes until it is applied
  loaded.Apply(mDB.get());
  EXPECT_EQ(o12.mNumber, 7);
  EXPECT_EQ(o12.mChosenOption, 1);
  EXPECT_EQ(o12.mOutcomeVariant, 0);
  EXPECT_EQ(o12.mStatus, STORY_RUNNING);
  EXPECT_FALSE(o12.mEncSuppressed);
  EXPECT_EQ(v6.mNumber, 3);
  EXPECT_EQ(v6.mOutcomeVariant, 1);
  EXPECT_EQ(v6.mStatus, STORY_DONE);
  EXPECT_TRUE(v6.mEncSuppressed);
  EXPECT_EQ(EncounterActivationCounter, 9);
}

// GONE has no entry in the database, so Apply passes over its record and creates nothing for it.
// O12 has an entry but no record, and is expected to be locked afterwards. The fragments are
// checked on the loaded section, before Apply.
TEST_F(StorySectionTest, RecordsOfUnknownNamesAreDroppedAndFragmentsRead) {
  StorySection section;
  section.entries = {{"GONE", 5, 1, 1, STORY_DONE, true}, {"V6", 2, 1, 0, STORY_INTRO_READ, false}};
  section.activationCounter = 4;
  section.fragments = {{"1A-a", true, false, 12.5f}, {"2V-b", false, true, 3.0f}};
  StorySection loaded;
  ASSERT_TRUE(LoadSection(Save(section), loaded));
  ASSERT_EQ(loaded.fragments.size(), 2u);
  EXPECT_TRUE(loaded.fragments[0].unlocked);
  EXPECT_FALSE(loaded.fragments[0].unread);
  EXPECT_EQ(loaded.fragments[0].unlockDay, 12.5f);
  EXPECT_EQ(loaded.fragments[1].unlockDay, 3.0f);
  EXPECT_EQ(loaded.fragments[1].designation, "2V-b");
  loaded.Apply(mDB.get());
  EXPECT_EQ(mDB->FindEntry("V6")->mStatus, STORY_INTRO_READ);
  EXPECT_EQ(mDB->FindEntry("O12")->mStatus, STORY_LOCKED);
  EXPECT_EQ(mDB->FindEntry("GONE"), nullptr);
}

TEST_F(StorySectionTest, OlderVersionsLackTheirLaterFields) {
  StorySection section;
  section.entries = {{"V6", 2, 1, 1, STORY_DONE, true}};
  section.activationCounter = 6;
  section.fragments = {{"", true, true, 1.0f}};
  // Each size is entry count, name, record, counter, fragment count and fragment: 41, 40, 36, 26
  // and 22 bytes. Version 110 lacks the one-byte flag, 109 also the four-byte variant, which then
  // reads as -1, 107 also the fragments with their count, and 104 also the counter. A fragment is
  // 6 bytes here, two flags and a float, without its designation.
  const struct {
    int version;
    size_t bytes;
    int32_t variant;
    bool suppressed;
    int32_t counter;
    size_t fragments;
  } cases[] = {{111, 4 + 6 + 17 + 4 + 4 + 6, 1, true, 6, 1}, {110, 4 + 6 + 16 + 4 + 4 + 6, 1, false, 6, 1},
               {109, 4 + 6 + 12 + 4 + 4 + 6, -1, false, 6, 1}, {107, 4 + 6 + 12 + 4, -1, false, 6, 0},
               {104, 4 + 6 + 12, -1, false, 0, 0}};
  for (const auto& c : cases) {
    // The section's bytes carry no version of their own, so saving and loading have to run under
    // the same value of this global.
    SaveVersion = c.version;
    const std::vector<unsigned char> bytes = Save(section);
    EXPECT_EQ(bytes.size(), c.bytes) << c.version;
    StorySection loaded;
    ASSERT_TRUE(LoadSection(bytes, loaded)) << c.version;
    ASSERT_EQ(loaded.entries.size(), 1u);
    EXPECT_EQ(loaded.entries[0].number, 2) << c.version;
    EXPECT_EQ(loaded.entries[0].status, STORY_DONE) << c.version;
    EXPECT_EQ(loaded.entries[0].outcomeVariant, c.variant) << c.version;
    EXPECT_EQ(loaded.entries[0].encSuppressed, c.suppressed) << c.version;
    EXPECT_EQ(loaded.activationCounter, c.counter) << c.version;
    EXPECT_EQ(loaded.fragments.size(), c.fragments) << c.version;
  }
}

TEST_F(StorySectionTest, HostileSectionsAreRefused) {
  StorySection section;
  section.entries = {{"V6", 2, 1, 1, STORY_DONE, false}, {"O12", 1, 0, 0, STORY_LOCKED, false}};
  section.fragments = {{"", true, true, 1.0f}};
  const std::vector<unsigned char> good = Save(section);
  // Changes a copy, so good stays whole for the next case. The range has to lie inside the
  // section, as memcpy does not check it.
  auto patched = [&](size_t at, const void* value, size_t size) {
    std::vector<unsigned char> bytes = good;
    std::memcpy(bytes.data() + at, value, size);
    return bytes;
  };
  // After its name a record has 17 bytes: number at 0, option at 4, variant at 8, status at 12,
  // flag at 16. V6's record takes 23 bytes from offset 4, so O12's starts at 27; its 24 bytes and
  // the counter's 4 put the fragment count at 55. Changing the names above or the record layout
  // moves these offsets.
  const size_t secondRecord = 4 + (4 + 2 + 17);
  const size_t fragmentsAt = secondRecord + (4 + 3 + 17) + 4;
  const int32_t twoMillion = 2000000, three = 3, tooHigh = 6, tooLow = -2, fragmentsMore = 2;
  // An outcome variant that would carry the stage text's choice past the
  // int range, and counters whose next activation would.
  const int32_t two = 2, hugeVariant = 0x40000001, minusOne = -1, intMax = std::numeric_limits<int32_t>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"more entries than the bytes hold", patched(0, &twoMillion, 4)},
      {"one entry more than written", patched(0, &three, 4)},
      {"status past done", patched(secondRecord + 4 + 3 + 12, &tooHigh, 4)},
      {"status below cleared", patched(4 + 4 + 2 + 12, &tooLow, 4)},
      {"outcome variant 2", patched(4 + 4 + 2 + 8, &two, 4)},
      {"outcome variant past the int's half", patched(secondRecord + 4 + 3 + 8, &hugeVariant, 4)},
      {"outcome variant below none", patched(secondRecord + 4 + 3 + 8, &tooLow, 4)},
      {"activation counter below zero", patched(fragmentsAt - 4, &minusOne, 4)},
      {"activation counter at the int's end", patched(fragmentsAt - 4, &intMax, 4)},
      {"activation counter past the cap", patched(fragmentsAt - 4, &twoMillion, 4)},
      {"a name longer than the section", patched(secondRecord, &twoMillion, 4)},
      {"one fragment more than written", patched(fragmentsAt, &fragmentsMore, 4)},
      // Past the count, the empty designation's length and the two flags.
      {"unlock day not a number", patched(fragmentsAt + 4 + 4 + 2, &nan, 4)},
      {"unlock day infinite", patched(fragmentsAt + 4 + 4 + 2, &inf, 4)},
      {"cut inside the counter", std::vector<unsigned char>(good.begin(), good.begin() + fragmentsAt - 2)},
  };
  // The unpatched bytes have to load first; otherwise the refusals below could come from a section
  // that was bad before the patch.
  StorySection loaded;
  ASSERT_TRUE(LoadSection(good, loaded));
  for (const auto& c : cases) {
    StorySection hostile;
    EXPECT_FALSE(LoadSection(c.bytes, hostile)) << c.what;
  }
}

// The fuzz target's seeds: a version byte, then a whole section of that
// version.
TEST_F(StorySectionTest, TheFuzzSeedsAreWholeSections) {
  const std::string seeds = std::string(ORMHOLD_SOURCE_DIR) + "/fuzz/seeds/story_section/";
  const struct {
    const char* name;
    int version;
    size_t fragments;
  } cases[] = {{"current.bin", kCurrentSaveVersion, 3}, {"v108.bin", 108, 2}};
  for (const auto& c : cases) {
    std::ifstream f(seeds + c.name, std::ios::binary);
    std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(f), {});
    // A seed that cannot be opened reads as no bytes; stopping here keeps begin() + 1 inside the
    // vector.
    ASSERT_GT(bytes.size(), 1u) << c.name;
    // The version is taken from the table, and the seed's own first byte is skipped below without
    // being compared to it. Version 108 already stores fragments, while 107 in the versions test
    // does not.
    SaveVersion = c.version;
    StorySection loaded;
    ASSERT_TRUE(LoadSection(std::vector<unsigned char>(bytes.begin() + 1, bytes.end()), loaded)) << c.name;
    EXPECT_EQ(loaded.entries.size(), 3u) << c.name;
    EXPECT_EQ(loaded.activationCounter, 3) << c.name;
    EXPECT_EQ(loaded.fragments.size(), c.fragments) << c.name;
  }
}

}  // namespace
