// The tactical input's saved record, its mailboxes and the instance the
// battle shares.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/TacticalInput.h"
#include "core/files/SArc.h"

namespace {

// Checks that the tactical input's record survives a trip through a byte archive, and that damaged
// or differently sized data is handled as the loader promises. Distinct builds a record, Write
// turns it into bytes, and the tests edit those bytes before reading them back and comparing with
// ExpectEqual. SaveVersion is global and decides which layout is read, so it is restored after
// each test. The last two tests cover the shared input object and the mailbox that hands over a
// posted value once.
class TacticalInputTest : public ::testing::Test {
 protected:
  void TearDown() override { SaveVersion = kCurrentSaveVersion; }

  static TacticalInputRecord Distinct() {
    TacticalInputRecord r;
    // No two words are alike, so a shifted or swapped read is noticed; word 3 is 100 + 3 x 7 =
    // 121. The coordinates are exact binary fractions and can be compared for equality.
    for (int i = 0; i < 10; ++i) r.mSlotWords[i] = 100 + i * 7;
    r.mCursorPoint = {1.5f, -2.0f, 3.25f};
    r.mSavedPoints[0] = {-4.0f, 5.5f, 0.125f};
    r.mSavedPoints[1] = {6.0f, -7.75f, 8.5f};
    return r;
  }
  // Serialise works in both directions and so needs a record it may change, hence the copy. The
  // buffer is larger than needed and is cut to the archive's cursor, which gives the true size.
  static std::vector<unsigned char> Write(TacticalInputRecord r) {
    std::vector<unsigned char> bytes(256);
    SArc arc(false, bytes.data(), bytes.size());
    r.Serialise(arc);
    EXPECT_FALSE(arc.Failed());
    bytes.resize(arc.Cursor());
    return bytes;
  }
  static void ExpectEqual(const TacticalInputRecord& a, const TacticalInputRecord& b) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.mSlotWords[i], b.mSlotWords[i]) << i;
    // Compares raw bytes: 12 for a point of three floats, 24 for the two saved points.
    EXPECT_EQ(std::memcmp(&a.mCursorPoint, &b.mCursorPoint, 12), 0);
    EXPECT_EQ(std::memcmp(&a.mSavedPoints, &b.mSavedPoints, 24), 0);
  }
};

TEST_F(TacticalInputTest, TheRecordIsACountTenWordsAndThreePoints) {
  const std::vector<unsigned char> bytes = Write(Distinct());
  // The count is at byte 0, the words at 4, the cursor point at 44 and the saved points at 56 and
  // 68. The second saved point's x is therefore read at 44 + 24.
  ASSERT_EQ(bytes.size(), 4u + 40 + 36);
  int32_t count, word3;
  float cursorZ, secondX;
  std::memcpy(&count, &bytes[0], 4);
  std::memcpy(&word3, &bytes[4 + 3 * 4], 4);
  std::memcpy(&cursorZ, &bytes[44 + 8], 4);
  std::memcpy(&secondX, &bytes[44 + 24], 4);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(word3, 121);
  EXPECT_EQ(cursorZ, 3.25f);
  EXPECT_EQ(secondX, 6.0f);

  TacticalInputRecord back;
  SArc arc(true, const_cast<unsigned char*>(bytes.data()), bytes.size());
  back.Serialise(arc);
  EXPECT_FALSE(arc.Failed());
  EXPECT_EQ(arc.Remaining(), 0u);
  ExpectEqual(back, Distinct());
}

// Before version 132 three pairs of an int and a float follow the points.
TEST_F(TacticalInputTest, AVersion131FileCarriesTwentyFourBytesMore) {
  std::vector<unsigned char> bytes = Write(Distinct());
  const size_t current = bytes.size();
  // Three pairs of 4 + 4 bytes make 24; their content is filler, as the record keeps none of it.
  bytes.resize(current + 24, 0x3f);
  for (int version : {131, 132}) {
    SaveVersion = version;
    TacticalInputRecord back;
    SArc arc(true, bytes.data(), bytes.size());
    back.Serialise(arc);
    EXPECT_FALSE(arc.Failed()) << version;
    // Version 131 reads past the extra bytes, while 132 stops after the points and leaves all 24.
    EXPECT_EQ(arc.Remaining(), version == 131 ? 0u : 24u) << version;
    ExpectEqual(back, Distinct());
  }
  // The older layout cut short is refused.
  SaveVersion = 131;
  TacticalInputRecord back;
  // Only 20 of the 24 old bytes are there, so the points are complete but the archive must still
  // report failure.
  SArc arc(true, bytes.data(), current + 20);
  back.Serialise(arc);
  EXPECT_TRUE(arc.Failed());
}

TEST_F(TacticalInputTest, WordsPastTheTenthAreReadPastAndImpossibleCountsRefused) {
  std::vector<unsigned char> bytes = Write(Distinct());
  const int32_t twelve = 12, surplus[2] = {555, 666};
  std::memcpy(&bytes[0], &twelve, 4);
  // Byte 44 is just behind the tenth word (4 + 40). The loader has to step over both extra words,
  // or the points would be read 8 bytes too early.
  bytes.insert(bytes.begin() + 44, reinterpret_cast<const unsigned char*>(surplus),
               reinterpret_cast<const unsigned char*>(surplus) + 8);
  TacticalInputRecord back;
  SArc arc(true, bytes.data(), bytes.size());
  back.Serialise(arc);
  EXPECT_FALSE(arc.Failed());
  EXPECT_EQ(arc.Remaining(), 0u);
  ExpectEqual(back, Distinct());

  // More words than the file holds, or a negative count.
  for (int32_t count : {1000, -1}) {
    // The buffer holds 88 bytes by now, far short of the 4000 that 1000 words would need.
    std::memcpy(&bytes[0], &count, 4);
    TacticalInputRecord refused;
    SArc bad(true, bytes.data(), bytes.size());
    refused.Serialise(bad);
    EXPECT_TRUE(bad.Failed()) << count;
  }
}

TEST_F(TacticalInputTest, TheInstanceStartsWithNoSlotsAndEveryBarkArmed) {
  TacticalInput& input = TacticalInput::Get();
  EXPECT_EQ(&TacticalInput::Get(), &input);
  for (int32_t word : input.mSaved.mSlotWords) EXPECT_EQ(word, -1);
  for (bool armed : input.mBarks.mArmed) EXPECT_TRUE(armed);
  EXPECT_FALSE(input.mOrderDrag);
}

TEST_F(TacticalInputTest, AMailboxGivesItsValueOnce) {
  Mailbox<int32_t> keys;
  int32_t key = 0;
  EXPECT_FALSE(keys.Take(key));
  keys.Post('7');
  keys.Post('3');  // the later key replaces the earlier
  EXPECT_TRUE(keys.Take(key));
  EXPECT_EQ(key, '3');
  // A failed Take leaves the caller's variable alone, so key still holds the last value received.
  EXPECT_FALSE(keys.Take(key));
  EXPECT_EQ(key, '3');
}

}  // namespace
