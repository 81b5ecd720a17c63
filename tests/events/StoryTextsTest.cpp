// The parsers of the story sheets: mission codes, encounter codes, delays,
// officer marks, the good and bad variants and the keyed lines.

#include <gtest/gtest.h>

#include "events/StoryDB.h"
#include "events/StoryEntry.h"

// The code has to end at the first colon or at the end of the text. "O123:Long" therefore gives no
// code rather than "O12", and "D1x:Mixed" fails on the letter after its digit, while later colons,
// as in "X3:End:Of:All", do not matter.
TEST(StoryParseTest, MissionCodesAreACapitalAndOneOrTwoDigits) {
  const struct {
    const char* arc;
    const char* code;
  } cases[] = {{"O12:Storm Wall", "O12"}, {"V6", "V6"},          {"X3:End:Of:All", "X3"}, {"O123:Long", ""},
               {"o12:Lower", ""},         {":No code", ""},      {"OO:Letters", ""},      {"O:One", ""},
               {"INTRO", ""},             {"D1x:Mixed", ""},     {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(MissionCodeOf(c.arc), c.code) << c.arc;
}

// Without an x the count is 1; with an x but no number after it, as in "Vxq", it is 0. Reading
// stops at the first character that is no digit, so "Cx2x9" counts 2. An unknown letter gives
// faction -1 but keeps its count, as "Qx4" shows.
TEST(StoryParseTest, EncounterCodesCountAfterTheX) {
  // The factions by their one-letter codes: C 1, V 2, M 3, D 4, O 5, A 6,
  // the splinter groups v 7 and m 8.
  const struct {
    const char* text;
    int32_t faction, count;
  } cases[] = {{"V", 2, 1},  {"Vx2", 2, 2}, {"Ox12", 5, 12}, {"Mx0", 3, 0}, {"", -1, 1},
               {"Vxq", 2, 0}, {"vx3", 7, 3}, {"Ax1", 6, 1},   {"Qx4", -1, 4}, {"Cx2x9", 1, 2}};
  for (const auto& c : cases) {
    const EncCode code = ParseEncCode(c.text);
    EXPECT_EQ(code.mFaction, c.faction) << c.text;
    EXPECT_EQ(code.mCount, c.count) << c.text;
    EXPECT_EQ(code.mOrdinal, -1) << c.text;
    EXPECT_EQ(code.mEncounter, -1) << c.text;
  }
  // The list starts with five elements to show that parsing replaces what was there. Each code is
  // repeated by its count: Vx2 gives two of faction 2, Mx1 one of faction 3, and the zero and
  // negative counts give none, so three remain. The copies carry count 0, not the sheet's number.
  std::vector<EncCode> queued(5);
  ParseQueueEncs("Vx2;Mx1;Dx0;Ox-3", queued);
  ASSERT_EQ(queued.size(), 3u);
  for (const EncCode& code : queued) EXPECT_EQ(code.mCount, 0);
  EXPECT_EQ(queued[0].mFaction, 2);
  EXPECT_EQ(queued[1].mFaction, 2);
  EXPECT_EQ(queued[2].mFaction, 3);
  ParseQueueEncs("", queued);
  EXPECT_TRUE(queued.empty());
  // A count in the sheet does not size the list.
  ParseQueueEncs("Vx2000000000;Mx1", queued);
  // The limit covers the whole list, not each code: the first code fills it, and Mx1 after it adds
  // nothing.
  EXPECT_EQ(queued.size(), kMaxQueuedEncs);
}

// The letters S, M and L stand for 2, 4 and 8 days, and a number is taken as it is. T sets 0 days,
// and also sets the tied flag when the caller passes one; a null pointer is allowed. A word such
// as "soon" sets 0 rather than keeping the earlier delay.
TEST(StoryParseTest, DelayLettersAndNumbers) {
  const struct {
    const char* cell;
    bool outcome;
    int32_t days;
    bool tied;
  } cases[] = {{"T", true, 0, true}, {"T", false, 0, false}, {"S", true, 2, false}, {"M", false, 4, false},
               {"L", true, 8, false}, {"13", false, 13, false}, {"soon", true, 0, false}, {"", true, 7, false}};
  for (const auto& c : cases) {
    int32_t delay = 7;
    bool tied = false;
    StoryEntry::SetDelay(c.cell, delay, c.outcome ? &tied : nullptr);
    EXPECT_EQ(delay, c.days) << c.cell;
    EXPECT_EQ(tied, c.tied) << c.cell;
  }
}

// The last character sets the mood: + is 0, no mark 1, - is 2 and ! is 3. Names match by exact
// case, so "athena" is unknown. An unknown name gives speaker -1 and false, unless others are
// allowed, when it reads as speaker 0 and counts as known.
TEST(StoryParseTest, OfficersReadAsSpeakerAndMood) {
  const struct {
    const char* officer;
    bool allowOthers, known;
    int speaker, mood;
  } cases[] = {{"Athena-", false, true, 5, 2},  {"Athena", false, true, 5, 1},   {"Sparks+", false, true, 0, 0},
               {"Hammer!", false, true, 4, 3},  {"5pArkz", false, true, 1, 1},   {"Jade Sword", false, true, 9, 1},
               {"The Arcane-", false, true, 11, 2}, {"n/a", false, true, 13, 0}, {"", false, true, 11, 1},
               {"Stranger", false, false, -1, 1}, {"Stranger", true, true, 0, 1}, {"athena", false, false, -1, 1}};
  for (const auto& c : cases) {
    OfficerMark mark;
    EXPECT_EQ(ReadOfficer(c.officer, c.allowOthers, mark), c.known) << c.officer;
    EXPECT_EQ(mark.speaker, c.speaker) << c.officer;
    EXPECT_EQ(mark.mood, c.mood) << c.officer;
  }
  EXPECT_EQ(ParseOfficer("Stranger", false), -1);
  // The developer statistics count speakers 0 and 2 to 6 by mood.
  const int32_t athena = OfficerUseCounts[5][2], sparks = OfficerUseCounts[0][0], other = OfficerUseCounts[1][1];
  ParseOfficer("Athena-", false);
  ParseOfficer("Athena-", false);
  ParseOfficer("Sparks+", false);
  ParseOfficer("5pArkz", false);
  ParseOfficer("Ladybug", false);
  EXPECT_EQ(OfficerUseCounts[5][2], athena + 2);
  EXPECT_EQ(OfficerUseCounts[0][0], sparks + 1);
  EXPECT_EQ(OfficerUseCounts[1][1], other);
}

// The modes work as bits: 1 for good, 2 for bad, 3 for both. When a line holds both [A] and [B],
// [A] decides, even if it comes second.
TEST(StoryParseTest, MarkerLinesSplitGoodAndBad) {
  EXPECT_EQ(MarkerMode("#x [A] y"), 1);
  EXPECT_EQ(MarkerMode("#[B] then [A]"), 1);
  EXPECT_EQ(MarkerMode("# [B]"), 2);
  EXPECT_EQ(MarkerMode("#GOOD"), 1);
  EXPECT_EQ(MarkerMode("#BAD"), 2);
  EXPECT_EQ(MarkerMode("#BOTH"), 3);
  EXPECT_EQ(MarkerMode("#REPEAT"), 3);

  std::string a = "old a", b = "old b";
  // Marker lines are dropped, and each kept line gets a line end, even the last one. The old
  // contents of both strings are replaced.
  SplitGoodBad("#1 [A]\nline a\n#2 [B]\nline b\n#BOTH\nline c", a, b);
  EXPECT_EQ(a, "line a\nline c\n");
  EXPECT_EQ(b, "line b\nline c\n");
  // Lines before the first marker go to both variants, so "first" appears in each.
  SplitGoodBad("first\n#BAD\nonly bad", a, b);
  EXPECT_EQ(a, "first\n");
  EXPECT_EQ(b, "first\nonly bad\n");
  // Without a marker the text goes to the first string unchanged, with no line end added, and the
  // second string is left alone. A caller that reuses its strings would still find the older text
  // there.
  b = "kept";
  SplitGoodBad("No markers here.\nTwo lines.", a, b);
  EXPECT_EQ(a, "No markers here.\nTwo lines.");
  EXPECT_EQ(b, "kept");
}

// The colon may stand at index 0 to 5: "ABCDE:" has it at 5 and is a key line, "ABCDEF:" has it at
// 6 and is not. An empty key still counts as one. Blanks around the value are trimmed.
TEST(StoryParseTest, KeyLinesHaveTheirColonWithinFiveCharacters) {
  const struct {
    const char* line;
    bool key;
    const char* name;
    const char* value;
  } cases[] = {{"O12: Hold the ridge. ", true, "O12", "Hold the ridge."},
               {"ABCDE:five", true, "ABCDE", "five"},
               {"ABCDEF:six", false, "", ""},
               {":empty key", true, "", "empty key"},
               {"no colon at all", false, "", ""},
               {"Later: the colon is at five", true, "Later", "the colon is at five"},
               {"Below: ", true, "Below", ""}};
  for (const auto& c : cases) {
    std::string key, value;
    EXPECT_EQ(SplitKeyLine(c.line, key, value), c.key) << c.line;
    EXPECT_EQ(key, c.name) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
  }
}
